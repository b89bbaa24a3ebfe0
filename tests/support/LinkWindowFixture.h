#pragma once
// A diagnostic window talking to its simulated controller over a pseudo-terminal that
// COM1 points at. The window's own timer drives it, as in use; the test waits with
// generous margins and looks at what went over the line.

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <functional>
#include <memory>

#include "diag/MainForm.h"
#include "link/ComPort.h"
#include "sim/KlineSim.h"
#include "sim/SimControllers.h"
#include "support/DiagWindowFixture.h"
#include "support/SimRequests.h"

// Texts in failure messages as text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace qv::test {

using sim::TBytes;
using sim::TSimFrame;

class LinkWindowTest : public DiagWindowTest {
 protected:
  bool QuietWindows() const override { return false; }
  void TearDown() override {
    window.reset();
    CloseComPort();
    sim.reset();
  }

  // The controller of `kind` on the line that COM1 is; a deaf one listens to another
  // address and so never answers.
  void StartSim(TEcuType kind, bool deaf = false) {
    auto c = sim::MakeController(kind);
    if (deaf) c.Profile.Address = 0x33;
    ecu = c.Ecu;
    actuators = c.Actuators;
    sim = std::make_unique<sim::TKlineSim>(std::move(c.Profile));
    settings.Set("Ports", "COM1", QString::fromStdString(sim->Path()));
    ComPortNumber = 1;
  }

  // Opens the window against its controller and waits until its first tick has
  // connected it.
  TDiagForm* OpenOnline(TEcuType kind) {
    StartSim(kind);
    TDiagForm* w = Open(kind);
    EXPECT_TRUE(WaitUntil([w] { return w->Session().Connected(); }, 20000)) << NameOf(kind);
    return w;
  }

  // Runs the event loop until `done` holds; false after `ms` milliseconds.
  static bool WaitUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
      if (t.elapsed() > ms) return false;
      QApplication::processEvents(QEventLoop::AllEvents, 10);
      QTest::qSleep(2);
    }
    return true;
  }
  static void RunFor(int ms) {
    WaitUntil([] { return false; }, ms);
  }

  // Online with the timer stopped, so that only the test's own steps talk to the line.
  TDiagForm* OpenStepped(TEcuType kind) {
    TDiagForm* w = OpenOnline(kind);
    w->ComTimer->stop();
    RunFor(100);
    sim->ClearLog();
    return w;
  }
  // The data of every request the controller received since the log was cleared.
  std::vector<TBytes> Sent() const {
    std::vector<TBytes> out;
    for (const TSimFrame& f : Requests()) out.push_back(f.Data);
    return out;
  }
  // The controller answers `request` with `answer` from now on.
  void Override(const TBytes& request, const TBytes& answer) { sim->AddRule(sim::Answer(request, answer)); }

  std::vector<TSimFrame> Requests() const { return RequestsOf(*sim); }
  size_t CountOf(const TBytes& data) const { return test::CountOf(*sim, data); }
  // Waits for `n` more frames with `data` than there are now.
  bool WaitForMore(const TBytes& data, size_t n, int ms) {
    const size_t start = CountOf(data);
    return WaitUntil([&] { return CountOf(data) >= start + n; }, ms);
  }

  std::unique_ptr<sim::TKlineSim> sim;
  std::shared_ptr<sim::TSimEcu> ecu;
  std::shared_ptr<sim::TSimActuators> actuators;
};

}  // namespace qv::test
