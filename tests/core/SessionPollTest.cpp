// The poll step of the controller session against the simulated controllers.

#include <utility>

#include "core/DiagConst.h"
#include "link/KwpTexts.h"
#include "support/SessionFixture.h"

namespace qv::test {
namespace {

const TBytes kReadCodes{0x18, 0x00, 0x00, 0x00};
const TBytes kClear{0x14, 0x00, 0x00};
const TBytes kMisfire{0x21, 0x04};

TBytes MainRequest(TEcuType k) { return IsBosch(k) ? TBytes{0x21, 0x01} : TBytes{0x21, 0x0F}; }
TBytes KeepAlive(TEcuType k) { return IsBosch(k) ? TBytes{0x3E} : TBytes{0x3E, 0x01}; }

using Sent = std::vector<TBytes>;  // the requests of one step
using Seq = std::vector<Sent>;

// The first step with polling on and no session connects; a main-record step shows the
// error count and records the sample; a stopped display sends only the keep-alive.
TEST_F(SessionTest, StepsConnectReadTheMainRecordOrOnlyKeepAlive) {
  for (TEcuType kind : kAllControllers) {
    TDiagSession& s = Start(kind);
    ecu->SetCodes({0x0325, 0x0171, 0x0134});
    ecu->SetErrorBitmap(0x29);  // the VKT counts the faults of its bitmap
    s.ArmFirstConnect();
    s.PollStep();
    ASSERT_TRUE(s.Connected()) << NameOf(kind);
    sim->ClearLog();
    EXPECT_EQ(Tick(), Sent{MainRequest(kind)}) << NameOf(kind);
    EXPECT_EQ(recording.RecordCount, 1) << NameOf(kind);
    EXPECT_EQ(window.errorCounts, std::vector<uint8_t>{3}) << NameOf(kind);
    window.stopped = true;
    EXPECT_EQ(Tick(), Sent{KeepAlive(kind)}) << NameOf(kind);
    EXPECT_EQ(recording.RecordCount, 1) << NameOf(kind);
    EXPECT_EQ(s.TimerTicks(), 3u) << NameOf(kind);
  }
}

// VKT: a failed read ends the session, then the message names the service.
TEST_F(SessionTest, VktFailedReadDisconnectsThenReports) {
  TDiagSession& s = Online(TEcuType::VKT);
  sim->QueueFault(sim::TFault::Silence(), 5);
  const auto sent = Tick();
  Sent expected(5, MainRequest(TEcuType::VKT));
  expected.push_back({0x20});
  expected.push_back({0x82});
  EXPECT_EQ(sent, expected);
  EXPECT_EQ(window.messages, QStringList{"Связь прервана: ReadDataByLocalIdentifier"});
  EXPECT_FALSE(s.Connected());
  EXPECT_FALSE(s.PollingOn());
  EXPECT_EQ(window.ends, 1);
  EXPECT_TRUE(Tick().empty());  // polling is off
}

// VKT rotation: main record, then the codes and the misfire data of the open windows;
// an idle turn sends nothing.
TEST_F(SessionTest, VktTurnsFollowTheOpenChildWindows) {
  Online(TEcuType::VKT);
  const TBytes main = MainRequest(TEcuType::VKT);
  auto run = [&](int ticks) {
    Seq q;
    for (int i = 0; i < ticks; ++i) q.push_back(Tick());
    return q;
  };
  EXPECT_EQ(run(3), (Seq{{main}, {main}, {main}}));
  window.tag |= TagErrListOpen;
  // The stored turn was 0: codes, idle, main, codes, idle.
  EXPECT_EQ(run(5), (Seq{{kReadCodes}, {}, {main}, {kReadCodes}, {}}));
  window.tag = TagMSFOpen;
  EXPECT_EQ(run(4), (Seq{{main}, {kMisfire}, {main}, {kMisfire}}));
  window.tag |= TagErrListOpen;
  EXPECT_EQ(run(6), (Seq{{main}, {kReadCodes}, {kMisfire}, {main}, {kReadCodes}, {kMisfire}}));
  window.tag = 0;
  EXPECT_EQ(run(2), (Seq{{main}, {main}}));
  EXPECT_EQ(window.codeLists.size(), 4u);
  EXPECT_EQ(window.misfires, 4);
}

// The misfire turn hands the window the decoded record of the controller: learning
// counters 200 and 160 halved, cylinder 4's count, and detection enabled by bit 7 set.
TEST_F(SessionTest, VktMisfireTurnShowsTheDecodedRecord) {
  Online(TEcuType::VKT);
  window.tag = TagMSFOpen;
  for (int i = 0; i < 3 && window.misfires == 0; ++i) Tick();
  ASSERT_EQ(window.misfires, 1);
  EXPECT_EQ(window.lastMisfire[1], QStringLiteral("100"));
  EXPECT_EQ(window.lastMisfire[3], QStringLiteral("80"));
  EXPECT_EQ(window.lastMisfire[9], QStringLiteral("1"));
  EXPECT_EQ(window.lastMisfire[12], QStringLiteral("ДА"));
  EXPECT_EQ(window.lastMisfire[18], QStringLiteral("НЕТ"));
}

// Bosch: with the trouble-code window open, odd ticks read the codes; a stop-mode tick
// counts as a tick too, and the converter channel advances on every polling tick.
TEST_F(SessionTest, BoschOddTicksReadTheCodes) {
  TDiagSession& s = Online(TEcuType::MP7E3);
  const TBytes main = MainRequest(TEcuType::MP7E3);
  window.tag |= TagErrListOpen;
  for (int i = 0; i < 4; ++i) {
    const bool odd = (s.TimerTicks() + 1) % 2 == 1;
    EXPECT_EQ(Tick(), Sent{odd ? kReadCodes : main}) << s.TimerTicks();
  }
  window.stopped = true;
  const uint32_t ticks = s.TimerTicks();
  const uint32_t channel = s.AdcChannel();
  EXPECT_EQ(Tick(), Sent{KeepAlive(TEcuType::MP7E3)});
  EXPECT_EQ(s.TimerTicks(), ticks + 1);
  EXPECT_EQ(s.AdcChannel(), (channel + 1) % 21);
  window.stopped = false;
  EXPECT_EQ(Tick(), Sent{(ticks + 2) % 2 ? kReadCodes : main});
}

// MP7.0 converter: one channel per main-record tick, 0..20 in turn, and the window gets
// the value of each channel of its table.
TEST_F(SessionTest, Mp7ConverterReadsOneChannelPerTick) {
  TDiagSession& s = Online(TEcuType::MP7E2);
  window.converters = true;
  std::vector<int> channels;
  for (int i = 0; i < 21; ++i) {
    const auto sent = Tick();
    ASSERT_EQ(sent.size(), 2u);
    ASSERT_EQ(sent[1].size(), 5u);
    EXPECT_EQ(TBytes(sent[1].begin(), sent[1].begin() + 3), (TBytes{0x23, 0x40, 0x00}));
    channels.push_back(sent[1][3]);
  }
  for (size_t i = 1; i < channels.size(); ++i) EXPECT_EQ(channels[i], (channels[i - 1] + 1) % 21);
  EXPECT_EQ(window.adcValues.size(), LinkOf(TEcuType::MP7E2).AdcChannels.size());
  EXPECT_EQ(s.AdcChannel(), static_cast<uint32_t>(channels.back()));
}

// A clearing refused by the controller shows the code's text and is sent again on the
// next tick (no main record meanwhile) until accepted.
TEST_F(SessionTest, PendingClearingRefusedThenAccepted) {
  TDiagSession& s = Start(TEcuType::VKT);
  ecu->SetCodes({0x0325});
  ASSERT_TRUE(s.Connect());
  ecu->RefuseClearing(5, 0x22);
  window.tag |= TagClearCodes;
  sim->ClearLog();
  EXPECT_EQ(Tick(), Sent(5, kClear));
  // Every try of the clearing waits 150 ms, also after a prompt refusal.
  for (const TSimFrame& f : Requests()) EXPECT_GE(f.SilenceBefore, std::chrono::milliseconds(148));
  EXPECT_EQ(window.messages, QStringList{KwpResponseCodeToText(0x22)});
  EXPECT_TRUE(window.tag & TagClearCodes);
  EXPECT_EQ(Tick(), Sent{kClear});
  EXPECT_FALSE(window.tag & TagClearCodes);
  EXPECT_TRUE(ecu->Codes().empty());
  EXPECT_EQ(window.messages.size(), 1);
  EXPECT_EQ(Tick(), Sent{MainRequest(TEcuType::VKT)});
}

// Ticks that arrive under a poll step's own message run no step: no second box opens
// over the first, and nothing goes to the controller until the person has closed it.
TEST_F(SessionTest, NoStepRunsUnderThePollsOwnMessage) {
  TDiagSession& s = Online(TEcuType::MP7E2);
  ecu->RefuseClearing(1000, 0x22);
  window.tag |= TagClearCodes;
  size_t sentUnderMessage = 0;
  bool under = false;  // a box that opened under the first one does not tick again
  window.onMessage = [&] {
    if (std::exchange(under, true)) return;
    sentUnderMessage += SentDuring(*sim, [&] {
                          for (int i = 0; i < 3; ++i) s.PollStep();
                        }).size();
  };
  EXPECT_EQ(Tick(), Sent(5, kClear));
  EXPECT_EQ(window.messages, QStringList{KwpResponseCodeToText(0x22)});
  EXPECT_EQ(sentUnderMessage, 0u);
  window.onMessage = nullptr;
  EXPECT_EQ(Tick(), Sent(5, kClear));  // once it is closed, the next tick clears again
}

// A clearing whose answer is no negative response names the service, not a stale code.
TEST_F(SessionTest, ClearingThatFailsOtherwiseNamesTheService) {
  TDiagSession& s = Online(TEcuType::MP7E2);
  struct Case {
    sim::TFault fault;
    const char* what;
  };
  const Case cases[] = {
      {sim::TFault::Reply({0x41, 0x00}), "unexpected answer"},
      {sim::TFault::BadChecksum(), "checksum error"},
      {sim::TFault::Silence(), "no answer"},
  };
  for (const Case& c : cases) {
    window.messages.clear();
    window.tag |= TagClearCodes;
    sim->QueueFault(c.fault, 5);
    Tick();
    EXPECT_EQ(window.messages, QStringList{"Ошибка KWP - ClearDiagnosticInformation"}) << c.what;
    EXPECT_TRUE(s.Connected()) << c.what;
  }
}

}  // namespace
}  // namespace qv::test
