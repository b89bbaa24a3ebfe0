/*
 * Tests one graph panel on a prepared recording: what a redraw puts into the chart, the statistics
 * and the current value, and how value type, collapsing, descriptor and colour scheme change the
 * controls. The tests write records, set LastIndex and call RedrawGraph(), which maps the 40
 * points to records ending at LastIndex. Points without a record become placeholders of value 0
 * mapped to record 0. Mark positions and the last drawn record go into the recording, while layout
 * is left to the window, which the graph asks through LayoutRequested.
 */
#include <QAction>
#include <QLabel>
#include <QMouseEvent>

#include "support/GraphFixture.h"

using qv::test::GraphFixture;

TEST_F(GraphFixture, CreateGivesTheStartingState) {
  EXPECT_EQ(recording.PointsPerScreen, 40);
  EXPECT_EQ(recording.Mark1Index, -1);
  EXPECT_EQ(recording.Mark2Pos, -1);
  EXPECT_EQ(g->CursorIndex, 39);
  EXPECT_EQ(g->Chart->Count(), 40);
  // The chart has its 40 points from the start, but the mapping to records appears with the first
  // redraw, so code that uses it has to cope with an empty one.
  EXPECT_TRUE(g->PointRecords().empty());
  EXPECT_DOUBLE_EQ(g->Chart->YAxisMin(), -5);
  EXPECT_DOUBLE_EQ(g->Chart->YAxisMax(), 105);
  EXPECT_DOUBLE_EQ(g->FullHi, 255);
  EXPECT_DOUBLE_EQ(g->YStep, 1);
  EXPECT_FALSE(g->Chart->ValueLabelsVisible());
  EXPECT_EQ(g->miHide->text(), QStringLiteral("Скрыть"));
}

TEST_F(GraphFixture, EmptyRecordingDrawsPlaceholdersAndRecordZero) {
  g->RedrawGraph();
  ASSERT_EQ(g->Chart->Count(), 40);
  for (int k = 0; k < 39; ++k) {
    EXPECT_EQ(g->Chart->XValue(k), k - 39);
    EXPECT_EQ(g->Chart->YValue(k), 0);
    EXPECT_EQ(g->Chart->Label(k), QStringLiteral("0:00:00.00"));
    EXPECT_EQ(g->PointRecords()[k], 0);
  }
  EXPECT_EQ(g->Chart->XValue(39), 0);
  // Point 39 stands for record 0 even before anything is recorded, so the pointer refers to the
  // buffer's first record.
  EXPECT_EQ(recording.LastDrawnRecord, Rec(0));
}

TEST_F(GraphFixture, FewerRecordsThanPointsCountPlaceholdersInTheStatistics) {
  // Times are milliseconds: 61234 reads 0:01:01.23, the last digit being cut off.
  for (int k = 0; k <= 5; ++k) Put(k, 61234 + 10 * k, 10);
  g->LastIndex = 5;
  g->RedrawGraph();
  // Record 0 falls on point 39 - 5 = 34, which leaves points 0 to 33 as placeholders.
  for (int k = 0; k <= 33; ++k) EXPECT_EQ(g->Chart->Label(k), QStringLiteral("0:00:00.00")) << k;
  EXPECT_EQ(g->Chart->Label(34), QStringLiteral("0:01:01.23"));
  EXPECT_EQ(g->PointRecords()[39], 5);
  // The 34 placeholders count as zeros: they set the minimum and pull the average down from 10.
  EXPECT_EQ(g->eMin->text(), QStringLiteral("0.000"));
  EXPECT_EQ(g->eMax->text(), QStringLiteral("10.000"));
  EXPECT_EQ(g->eAvg->text(), QStringLiteral("1.500"));  // 60 / 40
  EXPECT_EQ(recording.LastDrawnRecord, Rec(5));
}

TEST_F(GraphFixture, RightmostFlaggedRecordGivesTheMarkPosition) {
  Fill(40);
  qv::SetMarkFlags(Rec(12), qv::kMark1Bit);
  // Mark 1 is now flagged in two records; the one further right wins. With 40 records on 40
  // points, the point and record numbers are equal.
  qv::SetMarkFlags(Rec(30), qv::kMark1Bit | qv::kMark2Bit);
  g->LastIndex = 39;
  g->RedrawGraph();
  EXPECT_EQ(recording.Mark1Pos, 30);
  EXPECT_EQ(recording.Mark2Pos, 30);
  // The positions are found anew from the record flags at a redraw, so the older flag at 12 takes
  // over and mark 2 is gone.
  qv::SetMarkFlags(Rec(30), 0);
  g->RedrawGraph();
  EXPECT_EQ(recording.Mark1Pos, 12);
  EXPECT_EQ(recording.Mark2Pos, -1);
}

TEST_F(GraphFixture, NoRecordIsReadOutsideTheBuffer) {
  Fill(kCapacity);
  g->LastIndex = kCapacity + 4;  // five points beyond the buffer's end
  g->RedrawGraph();
  ASSERT_EQ(g->Chart->Count(), 40);
  // Point k is record kCapacity - 35 + k, so 35 is the first one past the buffer and 34 the last
  // one inside it.
  for (int k = 35; k < 40; ++k) {
    EXPECT_EQ(g->Chart->YValue(k), 0) << k;
    EXPECT_EQ(g->PointRecords()[k], 0) << k;
  }
  EXPECT_EQ(g->PointRecords()[34], kCapacity - 1);
  EXPECT_EQ(recording.LastDrawnRecord, Rec(kCapacity - 1));
  // A mark on such a point lands on record 0, inside the buffer.
  g->ChartMouseDown(Qt::LeftButton, Qt::ControlModifier, false, X(37) - 1, 10);
  EXPECT_EQ(recording.Mark1Index, 0);
}

TEST_F(GraphFixture, LastDrawnRecordStaysWhenNoRecordIsDrawn) {
  Fill(3);
  g->LastIndex = 2;
  g->RedrawGraph();
  // Now every point lies before record 0. The pointer keeps its old value and is not set to null.
  g->LastIndex = -1;
  g->RedrawGraph();
  EXPECT_EQ(recording.LastDrawnRecord, Rec(2));
}

TEST_F(GraphFixture, CurrentValueShowsCursorWhenExpandedNewestWhenCollapsed) {
  Fill(40);
  g->Decimals = 1;
  g->LastIndex = 39;
  g->RedrawGraph();
  // Record k holds k + 1, so the newest, 39, reads 40.0 and the one under cursor position 0 reads
  // 1.0.
  EXPECT_EQ(g->Ind1->text(), QStringLiteral("40.0"));
  g->SetCursorIndex(0);
  EXPECT_EQ(g->Ind1->text(), QStringLiteral("1.0"));
  g->SetExpanded(false);  // at once, not only at the next sample
  EXPECT_EQ(g->Ind1->text(), QStringLiteral("40.0"));
  g->SetCursorIndex(5);
  g->RedrawGraph();
  // While collapsed, neither the cursor move nor the redraw brings the value under the cursor
  // back.
  EXPECT_EQ(g->Ind1->text(), QStringLiteral("40.0"));
}

TEST_F(GraphFixture, FlagGraphShowsYesOrNoWithTheLamp) {
  // The mask picks bit 2: 0x05 has it set, 0x01 does not.
  g->Mask = 0x04;
  g->SetValueType(6);
  g->SetExpanded(false);
  for (const auto& [byte, text, colour] :
       {std::tuple{0x05, "ДА", QColor(0, 255, 0)}, std::tuple{0x01, "НЕТ", QColor(221, 221, 221)}}) {
    Put(0, 0, static_cast<uint8_t>(byte));
    g->LastIndex = 0;
    g->RedrawGraph();
    EXPECT_EQ(g->Ind1->text(), QString::fromUtf8(text));
    EXPECT_FALSE(g->LED->isHidden());
    EXPECT_EQ(g->LED->grab().toImage().pixelColor(7, 7), colour);
  }
}

TEST_F(GraphFixture, SettersFollowTheValueType) {
  g->SetValueType(6);
  g->SetStatsVisible(true);
  EXPECT_FALSE(g->StatsVisible);
  // isHidden() tells whether the widget itself was hidden, so the check also works while its
  // window is not on the screen.
  EXPECT_TRUE(g->eMin->isHidden());
  EXPECT_FALSE(g->miChangeM->isVisible());

  g->SetExpanded(false);
  // Changing the type shows the menu items even in a collapsed graph; the next collapse hides them
  // again.
  g->SetValueType(2);
  for (QAction* a : {g->miChangeM, g->miAutoYScale, g->miYAuto, g->miDontShowPoint}) EXPECT_TRUE(a->isVisible());
  EXPECT_TRUE(g->LED->isHidden());
  g->SetExpanded(true);
  g->SetExpanded(false);
  EXPECT_FALSE(g->miChangeM->isVisible());  // collapsed hides them again
}

TEST_F(GraphFixture, ValueLabelsOnlyWithTenPointsOrFewer) {
  Fill(20);
  g->LastIndex = 19;
  recording.PointsPerScreen = 10;
  g->RedrawGraph();
  EXPECT_TRUE(g->Chart->ValueLabelsVisible());
  recording.PointsPerScreen = 16;
  g->RedrawGraph();
  EXPECT_FALSE(g->Chart->ValueLabelsVisible());

  // A click toggles the choice, and the redraw after it applies it to the chart.
  g->miDontShowPointClick();
  recording.PointsPerScreen = 10;
  g->RedrawGraph();
  EXPECT_FALSE(g->Chart->ValueLabelsVisible());
  g->miDontShowPointClick();
  g->RedrawGraph();
  EXPECT_TRUE(g->Chart->ValueLabelsVisible());

  g->SetValueType(6);  // a flag leaves them as they were
  recording.PointsPerScreen = 16;
  g->RedrawGraph();
  // The labels were on at ten points. With 16 a numeric graph would switch them off, but a flag
  // graph does not touch the setting.
  EXPECT_TRUE(g->Chart->ValueLabelsVisible());
}

TEST_F(GraphFixture, CollapseAndExpandAskTheWindowToLayOutAgain) {
  int requests = 0;
  QObject::connect(g, &qv::TfrmGraph::LayoutRequested, [&](qv::TfrmGraph* s) {
    EXPECT_EQ(s, g);
    ++requests;
  });
  g->miHideClick();
  EXPECT_EQ(requests, 1);
  EXPECT_FALSE(g->Expanded);
  EXPECT_EQ(g->height(), qv::kCollapsedGraphHeight);
  EXPECT_TRUE(g->Chart->isHidden());
  EXPECT_EQ(g->miHide->text(), QStringLiteral("Показать"));
  EXPECT_EQ(g->Panel1->geometry(), g->rect());
  // The right-justified title ends 20 pixels left of the value.
  EXPECT_EQ(g->lblTitle->geometry().right() + 1, g->Panel1->width() - g->Ind1->width() - 20);
  g->miHideClick();
  EXPECT_EQ(requests, 2);
  EXPECT_TRUE(g->Expanded);
  EXPECT_EQ(g->height(), qv::kCollapsedGraphHeight);  // the window hands out the height
  EXPECT_EQ(g->Panel1->width(), qv::kGraphPanelWidth);
}

// A double click at `at` in `w`, passed on to the parents while they ignore it, as the
// mouse gives it.
namespace {
void DoubleClick(QWidget* w, QPoint at) {
  QMouseEvent e(QEvent::MouseButtonDblClick,
                QPointF(at),
                QPointF(w->mapToGlobal(at)),
                Qt::LeftButton,
                Qt::LeftButton,
                Qt::NoModifier);
  // sendEvent() delivers at once and does not take ownership, so an event on the stack is fine and
  // the result can be checked right after the call.
  QApplication::sendEvent(w, &e);
}
}  // namespace

TEST_F(GraphFixture, OnlyTheChartThePanelTheTitleAndTheValueTakeADoubleClick) {
  using G = qv::TfrmGraph;
  struct {
    const char* what;
    int type;  // 6 shows the lamp, any other the statistics
    // A function, because the fixture makes the graph anew for each test. The lambdas capture
    // nothing, so they convert to this pointer, and their explicit return type brings the
    // different widget classes to one.
    QWidget* (*target)(G&);
    bool collapses;
  } cases[] = {
      {"chart", 0, [](G& g) -> QWidget* { return g.Chart; }, true},
      {"panel", 0, [](G& g) -> QWidget* { return g.Panel1; }, true},
      {"title", 0, [](G& g) -> QWidget* { return g.lblTitle; }, true},
      {"value", 0, [](G& g) -> QWidget* { return g.Ind1; }, true},
      {"minimum", 0, [](G& g) -> QWidget* { return g.eMin; }, false},
      {"average", 0, [](G& g) -> QWidget* { return g.eAvg; }, false},
      {"MAX label", 0, [](G& g) -> QWidget* { return g.lblMAX; }, false},
      {"lamp", 6, [](G& g) -> QWidget* { return g.LED; }, false},
  };
  window->show();
  for (const auto& c : cases) {
    // Undoes the collapse of the case before. Expanding does not restore the height, so the resize
    // has to follow.
    g->SetExpanded(true);
    g->resize(680, 178);  // the height that the window gives an expanded graph
    g->SetValueType(c.type);
    // Has no effect for type 6, which shows the lamp in place of the statistics.
    g->SetStatsVisible(true);
    QWidget* w = c.target(*g);
    ASSERT_FALSE(w->isHidden()) << c.what;
    // The panel away from its controls, the others in their middle.
    const QPoint at = w == g->Panel1 ? QPoint(60, 150) : w->rect().center();
    if (w == g->Panel1) {
      // Makes sure that the point hits the bare panel; over a child control the case would test
      // that child instead.
      ASSERT_EQ(w->childAt(at), nullptr);
    }
    DoubleClick(w, at);
    EXPECT_EQ(g->Expanded, !c.collapses) << c.what;
  }
}

TEST_F(GraphFixture, LoadParamTakesTheDescriptorAndTheSetsOption) {
  const qv::TParamDescriptor d{"Обороты", 0x10009, 2, 1, 0xFF, 1, 0, 6000, 4, 3, 0, 2, 1, 7};
  g->LoadParam(d, 0);
  EXPECT_EQ(g->Title, QStringLiteral("Обороты"));
  EXPECT_EQ(g->lblTitle->text(), QStringLiteral("Обороты"));
  EXPECT_FALSE(g->Expanded);
  // The offset drops the higher bit of 0x10009 and keeps 9.
  EXPECT_EQ(g->Offset, 9);
  EXPECT_EQ(g->ValueType, 2);
  EXPECT_EQ(g->Decimals, 1);
  EXPECT_DOUBLE_EQ(g->RangeHi, 6000);
  EXPECT_DOUBLE_EQ(g->Div, 4);
  EXPECT_DOUBLE_EQ(g->Spare, 7);
  EXPECT_FALSE(g->TimeLabelsVisible);
  // Hidden time labels take the background colour, so they have to follow it when the scheme
  // changes.
  EXPECT_EQ(g->Chart->BottomLabelColor(), g->Chart->Colors().Background);
}

TEST_F(GraphFixture, ColourSchemes) {
  g->SetColorScheme(1);
  EXPECT_EQ(g->Chart->Colors().Background, QColor(Qt::black));
  EXPECT_EQ(g->Chart->Colors().Series, QColor(0, 255, 51));
  EXPECT_EQ(g->Chart->Colors().AxisLabels, QColor(255, 255, 0));
  EXPECT_EQ(g->CursorColor, QColor(255, 0, 0));
  EXPECT_EQ(g->MarkColor, QColor(255, 255, 0));
  g->SetTimeLabelsVisible(false);
  EXPECT_EQ(g->Chart->BottomLabelColor(), QColor(Qt::black));
  g->SetColorScheme(2);  // anything but 1 is light
  EXPECT_EQ(g->Chart->Colors().Background, QColor(Qt::white));
  // Still hidden, the labels turn from black to white along with the background; otherwise they
  // would show up on the light scheme.
  EXPECT_EQ(g->Chart->BottomLabelColor(), QColor(Qt::white));
  EXPECT_EQ(g->CursorColor, QColor(0, 0, 255));
  EXPECT_EQ(g->MarkColor, QColor(0, 128, 0));
  g->SetTimeLabelsVisible(true);
  EXPECT_EQ(g->Chart->BottomLabelColor(), QColor(Qt::black));
}
