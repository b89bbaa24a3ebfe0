// The poll cycle of the four windows against their controllers.

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QTimer>
#include <cstring>

#include "auxiliary/FormErrList.h"
#include "auxiliary/FormMSF.h"
#include "auxiliary/StringGrid.h"
#include "graph/NumberFormat.h"
#include "support/LinkWindowFixture.h"

namespace qv::test {
namespace {

const TBytes kReadCodes{0x18, 0x00, 0x00, 0x00};
const TBytes kClear{0x14, 0x00, 0x00};
const TBytes kMisfire{0x21, 0x04};

TBytes MainRequest(TEcuType k) { return k == TEcuType::VKT ? TBytes{0x21, 0x0F} : TBytes{0x21, 0x01}; }
TBytes KeepAlive(TEcuType k) { return k == TEcuType::VKT ? TBytes{0x3E, 0x01} : TBytes{0x3E}; }

class PollTest : public LinkWindowTest {
 protected:
  // The requests one tick sent.
  std::vector<TBytes> Tick(TDiagForm* w) {
    return SentDuring(*sim, [&] { w->ComTimerTimer(); });
  }
};

class PollEachWindowTest : public PollTest, public ::testing::WithParamInterface<TEcuType> {};

// Running, the window samples on every tick at its timer's rate, records the bytes of
// the controller's main records and shows the controller's error count.
TEST_P(PollEachWindowTest, SamplesTheMainRecordAtTheTimersRate) {
  const TEcuType kind = GetParam();
  StartSim(kind);
  ecu->SetCodes({0x0325, 0x0171, 0x0134});
  ecu->SetErrorBitmap(0x29);  // three present faults in the VKT bitmap
  TDiagForm* w = Open(kind);
  ASSERT_TRUE(WaitUntil([w] { return w->Session().Connected(); }, 20000));
  const int start = w->Recording().RecordCount;
  QElapsedTimer t;
  t.start();
  RunFor(3000);
  const int samples = w->Recording().RecordCount - start;
  const int ticks = static_cast<int>(t.elapsed()) / w->Profile().TimerIntervalMs;
  // Every tick should give its sample; a loaded machine may lose some.
  EXPECT_GE(samples, ticks / 2) << NameOf(kind);
  EXPECT_LE(samples, ticks + 1) << NameOf(kind);

  const auto records = ecu->MainRecords();
  const int size = w->Recording().RecordSize();
  ASSERT_GE(static_cast<int>(records.size()), w->Recording().RecordCount);
  for (int k = 0; k < w->Recording().RecordCount; ++k) {
    const uint8_t* rec = w->Recording().BufferBase() + k * size;
    ASSERT_EQ(records[static_cast<size_t>(k)].size(), static_cast<size_t>(size - 6)) << k;
    EXPECT_EQ(std::memcmp(rec + 8, records[static_cast<size_t>(k)].data() + 2, static_cast<size_t>(size - 8)), 0)
        << NameOf(kind) << " record " << k;
    if (k > 0) {
      uint32_t t0, t1;
      std::memcpy(&t0, rec - size, 4);
      std::memcpy(&t1, rec, 4);
      EXPECT_GT(t1, t0);
    }
  }
  EXPECT_EQ(w->ErrLabel->text(), QString("Ошибок - 3"));
  EXPECT_EQ(w->ErrImage->pixmap().cacheKey(), w->il16[4].cacheKey());
  EXPECT_TRUE(w->miErrList->isEnabled());
  // Only main records went out after the set-up while no child window was open.
  const auto sent = Requests();
  for (size_t i = 3; i < sent.size(); ++i) ASSERT_EQ(sent[i].Data, MainRequest(kind)) << i;
}

// Stop mode: only the keep-alive goes out; nothing is recorded or read, and a pending
// clearing waits.
TEST_P(PollEachWindowTest, StopModeSendsOnlyTheKeepAlive) {
  const TEcuType kind = GetParam();
  TDiagForm* w = OpenOnline(kind);
  ASSERT_TRUE(WaitUntil([w] { return w->Recording().RecordCount >= 2; }, 5000));
  w->miPauseClick(w->miStop);
  RunFor(200);
  sim->ClearLog();
  const int records = w->Recording().RecordCount;
  w->Tag |= TagClearCodes | TagErrListOpen;
  RunFor(1500);
  const auto r = Requests();
  EXPECT_GE(r.size(), 3u);
  for (const TSimFrame& f : r) EXPECT_EQ(f.Data, KeepAlive(kind)) << NameOf(kind);
  EXPECT_EQ(w->Recording().RecordCount, records);
  EXPECT_TRUE(w->Session().Connected());
  w->Tag = 0;
}

INSTANTIATE_TEST_SUITE_P(AllWindows, PollEachWindowTest, ::testing::ValuesIn(kAllControllers), kControllerName);

// VKT: a failed read ends the connection with its message; the recording stays.
TEST_F(PollTest, VktLostConnectionGoesOffLineAndKeepsTheRecording) {
  TDiagForm* w = OpenOnline(TEcuType::VKT);
  ASSERT_TRUE(WaitUntil([w] { return w->Recording().RecordCount >= 3; }, 5000));
  sim->QueueFault(sim::TFault::Silence(), 5);
  ASSERT_TRUE(WaitUntil([&] { return !dialogs.messages.isEmpty(); }, 10000));
  EXPECT_EQ(dialogs.messages, QStringList{"Связь прервана: ReadDataByLocalIdentifier"});
  EXPECT_FALSE(w->Session().Connected());
  EXPECT_FALSE(w->Session().PollingOn());
  EXPECT_EQ(w->LinkLabel->text(), QString("OFF-LINE"));
  EXPECT_GE(w->Recording().RecordCount, 3);
  // The five tries went out, then the session end.
  const auto r = Requests();
  ASSERT_GE(r.size(), 7u);
  for (size_t i = r.size() - 7; i < r.size() - 2; ++i) EXPECT_EQ(r[i].Data, MainRequest(TEcuType::VKT));
  // Tries 1 to 4 go back to back; only the fifth waits 150 ms after the fourth's
  // timeout (about 105 ms at 10400 baud, 103 at 57600).
  EXPECT_GE(r[r.size() - 3].SilenceBefore, std::chrono::milliseconds(200));
  EXPECT_EQ(r[r.size() - 2].Data, TBytes{0x20});
  EXPECT_EQ(r.back().Data, TBytes{0x82});
  const int kept = w->Recording().RecordCount;
  RunFor(500);
  EXPECT_EQ(w->Recording().RecordCount, kept);
}

// A close asked for while a poll step blocks the window: the VKT step ends with its
// message, then the window closes; in a Bosch window the close keeps the silent
// reconnection from starting, and the window goes without a word.
TEST_F(PollTest, CloseDuringABlockedStepIsCarriedOutAfterItsMessage) {
  struct Case {
    TEcuType kind;
    QStringList messages;
  };
  const Case cases[] = {
      {TEcuType::VKT, {"Связь прервана: ReadDataByLocalIdentifier"}},
      {TEcuType::MP7E2, {}},
  };
  for (const Case& c : cases) {
    TDiagForm* w = OpenStepped(c.kind);
    bool closedUnderMessage = false;
    dialogs.onMessage = [&](const QString&) {
      // A modal box drops every close asked of the window it blocks.
      QCoreApplication::removePostedEvents(w, QEvent::Close);
      closedUnderMessage = !w->isVisible();
    };
    sim->QueueFault(sim::TFault::Silence(), 10000);
    QCoreApplication::postEvent(w, new QCloseEvent);
    w->ComTimerTimer();
    EXPECT_EQ(dialogs.messages, c.messages) << NameOf(c.kind);
    EXPECT_FALSE(closedUnderMessage) << NameOf(c.kind);
    EXPECT_TRUE(WaitUntil([w] { return !w->isVisible(); }, 2000)) << NameOf(c.kind);
    EXPECT_FALSE(ComPortOpen) << NameOf(c.kind);
    EXPECT_EQ(CountOf({0x81}), 0u) << NameOf(c.kind);
    dialogs.onMessage = nullptr;
    dialogs.messages.clear();
    window.reset();
    CloseComPort();
  }
}

// A close asked for during the silent reconnection, under a storm of busy answers that
// makes each attempt last seconds, stops it after its current attempt: the session ends
// and the window goes without a message.
TEST_F(PollTest, CloseDuringTheReconnectionStopsItAfterItsAttempt) {
  TDiagForm* w = OpenOnline(TEcuType::MP7E2);
  sim->ClearLog();
  sim->QueueFault(sim::TFault::Negative(0x21), 100000);
  QElapsedTimer sinceClose;
  size_t startsAtClose = 0;
  QTimer desktop;
  QObject::connect(&desktop, &QTimer::timeout, [&] {
    // The hourglass shows the reconnection; the desktop's close comes once it runs.
    const bool reconnecting = QApplication::overrideCursor() && CountOf({0x81}) > 0;
    if (reconnecting && !sinceClose.isValid()) {
      sinceClose.start();
      startsAtClose = CountOf({0x81});
      QCoreApplication::postEvent(w, new QCloseEvent);
    }
  });
  desktop.start(20);
  ASSERT_TRUE(WaitUntil([w] { return !w->isVisible(); }, 60000));
  // One attempt under the storm: six StartCommunication tries of about 430 ms.
  EXPECT_LT(sinceClose.elapsed(), 6000);
  EXPECT_LE(CountOf({0x81}) - startsAtClose, 6u);
  EXPECT_TRUE(dialogs.messages.isEmpty());
  EXPECT_FALSE(ComPortOpen);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Keys and clicks given while the silent reconnection keeps the window busy are dropped:
// once it has succeeded, nothing that they asked for is carried out on controls whose
// meaning has changed meanwhile. Under a storm of busy answers: the immobiliser's
// shortcut, the reset's shortcut and a click on the connect item, which reads
// "Прервать" again by then.
TEST_F(PollTest, InputDuringTheReconnectionIsDropped) {
  TDiagForm* w = OpenOnline(TEcuType::M797E2);
  sim->ClearLog();
  // The poll's tries, the session end and the first two attempts meet the storm.
  sim->QueueFault(sim::TFault::Negative(0x21), 30 + 12 + 12);
  bool given = false;
  QTimer person;
  QObject::connect(&person, &QTimer::timeout, [&] {
    if (given || !QApplication::overrideCursor() || CountOf({0x81}) == 0) return;
    given = true;
    QTest::keyClick(w->windowHandle(), Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(w->windowHandle(), Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::mouseClick(w->MenuDiag, Qt::LeftButton, Qt::NoModifier, w->MenuDiag->actionGeometry(w->miConnect).center());
  });
  person.start(30);
  ASSERT_TRUE(WaitUntil([&] { return given && !QApplication::overrideCursor() && w->Session().PollingOn(); }, 60000));
  const size_t sessionEnds = CountOf({0x20});  // the reconnection's own
  RunFor(1500);
  EXPECT_TRUE(w->Session().Connected());
  EXPECT_EQ(CountOf({0x21, 0xA0}), 0u);
  EXPECT_EQ(CountOf({0x20}), sessionEnds);
  EXPECT_TRUE(dialogs.questions.isEmpty());
  EXPECT_TRUE(dialogs.messages.isEmpty());
}

// A Bosch window in stop mode whose keep-alive fails and whose reconnection succeeds
// resumes as after a set-up, without a message.
TEST_F(PollTest, BoschKeepAliveFailureReconnectsAndResumesTheDisplay) {
  TDiagForm* w = OpenStepped(TEcuType::M797E2);
  w->miPauseClick(w->miStop);
  ASSERT_TRUE(w->Paused);
  sim->QueueFault(sim::TFault::Silence(), 5);
  const auto sent = Tick(w);
  ASSERT_GE(sent.size(), 5u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(sent[static_cast<size_t>(i)], KeepAlive(TEcuType::M797E2));
  EXPECT_TRUE(w->Session().Connected());
  EXPECT_TRUE(dialogs.messages.isEmpty());
  EXPECT_FALSE(w->Paused);
  EXPECT_EQ(w->miPause->text(), QString("Пауза"));
  EXPECT_EQ(w->miStop->text(), QString("Стоп"));
  EXPECT_TRUE(w->miPause->isEnabled());
  EXPECT_FALSE(w->miLeft->isEnabled());
}

// The open child windows get what their turns read; the trouble-code list marks the
// codes of the error bitmap as present. Disconnecting closes the trouble-code window
// and leaves the misfire window open.
TEST_F(PollTest, VktChildWindowsShowTheirTurnsAndDisconnectClosesTheCodeList) {
  StartSim(TEcuType::VKT);
  ecu->SetCodes({0x0325, 0x0171, 0x0420});
  ecu->SetErrorBitmap(1u << 0);  // P0325 is present now
  TDiagForm* w = Open(TEcuType::VKT);
  ASSERT_TRUE(WaitUntil([w] { return w->Session().Connected(); }, 20000));
  w->ComTimer->stop();
  w->FormErrList = new TFormErrList(w->ClientArea, w->Tag);
  w->FormErrList->show();
  w->FormMSF = new TFormMSF(w->ClientArea, w->Tag);
  w->FormMSF->show();
  ASSERT_EQ(w->Tag, TagErrListOpen | TagMSFOpen);
  while (w->Session().PollTurn() != 2) Tick(w);
  EXPECT_EQ(Tick(w), std::vector<TBytes>{MainRequest(TEcuType::VKT)});
  EXPECT_EQ(Tick(w), std::vector<TBytes>{kReadCodes});
  EXPECT_EQ(Tick(w), std::vector<TBytes>{kMisfire});

  const TStringGrid* codes = w->FormErrList->Grid;
  ASSERT_EQ(codes->RowCount(), 4);
  EXPECT_EQ(codes->Cell(0, 1), QString("P0325"));
  EXPECT_EQ(codes->Cell(1, 1).trimmed(), QString("ДА"));
  EXPECT_EQ(codes->Cell(0, 2), QString("P0171"));
  EXPECT_EQ(codes->Cell(1, 2).trimmed(), QString());
  EXPECT_EQ(codes->Cell(2, 3).trimmed(), QString("ДА"));
  const TStringGrid* misfire = w->FormMSF->Grid;
  EXPECT_EQ(misfire->Cell(1, 1), QString("100"));   // learning counter 200, halved
  EXPECT_EQ(misfire->Cell(1, 12), QString("ДА"));   // no inhibit condition
  EXPECT_EQ(misfire->Cell(1, 18), QString("НЕТ"));  // the enable bit is set

  w->FormMSF->close();
  EXPECT_EQ(w->Tag, TagErrListOpen);
  w->Disconnect();
  EXPECT_FALSE(w->FormErrList->isVisible());
  EXPECT_EQ(w->Tag, 0);
  w->FormMSF->show();
  w->Disconnect();
  EXPECT_TRUE(w->FormMSF->isVisible());
  EXPECT_EQ(w->Tag, TagMSFOpen);
}

// While the message of a failing clearing is on screen, ticks go on but run no step:
// no further boxes pile up behind it.
TEST_F(PollTest, NoPollStepRunsUnderAPollMessage) {
  TDiagForm* w = OpenOnline(TEcuType::MP7E2);
  ecu->RefuseClearing(1000);
  size_t clearingsUnderBox = 0;
  dialogs.onMessage = [&](const QString&) {
    // The person reads the box for a while; the timer keeps ticking meanwhile.
    const size_t before = CountOf(kClear);
    RunFor(800);
    clearingsUnderBox += CountOf(kClear) - before;
  };
  w->Tag |= TagClearCodes;
  ASSERT_TRUE(WaitUntil([&] { return dialogs.messages.size() >= 2; }, 20000));
  EXPECT_EQ(clearingsUnderBox, 0u);
  EXPECT_TRUE(w->Session().Connected());
  dialogs.onMessage = nullptr;
  w->Tag = 0;
}

// MP7.0 converter: one channel per main-record tick, 0..20 in turn; only the channels
// of the window's table change their text.
TEST_F(PollTest, Mp7ConverterReadsOneChannelPerTick) {
  TDiagForm* w = OpenStepped(TEcuType::MP7E2);
  w->miADC->trigger();
  ASSERT_TRUE(w->miADC->isChecked());
  EXPECT_TRUE(w->PanelADC->isVisible());
  EXPECT_EQ(w->PanelADC->height(), 28);
  std::vector<int> channels;
  for (int i = 0; i < 21; ++i) {
    const auto sent = Tick(w);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], MainRequest(TEcuType::MP7E2));
    ASSERT_EQ(sent[1].size(), 5u);
    EXPECT_EQ(TBytes(sent[1].begin(), sent[1].begin() + 3), (TBytes{0x23, 0x40, 0x00}));
    EXPECT_EQ(sent[1][4], 0x01);
    channels.push_back(sent[1][3]);
  }
  std::vector<int> sorted = channels;
  std::sort(sorted.begin(), sorted.end());
  for (int c = 0; c <= 20; ++c) EXPECT_EQ(sorted[static_cast<size_t>(c)], c);
  for (size_t i = 1; i < channels.size(); ++i) EXPECT_EQ(channels[i], (channels[i - 1] + 1) % 21);
  // The battery channel shows its byte × 0.0943: read it last, then compare with what
  // the controller holds now.
  while (channels.back() != 0) channels.push_back(Tick(w).at(1)[3]);
  auto* acc = w->PanelADC->findChild<QLabel*>("eADCACC");
  ASSERT_NE(acc, nullptr);
  EXPECT_EQ(acc->text(), FormatFixed(ecu->ConverterChannel(0) * 0.0943, 6, 3));
  EXPECT_EQ(w->PanelADC->findChild<QLabel*>("eADCTAIR"), nullptr);  // EURO-3 only
  w->miADC->trigger();
  EXPECT_FALSE(w->PanelADC->isVisible());
  EXPECT_EQ(Tick(w).size(), 1u);
}

// VKT converter: [21 03] after every main record, all six texts from its answer.
TEST_F(PollTest, VktConverterReadsAllChannelsFromOneAnswer) {
  TDiagForm* w = OpenStepped(TEcuType::VKT);
  auto* maf = w->PanelADC->findChild<QLabel*>("eADCMAF");
  ASSERT_NE(maf, nullptr);
  EXPECT_EQ(maf->text(), QString("1,023"));
  w->miADC->trigger();
  EXPECT_EQ(Tick(w), (std::vector<TBytes>{MainRequest(TEcuType::VKT), {0x21, 0x03}}));
  const TBytes block = ecu->ConverterBlock();
  EXPECT_EQ(maf->text(), FormatFixed(block[4] * 5 / 256.0, 4, 3));
  EXPECT_EQ(w->PanelADC->findChild<QLabel*>("eADCACC")->text(), FormatFixed(block[5] * 0.093, 4, 2));
}

// A refresh of the actuator state that ended the connection ends the tick: no converter
// read follows on a link just ended.
TEST_F(PollTest, NoConverterReadAfterTheRefreshEndedTheConnection) {
  TDiagForm* w = OpenStepped(TEcuType::VKT);
  w->miADC->trigger();
  w->cbCtrl->setChecked(true);
  w->comboCtrl->setCurrentIndex(0);
  // The controller stops answering the state read of the selected item.
  sim->AddRule({{0x30, 0x4A, 0x01}, 3, [](const TBytes&, sim::TSimState&) -> std::optional<TBytes> { return {}; }});
  while ((w->Session().TimerTicks() + 1) % 5 != 0) Tick(w);
  sim->ClearLog();
  const auto sent = Tick(w);
  const TBytes read{0x30, 0x4A, 0x01};
  EXPECT_EQ(sent, (std::vector<TBytes>{MainRequest(TEcuType::VKT), read, read, read, read, read, {0x20}, {0x82}}));
  EXPECT_FALSE(w->Session().Connected());
  EXPECT_EQ(dialogs.messages, QStringList{"Связь прервана: InputOutputControlByLocalIdentifier"});
}

}  // namespace
}  // namespace qv::test
