#pragma once
// A plain parent window to place the child windows in, as the diagnostic window does.

#include <QWidget>
#include <memory>

#include "support/UiTestApp.h"

namespace qv::test {

// The owner of the child windows: a parent widget and its Tag.
struct TFakeOwner {
  TFakeOwner() {
    UiApp();
    window = std::make_unique<QWidget>();
    window->resize(800, 600);
    window->show();
  }
  int32_t Tag = 0;
  std::unique_ptr<QWidget> window;
};

}  // namespace qv::test
