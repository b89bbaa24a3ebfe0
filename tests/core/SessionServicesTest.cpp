// The controller services of the menus in the controller session against the simulated
// controllers: the reset, the learning memory and the misfire probe, and every service
// off-line.

#include "core/LearningMemory.h"
#include "support/SessionFixture.h"

namespace qv::test {
namespace {

using Sent = std::vector<TBytes>;

const TBytes kReset{0x11, 0x01};
const TBytes kClearingReset{0x11, 0x90};
const TBytes kMisfire{0x21, 0x04};
const QString kResetFailed = QStringLiteral("Связь прервана: ECUReset");
const QString kReadFailed = QStringLiteral("Связь прервана: ReadMemoryByAddress");
const QString kWriteFailed = QStringLiteral("Связь прервана: WriteDataByLocalIdentifier");
const QString kNoMisfire = QStringLiteral("ЭБУ не поддерживает диагностику пропусков воспламенения.");

TBytes Block(uint16_t a) { return {0x23, 0x00, static_cast<uint8_t>(a >> 8), static_cast<uint8_t>(a), 0x40}; }

class SessionServicesTest : public SessionTest {};

class SessionResetTest : public SessionServicesTest, public ::testing::WithParamInterface<TEcuType> {};
INSTANTIATE_TEST_SUITE_P(AllKinds, SessionResetTest, ::testing::ValuesIn(kAllControllers), kControllerName);

// An accepted reset: the session's end goes to the restarting controller, which answers
// nothing more; the port is closed and, for the Bosch controllers, a second passes for
// the restart before the reset returns.
TEST_P(SessionResetTest, AcceptedResetEndsTheSessionAndClosesThePort) {
  TEcuType kind = GetParam();
  TDiagSession& s = Online(kind);
  TOutcome<> reset;
  EXPECT_EQ(SentDuring(*sim, [&] { reset = s.ResetEcu(false); }), (Sent{kReset, {0x20}, {0x82}}));
  const auto returned = sim::TSimClock::now();
  EXPECT_TRUE(reset);
  EXPECT_TRUE(reset.Failure.isEmpty());
  const auto frames = Requests();
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_TRUE(frames[0].Answered);
  EXPECT_FALSE(frames[1].Answered);
  EXPECT_FALSE(frames[2].Answered);
  EXPECT_FALSE(s.Connected());
  EXPECT_FALSE(s.PollingOn());
  EXPECT_FALSE(ComPortOpen);
  EXPECT_EQ(window.ends, 1);
  EXPECT_EQ(window.statuses.back(), TLinkStatus::Offline);
  const double pause = std::chrono::duration<double, std::milli>(returned - frames.back().End).count();
  if (IsBosch(kind))
    EXPECT_GE(pause, 1000);
  else
    EXPECT_LT(pause, 900);
}

// A reset refused five times, the fifth after 150 ms, or not answered, says why and
// keeps the session, the port and polling, which was paused while it was sent.
TEST_P(SessionResetTest, FailedResetKeepsTheSession) {
  for (const bool refused : {true, false}) {
    SCOPED_TRACE(refused ? "refused" : "no answer");
    TDiagSession& s = Online(GetParam());
    if (refused)
      Override(kReset, {0x7F, 0x11, 0x22});
    else
      sim->QueueFault(sim::TFault::Silence(), 5);
    TOutcome<> reset;
    EXPECT_EQ(SentDuring(*sim, [&] { reset = s.ResetEcu(false); }), Sent(5, kReset));
    ExpectWaitedBefore(4);
    EXPECT_FALSE(reset);
    EXPECT_EQ(reset.Failure, kResetFailed);
    EXPECT_TRUE(s.Connected());
    EXPECT_TRUE(s.PollingOn());
    EXPECT_TRUE(ComPortOpen);
    EXPECT_EQ(window.ends, 0);
    if (refused) {
      EXPECT_EQ(PollingDuring([&] { s.ResetEcu(false); }), false);
      EXPECT_TRUE(s.PollingOn());
    }
  }
}

// The reset that clears the learning memory has its own request.
TEST_F(SessionServicesTest, BoschClearingResetSendsItsOwnRequest) {
  for (TEcuType kind : {TEcuType::MP7E2, TEcuType::MP7E3, TEcuType::M797E2}) {
    SCOPED_TRACE(NameOf(kind));
    TDiagSession& s = Online(kind);
    const Sent sent = SentDuring(*sim, [&] { EXPECT_TRUE(s.ResetEcu(true)); });
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), kClearingReset);
    EXPECT_EQ(CountOf(kReset), 0u);
    EXPECT_FALSE(s.Connected());
  }
}

// ---- Learning memory ----

// Each bank is read in four 64-byte blocks in address order, with polling paused; its
// cells are those of the controller's bytes.
TEST_F(SessionServicesTest, LearningBanksAreReadInFourBlocks) {
  TDiagSession& s = Online(TEcuType::VKT);
  for (const auto& [bank, base] : {std::pair{1, 0xFD00}, std::pair{2, 0xFE00}}) {
    SCOPED_TRACE(bank);
    TOutcome<TBLMCells> cells;
    EXPECT_EQ(SentDuring(*sim, [&] { cells = s.ReadLearningBank(bank); }),
              (Sent{Block(base), Block(base + 0x40), Block(base + 0x80), Block(base + 0xC0)}));
    ASSERT_TRUE(cells);
    EXPECT_TRUE(cells.Failure.isEmpty());
    const TBytes bytes = memory->Read(static_cast<uint16_t>(base), 256);
    TBLMBank image{};
    std::copy(bytes.begin(), bytes.end(), image.begin());
    EXPECT_EQ(*cells.Value, DecodeBLMBank(image));
    EXPECT_TRUE(s.PollingOn());
  }
  EXPECT_EQ(PollingDuring([&] { s.ReadLearningBank(1); }), false);
  EXPECT_TRUE(s.PollingOn());
}

// A block that is refused, not answered, or shorter than 64 bytes ends the read there
// with the message and no cells; the session goes on polling.
TEST_F(SessionServicesTest, FailedOrShortBlockEndsTheRead) {
  TBytes shortAnswer(1 + 40, 0xC8);
  shortAnswer[0] = 0x63;
  struct TCase {
    const char* name;
    size_t block;                  // of bank 2
    std::optional<TBytes> answer;  // none: no answer
    size_t tries;
  };
  const TCase cases[] = {
      {"refused third block", 2, TBytes{0x7F, 0x23, 0x31}, 5},
      {"short second block", 1, shortAnswer, 1},
      {"first block not answered", 0, std::nullopt, 5},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TDiagSession& s = Online(TEcuType::VKT);
    const TBytes failing = Block(static_cast<uint16_t>(0xFE00 + 0x40 * c.block));
    if (c.answer)
      Override(failing, *c.answer);
    else
      sim->AddRule({failing, 5, [](const TBytes&, sim::TSimState&) -> std::optional<TBytes> { return {}; }});
    Sent expected;
    for (size_t k = 0; k < c.block; ++k) expected.push_back(Block(static_cast<uint16_t>(0xFE00 + 0x40 * k)));
    expected.insert(expected.end(), c.tries, failing);
    TOutcome<TBLMCells> cells;
    EXPECT_EQ(SentDuring(*sim, [&] { cells = s.ReadLearningBank(2); }), expected);
    EXPECT_FALSE(cells);
    EXPECT_EQ(cells.Failure, kReadFailed);
    EXPECT_TRUE(s.Connected());
    EXPECT_TRUE(s.PollingOn());
  }
}

// ---- Misfire probe ----

// The probe sends the misfire read once and hands nothing to the window (the poll's
// turns do); a refusal after five tries, the fifth after 150 ms, says that the
// controller has no misfire data, and the session goes on.
TEST_F(SessionServicesTest, MisfireProbe) {
  TDiagSession& s = Online(TEcuType::VKT);
  TOutcome<> probe;
  EXPECT_EQ(SentDuring(*sim, [&] { probe = s.ProbeMisfire(); }), Sent{kMisfire});
  EXPECT_TRUE(probe);
  EXPECT_TRUE(probe.Failure.isEmpty());
  EXPECT_EQ(window.misfires, 0);
  EXPECT_EQ(PollingDuring([&] { s.ProbeMisfire(); }), false);
  EXPECT_TRUE(s.PollingOn());

  Override(kMisfire, {0x7F, 0x21, 0x12});
  sim->ClearLog();
  EXPECT_EQ(SentDuring(*sim, [&] { probe = s.ProbeMisfire(); }), Sent(5, kMisfire));
  ExpectWaitedBefore(4);
  EXPECT_FALSE(probe);
  EXPECT_EQ(probe.Failure, kNoMisfire);
  EXPECT_TRUE(s.Connected());
  EXPECT_TRUE(s.PollingOn());
}

// ---- Off-line ----

// Off-line no service sends or says anything, shows no hourglass and leaves polling
// off; only the write of a controller with writable fields says that the link is gone,
// without asking for the bytes. A status a controller does not have is not read
// on-line either.
TEST_F(SessionServicesTest, OfflineServicesSendNothing) {
  const auto expectNothing = [](const auto& outcome) {
    EXPECT_FALSE(outcome);
    EXPECT_TRUE(outcome.Failure.isEmpty());
  };
  for (TEcuType kind : kAllControllers) {
    SCOPED_TRACE(NameOf(kind));
    TDiagSession& s = Online(kind);
    const bool vkt = kind == sim::TEcuType::VKT;
    EXPECT_TRUE(SentDuring(*sim, [&] {
                  if (!vkt && kind != sim::TEcuType::M797E2) expectNothing(s.ReadImmoStatus());
                  if (!vkt) expectNothing(s.ReadComplect());
                }).empty());

    s.Disconnect();
    sim->ClearLog();
    window.busyCalls.clear();
    window.pendingRuns = 0;
    int asked = 0;
    const auto collect = [&]() -> std::optional<std::vector<QByteArray>> {
      ++asked;
      return std::vector<QByteArray>(design.Ident->IdFields.size());
    };
    EXPECT_TRUE(SentDuring(*sim, [&] {
                  expectNothing(s.ResetEcu(false));
                  expectNothing(s.ResetEcu(true));
                  expectNothing(s.ReadLearningBank(1));
                  expectNothing(s.ReadImmoStatus());
                  expectNothing(s.ReadComplect());
                  expectNothing(s.ProbeMisfire());
                  expectNothing(s.ReadIdValues());
                  const TOutcome<> write = s.WriteIdValues(collect);
                  EXPECT_FALSE(write);
                  EXPECT_EQ(write.Failure, vkt ? kWriteFailed : QString());
                }).empty());
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(s.PollingOn());
    EXPECT_TRUE(ComPortOpen);
    EXPECT_TRUE(window.busyCalls.empty());
    EXPECT_EQ(window.pendingRuns, 0);
  }
}

}  // namespace
}  // namespace qv::test
