// The actuator and routine requests: their bytes and their five attempts.

#include <gtest/gtest.h>

#include <functional>

#include "link/KwpRequests.h"
#include "support/LinkFixture.h"

using namespace qv;
using sim::TBytes;
using sim::TFault;
using sim::TSimState;

namespace {

class KwpRequestsTest : public test::LinkFixture {
 protected:
  void SetUp() override {
    LinkFixture::SetUp();
    sim.SetAwake();
    // The controller confirms every control and routine request with its SID + 0x40
    // and the identifier.
    for (uint8_t sid : {0x30, 0x31, 0x32})
      sim.AddRule({{sid}, -1, [](const TBytes& r, TSimState&) -> std::optional<TBytes> {
                     return TBytes{static_cast<uint8_t>(r[0] + 0x40), r[1], 0x55};
                   }});
  }
  std::vector<TBytes> SentData() {
    std::vector<TBytes> data;
    for (const auto& f : sim.Frames()) data.push_back(f.Data);
    return data;
  }
};

}  // namespace

TEST_F(KwpRequestsTest, EachWrapperSendsItsRequestOnceWhenAnswered) {
  struct Case {
    std::function<int32_t()> call;
    TBytes request;
  };
  const Case cases[] = {
      {[] { return IoControlReportState(0x41); }, {0x30, 0x41, 0x01}},
      {[] { return IoControlReturnToEcu(0x41); }, {0x30, 0x41, 0x00}},
      {[] { return IoControlShortTermAdjust(0x4A, 0x10); }, {0x30, 0x4A, 0x07, 0x10}},
      {[] { return IoControlLongTermAdjust(0x4A, 0x20); }, {0x30, 0x4A, 0x08, 0x20}},
      {[] { return IoControlExecuteOption(0x09, 0x01); }, {0x30, 0x09, 0x06, 0x01}},
      {[] { return StartRoutine10(0x01, 0x02, 0x03); }, {0x31, 0x10, 0x01, 0x02, 0x03}},
      {[] { return StopRoutine10(); }, {0x32, 0x10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.request));
    sim.ClearLog();
    EXPECT_EQ(c.call(), kwpOk);
    EXPECT_EQ(SentData(), std::vector<TBytes>{c.request});
    EXPECT_EQ(Answer(), (TBytes{static_cast<uint8_t>(c.request[0] + 0x40), c.request[1], 0x55}));
  }
}

TEST_F(KwpRequestsTest, ShortTermAdjustFrameOnTheLine) {
  const auto t0 = Clock::now();
  EXPECT_EQ(IoControlShortTermAdjust(0x4A, 0x10), kwpOk);
  const auto frames = sim.Frames();
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].Raw, (TBytes{0x84, 0x10, 0xF1, 0x30, 0x4A, 0x07, 0x10, 0x16}));
  EXPECT_GE(Ms(frames[0].Start - t0), 25);   // the first pre-delay
  EXPECT_LT(Ms(frames[0].Start - t0), 150);  // not the last attempt's
}

TEST_F(KwpRequestsTest, ARefusedRequestIsSentFiveTimesWithItsPreDelays) {
  sim.QueueFault(TFault::Negative(0x22), 5);
  const auto t0 = Clock::now();
  EXPECT_EQ(IoControlReportState(0x41), kwpNegativeResponse);
  EXPECT_EQ(Answer(), (TBytes{0x7F, 0x30, 0x22}));
  const auto frames = sim.Frames();
  ASSERT_EQ(frames.size(), 5u);
  EXPECT_GE(Ms(frames[0].Start - t0), 25);
  // Between two sendings: the refusal after P2 (25 ms), then the next pre-delay.
  const double preDelays[] = {25, 25, 25, 150};
  for (int i = 0; i < 4; ++i) EXPECT_GE(Ms(frames[i + 1].Start - frames[i].End), 25 + preDelays[i]) << i;
  // Only the last attempt waits the long pre-delay (the bound leaves room for a busy machine).
  for (int i = 0; i < 3; ++i) EXPECT_LT(Ms(frames[i + 1].Start - frames[i].End), 25 + 150) << i;
}

TEST_F(KwpRequestsTest, AttemptsStopAtTheFirstSuccess) {
  sim.QueueFault(TFault::Negative(0x22));
  sim.QueueFault(TFault::Silence());
  EXPECT_EQ(StopRoutine10(), kwpOk);
  EXPECT_EQ(sim.Frames().size(), 3u);
  EXPECT_EQ(Answer(), (TBytes{0x72, 0x10, 0x55}));
}

TEST_F(KwpRequestsTest, ASilentControllerGetsFiveSendingsAndMinus1) {
  sim.QueueFault(TFault::Silence(), 5);
  const auto t0 = Clock::now();
  EXPECT_EQ(StartRoutine10(0x01, 0x00, 0x00), kwpNoResponse);
  EXPECT_EQ(sim.Frames().size(), 5u);
  // Pre-delays of 250 ms and five response timeouts of 105 ms.
  EXPECT_GE(MsSince(t0), 250 + 5 * 105);
}
