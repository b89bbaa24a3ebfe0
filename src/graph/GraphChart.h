#pragma once
// The chart of a trend graph: one line series over a manual vertical range, the
// points' time texts as bottom-axis labels, optional value labels over the points,
// a grid in small dots, and a hook that draws before the series.
//
// All geometry (plot area, point positions, label places) is computed outside
// paintEvent, whenever points, range, fonts or size change, so that CalcXPos and
// PointAt always agree with what is on the screen.

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPoint>
#include <QRawFont>
#include <QRect>
#include <QWidget>
#include <array>
#include <functional>
#include <string_view>
#include <vector>

namespace qv {

// Axis label texts laid out once per geometry change and drawn as one glyph run,
// without shaping every label at every repaint.
class TLabelFont {
 public:
  void Init(const QFont& font);
  bool Covers(const QString& text) const;  // every character has a glyph here
  qreal Width(const QString& text) const;
  const QRawFont& Raw() const { return raw_; }
  quint32 Glyph(char16_t c) const { return glyph_[c]; }
  qreal Advance(char16_t c) const { return advance_[c]; }

 private:
  QRawFont raw_;
  QFontMetricsF fallback_{QFont()};
  std::array<quint32, 128> glyph_{};
  std::array<qreal, 128> advance_{};
};

class TLabelText {
 public:
  void Clear();
  void Add(const TLabelFont& font, const QString& text, QPointF baseline);
  void Draw(QPainter& p, const QColor& colour) const;

 private:
  QRawFont font_;
  QList<quint32> glyphs_;
  QList<QPointF> positions_;
  std::vector<std::pair<QPointF, QString>> others_;  // texts the glyph table lacks
};

struct TChartColors {
  QColor Background = Qt::white;
  QColor AxisLabels = Qt::black;  // left axis labels; the bottom ones unless hidden
  QColor Grid = Qt::black;        // grid dots, ticks and axis lines
  QColor Series = Qt::black;      // the line and its point frames
  QColor ValueLabelText = Qt::black;
  QColor ValueLabelBack = Qt::white;
  QColor ValueLabelFrame = Qt::black;  // and the arrow from the point to the label
};

class TGraphChart : public QWidget {
  Q_OBJECT
 public:
  explicit TGraphChart(QWidget* parent = nullptr);

  // Points, left to right; x ascending. A label is at most 15 bytes of Latin-1.
  void Clear();
  void AddPoint(double x, double y, std::string_view label);
  int Count() const { return static_cast<int>(points_.size()); }
  double XValue(int i) const { return points_[i].x; }
  double YValue(int i) const { return points_[i].y; }
  QString Label(int i) const;
  double MinY() const;  // 0 for no points
  double MaxY() const;
  double TotalY() const;

  // Manual vertical axis range; ends that are equal still give a usable scale.
  void SetYAxisRange(double min, double max);
  double YAxisMin() const { return yMin_; }
  double YAxisMax() const { return yMax_; }

  // Pixel positions of a point, and the point whose frame lies under `pos` (-1 none).
  int CalcXPos(int i) const;
  int CalcYPos(double y) const;
  int PointAt(QPoint pos) const;
  // The plot area: top = the left axis's start, bottom = the bottom axis line.
  QRect PlotRect() const;
  // The values that the left axis's labels show, bottom up.
  std::vector<double> LeftLabelValues() const {
    UpdateGeometry();
    return leftValues_;
  }

  void SetColors(const TChartColors& c);
  const TChartColors& Colors() const { return colors_; }
  // Colour of the bottom-axis labels (the background colour hides them but keeps their room).
  void SetBottomLabelColor(const QColor& c);
  QColor BottomLabelColor() const { return bottomLabelColor_; }
  void SetLineWidth(int w);
  void SetValueLabelsVisible(bool v);
  bool ValueLabelsVisible() const { return valueLabels_; }

  // Drawn after the axes and grid and before the series, at every repaint.
  std::function<void(QPainter&)> OnBeforeDrawSeries;
  // Mouse presses with the exact button and modifier state; double = a double click.
  std::function<void(Qt::MouseButtons, Qt::KeyboardModifiers, bool dbl, QPoint)> OnMouseDown;
  std::function<void(QPoint)> OnMouseMove;
  std::function<void()> OnDblClick;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseDoubleClickEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;

 private:
  struct TPoint {
    double x, y;
    std::array<char, 15> label;
    uint8_t labelLen;
  };
  void Invalidate();            // points, range or size changed
  void UpdateGeometry() const;  // recomputes what Invalidate dropped

  std::vector<TPoint> points_;
  double yMin_ = -5, yMax_ = 105;
  TChartColors colors_;
  QColor bottomLabelColor_ = Qt::black;
  int lineWidth_ = 1;
  bool valueLabels_ = false;
  QFont axisFont_;
  TLabelFont labelFont_;
  int leftLabelArea_ = 25;
  QString sep_;  // the user's decimal separator, asked once

  // Geometry, valid while !dirty_.
  mutable bool dirty_ = true;
  mutable QSize geometrySize_;
  mutable QRect plot_;
  mutable std::vector<int> xs_, ys_;
  mutable std::vector<int> leftTicks_;      // y of each left-axis label
  mutable std::vector<double> leftValues_;  // and its value
  mutable TLabelText leftText_, bottomText_;
  mutable std::vector<int> bottomTicks_;  // point numbers that carry a bottom label
  mutable double xLo_ = 0, xHi_ = 1;
};

}  // namespace qv
