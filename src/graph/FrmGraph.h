#pragma once
// One trend graph of a diagnostic window: a chart of PointsPerScreen consecutive
// samples ending at record LastIndex, and a side panel with the title, the current
// value and the minimum, maximum and average of the points in view. Collapsed, the
// graph is one line of 30 pixels with the title and the newest value.
//
// The window creates seven of them over one shared TRecording, loads a data set
// into them, moves them to each new sample, and lays them out again whenever one is
// collapsed or expanded (LayoutRequested).

#include <QFrame>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "graph/GraphChart.h"
#include "graph/Recording.h"

class QAction;
class QLabel;
class QMenu;

namespace qv {

class TfrmGraph;
using TGraphEvent = std::function<void(TfrmGraph* Sender)>;

constexpr int kCollapsedGraphHeight = 30;
constexpr int kGraphPanelWidth = 120;

class TfrmGraph : public QFrame {
  Q_OBJECT
 public:
  // Create: `owner` is the diagnostic window (it frees the graph); `recording` is the
  // window's recording, shared by its graphs. Sets PointsPerScreen to 40 and both marks to -1.
  TfrmGraph(QWidget* owner, TRecording& recording);
  ~TfrmGraph() override;

  // Loading a data set's entry: title, expanded state from bit 0 of `setOpt`, the
  // coefficients, value type, vertical range, offset (its low 16 bits); time labels off.
  void LoadParam(const TParamDescriptor& d, int32_t setOpt);

  void SetTitle(const QString& S);
  void SetExpanded(bool V);
  void SetStatsVisible(bool V);
  void SetLineWidth(int W);
  void SetValueType(int T);
  void SetTimeLabelsVisible(bool V);
  void SetColorScheme(int Scheme);  // 1 dark, anything else light
  // The hint of the side panel ("Показать график N"): shown while collapsed.
  void SetPanelHint(const QString& hint);

  // Rebuilds the points from the recording (record LastIndex at the right edge).
  void RedrawGraph();

  // Cursor and navigation.
  void SetCursorIndex(int N);
  void CursorToEnd();
  void CursorToStart();
  void StepLeft();
  void StepRight();
  void FrameLeft();
  void FrameRight();

  // Vertical scale.
  void SetYRange(double A, double B);
  void CalcFullRange();
  double GetYStep() const;
  void AutoYRange();

  // Selection marks, shared by all graphs of the window.
  void GetMarkedRange(uint8_t*& StartRec, uint8_t*& EndRec) const;
  void ClearMarks();

  // Popup menu commands (also reachable for the window and tests).
  void miChangeMClick();
  void miAutoYScaleClick();
  void miYAutoClick();
  void miDontShowPointClick();
  void miHideClick();

  // The chart's mouse events: exact button and modifier state, x and y in the chart.
  void ChartMouseDown(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, bool doubleClick, int X, int Y);
  void ChartMouseMove(int X, int Y);

  // Fields the window reads or writes directly.
  QString Title;
  int CursorIndex = 39;
  bool StatsVisible = true;
  bool Expanded = true;
  int ValueType = 0;
  bool TimeLabelsVisible = true;
  TGraphEvent OnCursorMove;    // a Shift + left click moved the cursor
  TGraphEvent OnMarksChanged;  // a Ctrl / Alt + left click moved a selection mark
  int LineWidth = 1;
  QColor CursorColor = QColor(0, 0, 255);
  QColor MarkColor = QColor(0, 128, 0);
  bool HidePointLabels = false;
  double RangeLo = 0, RangeHi = 100;
  double SavedLo = 0, SavedHi = 0;
  double FullLo = 0, FullHi = 255;
  double YStep = 1;
  int32_t Offset = 0;  // 0..65535
  int32_t LastIndex = 0;
  double Div = 1, Sub = 0, Recip = 0, Mul = 1, RawOff = 0, Spare = 0;
  int32_t Decimals = 0;
  uint8_t Mask = 0;

  // Components.
  TGraphChart* Chart = nullptr;
  QFrame* Bevel = nullptr;
  QFrame* Panel1 = nullptr;
  QLabel* lblTitle = nullptr;
  QLabel* Ind1 = nullptr;
  QWidget* LED = nullptr;
  QLabel *lblMIN = nullptr, *lblMAX = nullptr, *lblAVG = nullptr;
  QLabel *eMin = nullptr, *eMax = nullptr, *eAvg = nullptr;
  QMenu* popMenu = nullptr;
  QAction *miChangeM = nullptr, *miAutoYScale = nullptr, *miYAuto = nullptr, *miDontShowPoint = nullptr;
  QAction *N2 = nullptr, *miHide = nullptr;

  // The record number of each point (0 for a placeholder): what the mouse acts on.
  const std::vector<int32_t>& PointRecords() const { return pointRecords_; }
  // The chart's hint text for the point under the mouse; empty when hints are off.
  QString HintText() const { return hint_; }

 signals:
  // The graph was collapsed or expanded: its window lays out its graphs again.
  void LayoutRequested(qv::TfrmGraph* Sender);

 protected:
  void resizeEvent(QResizeEvent*) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ResetPoints(int N);
  void FrameResize();
  void FitTitle();
  void ChartBeforeDrawSeries(QPainter& painter);
  void ShowValue(double v);  // Ind1 (and the LED for a flag)
  void ShowCursorValue();    // expanded: the value under the cursor
  void ShowNewestValue();    // collapsed: the value of record LastIndex
  void SetMark(int mark, int n);
  int HitPoint(int X) const;
  double DecodeRecord(const uint8_t* record) const;
  void ApplyLayout();

  TRecording& recording_;
  std::vector<int32_t> pointRecords_;
  QString hint_;
  QString panelHint_ = QStringLiteral("Показать");
  QString decimalSep_;
  std::string sepBytes_;
};

}  // namespace qv
