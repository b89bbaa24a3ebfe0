#pragma once
// One QApplication for a window test program, created on first use and never
// destroyed: tearing it down among the other static objects at exit crashes Qt.

#include <QApplication>

namespace qv::test {

inline QApplication& UiApp() {
  static int argc = 1;
  static char name[] = "quorvel-test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

}  // namespace qv::test
