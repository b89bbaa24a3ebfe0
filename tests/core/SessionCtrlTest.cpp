// The control panel's requests of the controller session against the simulated
// controllers: what each item's read, change and hand-back send, how the session judges
// the answers, and what a failure does to polling and the connection.

#include <functional>

#include "core/ActuatorProfile.h"
#include "graph/NumberFormat.h"
#include "link/KwpTexts.h"
#include "support/CtrlItems.h"
#include "support/SessionFixture.h"

namespace qv::test {
namespace {

using Sent = std::vector<TBytes>;

const QString kLost = QStringLiteral("Связь прервана: InputOutputControlByLocalIdentifier");
const QString kBroken = QStringLiteral("Ошибка KWP - InputOutputControlByLocalIdentifier");
const auto kAll = [](const TActuatorItem&) { return true; };

const TActuatorItem& ItemOf(TEcuType k, size_t i) { return LinkOf(k).Actuators->Items[i]; }

// The controller stays silent on `request` from now on.
sim::TSimRule Silent(TBytes request) {
  const int n = static_cast<int>(request.size());
  return {std::move(request), n, [](const TBytes&, sim::TSimState&) -> std::optional<TBytes> { return {}; }};
}

Sent Tries(const TBytes& request, size_t n = 5) { return Sent(n, request); }
Sent Then(Sent a, const Sent& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
const Sent kSessionEnd{{0x20}, {0x82}};

class SessionCtrlTest : public SessionTest {
 protected:
  // The controller reports `state` (bytes 3 on) for item `id` from now on.
  void Report(uint8_t id, const TBytes& state) {
    TBytes answer{0x70, id, 0x01};
    answer.insert(answer.end(), state.begin(), state.end());
    Override(CtrlRead(id), answer);
  }
  TCtrlReply reply;
};

class SessionCtrlEachKindTest : public SessionCtrlTest, public ::testing::WithParamInterface<TEcuType> {};
INSTANTIATE_TEST_SUITE_P(AllKinds, SessionCtrlEachKindTest, ::testing::ValuesIn(kAllControllers), kControllerName);

// Every item of each controller: the read of an item with a state, what its answer
// shows and, for a bar item, where it puts the thumb; the request of its track bar and
// of each button. Each is accepted with polling on again, and the controller does what
// was asked; a routine's every button starts it unless the button stops it.
TEST_P(SessionCtrlEachKindTest, EveryItemReadsAndSetsByItsOwnRequests) {
  TEcuType kind = GetParam();
  TDiagSession& s = Online(kind);
  const std::vector<TCtrlCase> cases = CtrlCases(kind);
  const auto items = LinkOf(kind).Actuators->Items;
  ASSERT_EQ(items.size(), cases.size());
  const QString sep = UserDecimalSeparator();
  const auto expectAccepted = [&] {
    EXPECT_EQ(reply.Verdict, TCtrlVerdict::Accepted);
    EXPECT_TRUE(reply.Why.isEmpty());
    EXPECT_TRUE(s.PollingOn());
  };
  const auto set = [&](const TActuatorItem& item, bool on, int thumb) {
    const Sent sent = SentDuring(*sim, [&] { reply = s.SetItem(item, on, thumb); });
    if (item.Send != TCtrlSend::Routine)
      EXPECT_TRUE(actuators->UnderControl(item.Id));
    else if (StopsRoutine(item, on))
      EXPECT_EQ(actuators->Routine(), std::nullopt);
    else
      EXPECT_EQ(actuators->Routine(), std::optional<uint8_t>(item.Id));
    return sent;
  };
  for (size_t n = 0; n < cases.size(); ++n) {
    const TCtrlCase& c = cases[n];
    const TActuatorItem& item = items[n];
    SCOPED_TRACE(c.caption);
    if (!c.read.empty()) {
      Report(item.Id, c.state);
      EXPECT_EQ(SentDuring(*sim, [&] { reply = s.ReadItem(item); }), Sent{c.read});
      expectAccepted();
      EXPECT_EQ(reply.StateText, QString(c.text).replace(',', sep));
      EXPECT_EQ(reply.Thumb, c.bar.empty() ? std::nullopt : c.thumb);
      EXPECT_TRUE(reply.StateKnown);
    }
    if (!c.bar.empty()) {
      EXPECT_EQ(set(item, false, c.position), Sent{c.bar});
      expectAccepted();
    }
    if (!c.on.empty()) {
      EXPECT_EQ(set(item, true, c.thumb.value_or(0)), Sent{c.on});
      expectAccepted();
    } else if (item.Send == TCtrlSend::Routine) {
      EXPECT_EQ(set(item, true, 0), Sent{c.off});
      expectAccepted();
    }
    if (!c.off.empty()) {
      EXPECT_EQ(set(item, false, 0), Sent{c.off});
      expectAccepted();
    }
  }
  EXPECT_TRUE(s.Connected());
  EXPECT_TRUE(window.messages.isEmpty());
}

// The hand-back returns every item in the controller's order, routines left out and,
// where the table says so, the routine stopped last.
TEST_P(SessionCtrlEachKindTest, ReleaseHandsEveryItemBack) {
  TEcuType kind = GetParam();
  TDiagSession& s = Online(kind);
  EXPECT_EQ(SentDuring(*sim, [&] { reply = s.ReleaseItems(kAll); }), HandBack(kind));
  EXPECT_EQ(reply.Verdict, TCtrlVerdict::Accepted);
  EXPECT_TRUE(s.PollingOn());
  EXPECT_TRUE(s.Connected());
}

// A read, a change and the hand-back pause polling while they talk to the controller;
// the probe leaves it on.
TEST_F(SessionCtrlTest, RequestsPausePollingAndTheProbeLeavesIt) {
  TDiagSession& s = Online(TEcuType::VKT);
  const TActuatorItem& item = ItemOf(TEcuType::VKT, 0);
  EXPECT_EQ(PollingDuring([&] { s.ReadItem(item); }), false);
  EXPECT_TRUE(s.PollingOn());
  EXPECT_EQ(PollingDuring([&] { s.SetItem(item, false, 5); }), false);
  EXPECT_TRUE(s.PollingOn());
  EXPECT_EQ(PollingDuring([&] { s.ReleaseItems(kAll); }), false);
  EXPECT_TRUE(s.PollingOn());
  EXPECT_EQ(PollingDuring([&] { s.ProbeItem(0x61); }), true);
}

// With no session up (never set up, or ended since) the panel's read, change and
// hand-back send nothing at all, and say so.
TEST_F(SessionCtrlTest, NothingGoesOutWithoutASession) {
  const TActuatorItem& item = ItemOf(TEcuType::VKT, 0);
  const std::function<TCtrlReply(TDiagSession&)> requests[] = {
      [&](TDiagSession& s) { return s.ReadItem(item); },
      [&](TDiagSession& s) { return s.SetItem(item, true, 5); },
      [](TDiagSession& s) { return s.ReleaseItems(kAll); },
  };
  TDiagSession& s = Online(TEcuType::VKT);
  s.Disconnect();
  ASSERT_TRUE(ComPortOpen);  // the line is there; only the session is not
  sim->ClearLog();
  for (const auto& send : requests) {
    TCtrlReply r;
    EXPECT_TRUE(SentDuring(*sim, [&] { r = send(s); }).empty());
    EXPECT_EQ(r.Verdict, TCtrlVerdict::NotSent);
  }
}

// A refusal of a read, a change or a routine names the controller's code after five
// tries, the fifth after 150 ms; the state stays known and the connection up.
TEST_F(SessionCtrlTest, RefusalsNameTheirCode) {
  struct TCase {
    const char* name;
    TEcuType kind;
    size_t index;
    TBytes request;
    uint8_t code;
    std::function<TCtrlReply(TDiagSession&, const TActuatorItem&)> send;
  };
  const auto read = [](TDiagSession& s, const TActuatorItem& i) { return s.ReadItem(i); };
  const TCase cases[] = {
      {"read", TEcuType::VKT, 5, CtrlRead(0x41), 0x22, read},
      {"change",
       TEcuType::VKT,
       0,
       {0x30, 0x4A, 0x07, 0x05},
       0x31,
       [](auto& s, auto& i) { return s.SetItem(i, false, 5); }},
      {"routine",
       TEcuType::MP7E2,
       7,
       {0x31, 0x10, 0x21, 0x10, 0x05},
       0x22,
       [](auto& s, auto& i) { return s.SetItem(i, true, 0); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TDiagSession& s = Online(c.kind);
    Override(c.request, {0x7F, c.request[0], c.code});
    EXPECT_EQ(SentDuring(*sim, [&] { reply = c.send(s, ItemOf(c.kind, c.index)); }), Tries(c.request));
    ExpectWaitedBefore(4);
    EXPECT_EQ(reply.Verdict, TCtrlVerdict::Refused);
    EXPECT_EQ(reply.Why, KwpResponseCodeToText(c.code));
    EXPECT_TRUE(reply.StateKnown);
    EXPECT_FALSE(reply.StateText);
    EXPECT_TRUE(s.Connected());
    EXPECT_TRUE(s.PollingOn());
  }
}

// An answer that arrives broken (a bad checksum, or a frame without data) brings no
// bytes of its own, and the older answer left behind is never read: here the main
// record, whose bytes 1 and 3 read as injector 1 accepted and switched off, and a
// routine's earlier start. Each is refused as broken after its five tries; after a
// broken read the state is not known.
TEST_F(SessionCtrlTest, BrokenAnswersAreRefusalsWithoutAState) {
  for (const auto& [name, fault] :
       {std::pair{"bad checksum", sim::TFault::BadChecksum()}, std::pair{"no data", sim::TFault::ZeroLength()}}) {
    SCOPED_TRACE(name);
    TDiagSession& s = Online(TEcuType::M797E2);
    const TActuatorItem& injector = ItemOf(TEcuType::M797E2, 3);
    Override({0x21, 0x01}, {0x61, 0x01, 0x00, 0x00});
    const auto leaveMainRecord = [] { ASSERT_EQ(SendKwpRequest({0x21, 0x01}, 0, 0), kwpOk); };

    leaveMainRecord();
    sim->QueueFault(fault, 5);
    EXPECT_EQ(SentDuring(*sim, [&] { reply = s.ReadItem(injector); }), Tries(CtrlRead(0x01)));
    EXPECT_EQ(reply.Verdict, TCtrlVerdict::Refused);
    EXPECT_EQ(reply.Why, kBroken);
    EXPECT_FALSE(reply.StateKnown);
    EXPECT_FALSE(reply.StateText);

    leaveMainRecord();
    sim->QueueFault(fault, 5);
    EXPECT_EQ(SentDuring(*sim, [&] { reply = s.SetItem(injector, true, 0); }), Tries({0x30, 0x01, 0x06, 0xFF}));
    EXPECT_EQ(reply.Verdict, TCtrlVerdict::Refused);
    EXPECT_EQ(reply.Why, kBroken);
    EXPECT_TRUE(s.Connected());
    EXPECT_TRUE(s.PollingOn());
  }
  TDiagSession& s = Online(TEcuType::MP7E3);
  const TActuatorItem& cut = ItemOf(TEcuType::MP7E3, 2);
  ASSERT_EQ(s.SetItem(cut, false, 0).Verdict, TCtrlVerdict::Accepted);
  sim->QueueFault(sim::TFault::BadChecksum(), 5);
  EXPECT_EQ(SentDuring(*sim, [&] { reply = s.SetItem(cut, false, 0); }), Tries({0x31, 0x10, 0x17, 0xFF, 0xFF}));
  EXPECT_EQ(reply.Verdict, TCtrlVerdict::Refused);
  EXPECT_EQ(reply.Why, kBroken);
}

// A positive answer without the state byte is accepted and shows no state, never an
// older one, and moves no thumb.
TEST_F(SessionCtrlTest, AnswerWithoutItsStateShowsNone) {
  TDiagSession& s = Online(TEcuType::VKT);
  Override(CtrlRead(0x4A), {0x70, 0x4A, 0x01});
  reply = s.ReadItem(ItemOf(TEcuType::VKT, 0));
  EXPECT_EQ(reply.Verdict, TCtrlVerdict::Accepted);
  EXPECT_FALSE(reply.StateText);
  EXPECT_FALSE(reply.Thumb);
}

// A read, a change, a button and a routine that get no answer: five tries, then the
// session ends with the message and polling off.
TEST_F(SessionCtrlTest, TransportFailureEndsTheSession) {
  struct TCase {
    const char* name;
    TEcuType kind;
    size_t index;
    TBytes request;
    std::function<TCtrlReply(TDiagSession&, const TActuatorItem&)> send;
  };
  const TCase cases[] = {
      {"read", TEcuType::VKT, 1, CtrlRead(0x4B), [](auto& s, auto& i) { return s.ReadItem(i); }},
      {"change", TEcuType::VKT, 0, {0x30, 0x4A, 0x07, 0x03}, [](auto& s, auto& i) { return s.SetItem(i, false, 3); }},
      {"button", TEcuType::M797E2, 3, {0x30, 0x01, 0x06, 0xFF}, [](auto& s, auto& i) { return s.SetItem(i, true, 0); }},
      {"routine",
       TEcuType::MP7E3,
       2,
       {0x31, 0x10, 0x17, 0xFF, 0xFF},
       [](auto& s, auto& i) { return s.SetItem(i, false, 0); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TDiagSession& s = Online(c.kind);
    sim->AddRule(Silent(c.request));
    EXPECT_EQ(SentDuring(*sim, [&] { reply = c.send(s, ItemOf(c.kind, c.index)); }),
              Then(Tries(c.request), kSessionEnd));
    EXPECT_EQ(reply.Verdict, TCtrlVerdict::LinkLost);
    EXPECT_EQ(reply.Why, kLost);
    EXPECT_FALSE(s.Connected());
    EXPECT_FALSE(s.PollingOn());
    EXPECT_EQ(window.ends, 1);
    EXPECT_TRUE(window.messages.isEmpty());  // the message is the caller's to show
  }
}

// A thumb outside a byte bar stands for no value: nothing is sent, and polling is on.
TEST_F(SessionCtrlTest, ThumbStandingForNoValueSendsNothing) {
  TDiagSession& s = Online(TEcuType::M797E2);
  EXPECT_TRUE(SentDuring(*sim, [&] { reply = s.SetItem(ItemOf(TEcuType::M797E2, 0), false, -1); }).empty());
  EXPECT_EQ(reply.Verdict, TCtrlVerdict::NotSent);
  EXPECT_TRUE(reply.Why.isEmpty());
  EXPECT_TRUE(s.PollingOn());
  EXPECT_TRUE(s.Connected());
}

// The hand-back goes on past a refusal without a word, leaves out what the caller's
// filter leaves out, and stops at its first transport failure, ending the session.
TEST_F(SessionCtrlTest, ReleaseSkipsRefusalsAndFilteredItemsAndStopsAtALostLink) {
  TDiagSession& s = Online(TEcuType::MP7E2);
  Override(CtrlReturn(0x31), {0x7F, 0x30, 0x22});
  EXPECT_EQ(SentDuring(*sim, [&] { reply = s.ReleaseItems(kAll); }),
            Then(Tries(CtrlReturn(0x31)), {CtrlReturn(0x70), kStopRoutine}));
  EXPECT_EQ(reply.Verdict, TCtrlVerdict::Accepted);
  EXPECT_TRUE(reply.Why.isEmpty());

  Online(TEcuType::VKT);
  Sent withoutCo = HandBack(sim::TEcuType::VKT);
  std::erase(withoutCo, CtrlReturn(0x61));
  EXPECT_EQ(SentDuring(*sim, [&] { session->ReleaseItems([](const TActuatorItem& i) { return i.Id != 0x61; }); }),
            withoutCo);

  Online(TEcuType::M797E2);
  sim->AddRule(Silent(CtrlReturn(0x03)));
  const Sent all = HandBack(sim::TEcuType::M797E2);
  EXPECT_EQ(SentDuring(*sim, [&] { reply = session->ReleaseItems(kAll); }),
            Then(Then(Sent(all.begin(), all.begin() + 5), Tries(CtrlReturn(0x03))), kSessionEnd));
  EXPECT_EQ(reply.Verdict, TCtrlVerdict::LinkLost);
  EXPECT_EQ(reply.Why, kLost);
  EXPECT_FALSE(session->Connected());
  EXPECT_FALSE(session->PollingOn());
}

// The probe of an item: only the controller's own refusal with 0x12 says that it is not
// supported; no answer says the link is lost but leaves the session up; a broken answer
// tells nothing, not even where the older answer left behind is that refusal.
TEST_F(SessionCtrlTest, ProbeTellsOnlyByTheControllersOwnRefusal) {
  TDiagSession& s = Online(TEcuType::VKT);
  struct TCase {
    const char* name;
    std::function<void()> prepare;
    TCtrlProbe probe;
  };
  const TCase cases[] = {
      {"supported", nullptr, TCtrlProbe::Otherwise},
      {"refused with 31",
       [&] {
         Override(CtrlRead(0x61), {0x7F, 0x30, 0x31});
       },
       TCtrlProbe::Otherwise},
      {"refused with 12",
       [&] {
         Override(CtrlRead(0x61), {0x7F, 0x30, 0x12});
       },
       TCtrlProbe::NotSupported},
      {"broken after an older refusal with 12",
       [&] {
         Override(CtrlRead(0x4A), {0x7F, 0x30, 0x12});
         ASSERT_EQ(SendKwpRequest({0x30, 0x4A, 0x01}, 0, 0), kwpNegativeResponse);
         sim->QueueFault(sim::TFault::BadChecksum(), 5);
       },
       TCtrlProbe::Otherwise},
      {"no answer", [&] { sim->AddRule(Silent(CtrlRead(0x61))); }, TCtrlProbe::LinkLost},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.prepare) c.prepare();
    TCtrlProbe probe{};
    const Sent sent = SentDuring(*sim, [&] { probe = s.ProbeItem(0x61); });
    EXPECT_EQ(probe, c.probe);
    EXPECT_EQ(sent, Tries(CtrlRead(0x61), c.prepare ? 5 : 1));
    EXPECT_TRUE(s.Connected());
    EXPECT_TRUE(s.PollingOn());
  }
  EXPECT_EQ(window.ends, 0);
}

}  // namespace
}  // namespace qv::test
