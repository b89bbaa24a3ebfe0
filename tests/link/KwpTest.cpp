// The request engine over a real pseudo-terminal against the simulated controller.

#include <gtest/gtest.h>

#include <numeric>

#include "link/ComPort.h"
#include "link/Kwp.h"
#include "link/KwpRaw.h"
#include "platform/Clock.h"
#include "support/LinkFixture.h"

using namespace qv;
using sim::TBytes;
using sim::TFault;

namespace {

// Starts each test with the simulated controller awake, so ordinary requests are answered without
// a wake-up first. The test of the full wake-up brings a second simulator that has not been set
// awake.
class KwpTest : public test::LinkFixture {
 protected:
  void SetUp() override {
    LinkFixture::SetUp();
    sim.SetAwake();
  }
  // Leaves [7E] from TesterPresent in the engine's buffer, as an older answer.
  void LeaveOlderAnswer() {
    // A failed ASSERT ends this helper, not the test that called it.
    ASSERT_EQ(SendKwpRequest({0x3E, 0x01}, 0, 0), kwpOk);
    ASSERT_EQ(Answer(), TBytes{0x7E});
  }
  // An empty result stands for no frame, so callers check the size before they take iterators into
  // it.
  TBytes LastFrame() {
    const auto frames = sim.Frames();
    return frames.empty() ? TBytes{} : frames.back().Raw;
  }
};

// Needs n from 1 to 255, the range of Len with a first byte present. The rising bytes after 0x3B
// would show a shifted or lost one.
TKwpRequest RequestOfLength(int n) {
  TKwpRequest r;
  r.Len = static_cast<uint8_t>(n);
  r.Bytes[0] = 0x3B;
  for (int i = 1; i < n; ++i) r.Bytes[i] = static_cast<uint8_t>(i);
  return r;
}

TBytes WithChecksum(TBytes f) {
  // The checksum is the low byte of the sum over header and data: 82 + 10 + F1 + 3E + 01 = 1C2, so
  // C2.
  f.push_back(static_cast<uint8_t>(std::accumulate(f.begin(), f.end(), 0u)));
  return f;
}

}  // namespace

TEST_F(KwpTest, WakeUpIdlesBreaksAndReleasesThenStartsCommunication) {
  // COM1 must point at the other simulator before the port is opened, so the fixture's port is
  // closed first.
  CloseComPort();
  sim::TKlineSim asleep;
  settings.Set("Ports", "COM1", QString::fromStdString(asleep.Path()));
  ASSERT_EQ(OpenComPort(1), 0);
  // Timeouts that no step of the engine sets itself: only a restore of the saved ones
  // brings them back.
  SetComTimeouts(0, 6, 130);
  SetComParams(10400, 8, 0, 1);
  asleep.SendRaw({0x00});  // line activity the idle time is measured from
  ASSERT_EQ(ReadComByte(), 0x00);

  const auto t0 = Clock::now();
  // The last argument is the pre-delay in ms: 1 + 350 + 25 + 25 makes the 401 ms expected below.
  EXPECT_EQ(SendKwpRequest({0x81}, 0, 1), kwpOk);
  EXPECT_GE(MsSince(t0), 401);  // pre-delay, 350 ms idle, 25 ms break, 25 ms release
  EXPECT_EQ(Answer(), (TBytes{0xC1, 0x6B, 0x8F}));
  const auto frames = asleep.Frames();
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].Raw, (TBytes{0x81, 0x10, 0xF1, 0x81, 0x03}));
  EXPECT_TRUE(frames[0].WakeUp);
  EXPECT_GE(Ms(frames[0].SilenceBefore), 399.5);
  EXPECT_TRUE(asleep.State().Awake);

  TComTimeouts t;
  GetComTimeouts(t);
  EXPECT_EQ(t, (TComTimeouts{0, 6, 130, 100, 100}));  // the 1 ms drain is undone
}

TEST_F(KwpTest, AnAnswerInsideTheDrainAfterTheWakeUpIsThrownAway) {
  // With the usual 25 ms the answer comes after the 1 ms drain and is found; with 0 it falls into
  // the drain, and the call waits in vain without sending again.
  sim.SetP2(0);  // answers together with the echo
  EXPECT_EQ(SendKwpRequest({0x81}, 0, 0), kwpNoResponse);
  sim.SetP2(25);
  EXPECT_EQ(SendKwpRequest({0x81}, 0, 0), kwpOk);
  EXPECT_EQ(sim.Frames().size(), 2u);
}

TEST_F(KwpTest, RequestFramesByteForByte) {
  struct Case {
    TKwpRequest req;
    uint8_t target, format;
    TBytes frame;
  };
  // Format 0 chooses by length, here the same frame as 2. Format 1 puts just the length in front,
  // 2 adds 0x80 to it and sends both addresses, 3 sends 00 and a length byte, 4 sends 80, the
  // addresses and a length byte.
  const Case cases[] = {
      {{0x81}, 0x11, 0, {0x81, 0x11, 0xF1, 0x81, 0x04}},
      {{0x3E, 0x01}, 0x10, 0, {0x82, 0x10, 0xF1, 0x3E, 0x01, 0xC2}},
      {{0x3E, 0x01}, 0x10, 1, {0x02, 0x3E, 0x01, 0x41}},
      {{0x3E, 0x01}, 0x10, 2, {0x82, 0x10, 0xF1, 0x3E, 0x01, 0xC2}},
      {{0x3E, 0x01}, 0x10, 3, {0x00, 0x02, 0x3E, 0x01, 0x41}},
      {{0x3E, 0x01}, 0x10, 4, {0x80, 0x10, 0xF1, 0x02, 0x3E, 0x01, 0xC2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.frame));
    // This is global state; the last case leaves it at 0x10, the target seen in the other tests'
    // frames.
    KwpTargetAddr = c.target;
    sim.ClearLog();
    // The bytes sent are what counts here, so the result is not checked.
    SendKwpRequest(c.req, c.format, 0);
    ASSERT_TRUE(sim.WaitForFrames(1, 1000));
    EXPECT_EQ(LastFrame(), c.frame);
  }
}

TEST_F(KwpTest, FormatByLengthIs2Below64BytesAnd4From64On) {
  // The format byte has six bits for the length: 0x80 + 63 = 0xBF is the last that fits. From 64
  // on it is plain 0x80 and the length gets its own byte, so the overhead grows from 4 bytes to 5.
  SendKwpRequest(RequestOfLength(63), 0, 0);
  TBytes frame = LastFrame();
  ASSERT_EQ(frame.size(), 63u + 4);
  EXPECT_EQ(TBytes(frame.begin(), frame.begin() + 4), (TBytes{0xBF, 0x10, 0xF1, 0x3B}));

  SendKwpRequest(RequestOfLength(64), 0, 0);
  frame = LastFrame();
  ASSERT_EQ(frame.size(), 64u + 5);
  EXPECT_EQ(TBytes(frame.begin(), frame.begin() + 5), (TBytes{0x80, 0x10, 0xF1, 0x40, 0x3B}));
  EXPECT_EQ(frame.back(), static_cast<uint8_t>(std::accumulate(frame.begin(), frame.end() - 1, 0u)));

  SendKwpRequest(RequestOfLength(255), 0, 0);
  EXPECT_EQ(LastFrame().size(), 255u + 5);
}

TEST_F(KwpTest, FormatsThatCannotCarryTheRequestSendNothing) {
  struct Case {
    TKwpRequest req;
    uint8_t format;
  };
  // Formats 5 and 255 do not exist, 64 does not fit into the six length bits of formats 1 and 2,
  // and an empty request has nothing to send.
  const Case cases[] = {
      {{0x3E, 0x01}, 5}, {{0x3E, 0x01}, 255}, {RequestOfLength(64), 1}, {RequestOfLength(64), 2}, {{}, 0}};
  for (const Case& c : cases) {
    const auto t0 = Clock::now();
    EXPECT_EQ(SendKwpRequest(c.req, c.format, 20), kwpBadHeaderFormat);
    EXPECT_GE(MsSince(t0), 20);  // after the pre-delay
  }
  // Gives stray bytes time to reach the simulator before they are counted.
  Sleep(50);
  EXPECT_EQ(sim.BytesReceived(), 0u);
  EXPECT_TRUE(ComPortOpen);
}

TEST_F(KwpTest, TransportFailuresAndWhatTheyLeave) {
  struct Case {
    const char* what;
    TFault fault;
    int32_t result, respLen;
  };
  // The length left behind shows how far the header got. Without an answer the older 1 stays; 00
  // and 80 carry no length and leave 0; 83 announces three data bytes, and that 3 stands although
  // the source byte never comes.
  const Case cases[] = {
      {"no echo", TFault::NoEcho(), kwpNoEcho, 1},
      {"no answer", TFault::Silence(), kwpNoResponse, 1},
      {"no length byte after 00", TFault::Raw({0x00}), kwpLengthByteTimeout, 0},
      {"address header cut after target", TFault::Raw({0x80, 0xF1}), kwpAddrHeaderTimeout, 0},
      {"no length byte after addresses", TFault::Raw({0x80, 0xF1, 0x10}), kwpAddrHeaderTimeout, 0},
      {"no source byte", TFault::Raw({0x83, 0xF1}), kwpDataTimeout, 3},
      {"data cut short", TFault::CutShort(3), kwpDataTimeout, 1},
      {"checksum cut off", TFault::CutShort(4), kwpDataTimeout, 1},
      {"no checksum", TFault::Raw({0x01, 0x7E}), kwpDataTimeout, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Puts a known length and byte in place before each case, so that leftovers can be recognised.
    LeaveOlderAnswer();
    sim.QueueFault(c.fault);
    EXPECT_EQ(SendKwpRequest({0x3E, 0x01}, 0, 0), c.result);
    EXPECT_EQ(KwpRespLen, c.respLen);
    EXPECT_EQ(KwpRespData[0], 0x7E);  // unchanged
    EXPECT_TRUE(ComPortOpen);
  }
}

TEST_F(KwpTest, AdapterWithoutEchoGivesMinus3AfterOneByteTimeout) {
  sim.SetEcho(false);
  const auto t0 = Clock::now();
  EXPECT_EQ(SendKwpRequest({0x3E, 0x01}, 0, 0), kwpNoEcho);
  EXPECT_GE(MsSince(t0), 104.5);
  // Five timeouts of 105 ms would take 525 ms, so this bound also shows that a missing echo does
  // not lead to five more sendings.
  EXPECT_LT(MsSince(t0), 500);
}

TEST_F(KwpTest, ChecksumErrorKeepsTheOlderDataButSetsTheNewLength) {
  LeaveOlderAnswer();
  // Faults are used up one per sending: the first answers the 21 0F request, the second spoils the
  // answer to 3E 01.
  sim.QueueFault(TFault::Reply({0x61, 0x0F, 0xAA, 0xBB}));
  sim.QueueFault(TFault::BadChecksum());
  EXPECT_EQ(SendKwpRequest({0x21, 0x0F}, 0, 0), kwpOk);
  EXPECT_EQ(Answer(), (TBytes{0x61, 0x0F, 0xAA, 0xBB}));
  EXPECT_EQ(SendKwpRequest({0x3E, 0x01}, 0, 0), kwpChecksumError);
  // Length and data no longer belong together: the 1 comes from the rejected frame, the 0x61 from
  // the answer before it.
  EXPECT_EQ(KwpRespLen, 1);
  EXPECT_EQ(KwpRespData[0], 0x61);
}

TEST_F(KwpTest, EveryResponseHeaderForm) {
  struct Case {
    TBytes frame, data;
  };
  // The low six bits of the format byte are the length, and 0 means that a length byte follows.
  // Either of the two top bits, as in 0x80 and 0x40, announces two address bytes before it.
  const Case cases[] = {
      {WithChecksum({0x01, 0x7E}), {0x7E}},                          // length in the format byte
      {WithChecksum({0x00, 0x02, 0x7E, 0x01}), {0x7E, 0x01}},        // length byte
      {WithChecksum({0x82, 0xF1, 0x10, 0x7E, 0x01}), {0x7E, 0x01}},  // addresses
      {WithChecksum({0x80, 0xF1, 0x10, 0x02, 0x7E, 0x01}), {0x7E, 0x01}},
      {WithChecksum({0xC2, 0x33, 0x44, 0x7E, 0x02}), {0x7E, 0x02}},  // addresses are not compared
      {WithChecksum({0x40, 0x00, 0x00, 0x01, 0x7E}), {0x7E}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.frame));
    sim.QueueFault(TFault::Raw(c.frame));
    EXPECT_EQ(SendKwpRequest({0x3E, 0x01}, 0, 0), kwpOk);
    EXPECT_EQ(Answer(), c.data);
  }
  // Checks the helper itself against a sum done by hand, since the cases above depend on it.
  EXPECT_EQ(WithChecksum({0x01, 0x7E}), (TBytes{0x01, 0x7E, 0x7F}));
}

TEST_F(KwpTest, TheLongestFramesFitWhole) {
  TBytes data(255);
  // 0x21 + 0x40, so the engine takes the frame as the positive answer to the request below.
  data[0] = 0x61;
  for (int i = 1; i < 255; ++i) data[i] = static_cast<uint8_t>(i);
  TBytes addressed{0x80, 0xF1, 0x10, 0xFF};
  addressed.insert(addressed.end(), data.begin(), data.end());
  TBytes lengthOnly{0x00, 0xFF};
  lengthOnly.insert(lengthOnly.end(), data.begin(), data.end());
  for (const TBytes& frame : {WithChecksum(addressed), WithChecksum(lengthOnly)}) {
    sim.QueueFault(TFault::Raw(frame));
    EXPECT_EQ(SendKwpRequest({0x21, 0x01}, 0, 0), kwpOk);
    EXPECT_EQ(Answer(), data);
  }
}

TEST_F(KwpTest, AFrameWithoutDataIsNotJudgedByOlderBytes) {
  // Both frames have a right checksum but no service byte. The 7E left in the buffer is just what
  // a positive answer to 3E would start with, so reading it would turn an empty frame into a
  // success.
  for (const TBytes& frame : {WithChecksum({0x80, 0xF1, 0x10, 0x00}), WithChecksum({0x00, 0x00})}) {
    LeaveOlderAnswer();
    sim.QueueFault(TFault::Raw(frame));
    EXPECT_EQ(SendKwpRequest({0x3E, 0x01}, 0, 0), kwpUnexpectedResponse);
    EXPECT_EQ(KwpRespLen, 0);
  }
  LeaveOlderAnswer();
  sim.QueueFault(TFault::ZeroLength());
  EXPECT_EQ(SendKwpRequest({0x3E, 0x01}, 0, 0), kwpUnexpectedResponse);
}

// The answer is fresh only when the call ended on a frame with data; a broken frame,
// an empty one or a failed transport leave none, whatever older bytes the buffer holds.
TEST_F(KwpTest, TheAnswerIsFreshOnlyAfterAFrameWithData) {
  struct Case {
    const char* what;
    std::vector<TFault> faults;
    TKwpResult result;
    TBytes answer;  // empty: not fresh
  };
  // A refusal counts as fresh too, since it is a frame with data. In the busy, then silent case
  // the refusal came earlier in the same call, but the call ended without a frame, so nothing is
  // fresh.
  const Case cases[] = {
      {"positive", {}, kwpOk, {0x7E}},
      {"negative", {TFault::Negative(0x22)}, kwpNegativeResponse, {0x7F, 0x3E, 0x22}},
      {"another service", {TFault::Reply({0x61, 0x01})}, kwpUnexpectedResponse, {0x61, 0x01}},
      {"no data", {TFault::ZeroLength()}, kwpUnexpectedResponse, {}},
      {"bad checksum", {TFault::BadChecksum()}, kwpChecksumError, {}},
      {"busy six times", std::vector<TFault>(6, TFault::Negative(0x21)), kwpTooManyRepeats, {0x7F, 0x3E, 0x21}},
      {"busy, then silent", {TFault::Negative(0x21), TFault::Silence()}, kwpNoResponse, {}},
      {"pending, then the answer", {TFault::Pending(1)}, kwpOk, {0x7E}},
      {"data cut short", {TFault::CutShort(3)}, kwpDataTimeout, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sim.QueueFault(TFault::Reply({0x61, 0x0F, 0xAA, 0xBB}));  // an older answer of several bytes
    ASSERT_EQ(SendKwpRequest({0x21, 0x0F}, 0, 0), kwpOk);
    for (const TFault& f : c.faults) sim.QueueFault(f);
    EXPECT_EQ(SendKwpRequest({0x3E, 0x01}, 0, 0), c.result);
    const TKwpAnswer a = KwpAnswer();
    EXPECT_EQ(a.Fresh(), !c.answer.empty());
    EXPECT_EQ(TBytes(a.Bytes.begin(), a.Bytes.end()), c.answer);
    // Outside the answer every byte reads as 0.
    EXPECT_EQ(a[-1], 0);
    // The older answer had four bytes, so after a one-byte answer a read from the raw buffer at
    // this index could still give its 0x0F.
    EXPECT_EQ(a[static_cast<int>(c.answer.size())], 0);
  }
  ASSERT_EQ(SendKwpRequest({0x3E, 0x01}, 0, 0), kwpOk);
  // Even a call that sends nothing takes away the freshness of the answer before it.
  EXPECT_EQ(SendKwpRequest({0x3E, 0x01}, 5, 0), kwpBadHeaderFormat);
  EXPECT_FALSE(KwpAnswer().Fresh());
}

TEST_F(KwpTest, BusyAndChecksumRefusalsAreSentAgainAtMostFiveTimes) {
  for (uint8_t code : {0x21, 0x77}) {
    SCOPED_TRACE(code);
    sim.ClearLog();
    // Five refusals use up the five repeats, and the sixth sending gets the normal answer. With
    // six refusals the count is spent and the last one stays readable.
    sim.QueueFault(TFault::Negative(code), 5);
    EXPECT_EQ(SendKwpRequest({0x3E, 0x01}, 0, 0), kwpOk);
    EXPECT_EQ(sim.Frames().size(), 6u);
    EXPECT_EQ(Answer(), TBytes{0x7E});

    sim.ClearLog();
    sim.QueueFault(TFault::Negative(code), 6);
    EXPECT_EQ(SendKwpRequest({0x3E, 0x01}, 0, 0), kwpTooManyRepeats);
    EXPECT_EQ(sim.Frames().size(), 6u);
    EXPECT_EQ(Answer(), (TBytes{0x7F, 0x3E, code}));
  }
}

TEST_F(KwpTest, EachResendPurgesAndWaitsThePreDelayAgain) {
  sim.QueueFault(TFault::Negative(0x21));
  sim.QueueFault(TFault::Silence());  // the late answer to the first sending must not count
  EXPECT_EQ(SendKwpRequest({0x3E, 0x01}, 0, 60), kwpNoResponse);
  const auto frames = sim.Frames();
  ASSERT_EQ(frames.size(), 2u);
  // The pre-delay is waited before the second sending as well, so at least 60 ms lie between the
  // frames.
  EXPECT_GE(Ms(frames[1].Start - frames[0].End), 60);
}

TEST_F(KwpTest, AfterFiveRepeatsAnyRefusalEndsTheCallAsTooMany) {
  sim.QueueFault(TFault::Negative(0x21), 5);
  // Code 22 alone would end a call as kwpNegativeResponse; as the answer to the sixth sending it
  // gives way to the spent repeat count.
  sim.QueueFault(TFault::Negative(0x22));
  EXPECT_EQ(SendKwpRequest({0x3E, 0x01}, 0, 0), kwpTooManyRepeats);
  EXPECT_EQ(sim.Frames().size(), 6u);
  EXPECT_EQ(Answer(), (TBytes{0x7F, 0x3E, 0x22}));
}

TEST_F(KwpTest, ResponsePendingWaitsAgainWithoutSending) {
  sim.QueueFault(TFault::Pending(1));
  EXPECT_EQ(SendKwpRequest({0x3E, 0x01}, 0, 0), kwpOk);
  EXPECT_EQ(sim.Frames().size(), 1u);
  EXPECT_EQ(Answer(), TBytes{0x7E});

  sim.ClearLog();
  // Up to five pending answers are waited out; the sixth ends the call, still with a single frame
  // sent.
  sim.QueueFault(TFault::Pending(5));
  EXPECT_EQ(SendKwpRequest({0x3E, 0x01}, 0, 0), kwpOk);
  sim.ClearLog();
  sim.QueueFault(TFault::Pending(6));
  EXPECT_EQ(SendKwpRequest({0x3E, 0x01}, 0, 0), kwpTooManyRepeats);
  EXPECT_EQ(sim.Frames().size(), 1u);
  EXPECT_EQ(Answer(), (TBytes{0x7F, 0x3E, 0x78}));
}

TEST_F(KwpTest, StartCommunicationRepeatsItsWakeUp) {
  sim.QueueFault(TFault::Negative(0x21));
  EXPECT_EQ(SendKwpRequest({0x81}, 0, 0), kwpOk);
  const auto frames = sim.Frames();
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_TRUE(frames[1].WakeUp);
  // The silence of 350 + 25 + 25 ms, less half a millisecond of tolerance, shows that the idle
  // time and break came again before the second frame.
  EXPECT_GE(Ms(frames[1].SilenceBefore), 399.5);
}

TEST_F(KwpTest, WhereTheNegativeResponseCodeStands) {
  struct Case {
    TBytes reply;
    int32_t result;
    size_t sendings;
  };
  // The request's service is 3E. The code is byte 2 when byte 1 repeats the service and a third
  // byte exists; otherwise byte 1 is taken as the code.
  const Case cases[] = {
      {{0x7F, 0x3E, 0x22}, kwpNegativeResponse, 1},
      {{0x7F, 0x21}, kwpOk, 2},                      // [7F code]: busy, sent again
      {{0x7F, 0x31, 0x22}, kwpNegativeResponse, 1},  // byte 1 is not the SID: it is the code
      {{0x7F, 0x21, 0x22}, kwpOk, 2},                // so a busy code there is sent again
      {{0x7F, 0x3E}, kwpNegativeResponse, 1},        // the SID standing as the code
      {{0x7F}, kwpUnexpectedResponse, 1},            // no code at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.reply));
    sim.ClearLog();
    // A single fault is queued, so a second sending gets the normal answer: kwpOk with two
    // sendings.
    sim.QueueFault(TFault::Reply(c.reply));
    EXPECT_EQ(SendKwpRequest({0x3E, 0x01}, 0, 0), c.result);
    EXPECT_EQ(sim.Frames().size(), c.sendings);
    // After kwpOk the buffer holds the answer to the repeated request, not this reply.
    if (c.result == kwpNegativeResponse) {
      EXPECT_EQ(Answer(), c.reply);
    }
  }
}

TEST_F(KwpTest, PositiveAnswerOfAnotherServiceIsUnexpected) {
  // The positive answer to 1A starts with 1A + 40 = 5A, while 61 belongs to service 21. The data
  // stay readable all the same.
  sim.QueueFault(TFault::Reply({0x61, 0x80}));
  EXPECT_EQ(SendKwpRequest({0x1A, 0x80}, 0, 0), kwpUnexpectedResponse);
  EXPECT_EQ(Answer(), (TBytes{0x61, 0x80}));
  sim.QueueFault(TFault::Reply({0x5A, 0x80, 0x01}));
  EXPECT_EQ(SendKwpRequest({0x1A, 0x80}, 0, 0), kwpOk);
}

TEST_F(KwpTest, StrayBytesBeforeARequestArePurged) {
  // These bytes look like the start of a frame with three data bytes. Left in the queue, they
  // would be read ahead of the request's echo and answer; the pause lets them arrive before the
  // purge.
  sim.SendRaw({0x83, 0xF1, 0x10, 0x61});
  Sleep(50);
  EXPECT_EQ(SendKwpRequest({0x3E, 0x01}, 0, 0), kwpOk);
  EXPECT_EQ(Answer(), TBytes{0x7E});
}
