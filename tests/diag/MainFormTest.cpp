#include <gtest/gtest.h>

#include <QDialog>
#include <QGroupBox>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QtTest/QTest>
#include <stdexcept>

#include "diag/DiagM797E2.h"
#include "diag/DiagMP7E2.h"
#include "diag/DiagMP7E3.h"
#include "diag/DiagVKT.h"
#include "diag/MainForm.h"
#include "support/ScriptedDialogs.h"
#include "support/TempSettings.h"
#include "support/UiTestApp.h"

namespace qv {
namespace {

class MainFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::UiApp();
    MForm = new TMForm;
  }
  void TearDown() override {
    delete MForm;
    MForm = nullptr;
  }
  test::TempSettings settings;
  test::ScriptedDialogs dialogs;
};

TEST_F(MainFormTest, CaptionsPlacesAndColour) {
  EXPECT_EQ(MForm->windowTitle(), QString("Velmor-Software"));
  struct Row {
    QWidget* w;
    QString caption;
    QRect rect;
  };
  const Row rows[] = {
      {MForm->Button1, "Начать диагностику VKT", {264, 96, 285, 25}},
      {MForm->Button2, "Начать диагностику MP7 EURO2", {264, 148, 285, 25}},
      {MForm->Button3, "Начать диагностику MP7 EURO-3", {264, 204, 285, 25}},
      {MForm->Button4, "Начать диагностику M7.9.7 EURO2", {264, 256, 285, 25}},
      {MForm->RadioButton1, "COM1", {12, 20, 69, 17}},
      {MForm->RadioButton2, "COM2", {12, 44, 61, 17}},
  };
  for (const Row& r : rows) {
    auto* b = qobject_cast<QAbstractButton*>(r.w);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->text(), r.caption);
    EXPECT_EQ(b->geometry(), r.rect) << r.caption.toStdString();
  }
  EXPECT_EQ(MForm->gb1->title(), QString("COM-порт"));
  EXPECT_EQ(MForm->gb1->geometry(), QRect(24, 64, 89, 77));
  EXPECT_EQ(MForm->RadioButton1->parentWidget(), MForm->gb1);
  EXPECT_EQ(MForm->palette().color(QPalette::Window), QColor(90, 126, 220));
  // Before it is shown the window has no frame: the outer size is the client size.
  EXPECT_EQ(MForm->size(), QSize(620, 440));
}

// Once shown and framed, the window's outer size is the designed one, in the centre.
TEST_F(MainFormTest, ShownWindowHasItsOuterSizeInTheCentre) {
  MForm->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(MForm));
  ASSERT_NE(MForm->frameGeometry().size(), MForm->size());
  EXPECT_EQ(MForm->frameGeometry().size(), QSize(620, 440));
  const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
  EXPECT_LE((MForm->frameGeometry().center() - centre).manhattanLength(), 2);
}

TEST_F(MainFormTest, PortChoice) {
  EXPECT_EQ(ComPortNumber, 1);
  EXPECT_TRUE(MForm->RadioButton1->isChecked());
  MForm->RadioButton2->click();
  EXPECT_EQ(ComPortNumber, 2);
  MForm->RadioButton2->click();  // already checked: unchanged
  EXPECT_EQ(ComPortNumber, 2);
  MForm->RadioButton1->click();
  EXPECT_EQ(ComPortNumber, 1);
  // A new main window starts with COM1 again.
  MForm->RadioButton2->click();
  delete MForm;
  MForm = new TMForm;
  EXPECT_EQ(ComPortNumber, 1);
}

// Each button opens its own window class, through its own instance variable, which
// already points at the window while the window's creation steps run (observed while
// the creation reports an unreadable setting).
template <class TForm>
void ExpectButtonOpens(QPushButton* button, TForm*& instance, const QString& caption, QSize client,
                       test::ScriptedDialogs& dialogs) {
  SCOPED_TRACE(caption.toStdString());
  QPointer<QDialog> seen;
  bool setDuringCreate = false;
  dialogs.onMessage = [&](const QString&) { setDuringCreate = instance != nullptr; };
  dialogs.onModal = [&](QDialog* d) {
    seen = d;
    EXPECT_EQ(d, static_cast<QDialog*>(instance));
    EXPECT_NE(dynamic_cast<TForm*>(d), nullptr);
    EXPECT_EQ(d->windowTitle(), caption);
    auto* f = static_cast<TDiagForm*>(d);
    f->layout()->activate();
    EXPECT_EQ(f->ClientArea->size(), client);
    return int(QDialog::Rejected);
  };
  button->click();
  EXPECT_TRUE(setDuringCreate);
  EXPECT_EQ(dialogs.errors.size(), 1);
  EXPECT_EQ(instance, nullptr);
  EXPECT_TRUE(seen.isNull()) << "the window must be destroyed after its modal showing";
  dialogs.errors.clear();
}

TEST_F(MainFormTest, EachButtonCreatesShowsAndDestroysItsWindow) {
  // A stored height that is not a number: creation shows the error and goes on, the
  // window keeping its designed size.
  settings.Set("", "DiagWindowHeight", "not a number");
  ExpectButtonOpens(MForm->Button1,
                    FormDiagVKT,
                    "Диагностика - Январь-5.1 (инженерная версия Velmor-Software)",
                    QSize(769, 483),
                    dialogs);
  ExpectButtonOpens(MForm->Button2, FormDiagMP7E2, "Диагностика - Bosch MP7.0 EURO-2", QSize(769, 483), dialogs);
  ExpectButtonOpens(MForm->Button3, FormDiagMP7E3, "Диагностика - Bosch MP7.0 EURO-3", QSize(769, 483), dialogs);
  ExpectButtonOpens(MForm->Button4, FormDiagM797E2, "Диагностика - Bosch M7.9.7 EURO-2", QSize(808, 483), dialogs);
}

TEST_F(MainFormTest, WindowIsDestroyedAfterAnErrorWhileShown) {
  QPointer<QDialog> seen;
  dialogs.onModal = [&](QDialog* d) -> int {
    seen = d;
    throw std::runtime_error("Ошибка при показе");
  };
  MForm->Button3->click();
  ASSERT_EQ(dialogs.errors.size(), 1);
  EXPECT_EQ(dialogs.errors[0], QString("Ошибка при показе"));
  EXPECT_TRUE(seen.isNull());
  EXPECT_EQ(FormDiagMP7E3, nullptr);
  EXPECT_TRUE(MForm->isEnabled());
  // The main window stays usable: the next window opens.
  dialogs.onModal = [&](QDialog* d) {
    seen = d;
    return int(QDialog::Rejected);
  };
  MForm->Button3->click();
  EXPECT_EQ(dialogs.errors.size(), 1);
  EXPECT_TRUE(seen.isNull());
}

}  // namespace
}  // namespace qv
