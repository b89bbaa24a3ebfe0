// Connection set-up, silent reconnection and session end of the controller session,
// and the recording's append, against the simulated controllers.

#include <atomic>
#include <cstring>
#include <thread>

#include "link/Kwp.h"
#include "support/SessionFixture.h"

namespace qv::test {
namespace {

const TBytes kStart{0x81};
const TBytes kTesterPresent{0x3E, 0x01};
const QString kFailed =
    QStringLiteral("Не удалось установить связь с ЭБУ.\nПроверьте правильность подключения адаптера.");

TBytes SecondRequest(TEcuType k) {
  if (!IsBosch(k)) return {0x10, 0x81, 0x39};
  if (k == sim::TEcuType::M797E2) return {0x83, 0x03, 0x00, 0x20, 0x02, 0x14, 0x00};
  return {0x83, 0x03, 0x00, 0x50, 0x01, 0x14, 0x00};
}
// The line once the session is up: its speed and the port's timeouts (read interval,
// multiplier and constant, then the fixed write timeouts).
struct TSessionLine {
  uint32_t Baud;
  TComTimeouts Timeouts;
};
TSessionLine SessionLine(TEcuType k) {
  if (IsBosch(k)) return {10400, {0, 5, 100, 100, 100}};
  return {57600, {0, 3, 100, 100, 100}};
}
const TComTimeouts kSetupTimeouts{0, 5, 100, 100, 100};

class SessionEachKindTest : public SessionTest, public ::testing::WithParamInterface<TEcuType> {};

// The set-up: wake-up, the second request, TesterPresent, then on-line at the session's
// speed and timeouts; the end sends [20] at that speed and [82] at 10400 with the
// set-up's timeouts, and only while a session is up.
TEST_P(SessionEachKindTest, SetsUpAndEndsTheSessionAtTheRightSpeeds) {
  TEcuType kind = GetParam();
  TDiagSession& s = Start(kind);
  ASSERT_TRUE(s.Connect());
  EXPECT_TRUE(s.Connected());
  EXPECT_TRUE(s.PollingOn());
  EXPECT_EQ(s.ConnectAttempt(), 1);
  EXPECT_EQ(window.statuses, (std::vector{TLinkStatus::Connecting, TLinkStatus::Online}));
  EXPECT_EQ(window.starts, 1);
  EXPECT_EQ(window.setupMessages, 0);
  EXPECT_TRUE(window.messages.isEmpty());
  EXPECT_EQ(KwpTargetAddr, IsBosch(kind) && kind != sim::TEcuType::M797E2 ? 0x11 : 0x10);
  const auto setup = Requests();
  ASSERT_EQ(setup.size(), 3u);
  EXPECT_EQ(setup[0].Data, kStart);
  EXPECT_TRUE(setup[0].WakeUp);
  EXPECT_EQ(setup[1].Data, SecondRequest(kind));
  EXPECT_EQ(setup[2].Data, kTesterPresent);
  EXPECT_EQ(setup[2].Baud, SessionLine(kind).Baud);
  TComTimeouts t;
  GetComTimeouts(t);
  EXPECT_EQ(t, SessionLine(kind).Timeouts);

  sim->ClearLog();
  s.Disconnect();
  EXPECT_FALSE(s.Connected());
  EXPECT_FALSE(s.PollingOn());
  EXPECT_EQ(window.ends, 1);
  EXPECT_EQ(window.statuses.back(), TLinkStatus::Offline);
  ASSERT_TRUE(sim->WaitForFrames(2, 1000));
  const auto end = Requests();
  ASSERT_EQ(end.size(), 2u);
  EXPECT_EQ(end[0].Data, TBytes{0x20});
  EXPECT_EQ(end[0].Baud, SessionLine(kind).Baud);
  EXPECT_EQ(end[1].Data, TBytes{0x82});
  EXPECT_EQ(end[1].Baud, 10400u);
  GetComTimeouts(t);
  EXPECT_EQ(t, kSetupTimeouts);
  // No session is up: a second end sends nothing.
  s.Disconnect();
  EXPECT_EQ(sim->Frames().size(), 2u);
  EXPECT_TRUE(ComPortOpen);
}

INSTANTIATE_TEST_SUITE_P(AllKinds, SessionEachKindTest, ::testing::ValuesIn(kAllControllers), kControllerName);

// No answer: every attempt shows its number and then off-line; the failure's message
// ends it, with the port still open.
TEST_F(SessionTest, NoAnswerTriesTheAttemptCount) {
  for (TEcuType kind : {TEcuType::VKT, TEcuType::MP7E2}) {
    TDiagSession& s = Start(kind, /*deaf=*/true);
    sim->SetEcho(false);
    EXPECT_FALSE(s.Connect());
    const int attempts = IsBosch(kind) ? 10 : 5;
    std::vector<TLinkStatus> expected;
    for (int i = 0; i < attempts; ++i) expected.insert(expected.end(), {TLinkStatus::Connecting, TLinkStatus::Offline});
    expected.push_back(TLinkStatus::Offline);
    EXPECT_EQ(window.statuses, expected) << NameOf(kind);
    EXPECT_EQ(s.ConnectAttempt(), attempts) << NameOf(kind);
    EXPECT_EQ(sim->Frames().size(), static_cast<size_t>(attempts)) << NameOf(kind);
    EXPECT_EQ(window.messages, QStringList{kFailed}) << NameOf(kind);
    EXPECT_FALSE(s.PollingOn());
    EXPECT_FALSE(s.SetupRunning());
    EXPECT_TRUE(ComPortOpen);
  }
}

// Cancel during an attempt: that attempt ends, no further one starts, the message follows.
TEST_F(SessionTest, CancelEndsTheSetUpAfterTheRunningAttempt) {
  TDiagSession& s = Start(TEcuType::MP7E2, /*deaf=*/true);
  window.cancelAtAttempt = 2;
  EXPECT_FALSE(s.Connect());
  EXPECT_EQ(window.messages, QStringList{kFailed});
  EXPECT_EQ(s.ConnectAttempt(), 2);
  EXPECT_EQ(sim->Frames().size(), 2u);
  EXPECT_EQ(window.setupMessages, 0);
}

// The VKT session takes only its own key bytes, a Bosch session only its own.
TEST_F(SessionTest, ForeignKeyBytesAreRefused) {
  for (TEcuType kind : {TEcuType::VKT, TEcuType::MP7E2}) {
    TDiagSession& s = Start(kind);
    const TBytes foreign = IsBosch(kind) ? TBytes{0xC1, 0x6B, 0x8F} : TBytes{0xC1, 0xEF, 0x8F};
    sim->QueueFault(sim::TFault::Reply(foreign));
    ASSERT_TRUE(s.Connect()) << NameOf(kind);
    // The first answer was refused; the second attempt woke the controller again.
    EXPECT_EQ(CountOf(kStart), 2u) << NameOf(kind);
    EXPECT_EQ(s.ConnectAttempt(), 2) << NameOf(kind);
    EXPECT_TRUE(window.messages.isEmpty());
  }
}

// A VKT attempt that fails after the speed switch must not leave the next attempt at
// 57600 baud: each attempt starts at 10400 with the set-up's timeouts.
TEST_F(SessionTest, EachVktAttemptStartsAt10400Baud) {
  TDiagSession& s = Start(TEcuType::VKT);
  // [81] and [10 81 39] are answered; the first TesterPresent, at 57600, is not.
  sim->AddRule({{0x3E, 0x01}, 2, [n = 0](const TBytes&, sim::TSimState&) mutable -> std::optional<TBytes> {
                  if (n++ == 0) return std::nullopt;
                  return TBytes{0x7E};
                }});
  ASSERT_TRUE(s.Connect());
  const auto r = Requests();
  ASSERT_GE(r.size(), 6u);
  EXPECT_EQ(r[2].Data, kTesterPresent);
  EXPECT_EQ(r[2].Baud, 57600u);
  EXPECT_FALSE(r[2].Answered);
  EXPECT_EQ(r[3].Data, kStart);
  EXPECT_EQ(r[3].Baud, 10400u);
  EXPECT_TRUE(r[3].WakeUp);
  EXPECT_EQ(r[5].Data, kTesterPresent);
  EXPECT_TRUE(r[5].Answered);
}

// The VKT session waits for a silent bus before its wake-up: on a quiet line one read of
// the port's timeouts (1380 ms at 10400 baud) ends it; on a line with a byte every
// 3 ms it reads again and again (each read ends after 256 bytes, about 770 ms) and
// gives up once 5000 ms have passed.
TEST_F(SessionTest, VktBusSilenceWaitEndsOnAQuietLineAndGivesUpOnAChatteringOne) {
  TDiagSession& s = Online(TEcuType::VKT);
  const double wakeUp = 1 + 350 + 25 + 25;
  const auto untilWakeUp = [&] {
    sim->ClearLog();
    const auto t0 = sim::TSimClock::now();
    const bool connected = s.InitECU();
    const auto frames = sim->Frames();
    EXPECT_FALSE(frames.empty());
    const double ms = frames.empty() ? 0 : std::chrono::duration<double, std::milli>(frames[0].Start - t0).count();
    return std::make_pair(connected, ms - wakeUp);
  };

  s.Disconnect();
  const auto [quietOk, quiet] = untilWakeUp();
  EXPECT_TRUE(quietOk);
  EXPECT_GE(quiet, 1380 - 5);
  EXPECT_LT(quiet, 1380 + 1000);  // a second read would take another 1380 ms

  s.Disconnect();
  std::atomic<bool> chatter = true;
  std::thread line([&] {
    while (chatter) {
      sim->SendRaw({0x55});
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
  });
  const auto [noisyOk, noisy] = untilWakeUp();
  chatter = false;
  line.join();
  EXPECT_FALSE(noisyOk);  // the controller does not wake on a busy line
  EXPECT_GT(noisy, 5000);
  EXPECT_LT(noisy, 5000 + 1380 + 1000);
}

// A failed Bosch read reconnects without a word, the hourglass shown; when the ten
// silent attempts fail, the window repainted between them and the message comes.
TEST_F(SessionTest, BoschReconnectsSilentlyThenReportsWhenThatFails) {
  TDiagSession& s = Online(TEcuType::M797E2);
  sim->QueueFault(sim::TFault::Silence(), 5);
  s.PollStep();
  EXPECT_TRUE(s.Connected());
  EXPECT_TRUE(s.PollingOn());
  EXPECT_TRUE(window.messages.isEmpty());
  EXPECT_EQ(CountOf({0x20}), 1u);
  EXPECT_EQ(CountOf({0x82}), 1u);
  EXPECT_EQ(CountOf(kStart), 1u);
  EXPECT_EQ(window.busyLevel, 0);

  sim->QueueFault(sim::TFault::Silence(), 10000);
  s.PollStep();
  EXPECT_EQ(window.messages, QStringList{"Ошибка KWP - ReadDataByLocalIdentifier"});
  EXPECT_EQ(CountOf(kStart), 1u + 10u);
  EXPECT_GE(window.repaints, 9);
  EXPECT_EQ(window.busyLevel, 0);
  EXPECT_FALSE(s.Connected());
  EXPECT_FALSE(s.PollingOn());
  EXPECT_EQ(window.statuses.back(), TLinkStatus::Offline);
}

// Wherever the line keeps the session waiting the window gets to repaint, never much
// longer than one try apart: under a storm of busy answers, through the poll's tries,
// the session end and the silent reconnection's StartCommunication tries of about 430 ms;
// and through a hand-back of every item whose answers each come after four pending ones.
TEST_F(SessionTest, TheWindowRepaintsWhileTheLineKeepsItWaiting) {
  struct TCase {
    const char* name;
    TEcuType kind;
    sim::TFault fault;
    int faults;
    std::function<void(TDiagSession&)> exchange;
  };
  const TCase cases[] = {
      // Five tries of the main record and the session end, then two whole attempts.
      {"busy storm", TEcuType::MP7E2, sim::TFault::Negative(0x21), 36 + 12, [](TDiagSession& s) { s.PollStep(); }},
      {"pending hand-back", TEcuType::VKT, sim::TFault::Pending(4), 100,
       [](TDiagSession& s) { s.ReleaseItems([](const TActuatorItem&) { return true; }); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TDiagSession& s = Online(c.kind);
    sim->QueueFault(c.fault, c.faults);
    const auto start = std::chrono::steady_clock::now();
    c.exchange(s);
    const auto end = std::chrono::steady_clock::now();
    EXPECT_TRUE(s.Connected());
    EXPECT_TRUE(window.messages.isEmpty());
    std::chrono::steady_clock::duration longest{};
    auto last = start;
    for (const auto& t : window.repaintTimes) {
      longest = std::max(longest, t - last);
      last = t;
    }
    longest = std::max(longest, end - last);
    EXPECT_GT(end - start, std::chrono::seconds(2));  // long enough to tell
    EXPECT_LT(longest, std::chrono::milliseconds(1200));
  }
}

// Each main record becomes a record: the time since the first sample, no mark, the
// response's data without its two identifiers; a short response zero-fills the rest.
// A full buffer stops recording with one report.
TEST_F(SessionTest, AppendWritesRecordsUntilTheBufferIsFull) {
  TDiagSession& s = Start(TEcuType::MP7E2);
  const int size = ProfileOf(TEcuType::MP7E2).RecordSize;
  std::vector<uint8_t> full(static_cast<size_t>(size + 2), 0xAB);
  s.AppendSample(full.data(), static_cast<int>(full.size()), 1000);
  const uint8_t shortResp[] = {0x61, 0x01, 0x11, 0x22};
  s.AppendSample(shortResp, 4, 1250);
  ASSERT_EQ(recording.RecordCount, 2);
  EXPECT_EQ(recording.WritePtr, recording.BufferBase() + 2 * size);
  EXPECT_EQ(recording.FirstSampleTick, 1000u);
  EXPECT_EQ(recording.LastSampleTick, 1250u);
  const uint8_t* second = recording.BufferBase() + size;
  uint32_t time = 0;
  std::memcpy(&time, second + kRecordTimeOffset, 4);
  EXPECT_EQ(time, 250u);
  EXPECT_EQ(second[kRecordDataOffset], 0x11);
  EXPECT_EQ(second[kRecordDataOffset + 1], 0x22);
  EXPECT_EQ(second[kRecordDataOffset + 2], 0x00);
  EXPECT_EQ(recording.BufferBase()[kRecordDataOffset + 2], 0xAB);

  recording.RecordCount = recording.Capacity();
  s.AppendSample(full.data(), static_cast<int>(full.size()), 2000);
  s.AppendSample(full.data(), static_cast<int>(full.size()), 2100);
  EXPECT_EQ(recording.RecordCount, recording.Capacity());
  EXPECT_TRUE(recording.Full);
  EXPECT_EQ(window.recordingStops, 1);
}

}  // namespace
}  // namespace qv::test
