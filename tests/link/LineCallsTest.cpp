// Line states in their order and timing: the wake-up's break, the modem lines. A
// pseudo-terminal carries neither, so this program watches the port's calls on their
// way to the system (they still take place) and the simulator times the frame.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <cstdarg>
#include <mutex>
#include <vector>

#include "link/BusyDelay.h"
#include "link/Kwp.h"
#include "support/LinkFixture.h"

using namespace qv;
using Clock = std::chrono::steady_clock;

namespace {

struct TLineCall {
  unsigned long request;
  Clock::time_point time;
  int lines;  // the modem-line bits of TIOCMBIS and TIOCMBIC
};

std::mutex callsMutex;
std::vector<TLineCall> calls;

std::vector<TLineCall> TakeCalls() {
  std::lock_guard lock(callsMutex);
  return std::exchange(calls, {});
}

}  // namespace

extern "C" int ioctl(int fd, unsigned long request, ...) noexcept {
  va_list ap;
  va_start(ap, request);
  void* arg = va_arg(ap, void*);
  va_end(ap);
  if (request == TIOCSBRK || request == TIOCCBRK || request == TCFLSH || request == TIOCMBIS || request == TIOCMBIC) {
    const bool lines = request == TIOCMBIS || request == TIOCMBIC;
    std::lock_guard lock(callsMutex);
    calls.push_back({request, Clock::now(), lines ? *static_cast<const int*>(arg) : 0});
  }
  using TIoctl = int (*)(int, unsigned long, ...);
  static const TIoctl next = reinterpret_cast<TIoctl>(dlsym(RTLD_NEXT, "ioctl"));
  return next(fd, request, arg);
}

namespace {

class LineCallsTest : public test::LinkFixture {};

// The calls of one kind, in order.
std::vector<TLineCall> Only(const std::vector<TLineCall>& all, std::initializer_list<unsigned long> requests) {
  std::vector<TLineCall> some;
  for (const TLineCall& c : all)
    if (std::find(requests.begin(), requests.end(), c.request) != requests.end()) some.push_back(c);
  return some;
}

}  // namespace

// The wake-up's phases as the line sees them: purge, 350 ms idle (after the 1 ms
// pre-delay), 25 ms low, 25 ms high, purge, then the frame at once. The pulse must hold
// 25 +- 2 ms; a busy machine can only stretch a phase, so a stretched try is repeated
// and one clean try out of a few is required, while a wrong length fails every try.
TEST_F(LineCallsTest, WakeUpIdlesBreaksAndReleasesForTheirExactTimes) {
  CalibrateDelay();
  struct TPhases {
    double idle = 0, low = 0, high = 0, toFrame = 0;
  };
  const auto within = [](double ms, double want, double tolerance) {
    return ms >= want - tolerance && ms <= want + tolerance;
  };
  TPhases p;
  bool clean = false;
  for (int attempt = 0; attempt < 5 && !clean; ++attempt) {
    SCOPED_TRACE(attempt);
    CloseComPort();
    sim::TKlineSim asleep;
    settings.Set("Ports", "COM1", QString::fromStdString(asleep.Path()));
    ASSERT_EQ(OpenComPort(1), 0);
    SetComTimeouts(0, 5, 100);
    ASSERT_EQ(SetComParams(10400, 8, 0, 1), 0);
    TakeCalls();
    ASSERT_EQ(SendKwpRequest({0x81}, 0, 1), kwpOk);
    const std::vector<TLineCall> c = Only(TakeCalls(), {TIOCSBRK, TIOCCBRK, TCFLSH});
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[0].request, static_cast<unsigned long>(TCFLSH));
    EXPECT_EQ(c[1].request, static_cast<unsigned long>(TIOCSBRK));
    EXPECT_EQ(c[2].request, static_cast<unsigned long>(TIOCCBRK));
    EXPECT_EQ(c[3].request, static_cast<unsigned long>(TCFLSH));
    const auto frames = asleep.Frames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_GE(frames[0].Start, c[3].time);
    p = {Ms(c[1].time - c[0].time),
         Ms(c[2].time - c[1].time),
         Ms(c[3].time - c[2].time),
         Ms(frames[0].Start - c[3].time)};
    // Never shorter, whatever the load.
    EXPECT_GE(p.idle, 1 + 350);
    EXPECT_GE(p.low, 23);
    EXPECT_GE(p.high, 23);
    clean = within(p.idle, 1 + 350 + 2, 3) && within(p.low, 25, 2) && within(p.high, 25, 2) && p.toFrame < 20;
  }
  EXPECT_TRUE(clean) << "idle " << p.idle << " ms, low " << p.low << " ms, high " << p.high << " ms, frame after "
                     << p.toFrame << " ms";
}

// A pending answer is awaited as it stands: no purge (it would drop the answer on its
// way) and no pre-delay before each wait, only the one before the sending.
TEST_F(LineCallsTest, ResponsePendingWaitsWithoutPurgeOrPreDelay) {
  sim.SetAwake();
  sim.QueueFault(sim::TFault::Pending(3));
  TakeCalls();
  const auto t0 = Clock::now();
  ASSERT_EQ(SendKwpRequest({0x3E, 0x01}, 0, 150), kwpOk);
  const double took = MsSince(t0);
  EXPECT_EQ(Only(TakeCalls(), {TCFLSH}).size(), 1u);
  EXPECT_EQ(sim.Frames().size(), 1u);
  // 150 ms pre-delay and four answers 25 ms apart; one more pre-delay per wait would
  // add 450 ms.
  EXPECT_GE(took, 150 + 4 * 25);
  EXPECT_LT(took, 150 + 4 * 25 + 300);
}

TEST_F(LineCallsTest, OnlyTheLoneStartCommunicationWakes) {
  sim.SetAwake();
  TakeCalls();
  SendKwpRequest({0x81, 0x00}, 0, 0);
  SendKwpRequest({0x3E, 0x01}, 0, 0);
  EXPECT_TRUE(Only(TakeCalls(), {TIOCSBRK, TIOCCBRK}).empty());
}

TEST_F(LineCallsTest, AnUnknownHeaderFormatStillPurgesFirst) {
  TakeCalls();
  EXPECT_EQ(SendKwpRequest({0x3E, 0x01}, 5, 0), kwpBadHeaderFormat);
  const std::vector<TLineCall> c = Only(TakeCalls(), {TCFLSH});
  EXPECT_EQ(c.size(), 1u);
}

TEST_F(LineCallsTest, ParamsRaiseRtsAndDropDtrAndCloseDropsRtsThenDtr) {
  TakeCalls();
  SetComParams(10400, 8, 0, 1);
  std::vector<TLineCall> c = Only(TakeCalls(), {TIOCMBIS, TIOCMBIC});
  ASSERT_EQ(c.size(), 2u);
  EXPECT_EQ(c[0].request, static_cast<unsigned long>(TIOCMBIS));
  EXPECT_EQ(c[0].lines, TIOCM_RTS);
  EXPECT_EQ(c[1].request, static_cast<unsigned long>(TIOCMBIC));
  EXPECT_EQ(c[1].lines, TIOCM_DTR);

  CloseComPort();
  c = Only(TakeCalls(), {TIOCMBIS, TIOCMBIC});
  ASSERT_EQ(c.size(), 2u);
  EXPECT_EQ(c[0].request, static_cast<unsigned long>(TIOCMBIC));
  EXPECT_EQ(c[0].lines, TIOCM_RTS);
  EXPECT_EQ(c[1].request, static_cast<unsigned long>(TIOCMBIC));
  EXPECT_EQ(c[1].lines, TIOCM_DTR);
  CloseComPort();  // closed: nothing more
  EXPECT_TRUE(TakeCalls().empty());
}
