// Exchanges per second through the request engine against the simulated controller
// answering at once, the program's own processor time per exchange, and the
// accuracy of the 25 ms wake-up pulse.

#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

#include "link/BusyDelay.h"
#include "link/ComPort.h"
#include "link/Kwp.h"
#include "platform/Settings.h"
#include "sim/KlineSim.h"

namespace {

using Clock = std::chrono::steady_clock;

// Counts the calling thread alone, and time spent blocked adds nothing, so waiting for the line
// does not show up here.
double ThreadCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Needs dataBytes of at least 1, because the first answer byte is always written.
void ExchangeFigures(int dataBytes, int exchanges) {
  qv::sim::TKlineSim sim;
  sim.SetP2(0);
  // No wake-up is sent in this function, so the simulated line has to start out awake.
  sim.SetAwake();
  sim.SetP3Max(0);
  qv::sim::TBytes answer(static_cast<size_t>(dataBytes), 0x5A);
  // A positive answer carries the request's service number plus 0x40: 0x21 becomes 0x61. The 0x01
  // after it repeats the request's parameter when there is room.
  answer[0] = 0x61;
  if (dataBytes > 1) answer[1] = 0x01;
  sim.AddRule(qv::sim::Answer({0x21, 0x01}, answer));
  {
    qv::TRegistry reg;
    reg.OpenKey("Software\\Velmor-Software\\Quorvel\\Ports", true);
    reg.WriteString("COM1", QString::fromStdString(sim.Path()));
  }
  if (qv::OpenComPort(1) != 0) {
    std::fprintf(stderr, "cannot open the simulator's line\n");
    return;
  }
  qv::SetComTimeouts(0, 5, 100);
  qv::SetComParams(10400, 8, 0, 1);
  qv::KwpTargetAddr = 0x10;

  int failed = 0;
  const double cpu0 = ThreadCpuMs();
  const auto t0 = Clock::now();
  // A failed exchange is counted but its time stays in the averages, so the figures are meaningful
  // only beside the failure count.
  for (int i = 0; i < exchanges; ++i)
    if (qv::SendKwpRequest({0x21, 0x01}, 0, 0) != qv::kwpOk) ++failed;
  const double wallMs = Ms(Clock::now() - t0);
  const double cpuMs = ThreadCpuMs() - cpu0;
  qv::CloseComPort();

  // The request is 3 header bytes, 2 data bytes and a checksum. The answer adds 4 bytes to its
  // data, or 5 above 63, where the length no longer fits the 6 bits of the format byte. 52 data
  // bytes make 62 in all, which at 10 bits each take 59.6 ms.
  const int frameBytes = 6 + dataBytes + (dataBytes <= 63 ? 4 : 5);  // request, answer
  std::printf(
      "%3d data bytes: %7.0f exchanges/s, %.3f ms per exchange (%.3f ms of own processor time); "
      "the line itself needs %.1f ms at 10400 baud; %d failed\n",
      dataBytes,
      exchanges / (wallMs / 1e3),
      wallMs / exchanges,
      cpuMs / exchanges,
      frameBytes * 10 / 10.4,
      failed);
}

// Needs at least one pulse, since the smallest and largest times are read from the list. 625 units
// of 40 us make the 25 ms pulse, and calibration has to come first.
void PulseFigures(int pulses) {
  qv::CalibrateDelay();
  std::vector<double> ms;
  for (int i = 0; i < pulses; ++i) {
    const auto t0 = Clock::now();
    qv::BusyDelay(625);
    ms.push_back(Ms(Clock::now() - t0));
  }
  const auto [lo, hi] = std::minmax_element(ms.begin(), ms.end());
  std::printf("BusyDelay(625), %d times: %.3f .. %.3f ms (must stay within 24..26); %u loop passes per 40 us\n",
              pulses,
              *lo,
              *hi,
              qv::DelayLoopsPer40us);
}

}  // namespace

int main() {
  QTemporaryDir settings;
  // Set before the first settings access, so that the simulator's COM1 entry goes to the temporary
  // folder and not among the user's own settings.
  qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
  for (int bytes : {1, 52, 255}) ExchangeFigures(bytes, 2000);
  PulseFigures(40);
  return 0;
}
