// The serial port against a real pseudo-terminal, the simulator on the other end.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/Clock.h"
#include "platform/PortNames.h"
#include "platform/SerialPort.h"
#include "sim/KlineSim.h"
#include "support/TempSettings.h"

using namespace std::chrono_literals;
using qv::TSerialPort;
using qv::TSerialTimeouts;
using qv::sim::TBytes;
using qv::sim::TKlineSim;

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

class SerialPortTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(port.Open(sim.Path())); }
  TKlineSim sim;  // asleep: it answers nothing, the adapter echoes what is written
  TSerialPort port;
};

}  // namespace

struct TimeoutCase {
  TSerialTimeouts timeouts;
  size_t count;
  double expectMs;
};

// Machines running the suite are shared: the lower bound is what the timeout
// promises, the upper one only catches a wait that is plainly wrong.
TEST_F(SerialPortTest, SilentReadWaitsMultiplierTimesCountPlusConstant) {
  const TimeoutCase cases[] = {
      {{0, 5, 100}, 1, 105},     // one awaited byte at 10400 baud
      {{0, 5, 100}, 256, 1380},  // a whole block really waits the whole deadline
      {{0, 3, 100}, 1, 103},     // 57600 baud
      {{0, 0, 1}, 256, 1},       // the drain after the wake-up
  };
  for (const TimeoutCase& c : cases) {
    SCOPED_TRACE(c.count);
    port.SetTimeouts(c.timeouts);
    uint8_t buf[256];
    const auto t0 = Clock::now();
    EXPECT_EQ(port.Read(buf, c.count), 0);
    const double ms = MsSince(t0);
    EXPECT_GE(ms, c.expectMs - 0.5);
    EXPECT_LT(ms, c.expectMs + 300);
  }
}

TEST_F(SerialPortTest, ReadReturnsAsSoonAsAllBytesAreThereElseWithWhatCame) {
  port.SetTimeouts({0, 5, 100});
  uint8_t buf[8] = {};
  sim.SendRaw({0x11, 0x22, 0x33});
  auto t0 = Clock::now();
  ASSERT_EQ(port.Read(buf, 3), 3);
  EXPECT_LT(MsSince(t0), 90);
  EXPECT_EQ(buf[0], 0x11);
  EXPECT_EQ(buf[2], 0x33);

  sim.SendRaw({0x44, 0x55});
  t0 = Clock::now();
  ASSERT_EQ(port.Read(buf, 5), 2);
  EXPECT_GE(MsSince(t0), 124.5);
  EXPECT_EQ(buf[1], 0x55);
}

TEST_F(SerialPortTest, IntervalTimeoutEndsAReadAfterTheLastByte) {
  port.SetTimeouts({30, 0, 0});
  sim.SendRaw({1, 2});
  uint8_t buf[10];
  const auto t0 = Clock::now();
  EXPECT_EQ(port.Read(buf, 10), 2);
  EXPECT_LT(MsSince(t0), 500);
}

TEST_F(SerialPortTest, WrittenBytesComeBackAsTheAdaptersEcho) {
  port.SetTimeouts({0, 5, 100, 100, 100});
  const uint8_t frame[] = {0x82, 0x10, 0xF1, 0x3E, 0x01, 0xC2};
  ASSERT_EQ(port.Write(frame, sizeof frame), 6);
  uint8_t echo[6] = {};
  ASSERT_EQ(port.Read(echo, 6), 6);
  EXPECT_EQ(0, memcmp(frame, echo, 6));
}

TEST_F(SerialPortTest, PurgeDropsWhatWaitsInTheInputQueue) {
  port.SetTimeouts({0, 5, 100});
  sim.SendRaw({1, 2, 3, 4});
  std::this_thread::sleep_for(100ms);
  port.Purge();
  uint8_t buf[4];
  EXPECT_EQ(port.Read(buf, 4), 0);
  sim.SendRaw({9});
  ASSERT_EQ(port.Read(buf, 1), 1);
  EXPECT_EQ(buf[0], 9);
}

TEST_F(SerialPortTest, AnyRateIsSetRawWithoutFlowControlAndReadsBack) {
  for (uint32_t baud : {10400u, 57600u, 9600u}) {
    ASSERT_EQ(port.SetLine(baud, 8, qv::TParity::None, qv::TStopBits::One), qv::TLineResult::Ok);
    const qv::sim::TLineSettings line = sim.Line();
    EXPECT_EQ(line.Baud, baud);
    EXPECT_TRUE(line.AnyRate);
    EXPECT_EQ(line.DataBits, 8);
    EXPECT_FALSE(line.Parity);
    EXPECT_FALSE(line.TwoStopBits);
    EXPECT_FALSE(line.HardwareFlow);
    EXPECT_FALSE(line.SoftwareFlow);
    EXPECT_TRUE(line.Raw);
  }
}

// A pseudo-terminal always keeps 8 data bits without parity, so only the stop
// bits and the refusals can be seen here. One and a half stop bits cannot be set:
// refused like any other setting the line cannot take, and the line stays as it was.
TEST_F(SerialPortTest, StopBitsReachTheLineAndRefusedSettingsChangeNothing) {
  ASSERT_EQ(port.SetLine(10400, 8, qv::TParity::None, qv::TStopBits::Two), qv::TLineResult::Ok);
  EXPECT_TRUE(sim.Line().TwoStopBits);
  ASSERT_EQ(port.SetLine(10400, 7, qv::TParity::Odd, qv::TStopBits::One), qv::TLineResult::Ok);
  EXPECT_FALSE(sim.Line().TwoStopBits);
  EXPECT_EQ(port.SetLine(0, 8, qv::TParity::None, qv::TStopBits::One), qv::TLineResult::CannotWrite);
  EXPECT_EQ(port.SetLine(57600, 9, qv::TParity::None, qv::TStopBits::One), qv::TLineResult::CannotWrite);
  EXPECT_EQ(port.SetLine(57600, 8, qv::TParity::None, qv::TStopBits::OneAndHalf), qv::TLineResult::CannotWrite);
  EXPECT_EQ(port.SetLine(57600, 5, qv::TParity::None, qv::TStopBits::OneAndHalf), qv::TLineResult::CannotWrite);
  EXPECT_EQ(sim.Line().Baud, 10400u);
  EXPECT_FALSE(sim.Line().TwoStopBits);
}

// Every error number an open can fail with, as the reason it stands for.
TEST(SerialPortOpen, SystemErrorsStandForTheirReason) {
  using qv::TOpenError;
  const std::pair<int, TOpenError> cases[] = {
      {0, TOpenError::None},
      {ENOENT, TOpenError::NoDevice},
      {ENODEV, TOpenError::NoDevice},
      {ENXIO, TOpenError::NoDevice},
      {EIO, TOpenError::NoDevice},
      {EACCES, TOpenError::NoPermission},
      {EPERM, TOpenError::NoPermission},
      {EBUSY, TOpenError::InUse},
      {EWOULDBLOCK, TOpenError::InUse},
      {ENOTTY, TOpenError::NotTerminal},
      {EINVAL, TOpenError::Other},
  };
  for (const auto& [err, reason] : cases) {
    SCOPED_TRACE(err);
    EXPECT_EQ(qv::OpenErrorOf(err), reason);
  }
}

// Devices that really cannot be opened say why; an open that succeeds clears it.
TEST_F(SerialPortTest, AFailedOpenTellsWhy) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QFile plain(dir.filePath("plain"));
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.close();
  const std::pair<std::string, qv::TOpenError> cases[] = {
      {"/dev/nonexistent-k-line", qv::TOpenError::NoDevice},
      {plain.fileName().toStdString(), qv::TOpenError::NotTerminal},
      {sim.Path(), qv::TOpenError::InUse},  // the fixture's port holds it
  };
  TSerialPort other;
  for (const auto& [path, reason] : cases) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(other.Open(path));
    EXPECT_FALSE(other.IsOpen());
    EXPECT_EQ(qv::OpenErrorOf(other.OpenErrno()), reason);
  }
  port.Close();
  EXPECT_TRUE(other.Open(sim.Path()));
  EXPECT_EQ(other.OpenErrno(), 0);
}

// A device the user may not open. Root may open anything, so the open is tried in a
// child process that gives up root first.
TEST(SerialPortOpen, ADeviceWithoutPermissionSaysSo) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string path = dir.filePath("locked").toStdString();
  const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY, 0);
  ASSERT_GE(fd, 0);
  ::close(fd);
  constexpr int kCannotDropRoot = 100;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    constexpr uid_t kNobody = 65534;
    if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(kCannotDropRoot);
    TSerialPort p;
    ::_exit(p.Open(path) ? 101 : static_cast<int>(qv::OpenErrorOf(p.OpenErrno())));
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == kCannotDropRoot) GTEST_SKIP() << "this machine lets no process give up root";
  EXPECT_EQ(WEXITSTATUS(status), static_cast<int>(qv::TOpenError::NoPermission));
}

TEST_F(SerialPortTest, BreakAndModemLinesThatAPtyLacksDoNoHarm) {
  port.SetBreak(true);
  port.SetBreak(false);
  port.SetRts(true);
  port.SetDtr(false);
  port.SetTimeouts({0, 5, 100, 100, 100});
  const uint8_t b = 0x55;
  EXPECT_EQ(port.Write(&b, 1), 1);
  uint8_t echo = 0;
  EXPECT_EQ(port.Read(&echo, 1), 1);
  EXPECT_EQ(echo, 0x55);
}

TEST_F(SerialPortTest, DeviceIsHeldExclusivelyUntilClosed) {
  TSerialPort other;
  EXPECT_FALSE(other.Open(sim.Path()));
  EXPECT_FALSE(other.IsOpen());
  port.Close();
  EXPECT_TRUE(other.Open(sim.Path()));
  EXPECT_FALSE(port.Open(sim.Path()));
}

TEST(SerialPort, MissingOrNonTerminalDevicesDoNotOpen) {
  TSerialPort port;
  EXPECT_FALSE(port.Open("/dev/nonexistent-serial-device"));
  QTemporaryDir dir;
  const std::string file = dir.filePath("plain").toStdString();
  FILE* f = fopen(file.c_str(), "w");
  ASSERT_NE(f, nullptr);
  fclose(f);
  EXPECT_FALSE(port.Open(file));
  EXPECT_FALSE(port.IsOpen());
}

TEST(SerialPort, EveryOperationOnAClosedPortFailsHarmlessly) {
  TSerialPort port;
  uint8_t buf[4] = {};
  port.SetTimeouts({0, 5, 100, 100, 100});
  EXPECT_EQ(port.Timeouts(), TSerialTimeouts{});
  EXPECT_EQ(port.Read(buf, 4), -1);
  EXPECT_EQ(port.Write(buf, 4), -1);
  EXPECT_EQ(port.SetLine(10400, 8, qv::TParity::None, qv::TStopBits::One), qv::TLineResult::CannotRead);
  port.SetBreak(true);
  port.Purge();
  port.SetRts(false);
  port.SetDtr(false);
  port.Close();
  EXPECT_FALSE(port.IsOpen());
}

TEST(SerialPort, ReadFailsWhenTheOtherEndGoesAway) {
  TSerialPort port;
  {
    TKlineSim sim;
    ASSERT_TRUE(port.Open(sim.Path()));
    port.SetTimeouts({0, 5, 100});
  }
  uint8_t b;
  EXPECT_EQ(port.Read(&b, 1), -1);
}

TEST(PortNames, ComPortsComeFromTheSettingsElseTheSerialDevices) {
  qv::test::TempSettings tmp;
  EXPECT_EQ(qv::ComPortDevice(1), "/dev/ttyS0");
  EXPECT_EQ(qv::ComPortDevice(8), "/dev/ttyS7");
  tmp.Set("Ports", "COM1", "/dev/ttyUSB0");
  EXPECT_EQ(qv::ComPortDevice(1), "/dev/ttyUSB0");
  EXPECT_EQ(qv::ComPortDevice(2), "/dev/ttyS1");
}

TEST(Clock, TickCountFollowsSleep) {
  const uint32_t t0 = qv::GetTickCount();
  qv::Sleep(50);
  const uint32_t elapsed = qv::GetTickCount() - t0;
  EXPECT_GE(elapsed, 49u);  // a millisecond tick may fall either side
  EXPECT_LT(elapsed, 1000u);
}
