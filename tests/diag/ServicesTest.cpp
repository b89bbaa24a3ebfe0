// The controller services of the "Сведения" menu in the four windows against their
// controllers: the trouble-code list, the reset, the learning memory and the misfire probe.

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QSlider>
#include <QTimer>
#include <chrono>
#include <thread>

#include "auxiliary/FormBLM.h"
#include "auxiliary/FormErrList.h"
#include "auxiliary/FormMSF.h"
#include "auxiliary/StringGrid.h"
#include "link/Kwp.h"
#include "link/KwpTexts.h"
#include "support/LinkWindowFixture.h"

namespace qv::test {
namespace {

const TBytes kReset{0x11, 0x01};
const TBytes kInit{0x11, 0x90};
const TBytes kMisfire{0x21, 0x04};
const TBytes kStart{0x81};
const QString kVktQuestion = QStringLiteral("Вы уверены, что хотите произвести сброс ЭБУ?");
const QString kBoschQuestion = QStringLiteral("Вы уверены, что хотите произвести сброс ЭБУ (как по включению)?");
const QString kInitQuestion = QStringLiteral("Вы уверены, что хотите произвести сброс ЭБУ с очисткой памяти обучения?");
const QString kResetDone = QStringLiteral("Произведен сброс ЭБУ");
const QString kResetFailed = QStringLiteral("Связь прервана: ECUReset");
const QString kReadFailed = QStringLiteral("Связь прервана: ReadMemoryByAddress");
const QString kNoMisfire = QStringLiteral("ЭБУ не поддерживает диагностику пропусков воспламенения.");

TBytes Block(uint16_t a) { return {0x23, 0x00, static_cast<uint8_t>(a >> 8), static_cast<uint8_t>(a), 0x40}; }

class ServicesTest : public LinkWindowTest {
 protected:
  sim::TSimMemory& Memory() { return *memory; }

  void StartWithMemory(TEcuType kind) {
    auto c = sim::MakeController(kind);
    ecu = c.Ecu;
    memory = c.Memory;
    sim = std::make_unique<sim::TKlineSim>(std::move(c.Profile));
    settings.Set("Ports", "COM1", QString::fromStdString(sim->Path()));
    ComPortNumber = 1;
  }

  std::shared_ptr<sim::TSimMemory> memory;
};

// ---- Trouble-code list ----

// "Ошибки" opens one list in the client area; while it is open the command does
// nothing; after it was closed a new instance opens.
TEST_F(ServicesTest, ErrListOpensOnceInTheClientArea) {
  TDiagForm* w = OpenStepped(TEcuType::MP7E2);
  w->miErrListClick();
  QPointer<TFormErrList> first = w->FormErrList;
  ASSERT_TRUE(first);
  EXPECT_EQ(first->parentWidget(), w->ClientArea);
  EXPECT_EQ(first->pos(), QPoint(5, 5));
  EXPECT_TRUE(first->isVisible());
  EXPECT_TRUE(Sent().empty());  // the poll cycle fills it
  EXPECT_EQ(w->Tag, TagErrListOpen);
  w->miErrListClick();
  EXPECT_EQ(w->FormErrList, first);
  EXPECT_EQ(w->ClientArea->findChildren<TFormErrList*>().size(), 1);

  first->close();
  EXPECT_EQ(w->Tag, 0);
  w->miErrListClick();
  EXPECT_NE(w->FormErrList, first);
  EXPECT_TRUE(first);  // the closed one stays, hidden, until the window goes
  EXPECT_EQ(w->Tag, TagErrListOpen);
}

// ---- Learning memory ----

// Byte n of a bank shows in column n mod 16 + 1, row n div 16 + 1, under the bank's
// title; the second bank reuses the open window.
TEST_F(ServicesTest, LearningMemoryShowsBothBanksInOneWindow) {
  StartWithMemory(TEcuType::VKT);
  TDiagForm* w = Open(TEcuType::VKT);
  ASSERT_TRUE(WaitUntil([w] { return w->Session().Connected(); }, 20000));
  w->ComTimer->stop();

  struct TBank {
    QAction* item;
    uint16_t base;
    int number;
  };
  QPointer<TFormBLM> window;
  for (const TBank& b : {TBank{w->miLearn1, 0xFD00, 1}, TBank{w->miLearn2, 0xFE00, 2}}) {
    SCOPED_TRACE(b.number);
    w->miLearn1Click(b.item);
    EXPECT_TRUE(dialogs.messages.isEmpty());
    ASSERT_TRUE(w->FormBLM);
    if (window) {
      EXPECT_EQ(w->FormBLM, window);
    }
    window = w->FormBLM;
    EXPECT_EQ(window->parentWidget(), w->ClientArea);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Память обучения, банк %1").arg(b.number));
    EXPECT_TRUE(w->Tag & TagBLMOpen);
    const TBytes bank = Memory().Read(b.base, 256);
    for (int n : {0, 1, 15, 16, 63, 64, 127, 128, 200, 255})
      EXPECT_EQ(window->BLMGrid->Cell(n % 16 + 1, n / 16 + 1), BLMCellText(bank[static_cast<size_t>(n)])) << n;
  }
  EXPECT_EQ(w->ClientArea->findChildren<TFormBLM*>().size(), 1);
}

// A block that fails, or comes back shorter than 64 bytes, ends the read with the
// session's message; the open window keeps the bank it showed, with none of the new
// bytes.
TEST_F(ServicesTest, LearningMemoryFailedOrShortBlockLeavesTheWindowUnchanged) {
  StartWithMemory(TEcuType::VKT);
  TDiagForm* w = Open(TEcuType::VKT);
  ASSERT_TRUE(WaitUntil([w] { return w->Session().Connected(); }, 20000));
  w->ComTimer->stop();
  w->miLearn1Click(w->miLearn1);
  ASSERT_TRUE(w->FormBLM);
  const auto cells = [w] {
    QStringList all;
    for (int n = 0; n < 256; ++n) all << w->FormBLM->BLMGrid->Cell(n % 16 + 1, n / 16 + 1);
    return all;
  };
  const QStringList bank1 = cells();

  struct TCase {
    const char* name;
    TBytes block;
    TBytes answer;
  };
  TBytes shortAnswer(1 + 40, 0xC8);
  shortAnswer[0] = 0x63;
  // The second case fails before the block that the first one refused.
  for (const TCase& c : {TCase{"refused third block", Block(0xFE80), {0x7F, 0x23, 0x31}},
                         TCase{"short second block", Block(0xFE40), shortAnswer}}) {
    SCOPED_TRACE(c.name);
    Override(c.block, c.answer);
    dialogs.messages.clear();
    w->miLearn1Click(w->miLearn2);
    EXPECT_EQ(dialogs.messages, QStringList{kReadFailed});
    EXPECT_EQ(w->FormBLM->windowTitle(), QString("Память обучения, банк 1"));
    EXPECT_EQ(cells(), bank1);
  }
}

// ---- Misfire statistics ----

// The probe opens the window once; the poll cycle then fills its rows from the
// controller's record, and a short record shows only the rows it holds.
TEST_F(ServicesTest, MisfireProbeOpensTheWindowThatThePollFills) {
  TDiagForm* w = OpenStepped(TEcuType::VKT);
  w->miMisfireClick();
  ASSERT_TRUE(w->FormMSF);
  EXPECT_EQ(w->FormMSF->parentWidget(), w->ClientArea);
  EXPECT_TRUE(w->FormMSF->isVisible());
  EXPECT_TRUE(w->Tag & TagMSFOpen);
  const TStringGrid* g = w->FormMSF->Grid;
  EXPECT_EQ(g->Cell(1, 1), QString());  // the probe's answer is not shown

  sim->ClearLog();
  w->miMisfireClick();  // open: nothing is sent
  EXPECT_TRUE(Sent().empty());

  // Record: unevenness 4194, counters 200 180 160, ranges 32768 33000 32500 32768,
  // cylinders 2, 4, 3, 1 then the flags.
  for (int i = 0; i < 8 && CountOf(kMisfire) == 0; ++i) w->ComTimerTimer();
  ASSERT_EQ(CountOf(kMisfire), 1u);
  EXPECT_EQ(g->Cell(1, 1), QString("100"));
  EXPECT_EQ(g->Cell(1, 3), QString("80"));
  EXPECT_EQ(g->Cell(1, 4), QString("1.0000"));
  EXPECT_EQ(g->Cell(1, 9), QString("1"));  // 4th cylinder
  EXPECT_EQ(g->Cell(1, 12), QString("ДА"));
  EXPECT_EQ(g->Cell(1, 18), QString("НЕТ"));

  Override(kMisfire, {0x61, 0x04, 0x62, 0x10, 0x90, 0x01});
  sim->ClearLog();
  for (int i = 0; i < 8 && CountOf(kMisfire) == 0; ++i) w->ComTimerTimer();
  ASSERT_EQ(CountOf(kMisfire), 1u);
  EXPECT_EQ(g->Cell(1, 1), QString("200"));
  for (int row : {2, 3, 8, 11, 12, 18}) EXPECT_EQ(g->Cell(1, row), QString()) << row;
}

TEST_F(ServicesTest, MisfireProbeRefusedShowsItsMessageAndNoWindow) {
  TDiagForm* w = OpenStepped(TEcuType::VKT);
  Override(kMisfire, {0x7F, 0x21, 0x12});
  w->miMisfireClick();
  EXPECT_EQ(dialogs.messages, QStringList{kNoMisfire});
  EXPECT_FALSE(w->FormMSF);
  EXPECT_EQ(w->Tag & TagMSFOpen, 0);
}

// ---- Controller reset ----

class ResetTest : public ServicesTest, public ::testing::WithParamInterface<TEcuType> {};

// No and Cancel send nothing and leave the window polling.
TEST_P(ResetTest, OnlyYesGoesOn) {
  const TEcuType kind = GetParam();
  TDiagForm* w = OpenStepped(kind);
  for (TAnswer a : {TAnswer::No, TAnswer::Cancel}) {
    dialogs.answers = {a};
    w->miECUResetClick(w->miECUReset);
    if (w->miECUInit) {
      dialogs.answers = {a};
      w->miECUResetClick(w->miECUInit);
    }
  }
  const QString question = kind == TEcuType::VKT ? kVktQuestion : kBoschQuestion;
  EXPECT_EQ(dialogs.questions,
            kind == TEcuType::VKT ? (QStringList{question, question})
                                  : (QStringList{question, kInitQuestion, question, kInitQuestion}));
  EXPECT_TRUE(Sent().empty());
  EXPECT_TRUE(w->Session().Connected());
  EXPECT_TRUE(w->Session().PollingOn());
  EXPECT_TRUE(dialogs.messages.isEmpty());
}

// A reset the controller refuses shows the session's message, and no new set-up follows.
TEST_P(ResetTest, RefusedResetShowsItsMessage) {
  TDiagForm* w = OpenStepped(GetParam());
  Override(kReset, {0x7F, 0x11, 0x22});
  dialogs.answers = {TAnswer::Yes};
  w->miECUResetClick(w->miECUReset);
  EXPECT_EQ(dialogs.messages, QStringList{kResetFailed});
  EXPECT_EQ(CountOf(kStart), 0u);
}

// Yes: once the session has reset the controller, the trouble-code list has closed with
// the session's end; the message, then a new set-up. The recording goes on where it
// was; the misfire window stays open and is fed again.
TEST_P(ResetTest, SuccessfulResetReconnectsAndKeepsTheRecording) {
  const TEcuType kind = GetParam();
  TDiagForm* w = OpenOnline(kind);
  ASSERT_TRUE(WaitUntil([w] { return w->Recording().RecordCount >= 3; }, 5000));
  w->miErrListClick();
  if (w->miMisfire) {
    w->miMisfireClick();
    ASSERT_TRUE(w->FormMSF);
  }
  const int32_t recordSize = w->Profile().RecordSize;
  const int32_t countBefore = w->Recording().RecordCount;
  const TBytes firstRecords(w->Recording().BufferBase(), w->Recording().BufferBase() + 3 * recordSize);

  dialogs.answers = {TAnswer::Yes};
  bool errListShownUnderMessage = true;
  dialogs.onMessage = [&](const QString&) { errListShownUnderMessage = w->FormErrList && w->FormErrList->isVisible(); };
  w->miECUResetClick(w->miECUReset);
  dialogs.onMessage = nullptr;

  EXPECT_EQ(dialogs.messages, QStringList{kResetDone});
  EXPECT_FALSE(errListShownUnderMessage);
  ASSERT_TRUE(w->Session().Connected());

  // The recording is kept, and grows on.
  const int32_t count = w->Recording().RecordCount;
  EXPECT_GE(count, countBefore);
  EXPECT_EQ(TBytes(w->Recording().BufferBase(), w->Recording().BufferBase() + 3 * recordSize), firstRecords);
  EXPECT_TRUE(WaitUntil([w, count] { return w->Recording().RecordCount > count; }, 5000));

  EXPECT_FALSE(w->Tag & TagErrListOpen);
  if (w->miMisfire) {
    EXPECT_TRUE(w->FormMSF->isVisible());
    EXPECT_TRUE(WaitForMore(kMisfire, 1, 5000));
  }
}

class BoschResetTest : public ResetTest {};

// "Инициализация ЭБУ" sends the reset that clears the learning memory.
TEST_P(BoschResetTest, InitSendsTheClearingReset) {
  TDiagForm* w = OpenStepped(GetParam());
  dialogs.answers = {TAnswer::Yes};
  w->miECUResetClick(w->miECUInit);
  EXPECT_EQ(dialogs.questions, QStringList{kInitQuestion});
  ASSERT_FALSE(Sent().empty());
  EXPECT_EQ(Sent().front(), kInit);
  EXPECT_EQ(CountOf(kReset), 0u);
  EXPECT_EQ(dialogs.messages, QStringList{kResetDone});
  EXPECT_TRUE(w->Session().Connected());
}

// The connection ends under the question (a poll fails while it is open): Yes then
// shows no message of a reset, and no set-up follows.
TEST_P(ResetTest, ConnectionLostUnderTheQuestionSendsNothing) {
  const TEcuType kind = GetParam();
  TDiagForm* w = OpenOnline(kind);
  dialogs.answers = {TAnswer::Yes};
  dialogs.onQuestion = [&](const QString&) {
    sim->QueueFault(sim::TFault::Silence(), 100000);
    ASSERT_TRUE(WaitUntil([w] { return !w->Session().Connected(); }, 30000));
    sim->ClearLog();
  };
  w->miECUResetClick(w->miECUReset);
  RunFor(500);
  EXPECT_EQ(CountOf(kStart), 0u);
  EXPECT_FALSE(dialogs.messages.contains(kResetDone));
}

// ---- A close asked for while a command blocks ----

// The desktop's close arrives while the command talks to the controller: the command
// ends with its message (a modal box would drop a close still queued then), opens no
// further dialog, sets nothing up again, and then the window closes. Under that message
// the window that waits to close sends nothing more: no tick polls, no command runs.
TEST_F(ServicesTest, CloseDuringABlockingCommandIsCarriedOutAfterItsMessage) {
  struct Case {
    const char* name;
    TEcuType kind;
    std::function<void(TDiagForm*)> prepare;
    std::function<void(TDiagForm*)> command;
    QStringList messages;
    // When the desktop's close comes (from its own thread); none: 20 ms after the command began.
    std::function<bool()> closeWhen;
    size_t starts = 0;  // StartCommunication frames the command itself sends
  };
  const Case cases[] = {
      {"identification", TEcuType::M797E2, nullptr, [](TDiagForm* w) { w->miID->trigger(); }, {}},
      {"learning memory",
       TEcuType::VKT,
       [this](TDiagForm*) { sim->QueueFault(sim::TFault::Silence(), 5); },
       [](TDiagForm* w) { w->miLearn1->trigger(); },
       {kReadFailed}},
      {"immobiliser status",
       TEcuType::VKT,
       [this](TDiagForm*) {
         Override({0x21, 0xA0}, {0x61, 0xA0, 0xFF, 0x00, 0xFF});
       },
       [](TDiagForm* w) { w->miImmoStatus->trigger(); },
       {QStringLiteral("Статус иммобилайзера:\n\n")}},
      {"reset",
       TEcuType::MP7E2,
       [this](TDiagForm*) { dialogs.answers = {TAnswer::Yes}; },
       [](TDiagForm* w) { w->miECUReset->trigger(); },
       {kResetDone}},
      {"control panel",
       TEcuType::VKT,
       [this](TDiagForm* w) {
         w->cbCtrl->setChecked(true);
         w->comboCtrl->setCurrentIndex(0);
         emit w->comboCtrl->activated(0);
         Override({0x30, 0x4A, 0x07, 0x05}, {0x7F, 0x30, 0x22});
       },
       [](TDiagForm* w) { w->tbCtrl->setValue(5); },
       {KwpResponseCodeToText(0x22)}},
      // The set-up's failure would be said after its last attempt; the window goes instead.
      {"last set-up attempt",
       TEcuType::VKT,
       [this](TDiagForm* w) {
         w->miConnect->trigger();
         sim->QueueFault(sim::TFault::Silence(), 100000);
       },
       [](TDiagForm* w) { w->miConnect->trigger(); },
       {},
       [this] { return CountOf(kStart) >= 5; },
       5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TDiagForm* w = OpenStepped(c.kind);
    if (c.prepare) c.prepare(w);
    sim->ClearLog();
    dialogs.messages.clear();
    bool closedUnderMessage = false, dialogOpened = false;
    size_t sentUnderMessage = 0;
    dialogs.onMessage = [&](const QString&) {
      closedUnderMessage = !w->isVisible();
      QCoreApplication::removePostedEvents(w, QEvent::Close);
      const size_t before = Requests().size();
      w->ComTimer->start();
      RunFor(400);
      w->ComTimer->stop();
      w->miErrList->trigger();
      w->miID->trigger();
      sentUnderMessage += Requests().size() - before;
    };
    dialogs.onModal = [&](QDialog*) {
      dialogOpened = true;
      QCoreApplication::removePostedEvents(w, QEvent::Close);
      return int(QDialog::Rejected);
    };
    const std::function<bool()> closeWhen = c.closeWhen;
    std::thread desktop([w, closeWhen] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      for (int waited = 0; closeWhen && !closeWhen() && waited < 30000; waited += 5)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      QCoreApplication::postEvent(w, new QCloseEvent);
    });
    c.command(w);
    desktop.join();
    EXPECT_EQ(dialogs.messages, c.messages);
    EXPECT_FALSE(closedUnderMessage);
    EXPECT_FALSE(dialogOpened);
    EXPECT_EQ(sentUnderMessage, 0u);
    EXPECT_FALSE(w->FormErrList);
    EXPECT_TRUE(WaitUntil([w] { return !w->isVisible(); }, 3000));
    EXPECT_EQ(CountOf(kStart), c.starts);
    EXPECT_FALSE(ComPortOpen);
    dialogs.onMessage = nullptr;
    dialogs.onModal = nullptr;
    window.reset();
    CloseComPort();
  }
}

INSTANTIATE_TEST_SUITE_P(AllWindows, ResetTest, ::testing::ValuesIn(kAllControllers), kControllerName);
INSTANTIATE_TEST_SUITE_P(Bosch, BoschResetTest, ::testing::Values(TEcuType::MP7E2, TEcuType::MP7E3, TEcuType::M797E2),
                         kControllerName);

}  // namespace
}  // namespace qv::test
