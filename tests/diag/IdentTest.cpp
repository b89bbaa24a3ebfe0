// Identification, immobiliser status and equipment configuration in the four windows
// against their controllers.

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QStyle>
#include <QStyleOptionFrame>

#include "core/IdentProfile.h"
#include "diag/IdentDialog.h"
#include "sim/SimServices.h"
#include "support/LinkWindowFixture.h"

namespace qv::test {
namespace {

const QString kReadFailed = QStringLiteral("Связь прервана: ReadDataByLocalIdentifier");
const QString kWriteFailed = QStringLiteral("Связь прервана: WriteDataByLocalIdentifier");
const QString kImmoHeading = QStringLiteral("Статус иммобилайзера:\n\n");
const TBytes kImmo{0x21, 0xA0};
const TBytes kComplect{0x21, 0x01};

TBytes Cat(TBytes a, const TBytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const TIdentProfile& IdentOf(TEcuType k) {
  switch (k) {
    case TEcuType::VKT: return IdentProfileVKT();
    case TEcuType::MP7E2: return IdentProfileMP7E2();
    case TEcuType::MP7E3: return IdentProfileMP7E3();
    case TEcuType::M797E2: return IdentProfileM797E2();
  }
  return IdentProfileVKT();
}

std::vector<TBytes> ReadRequests(TEcuType k) {
  std::vector<TBytes> out;
  for (const TIdField& f : IdentOf(k).IdFields)
    out.emplace_back(f.IdReadRequest.Bytes.begin(), f.IdReadRequest.Bytes.begin() + 2);
  return out;
}

// What the dialog showed, taken while it was open.
struct TShown {
  // Taken by a message that was pending when the command began.
  bool pendingRan = false;
  bool hourglassBeforeReads = false;
  bool opened = false;
  bool hourglass = false;
  QStringList labels, texts;
  std::vector<bool> readOnly;
  std::vector<int> maxLength;
};

class IdentTest : public LinkWindowTest {
 protected:
  // Runs "Идентификаторы": `edit` sees the open dialog and gives its result code.
  TShown RunId(TDiagForm* w, const std::function<int(TIdentDialog&)>& edit = {}) {
    TShown s;
    dialogs.onModal = [&](QDialog* d) {
      auto* dlg = dynamic_cast<TIdentDialog*>(d);
      if (!dlg) return static_cast<int>(QDialog::Rejected);
      s.opened = true;
      s.hourglass = QApplication::overrideCursor() != nullptr;
      for (size_t i = 0; i < dlg->Edits.size(); ++i) {
        s.labels << dlg->Labels[i]->text();
        s.texts << dlg->Edits[i]->text();
        s.readOnly.push_back(dlg->Edits[i]->isReadOnly());
        s.maxLength.push_back(dlg->Edits[i]->maxLength());
      }
      return edit ? edit(*dlg) : static_cast<int>(QDialog::Rejected);
    };
    QMetaObject::invokeMethod(
        qApp,
        [&] {
          s.pendingRan = true;
          const QCursor* c = QApplication::overrideCursor();
          s.hourglassBeforeReads = c && c->shape() == Qt::WaitCursor;
        },
        Qt::QueuedConnection);
    w->miIDClick();
    dialogs.onModal = nullptr;
    return s;
  }
};

class IdentWindowTest : public IdentTest, public ::testing::WithParamInterface<TEcuType> {};

struct TExpected {
  QStringList labels;
  QStringList texts;
  std::vector<int> writable;  // 1-based
};

TExpected ExpectedOf(TEcuType k) {
  const QString vin = QStringLiteral("VIN"), serial = QStringLiteral("Заводской номер ЭБУ"),
                catalogue = QStringLiteral("Номер ЭБУ (по каталогу производителя)"),
                software = QStringLiteral("Код программного обеспечения"),
                system = QStringLiteral("Название системы или тип двигателя"),
                programmed = QStringLiteral("Дата программирования"),
                softwareId = QStringLiteral("Идентификатор программного обеспечения"),
                body = QStringLiteral("Номер кузова"), engine = QStringLiteral("Номер двигателя"),
                made = QStringLiteral("Дата изготовления"), parts = QStringLiteral("Код запасных частей");
  switch (k) {
    case TEcuType::VKT:
      return {{body,
               engine,
               made,
               vin,
               catalogue,
               QStringLiteral("Номер ЭБУ"),
               QStringLiteral("Номер программного обеспечения"),
               system,
               parts,
               programmed,
               softwareId},
              {"1234567",
               "21114 7654321",
               "15.03.2007",
               "XTA21114070123456",
               "2111-1411020-70",
               "0001234567",
               "J5V13K01",
               QStringLiteral("Январь-5.1, инженерная версия"),
               "2111-1411020",
               "12.02.2007",
               "VKT-5.1.13"},
              {1, 2, 3, 4, 9}};
    case TEcuType::MP7E2:
    case TEcuType::MP7E3:
      return {{vin, serial, catalogue, software, system, programmed, softwareId},
              {"XTA21124050234567",
               "1234567890",
               "0000123456",
               "1037360042",
               QStringLiteral("MP7.0 1,5 л 8 кл."),
               "2003.11.25",
               "0A0B.0C.0D"},
              {}};
    case TEcuType::M797E2:
      return {{vin,
               serial,
               catalogue,
               software,
               system,
               parts,
               programmed,
               made,
               softwareId,
               body,
               engine,
               QStringLiteral("Контрольная сумма прошивки")},
              {"XTA21126060345678",
               "2345678901",
               "0000234567",
               "1037370127",
               QStringLiteral("M7.9.7 1,6 л 16 кл."),
               "21126-1411020-10",
               "2006.05.17",
               "20.06.2006",
               "M797E2-0127",
               "7654321",
               "21126 1234567",
               "12AB"},
              {}};
  }
  return {};
}

// The value of each field read is shown in its box under its label, laid out as
// designed, with the hourglass gone; Cancel sends nothing more. In the windows without
// writable fields OK says nothing.
TEST_P(IdentWindowTest, ShowsEveryFieldReadInTheDialog) {
  const TEcuType kind = GetParam();
  TDiagForm* w = OpenStepped(kind);
  const TExpected e = ExpectedOf(kind);
  struct TLayout {
    int w = 0, dialogWidth = 0, buttonsTop = 0;
    std::vector<QRect> labels, edits;
    std::vector<int> textRoom, textWidth;
    std::vector<QColor> base;
    QColor buttonFace, editDefault;
    QString ok, cancel;
  } layout;
  const TShown s = RunId(w, [&](TIdentDialog& d) {
    for (size_t i = 0; i < d.Edits.size(); ++i) {
      layout.w = std::max(layout.w, d.Labels[i]->width());
      layout.labels.push_back(d.Labels[i]->geometry());
      layout.edits.push_back(d.Edits[i]->geometry());
      layout.base.push_back(d.Edits[i]->palette().color(QPalette::Base));
      // The room for the text inside the box's frame and margins.
      const QLineEdit* ed = d.Edits[i];
      QStyleOptionFrame frame;
      frame.initFrom(ed);
      frame.lineWidth = ed->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, ed);
      const QRect inside = ed->style()->subElementRect(QStyle::SE_LineEditContents, &frame, ed);
      layout.textRoom.push_back(inside.width() - 4);
      layout.textWidth.push_back(ed->fontMetrics().horizontalAdvance(ed->text()));
    }
    layout.buttonsTop = d.OkButton->mapTo(&d, QPoint(0, 0)).y();
    layout.dialogWidth = d.width();
    layout.buttonFace = d.palette().color(QPalette::Button);
    layout.editDefault = QLineEdit().palette().color(QPalette::Base);
    layout.ok = d.OkButton->text();
    layout.cancel = d.CancelButton->text();
    return static_cast<int>(QDialog::Rejected);
  });
  ASSERT_TRUE(s.opened);
  EXPECT_EQ(Sent(), ReadRequests(kind));  // Cancel sends nothing after the reads
  // The session's one look at the pending messages processes the window's, under the
  // hourglass.
  EXPECT_TRUE(s.pendingRan);
  EXPECT_TRUE(s.hourglassBeforeReads);
  EXPECT_FALSE(s.hourglass);
  EXPECT_EQ(s.labels, e.labels);
  EXPECT_EQ(s.texts, e.texts);
  for (int i = 0; i < s.labels.size(); ++i) {
    SCOPED_TRACE(i + 1);
    const bool writable = std::find(e.writable.begin(), e.writable.end(), i + 1) != e.writable.end();
    EXPECT_EQ(s.readOnly[static_cast<size_t>(i)], !writable);
    EXPECT_EQ(layout.base[static_cast<size_t>(i)], writable ? layout.editDefault : layout.buttonFace);
    // The padded spare-part code takes as many characters as the controller's field has.
    const int length = kind == TEcuType::VKT && i + 1 == 9 ? 16 : static_cast<int>(s.texts[i].size());
    EXPECT_EQ(s.maxLength[static_cast<size_t>(i)], length);
    const QRect& l = layout.labels[static_cast<size_t>(i)];
    const QRect& ed = layout.edits[static_cast<size_t>(i)];
    EXPECT_EQ(l.topLeft(), QPoint(60, 24 * (i + 1) - 4));
    EXPECT_EQ(ed.topLeft(), QPoint(60 + layout.w + 5, l.top() - 3));
    EXPECT_EQ(ed.width(), 170);
    // The values read stand whole in their boxes.
    EXPECT_LE(layout.textWidth[static_cast<size_t>(i)], layout.textRoom[static_cast<size_t>(i)]);
  }
  EXPECT_GT(layout.buttonsTop, layout.edits.back().bottom());
  EXPECT_GT(layout.w, 0);
  EXPECT_EQ(layout.dialogWidth, 280 + layout.w);
  EXPECT_EQ(layout.ok, QString("OK"));
  EXPECT_EQ(layout.cancel, QStringLiteral("Отмена"));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(dialogs.messages.isEmpty());

  if (e.writable.empty()) {
    EXPECT_TRUE(RunId(w, [](TIdentDialog&) { return static_cast<int>(QDialog::Accepted); }).opened);
    EXPECT_TRUE(dialogs.messages.isEmpty());
  }
}

// A controller that refuses one field: the session's message, no dialog, and the
// hourglass gone.
TEST_P(IdentWindowTest, RefusedFieldShowsTheMessageAndNoDialog) {
  const TEcuType kind = GetParam();
  TDiagForm* w = OpenStepped(kind);
  const std::vector<TBytes> reads = ReadRequests(kind);
  // The system name: the eighth field in the VKT window, the fifth in the others.
  const auto refused = static_cast<size_t>(std::find(reads.begin(), reads.end(), TBytes{0x1A, 0x97}) - reads.begin());
  ASSERT_LT(refused, reads.size());
  Override(reads[refused], {0x7F, reads[refused][0], 0x31});
  const TShown s = RunId(w);
  EXPECT_FALSE(s.opened);
  EXPECT_EQ(dialogs.messages, QStringList{kReadFailed});
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(AllWindows, IdentWindowTest, ::testing::ValuesIn(kAllControllers), kControllerName);

// The VKT controller's fields read back as they came: OK without changes writes every
// writable field, in table order, with exactly the bytes read (the NUL padding too).
TEST_F(IdentTest, VktOkWritesTheWritableFieldsUnchanged) {
  TDiagForm* w = OpenStepped(TEcuType::VKT);
  const TShown s = RunId(w, [](TIdentDialog&) { return static_cast<int>(QDialog::Accepted); });
  ASSERT_TRUE(s.opened);
  const TBytes parts = Cat(sim::Cp1251("2111-1411020"), TBytes(4, 0x00));
  std::vector<TBytes> expected = ReadRequests(TEcuType::VKT);
  for (const TBytes& write : {Cat({0x3B, 0xA1}, sim::Cp1251("1234567")),
                              Cat({0x3B, 0xA2}, sim::Cp1251("21114 7654321")),
                              Cat({0x3B, 0xA3}, sim::Cp1251("15.03.2007")),
                              Cat({0x3B, 0x90}, sim::Cp1251("XTA21114070123456")),
                              Cat({0x3B, 0x98}, parts)})
    expected.push_back(write);
  EXPECT_EQ(Sent(), expected);
  EXPECT_TRUE(dialogs.messages.isEmpty());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Edited texts go out in code page 1251, an emptied one as the head alone; the
// controller then gives them back.
TEST_F(IdentTest, VktWritesEditedTextsInCodePage1251) {
  TDiagForm* w = OpenStepped(TEcuType::VKT);
  RunId(w, [](TIdentDialog& d) {
    d.Edits[0]->setText(QStringLiteral("Кузов 7"));
    d.Edits[2]->clear();
    d.Edits[4]->setText(QStringLiteral("not written"));  // read-only: its box takes no text
    d.accept();
    return d.result();
  });
  const auto sent = Sent();
  ASSERT_EQ(sent.size(), 11u + 5u);
  EXPECT_EQ(sent[11], Cat({0x3B, 0xA1}, {0xCA, 0xF3, 0xE7, 0xEE, 0xE2, ' ', '7'}));
  EXPECT_EQ(sent[13], (TBytes{0x3B, 0xA3}));
  EXPECT_TRUE(dialogs.messages.isEmpty());

  const TShown again = RunId(w);
  EXPECT_EQ(again.texts[0], QStringLiteral("Кузов 7"));
  EXPECT_EQ(again.texts[2], QString());
  EXPECT_EQ(again.maxLength[2], 32767);  // an empty value sets no limit
}

// Text that the controller's code page cannot carry, or that no request can hold, is
// refused with a message naming the field; OK then leaves the dialog open and nothing
// is sent.
TEST_F(IdentTest, VktRefusesTextThatCannotBeWritten) {
  TDiagForm* w = OpenStepped(TEcuType::VKT);
  Override({0x21, 0xA2}, {0x61, 0xA2});  // empty: no length limit
  struct TCase {
    size_t field;
    QString text;
    QString message;
  };
  const TCase cases[] = {
      {0,
       QStringLiteral("Müller"),
       QStringLiteral(
           "Поле «Номер кузова»: символа «ü» нет в кодовой странице 1251, такой текст нельзя записать в ЭБУ.")},
      {3,
       QStringLiteral("XTA中"),
       QStringLiteral("Поле «VIN»: символа «中» нет в кодовой странице 1251, такой текст нельзя записать в ЭБУ.")},
      {1,
       QString(254, 'x'),
       QStringLiteral("Поле «Номер двигателя»: текст длиннее 253 символов нельзя записать в ЭБУ.")},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.message.toStdString());
    sim->ClearLog();
    dialogs.messages.clear();
    bool stayedOpen = false;
    bool focused = false;
    RunId(w, [&](TIdentDialog& d) {
      d.Edits[c.field]->setText(c.text);
      d.show();
      d.accept();
      stayedOpen = d.isVisible();
      focused = d.focusWidget() == d.Edits[c.field];
      d.hide();
      // A caller that takes OK without the dialog's check still sends nothing.
      return static_cast<int>(QDialog::Accepted);
    });
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(focused);
    EXPECT_EQ(dialogs.messages, (QStringList{c.message, c.message}));
    EXPECT_EQ(Sent(), ReadRequests(TEcuType::VKT));
  }

  // The longest text that fits goes out whole.
  sim->ClearLog();
  dialogs.messages.clear();
  RunId(w, [](TIdentDialog& d) {
    d.Edits[1]->setText(QString(253, 'x'));
    d.accept();
    return d.result();
  });
  EXPECT_TRUE(dialogs.messages.isEmpty());
  EXPECT_EQ(CountOf(Cat({0x3B, 0xA2}, TBytes(253, 'x'))), 1u);
}

// A write the controller refuses shows the session's message, the hourglass gone.
TEST_F(IdentTest, VktRefusedWriteShowsItsMessage) {
  TDiagForm* w = OpenStepped(TEcuType::VKT);
  sim->AddRule({{0x3B, 0xA3}, -1, [](const TBytes&, sim::TSimState&) -> std::optional<TBytes> {
                  return TBytes{0x7F, 0x3B, 0x22};
                }});
  RunId(w, [](TIdentDialog&) { return static_cast<int>(QDialog::Accepted); });
  EXPECT_EQ(dialogs.messages, QStringList{kWriteFailed});
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Answers too short for their form show an empty value, not bytes of an older answer.
TEST_F(IdentTest, ShortHexAnswersShowNothingOld) {
  TDiagForm* w = OpenStepped(TEcuType::MP7E2);
  Override({0x1A, 0x99}, {0x5A, 0x99, 0x20, 0x03});
  Override({0x1A, 0x9A}, {0x5A, 0x9A});
  const TShown s = RunId(w);
  ASSERT_TRUE(s.opened);
  EXPECT_EQ(s.texts[5], QString());
  EXPECT_EQ(s.texts[6], QString());
  EXPECT_EQ(s.texts[4], QStringLiteral("MP7.0 1,5 л 8 кл."));
}

// The poll goes on under the dialog; when the connection ends there (a poll fails), OK
// shows that the write cannot be made.
TEST_F(IdentTest, LinkLostUnderTheDialogSaysSoOnOk) {
  TDiagForm* w = OpenOnline(TEcuType::VKT);
  bool polled = false;
  RunId(w, [&](TIdentDialog&) {
    polled = WaitForMore({0x21, 0x0F}, 2, 5000);  // the poll goes on under the dialog
    sim->QueueFault(sim::TFault::Silence(), 100000);
    EXPECT_TRUE(WaitUntil([w] { return !w->Session().Connected(); }, 30000));
    sim->ClearLog();
    dialogs.messages.clear();
    return static_cast<int>(QDialog::Accepted);
  });
  EXPECT_TRUE(polled);
  EXPECT_EQ(dialogs.messages, QStringList{kWriteFailed});
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// ---- Immobiliser status and equipment configuration ----

struct TStatusCase {
  const char* name;
  TEcuType kind;
  TBytes request;
  TBytes answer;  // empty: the controller's own
  QString text;
};

void PrintTo(const TStatusCase& c, std::ostream* os) { *os << c.name; }

class StatusListTest : public IdentTest, public ::testing::WithParamInterface<TStatusCase> {};

// The session's list of the set bits in a box: the immobiliser status under its
// heading, even with no bit set; the configuration without one, in an empty box when
// no flag is set.
TEST_P(StatusListTest, ShowsTheListOfSetBits) {
  const TStatusCase& c = GetParam();
  TDiagForm* w = OpenStepped(c.kind);
  if (!c.answer.empty()) Override(c.request, c.answer);
  if (c.request == kComplect)
    w->miComplectClick();
  else
    w->miImmoStatusClick();
  EXPECT_EQ(dialogs.messages, QStringList{c.text});
}

const TStatusCase kStatusCases[] = {
    {"VktImmoNone", TEcuType::VKT, kImmo, {0x61, 0xA0, 0xFF, 0x00, 0xFF}, kImmoHeading},
    {"M797ImmoOwn",
     TEcuType::M797E2,
     kImmo,
     {},
     kImmoHeading + QStringLiteral("* ЭБУ разблокирован\r\n* быстрый старт разрешен\r\n")},
    {"VktComplect0180",
     TEcuType::VKT,
     kComplect,
     {0x61, 0x01, 0x01, 0x80},
     QStringLiteral("* флаг комплектации датчиком кислорода\r\n* резерв\r\n")},
    {"VktComplectNone", TEcuType::VKT, kComplect, {0x61, 0x01, 0x00, 0x00}, QString()},
};
INSTANTIATE_TEST_SUITE_P(Windows, StatusListTest, ::testing::ValuesIn(kStatusCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A failed status read shows the session's message alone, no list.
TEST_F(IdentTest, StatusReadFailuresShowTheMessage) {
  TDiagForm* w = OpenStepped(TEcuType::VKT);
  Override(kImmo, {0x7F, 0x21, 0x31});
  Override(kComplect, {0x61, 0x01, 0xFF});
  w->miImmoStatusClick();
  w->miComplectClick();
  EXPECT_EQ(dialogs.messages, (QStringList{kReadFailed, kReadFailed}));
}

// ---- The boxes of a failed command and the polls after it ----

// A person at the keyboard: presses Return once in every message box that becomes the
// active modal window, and notes a box that its key left open (closing it by force
// after a while, so that the test goes on).
class TKeyboardPerson {
 public:
  TKeyboardPerson() {
    QObject::connect(&look_, &QTimer::timeout, [this] { Look(); });
    look_.start(30);
  }
  int pressed = 0, stuck = 0;

 private:
  void Look() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    if (box != pressedBox_) {
      pressedBox_ = box;
      sincePress_.start();
      ++pressed;
      QTest::keyClick(box->windowHandle(), Qt::Key_Return);
    } else if (sincePress_.elapsed() > 3000) {
      ++stuck;
      pressedBox_ = nullptr;
      box->done(QMessageBox::Ok);
    }
  }
  QTimer look_;
  QPointer<QMessageBox> pressedBox_;
  QElapsedTimer sincePress_;
};

// Whatever a failed command and the polls after it show, every box takes a real key:
// no box opens while the window drops the input that reached it meanwhile.
TEST_F(IdentTest, EveryBoxAfterAFailedCommandTakesItsKey) {
  struct TCase {
    const char* name;
    TEcuType kind;
    bool silentBefore;  // else the controller falls silent once the dialog is open
    QAction* TDiagForm::*item;
    QStringList messages;
  };
  const QString boschLost = QStringLiteral("Ошибка KWP - ReadDataByLocalIdentifier");
  const TCase cases[] = {
      {"VKT write", TEcuType::VKT, false, &TDiagForm::miID, {kWriteFailed, kReadFailed}},
      {"VKT read", TEcuType::VKT, true, &TDiagForm::miID, {kReadFailed, kReadFailed}},
      {"VKT equipment", TEcuType::VKT, true, &TDiagForm::miComplect, {kReadFailed, kReadFailed}},
      {"MP7E2 read", TEcuType::MP7E2, true, &TDiagForm::miID, {kReadFailed, boschLost}},
  };
  dialogs.realBoxes = true;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TDiagForm* w = OpenOnline(c.kind);
    dialogs.messages.clear();
    dialogs.onModal = [&](QDialog*) {
      sim->QueueFault(sim::TFault::Silence(), 100000);
      return static_cast<int>(QDialog::Accepted);
    };
    TKeyboardPerson person;
    if (c.silentBefore) sim->QueueFault(sim::TFault::Silence(), 100000);
    (w->*c.item)->trigger();
    EXPECT_TRUE(WaitUntil([&] { return dialogs.messages.size() >= c.messages.size(); }, 30000));
    EXPECT_TRUE(WaitUntil([] { return QApplication::activeModalWidget() == nullptr; }, 10000));
    RunFor(300);
    EXPECT_EQ(dialogs.messages, c.messages);
    EXPECT_EQ(person.pressed, c.messages.size());
    EXPECT_EQ(person.stuck, 0);
    dialogs.onModal = nullptr;
    window.reset();
    CloseComPort();
  }
}

// Only the windows that have the commands show them.
TEST_F(IdentTest, CommandsOfEachWindow) {
  for (TEcuType k : kAllControllers) {
    SCOPED_TRACE(NameOf(k));
    TDiagForm* w = Create(k);
    EXPECT_EQ(w->miImmoStatus != nullptr, k == TEcuType::VKT || k == TEcuType::M797E2);
    EXPECT_EQ(w->miComplect != nullptr, k == TEcuType::VKT);
    EXPECT_EQ(w->miID->text(), QStringLiteral("Идентификаторы"));
    EXPECT_EQ(w->miID->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
  }
}

}  // namespace
}  // namespace qv::test
