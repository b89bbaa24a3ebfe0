#pragma once
// One QApplication for a window test program, created on first use.

#include <QApplication>

namespace qv::test {

inline QApplication& UiApp() {
  static int argc = 1;
  static char name[] = "quorvel-test";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  return app;
}

}  // namespace qv::test
