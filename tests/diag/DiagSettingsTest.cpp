// The settings a diagnostic window reads at creation and writes at closing.

#include <QDir>
#include <QFile>
#include <QSettings>

#include "diag/MainForm.h"
#include "graph/FrmGraph.h"
#include "platform/Settings.h"
#include "support/DiagWindowFixture.h"

namespace qv::test {
namespace {

QSettings Stored() { return QSettings(QSettings::NativeFormat, QSettings::UserScope, "Velmor-Software", "Quorvel"); }

TEST_F(DiagWindowTest, FirstStartWritesOnlyTheTwoDefaultsUntilClosing) {
  TDiagForm* w = Open(TEcuType::MP7E2);
  {
    QSettings s = Stored();
    EXPECT_EQ(s.value("DiagColorScheme").toInt(), 0);
    EXPECT_EQ(s.value("DiagLineWidth").toInt(), 1);
    QStringList written = s.allKeys();
    written.removeIf([](const QString& k) { return k.startsWith("Ports/"); });  // the fixture's port
    EXPECT_EQ(written.size(), 2) << written.join(",").toStdString();
  }
  for (int i = 1; i <= 10; ++i) {
    const TDiagDataSet d = DefaultDataSet(w->Profile(), i);
    EXPECT_EQ(w->Sets[static_cast<size_t>(i - 1)].Name, d.Name);
    EXPECT_EQ(w->Sets[static_cast<size_t>(i - 1)].Idx, d.Idx);
    EXPECT_EQ(w->Sets[static_cast<size_t>(i - 1)].Opt, d.Opt);
  }
  for (TfrmGraph* g : w->Graphs) EXPECT_EQ(g->LineWidth, 1);

  w->Sets[2].Name = "Мой набор";
  w->Sets[2].Idx[6] = 7;
  w->Sets[2].Opt[6] = 0;
  w->move(130, 140);
  w->resize(700, 520);
  QApplication::processEvents();
  const QRect outer = w->frameGeometry();
  ASSERT_EQ(outer.topLeft(), QPoint(130, 140));
  w->close();
  QSettings s = Stored();
  EXPECT_EQ(s.value("DiagWindowWidth").toInt(), outer.width());
  EXPECT_EQ(s.value("DiagWindowHeight").toInt(), outer.height());
  EXPECT_EQ(s.value("DiagWindowLeft").toInt(), 130);
  EXPECT_EQ(s.value("DiagWindowTop").toInt(), 140);
  s.beginGroup("Bosch_MP7_E2");
  EXPECT_EQ(s.allKeys().size(), 10 * 15);
  EXPECT_EQ(s.value("DiagSetName3").toString(), QString("Мой набор"));
  EXPECT_EQ(s.value("DiagSetIdx3-7").toInt(), 7);
  EXPECT_EQ(s.value("DiagSetOpt3-7").toInt(), 0);
  EXPECT_EQ(s.value("DiagSetName10").toString(), QString("Набор 10"));
}

TEST_F(DiagWindowTest, StoredValuesAreReadBackAndMissingOnesTakeTheirDefaults) {
  settings.Set("", "DiagWindowLeft", "210");
  settings.Set("", "DiagWindowTop", "160");
  settings.Set("", "DiagWindowWidth", "800");
  settings.Set("", "DiagWindowHeight", "600");
  settings.Set("", "DiagLineWidth", "3");
  settings.Set("J5VKT", "DiagSetName3", QString(60, QChar(u'Ж')));
  settings.Set("J5VKT", "DiagSetName4", "");
  settings.Set("J5VKT", "DiagSetIdx2-5", "17");
  settings.Set("J5VKT", "DiagSetOpt2-5", "0");
  // Another window's sets are not this window's.
  settings.Set("Bosch_MP7_E3", "DiagSetName1", "Чужой");
  TDiagForm* w = Open(TEcuType::VKT);
  EXPECT_TRUE(dialogs.errors.isEmpty());
  EXPECT_EQ(w->frameGeometry(), QRect(210, 160, 800, 600));
  for (TfrmGraph* g : w->Graphs) EXPECT_EQ(g->LineWidth, 3);
  EXPECT_EQ(w->Sets[2].Name, QString(50, QChar(u'Ж')));
  EXPECT_EQ(w->SetMenuItems[2]->text(), QString(50, QChar(u'Ж')));
  EXPECT_EQ(w->Sets[3].Name, QString());
  EXPECT_EQ(w->Sets[1].Idx[4], 17);
  EXPECT_EQ(w->Sets[1].Opt[4], 0);
  const TDiagDataSet d2 = DefaultDataSet(w->Profile(), 2);
  EXPECT_EQ(w->Sets[1].Idx[3], d2.Idx[3]);
  EXPECT_EQ(w->Sets[0].Name, QString("Набор 1"));
  // Stored scheme and width are left as they are.
  EXPECT_EQ(Stored().value("DiagLineWidth").toInt(), 3);
}

// One unreadable value costs only itself: it takes its default, the reading goes on,
// and the error is shown once.
TEST_F(DiagWindowTest, UnreadableValuesTakeTheirDefaultsAndReadingGoesOn) {
  settings.Set("", "DiagWindowWidth", "wide");
  settings.Set("", "DiagWindowLeft", "250");
  settings.Set("", "DiagLineWidth", "thick");
  settings.Set("Bosch_M797_E2", "DiagSetIdx1-1", "x");
  settings.Set("Bosch_M797_E2", "DiagSetIdx1-2", "9");
  settings.Set("Bosch_M797_E2", "DiagSetName2", "Второй");
  settings.Set("Bosch_M797_E2", "DiagSetOpt10-7", "0");
  TDiagForm* w = Open(TEcuType::M797E2);
  ASSERT_EQ(dialogs.errors.size(), 1);
  EXPECT_EQ(dialogs.errors[0].count('\n'), 2) << dialogs.errors[0].toStdString();
  EXPECT_EQ(w->x(), 250);
  EXPECT_EQ(w->ClientArea->width(), 808);
  for (TfrmGraph* g : w->Graphs) EXPECT_EQ(g->LineWidth, 1);
  const TDiagDataSet d1 = DefaultDataSet(w->Profile(), 1);
  EXPECT_EQ(w->Sets[0].Idx[0], d1.Idx[0]);
  EXPECT_EQ(w->Sets[0].Idx[1], 9);
  EXPECT_EQ(w->Sets[1].Name, QString("Второй"));
  EXPECT_EQ(w->Sets[9].Opt[6], 0);
}

// Settings that cannot be stored are not lost in silence: opening and closing say so,
// and the window opens and closes all the same. (The window is not shown, so that no
// tick connects to the port that the settings no longer name.)
TEST_F(DiagWindowTest, SettingsThatCannotBeStoredAreReported) {
  QFile::remove(settings.QuorvelFile());
  ASSERT_TRUE(QDir().mkpath(settings.QuorvelFile()));  // a folder where the file belongs
  TDiagForm* w = Create(TEcuType::VKT);
  EXPECT_EQ(dialogs.errors.size(), 1);
  EXPECT_EQ(w->Sets[0].Name, QString("Набор 1"));
  dialogs.errors.clear();
  w->reject();
  EXPECT_EQ(w->Recording().BufferBase(), nullptr);  // closed
  EXPECT_EQ(dialogs.errors.size(), 1);
}

TEST_F(DiagWindowTest, GeometryOfAMaximisedWindowIsStoredAsItsNormalBounds) {
  TDiagForm* w = Open(TEcuType::MP7E3);
  w->move(120, 110);
  w->resize(760, 540);
  QApplication::processEvents();
  const QRect normal = w->frameGeometry();
  w->showMaximized();
  QApplication::processEvents();
  ASSERT_NE(w->frameGeometry(), normal);
  w->close();
  // The next window, of another type, opens at those bounds with its own sets.
  TDiagForm* next = Open(TEcuType::VKT);
  EXPECT_EQ(next->frameGeometry(), normal);
  EXPECT_EQ(next->Sets[0].Name, QString("Набор 1"));
}

TEST_F(DiagWindowTest, WithoutStoredGeometryTheWindowOpensBesideTheMainWindow) {
  TMForm main;
  main.move(40, 30);
  MForm = &main;
  TDiagForm* w = Create(TEcuType::MP7E2);
  MForm = nullptr;
  EXPECT_EQ(w->pos(), QPoint(140, 130));
}

// The main window is decorated already while this window is not yet: without stored
// geometry it must keep its designed client size all the same.
TEST_F(DiagWindowTest, WithoutStoredGeometryBesideAShownMainWindowTheDesignedSizeHolds) {
  TMForm main;
  main.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
  ASSERT_NE(main.frameGeometry().size(), main.size());  // the reference has a frame
  MForm = &main;
  TDiagForm* w = Open(TEcuType::M797E2);
  MForm = nullptr;
  EXPECT_EQ(w->ClientArea->size(), QSize(808, 483));
}

}  // namespace
}  // namespace qv::test
