/*
 * Draws one trend graph and handles its mouse and menu input. RedrawGraph is the centre: it walks
 * the records ending at LastIndex, decodes each into a chart point, notes where the shared marks
 * fall, then refreshes the shown value, the statistics and, if ticked, the vertical range.
 * Navigation and mark changes alter LastIndex or the recording and then call it. Scaling is
 * separate: the coefficients and ValueType feed the full range and step, so they must be set
 * before SetYRange. Marks and PointsPerScreen live in the recording and affect each graph that
 * shares it.
 */
#include "graph/FrmGraph.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "graph/NumberFormat.h"
#include "graph/ScaleDialog.h"
#include "graph/SpinEdit.h"
#include "graph/TimeText.h"
#include "platform/Dialogs.h"

namespace qv {

namespace {

// Serves both as Ind1's background and as the colour of an unlit lamp; the two must match for the
// lamp to disappear.
const QColor kIndColor(221, 221, 221);
constexpr int kNarrowestTitle = 70;  // per cent of the font's own width
const QColor kLedOn(0, 255, 0);

// A round lamp: its colour, or nothing when it has its parent's colour.
class TLed : public QWidget {
 public:
  explicit TLed(QWidget* parent) : QWidget(parent) { setFixedSize(15, 15); }
  QColor Brush = kLedOn;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Brush == kIndColor ? kIndColor : QColor(Qt::black), 1));
    p.setBrush(Brush);
    // The one-pixel pen is centred on the outline, so a 14-pixel ellipse starting at 0.5 fills the
    // 15 x 15 widget exactly.
    p.drawEllipse(QRectF(0.5, 0.5, 14, 14));
  }
};

// The panel's fonts, in pixels as designed.
QFont PanelFont(int pixels) {
  QFont f(QStringLiteral("MS Sans Serif"));
  f.setPixelSize(pixels);
  return f;
}

QFont BoldFont(int pixels) {
  QFont f = PanelFont(pixels);
  f.setBold(true);
  return f;
}

QLabel* StaticText(QWidget* parent, const QString& text, QRect geometry) {
  auto* l = new QLabel(text, parent);
  l->setGeometry(geometry);
  l->setFont(BoldFont(11));
  l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  return l;
}

struct TRawLimits {
  double L, H;
};

// Smallest and largest raw number of a value type, from which the full physical range is computed.
// Types without a case of their own, 0 and 6 among them, count as one unsigned byte. Doubles are
// used because 4294967295 does not fit a 32-bit int.
TRawLimits RawLimits(int valueType) {
  switch (valueType) {
    case 1: return {-128, 127};
    case 2:
    case 7: return {0, 65535};
    case 3:
    case 8: return {-32768, 32767};
    case 4: return {0, 4294967295.0};
    case 5: return {-2147483648.0, 2147483647.0};
    default: return {0, 255};
  }
}

}  // namespace

TfrmGraph::TfrmGraph(QWidget* owner, TRecording& recording) : QFrame(owner), recording_(recording) {
  resize(680, 178);
  decimalSep_ = UserDecimalSeparator();
  // Kept as UTF-8 because FormatFixed writes bytes, which the labels decode again with fromUtf8.
  sepBytes_ = decimalSep_.toStdString();

  Chart = new TGraphChart(this);
  Bevel = new QFrame(this);
  Bevel->setFrameStyle(QFrame::HLine | QFrame::Raised);
  Panel1 = new QFrame(this);
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel1->setAutoFillBackground(true);

  Panel1->setFont(PanelFont(11));
  lblMIN = new QLabel(QStringLiteral("MIN ="), Panel1);
  lblMIN->move(12, 64);
  lblMAX = new QLabel(QStringLiteral("MAX = "), Panel1);
  lblMAX->move(12, 84);
  lblAVG = new QLabel(QStringLiteral("AVG = "), Panel1);
  lblAVG->move(12, 104);
  eMin = StaticText(Panel1, QString(), QRect(48, 62, 61, 17));
  eMax = StaticText(Panel1, QString(), QRect(48, 82, 61, 17));
  eAvg = StaticText(Panel1, QString(), QRect(48, 102, 61, 17));
  lblTitle = new QLabel(QStringLiteral("lblTitle"), Panel1);
  lblTitle->setFont(BoldFont(11));
  Ind1 = new QLabel(QStringLiteral("Ind1"), Panel1);
  Ind1->setFont(BoldFont(19));
  Ind1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Ind1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Ind1->setLineWidth(2);
  Ind1->setAutoFillBackground(true);
  QPalette pal = Ind1->palette();
  pal.setColor(QPalette::Window, kIndColor);
  pal.setColor(QPalette::WindowText, Qt::black);
  Ind1->setPalette(pal);
  Ind1->resize(105, 25);
  LED = new TLed(Ind1);
  LED->move(8, 4);
  LED->hide();

  popMenu = new QMenu(this);
  miChangeM = popMenu->addAction(QStringLiteral("Изменить масштаб"));
  miAutoYScale = popMenu->addAction(QStringLiteral("Выбрать масштаб автоматически"));
  miYAuto = popMenu->addAction(QStringLiteral("Максимальное разрешение по оси Y"));
  miYAuto->setCheckable(true);
  miDontShowPoint = popMenu->addAction(QStringLiteral("Не показывать точки"));
  miDontShowPoint->setCheckable(true);
  N2 = popMenu->addSeparator();
  miHide = popMenu->addAction(QStringLiteral("Скрыть"));
  // Wraps a menu handler so that it runs inside GuardedHandler, like the chart callbacks below.
  auto guarded = [this](void (TfrmGraph::*handler)()) {
    return [this, handler] { GuardedHandler(this, [this, handler] { (this->*handler)(); }); };
  };
  connect(miChangeM, &QAction::triggered, this, guarded(&TfrmGraph::miChangeMClick));
  connect(miAutoYScale, &QAction::triggered, this, guarded(&TfrmGraph::miAutoYScaleClick));
  // The tick items toggle themselves; their handlers toggle once more, so undo it first.
  connect(miYAuto, &QAction::triggered, this, [this](bool ticked) {
    miYAuto->setChecked(!ticked);
    miYAutoClick();
  });
  connect(miDontShowPoint, &QAction::triggered, this, [this](bool ticked) {
    miDontShowPoint->setChecked(!ticked);
    miDontShowPointClick();
  });
  connect(miHide, &QAction::triggered, this, guarded(&TfrmGraph::miHideClick));

  // The title and the value field need the filter themselves: the filter on Panel1 rejects double
  // clicks that land on one of its children.
  for (QWidget* w : {static_cast<QWidget*>(Chart),
                     static_cast<QWidget*>(Panel1),
                     static_cast<QWidget*>(lblTitle),
                     static_cast<QWidget*>(Ind1)})
    w->installEventFilter(this);
  Chart->OnBeforeDrawSeries = [this](QPainter& p) { ChartBeforeDrawSeries(p); };
  // The window's answers to the events run inside these, so keep their errors out of Qt.
  Chart->OnDblClick = [this] { GuardedHandler(this, [this] { miHideClick(); }); };
  Chart->OnMouseDown = [this](Qt::MouseButtons b, Qt::KeyboardModifiers m, bool dbl, QPoint pos) {
    GuardedHandler(this, [&] { ChartMouseDown(b, m, dbl, pos.x(), pos.y()); });
  };
  Chart->OnMouseMove = [this](QPoint pos) { ChartMouseMove(pos.x(), pos.y()); };

  // The recording is shared, so creating another graph on it clears the marks and sets
  // PointsPerScreen back to 40 for all its graphs.
  recording_.ResetMarks();
  LineWidth = 1;
  Chart->SetLineWidth(1);
  Decimals = 0;
  Expanded = true;
  TimeLabelsVisible = true;
  ValueType = 0;
  Div = 1;
  Mul = 1;
  Sub = Recip = RawOff = Spare = 0;
  HidePointLabels = false;
  RangeLo = 0;
  RangeHi = 100;
  // Also computes the full range and step from ValueType and the coefficients, so those are set
  // first; Div must already be nonzero.
  SetYRange(0, 100);
  SetStatsVisible(true);
  Title.clear();
  recording_.PointsPerScreen = 40;
  // Placeholder points give the cursor something to stand on (index 39) before any data is drawn.
  // pointRecords_ stays empty, so marks cannot be set until the first redraw.
  ResetPoints(40);
  Chart->SetValueLabelsVisible(recording_.PointsPerScreen <= 10);
  CursorToEnd();
  SetColorScheme(0);
  SetPanelHint(panelHint_);
  // Needed explicitly: the resize at the top came before the children existed, and a widget not
  // yet shown gets its resize event only when shown.
  ApplyLayout();
}

TfrmGraph::~TfrmGraph() = default;

// Loads the settings but does not decode the points again; they keep their old values until
// RedrawGraph. The coefficients and the type go in before SetYRange, which derives FullLo, FullHi
// and YStep from them.
void TfrmGraph::LoadParam(const TParamDescriptor& d, int32_t setOpt) {
  SetTitle(QString::fromUtf8(d.Name.data(), static_cast<qsizetype>(d.Name.size())));
  SetExpanded((setOpt & 1) != 0);
  Decimals = d.Decimals;
  Mask = d.Mask;
  Div = d.Div;
  Sub = d.Sub;
  Recip = d.Recip;
  Mul = d.Mul;
  RawOff = d.RawOff;
  Spare = d.Spare;
  SetValueType(d.ValueType);
  SetYRange(d.Min, d.Max);
  // Keeps the value within the 16 bits that DecodeRecord passes on: 0x10004 becomes 4.
  Offset = d.Offset & 0xFFFF;
  SetTimeLabelsVisible(false);
}

// ---- setters -------------------------------------------------------------------------

void TfrmGraph::SetTitle(const QString& S) {
  Title = S;
  lblTitle->setText(Title);
  FitTitle();
}

void TfrmGraph::FitTitle() {
  // Expanded, the title has the lines of its designed field; one that needs more, in a
  // font wider than the design's, is drawn narrower, just as much as it must.
  QFont f = BoldFont(11);
  // Each fit starts from the unstretched font, so a short title does not inherit the narrowing of
  // a longer one before it.
  lblTitle->setFont(f);
  if (!Expanded) return;
  // Tries 95, 90 and so on down to 70 per cent and stops at the first that fits; a title still too
  // tall at 70 stays at that width.
  for (int stretch = 95; stretch >= kNarrowestTitle && lblTitle->heightForWidth(lblTitle->width()) > lblTitle->height();
       stretch -= 5) {
    f.setStretch(stretch);
    lblTitle->setFont(f);
  }
}

void TfrmGraph::SetPanelHint(const QString& hint) {
  panelHint_ = hint;
  Panel1->setStatusTip(hint);
  // The text is kept in panelHint_ too, because SetExpanded removes the tooltip and later puts it
  // back.
  Panel1->setToolTip(Expanded ? QString() : hint);
}

void TfrmGraph::SetExpanded(bool V) {
  if (V == Expanded) return;
  Expanded = V;
  Chart->setVisible(V);
  Bevel->setVisible(V);
  Panel1->setToolTip(V ? QString() : panelHint_);
  const bool scale = V && ValueType != 6;
  for (QAction* a : {miChangeM, miAutoYScale, miYAuto, miDontShowPoint}) a->setVisible(scale);
  miHide->setText(V ? QStringLiteral("Скрыть") : QStringLiteral("Показать"));
  // The height becomes 30 in both directions, so an expanded graph relies on its window to give it
  // the real height. This method does not emit LayoutRequested; miHideClick does, and other
  // callers must arrange the layout themselves.
  resize(width(), kCollapsedGraphHeight);
  // If the size did not change, resize sends no event, so the layout is applied directly.
  ApplyLayout();
  if (V)
    ShowCursorValue();
  else
    ShowNewestValue();
}

void TfrmGraph::SetStatsVisible(bool V) {
  if (V == StatsVisible) return;
  // A flag has no statistics, so asking for them with type 6 leaves them hidden.
  StatsVisible = ValueType == 6 ? false : V;
  for (QWidget* w : {lblMIN, eMin, lblMAX, eMax, lblAVG, eAvg}) w->setVisible(StatsVisible);
}

void TfrmGraph::SetLineWidth(int W) {
  if (W == LineWidth) return;
  LineWidth = W;
  Chart->SetLineWidth(W);
}

// Type 6 is a yes/no flag: the lamp appears, and the scale commands and statistics go. Changing to
// another type brings back the commands but not the statistics, which need SetStatsVisible(true).
void TfrmGraph::SetValueType(int T) {
  ValueType = T;
  for (QAction* a : {miChangeM, miAutoYScale, miYAuto, miDontShowPoint}) a->setVisible(T != 6);
  LED->setVisible(T == 6);
  if (T == 6) SetStatsVisible(false);
}

void TfrmGraph::SetTimeLabelsVisible(bool V) {
  if (V == TimeLabelsVisible) return;
  TimeLabelsVisible = V;
  // Hidden labels are painted in the background colour rather than left out, so the plot area
  // keeps its size.
  Chart->SetBottomLabelColor(V ? Chart->Colors().AxisLabels : Chart->Colors().Background);
}

void TfrmGraph::SetColorScheme(int Scheme) {
  TChartColors c;
  if (Scheme == 1) {
    const QColor green(0, 255, 51), grey(128, 128, 128);
    c = {Qt::black, QColor(255, 255, 0), grey, green, grey, Qt::black, green};
    CursorColor = QColor(255, 0, 0);
    MarkColor = QColor(255, 255, 0);
  } else {
    c = {Qt::white, Qt::black, Qt::black, Qt::black, Qt::black, Qt::white, Qt::black};
    CursorColor = QColor(0, 0, 255);
    MarkColor = QColor(0, 128, 0);
  }
  Chart->SetColors(c);
  // The bottom label colour is held apart from the scheme and must be set again. Otherwise labels
  // hidden in white would show up on the black background of scheme 1.
  Chart->SetBottomLabelColor(TimeLabelsVisible ? c.AxisLabels : c.Background);
}

// ---- layout --------------------------------------------------------------------------

void TfrmGraph::ApplyLayout() {
  const int w = width(), h = height();
  if (Expanded) {
    Bevel->setGeometry(0, h - 1, w, 1);
    // The panel takes the right 120 pixels and the chart the rest; both stop one pixel short of
    // the bottom, where the bevel line runs.
    Panel1->setGeometry(w - kGraphPanelWidth, 0, kGraphPanelWidth, h - 1);
    Chart->setGeometry(0, 0, w - kGraphPanelWidth, h - 1);
    Ind1->move(8, 30);
    lblTitle->setWordWrap(true);
    lblTitle->setAlignment(Qt::AlignCenter);
    lblTitle->setGeometry(8, 2, 105, 27);
    FitTitle();
  } else {
    // The panel now spans the whole frame, yet the value field keeps its place: at width 680 it
    // goes to 680 - 7 - 105 = 568, the same as 560 + 8 when expanded.
    Panel1->setGeometry(0, 0, w, h);
    // Ind1 keeps its distance from the panel's right edge.
    Ind1->move(w - (kGraphPanelWidth - 8 - Ind1->width()) - Ind1->width(), 2);
    lblTitle->setWordWrap(false);
    lblTitle->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblTitle->setGeometry(0, 9, w - kGraphPanelWidth, 15);
    FitTitle();
    // Must follow the panel's geometry, whose width it reads. It replaces the title width set
    // above: 680 - 105 - 20 = 555.
    FrameResize();
  }
}

void TfrmGraph::FrameResize() {
  // Collapsed, the right-justified title ends 20 pixels left of the value.
  if (!Expanded) lblTitle->resize(std::max(Panel1->width() - Ind1->width() - 20, 0), lblTitle->height());
}

void TfrmGraph::resizeEvent(QResizeEvent*) { ApplyLayout(); }

bool TfrmGraph::eventFilter(QObject* watched, QEvent* event) {
  // Opens the one menu from any watched widget; returning true stops the event from travelling on
  // to the parent.
  if (event->type() == QEvent::ContextMenu) {
    popMenu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
    return true;
  }
  // Only a double click on the watched control itself: the panel also sees those that
  // its statistics fields pass up, and the value field those of its lamp.
  if (event->type() == QEvent::MouseButtonDblClick && watched != Chart) {
    auto* w = static_cast<QWidget*>(watched);
    if (w->childAt(static_cast<QMouseEvent*>(event)->position().toPoint())) return false;
    GuardedHandler(this, [this] { miHideClick(); });
    return true;
  }
  return QFrame::eventFilter(watched, event);
}

// ---- points --------------------------------------------------------------------------

void TfrmGraph::ResetPoints(int N) {
  Chart->Clear();
  for (int i = 0; i < N; ++i) Chart->AddPoint(i, 0, {});
}

double TfrmGraph::DecodeRecord(const uint8_t* record) const {
  return DecodeValue(record, static_cast<uint16_t>(Offset), ValueType, Mask, TScaling{Div, Sub, Recip, Mul, RawOff});
}

void TfrmGraph::ShowValue(double v) {
  auto* led = static_cast<TLed*>(LED);
  if (ValueType == 6) {
    // The decoded flag arrives as a double, so 0 reads as НЕТ and 1 as ДА.
    const bool on = v > 0.5;
    Ind1->setText(on ? QStringLiteral("ДА") : QStringLiteral("НЕТ"));
    led->Brush = on ? kLedOn : kIndColor;
    led->update();
    return;
  }
  char buf[kFixedTextMax];
  // FormatFixed fills buf and returns the length while the arguments are evaluated, before
  // fromUtf8 reads it, so no terminator is needed.
  Ind1->setText(QString::fromUtf8(buf, FormatFixed(v, 5, Decimals, sepBytes_, buf)));
}

void TfrmGraph::ShowCursorValue() {
  // The emptiness test must come first, since clamp needs an upper bound not below 0. The clamp
  // covers a cursor left beyond the end after the number of points shrank.
  if (!Expanded || Chart->Count() == 0) return;
  ShowValue(Chart->YValue(std::clamp(CursorIndex, 0, Chart->Count() - 1)));
}

void TfrmGraph::ShowNewestValue() {
  // Collapsed, the graph shows the newest value from now on, not the cursor's until
  // the next redraw: the point of record LastIndex, when one was decoded there.
  const int last = Chart->Count() - 1;
  // LastIndex may have moved since the last redraw, be -1 for an empty recording, or point at a
  // placeholder; in each case the shown value stays.
  if (last >= 0 && LastIndex >= 0 && Chart->XValue(last) == LastIndex && recording_.Record(LastIndex))
    ShowValue(Chart->YValue(last));
}

void TfrmGraph::RedrawGraph() {
  Chart->Clear();
  // Runs parallel to the chart's points: every AddPoint below is matched by one push_back, and
  // SetMark relies on equal indexes.
  pointRecords_.clear();
  // These are positions on the screen, not record numbers; -1 means that the mark is out of view.
  recording_.Mark1Pos = recording_.Mark2Pos = -1;
  if (ValueType != 6 && !HidePointLabels) Chart->SetValueLabelsVisible(recording_.PointsPerScreen <= 10);

  static constexpr char kPlaceholderLabel[] = "0:00:00.00";
  const int n = recording_.PointsPerScreen;
  char label[kMsTimeTextMax];
  for (int k = 0; k < n; ++k) {
    // With LastIndex 100 and 40 points the view runs from record 61 to 100; with LastIndex 5 it
    // starts at -34, giving 34 placeholders. The 64-bit sum cannot overflow.
    const int64_t i = int64_t{LastIndex} - n + 1 + k;
    // Placeholders before record 0, and wherever a record would lie outside the buffer.
    const uint8_t* R = recording_.Record(i);
    if (!R) {
      Chart->AddPoint(static_cast<double>(i), 0, kPlaceholderLabel);
      // A placeholder stands for record 0, so a mark set on one goes to the first record.
      pointRecords_.push_back(0);
      continue;
    }
    recording_.LastDrawnRecord = R;
    const uint32_t flags = MarkFlagsOf(R);
    if (flags & kMark1Bit) recording_.Mark1Pos = k;
    if (flags & kMark2Bit) recording_.Mark2Pos = k;
    const double v = DecodeRecord(R);
    Chart->AddPoint(static_cast<double>(i), v, std::string_view(label, FormatMsTime(TimeMsOf(R), label)));
    pointRecords_.push_back(static_cast<int32_t>(i));
    if (!Expanded && i == LastIndex) ShowValue(v);
  }
  ShowCursorValue();
  if (ValueType == 6) return;

  // Placeholders count as zeros: 10 records of value 8 in a view of 40 points give a minimum of 0
  // and an average of 2.
  const double lo = Chart->MinY(), hi = Chart->MaxY();
  const double avg = Chart->Count() > 0 ? Chart->TotalY() / Chart->Count() : 0;
  char buf[kFixedTextMax];
  eMin->setText(QString::fromUtf8(buf, FormatFixed(lo, 6, 3, sepBytes_, buf)));
  eMax->setText(QString::fromUtf8(buf, FormatFixed(hi, 6, 3, sepBytes_, buf)));
  eAvg->setText(QString::fromUtf8(buf, FormatFixed(avg, 6, 3, sepBytes_, buf)));
  // If all points are equal, SetYRange ignores the call and the previous range stays.
  if (miYAuto->isChecked()) SetYRange(lo, hi);
}

// Called before the series is drawn, so the curve lies over the bars. The cursor covers columns
// x-1 and x, a mark x-2 and x-1; when both are on one point, column x still shows the cursor.
void TfrmGraph::ChartBeforeDrawSeries(QPainter& painter) {
  const int count = Chart->Count();
  if (count == 0) return;
  const QRect plot = Chart->PlotRect();
  const int top = plot.top() + 1, bottom = plot.bottom() - 1;
  const int c = std::clamp(CursorIndex, 0, count - 1);
  const int x = Chart->CalcXPos(c);
  painter.fillRect(QRect(x - 1, top, 2, bottom - top), CursorColor);
  for (int pos : {recording_.Mark1Pos, recording_.Mark2Pos}) {
    // The positions come from the shared recording and need not fit this chart's number of points.
    if (pos < 0 || pos >= count) continue;
    painter.fillRect(QRect(Chart->CalcXPos(pos) - 2, top, 2, bottom - top), MarkColor);
  }
}

// ---- cursor, marks and navigation ----------------------------------------------------

void TfrmGraph::SetCursorIndex(int N) {
  if (N == CursorIndex) return;
  if (N < 0) N = 0;
  // Applied after the lower limit, so an empty chart gives -1; code that reads CursorIndex checks
  // the count or clamps first.
  if (N > Chart->Count() - 1) N = Chart->Count() - 1;
  CursorIndex = N;
  ShowCursorValue();
  Chart->update();
}

void TfrmGraph::CursorToEnd() { SetCursorIndex(Chart->Count() - 1); }
void TfrmGraph::CursorToStart() { SetCursorIndex(0); }

void TfrmGraph::StepLeft() {
  if (CursorIndex - 1 >= 0) {
    SetCursorIndex(CursorIndex - 1);
    return;
  }
  // At the left edge the view scrolls by one record while the cursor stays put. The redraw comes
  // last because it shows the value under the cursor from the new points.
  LastIndex = std::max(LastIndex - 1, 0);
  CursorToStart();
  RedrawGraph();
}

void TfrmGraph::StepRight() {
  if (CursorIndex + 1 <= Chart->Count() - 1) {
    SetCursorIndex(CursorIndex + 1);
    return;
  }
  // With no records this becomes -1.
  LastIndex = std::min(LastIndex + 1, recording_.RecordCount - 1);
  CursorToEnd();
  RedrawGraph();
}

void TfrmGraph::FrameLeft() {
  // Stops at record 0 instead of keeping a full screen: from LastIndex 30 with 40 points it goes
  // to 0, and the rest of the view is placeholders.
  LastIndex = std::max(LastIndex - recording_.PointsPerScreen, 0);
  RedrawGraph();
}

void TfrmGraph::FrameRight() {
  // Added in 64 bits so that a large LastIndex cannot overflow before the limit is applied.
  LastIndex = static_cast<int32_t>(
      std::min<int64_t>(int64_t{LastIndex} + recording_.PointsPerScreen, recording_.RecordCount - 1));
  RedrawGraph();
}

// Finds the first point strictly to the right of X, so a click between points 4 and 5 gives 5.
// From the last point onwards the result is -1, which ChartMouseDown ignores.
int TfrmGraph::HitPoint(int X) const {
  for (int k = 0; k < Chart->Count(); ++k)
    if (Chart->CalcXPos(k) > X) return k;
  return -1;
}

void TfrmGraph::SetMark(int mark, int n) {
  // Before the first redraw no point has a record yet.
  if (n >= static_cast<int>(pointRecords_.size())) return;
  recording_.SetMark(mark, pointRecords_[n]);
  // Only this graph is redrawn here; the callback is how the owner learns that the shared marks
  // changed.
  if (OnMarksChanged) OnMarksChanged(this);
  RedrawGraph();
}

void TfrmGraph::ChartMouseDown(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, bool doubleClick, int X,
                               int) {
  if (doubleClick || buttons != Qt::LeftButton) return;
  // Other modifier bits, such as the keypad's, are dropped so that the comparisons can be exact;
  // combinations like Ctrl+Shift do nothing.
  const Qt::KeyboardModifiers m = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  if (m != Qt::ControlModifier && m != Qt::AltModifier && m != Qt::ShiftModifier) return;
  const int n = HitPoint(X);
  if (n < 0) return;
  if (m == Qt::ControlModifier) {
    SetMark(1, n);
  } else if (m == Qt::AltModifier) {
    SetMark(2, n);
  } else {
    SetCursorIndex(n);
    // Reported for clicks only. SetCursorIndex itself stays silent, so a listener can move the
    // cursors of other graphs without being called again.
    if (OnCursorMove) OnCursorMove(this);
  }
}

void TfrmGraph::ChartMouseMove(int X, int Y) {
  const int n = Chart->PointAt(QPoint(X, Y));
  if (n < 0) {
    // Hides the tooltip only if this chart had set a hint, so moving over empty chart area does
    // not close one on every event.
    if (!hint_.isEmpty()) QToolTip::hideText();
    hint_.clear();
    return;
  }
  char buf[kFixedTextMax];
  QString value = QString::fromUtf8(buf, FormatFixed(Chart->YValue(n), 15, 3, sepBytes_, buf));
  hint_ = QStringLiteral("Y=") + value.rightJustified(5, QLatin1Char(' '));
  if (Chart->isVisible()) QToolTip::showText(Chart->mapToGlobal(QPoint(X, Y)), hint_, Chart);
}

void TfrmGraph::GetMarkedRange(uint8_t*& StartRec, uint8_t*& EndRec) const {
  recording_.GetMarkedRange(StartRec, EndRec);
}

void TfrmGraph::ClearMarks() {
  recording_.ClearMarks();
  RedrawGraph();
}

// ---- vertical scale ------------------------------------------------------------------

namespace {

// Converts raw numbers to physical ones with the graph's current coefficients. With RawOff 0, Mul
// 3, Div 4 and Sub 48, raw 200 gives 200 * 3 / 4 - 48 = 102. Reciprocal puts Recip / x in place of
// x, so x must not be zero, and Div must not be zero in either form.
struct TScaleForms {
  const TfrmGraph& g;
  double Linear(double x) const {
    return static_cast<double>((static_cast<long double>(x) - g.RawOff) * g.Mul / g.Div - g.Sub);
  }
  double Reciprocal(double x) const {
    return static_cast<double>((static_cast<long double>(g.Recip) / x - g.RawOff) * g.Mul / g.Div - g.Sub);
  }
  // Physical values of the raw type's limits, low first.
  std::pair<double, double> Full() const {
    const TRawLimits r = RawLimits(g.ValueType);
    double lo, hi;
    if (g.Recip == 0) {
      lo = Linear(r.L);
      hi = Linear(r.H);
    } else {
      // Raw 0 would divide by zero, so 1 stands in for it.
      lo = Reciprocal(r.L == 0 ? 1 : r.L);
      hi = Reciprocal(r.H == 0 ? 1 : r.H);
    }
    // A reciprocal or a negative factor turns the order round: Recip 1000 over raw 1 to 255 runs
    // from 1000 down to about 3.9.
    if (hi < lo) std::swap(lo, hi);
    return {lo, hi};
  }
};

}  // namespace

void TfrmGraph::SetYRange(double A, double B) {
  if (std::fabs(A - B) < 1e-11) return;
  const double lo = std::min(A, B), hi = std::max(A, B);
  RangeLo = lo;
  RangeHi = hi;
  // The axis gets 5 per cent more at each end, so 0 to 100 is drawn as -5 to 105. RangeLo and
  // RangeHi keep the plain limits, which the dialog shows and miYAutoClick saves.
  const double m = std::fabs(hi - lo) * 0.05;
  Chart->SetYAxisRange(lo - m, hi + m);
  CalcFullRange();
}

void TfrmGraph::CalcFullRange() {
  std::tie(FullLo, FullHi) = TScaleForms{*this}.Full();
  YStep = GetYStep();
}

// The physical change for one raw step, handed to the scale dialog. With Mul 3, Div 4 and Sub 48
// the values -48 and -47.25 give 0.75. The reciprocal form has no constant step, so it is measured
// between raw 254 and 255.
double TfrmGraph::GetYStep() const {
  const TScaleForms f{*this};
  double a, b;
  if (Recip == 0) {
    a = std::fabs(f.Linear(0));
    b = std::fabs(f.Linear(1));
  } else {
    a = std::fabs(f.Reciprocal(254));
    b = std::fabs(f.Reciprocal(255));
  }
  return std::fabs(a - b);
}

// Shows everything the raw type can express. Unlike SetYRange it also accepts equal limits, which
// the chart centres in a span of 1.
void TfrmGraph::AutoYRange() {
  const auto [lo, hi] = TScaleForms{*this}.Full();
  RangeLo = FullLo = lo;
  RangeHi = FullHi = hi;
  YStep = GetYStep();
  const double m = std::fabs(hi - lo) * 0.05;
  Chart->SetYAxisRange(lo - m, hi + m);
}

void TfrmGraph::miChangeMClick() {
  // Without this the next redraw would replace the chosen range. setChecked does not emit
  // triggered, so miYAutoClick does not run and no saved range is restored.
  miYAuto->setChecked(false);
  TScaleDialog dlg(this, FullLo, FullHi, YStep, RangeLo, RangeHi);
  Dialogs().ExecModal(&dlg);
  // However the dialog closed, the values shown apply.
  SetYRange(dlg.Lower->Value(), dlg.Upper->Value());
}

void TfrmGraph::miAutoYScaleClick() {
  miYAuto->setChecked(false);
  AutoYRange();
}

void TfrmGraph::miYAutoClick() {
  // About to be ticked: remember the present range for unticking. The automatic range itself takes
  // effect at the next RedrawGraph.
  if (!miYAuto->isChecked()) {
    SavedLo = RangeLo;
    SavedHi = RangeHi;
  }
  miYAuto->setChecked(!miYAuto->isChecked());
  if (!miYAuto->isChecked()) SetYRange(SavedLo, SavedHi);
}

void TfrmGraph::miDontShowPointClick() {
  miDontShowPoint->setChecked(!miDontShowPoint->isChecked());
  HidePointLabels = miDontShowPoint->isChecked();
  // Hiding is immediate, but after unticking the labels return only with the next RedrawGraph, and
  // only at 10 points or fewer.
  if (HidePointLabels) Chart->SetValueLabelsVisible(false);
}

void TfrmGraph::miHideClick() {
  SetExpanded(!Expanded);
  emit LayoutRequested(this);
}

}  // namespace qv
