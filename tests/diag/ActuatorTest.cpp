// The control panel of the four windows against their controllers: reading, setting and
// handing back the actuators, the periodic refresh, the failures, the VKT window's CO
// probe and the routines of the MP7.0 windows.

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QWindow>

#include "graph/NumberFormat.h"
#include "link/Kwp.h"
#include "link/KwpTexts.h"
#include "support/CtrlItems.h"
#include "support/LinkWindowFixture.h"

namespace qv::test {
namespace {

const QString kLost = QStringLiteral("Связь прервана: InputOutputControlByLocalIdentifier");
const QString kBroken = QStringLiteral("Ошибка KWP - InputOutputControlByLocalIdentifier");
const QString kOn = QStringLiteral("вкл.");
const QString kOff = QStringLiteral("выкл.");

TBytes MainRequest(TEcuType k) { return k == TEcuType::VKT ? TBytes{0x21, 0x0F} : TBytes{0x21, 0x01}; }

// The controller stays silent on `request` from now on.
sim::TSimRule Silent(TBytes request) {
  const int n = static_cast<int>(request.size());
  return {std::move(request), n, [](const TBytes&, sim::TSimState&) -> std::optional<TBytes> { return {}; }};
}

// The hand-back of each window, in the order the controller must receive it.
std::vector<TBytes> Release(TEcuType k) { return HandBack(k); }

// An item that each window reads by its state: index and id.
std::pair<int, uint8_t> ReadItem(TEcuType k) {
  switch (k) {
    case TEcuType::VKT: return {0, 0x4A};
    case TEcuType::MP7E2:
    case TEcuType::MP7E3: return {1, 0x70};
    case TEcuType::M797E2: return {0, 0x41};
  }
  return {0, 0};
}

class ActuatorTest : public LinkWindowTest {
 protected:
  // Online with the timer stopped, so that only the panel and the ticks the test takes
  // talk to the line; direct control switched on (no item selected yet, the VKT
  // window's probe made), the log cleared after.
  TDiagForm* OpenControlling(TEcuType kind) {
    TDiagForm* w = OpenStepped(kind);
    w->cbCtrl->setChecked(true);
    sim->ClearLog();
    return w;
  }
  // What `action` sent.
  std::vector<TBytes> Sending(const std::function<void()>& action) const { return SentDuring(*sim, action); }
  // The user's choice of item `i` in the list.
  static void Choose(TDiagForm* w, int i) {
    w->comboCtrl->setCurrentIndex(i);
    emit w->comboCtrl->activated(i);
  }
  // The controller reports `state` (bytes 3 on) for item `id` from now on.
  void Report(uint8_t id, TBytes state) {
    TBytes answer{0x70, id, 0x01};
    answer.insert(answer.end(), state.begin(), state.end());
    sim->AddRule(sim::Answer(CtrlRead(id), answer));
  }
};

// Where the style puts `part` of the track bar.
QRect SliderPart(QSlider* bar, QStyle::SubControl part) {
  QStyleOptionSlider opt;
  opt.initFrom(bar);
  opt.orientation = bar->orientation();
  opt.state |= QStyle::State_Horizontal;
  opt.minimum = bar->minimum();
  opt.maximum = bar->maximum();
  opt.sliderPosition = opt.sliderValue = bar->value();
  opt.tickPosition = bar->tickPosition();
  opt.tickInterval = bar->tickInterval();
  opt.pageStep = bar->pageStep();
  opt.subControls = QStyle::SC_All;
  return bar->style()->subControlRect(QStyle::CC_Slider, &opt, part, bar);
}

// A point on the groove near the track bar's right end.
QPoint GrooveEnd(QSlider* bar) {
  const QRect groove = SliderPart(bar, QStyle::SC_SliderGroove);
  return {groove.right() - 2, groove.center().y()};
}

class ActuatorEachWindowTest : public ActuatorTest, public ::testing::WithParamInterface<TEcuType> {};

INSTANTIATE_TEST_SUITE_P(Windows, ActuatorEachWindowTest, ::testing::ValuesIn(kAllControllers), kControllerName);

// ---- Design ----

// The panel's controls as designed, the window's items in its list, none selected, and
// the item controls disabled until direct control is switched on.
TEST_F(ActuatorTest, PanelAsDesigned) {
  struct TList {
    TEcuType kind;
    int count;
    const char* first;
    const char* last;
  };
  for (const TList& l : {TList{TEcuType::VKT, 20, "УОЗ", "Клапан продувки адсорбера"},
                         TList{TEcuType::MP7E2, 13, "Жел. положение РХХ", "Клапан адсорбера"},
                         TList{TEcuType::MP7E3, 14, "Жел. положение РХХ", "Клапан рециркуляции"},
                         TList{TEcuType::M797E2, 17, "Жел. положение РХХ", "Лампа диагностики"}}) {
    SCOPED_TRACE(NameOf(l.kind));
    TDiagForm* w = Open(l.kind);
    EXPECT_FALSE(w->panelCtrl->isEnabled());
    EXPECT_EQ(w->cbCtrl->text(), QString("Управление"));
    EXPECT_FALSE(w->cbCtrl->isChecked());
    EXPECT_EQ(w->cbCtrl->toolTip(), QString("Прямое управление параметрами"));
    EXPECT_EQ(w->cbCtrl->statusTip(), QString("Прямое управление параметрами"));
    EXPECT_EQ(w->comboCtrl->statusTip(), QString("Выбор переменной управления"));
    EXPECT_TRUE(w->comboCtrl->toolTip().isEmpty());
    EXPECT_EQ(w->comboCtrl->count(), l.count);
    EXPECT_EQ(w->comboCtrl->itemText(0), QString(l.first));
    EXPECT_EQ(w->comboCtrl->itemText(l.count - 1), QString(l.last));
    EXPECT_EQ(w->comboCtrl->currentIndex(), -1);
    EXPECT_TRUE(w->eCtrl->isReadOnly());
    EXPECT_EQ(w->tbCtrl->minimum(), -128);
    EXPECT_EQ(w->tbCtrl->maximum(), 127);
    EXPECT_EQ(w->tbCtrl->pageStep(), 10);
    EXPECT_EQ(w->tbCtrl->tickInterval(), 16);
    EXPECT_EQ(w->tbCtrl->tickPosition(), QSlider::TicksBelow);
    EXPECT_EQ(w->tbCtrl->value(), 0);
    EXPECT_TRUE(w->tbCtrl->isVisible());
    EXPECT_FALSE(w->bOn->isVisible());
    EXPECT_FALSE(w->bOff->isVisible());
    EXPECT_EQ(w->bOn->text(), QString("Включить"));
    EXPECT_EQ(w->bOff->text(), QString("Выключить"));
    EXPECT_FALSE(w->bOn->autoDefault());
    EXPECT_FALSE(w->bOff->autoDefault());
    // The designed places; a caption wider in this font than its control widens it and
    // moves what follows.
    EXPECT_GE(w->cbCtrl->width(), std::max(85, w->cbCtrl->sizeHint().width()));
    EXPECT_GE(w->bOff->width(), w->bOff->fontMetrics().horizontalAdvance(w->bOff->text()) + 8);
    const int shift = w->cbCtrl->width() - 85;
    const int buttonShift = shift + w->bOn->width() - 69;
    const std::pair<QWidget*, QRect> places[] = {{w->cbCtrl, {8, 3, 85 + shift, 19}},
                                                 {w->comboCtrl, {96 + shift, 2, 137, 22}},
                                                 {w->eCtrl, {240 + shift, 2, 65, 22}},
                                                 {w->tbCtrl, {312 + shift, 1, 161, 24}},
                                                 {w->bOn, {320 + shift, 1, w->bOn->width(), 24}},
                                                 {w->bOff, {396 + buttonShift, 1, w->bOff->width(), 24}}};
    for (const auto& [c, place] : places) {
      EXPECT_EQ(c->parentWidget(), w->panelCtrl);
      EXPECT_EQ(c->geometry(), place);
    }
    EXPECT_GE(w->bOn->width(), 69);
    EXPECT_GE(w->bOff->width(), 67);
    for (QWidget* c : std::initializer_list<QWidget*>{w->comboCtrl, w->eCtrl, w->tbCtrl, w->bOn, w->bOff})
      EXPECT_FALSE(c->isEnabled());
  }
}

// ---- Reading and setting ----

// Every item of every window: its caption, whether choosing it reads it (a routine item
// is never read), what the answer shows, where it puts the thumb and which controls it
// shows; a routine's button sets its text and hold.
TEST_P(ActuatorEachWindowTest, EveryItemShowsItsStateAndControls) {
  const TEcuType kind = GetParam();
  const std::vector<TCtrlCase> items = CtrlCases(kind);
  TDiagForm* w = OpenControlling(kind);
  ASSERT_EQ(w->comboCtrl->count(), static_cast<int>(items.size()));
  const QString sep = UserDecimalSeparator();
  for (size_t n = 0; n < items.size(); ++n) {
    const TCtrlCase& it = items[n];
    const int i = static_cast<int>(n);
    SCOPED_TRACE(it.caption);
    EXPECT_EQ(w->comboCtrl->itemText(i), QString(it.caption));
    w->CtrlTextHold = 0;  // one item's hold must not cover the next one's resting text
    if (!it.read.empty()) Report(it.read[1], it.state);
    const std::vector<TBytes> read = it.read.empty() ? std::vector<TBytes>{} : std::vector<TBytes>{it.read};
    EXPECT_EQ(Sending([&] { Choose(w, i); }), read);
    EXPECT_EQ(w->eCtrl->text(), QString(it.text).replace(',', sep));
    if (it.thumb) {
      EXPECT_EQ(w->tbCtrl->value(), *it.thumb);
    }
    EXPECT_EQ(w->tbCtrl->isVisible(), !it.bar.empty());
    EXPECT_EQ(w->bOn->isVisible(), !it.on.empty());
    EXPECT_EQ(w->bOff->isVisible(), !it.off.empty());
    const auto press = [&](QPushButton* b, const char* text, int hold) {
      if (!text) return;
      b->click();
      EXPECT_EQ(w->eCtrl->text(), QString(text));
      EXPECT_EQ(w->CtrlTextHold, hold);
    };
    press(w->bOn, it.onText, it.onHold);
    press(w->bOff, it.offText, it.offHold);
  }
  EXPECT_TRUE(dialogs.messages.isEmpty());
}

// Button items show their output's state and switch it with bOn and bOff, each with the
// window's own values.
TEST_F(ActuatorTest, ButtonItemsSwitchOnAndOff) {
  struct TCase {
    TEcuType kind;
    int index;
    uint8_t id;
    uint8_t on;
  };
  for (const TCase& c : {TCase{TEcuType::VKT, 15, 0x09, 0x01}, TCase{TEcuType::M797E2, 15, 0x0E, 0xFF}}) {
    SCOPED_TRACE(NameOf(c.kind));
    TDiagForm* w = OpenControlling(c.kind);
    Report(c.id, {0x00});
    EXPECT_EQ(Sending([&] { Choose(w, c.index); }), std::vector<TBytes>{CtrlRead(c.id)});
    EXPECT_EQ(w->eCtrl->text(), kOff);
    EXPECT_FALSE(w->tbCtrl->isVisible());
    EXPECT_TRUE(w->bOn->isVisible());
    EXPECT_TRUE(w->bOff->isVisible());
    EXPECT_TRUE(w->bOn->isEnabled());
    EXPECT_EQ(Sending([&] { w->bOn->click(); }), (std::vector<TBytes>{{0x30, c.id, 0x06, c.on}}));
    EXPECT_TRUE(actuators->UnderControl(c.id));
    // The new state shows at the next read.
    EXPECT_EQ(w->eCtrl->text(), kOff);
    Report(c.id, {0x01});
    w->comboCtrlChange(w->ComTimer);
    EXPECT_EQ(w->eCtrl->text(), kOn);
    EXPECT_EQ(Sending([&] { w->bOff->click(); }), (std::vector<TBytes>{{0x30, c.id, 0x06, 0x00}}));
    EXPECT_TRUE(dialogs.messages.isEmpty());
    window.reset();
    CloseComPort();
  }
}

// The M7.9.7 window's bar spans 0..255 from its first bar item on: a thumb below 0
// moves up without a request, a state byte above 127 places it, and it stays wide.
TEST_F(ActuatorTest, M797BarSpansAByte) {
  TDiagForm* w = OpenControlling(TEcuType::M797E2);
  EXPECT_TRUE(Sending([w] { w->tbCtrl->setValue(-20); }).empty());  // no item chosen
  Choose(w, 3);                                                     // a button item: the bar keeps its range
  EXPECT_EQ(w->tbCtrl->minimum(), -128);
  EXPECT_EQ(w->tbCtrl->value(), -20);
  Report(0x42, {0xC8});
  EXPECT_EQ(Sending([&] { Choose(w, 1); }), std::vector<TBytes>{CtrlRead(0x42)});
  EXPECT_EQ(w->tbCtrl->minimum(), 0);
  EXPECT_EQ(w->tbCtrl->maximum(), 255);
  EXPECT_EQ(w->eCtrl->text(), QString("2000"));
  EXPECT_EQ(w->tbCtrl->value(), 200);
  Report(0x42, {80});
  w->comboCtrlChange(w->ComTimer);
  EXPECT_EQ(w->eCtrl->text(), QString("800"));
  EXPECT_EQ(w->tbCtrl->value(), 80);
  EXPECT_EQ(Sending([&] { w->tbCtrl->setValue(81); }), (std::vector<TBytes>{{0x30, 0x42, 0x07, 0x51}}));
  Choose(w, 5);
  EXPECT_EQ(w->tbCtrl->minimum(), 0);
  EXPECT_TRUE(dialogs.messages.isEmpty());
}

// MP7.0: the idle air valve takes the bar's present position with bOn (0 in a fresh
// window, later what the idle speed item left); the idle speed item reads and sets by
// the bar, over 0..255.
TEST_F(ActuatorTest, Mp7IdleItemsShareTheBar) {
  TDiagForm* w = OpenControlling(TEcuType::MP7E2);
  EXPECT_EQ(Sending([&] { Choose(w, 0); }), std::vector<TBytes>{CtrlRead(0x31)});
  EXPECT_EQ(w->eCtrl->text(), QString("30"));
  EXPECT_TRUE(w->bOn->isVisible());
  EXPECT_FALSE(w->bOff->isVisible());
  EXPECT_FALSE(w->tbCtrl->isVisible());
  EXPECT_EQ(Sending([&] { w->bOn->click(); }), (std::vector<TBytes>{{0x30, 0x31, 0x06, 0x00}}));

  Report(0x70, {0x50});
  EXPECT_EQ(Sending([&] { Choose(w, 1); }), std::vector<TBytes>{CtrlRead(0x70)});
  EXPECT_EQ(w->eCtrl->text(), QString("80"));
  EXPECT_EQ(w->tbCtrl->value(), 80);
  EXPECT_EQ(w->tbCtrl->minimum(), 0);
  EXPECT_EQ(w->tbCtrl->maximum(), 255);
  EXPECT_EQ(Sending([&] { w->tbCtrl->setValue(81); }), (std::vector<TBytes>{{0x30, 0x70, 0x07, 0x51}}));
  EXPECT_EQ(Sending([&] { w->tbCtrl->setValue(200); }), (std::vector<TBytes>{{0x30, 0x70, 0x07, 0xC8}}));

  Choose(w, 0);
  EXPECT_EQ(w->tbCtrl->value(), 200);  // the read leaves the thumb
  EXPECT_EQ(Sending([&] { w->bOn->click(); }), (std::vector<TBytes>{{0x30, 0x31, 0x06, 0xC8}}));
  EXPECT_TRUE(dialogs.messages.isEmpty());
}

// Typing into the closed list drops it down at the first caption that begins with the
// typed letter; nothing is chosen, so nothing is read, until the user picks it.
TEST_F(ActuatorTest, TypingDropsTheListDownAtTheTypedLetter) {
  TDiagForm* w = OpenControlling(TEcuType::VKT);
  w->show();
  EXPECT_TRUE(Sending([&] {
                QKeyEvent press(QEvent::KeyPress, 0x0420, Qt::NoModifier, QStringLiteral("Р"));
                QApplication::sendEvent(w->comboCtrl, &press);
              }).empty());
  EXPECT_TRUE(w->comboCtrl->view()->isVisible());
  EXPECT_EQ(w->comboCtrl->view()->currentIndex().row(), 15);  // "Реле бензонасоса"
  EXPECT_EQ(w->comboCtrl->currentIndex(), -1);
  w->comboCtrl->hidePopup();
}

// Before the idle speed item has widened the bar, the user may leave its thumb below 0
// (direct control on, nothing chosen yet): bOn of the idle valve still sends it, as its
// byte.
TEST_F(ActuatorTest, Mp7IdleValveSendsANegativeThumbAsItsByte) {
  TDiagForm* w = OpenControlling(TEcuType::MP7E2);
  ASSERT_TRUE(w->tbCtrl->isEnabled());
  EXPECT_TRUE(Sending([&] { w->tbCtrl->setValue(-10); }).empty());
  Choose(w, 0);
  EXPECT_EQ(Sending([&] { w->bOn->click(); }), (std::vector<TBytes>{{0x30, 0x31, 0x06, 0xF6}}));
  EXPECT_TRUE(dialogs.messages.isEmpty());
}

// A positive answer without the state byte shows no state, never an older one; the
// thumb stays.
TEST_F(ActuatorTest, AnswerWithoutItsStateShowsNone) {
  TDiagForm* w = OpenControlling(TEcuType::VKT);
  Choose(w, 0);
  ASSERT_EQ(w->eCtrl->text(), QString("10"));
  sim->AddRule(sim::Answer(CtrlRead(0x4A), {0x70, 0x4A, 0x01}));
  w->comboCtrlChange(w->ComTimer);
  EXPECT_EQ(w->eCtrl->text(), QString());
  EXPECT_EQ(w->tbCtrl->value(), 20);
  EXPECT_TRUE(dialogs.messages.isEmpty());
}

// Off-line the panel sends nothing, whatever runs its handlers.
TEST_F(ActuatorTest, OfflineThePanelSendsNothing) {
  TDiagForm* w = OpenControlling(TEcuType::MP7E2);
  Choose(w, 1);
  w->Disconnect();
  EXPECT_TRUE(Sending([w] {
                w->comboCtrlChange(w->comboCtrl);
                w->comboCtrlChange(w->ComTimer);
                w->tbCtrlChange(w->bOn);
                w->cbCtrl->setChecked(false);
                w->cbCtrl->setChecked(true);
              }).empty());
  EXPECT_FALSE(w->Session().PollingOn());
  EXPECT_TRUE(dialogs.messages.isEmpty());
}

// ---- Refusals ----

// A refused read that the user started clears the choice and names the code; the same
// refusal in a refresh says nothing and keeps it. Neither changes the texts.
TEST_F(ActuatorTest, RefusedReadClearsOnlyTheUsersChoice) {
  TDiagForm* w = OpenControlling(TEcuType::VKT);
  Choose(w, 5);
  const QString shown = w->eCtrl->text();
  ASSERT_EQ(shown, QString("40"));
  sim->AddRule(sim::Answer(CtrlRead(0x41), {0x7F, 0x30, 0x22}));

  w->comboCtrlChange(w->ComTimer);
  EXPECT_TRUE(dialogs.messages.isEmpty());
  EXPECT_EQ(w->comboCtrl->currentIndex(), 5);
  EXPECT_EQ(w->eCtrl->text(), shown);

  Choose(w, 5);
  EXPECT_EQ(dialogs.messages, QStringList{KwpResponseCodeToText(0x22)});
  EXPECT_EQ(w->comboCtrl->currentIndex(), -1);
  EXPECT_EQ(w->eCtrl->text(), shown);
  // Nothing selected: a refresh and a thumb move send nothing.
  EXPECT_TRUE(Sending([&] {
                w->comboCtrlChange(w->ComTimer);
                w->tbCtrl->setValue(5);
              }).empty());
}

// One press on the groove, held: the thumb steps once toward the pointer and one value
// goes out (with its tries), refused with one message; the slider's repeat does not
// send values the user never asked for, while the press is held or after it.
TEST_P(ActuatorEachWindowTest, OnePressOnTheGrooveSendsOneValue) {
  struct Case {
    int index;
    uint8_t id;
    TBytes state;  // places the thumb at `thumb`
    int thumb;
    uint8_t sent;  // the byte that the thumb one page step on stands for
  };
  const auto c = [](TEcuType k) -> Case {
    switch (k) {
      case TEcuType::VKT: return {6, 0x42, {0, 0, 0, 128}, 0, 128 + 10};
      case TEcuType::MP7E2:
      case TEcuType::MP7E3: return {1, 0x70, {80}, 80, 90};
      case TEcuType::M797E2: return {0, 0x41, {100}, 100, 110};
    }
    return {};
  }(GetParam());
  TDiagForm* w = OpenControlling(GetParam());
  Report(c.id, c.state);
  Choose(w, c.index);
  ASSERT_EQ(w->tbCtrl->value(), c.thumb);
  sim->AddRule({{0x30, c.id, 0x07}, 4, [](const TBytes&, sim::TSimState&) -> std::optional<TBytes> {
                  return TBytes{0x7F, 0x30, 0x22};
                }});
  sim->ClearLog();
  const QPoint groove = GrooveEnd(w->tbCtrl);
  QTest::mousePress(w->tbCtrl, Qt::LeftButton, {}, groove);
  RunFor(1500);  // well past the slider's repeat delay
  QTest::mouseRelease(w->tbCtrl, Qt::LeftButton, {}, groove);
  RunFor(300);
  EXPECT_EQ(Sent(), std::vector<TBytes>(5, TBytes({0x30, c.id, 0x07, c.sent})));
  EXPECT_EQ(dialogs.messages, QStringList{KwpResponseCodeToText(0x22)});
  EXPECT_EQ(w->tbCtrl->value(), c.thumb + 10);
}

// Ctrl and Alt with the arrow and page keys are the window's (the graphs' stepping and
// framing, whose items are disabled while the display runs): on the focused track bar
// they neither move its thumb nor set the item. A bare key still steps it once. The keys
// go in through the window system, as the user's do, shortcut map included.
TEST_P(ActuatorEachWindowTest, CtrlAndAltKeysLeaveTheTrackBar) {
  const auto [index, id] = ReadItem(GetParam());
  TDiagForm* w = OpenControlling(GetParam());
  Choose(w, index);
  ASSERT_TRUE(w->tbCtrl->isVisible());
  ASSERT_FALSE(w->miLeft->isEnabled());
  const int thumb = w->tbCtrl->value();
  const QPoint onThumb = SliderPart(w->tbCtrl, QStyle::SC_SliderHandle).center();
  EXPECT_TRUE(Sending([&] {
                QTest::mousePress(w->tbCtrl, Qt::LeftButton, {}, onThumb);
                QTest::mouseRelease(w->tbCtrl, Qt::LeftButton, {}, onThumb);
              }).empty());
  ASSERT_TRUE(w->tbCtrl->hasFocus());
  QWindow* win = w->windowHandle();
  const std::pair<Qt::Key, Qt::KeyboardModifier> keys[] = {{Qt::Key_Left, Qt::ControlModifier},
                                                           {Qt::Key_Right, Qt::ControlModifier},
                                                           {Qt::Key_PageUp, Qt::ControlModifier},
                                                           {Qt::Key_PageDown, Qt::ControlModifier},
                                                           {Qt::Key_Left, Qt::AltModifier},
                                                           {Qt::Key_Right, Qt::AltModifier}};
  for (const auto& [key, modifier] : keys) {
    SCOPED_TRACE(QKeySequence(key | modifier).toString().toStdString());
    EXPECT_TRUE(Sending([&] { QTest::keyClick(win, key, modifier); }).empty());
    EXPECT_EQ(w->tbCtrl->value(), thumb);
  }
  ASSERT_TRUE(w->tbCtrl->hasFocus());
  const auto stepped = Sending([&] { QTest::keyClick(win, Qt::Key_Right); });
  ASSERT_EQ(stepped.size(), 1u);
  EXPECT_EQ(TBytes(stepped[0].begin(), stepped[0].begin() + 3), (TBytes{0x30, id, 0x07}));
  EXPECT_EQ(w->tbCtrl->value(), thumb + 1);
  EXPECT_TRUE(dialogs.messages.isEmpty());
}

// A refused change names the code and keeps the choice.
TEST_F(ActuatorTest, RefusedChangeNamesTheCode) {
  TDiagForm* w = OpenControlling(TEcuType::VKT);
  Choose(w, 0);
  sim->AddRule(sim::Answer({0x30, 0x4A, 0x07, 0x05}, {0x7F, 0x30, 0x31}));
  w->tbCtrl->setValue(5);
  EXPECT_EQ(dialogs.messages, QStringList{KwpResponseCodeToText(0x31)});
  EXPECT_EQ(w->comboCtrl->currentIndex(), 0);
}

// An answer that arrives broken (a bad checksum, or a frame without data), with an older
// answer left behind that would read as injector 1 switched off: a refresh clears the
// state shown and keeps the choice without a word; a read the user started clears both
// with the message; a button's command shows the message.
TEST_F(ActuatorTest, BrokenAnswerIsAFailedCommand) {
  const TBytes mainRecord{0x21, 0x01};
  for (const auto& [name, fault] :
       {std::pair{"bad checksum", sim::TFault::BadChecksum()}, std::pair{"no data", sim::TFault::ZeroLength()}}) {
    SCOPED_TRACE(name);
    dialogs.messages.clear();
    TDiagForm* w = OpenControlling(TEcuType::M797E2);
    Report(0x01, {0x01});
    Choose(w, 3);
    ASSERT_EQ(w->eCtrl->text(), kOn);
    Override(mainRecord, {0x61, 0x01, 0x00, 0x00});
    const auto leaveMainRecord = [&] { ASSERT_EQ(SendKwpRequest({0x21, 0x01}, 0, 0), kwpOk); };

    leaveMainRecord();
    sim->QueueFault(fault, 5);
    w->comboCtrlChange(w->ComTimer);
    EXPECT_EQ(w->eCtrl->text(), QString());
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(w->comboCtrl->currentIndex(), 3);

    Choose(w, 3);
    ASSERT_EQ(w->eCtrl->text(), kOn);
    leaveMainRecord();
    sim->QueueFault(fault, 5);
    Choose(w, 3);
    EXPECT_EQ(w->eCtrl->text(), QString());
    EXPECT_EQ(dialogs.messages, QStringList{kBroken});
    EXPECT_EQ(w->comboCtrl->currentIndex(), -1);

    Choose(w, 3);
    leaveMainRecord();
    sim->QueueFault(fault, 5);
    w->bOn->click();
    EXPECT_EQ(dialogs.messages, (QStringList{kBroken, kBroken}));
    window.reset();
    CloseComPort();
  }
}

// ---- Refresh ----

// While direct control is on, every fifth tick reads the chosen item after the main
// record; with it off, no tick does.
TEST_P(ActuatorEachWindowTest, RefreshOnEveryFifthTick) {
  const TEcuType kind = GetParam();
  const auto [index, id] = ReadItem(kind);
  TDiagForm* w = OpenControlling(kind);
  Choose(w, index);
  Report(id, {0x07});
  for (int n = 0; n < 10; ++n) {
    const uint32_t tick = w->Session().TimerTicks() + 1;
    SCOPED_TRACE(tick);
    std::vector<TBytes> expected{MainRequest(kind)};
    if (tick % 5 == 0) expected.push_back(CtrlRead(id));
    EXPECT_EQ(Sending([w] { w->ComTimerTimer(); }), expected);
  }
  EXPECT_EQ(w->eCtrl->text(), IsBosch(kind) ? QString("7") : QString("3" + UserDecimalSeparator() + "5"));
  w->cbCtrl->setChecked(false);
  for (int n = 0; n < 5; ++n) EXPECT_EQ(Sending([w] { w->ComTimerTimer(); }), std::vector<TBytes>{MainRequest(kind)});
  EXPECT_TRUE(dialogs.messages.isEmpty());
}

// ---- Hand-back ----

// Clearing the box hands every item back: the item the user changed is the
// controller's again; the item controls are disabled.
TEST_P(ActuatorEachWindowTest, ClearingTheBoxHandsEveryItemBack) {
  const TEcuType kind = GetParam();
  const auto [index, id] = ReadItem(kind);
  TDiagForm* w = OpenControlling(kind);
  Choose(w, index);
  w->tbCtrl->setValue(w->tbCtrl->value() + 1);
  ASSERT_TRUE(actuators->UnderControl(id));
  w->cbCtrl->setChecked(false);
  EXPECT_FALSE(actuators->UnderControl(id));
  EXPECT_FALSE(w->comboCtrl->isEnabled());
  EXPECT_FALSE(w->tbCtrl->isEnabled());
  EXPECT_TRUE(dialogs.messages.isEmpty());
}

// A successful set-up clears the box: the hand-back goes over the new session, before
// the first poll, and the track bar is the panel's again.
TEST_P(ActuatorEachWindowTest, SetUpHandsEveryItemBackOverTheNewSession) {
  const TEcuType kind = GetParam();
  const auto [index, id] = ReadItem(kind);
  TDiagForm* w = OpenControlling(kind);
  Choose(w, index);
  w->Disconnect();
  ASSERT_TRUE(w->cbCtrl->isChecked());
  const auto sent = Sending([w] { ASSERT_TRUE(w->Connect()); });
  const auto release = Release(kind);
  ASSERT_GE(sent.size(), release.size() + 1);
  EXPECT_EQ(sent[sent.size() - release.size() - 1], (TBytes{0x3E, 0x01}));
  EXPECT_EQ(std::vector<TBytes>(sent.end() - static_cast<long>(release.size()), sent.end()), release);
  EXPECT_FALSE(w->cbCtrl->isChecked());
  EXPECT_FALSE(w->comboCtrl->isEnabled());
  EXPECT_TRUE(dialogs.messages.isEmpty());
  // The session's end detached the track bar and the set-up attached it again: a move
  // of its thumb (here in code, as the disabled bar takes no input) sends the change of
  // the item still chosen.
  const auto moved = Sending([w] { w->tbCtrl->setValue(w->tbCtrl->value() + 1); });
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(TBytes(moved[0].begin(), moved[0].begin() + 3), (TBytes{0x30, id, 0x07}));
}

// The Bosch windows' silent reconnection clears the box too.
TEST_F(ActuatorTest, ReconnectionHandsEveryItemBack) {
  TDiagForm* w = OpenControlling(TEcuType::MP7E2);
  const auto sent = Sending([w] { ASSERT_TRUE(w->Reconnect()); });
  const auto release = Release(TEcuType::MP7E2);
  ASSERT_GE(sent.size(), release.size());
  EXPECT_EQ(std::vector<TBytes>(sent.end() - static_cast<long>(release.size()), sent.end()), release);
  EXPECT_FALSE(w->cbCtrl->isChecked());
}

// ---- Transport failures ----

// A read, a change, a button, a routine and a refresh that get no answer end the
// connection: the message, even for the refresh; the panel is disabled, its box left as
// it was, and a move of the thumb sends nothing.
TEST_F(ActuatorTest, TransportFailureEndsTheConnection) {
  struct TCase {
    const char* name;
    TEcuType kind;
    int index;
    bool chooseFirst;
    TBytes request;
    std::function<void(TDiagForm*)> action;
  };
  const TCase cases[] = {
      {"VKT read", TEcuType::VKT, 1, false, CtrlRead(0x4B), [](TDiagForm* w) { Choose(w, 1); }},
      {"VKT set", TEcuType::VKT, 0, true, {0x30, 0x4A, 0x07, 0x03}, [](TDiagForm* w) { w->tbCtrl->setValue(3); }},
      {"M7.9.7 button", TEcuType::M797E2, 3, true, {0x30, 0x01, 0x06, 0xFF}, [](TDiagForm* w) { w->bOn->click(); }},
      {"MP7.0 routine",
       TEcuType::MP7E3,
       2,
       true,
       {0x31, 0x10, 0x17, 0xFF, 0xFF},
       [](TDiagForm* w) { w->bOff->click(); }},
      {"refresh", TEcuType::MP7E2, 1, true, CtrlRead(0x70), [](TDiagForm* w) { w->comboCtrlChange(w->ComTimer); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs.messages.clear();
    TDiagForm* w = OpenControlling(c.kind);
    if (c.chooseFirst) Choose(w, c.index);
    sim->AddRule(Silent(c.request));
    c.action(w);
    ASSERT_FALSE(w->Session().Connected());
    EXPECT_FALSE(w->panelCtrl->isEnabled());
    EXPECT_EQ(dialogs.messages, QStringList{kLost});
    EXPECT_TRUE(w->cbCtrl->isChecked());
    EXPECT_TRUE(Sending([w] { w->tbCtrl->setValue(w->tbCtrl->value() == 10 ? 11 : 10); }).empty());
    window.reset();
    CloseComPort();
  }
}

// A hand-back that loses the link shows the message and leaves the panel disabled; one
// that is refused says nothing.
TEST_F(ActuatorTest, HandBackFailuresAndRefusals) {
  TDiagForm* w = OpenControlling(TEcuType::M797E2);
  sim->AddRule(Silent(CtrlReturn(0x03)));
  w->cbCtrl->setChecked(false);
  ASSERT_FALSE(w->Session().Connected());
  EXPECT_FALSE(w->panelCtrl->isEnabled());
  EXPECT_EQ(dialogs.messages, QStringList{kLost});
  window.reset();
  CloseComPort();

  dialogs.messages.clear();
  w = OpenControlling(TEcuType::MP7E2);
  sim->AddRule(sim::Answer(CtrlReturn(0x31), {0x7F, 0x30, 0x22}));
  w->cbCtrl->setChecked(false);
  EXPECT_TRUE(dialogs.messages.isEmpty());
  EXPECT_TRUE(w->panelCtrl->isEnabled());
}

// ---- The VKT window's CO probe ----

// A probe that gets no answer only shows the message: the box stays checked, the item
// controls stay disabled, and the panel stays enabled, as the session stays up.
TEST_F(ActuatorTest, FailedCoProbeOnlyShowsItsMessage) {
  TDiagForm* w = OpenStepped(TEcuType::VKT);
  sim->AddRule(Silent(CtrlRead(0x61)));
  w->cbCtrl->setChecked(true);
  EXPECT_EQ(dialogs.messages, QStringList{kLost});
  EXPECT_TRUE(w->panelCtrl->isEnabled());
  EXPECT_TRUE(w->cbCtrl->isChecked());
  EXPECT_FALSE(w->comboCtrl->isEnabled());
  EXPECT_TRUE(static_cast<TFormDiagVKT*>(w)->CoSupported);
}

// Firmware that refuses the probe with 0x12 has no CO control: its item sends nothing
// and shows the self-closing message instead, and the hand-back leaves it out. Another
// refusal code leaves the item as it was.
TEST_F(ActuatorTest, CoProbeRefusedWithTwelveDropsTheCoItem) {
  auto* vkt = static_cast<TFormDiagVKT*>(OpenStepped(TEcuType::VKT));
  sim->AddRule(sim::Answer(CtrlRead(0x61), {0x7F, 0x30, 0x31}));
  vkt->cbCtrl->setChecked(true);
  EXPECT_TRUE(vkt->CoSupported);
  vkt->cbCtrl->setChecked(false);

  sim->AddRule(sim::Answer(CtrlRead(0x61), {0x7F, 0x30, 0x12}));
  vkt->cbCtrl->setChecked(true);
  EXPECT_FALSE(vkt->CoSupported);
  EXPECT_TRUE(vkt->comboCtrl->isEnabled());
  EXPECT_TRUE(dialogs.messages.isEmpty());

  vkt->TimedMsgTime = 150;
  EXPECT_TRUE(Sending([vkt] { Choose(vkt, 7); }).empty());
  const QString note = QStringLiteral("\n\nРегулировка СО не поддерживается в этом ПО.");
  EXPECT_EQ(dialogs.infoTexts, QStringList{note});
  EXPECT_TRUE(vkt->TimedMsgShown);
  EXPECT_TRUE(vkt->TimedMsgForm);
  EXPECT_TRUE(vkt->tbCtrl->isVisible());
  // Its thumb sends nothing.
  EXPECT_TRUE(Sending([vkt] { vkt->tbCtrl->setValue(vkt->tbCtrl->value() + 1); }).empty());
  // A refresh shows it again: the same message stays on screen, closing later.
  QWidget* shown = vkt->TimedMsgForm.get();
  vkt->comboCtrlChange(vkt->ComTimer);
  EXPECT_EQ(vkt->TimedMsgForm.get(), shown);
  EXPECT_TRUE(WaitUntil([vkt] { return !vkt->TimedMsgShown; }, 5000));
  EXPECT_FALSE(vkt->TimedMsgForm);
  EXPECT_FALSE(vkt->TimedMsgTimer);

  auto release = Release(TEcuType::VKT);
  release.erase(std::find(release.begin(), release.end(), CtrlReturn(0x61)));
  EXPECT_EQ(Sending([vkt] { vkt->cbCtrl->setChecked(false); }), release);
  EXPECT_TRUE(dialogs.messages.isEmpty());
}

// A broken probe answer tells nothing, not even where the older answer left behind
// reads as the refusal with 0x12: the CO item stays.
TEST_F(ActuatorTest, BrokenCoProbeAnswerKeepsTheCoItem) {
  auto* vkt = static_cast<TFormDiagVKT*>(OpenStepped(TEcuType::VKT));
  Override(CtrlRead(0x4A), {0x7F, 0x30, 0x12});
  ASSERT_EQ(SendKwpRequest({0x30, 0x4A, 0x01}, 0, 0), kwpNegativeResponse);
  sim->QueueFault(sim::TFault::BadChecksum(), 5);
  vkt->cbCtrl->setChecked(true);
  EXPECT_TRUE(vkt->CoSupported);
  EXPECT_TRUE(vkt->comboCtrl->isEnabled());
  EXPECT_TRUE(dialogs.messages.isEmpty());
}

// A timed message still on screen goes with its window.
TEST_F(ActuatorTest, TimedMessageClosesWithTheWindow) {
  auto* vkt = static_cast<TFormDiagVKT*>(Open(TEcuType::VKT));
  vkt->ShowTimedMessage(QStringLiteral("x"), 60000);
  ASSERT_TRUE(vkt->TimedMsgForm);
  vkt->close();
  EXPECT_FALSE(vkt->TimedMsgForm);
  EXPECT_FALSE(vkt->TimedMsgShown);
}

// ---- Routines of the MP7.0 windows ----

struct THolds {
  TEcuType kind;
  int injector;  // refreshes that "выкл." stays after an injector was cut
  int ignition;  // refreshes that "вкл." stays after an ignition test began
};

class RoutineTest : public ActuatorTest, public ::testing::WithParamInterface<THolds> {
 protected:
  // The texts of `n` refreshes; none of them sends anything.
  std::vector<QString> Refreshes(TDiagForm* w, int n) {
    std::vector<QString> texts;
    sim->ClearLog();
    for (int i = 0; i < n; ++i) {
      w->comboCtrlChange(w->ComTimer);
      texts.push_back(w->eCtrl->text());
    }
    EXPECT_TRUE(Sent().empty());
    return texts;
  }
  static std::vector<QString> Texts(int n, const QString& first, const QString& then) {
    std::vector<QString> t(static_cast<size_t>(n), first);
    t.push_back(then);
    return t;
  }
};

INSTANTIATE_TEST_SUITE_P(Mp7, RoutineTest,
                         ::testing::Values(THolds{TEcuType::MP7E2, 7, 30}, THolds{TEcuType::MP7E3, 4, 15}),
                         [](const auto& info) { return std::string(NameOf(info.param.kind)); });

// Cutting an injector: "выкл." for the window's hold, then "вкл." again, whichever
// button; an ignition test: "вкл." for its hold, stopped at once by bOff. Refreshes
// never read a routine item.
TEST_P(RoutineTest, InjectorCutAndIgnitionTestHoldTheirText) {
  const THolds h = GetParam();
  TDiagForm* w = OpenControlling(h.kind);
  EXPECT_TRUE(Sending([w] { Choose(w, 2); }).empty());
  EXPECT_EQ(w->eCtrl->text(), kOn);
  EXPECT_FALSE(w->bOn->isVisible());
  EXPECT_TRUE(w->bOff->isVisible());
  EXPECT_FALSE(w->tbCtrl->isVisible());
  w->bOff->click();
  EXPECT_EQ(w->eCtrl->text(), kOff);
  EXPECT_EQ(Refreshes(w, h.injector + 1), Texts(h.injector, kOff, kOn));
  w->tbCtrlChange(w->bOn);
  EXPECT_EQ(w->eCtrl->text(), kOff);
  EXPECT_EQ(w->CtrlTextHold, h.injector);

  Choose(w, 6);
  EXPECT_TRUE(w->bOn->isVisible());
  EXPECT_TRUE(w->bOff->isVisible());
  // The hold of the injector still runs down: one counter for all routine items.
  EXPECT_EQ(w->eCtrl->text(), kOff);
  w->bOn->click();
  EXPECT_EQ(w->eCtrl->text(), kOn);
  EXPECT_EQ(Refreshes(w, h.ignition + 1), Texts(h.ignition, kOn, kOff));
  w->bOn->click();
  w->bOff->click();
  EXPECT_EQ(w->eCtrl->text(), kOff);
  EXPECT_EQ(w->CtrlTextHold, 0);
  EXPECT_EQ(Refreshes(w, 1), std::vector<QString>{kOff});
  EXPECT_TRUE(dialogs.messages.isEmpty());
}

// A relay stays "вкл." over any number of refreshes, until the box changes state.
TEST_P(RoutineTest, RelayStaysOnUntilSwitchedOff) {
  const THolds h = GetParam();
  TDiagForm* w = OpenControlling(h.kind);
  Choose(w, 10);
  w->bOn->click();
  EXPECT_EQ(Refreshes(w, 60), std::vector<QString>(60, kOn));
  w->cbCtrl->setChecked(false);
  w->cbCtrl->setChecked(true);
  EXPECT_EQ(w->eCtrl->text(), kOff);
  EXPECT_TRUE(dialogs.messages.isEmpty());
}

// A broken answer to a routine shows the session's message, even after an earlier start
// left its answer behind; the text and hold set for it stay.
TEST_P(RoutineTest, BrokenRoutineAnswerFails) {
  const THolds h = GetParam();
  TDiagForm* w = OpenControlling(h.kind);
  Choose(w, 2);
  w->bOff->click();
  ASSERT_TRUE(dialogs.messages.isEmpty());
  sim->QueueFault(sim::TFault::BadChecksum(), 5);
  w->bOff->click();
  EXPECT_EQ(dialogs.messages, QStringList{kBroken});
  EXPECT_EQ(w->eCtrl->text(), kOff);
  EXPECT_EQ(w->CtrlTextHold, h.injector);
}

// A refused routine names the code and keeps the text and hold set for it.
TEST_P(RoutineTest, RefusedRoutineKeepsItsText) {
  const THolds h = GetParam();
  TDiagForm* w = OpenControlling(h.kind);
  Choose(w, 7);
  sim->AddRule(sim::Answer({0x31, 0x10, 0x21, 0x10, 0x05}, {0x7F, 0x31, 0x22}));
  w->bOn->click();
  EXPECT_EQ(dialogs.messages, QStringList{KwpResponseCodeToText(0x22)});
  EXPECT_EQ(w->eCtrl->text(), kOn);
  EXPECT_EQ(w->CtrlTextHold, h.ignition);
}

}  // namespace
}  // namespace qv::test
