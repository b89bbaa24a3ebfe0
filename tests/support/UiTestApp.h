#pragma once
// The one QApplication of a test program, created on first use and never destroyed:
// tearing it down among the other static objects at exit crashes Qt.

#include <QApplication>
#include <QLocale>

#include "platform/Fonts.h"

namespace qv::test {

inline QApplication& UiApp() {
  static int argc = 1;
  static char name[] = "quorvel-test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    auto* a = new QApplication(argc, argv);
    QLocale::setDefault(QLocale::c());  // "." as the decimal separator, whatever the machine's locale
    InstallFontFallbacks();             // the fonts that the program runs with
    return a;
  }();
  return *app;
}

}  // namespace qv::test
