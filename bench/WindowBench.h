#pragma once
// What the benchmarks that run a diagnostic window against its simulated controller
// share: the event loop run as the program's own, the window made as the main window
// makes it, and COM1 pointed at the simulator's line.

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "diag/DiagForm.h"
#include "diag/MainForm.h"
#include "link/BusyDelay.h"
#include "platform/Settings.h"

namespace qv::bench {

// The application as these benchmarks run it: offscreen, its settings in a folder of
// its own, the busy-wait calibrated.
class TBenchApp {
 public:
  TBenchApp(int& argc, char** argv) : ready_(Prepare(config_)), app_(argc, argv) {}

 private:
  static bool Prepare(const QTemporaryDir& config) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    CalibrateDelay();
    return true;
  }
  QTemporaryDir config_;
  bool ready_;
  QApplication app_;
};

// The event loop for `ms` milliseconds, idle between events as the program's own.
inline void RunFor(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

inline bool RunUntil(const std::function<bool()>& done, int ms) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > ms) return false;
    RunFor(20);
  }
  return true;
}

template <class T>
std::unique_ptr<TDiagForm> Make(T*& instance) {
  auto w = std::make_unique<T>();
  instance = w.get();
  w->Create();
  return w;
}

inline void PointCom1At(const std::string& path) {
  TRegistry reg;
  reg.OpenKey(QStringLiteral("Software\\Velmor-Software\\Quorvel\\Ports"), true);
  reg.WriteString(QStringLiteral("COM1"), QString::fromStdString(path));
  ComPortNumber = 1;
}

}  // namespace qv::bench
