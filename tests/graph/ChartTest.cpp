/*
 * Paints a chart into an image and compares its pixels, hit tests, labels and statistics with what
 * the chart itself reports. The fixture gives each test a fresh chart of known size and axis
 * range; the tests add the points and colours they need. Positions come from CalcXPos(),
 * CalcYPos() and PlotRect() instead of fixed coordinates, so a changed margin does not break them.
 */
#include <QImage>
#include <QPainter>

#include "support/GraphFixture.h"

using qv::TGraphChart;

namespace {

struct ChartFixture : ::testing::Test {
  // A widget needs the QApplication first, and this runs before the first fixture object
  // constructs its chart.
  static void SetUpTestSuite() { qv::test::UiApp(); }
  TGraphChart chart;
  void SetUp() override {
    chart.resize(560, 177);
    // The range 0 to 100 widened by 5 % at each end.
    chart.SetYAxisRange(-5, 105);
  }
};

}  // namespace

TEST_F(ChartFixture, DrawnPointsLieWhereTheChartSaysTheyAre) {
  const double ys[] = {0, 50, 100, 25, 75, 10, 90};
  for (int i = 0; i < 7; ++i) chart.AddPoint(i, ys[i], "0:00:00.00");
  chart.SetColors({Qt::white, Qt::black, QColor(200, 200, 200), QColor(255, 0, 0), Qt::black, Qt::white, Qt::black});
  const QImage img = chart.grab().toImage();
  for (int i = 0; i < 7; ++i) {
    const QPoint p(chart.CalcXPos(i), chart.CalcYPos(ys[i]));
    EXPECT_EQ(img.pixelColor(p), QColor(255, 0, 0)) << i;
    EXPECT_EQ(chart.PointAt(p), i);
    // A hit needs no exact aim: two pixels off on both axes still finds the point, 20 pixels off
    // does not.
    EXPECT_EQ(chart.PointAt(p + QPoint(2, 2)), i);
  }
  EXPECT_EQ(chart.PointAt(QPoint(chart.CalcXPos(3), chart.CalcYPos(ys[3]) - 20)), -1);
  // The plot's ends are the axis range's ends.
  EXPECT_EQ(chart.CalcYPos(-5), chart.PlotRect().bottom());
  EXPECT_EQ(chart.CalcYPos(105), chart.PlotRect().top());
}

TEST_F(ChartFixture, GeometryFollowsSizeAndRangeWithoutAPaint) {
  chart.AddPoint(0, 50, {});
  chart.AddPoint(1, 50, {});
  const int y = chart.CalcYPos(50);
  chart.SetYAxisRange(0, 200);
  // Pixel rows count downwards. The value 50 lies halfway up -5 to 105 but a quarter up 0 to 200,
  // so its row number grows.
  EXPECT_GT(chart.CalcYPos(50), y);
  const int x = chart.CalcXPos(1);
  chart.resize(300, 177);
  EXPECT_LT(chart.CalcXPos(1), x);
}

TEST_F(ChartFixture, StatisticsOfTheValues) {
  // The shared x of 0 does not merge the points: 3 - 2 + 7.5 = 8.5.
  for (double y : {3.0, -2.0, 7.5}) chart.AddPoint(0, y, {});
  EXPECT_DOUBLE_EQ(chart.MinY(), -2);
  EXPECT_DOUBLE_EQ(chart.MaxY(), 7.5);
  EXPECT_DOUBLE_EQ(chart.TotalY(), 8.5);
}

TEST_F(ChartFixture, BeforeSeriesHookDrawsUnderTheLine) {
  chart.AddPoint(0, 50, {});
  chart.AddPoint(1, 50, {});
  chart.SetColors({Qt::white, Qt::black, Qt::black, QColor(255, 0, 0), Qt::black, Qt::white, Qt::black});
  int calls = 0;
  chart.OnBeforeDrawSeries = [&](QPainter& p) {
    ++calls;
    // Covers the whole plot, so red at the value 50 proves that the line comes after the hook, and
    // blue at 20 that the fill was painted.
    p.fillRect(chart.PlotRect(), QColor(0, 0, 255));
  };
  const QImage img = chart.grab().toImage();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(img.pixelColor(chart.CalcXPos(0), chart.CalcYPos(50)), QColor(255, 0, 0));
  EXPECT_EQ(img.pixelColor(chart.CalcXPos(0), chart.CalcYPos(20)), QColor(0, 0, 255));
}

TEST_F(ChartFixture, SmallChartStillShowsTwoLevelsOfItsScale) {
  // A graph's share of a small window: its left axis must not show the zero alone.
  chart.resize(560, 58);
  // This is 0 to 10200 with 5 % (510) added at each end.
  chart.SetYAxisRange(-510, 10710);
  const QColor grid(200, 200, 200);
  chart.SetColors({Qt::white, Qt::black, grid, Qt::black, Qt::black, Qt::white, Qt::black});
  const QImage img = chart.grab().toImage();
  const int x = chart.PlotRect().left() + 1;  // where every grid line starts
  EXPECT_EQ(img.pixelColor(x, chart.CalcYPos(0)), grid);
  EXPECT_EQ(img.pixelColor(x, chart.CalcYPos(10000)), grid);
}

TEST_F(ChartFixture, EveryHeightAndRangeShowsTwoLabelsAtLeast) {
  // Ranges as set by hand or by the profiles, at the heights that expanded graphs get
  // (seven of them in the smallest window up to one in a large window).
  const std::pair<double, double> ranges[] = {
      {76, 4000}, {0, 100}, {-40, 215}, {0, 65535}, {800, 6000}, {0.5, 1.2}, {-0.1, 0.1}, {12, 13}, {0, 1}, {14, 4999}};
  for (int height : {43, 55, 62, 100, 177, 400}) {
    chart.resize(560, height);
    for (const auto& [lo, hi] : ranges) {
      // The margin is that of the fixture, and `rounding` forgives floating-point error in labels
      // that fall on an axis end.
      const double m = (hi - lo) * 0.05, rounding = (hi - lo) * 1e-9;
      chart.SetYAxisRange(lo - m, hi + m);
      const std::vector<double> labels = chart.LeftLabelValues();
      EXPECT_GE(labels.size(), 2u) << lo << ".." << hi << " at " << height;
      for (double v : labels) {
        EXPECT_GE(v, lo - m - rounding) << lo << ".." << hi << " at " << height;
        EXPECT_LE(v, hi + m + rounding) << lo << ".." << hi << " at " << height;
      }
    }
  }
  chart.resize(560, 62);
  // 5 % of 3924 is 196.2, so the axis runs from -120.2 to 4196.2. That is why the label 0 appears
  // although the range starts at 76.
  chart.SetYAxisRange(76 - 196.2, 4000 + 196.2);
  EXPECT_EQ(chart.LeftLabelValues(), (std::vector<double>{0, 2000, 4000}));
}
