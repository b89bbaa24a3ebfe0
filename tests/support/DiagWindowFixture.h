#pragma once
// A diagnostic window of each type, created as the main window creates it, shown
// offscreen and active, with settings in a temporary folder and scripted dialogs.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLayout>
#include <QMenuBar>
#include <QTimer>
#include <QtTest/QTest>
#include <memory>

#include "diag/DiagM797E2.h"
#include "diag/DiagMP7E2.h"
#include "diag/DiagMP7E3.h"
#include "diag/DiagVKT.h"
#include "support/Controllers.h"
#include "support/ScriptedDialogs.h"
#include "support/TempSettings.h"
#include "support/UiTestApp.h"

namespace qv::test {

class DiagWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UiApp();
    // No test may reach a serial device of this machine: COM1 is a path that cannot open
    // unless a test points it at its simulator.
    settings.Set("Ports", "COM1", settings.Dir() + "/no-such-port");
  }
  void TearDown() override {
    window.reset();
    FormDiagVKT = nullptr;
    FormDiagMP7E2 = nullptr;
    FormDiagMP7E3 = nullptr;
    FormDiagM797E2 = nullptr;
  }

  // Creates the window (running its creation steps) without showing it.
  TDiagForm* Create(TEcuType kind) {
    window.reset();
    switch (kind) {
      case TEcuType::VKT: window = Make<TFormDiagVKT>(FormDiagVKT); break;
      case TEcuType::MP7E2: window = Make<TFormDiagMP7E2>(FormDiagMP7E2); break;
      case TEcuType::MP7E3: window = Make<TFormDiagMP7E3>(FormDiagMP7E3); break;
      case TEcuType::M797E2: window = Make<TFormDiagM797E2>(FormDiagM797E2); break;
    }
    timerActiveAfterCreate = window->ComTimer->isActive();
    // A window under test of its own behaviour must not start connecting on its first tick.
    if (QuietWindows()) window->ComTimer->stop();
    return window.get();
  }
  // Creates, shows and activates the window, so that its shortcuts act.
  TDiagForm* Open(TEcuType kind) {
    TDiagForm* w = Create(kind);
    w->show();
    w->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    return w;
  }
  // Resizes the window so that its client area (below the menu) is `h` high.
  void SetClientHeight(int h) {
    window->resize(window->width(), h + window->MenuDiag->height());
    QApplication::processEvents();
    ASSERT_EQ(window->ClientArea->height(), h);
  }

  // False in fixtures whose windows poll their controller.
  virtual bool QuietWindows() const { return true; }

  TempSettings settings;
  ScriptedDialogs dialogs;
  bool timerActiveAfterCreate = false;
  std::unique_ptr<TDiagForm> window;

 private:
  template <class T>
  static std::unique_ptr<TDiagForm> Make(T*& instance) {
    auto w = std::make_unique<T>();
    instance = w.get();
    w->Create();
    return w;
  }
};

}  // namespace qv::test
