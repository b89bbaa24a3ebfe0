// Connection set-up and session end of the four windows against their controllers.

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QTimer>

#include "link/Kwp.h"
#include "support/LinkWindowFixture.h"

namespace qv::test {
namespace {

const TBytes kStart{0x81};
const TBytes kTesterPresent{0x3E, 0x01};
const TBytes kStopSession{0x20};
const TBytes kStopComm{0x82};
const QString kFailed =
    QStringLiteral("Не удалось установить связь с ЭБУ.\nПроверьте правильность подключения адаптера.");

TBytes SecondRequest(TEcuType k) {
  if (k == TEcuType::VKT) return {0x10, 0x81, 0x39};
  if (k == TEcuType::M797E2) return {0x83, 0x03, 0x00, 0x20, 0x02, 0x14, 0x00};
  return {0x83, 0x03, 0x00, 0x50, 0x01, 0x14, 0x00};
}

uint32_t SessionBaud(TEcuType k) { return k == TEcuType::VKT ? 57600 : 10400; }

// The least idle line before a set-up request after [81]: the window's pause (200 ms in
// the VKT window, 100 in the Bosch windows), then the request's pre-delay.
std::chrono::microseconds SetupGap(TEcuType k, const TBytes& request) {
  const int pause = k == TEcuType::VKT ? 200 : 100;
  const int preDelay = request == kTesterPresent || k == TEcuType::VKT ? 25 : 1;
  return std::chrono::milliseconds(pause + preDelay - 2);
}

// The texts a label showed, one per change, as painted.
class TPaintedTexts : public QObject {
 public:
  explicit TPaintedTexts(QLabel* label) : label_(label) { label->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint && (texts.isEmpty() || texts.back() != label_->text())) texts << label_->text();
    return false;
  }
  QStringList texts;

 private:
  QLabel* label_;
};

class ConnectionTest : public LinkWindowTest, public ::testing::WithParamInterface<TEcuType> {};

// The first tick connects: wake-up, the window's second request, TesterPresent, then
// ON-LINE; ending the session sends [20] at the session's speed and [82] at 10400.
TEST_P(ConnectionTest, ConnectsOnTheFirstTickAndEndsTheSessionAtTheRightSpeeds) {
  const TEcuType kind = GetParam();
  TDiagForm* w = OpenOnline(kind);
  ASSERT_TRUE(w->Session().Connected());
  EXPECT_TRUE(w->Session().PollingOn());
  EXPECT_EQ(w->LinkLabel->text(), QString("ON-LINE"));
  EXPECT_EQ(w->miConnect->text(), QString("Прервать"));
  EXPECT_TRUE(w->miParams->isEnabled());
  EXPECT_TRUE(w->miPause->isEnabled());
  EXPECT_FALSE(w->miOpenDiagData->isEnabled());
  EXPECT_EQ(dialogs.progressTexts, QStringList{"Установка связи с ЭБУ..."});
  EXPECT_EQ(dialogs.progressOpen, 0);
  EXPECT_EQ(KwpTargetAddr, IsBosch(kind) && kind != TEcuType::M797E2 ? 0x11 : 0x10);

  const auto setup = Requests();
  ASSERT_GE(setup.size(), 3u);
  EXPECT_EQ(setup[0].Data, kStart);
  EXPECT_TRUE(setup[0].WakeUp);
  EXPECT_EQ(setup[1].Data, SecondRequest(kind));
  EXPECT_EQ(setup[1].Baud, 10400u);
  EXPECT_EQ(setup[2].Data, kTesterPresent);
  EXPECT_EQ(setup[2].Baud, SessionBaud(kind));
  if (kind == TEcuType::VKT) {
    // The line is quiet before the wake-up: the window waited for a silent bus.
    EXPECT_GE(setup[0].SilenceBefore, std::chrono::milliseconds(1300));
  }
  // The pause after each answer, then the request's own pre-delay (lower bounds only:
  // a loaded machine can only make them longer).
  EXPECT_GE(setup[1].SilenceBefore, SetupGap(kind, setup[1].Data)) << NameOf(kind);
  EXPECT_GE(setup[2].SilenceBefore, SetupGap(kind, setup[2].Data)) << NameOf(kind);

  ASSERT_TRUE(WaitUntil([w] { return w->Recording().RecordCount >= 2; }, 5000));
  w->miConnectClick();
  EXPECT_FALSE(w->Session().Connected());
  EXPECT_FALSE(w->Session().PollingOn());
  EXPECT_TRUE(w->Paused);
  EXPECT_EQ(w->LinkLabel->text(), QString("OFF-LINE"));
  EXPECT_EQ(w->miConnect->text(), QString("Уст.связь"));
  EXPECT_FALSE(w->miParams->isEnabled());
  EXPECT_FALSE(w->miPause->isEnabled());
  EXPECT_FALSE(w->miStop->isEnabled());
  EXPECT_TRUE(w->miOpenDiagData->isEnabled());
  EXPECT_TRUE(ComPortOpen);
  ASSERT_TRUE(sim->WaitForFrames(sim->Frames().size(), 1000));
  const auto end = Requests();
  ASSERT_GE(end.size(), 2u);
  EXPECT_EQ(end[end.size() - 2].Data, kStopSession);
  EXPECT_EQ(end[end.size() - 2].Baud, SessionBaud(kind));
  EXPECT_EQ(end.back().Data, kStopComm);
  EXPECT_EQ(end.back().Baud, 10400u);
  EXPECT_GE(end[end.size() - 2].SilenceBefore, std::chrono::milliseconds(248));
  EXPECT_GE(end.back().SilenceBefore, std::chrono::milliseconds(248));
  EXPECT_FALSE(sim->State().Awake);  // the controller sleeps until the next wake-up

  // A second disconnect has no session to end: nothing goes out.
  const size_t sent = sim->Frames().size();
  w->Disconnect();
  RunFor(300);
  EXPECT_EQ(sim->Frames().size(), sent);

  // Connecting from the menu clears the recording, then sets up again.
  ASSERT_GT(w->Recording().RecordCount, 0);
  w->miConnectClick();
  ASSERT_TRUE(w->Session().Connected());
  EXPECT_EQ(w->LinkLabel->text(), QString("ON-LINE"));
  EXPECT_FALSE(w->Paused);
  EXPECT_EQ(w->miPause->text(), QString("Пауза"));
  EXPECT_EQ(w->Recording().RecordCount, 0);

  // Closing ends the session too, and releases the port.
  sim->ClearLog();
  w->close();
  EXPECT_FALSE(ComPortOpen);
  const auto closing = Requests();
  ASSERT_GE(closing.size(), 2u);
  EXPECT_EQ(closing[closing.size() - 2].Data, kStopSession);
  EXPECT_EQ(closing.back().Data, kStopComm);
  EXPECT_EQ(closing.back().Baud, 10400u);
}

// No adapter on the line: every attempt fails, each one disconnects, the window ends
// off-line with the message, and the port stays open.
TEST_P(ConnectionTest, NoAdapterAnswerTriesTheWindowsAttemptCount) {
  const TEcuType kind = GetParam();
  StartSim(kind, /*deaf=*/true);
  sim->SetEcho(false);
  TDiagForm* w = Create(kind);
  // The status bar is repainted at once on every change of the link state.
  TPaintedTexts states(w->LinkLabel);
  w->show();
  ASSERT_TRUE(WaitUntil([&] { return !dialogs.messages.isEmpty(); }, 40000));
  const int attempts = IsBosch(kind) ? 10 : 5;
  EXPECT_EQ(dialogs.messages, QStringList{kFailed});
  EXPECT_EQ(sim->Frames().size(), static_cast<size_t>(attempts));
  EXPECT_EQ(w->Session().ConnectAttempt(), attempts);
  EXPECT_FALSE(w->Session().Connected());
  EXPECT_FALSE(w->Session().PollingOn());
  EXPECT_EQ(w->LinkLabel->text(), QString("OFF-LINE"));
  EXPECT_TRUE(ComPortOpen);
  EXPECT_EQ(dialogs.progressOpen, 0);
  // Every attempt showed its number, and its failure showed OFF-LINE.
  QStringList expected{"OFF-LINE"};  // as the window was shown
  for (int i = 1; i <= attempts; ++i) expected << QString("Соединение %1").arg(i) << "OFF-LINE";
  EXPECT_EQ(states.texts, expected);

  // The window stays off-line: later ticks do not connect again.
  const size_t sent = sim->Frames().size();
  RunFor(500);
  EXPECT_EQ(sim->Frames().size(), sent);
}

INSTANTIATE_TEST_SUITE_P(AllWindows, ConnectionTest, ::testing::ValuesIn(kAllControllers), kControllerName);

// A port that cannot be opened: its message, no set-up, the window off-line.
TEST_F(LinkWindowTest, PortThatCannotBeOpenedIsReported) {
  settings.Set("Ports", "COM2", "/dev/nonexistent-k-line");
  ComPortNumber = 2;
  TDiagForm* w = Create(TEcuType::M797E2);
  w->show();
  ASSERT_TRUE(WaitUntil([&] { return !dialogs.messages.isEmpty(); }, 5000));
  EXPECT_EQ(dialogs.messages,
            QStringList{"Не удалось открыть порт COM2. Выберите другой порт.\n"
                        "/dev/nonexistent-k-line: нет такого устройства"});
  EXPECT_TRUE(dialogs.progressTexts.isEmpty());
  EXPECT_FALSE(ComPortOpen);
  EXPECT_FALSE(w->Session().PollingOn());
  EXPECT_EQ(w->LinkLabel->text(), QString("OFF-LINE"));
  RunFor(300);
  EXPECT_EQ(dialogs.messages.size(), 1);
}

// Handing the actuators back (clearing the direct-control box) may itself end the
// connection; the set-up must not then report ON-LINE on a dead link.
TEST_F(LinkWindowTest, ActuatorHandBackThatEndsTheConnectionFailsTheAttempt) {
  StartSim(TEcuType::MP7E2);
  TDiagForm* w = Create(TEcuType::MP7E2);
  w->cbCtrl->setChecked(true);
  int handBacks = 0;
  QObject::connect(w->cbCtrl, &QCheckBox::toggled, [&](bool on) {
    if (!on && ++handBacks == 1) w->Disconnect();  // the hand-back failed in transport
  });
  w->show();
  ASSERT_TRUE(WaitUntil([w] { return w->Session().Connected(); }, 20000));
  EXPECT_EQ(handBacks, 1);
  // The failed attempt was followed by a second whole set-up.
  EXPECT_EQ(CountOf({0x81}), 2u);
  EXPECT_EQ(w->LinkLabel->text(), QString("ON-LINE"));
  EXPECT_TRUE(dialogs.messages.isEmpty());
}

// While the set-up processes messages between attempts: the connect item cancels it,
// opening a file is refused, and closing waits for the set-up to end.
TEST_F(LinkWindowTest, CommandsDuringTheSetUpDoNotCorruptIt) {
  StartSim(TEcuType::MP7E2, /*deaf=*/true);
  TDiagForm* w = Create(TEcuType::MP7E2);
  bool openRefused = false;
  QTimer during;
  during.setSingleShot(false);
  QObject::connect(&during, &QTimer::timeout, [&] {
    // A click during an attempt waits for the set-up's next look at the input.
    if (w->Session().ConnectAttempt() == 2 && !openRefused && w->TakesInput()) {
      openRefused = !w->miOpenDiagData->isEnabled();
      w->miConnect->trigger();
    }
  });
  during.start(0);  // at every look at the events
  w->show();
  ASSERT_TRUE(WaitUntil([&] { return !dialogs.messages.isEmpty(); }, 20000));
  EXPECT_TRUE(openRefused);
  EXPECT_EQ(w->Session().ConnectAttempt(), 2);
  EXPECT_EQ(dialogs.messages, QStringList{kFailed});
  EXPECT_FALSE(w->Session().Connected());
  EXPECT_TRUE(w->miOpenDiagData->isEnabled());
  during.stop();

  // Closing during a set-up from the menu: the set-up ends, then the window closes,
  // without a failure message.
  dialogs.messages.clear();
  const size_t before = sim->Frames().size();
  bool closeAsked = false;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    // Between the first and the second attempt.
    if (w->Session().ConnectAttempt() == 1 && sim->Frames().size() == before + 1 && !closeAsked && w->TakesInput()) {
      closeAsked = true;
      w->close();
      EXPECT_TRUE(w->isVisible());  // not while the set-up still runs
    }
  });
  closer.start(0);
  QTimer::singleShot(0, w, [w] { w->miConnect->trigger(); });
  ASSERT_TRUE(WaitUntil([&] { return closeAsked && !w->isVisible(); }, 20000));
  EXPECT_TRUE(dialogs.messages.isEmpty());
  EXPECT_FALSE(ComPortOpen);
  EXPECT_EQ(sim->Frames().size(), before + 1);  // one attempt, none after the close
  EXPECT_EQ(w->Session().ConnectAttempt(), 1);
}

}  // namespace
}  // namespace qv::test
