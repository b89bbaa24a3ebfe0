#include "graph/GraphChart.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "graph/NumberFormat.h"

namespace qv {

namespace {

constexpr int kBorder = 1;          // the chart's frame
constexpr int kLeftLabelArea = 25;  // at least; room for "-00000"
constexpr int kTickLen = 4;
constexpr int kMinorTickLen = 1;
constexpr int kPointHalf = 1;  // point frames are 3 x 3 pixels around the point
constexpr int kSideInset = 6;  // room for the first and last point frames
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

// Multiples of `step` between `lo` and `hi`.
int64_t MultiplesWithin(double lo, double hi, double step) {
  return static_cast<int64_t>(std::floor(hi / step + 1e-9) - std::ceil(lo / step - 1e-9)) + 1;
}

// The next smaller step of the 1, 2, 5 sequence.
double SmallerStep(double step) {
  const double p = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
  const double m = std::round(step / p);
  return m >= 5 ? 2 * p : m >= 2 ? p : p / 2;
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

void TLabelFont::Init(const QFont& font) {
  raw_ = QRawFont::fromFont(font);
  fallback_ = QFontMetricsF(font);
  if (!raw_.isValid()) return;
  for (char16_t c = 32; c < 127; ++c) {
    const QList<quint32> g = raw_.glyphIndexesForString(QString(QChar(c)));
    if (g.size() != 1 || g[0] == 0) continue;
    glyph_[c] = g[0];
    advance_[c] = raw_.advancesForGlyphIndexes(g).value(0).x();
  }
}

bool TLabelFont::Covers(const QString& text) const {
  for (QChar c : text)
    if (c.unicode() >= glyph_.size() || glyph_[c.unicode()] == 0) return false;
  return raw_.isValid();
}

qreal TLabelFont::Width(const QString& text) const {
  if (!Covers(text)) return fallback_.horizontalAdvance(text);
  qreal w = 0;
  for (QChar c : text) w += advance_[c.unicode()];
  return w;
}

void TLabelText::Clear() {
  glyphs_.clear();
  positions_.clear();
  others_.clear();
}

void TLabelText::Add(const TLabelFont& font, const QString& text, QPointF baseline) {
  if (!font.Covers(text)) {
    others_.push_back({baseline, text});
    return;
  }
  font_ = font.Raw();
  for (QChar c : text) {
    glyphs_.push_back(font.Glyph(c.unicode()));
    positions_.push_back(baseline);
    baseline.rx() += font.Advance(c.unicode());
  }
}

void TLabelText::Draw(QPainter& p, const QColor& colour) const {
  p.setPen(colour);
  if (!glyphs_.isEmpty()) {
    QGlyphRun run;
    run.setRawFont(font_);
    run.setGlyphIndexes(glyphs_);
    run.setPositions(positions_);
    p.drawGlyphRun(QPointF(0, 0), run);
  }
  for (const auto& [at, text] : others_) p.drawText(at, text);
}

TGraphChart::TGraphChart(QWidget* parent) : QWidget(parent) {
  axisFont_ = QFont(QStringLiteral("Arial"));
  axisFont_.setPixelSize(9);
  labelFont_.Init(axisFont_);
  leftLabelArea_ = std::max(kLeftLabelArea, static_cast<int>(std::ceil(labelFont_.Width(QStringLiteral("-00000")))));
  sep_ = UserDecimalSeparator();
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
  const double px = plot_.bottom() - std::clamp(t, -100.0, 100.0) * (plot_.bottom() - plot_.top());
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
  // A hidden widget gets its resize event only when shown: compare the size itself.
  if (!dirty_ && geometrySize_ == size()) return;
  dirty_ = false;
  geometrySize_ = size();
  const QFontMetrics fm(axisFont_);
  const int w = width(), h = height();
  // Top margin 5 % of the height, more when value labels stand over the highest points.
  int top = kBorder + std::max(4, h * 5 / 100) + lineWidth_;
  if (valueLabels_) top += kArrowLen + fm.height() + 2;
  const int bottom = std::max(h - kBorder - 2 - fm.height() - kTickLen - 1, top + 1);

  // Left axis: a 1-2-5 step that leaves room for each label. The label area has one
  // width in every chart, so that the points of the seven graphs stand one above
  // another; only a label too long for it (a range beyond 99999) widens it.
  struct TLeftLabel {
    double value;
    QString text;
    qreal width;
  };
  std::vector<TLeftLabel> labels;
  qreal widest = leftLabelArea_;
  const double lo = yMin_, hi = yMax_;
  if (std::isfinite(lo) && std::isfinite(hi) && hi - lo > 1e-300) {
    // Two intervals at least wherever two labels fit, so that a low graph still
    // shows more of its scale than the zero.
    const int wanted = std::max((bottom - top) / (fm.height() + 6), (bottom - top) >= 2 * (fm.height() + 2) ? 2 : 1);
    double step = NiceStep(hi - lo, wanted);
    // The intervals may still fall so that one label lies within the range (76 to 4000
    // by 5000 shows the zero alone): a finer step then, until two do.
    for (int finer = 0; finer < 6 && MultiplesWithin(lo, hi, step) < 2; ++finer) step = SmallerStep(step);
    const int dec = StepDecimals(step);
    for (double v = std::ceil(lo / step) * step; v <= hi + step * 1e-9 && labels.size() < 100; v += step) {
      const double shown = std::fabs(v) < step * 1e-9 ? 0 : v;
      QString text = FormatFixed(shown, 15, dec, sep_);
      const qreal tw = labelFont_.Width(text);
      widest = std::max(widest, tw);
      labels.push_back({shown, std::move(text), tw});
    }
  }
  const int left = kBorder + 4 + static_cast<int>(std::ceil(widest)) + kTickLen;
  const int right = w - kBorder - 4 - static_cast<int>(labelFont_.Width(QStringLiteral("0:00:00.00"))) / 2;
  plot_ = QRect(QPoint(left, top), QPoint(std::max(right, left + 1), bottom));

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

  leftTicks_.clear();
  leftValues_.clear();
  leftText_.Clear();
  const int labelRight = plot_.left() - kTickLen - 2;
  for (const TLeftLabel& l : labels) {
    const int y = CalcYPos(l.value);
    leftTicks_.push_back(y);
    leftValues_.push_back(l.value);
    leftText_.Add(labelFont_, l.text, QPointF(labelRight - l.width, y - fm.height() / 2 + fm.ascent()));
  }

  // Bottom axis: labels on every s-th record, s the smallest stride that keeps them
  // apart, so that they move with the records when the graph scrolls.
  bottomTicks_.clear();
  bottomText_.Clear();
  const qreal labelWidth = labelFont_.Width(QStringLiteral("00:00:00.00"));
  const qreal spacing = n > 1 ? static_cast<qreal>(x1 - x0) / (n - 1) : labelWidth;
  const int64_t stride =
      std::max<int64_t>(1, static_cast<int64_t>(std::ceil((labelWidth + 6) / std::max(spacing, 0.01))));
  const int labelTop = plot_.bottom() + kTickLen + 1;
  for (int i = 0; i < n; ++i) {
    if (points_[i].labelLen == 0) continue;
    const int64_t record = static_cast<int64_t>(std::floor(points_[i].x));
    if (((record % stride) + stride) % stride != 0) continue;
    const QString text = Label(i);
    const int half = static_cast<int>(labelFont_.Width(text)) / 2;
    if (xs_[i] - half < kBorder || xs_[i] + half > w - kBorder) continue;
    bottomTicks_.push_back(i);
    bottomText_.Add(labelFont_, text, QPointF(xs_[i] - half, labelTop + fm.ascent()));
  }
}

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
  for (int y : leftTicks_)
    if (y > plot_.top() && y < plot_.bottom()) p.drawLine(plot_.left() + 1, y, plot_.right(), y);
  for (int i : bottomTicks_) p.drawLine(xs_[i], plot_.top(), xs_[i], plot_.bottom() - 1);

  p.setPen(QPen(colors_.Grid, 0));
  p.drawLine(plot_.left(), plot_.top(), plot_.left(), plot_.bottom());
  p.drawLine(plot_.left(), plot_.bottom(), plot_.right(), plot_.bottom());
  for (size_t k = 0; k < leftTicks_.size(); ++k) {
    const int y = leftTicks_[k];
    p.drawLine(plot_.left() - kTickLen, y, plot_.left() - 1, y);
    if (k + 1 < leftTicks_.size()) {
      const int mid = (y + leftTicks_[k + 1]) / 2;
      p.drawLine(plot_.left() - kMinorTickLen, mid, plot_.left() - 1, mid);
    }
  }
  for (int i : bottomTicks_) p.drawLine(xs_[i], plot_.bottom() + 1, xs_[i], plot_.bottom() + kTickLen);

  leftText_.Draw(p, colors_.AxisLabels);
  bottomText_.Draw(p, bottomLabelColor_);

  if (OnBeforeDrawSeries) OnBeforeDrawSeries(p);

  // The series, clipped to the plot area (a range set by hand may cut it).
  const int n = Count();
  p.save();
  p.setClipRect(plot_.adjusted(1, 0, 1, 0));
  const QPen linePen(colors_.Series, lineWidth_, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
  p.setPen(linePen);
  std::vector<QPoint> poly(n);
  std::vector<QRect> frames(n);
  for (int i = 0; i < n; ++i) {
    poly[i] = QPoint(xs_[i], ys_[i]);
    frames[i] = QRect(xs_[i] - kPointHalf, ys_[i] - kPointHalf, 2 * kPointHalf, 2 * kPointHalf);
  }
  if (n > 1) p.drawPolyline(poly.data(), n);
  p.setBrush(colors_.Series);
  p.drawRects(frames.data(), n);
  p.restore();

  if (valueLabels_) {
    for (int i = 0; i < n; ++i) {
      const QPoint pt = poly[i];
      const QString text = ValueLabelText(points_[i].y, sep_);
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
