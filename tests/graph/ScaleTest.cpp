/*
 * Checks how the graph's Y range is entered, derived from the value type and coefficients, fitted
 * to the points, and saved and restored around the fitting mode. The graph tests call the menu
 * handlers or trigger their actions, then read the range and the chart's axis, which is 5 % of the
 * span wider at each end. Dialogs are answered by a callback that edits the fields and returns a
 * result code. The spin field is also tested alone, because its rounding and limits decide which
 * range the dialog applies.
 */
#include <QAction>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <cmath>

#include "graph/ScaleDialog.h"
#include "graph/SpinEdit.h"
#include "support/GraphFixture.h"
#include "support/ScriptedDialogs.h"

using qv::test::GraphFixture;

TEST_F(GraphFixture, SetYRangeTakesEitherOrderAndIgnoresEqualEnds) {
  g->SetYRange(100, 0);
  EXPECT_DOUBLE_EQ(g->RangeLo, 0);
  EXPECT_DOUBLE_EQ(g->RangeHi, 100);
  EXPECT_DOUBLE_EQ(g->Chart->YAxisMin(), -5);
  EXPECT_DOUBLE_EQ(g->Chart->YAxisMax(), 105);
  // Equal ends and a span of 1e-12 both count as no range, so 0..100 must survive them.
  g->SetYRange(5, 5);
  g->SetYRange(0, 1e-12);
  EXPECT_DOUBLE_EQ(g->RangeLo, 0);
  EXPECT_DOUBLE_EQ(g->RangeHi, 100);
  EXPECT_DOUBLE_EQ(g->Chart->YAxisMax(), 105);
}

// The ends are the type's raw limits times Mul, less Sub: 255 * 0.75 - 48 = 143.25. With Recip
// they are its quotients by 65535 and by 1, and the step is the gap between raw 254 and 255, about
// 77.2, since reciprocal steps are uneven.
TEST_F(GraphFixture, FullRangeAndStepByTypeAndCoefficients) {
  struct {
    const char* what;
    int type;
    double mul, sub, recip;
    double fullLo, fullHi, step;
  } cases[] = {
      {"signed byte", 1, 1, 0, 0, -128, 127, 1},
      {"Mul 0.75 Sub 48", 0, 0.75, 48, 0, -48, 143.25, 0.75},
      {"Sub 0.5: one step straddles 0", 0, 1, 0.5, 0, -0.5, 254.5, 0},
      {"Mul -1 swaps", 0, -1, 0, 0, -255, 0, 1},
      {"unsigned 32-bit", 4, 1, 0, 0, 0, 4294967295.0, 1},
      {"signed 32-bit", 5, 1, 0, 0, -2147483648.0, 2147483647.0, 1},
      {"unknown type as a byte", 12, 1, 0, 0, 0, 255, 1},
      {"reciprocal", 2, 1, 0, 5000000, 5000000.0 / 65535, 5000000, 5000000.0 / 254 - 5000000.0 / 255},
  };
  for (const auto& c : cases) {
    // g lives through the whole loop, so each case writes all three coefficients; otherwise those
    // of the case before would carry over.
    g->Mul = c.mul;
    g->Sub = c.sub;
    g->Recip = c.recip;
    g->SetValueType(c.type);
    g->CalcFullRange();
    EXPECT_NEAR(g->FullLo, c.fullLo, 1e-6) << c.what;
    EXPECT_NEAR(g->FullHi, c.fullHi, 1e-6) << c.what;
    EXPECT_NEAR(g->YStep, c.step, 1e-6) << c.what;
  }
}

TEST_F(GraphFixture, AutomaticRangeIsTheTypesFullRange) {
  g->Mul = 0.75;
  g->Sub = 48;
  g->miAutoYScaleClick();
  EXPECT_DOUBLE_EQ(g->RangeLo, -48);
  EXPECT_DOUBLE_EQ(g->RangeHi, 143.25);
  EXPECT_DOUBLE_EQ(g->Chart->YAxisMin(), -48 - 191.25 * 0.05);
}

TEST_F(GraphFixture, FlatFullRangeStillGivesAUsableChart) {
  g->Mul = 0;  // every raw value gives 0: both ends equal
  // Here the axis ends do become equal, which SetYRange would ignore, so turning a value into a
  // pixel must cope with a span of 0.
  g->AutoYRange();
  EXPECT_EQ(g->Chart->YAxisMin(), g->Chart->YAxisMax());
  g->RedrawGraph();
  const QRect plot = g->Chart->PlotRect();
  const int y = g->Chart->CalcYPos(0);
  EXPECT_GE(y, plot.top());
  EXPECT_LE(y, plot.bottom());
  EXPECT_FALSE(g->Chart->grab().isNull());
}

TEST_F(GraphFixture, FittingModeFollowsThePointsAndRestoresTheSavedRange) {
  Fill(40);
  g->LastIndex = 39;
  // This is the range that ticking saves and unticking brings back, so it has to be set before the
  // first click.
  g->SetYRange(10, 20);
  g->miYAutoClick();
  EXPECT_TRUE(g->miYAuto->isChecked());
  EXPECT_DOUBLE_EQ(g->RangeHi, 20);  // ticking does not redraw
  g->RedrawGraph();
  EXPECT_DOUBLE_EQ(g->RangeLo, 1);
  EXPECT_DOUBLE_EQ(g->RangeHi, 40);
  for (int k = 0; k < 40; ++k) Put(k, 0, 7);  // a flat signal leaves the range
  g->RedrawGraph();
  EXPECT_DOUBLE_EQ(g->RangeHi, 40);
  g->miYAutoClick();
  EXPECT_DOUBLE_EQ(g->RangeLo, 10);
  EXPECT_DOUBLE_EQ(g->RangeHi, 20);
}

TEST_F(GraphFixture, ScaleDialogAppliesItsValuesHoweverItCloses) {
  qv::test::ScriptedDialogs dialogs;
  g->SetValueType(2);
  g->SetYRange(0, 6000);
  g->miYAutoClick();  // saves 0..6000
  dialogs.onModal = [](QDialog* d) {
    auto* s = qobject_cast<qv::TScaleDialog*>(d);
    EXPECT_NE(s, nullptr);
    EXPECT_EQ(s->Upper->text(), QStringLiteral("6000"));
    EXPECT_EQ(s->Lower->text(), QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(s->Upper->MaxValue(), 65535);
    s->Upper->SetText(QStringLiteral("3000"));
    s->Lower->SetText(QStringLiteral("500"));
    return int(QDialog::Rejected);
  };
  // The callback answers Rejected, yet 500..3000 is applied and the fitting mode goes off: the
  // result code does not decide.
  g->miChangeMClick();
  EXPECT_FALSE(g->miYAuto->isChecked());
  EXPECT_DOUBLE_EQ(g->RangeLo, 500);
  EXPECT_DOUBLE_EQ(g->RangeHi, 3000);
  g->miYAutoClick();  // ticking anew saves the entered range
  g->miYAutoClick();
  EXPECT_DOUBLE_EQ(g->RangeLo, 500);
  EXPECT_DOUBLE_EQ(g->RangeHi, 3000);
}

TEST(SpinEdit, TheTextShowsTheValueTakenOnceEditingEnds) {
  qv::test::UiApp();
  // Text outside the limits goes to the nearer one. Text that is no whole number, the empty one
  // included, gives the minimum, shown rounded: -47.6 appears as -48.
  struct {
    const char* typed;
    double min, max;
    const char* shown;
  } cases[] = {
      {"5000", 76, 4000, "4000"},
      {"-7", 76, 4000, "76"},
      {"12.5", 76, 4000, "76"},
      {"", -47.6, 100, "-48"},
      {"300", 76, 4000, "300"},
  };
  for (const auto& c : cases) {
    for (bool byEnter : {false, true}) {
      qv::TSpinEdit e;
      e.SetMinValue(c.min);
      e.SetMaxValue(c.max);
      e.SetText(QString::fromUtf8(c.typed));
      if (byEnter) {
        // Both ways to end editing are sent straight to the field, so the test needs no visible
        // window or real focus.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(&e, &enter);
      } else {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(&e, &out);
      }
      EXPECT_EQ(e.text(), QString::fromUtf8(c.shown)) << c.typed << (byEnter ? " Enter" : " focus out");
      EXPECT_EQ(e.Value(), e.text().toDouble()) << c.typed;
    }
  }
}

TEST_F(GraphFixture, ScaleDialogShowsTheValuesThatItApplies) {
  qv::test::ScriptedDialogs dialogs;
  g->SetValueType(2);
  g->SetYRange(0, 6000);  // full range 0..65535
  dialogs.onModal = [](QDialog* d) {
    auto* s = qobject_cast<qv::TScaleDialog*>(d);
    s->Upper->SetText(QStringLiteral("70000"));  // beyond the maximum, still in the field
    s->Lower->SetText(QStringLiteral("76"));
    // No Enter or focus change came before, so closing itself must settle the text: 70000 becomes
    // 65535 before the range is taken.
    s->reject();  // the close box
    EXPECT_EQ(s->Upper->text(), QStringLiteral("65535"));
    return int(QDialog::Rejected);
  };
  g->miChangeMClick();
  EXPECT_DOUBLE_EQ(g->RangeLo, 76);
  EXPECT_DOUBLE_EQ(g->RangeHi, 65535);
}

TEST(SpinEdit, WholeNumbersOverWideRangesWithFractionalSteps) {
  qv::test::UiApp();
  qv::TSpinEdit e;
  e.SetMinValue(0);
  e.SetMaxValue(4294967295.0);
  e.SetIncrement(0.75);
  e.SetValue(4294967290.4);
  EXPECT_EQ(e.text(), QStringLiteral("4294967290"));
  // Ten steps of 0.75 would reach 4294967297.5, past the maximum and far past a 32-bit int.
  e.stepBy(10);
  EXPECT_DOUBLE_EQ(e.Value(), 4294967295.0);  // held at the maximum
  e.SetValue(100);
  e.stepBy(1);
  EXPECT_DOUBLE_EQ(e.Value(), 101);  // 100.75 shown whole
  e.SetIncrement(0.2);
  // 101 - 0.2 = 100.8 would round back to 101 and the field would be stuck, hence the least move
  // of one.
  e.stepBy(-1);
  EXPECT_DOUBLE_EQ(e.Value(), 100);  // a small step still moves by one
  e.SetText(QStringLiteral("12.5"));
  EXPECT_DOUBLE_EQ(e.Value(), 0);  // not a whole number: the minimum
  e.SetMinValue(-47.6);
  e.SetText(QStringLiteral("-100"));
  EXPECT_DOUBLE_EQ(e.Value(), -48);
}

TEST_F(GraphFixture, TickItemsChosenFromTheMenuToggleOnce) {
  g->SetYRange(10, 20);
  // Calling the handler directly ticks the item, and trigger() also flips a checkable action.
  // Chosen from the menu, the two together must flip it once, or the tick would cancel itself.
  g->miYAuto->trigger();
  EXPECT_TRUE(g->miYAuto->isChecked());
  EXPECT_DOUBLE_EQ(g->SavedHi, 20);
  g->SetYRange(30, 40);
  g->miYAuto->trigger();  // unticked: back to the saved range
  EXPECT_FALSE(g->miYAuto->isChecked());
  EXPECT_DOUBLE_EQ(g->RangeHi, 20);

  recording.PointsPerScreen = 10;
  g->RedrawGraph();
  g->miDontShowPoint->trigger();
  EXPECT_TRUE(g->miDontShowPoint->isChecked());
  EXPECT_TRUE(g->HidePointLabels);
  EXPECT_FALSE(g->Chart->ValueLabelsVisible());
}
