// The port operations of the link over a pseudo-terminal that COM1 points at.

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "link/BusyDelay.h"
#include "link/ComPort.h"
#include "platform/SerialPort.h"
#include "sim/KlineSim.h"
#include "support/TempSettings.h"

using namespace qv;
using qv::sim::TKlineSim;

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

class ComPortTest : public ::testing::Test {
 protected:
  void SetUp() override { settings.Set("Ports", "COM1", QString::fromStdString(sim.Path())); }
  void TearDown() override { CloseComPort(); }
  // The device is free when another opener gets it.
  bool DeviceFree() {
    TSerialPort probe;
    return probe.Open(sim.Path());
  }
  test::TempSettings settings;
  TKlineSim sim;
};

}  // namespace

TEST_F(ComPortTest, OpenGivesItsResultCodes) {
  settings.Set("Ports", "COM8", QString::fromStdString(sim.Path()));
  settings.Set("Ports", "COM9", QString::fromStdString(sim.Path()));
  settings.Set("Ports", "COM0", QString::fromStdString(sim.Path()));
  EXPECT_EQ(OpenComPort(0), -2);
  EXPECT_EQ(OpenComPort(9), -2);
  EXPECT_FALSE(ComPortOpen);
  EXPECT_TRUE(DeviceFree());  // refused without touching the device

  EXPECT_EQ(OpenComPort(8), 0);
  EXPECT_TRUE(ComPortOpen);
  CloseComPort();
  EXPECT_EQ(OpenComPort(1), 0);
  EXPECT_EQ(OpenComPort(1), -1);
  EXPECT_TRUE(ComPortOpen);
  // The open port is left as it was and still works.
  SetComTimeouts(0, 5, 100);
  WriteComByte(0x5A);
  EXPECT_EQ(ReadComByte(), 0x5A);
}

// A port that cannot be opened gives -4 and stays closed; its message names the
// device that COMn stands for and why.
TEST_F(ComPortTest, PortThatCannotBeOpenedGivesMinus4AndStaysClosed) {
  const QString first = QStringLiteral("Не удалось открыть порт COM%1. Выберите другой порт.");
  settings.Set("Ports", "COM2", "/dev/nonexistent-k-line");
  EXPECT_EQ(OpenComPort(2), -4);
  EXPECT_FALSE(ComPortOpen);
  EXPECT_EQ(OpenComPortFailureText(), first.arg(2) + "\n/dev/nonexistent-k-line: нет такого устройства");

  TSerialPort otherProgram;
  ASSERT_TRUE(otherProgram.Open(sim.Path()));
  EXPECT_EQ(OpenComPort(1), -4);
  EXPECT_FALSE(ComPortOpen);
  EXPECT_EQ(OpenComPortFailureText(),
            first.arg(1) + "\n" + QString::fromStdString(sim.Path()) + ": занят другой программой");
  otherProgram.Close();
  EXPECT_EQ(OpenComPort(1), 0);

  // No device is tried for a number outside 1..8.
  CloseComPort();
  EXPECT_EQ(OpenComPort(9), -2);
  EXPECT_EQ(OpenComPortFailureText(), first.arg(9));
}

// The reason each system error gives in the message.
TEST(ComPort, FailureTextNamesTheReason) {
  const std::pair<int, QString> cases[] = {
      {ENOENT, "нет такого устройства"},
      {EIO, "нет такого устройства"},
      {EACCES, "нет прав доступа (пользователь должен состоять в группе dialout)"},
      {EBUSY, "занят другой программой"},
      {EWOULDBLOCK, "занят другой программой"},
      {ENOTTY, "не последовательный порт"},
      {EINVAL, QString::fromLocal8Bit(std::strerror(EINVAL))},  // the system's own words
  };
  for (const auto& [err, reason] : cases) {
    SCOPED_TRACE(err);
    EXPECT_EQ(OpenComPortFailureText(2, "/dev/ttyUSB0", err),
              "Не удалось открыть порт COM2. Выберите другой порт.\n/dev/ttyUSB0: " + reason);
  }
}

TEST_F(ComPortTest, CloseReleasesTheDeviceAndDoesNothingWhenClosed) {
  CloseComPort();
  EXPECT_FALSE(ComPortOpen);
  ASSERT_EQ(OpenComPort(1), 0);
  EXPECT_FALSE(DeviceFree());
  CloseComPort();
  EXPECT_FALSE(ComPortOpen);
  EXPECT_TRUE(DeviceFree());
  CloseComPort();
  EXPECT_FALSE(ComPortOpen);
}

TEST_F(ComPortTest, ParamsGiveARaw8N1LineAtTheAskedRate) {
  ASSERT_EQ(OpenComPort(1), 0);
  for (uint32_t baud : {10400u, 57600u}) {
    EXPECT_EQ(SetComParams(baud, 8, 0, 1), 0);
    const sim::TLineSettings line = sim.Line();
    EXPECT_EQ(line.Baud, baud);
    EXPECT_TRUE(line.AnyRate);
    EXPECT_EQ(line.DataBits, 8);
    EXPECT_FALSE(line.Parity);
    EXPECT_FALSE(line.TwoStopBits);
    EXPECT_FALSE(line.HardwareFlow || line.SoftwareFlow);
    EXPECT_TRUE(line.Raw);
  }
  EXPECT_EQ(SetComParams(10400, 8, 0, 2), 0);
  EXPECT_TRUE(sim.Line().TwoStopBits);
  EXPECT_EQ(SetComParams(0, 8, 0, 1), -2);
  // Any other stop-bit value asks for one and a half, which cannot be set: refused,
  // and the line stays as it was.
  for (uint32_t stopBits : {0u, 3u}) {
    EXPECT_EQ(SetComParams(57600, 8, 0, stopBits), -2);
    EXPECT_EQ(sim.Line().Baud, 10400u);
    EXPECT_TRUE(sim.Line().TwoStopBits);
  }
  CloseComPort();
  EXPECT_EQ(SetComParams(10400, 8, 0, 1), -1);
}

TEST_F(ComPortTest, TimeoutsRoundTripWithTheWriteTimeoutsFixed) {
  ASSERT_EQ(OpenComPort(1), 0);
  SetComTimeouts(0, 5, 100);
  TComTimeouts t;
  GetComTimeouts(t);
  EXPECT_EQ(t, (TComTimeouts{0, 5, 100, 100, 100}));
  SetComTimeouts(7, 3, 1);
  GetComTimeouts(t);
  EXPECT_EQ(t, (TComTimeouts{7, 3, 1, 100, 100}));
}

TEST_F(ComPortTest, ReadsWaitTheirTimeoutsAndGiveWhatCame) {
  ASSERT_EQ(OpenComPort(1), 0);
  SetComTimeouts(0, 5, 100);
  auto t0 = Clock::now();
  EXPECT_EQ(ReadComByte(), -1);
  EXPECT_GE(MsSince(t0), 104.5);
  EXPECT_LT(MsSince(t0), 400);

  sim.SendRaw({0x00, 0xFF, 0x7F});
  EXPECT_EQ(ReadComByte(), 0x00);
  EXPECT_EQ(ReadComByte(), 0xFF);
  uint8_t buf[256];
  SetComTimeouts(0, 0, 1);
  t0 = Clock::now();
  EXPECT_EQ(ReadComBlock(256, buf), 1);
  EXPECT_EQ(buf[0], 0x7F);
  EXPECT_LT(MsSince(t0), 100);
}

TEST_F(ComPortTest, PurgeEmptiesTheInputQueue) {
  ASSERT_EQ(OpenComPort(1), 0);
  SetComTimeouts(0, 5, 100);
  sim.SendRaw({1, 2, 3});
  EXPECT_EQ(ReadComByte(), 1);  // the rest has arrived by now
  PurgeComPort();
  EXPECT_EQ(ReadComByte(), -1);
}

TEST(ComPort, OperationsOnAClosedPortDoNothing) {
  ASSERT_FALSE(ComPortOpen);
  uint8_t buf[4];
  SetComTimeouts(0, 5, 100);
  TComTimeouts t{1, 2, 3, 4, 5};
  GetComTimeouts(t);
  EXPECT_EQ(t, (TComTimeouts{1, 2, 3, 4, 5}));
  WriteComByte(1);
  SetComBreak(true);
  SetComBreak(false);
  PurgeComPort();
  SetComLines(true, true);
  EXPECT_EQ(ReadComByte(), -1);
  EXPECT_EQ(ReadComBlock(4, buf), -1);
  EXPECT_EQ(SetComParams(10400, 8, 0, 1), -1);
}

TEST(BusyDelay, CalibrationMarksThePortClosedAndMeasuresTheLoop) {
  ComPortOpen = true;
  CalibrateDelay();
  EXPECT_FALSE(ComPortOpen);
  EXPECT_GT(DelayLoopsPer40us, 0u);
}

// The precision itself (25 +- 1 ms) is a figure of the benchmark; here only
// plainly wrong waits are caught.
TEST(BusyDelay, SpinsForItsUnitsOf40Microseconds) {
  CalibrateDelay();
  for (int32_t units : {0, -5}) {
    const auto t0 = Clock::now();
    BusyDelay(units);
    EXPECT_LT(MsSince(t0), 5);
  }
  auto t0 = Clock::now();
  BusyDelay(625);
  EXPECT_GE(MsSince(t0), 25);
  EXPECT_LT(MsSince(t0), 200);
  t0 = Clock::now();
  BusyDelay(1);
  EXPECT_GE(MsSince(t0), 0.04);
  EXPECT_LT(MsSince(t0), 50);
}
