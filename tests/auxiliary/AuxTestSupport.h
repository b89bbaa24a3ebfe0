#pragma once
// A Qt application for the window tests, and a plain parent window to place the child
// windows in, as the diagnostic window does.

#include <QApplication>
#include <QLocale>
#include <QWidget>
#include <memory>

#include "platform/Fonts.h"

namespace qv::test {

inline void EnsureApplication() {
  static int argc = 1;
  static char name[] = "test_aux";
  static char* argv[] = {name, nullptr};
  // Lives until the process ends: destroying it among the static destructors is too late.
  if (!QApplication::instance()) {
    new QApplication(argc, argv);
    QLocale::setDefault(QLocale::c());  // "." as the decimal separator
    InstallFontFallbacks();             // the fonts that the program runs with
  }
}

// The owner of the child windows: a parent widget and its Tag.
struct TFakeOwner {
  TFakeOwner() {
    EnsureApplication();
    window = std::make_unique<QWidget>();
    window->resize(800, 600);
    window->show();
  }
  int32_t Tag = 0;
  std::unique_ptr<QWidget> window;
};

}  // namespace qv::test
