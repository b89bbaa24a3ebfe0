// The data-set editor opened from a diagnostic window, and the VKT window's
// measurement over the marked stretch.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QTabBar>
#include <vector>

#include "auxiliary/SetEditor.h"
#include "graph/FrmGraph.h"
#include "platform/StatusBar.h"
#include "support/DiagWindowFixture.h"

namespace qv::test {
namespace {

// Takes each window kind through a full round trip: an edit accepted in the dialog has to reach
// the window's sets, its menu, its status bar and first graph, and on closing the stored settings.
// A cancelled edit must leave the sets and menu as they were.
TEST_F(DiagWindowTest, ChangeSetEditsTheWindowsSetsInTheModalEditor) {
  const struct {
    TEcuType kind;
    int params;
    const char* key;
  } windows[] = {{TEcuType::VKT, 52, "J5VKT"},
                 {TEcuType::MP7E2, 25, "Bosch_MP7_E2"},
                 {TEcuType::MP7E3, 81, "Bosch_MP7_E3"},
                 {TEcuType::M797E2, 52, "Bosch_M797_E2"}};
  for (const auto& c : windows) {
    SCOPED_TRACE(NameOf(c.kind));
    TDiagForm* w = Open(c.kind);
    w->SetMenuItems[2]->trigger();
    ASSERT_EQ(w->CurrentSet, 3);
    int runs = 0;
    // Runs inside the key click below, while the editor is open, so the captured locals are still
    // alive. It returns a value, which rules out ASSERT macros here; hence the explicit return
    // when the cast fails.
    dialogs.onModal = [&](QDialog* d) {
      ++runs;
      auto* e = qobject_cast<TfrmSetEditor*>(d);
      EXPECT_EQ(e, frmSetEditor);
      if (!e) return int(QDialog::Rejected);
      for (QComboBox* box : e->Combos) EXPECT_EQ(box->count(), c.params);
      EXPECT_EQ(e->Combos[0]->itemText(0), w->ParamNames[1]);
      // Set 1 first, whichever set the window shows.
      EXPECT_EQ(e->TabBar->currentIndex(), 0);
      EXPECT_EQ(e->eName->text(), w->Sets[0].Name);
      e->TabBar->setCurrentIndex(2);
      e->eName->setText(QStringLiteral("Прогрев"));
      // Combo items count from 0 but the stored index counts from 1: with 52 parameters, item 51
      // is stored as 52 and names ParamNames[52].
      e->Combos[0]->setCurrentIndex(c.params - 1);
      e->Checks[0]->setChecked(false);
      // Leaving the edited tab before OK proves that its changes survive a tab switch and that
      // accepting saves more than the tab on show.
      e->TabBar->setCurrentIndex(6);
      e->bOK->click();
      return e->result();
    };
    QTest::keyClick(w, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(frmSetEditor, nullptr);
    EXPECT_EQ(w->CurrentSet, 3);
    EXPECT_EQ(w->Sets[2].Name, QStringLiteral("Прогрев"));
    EXPECT_EQ(w->Sets[2].Idx[0], c.params);
    // The check box drives bit 0 of the option, and the redrawn graph's Expanded state has to
    // agree with it.
    EXPECT_EQ(w->Sets[2].Opt[0] & 1, 0);
    EXPECT_EQ(w->SetMenuItems[2]->text(), QStringLiteral("Прогрев"));
    // The set on show is applied again.
    EXPECT_EQ(w->StatusBar->PanelText(1), QStringLiteral("Прогрев"));
    EXPECT_EQ(w->Graphs[0]->Title, w->ParamNames[static_cast<size_t>(c.params)]);
    EXPECT_FALSE(w->Graphs[0]->Expanded);

    // Cancelled, it changes nothing.
    dialogs.onModal = [](QDialog* d) {
      auto* e = qobject_cast<TfrmSetEditor*>(d);
      // The editor opens on the first tab, so this name belongs to set 1, which is why Sets[0] is
      // checked afterwards.
      e->eName->setText(QStringLiteral("Другое"));
      e->bCancel->click();
      return e->result();
    };
    w->miChangeSet->trigger();
    EXPECT_EQ(w->Sets[0].Name, QStringLiteral("Набор 1"));
    EXPECT_EQ(w->SetMenuItems[0]->text(), QStringLiteral("Набор 1"));

    // The edited sets reach the settings when the window closes.
    w->close();
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, "Velmor-Software", "Quorvel");
    s.beginGroup(c.key);
    // Numbers in the keys count from 1: this is Sets[2], and the next key is its first graph,
    // Idx[0].
    EXPECT_EQ(s.value("DiagSetName3").toString(), QStringLiteral("Прогрев"));
    EXPECT_EQ(s.value("DiagSetIdx3-1").toInt(), c.params);
  }
}

// A VKT main-record response (54 bytes) with the measured values: response byte k lands
// at record offset k + 6.
std::vector<uint8_t> VktResponse(uint8_t coolant, int8_t advance, uint16_t flow) {
  std::vector<uint8_t> r(54, 0);
  r[0] = 0x61;
  r[1] = 0x0F;
  r[16 - 6] = coolant;
  // The cast keeps the two's-complement bits, so -20 travels as 0xEC.
  r[28 - 6] = static_cast<uint8_t>(advance);
  // Low byte first: 720 is 0x02D0, sent as 0xD0 and then 0x02.
  r[53 - 6] = static_cast<uint8_t>(flow & 0xFF);
  r[54 - 6] = static_cast<uint8_t>(flow >> 8);
  return r;
}

TEST_F(DiagWindowTest, MeasurementShowsTheMarkedStretchsValues) {
  const QLocale before;
  // The default locale is process-wide, so it is put back even when an ASSERT leaves the test
  // early. The decimal commas in the expected text depend on the Russian one.
  const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  TDiagForm* w = Open(TEcuType::VKT);
  const struct {
    uint32_t tick;
    uint8_t coolant;
    int8_t advance;
    uint16_t flow;
  } samples[] = {{5000, 130, -20, 360}, {5100, 150, 30, 720}, {5350, 250, 127, 0}, {5400, 0, 0, 0}};
  // Coolant is the raw value minus 40 and advance is half the raw value. The record at the later
  // mark is left out of the extremes: 250 and 127 would give 210 and 63,5, yet the maxima are 110
  // and 15,0. Its flow does count, since each interval uses the mean of its two ends: 360, 720 and
  // 0 stand for 10, 20 and 0 g/s, giving 15 and then 10.
  for (const auto& s : samples) {
    const std::vector<uint8_t> r = VktResponse(s.coolant, s.advance, s.flow);
    w->AppendSample(r.data(), 54, s.tick);
  }
  // Mark 2 before mark 1.
  w->Recording().SetMark(2, 0);
  w->Recording().SetMark(1, 2);
  // Setting a mark directly does not refresh the menu; without this call the item could stay
  // disabled and its shortcut would do nothing.
  w->GraphMarksChanged(w->Graphs[0]);
  ASSERT_TRUE(w->miEval->isEnabled());
  QTest::keyClick(w, Qt::Key_I, Qt::ControlModifier);
  ASSERT_EQ(dialogs.messages.size(), 1);
  // 100 ms at 15 g/s and 250 ms at 10 g/s: 4 g.
  EXPECT_EQ(dialogs.messages[0],
            QStringLiteral("Измерение в интервале 0:00:00.00 - 0:00:00.35 :\n\n\n"
                           "  - время между метками - 0:00:00.35\n\n"
                           "  - интегральный расход воздуха 0,0040 кг\n\n"
                           "  - минимальная температура двигателя 90 град.С\n\n"
                           "  - максимальная температура двигателя 110 град. С\n\n"
                           "  - минимальный УОЗ -10,0 град.п.к.в.\n\n"
                           "  - максимальный УОЗ 15,0 град.п.к.в.\n"));
  // It changes nothing.
  EXPECT_EQ(w->Recording().RecordCount, 4);
  EXPECT_EQ(w->Recording().Mark1Index, 2);
  EXPECT_EQ(w->Recording().Mark2Index, 0);

  // With one mark the item is disabled and the command shows nothing.
  w->miCancelSelectClick();
  w->Recording().SetMark(1, 1);
  w->GraphMarksChanged(w->Graphs[0]);
  EXPECT_FALSE(w->miEval->isEnabled());
  QTest::keyClick(w, Qt::Key_I, Qt::ControlModifier);
  // The direct call bypasses the disabled item, so the command itself must also cope with a
  // missing mark. The count stays at the one message from before.
  w->miEvalClick();
  EXPECT_EQ(dialogs.messages.size(), 1);
}

TEST_F(DiagWindowTest, BoschWindowsMeasureNothing) {
  for (TEcuType k : {TEcuType::MP7E2, TEcuType::MP7E3, TEcuType::M797E2}) {
    SCOPED_TRACE(NameOf(k));
    TDiagForm* w = Open(k);
    // Six bytes fewer than a record: the response's 2 leading bytes are replaced by 8 bytes of
    // time and marks, so this fills the record exactly.
    const std::vector<uint8_t> r(static_cast<size_t>(w->Profile().RecordSize - 6), 0x50);
    for (uint32_t t = 1; t <= 3; ++t) w->AppendSample(r.data(), static_cast<int>(r.size()), t * 100);
    w->Recording().SetMark(1, 0);
    w->Recording().SetMark(2, 2);
    QTest::keyClick(w, Qt::Key_I, Qt::ControlModifier);
    // The menu was not told about the marks, so the direct call makes sure the command runs
    // whatever state the item is in.
    w->miEvalClick();
    EXPECT_TRUE(dialogs.messages.isEmpty());
  }
}

}  // namespace
}  // namespace qv::test
