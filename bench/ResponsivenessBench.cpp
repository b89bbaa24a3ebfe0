// How long a diagnostic window goes without running its event loop (no paint, no
// answer to the desktop) while the line keeps it waiting, against its simulated
// controller with bytes paced at the line's speed:
// - a Bosch MP7.0 EURO-2 window polling when the controller answers the next 150
//   requests busy (the poll's tries, the session's end, the silent reconnection);
// - the VKT window switching direct control off when the controller answers every
//   request only after four "response pending" answers (the hand-back of every item).
// A 10 ms heartbeat timer stands for the desktop: the longest gap between its
// firings is the longest unpainted stretch. Messages are answered at once, and listed.

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

#include "diag/DiagMP7E2.h"
#include "diag/DiagVKT.h"
#include "link/ComPort.h"
#include "sim/KlineSim.h"
#include "sim/SimControllers.h"
#include "WindowBench.h"
#include "support/ScriptedDialogs.h"

namespace {

using namespace qv;
using bench::Make;
using bench::RunFor;
using bench::RunUntil;

// The longest stretch between two firings of a 10 ms timer while it lives.
class THeartbeat {
 public:
  THeartbeat() {
    clock_.start();
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      const qint64 now = clock_.elapsed();
      longest_ = std::max(longest_, now - last_);
      last_ = now;
    });
    timer_.start(10);
  }
  qint64 LongestMs() const { return std::max(longest_, clock_.elapsed() - last_); }

 private:
  QElapsedTimer clock_;
  QTimer timer_;
  qint64 last_ = 0, longest_ = 0;
};

// The window of `type` on line, online; nullptr when it does not connect.
std::unique_ptr<TDiagForm> OpenOnline(sim::TKlineSim& line, std::unique_ptr<TDiagForm> (*make)()) {
  line.SetPacing(true);
  line.SetP2(25);
  bench::PointCom1At(line.Path());
  std::unique_ptr<TDiagForm> w = make();
  w->resize(1000, 800);
  w->show();
  if (!RunUntil([&] { return w->Session().Connected(); }, 20000)) return nullptr;
  RunFor(500);
  return w;
}

void BusyStorm() {
  test::ScriptedDialogs dialogs;
  auto c = sim::MakeController(sim::TEcuType::MP7E2);
  sim::TKlineSim line(std::move(c.Profile));
  auto w = OpenOnline(line, [] { return Make(FormDiagMP7E2); });
  if (!w) {
    std::printf("MP7E2 busy storm: no connection\n");
    return;
  }
  const THeartbeat beat;
  line.QueueFault(sim::TFault::Negative(0x21), 150);
  QElapsedTimer t;
  t.start();
  // Online again once the storm has passed and the reconnection has succeeded, or
  // off-line with its message.
  RunFor(1000);
  const bool back = RunUntil([&] { return w->Session().PollingOn() || !dialogs.messages.isEmpty(); }, 60000) &&
                    w->Session().Connected();
  std::printf("MP7E2 storm of 150 busy answers: longest unpainted stretch %lld ms over %.1f s%s\n",
              static_cast<long long>(beat.LongestMs()), t.elapsed() / 1000.0, back ? "" : " (not online again)");
  for (const QString& m : dialogs.messages) std::printf("  message: %s\n", m.toUtf8().constData());
  w->close();
  CloseComPort();
}

void PendingHandBack() {
  test::ScriptedDialogs dialogs;
  auto c = sim::MakeController(sim::TEcuType::VKT);
  sim::TKlineSim line(std::move(c.Profile));
  auto w = OpenOnline(line, [] { return Make(FormDiagVKT); });
  if (!w) {
    std::printf("VKT hand-back: no connection\n");
    return;
  }
  w->cbCtrl->setChecked(true);
  RunFor(500);
  const THeartbeat beat;
  QElapsedTimer t;
  qint64 handBackMs = 0;
  QTimer::singleShot(50, w.get(), [&] {
    line.QueueFault(sim::TFault::Pending(4), 40);
    t.start();
    w->cbCtrl->setChecked(false);
    handBackMs = t.elapsed();
  });
  RunUntil([&] { return handBackMs > 0; }, 60000);
  RunFor(200);
  std::printf("VKT hand-back under four pending answers each: %lld ms, longest unpainted stretch %lld ms\n",
              static_cast<long long>(handBackMs), static_cast<long long>(beat.LongestMs()));
  for (const QString& m : dialogs.messages) std::printf("  message: %s\n", m.toUtf8().constData());
  w->close();
  CloseComPort();
}

}  // namespace

int main(int argc, char** argv) {
  const bench::TBenchApp app(argc, argv);
  BusyStorm();
  PendingHandBack();
  return 0;
}
