#include "graph/GraphChart.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "graph/NumberFormat.h"

namespace qv {

namespace {

constexpr int kBorder = 1;        // the chart's frame
constexpr int kLeftLabelArea = 25;
constexpr int kTickLen = 4;
constexpr int kMinorTickLen = 1;
constexpr int kPointHalf = 1;     // point frames are 3 x 3 pixels around the point
constexpr int kSideInset = 6;     // room for the first and last point frames
constexpr int kArrowLen = 3;
constexpr int kHitRadius = 3;

// A step of 1, 2 or 5 times a power of ten that fits `wanted` intervals into `span`.
double NiceStep(double span, int wanted) {
  const double raw = span / std::max(wanted, 1);
  const double p = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (m * p >= raw) return m * p;
  return 10 * p;
}

// Decimals that a label of a multiple of `step` needs (0.25 needs 2).
int StepDecimals(double step) {
  int d = 0;
  while (d < 6 && std::fabs(step * std::pow(10.0, d) - std::round(step * std::pow(10.0, d))) > 1e-9) ++d;
  return d;
}

// A value label: up to three decimals, trailing zeros dropped.
QString ValueLabelText(double v, const QString& sep) {
  char buf[kFixedTextMax];
  int n = FormatFixed(v, 15, 3, ".", buf);
  const char* point = static_cast<const char*>(std::memchr(buf, '.', n));
  if (point && !std::memchr(buf, 'E', n)) {
    while (buf[n - 1] == '0') --n;
    if (buf[n - 1] == '.') --n;
  }
  QString text = QString::fromLatin1(buf, n);
  return sep == QLatin1String(".") ? text : text.replace(QLatin1Char('.'), sep);
}

QPen SmallDots(const QColor& c) {
  QPen pen(c, 0, Qt::CustomDashLine);
  pen.setDashPattern({1, 1});
  return pen;
}

}  // namespace

TGraphChart::TGraphChart(QWidget* parent) : QWidget(parent) {
  axisFont_ = QFont(QStringLiteral("Arial"));
  axisFont_.setPixelSize(9);
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  points_.reserve(200);
}

void TGraphChart::Clear() {
  points_.clear();
  Invalidate();
}

void TGraphChart::AddPoint(double x, double y, std::string_view label) {
  TPoint p{x, y, {}, 0};
  p.labelLen = static_cast<uint8_t>(std::min(label.size(), p.label.size()));
  if (p.labelLen) std::memcpy(p.label.data(), label.data(), p.labelLen);
  points_.push_back(p);
  dirty_ = true;  // Clear() has already asked for the repaint
}

QString TGraphChart::Label(int i) const { return QString::fromLatin1(points_[i].label.data(), points_[i].labelLen); }

double TGraphChart::MinY() const {
  if (points_.empty()) return 0;
  return std::min_element(points_.begin(), points_.end(), [](auto& a, auto& b) { return a.y < b.y; })->y;
}

double TGraphChart::MaxY() const {
  if (points_.empty()) return 0;
  return std::max_element(points_.begin(), points_.end(), [](auto& a, auto& b) { return a.y < b.y; })->y;
}

double TGraphChart::TotalY() const {
  double sum = 0;
  for (const TPoint& p : points_) sum += p.y;
  return sum;
}

void TGraphChart::SetYAxisRange(double min, double max) {
  yMin_ = min;
  yMax_ = max;
  Invalidate();
}

int TGraphChart::CalcXPos(int i) const {
  UpdateGeometry();
  return i >= 0 && i < static_cast<int>(xs_.size()) ? xs_[i] : plot_.left();
}

int TGraphChart::CalcYPos(double y) const {
  UpdateGeometry();
  double lo = yMin_, hi = yMax_;
  if (!(std::fabs(hi - lo) > 1e-300)) {  // equal (or unusable) ends: centre them in a span of 1
    lo -= 0.5;
    hi = lo + 1;
  }
  const double t = (y - lo) / (hi - lo);
  // Far-off values are clamped so that pixel arithmetic stays in range.
  const double px = plot_.bottom() - std::clamp(t, -100.0, 100.0) * plot_.height();
  return static_cast<int>(std::lround(px));
}

int TGraphChart::PointAt(QPoint pos) const {
  UpdateGeometry();
  int best = -1, bestDist = kHitRadius + 1;
  for (int i = 0; i < Count(); ++i) {
    const int d = std::max(std::abs(xs_[i] - pos.x()), std::abs(ys_[i] - pos.y()));
    if (d < bestDist) {
      best = i;
      bestDist = d;
    }
  }
  return best;
}

QRect TGraphChart::PlotRect() const {
  UpdateGeometry();
  return plot_;
}

void TGraphChart::SetColors(const TChartColors& c) {
  colors_ = c;
  update();
}

void TGraphChart::SetBottomLabelColor(const QColor& c) {
  bottomLabelColor_ = c;
  update();
}

void TGraphChart::SetLineWidth(int w) {
  lineWidth_ = std::max(w, 1);
  Invalidate();
}

void TGraphChart::SetValueLabelsVisible(bool v) {
  if (v == valueLabels_) return;
  valueLabels_ = v;
  Invalidate();
}

void TGraphChart::Invalidate() {
  dirty_ = true;
  update();
}

void TGraphChart::UpdateGeometry() const {
  if (!dirty_) return;
  dirty_ = false;
  const QFontMetrics fm(axisFont_);
  const int w = width(), h = height();
  // Top margin 5 % of the height, more when value labels stand over the highest points.
  int top = kBorder + std::max(4, h * 5 / 100) + lineWidth_;
  if (valueLabels_) top += kArrowLen + fm.height() + 2;
  const int bottom = h - kBorder - 2 - fm.height() - kTickLen - 1;
  const int left = kBorder + 4 + kLeftLabelArea + kTickLen;
  const int right = w - kBorder - 4 - fm.horizontalAdvance(QStringLiteral("0:00:00.00")) / 2;
  plot_ = QRect(QPoint(left, top), QPoint(std::max(right, left + 1), std::max(bottom, top + 1)));

  const int n = Count();
  xs_.resize(n);
  ys_.resize(n);
  if (n > 0) {
    xLo_ = points_.front().x;
    xHi_ = points_.back().x;
  }
  const int x0 = plot_.left() + kSideInset, x1 = plot_.right() - kSideInset;
  for (int i = 0; i < n; ++i) {
    const double t = xHi_ > xLo_ ? (points_[i].x - xLo_) / (xHi_ - xLo_) : 0.5;
    xs_[i] = x0 + static_cast<int>(std::lround(t * (x1 - x0)));
  }
  for (int i = 0; i < n; ++i) ys_[i] = CalcYPos(points_[i].y);

  // Left axis: a 1-2-5 step that leaves room for each label.
  leftTicks_.clear();
  double lo = yMin_, hi = yMax_;
  if (std::isfinite(lo) && std::isfinite(hi) && hi - lo > 1e-300) {
    const int wanted = std::max(1, plot_.height() / (fm.height() + 6));
    const double step = NiceStep(hi - lo, wanted);
    const int dec = StepDecimals(step);
    const QString sep = UserDecimalSeparator();
    for (double v = std::ceil(lo / step) * step; v <= hi + step * 1e-9 && leftTicks_.size() < 100; v += step) {
      const double shown = std::fabs(v) < step * 1e-9 ? 0 : v;
      leftTicks_.push_back({CalcYPos(shown), FormatFixed(shown, 15, dec, sep)});
    }
  }

  // Bottom axis: every point's label that fits beside the one before it.
  bottomTicks_.clear();
  int lastRight = -1000000;
  for (int i = 0; i < n; ++i) {
    if (points_[i].labelLen == 0) continue;
    const int half = fm.horizontalAdvance(Label(i)) / 2;
    if (xs_[i] - half <= lastRight + 4 || xs_[i] + half > w - kBorder) continue;
    bottomTicks_.push_back(i);
    lastRight = xs_[i] + half;
  }
}

void TGraphChart::resizeEvent(QResizeEvent*) { dirty_ = true; }

void TGraphChart::paintEvent(QPaintEvent*) {
  UpdateGeometry();
  QPainter p(this);
  p.fillRect(rect(), colors_.Background);
  p.setPen(QPen(colors_.Grid, 0));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  p.setFont(axisFont_);
  const QFontMetrics fm(axisFont_);

  // Grid in small dots, then the axis lines with their ticks and labels.
  p.setPen(SmallDots(colors_.Grid));
  for (const TTick& t : leftTicks_)
    if (t.pos > plot_.top() && t.pos < plot_.bottom()) p.drawLine(plot_.left() + 1, t.pos, plot_.right(), t.pos);
  for (int i : bottomTicks_) p.drawLine(xs_[i], plot_.top(), xs_[i], plot_.bottom() - 1);

  p.setPen(QPen(colors_.Grid, 0));
  p.drawLine(plot_.left(), plot_.top(), plot_.left(), plot_.bottom());
  p.drawLine(plot_.left(), plot_.bottom(), plot_.right(), plot_.bottom());
  for (size_t k = 0; k < leftTicks_.size(); ++k) {
    const int y = leftTicks_[k].pos;
    p.drawLine(plot_.left() - kTickLen, y, plot_.left() - 1, y);
    if (k + 1 < leftTicks_.size()) {
      const int mid = (y + leftTicks_[k + 1].pos) / 2;
      p.drawLine(plot_.left() - kMinorTickLen, mid, plot_.left() - 1, mid);
    }
  }
  for (int i : bottomTicks_) p.drawLine(xs_[i], plot_.bottom() + 1, xs_[i], plot_.bottom() + kTickLen);

  p.setPen(colors_.AxisLabels);
  const int labelRight = plot_.left() - kTickLen - 2;
  for (const TTick& t : leftTicks_) {
    const QRect r(kBorder, t.pos - fm.height() / 2, labelRight - kBorder, fm.height());
    p.drawText(r, Qt::AlignRight | Qt::AlignVCenter, t.text);
  }
  p.setPen(bottomLabelColor_);
  const int labelTop = plot_.bottom() + kTickLen + 1;
  for (int i : bottomTicks_) {
    const QString text = Label(i);
    p.drawText(xs_[i] - fm.horizontalAdvance(text) / 2, labelTop + fm.ascent(), text);
  }

  if (OnBeforeDrawSeries) OnBeforeDrawSeries(p);

  // The series, clipped to the plot area (a range set by hand may cut it).
  const int n = Count();
  p.save();
  p.setClipRect(plot_.adjusted(1, 0, 1, 0));
  const QPen linePen(colors_.Series, lineWidth_, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
  p.setPen(linePen);
  std::vector<QPoint> poly(n);
  for (int i = 0; i < n; ++i) poly[i] = QPoint(xs_[i], ys_[i]);
  if (n > 1) p.drawPolyline(poly.data(), n);
  p.setBrush(colors_.Series);
  for (const QPoint& pt : poly)
    p.drawRect(pt.x() - kPointHalf, pt.y() - kPointHalf, 2 * kPointHalf, 2 * kPointHalf);
  p.restore();

  if (valueLabels_) {
    const QString sep = UserDecimalSeparator();
    for (int i = 0; i < n; ++i) {
      const QPoint pt = poly[i];
      const QString text = ValueLabelText(points_[i].y, sep);
      const int tw = fm.horizontalAdvance(text) + 4, th = fm.height();
      const QRect box(pt.x() - tw / 2, pt.y() - kPointHalf - kArrowLen - th, tw, th);
      p.setPen(QPen(colors_.ValueLabelFrame, 2));
      p.drawLine(pt.x(), pt.y() - kPointHalf - 1, pt.x(), box.bottom());
      p.fillRect(box, colors_.ValueLabelBack);
      p.setPen(colors_.ValueLabelText);
      p.drawText(box, Qt::AlignCenter, text);
    }
  }
}

void TGraphChart::mousePressEvent(QMouseEvent* e) {
  if (OnMouseDown) OnMouseDown(e->buttons(), e->modifiers(), false, e->position().toPoint());
}

void TGraphChart::mouseDoubleClickEvent(QMouseEvent* e) {
  if (OnDblClick) OnDblClick();
  if (OnMouseDown) OnMouseDown(e->buttons(), e->modifiers(), true, e->position().toPoint());
}

void TGraphChart::mouseMoveEvent(QMouseEvent* e) {
  if (OnMouseMove) OnMouseMove(e->position().toPoint());
}

}  // namespace qv
