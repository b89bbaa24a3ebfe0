// The simulator's own behaviour as a controller, seen through the request engine
// and, where the engine cannot misbehave, through a bare serial port.

#include <gtest/gtest.h>

#include <thread>

#include "link/Kwp.h"
#include "platform/Clock.h"
#include "platform/SerialPort.h"
#include "support/LinkFixture.h"

using namespace qv;
using namespace std::chrono_literals;
using sim::TBytes;
using sim::TFault;
using sim::TSimState;

namespace {

class KlineSimTest : public test::LinkFixture {};

// Writes a raw frame and collects what comes back within 300 ms, echo included.
TBytes Exchange(TSerialPort& port, const TBytes& frame) {
  port.Write(frame.data(), frame.size());
  TBytes got(64);
  port.SetTimeouts({0, 0, 300});
  const int n = port.Read(got.data(), got.size());
  // A failed read or one that times out with nothing leaves an empty vector, so callers can
  // compare sizes without a separate error path.
  got.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return got;
}

}  // namespace

// The tester-present request [3E 01] is the probe: silence means asleep, kwpOk means awake. It
// runs before the wake-up [81], after it, and again after [82] has put the controller back to
// sleep.
TEST_F(KlineSimTest, AsleepItAnswersOnlyAWakeUp) {
  EXPECT_FALSE(sim.State().Awake);
  EXPECT_EQ(SendKwpRequest({0x3E, 0x01}, 0, 0), kwpNoResponse);
  EXPECT_EQ(SendKwpRequest({0x81}, 0, 0), kwpOk);
  EXPECT_TRUE(sim.State().Awake);
  EXPECT_EQ(SendKwpRequest({0x3E, 0x01}, 0, 0), kwpOk);
  EXPECT_EQ(SendKwpRequest({0x82}, 0, 0), kwpOk);
  EXPECT_FALSE(sim.State().Awake);
  EXPECT_EQ(SendKwpRequest({0x3E, 0x01}, 0, 0), kwpNoResponse);
}

TEST_F(KlineSimTest, StartCommunicationWithoutTheIdleLineDoesNotWakeIt) {
  // The engine's port gives way to a bare one on the same path, so that a raw frame can be sent at
  // a chosen moment.
  CloseComPort();
  TSerialPort port;
  ASSERT_TRUE(port.Open(sim.Path()));
  port.SetLine(10400, 8, TParity::None, TStopBits::One);
  // The last byte is the sum of the others modulo 256: 81 + 10 + F1 + 81 = 203 hex, so 03.
  const TBytes start{0x81, 0x10, 0xF1, 0x81, 0x03};
  sim.SendRaw({0x00});  // line activity, well within 300 ms of the frame
  uint8_t noise = 0xFF;
  port.SetTimeouts({0, 0, 300});
  // The stray byte is read here so that it does not count as part of the echo below.
  ASSERT_EQ(port.Read(&noise, 1), 1);
  EXPECT_EQ(Exchange(port, start).size(), 5u);  // the echo only
  // With 320 ms of silence the line has been idle for longer than 300 ms, and the very same frame
  // now wakes the controller.
  std::this_thread::sleep_for(320ms);
  TBytes answer = Exchange(port, start);
  // Stops the test on a short answer, because the next line skips the five echo bytes by iterator.
  ASSERT_EQ(answer.size(), 5u + 7);
  EXPECT_EQ(TBytes(answer.begin() + 5, answer.end()), (TBytes{0x83, 0xF1, 0x10, 0xC1, 0x6B, 0x8F, 0x3F}));
  // A frame with a wrong checksum is not answered.
  EXPECT_EQ(Exchange(port, {0x82, 0x10, 0xF1, 0x3E, 0x01, 0xC3}).size(), 6u);
}

TEST_F(KlineSimTest, ItListensOnlyAtItsOwnSpeed) {
  sim.SetAwake();
  ASSERT_EQ(SetComParams(57600, 8, 0, 1), 0);
  EXPECT_EQ(SendKwpRequest({0x3E, 0x01}, 0, 0), kwpNoResponse);
  ASSERT_EQ(SetComParams(10400, 8, 0, 1), 0);
  EXPECT_EQ(SendKwpRequest({0x3E, 0x01}, 0, 0), kwpOk);
  EXPECT_EQ(sim.Frames().back().Baud, 10400u);
}

TEST_F(KlineSimTest, ARuleCanSwitchTheSpeedAndEndingTheSessionSwitchesBack) {
  sim.AddRule({{0x10, 0x81, 0x39}, 3, [](const TBytes&, TSimState& s) -> std::optional<TBytes> {
                 s.InSession = true;
                 s.Baud = 57600;
                 return TBytes{0x50, 0x81};
               }});
  sim.SetAwake();
  // This answer has to reach a host that is still at 10400 baud. The next probe goes out at 10400
  // while the controller already listens at 57600, so it is not heard.
  ASSERT_EQ(SendKwpRequest({0x10, 0x81, 0x39}, 0, 0), kwpOk);
  EXPECT_TRUE(sim.State().InSession);
  EXPECT_EQ(SendKwpRequest({0x3E, 0x01}, 0, 0), kwpNoResponse);
  SetComParams(57600, 8, 0, 1);
  SetComTimeouts(0, 3, 100);
  EXPECT_EQ(SendKwpRequest({0x3E, 0x01}, 0, 0), kwpOk);
  // Ending the session is answered while the host is still at 57600; only then does the host
  // follow the controller back to 10400, which the closing [82] confirms.
  EXPECT_EQ(SendKwpRequest({0x20}, 0, 0), kwpOk);
  EXPECT_FALSE(sim.State().InSession);
  EXPECT_EQ(sim.State().Baud, 10400u);
  SetComParams(10400, 8, 0, 1);
  EXPECT_EQ(SendKwpRequest({0x82}, 0, 0), kwpOk);
}

TEST_F(KlineSimTest, ItFallsAsleepAfterP3maxWithoutARequest) {
  sim.SetP3Max(150);
  sim.SetAwake();
  EXPECT_EQ(SendKwpRequest({0x3E, 0x01}, 0, 0), kwpOk);
  // The pause of 250 ms outlasts the limit of 150 ms. The answered request before it shows that
  // silence, not a failed start, put the controller to sleep.
  Sleep(250);
  EXPECT_FALSE(sim.State().Awake);
  EXPECT_EQ(SendKwpRequest({0x3E, 0x01}, 0, 0), kwpNoResponse);
}

TEST_F(KlineSimTest, UnknownServicesAndOtherAddresses) {
  sim.SetAwake();
  EXPECT_EQ(SendKwpRequest({0x19, 0x02}, 0, 0), kwpNegativeResponse);
  EXPECT_EQ(Answer(), (TBytes{0x7F, 0x19, 0x11}));
  // Nothing answers at 0x11, since this simulator's address is 0x10.
  KwpTargetAddr = 0x11;
  EXPECT_EQ(SendKwpRequest({0x3E, 0x01}, 0, 0), kwpNoResponse);
  EXPECT_EQ(SendKwpRequest({0x3E, 0x01}, 1, 0), kwpOk);  // no addresses: taken
}

TEST_F(KlineSimTest, AnswerComesAfterP2AndPacedBytesTakeTheirLineTime) {
  sim.SetAwake();
  sim.SetP2(40);
  auto t0 = Clock::now();
  EXPECT_EQ(SendKwpRequest({0x3E, 0x01}, 0, 0), kwpOk);
  EXPECT_GE(MsSince(t0), 40);
  sim.SetP2(0);
  sim.SetPacing(true);
  // Sixty data bytes still fit the six-bit length of the format byte (at most 63); three header
  // bytes and the checksum make 64. The first byte is 0x21 + 0x40, so the engine takes it as a
  // positive answer.
  TBytes data(60, 0x00);
  data[0] = 0x61;
  sim.QueueFault(TFault::Reply(data));
  t0 = Clock::now();
  EXPECT_EQ(SendKwpRequest({0x21, 0x01}, 0, 0), kwpOk);
  // 6 echo bytes and a 64-byte answer at about 0.96 ms each.
  EXPECT_GE(MsSince(t0), 70 * 0.95);
  EXPECT_EQ(Answer().size(), 60u);
}

TEST_F(KlineSimTest, PlainHeadersAnswerWithoutAddresses) {
  CloseComPort();
  sim::TSimProfile profile = sim::GenericProfile(0x11, {0xEF, 0x8F});
  profile.Header = sim::TSimHeader::Plain;
  sim::TKlineSim plain(profile);
  plain.SetAwake();
  TSerialPort port;
  ASSERT_TRUE(port.Open(plain.Path()));
  port.SetLine(10400, 8, TParity::None, TStopBits::One);
  const TBytes got = Exchange(port, {0x82, 0x11, 0xF1, 0x3E, 0x01, 0xC3});
  // The echo of six bytes is skipped. The answer has a bare length, one data byte and the checksum
  // 01 + 7E = 7F.
  EXPECT_EQ(TBytes(got.begin() + 6, got.end()), (TBytes{0x01, 0x7E, 0x7F}));
}

TEST_F(KlineSimTest, ShortPositiveAnswersKeepTheirFirstBytes) {
  sim.SetAwake();
  sim.QueueFault(TFault::ShortPositive(1));
  EXPECT_EQ(SendKwpRequest({0x10, 0x81}, 0, 0), kwpOk);
  EXPECT_EQ(Answer(), TBytes{0x50});
}
