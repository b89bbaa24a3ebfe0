#pragma once
// What the benchmarks that run a diagnostic window against its simulated controller
// share: the event loop run as the program's own, the window made as the main window
// makes it, and COM1 pointed at the simulator's line.

#include <QElapsedTimer>
#include <QEventLoop>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "diag/DiagForm.h"
#include "diag/MainForm.h"
#include "platform/Settings.h"

namespace qv::bench {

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
