/*
 * Drives the cursor, the scrolling and the two marks of a graph by method calls and mouse states,
 * then checks the indices, the flags kept in the records and the painted bars. The cursor is a
 * point position on the screen (0 to 39), while LastIndex and the marks are record numbers. Point
 * k shows record LastIndex - 39 + k, and PointRecords() holds that mapping as of the last redraw.
 * Clicks go through the mapping, so a test that assigns LastIndex directly has to redraw before it
 * relies on the new records.
 */
#include <QImage>

#include "support/GraphFixture.h"

using qv::test::GraphFixture;

namespace {

class CursorFixture : public GraphFixture {
 protected:
  void SetUp() override {
    GraphFixture::SetUp();
    Fill(60);
    // Points 0 to 39 now show records 20 to 59.
    g->LastIndex = 59;
    g->RedrawGraph();
    // Hooked up after the first redraw, so the counters see nothing of the preparation.
    g->OnCursorMove = [this](qv::TfrmGraph* s) {
      EXPECT_EQ(s, g);
      ++cursorMoves;
    };
    g->OnMarksChanged = [this](qv::TfrmGraph* s) {
      EXPECT_EQ(s, g);
      ++marksChanged;
    };
  }
  // Reads the flags from the record itself, so a test can compare them with the indices that the
  // recording keeps beside them.
  uint32_t Flags(int k) { return qv::MarkFlagsOf(Rec(k)); }
  int cursorMoves = 0, marksChanged = 0;
};

}  // namespace

TEST_F(CursorFixture, CursorIsHeldOnThePoints) {
  // Out-of-range positions are clamped to the 40 points, not refused.
  g->SetCursorIndex(100);
  EXPECT_EQ(g->CursorIndex, 39);
  g->SetCursorIndex(-5);
  EXPECT_EQ(g->CursorIndex, 0);
  g->CursorToEnd();
  EXPECT_EQ(g->CursorIndex, 39);
}

TEST_F(CursorFixture, StepsMoveTheCursorThenTheWindowOfPoints) {
  g->SetCursorIndex(1);
  g->StepLeft();
  EXPECT_EQ(g->CursorIndex, 0);
  EXPECT_EQ(g->LastIndex, 59);
  // With the cursor already on point 0 the window moves instead: 59 becomes 58.
  g->StepLeft();
  EXPECT_EQ(g->LastIndex, 58);
  EXPECT_EQ(g->PointRecords()[39], 58);

  g->LastIndex = 0;
  g->StepLeft();  // at the start: stays, still redraws
  EXPECT_EQ(g->LastIndex, 0);
  // The mapping still ended at record 58 before this step, so the 0 here proves the redraw.
  EXPECT_EQ(g->PointRecords()[39], 0);

  g->LastIndex = 59;
  g->CursorToEnd();
  g->StepRight();  // at the newest record: stays, redraws
  EXPECT_EQ(g->LastIndex, 59);
  EXPECT_EQ(g->CursorIndex, 39);
  g->LastIndex = 57;
  g->StepRight();
  EXPECT_EQ(g->LastIndex, 58);
}

TEST_F(CursorFixture, StepRightOnAnEmptyRecordingShowsOnlyPlaceholders) {
  recording.RecordCount = 0;
  g->LastIndex = 0;
  g->CursorToEnd();
  g->StepRight();
  // The newest record is RecordCount - 1, here -1, so a step to the right even lowers LastIndex
  // from 0. The points then carry the x values -40 to -1.
  EXPECT_EQ(g->LastIndex, -1);
  for (int k = 0; k < 40; ++k) EXPECT_EQ(g->Chart->XValue(k), k - 40);
}

TEST_F(CursorFixture, FramesScrollByAScreenWithinTheRecording) {
  g->SetCursorIndex(7);
  g->LastIndex = 25;
  g->FrameLeft();
  // A frame is 40 records: 25 - 40 is held at 0. To the right, 0 becomes 40, and 80 is held at 59.
  EXPECT_EQ(g->LastIndex, 0);
  EXPECT_EQ(g->Chart->XValue(38), -1);  // 39 placeholders, record 0 at the right edge
  EXPECT_EQ(g->PointRecords()[39], 0);
  g->FrameRight();
  EXPECT_EQ(g->LastIndex, 40);
  g->FrameRight();
  EXPECT_EQ(g->LastIndex, 59);
  // The cursor keeps its place on the screen and so stands on another record after scrolling.
  EXPECT_EQ(g->CursorIndex, 7);
}

TEST_F(CursorFixture, MouseStatesActExactly) {
  // With LastIndex 59, point 10 is record 59 - 39 + 10 = 30, the mark index expected below.
  const int x = X(10) - 1;  // hits point 10
  struct {
    const char* what;
    Qt::MouseButtons buttons;
    Qt::KeyboardModifiers mods;
    bool dbl;
    int mark1, mark2, cursor;
  } cases[] = {
      {"plain", Qt::LeftButton, Qt::NoModifier, false, -1, -1, 39},
      {"right button", Qt::RightButton, Qt::ControlModifier, false, -1, -1, 39},
      {"ctrl+alt", Qt::LeftButton, Qt::ControlModifier | Qt::AltModifier, false, -1, -1, 39},
      {"ctrl+shift", Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier, false, -1, -1, 39},
      {"ctrl double", Qt::LeftButton, Qt::ControlModifier, true, -1, -1, 39},
      {"ctrl with right held", Qt::LeftButton | Qt::RightButton, Qt::ControlModifier, false, -1, -1, 39},
      {"shift", Qt::LeftButton, Qt::ShiftModifier, false, -1, -1, 10},
      {"ctrl", Qt::LeftButton, Qt::ControlModifier, false, 30, -1, 10},
      {"alt", Qt::LeftButton, Qt::AltModifier, false, 30, 30, 10},
  };
  // The cases share one graph, so their order matters: the cursor 10 set by "shift" and the mark
  // 30 set by "ctrl" are still expected in the rows after them.
  for (const auto& c : cases) {
    g->ChartMouseDown(c.buttons, c.mods, c.dbl, x, 20);
    EXPECT_EQ(recording.Mark1Index, c.mark1) << c.what;
    EXPECT_EQ(recording.Mark2Index, c.mark2) << c.what;
    EXPECT_EQ(g->CursorIndex, c.cursor) << c.what;
  }
  // Placing a mark does not count as a cursor move, so the three clicks that act give one move and
  // two mark changes.
  EXPECT_EQ(cursorMoves, 1);
  EXPECT_EQ(marksChanged, 2);
  // Both marks may share a record; each has its own bit, and the marked range is then that single
  // record.
  EXPECT_EQ(Flags(30), qv::kMark1Bit | qv::kMark2Bit);
  uint8_t *start = nullptr, *end = nullptr;
  g->GetMarkedRange(start, end);
  EXPECT_EQ(start, Rec(30));
  EXPECT_EQ(end, Rec(30));
}

TEST_F(CursorFixture, HitIsTheFirstPointRightOfTheClick) {
  g->ChartMouseDown(Qt::LeftButton, Qt::ShiftModifier, false, 0, 20);
  EXPECT_EQ(g->CursorIndex, 0);
  g->ChartMouseDown(Qt::LeftButton, Qt::ShiftModifier, false, X(5), 20);  // exactly on point 5
  // The comparison is strict: a click exactly on a point takes the next one.
  EXPECT_EQ(g->CursorIndex, 6);
  g->ChartMouseDown(Qt::LeftButton, Qt::ShiftModifier, false, X(39), 20);  // right of the last
  // Nothing lies right of the last point, so the cursor stays and no move is reported.
  EXPECT_EQ(g->CursorIndex, 6);
  EXPECT_EQ(cursorMoves, 2);
}

TEST_F(CursorFixture, MovingAMarkClearsItsOldBitAndRedraws) {
  g->ChartMouseDown(Qt::LeftButton, Qt::ControlModifier, false, X(3) - 1, 20);
  EXPECT_EQ(recording.Mark1Index, 23);
  EXPECT_EQ(recording.Mark1Pos, 3);                                             // redrawn after the mark moved
  g->ChartMouseDown(Qt::LeftButton, Qt::ControlModifier, false, X(3) - 1, 20);  // same record again
  // The old bit has to be cleared before the new one is set; in the other order, marking the same
  // record twice would lose the flag.
  EXPECT_EQ(Flags(23), qv::kMark1Bit);
  EXPECT_EQ(marksChanged, 2);
  g->ChartMouseDown(Qt::LeftButton, Qt::ControlModifier, false, X(8) - 1, 20);
  EXPECT_EQ(Flags(23), 0u);
  EXPECT_EQ(Flags(28), qv::kMark1Bit);

  g->ClearMarks();
  EXPECT_EQ(Flags(28), 0u);
  EXPECT_EQ(recording.Mark1Index, -1);
  EXPECT_EQ(recording.Mark1Pos, -1);
}

TEST_F(CursorFixture, MarkOnAPlaceholderLandsOnRecordZero) {
  g->LastIndex = 5;
  g->RedrawGraph();
  // Point 2 would be record 5 - 39 + 2 = -32. Placeholders map to record 0, which keeps the flag
  // write inside the buffer.
  g->ChartMouseDown(Qt::LeftButton, Qt::ControlModifier, false, X(2) - 1, 20);
  EXPECT_EQ(recording.Mark1Index, 0);
  EXPECT_EQ(Flags(0), qv::kMark1Bit);
}

TEST_F(CursorFixture, ClickBeforeTheFirstRedrawDoesNothing) {
  // A second graph on the same recording: without a redraw it has no mapping from points to
  // records, so the click has nothing to mark.
  qv::TfrmGraph fresh(window.get(), recording);
  fresh.ChartMouseDown(Qt::LeftButton, Qt::ControlModifier, false, 0, 20);
  EXPECT_EQ(recording.Mark1Index, -1);
}

TEST_F(CursorFixture, HintShowsTheValueUnderThePointer) {
  g->Chart->resize(560, 177);
  const int y = g->Chart->CalcYPos(g->Chart->YValue(10));
  g->ChartMouseMove(X(10), y);
  // Point 10 is record 30, which holds 31. Exactly on a point the hint reads that point, whereas a
  // click there would take the next one.
  EXPECT_EQ(g->HintText(), QStringLiteral("Y=31.000"));
  g->ChartMouseMove(X(10) + (X(11) - X(10)) / 2, 2);
  EXPECT_EQ(g->HintText(), QString());
}

TEST_F(CursorFixture, CursorAndMarkBarsStandBesideTheirPoints) {
  g->Chart->resize(560, 177);
  g->ChartMouseDown(Qt::LeftButton, Qt::ShiftModifier, false, X(10) - 1, 20);
  g->ChartMouseDown(Qt::LeftButton, Qt::ControlModifier, false, X(10) - 1, 20);
  g->ChartMouseDown(Qt::LeftButton, Qt::AltModifier, false, X(20) - 1, 20);
  const QImage img = g->Chart->grab().toImage();
  const QRect plot = g->Chart->PlotRect();
  const QColor bg(Qt::white), cursor(0, 0, 255), mark(0, 128, 0);
  // A row near the top of the plot stays clear of the line, whose values 21 to 60 lie far below
  // the axis end of 105.
  const int y = plot.top() + 3, x10 = X(10), x20 = X(20);
  // The cursor covers x - 1 and x; a mark x - 2 and x - 1, over the cursor on one point.
  const QColor row10[] = {bg, mark, mark, cursor, bg};
  for (int d = -3; d <= 1; ++d) EXPECT_EQ(img.pixelColor(x10 + d, y), row10[d + 3]) << d;
  const QColor row20[] = {bg, mark, mark};
  for (int d = -3; d <= -1; ++d) EXPECT_EQ(img.pixelColor(x20 + d, y), row20[d + 3]) << d;
  EXPECT_EQ(img.pixelColor(x20 + 1, y), bg);
  // From one pixel below the plot's top to two above its bottom line.
  EXPECT_EQ(img.pixelColor(x10 - 1, plot.top()), bg);
  EXPECT_EQ(img.pixelColor(x10 - 1, plot.top() + 1), mark);
  EXPECT_EQ(img.pixelColor(x10 - 1, plot.bottom() - 2), mark);
  EXPECT_EQ(img.pixelColor(x10 - 1, plot.bottom() - 1), bg);
}
