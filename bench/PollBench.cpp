// A full poll run of each diagnostic window against its simulated controller, bytes
// paced at the line's real speed and answered after 25 ms, with seven expanded graphs:
// samples per second against the timer's rate, and the window's own processor time
// per sample (the user-interface thread only; the simulator runs in its own).

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <memory>

#include "diag/DiagM797E2.h"
#include "diag/DiagMP7E2.h"
#include "diag/DiagMP7E3.h"
#include "diag/DiagVKT.h"
#include "graph/FrmGraph.h"
#include "link/ComPort.h"
#include "sim/KlineSim.h"
#include "sim/SimControllers.h"
#include "WindowBench.h"

namespace {

using namespace qv;
using bench::Make;
using bench::RunFor;
using bench::RunUntil;

double ThreadCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// The window is declared after the simulated line and so is destroyed before it. make is a plain
// function pointer, so the lambdas passed in must capture nothing.
void Run(const char* name, sim::TEcuType type, std::unique_ptr<TDiagForm> (*make)(), bool converters, int seconds) {
  auto c = sim::MakeController(type);
  sim::TKlineSim line(std::move(c.Profile));
  line.SetPacing(true);
  line.SetP2(25);
  // Done before the window is made, so that it finds this run's line when it connects.
  bench::PointCom1At(line.Path());

  std::unique_ptr<TDiagForm> w = make();
  w->resize(1000, 1000);
  w->show();
  // Keeps the event loop running while it waits, because the window connects from its own event
  // handling.
  if (!RunUntil([&] { return w->Session().Connected(); }, 20000)) {
    std::printf("%-8s no connection\n", name);
    return;
  }
  int expanded = 0;
  for (TfrmGraph* g : w->Graphs) expanded += g->Expanded ? 1 : 0;
  // Switched on ahead of the settling time and the starting counts, so the change itself is not
  // measured.
  if (converters) w->miADC->trigger();
  RunFor(500);

  // The counts from here on are differences, so samples taken while connecting do not matter.
  const int records0 = w->Recording().RecordCount;
  const uint32_t ticks0 = w->Session().TimerTicks();
  const double cpu0 = ThreadCpuMs();
  QElapsedTimer t;
  t.start();
  RunFor(seconds * 1000);
  // The time really elapsed is used, not the time asked for: a handler that blocks can hold the
  // event loop past its end.
  const double wall = static_cast<double>(t.elapsed()) / 1000.0;
  const double cpu = ThreadCpuMs() - cpu0;
  const int samples = w->Recording().RecordCount - records0;
  // Unsigned subtraction gives the right difference even if the counter wraps in between.
  const uint32_t ticks = w->Session().TimerTicks() - ticks0;
  const int interval = w->Profile().TimerIntervalMs;
  // The percentage compares samples with timer periods: 45 samples in 10 s at a 200 ms interval
  // are 4.5 of 5 per second, or 90%. With no samples the time per sample prints as 0 instead of
  // dividing by zero.
  std::printf(
      "%-8s %-11s timer %3d ms (%4.1f ticks/s): %5.2f ticks/s, %5.2f samples/s, %3.0f%% of the timer's rate; "
      "%.2f ms of own processor time per sample; %d graphs expanded\n",
      name,
      converters ? "+converter" : "",
      interval,
      1000.0 / interval,
      ticks / wall,
      samples / wall,
      100.0 * samples / wall * interval / 1000.0,
      samples ? cpu / samples : 0.0,
      expanded);
  // The window closes while the port is still open; the port is then released for the next run.
  w->close();
  CloseComPort();
}

}  // namespace

int main(int argc, char** argv) {
  const bench::TBenchApp app(argc, argv);
  // Read after the application is built, which removes the arguments Qt takes for itself. No
  // argument gives 10 s; text that is not a number, zero or a negative number gives 1 s.
  const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
  std::printf(
      "Poll run of %d s per window against the simulator: bytes paced at the line's speed, answers after 25 ms\n",
      seconds);
  // All four windows run without the converter first, then again with it, each time with a new
  // simulator and a new window.
  for (bool adc : {false, true}) {
    Run(
        "VKT", sim::TEcuType::VKT, [] { return Make(FormDiagVKT); }, adc, seconds);
    Run(
        "MP7E2", sim::TEcuType::MP7E2, [] { return Make(FormDiagMP7E2); }, adc, seconds);
    Run(
        "MP7E3", sim::TEcuType::MP7E3, [] { return Make(FormDiagMP7E3); }, adc, seconds);
    Run(
        "M797E2", sim::TEcuType::M797E2, [] { return Make(FormDiagM797E2); }, adc, seconds);
  }
  return 0;
}
