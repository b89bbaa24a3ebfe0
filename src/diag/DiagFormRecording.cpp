// The recording buffer, the two frozen states of the display (pause keeps recording,
// stop keeps only the connection alive), zoom, stepping, framing and the selection.

#include <QLabel>
#include <algorithm>
#include <cstring>

#include "diag/DiagForm.h"
#include "graph/FrmGraph.h"
#include "platform/Dialogs.h"
#include "platform/StatusBar.h"

namespace qv {

namespace {

constexpr int kMinPointsPerScreen = 4;
constexpr int kMaxPointsPerScreen = 200;

}  // namespace

void TDiagForm::AppendSample(const uint8_t* resp, int len, uint32_t tick) { session_.AppendSample(resp, len, tick); }

// Returns at once while Paused, so the graphs keep the view they had when frozen; the first sample
// after resuming brings every graph straight to the newest index.
void TDiagForm::SampleAppended(int index) {
  if (Paused) return;
  for (TfrmGraph* g : Graphs) {
    g->LastIndex = index;
    g->CursorToEnd();
    g->RedrawGraph();
  }
}

// Only informs the user: nothing is cleared here, so the data can still be saved before
// miResetDataClick empties the buffer.
void TDiagForm::RecordingStopped() {
  ShowMessage(
      QStringLiteral("Память для записи данных заполнена: запись остановлена.\n"
                     "Сохраните данные в файл и очистите накопленные данные, "
                     "чтобы продолжить запись."));
}

void TDiagForm::miResetDataClick() {
  recording_.Clear();
  ErrImage->setPixmap(il16[3]);
  ErrLabel->setText(QStringLiteral("Ошибок - 0"));
  ErrLabel->adjustSize();
  StatusBar->repaint();
  for (TfrmGraph* g : Graphs) {
    g->LastIndex = 0;
    g->CursorToEnd();
    g->RedrawGraph();
  }
  UpdateSelectionItems();
}

// One handler both freezes and resumes. Freezing disables the other of the two items, so the
// display is resumed by the item that froze it; resuming restores both captions. With a null
// Sender, Paused still flips but StopMode keeps its value.
void TDiagForm::miPauseClick(QAction* Sender) {
  if (Sender == miPause) StopMode = PauseOnly;
  if (Sender == miStop) StopMode = StopRequests;
  if (!Paused) {
    if (Sender) Sender->setText(QStringLiteral("Продолжить"));
    if (Sender == miPause) miStop->setEnabled(false);
    if (Sender == miStop) miPause->setEnabled(false);
    for (QAction* a : {miLeft, miRight, miFrameLeft, miFrameRight}) a->setEnabled(true);
  } else {
    miPause->setText(QStringLiteral("Пауза"));
    miPause->setEnabled(true);
    miStop->setText(QStringLiteral("Стоп"));
    miStop->setEnabled(true);
    for (QAction* a : {miLeft, miRight, miFrameLeft, miFrameRight}) a->setEnabled(false);
  }
  Paused = !Paused;
}

void TDiagForm::miWideClick() {
  // Integer halving with a floor: 25 gives 12, then 6, then 4 instead of 3. The remainder is lost,
  // so miNarrowClick takes 12 back to 24, not 25.
  recording_.PointsPerScreen = std::max(recording_.PointsPerScreen / 2, kMinPointsPerScreen);
  for (TfrmGraph* g : Graphs) {
    g->RedrawGraph();
    g->CursorToEnd();
  }
}

void TDiagForm::miNarrowClick() {
  // Doubling stops at the upper bound: 128 gives 200, not 256.
  recording_.PointsPerScreen = std::min(recording_.PointsPerScreen * 2, kMaxPointsPerScreen);
  for (TfrmGraph* g : Graphs) {
    g->RedrawGraph();
    g->CursorToEnd();
  }
}

// Stepping and framing act only while the display is frozen. A click acts at once, and
// so does a key press; of a held key's repeats only every third acts.
void TDiagForm::Navigate(void (TfrmGraph::*step)(), bool byKey) {
  if (!Paused) return;
  if (byKey) {
    if (!keyAutoRepeat_) KeyRepeatCount = 2;  // a fresh press counts as after a release
    // From 2, a fresh press counts to 3 and acts; the repeats count 4 and 5 and return, then 6
    // acts.
    if (++KeyRepeatCount % 3 != 0) return;
  }
  for (TfrmGraph* g : Graphs) (g->*step)();
}

// Gives nullptr for any other item; the caller must test for it, because Navigate calls the step
// without a check.
TDiagForm::TGraphStep TDiagForm::NavigationStep(const QObject* item) const {
  if (item == miLeft) return &TfrmGraph::StepLeft;
  if (item == miRight) return &TfrmGraph::StepRight;
  if (item == miFrameLeft) return &TfrmGraph::FrameLeft;
  if (item == miFrameRight) return &TfrmGraph::FrameRight;
  return nullptr;
}

void TDiagForm::miLeftClick() { Navigate(&TfrmGraph::StepLeft, false); }
void TDiagForm::miRightClick() { Navigate(&TfrmGraph::StepRight, false); }
void TDiagForm::miFrameLeftClick() { Navigate(&TfrmGraph::FrameLeft, false); }
void TDiagForm::miFrameRightClick() { Navigate(&TfrmGraph::FrameRight, false); }

void TDiagForm::FormKeyPress(QChar key) {
  if (key == QLatin1Char('-')) miNarrowClick();
  if (key == QLatin1Char('=')) miWideClick();
}

void TDiagForm::FormKeyUp() { KeyRepeatCount = 2; }

void TDiagForm::GraphCursorMove(TfrmGraph* Sender) {
  const int index = Sender->CursorIndex;
  for (TfrmGraph* g : Graphs) g->SetCursorIndex(index);
}

void TDiagForm::GraphMarksChanged(TfrmGraph*) {
  for (TfrmGraph* g : Graphs) g->RedrawGraph();
  UpdateSelectionItems();
}

void TDiagForm::miCancelSelectClick() {
  for (TfrmGraph* g : Graphs) g->ClearMarks();
  UpdateSelectionItems();
}

void TDiagForm::smenuSetsClick() { UpdateSelectionItems(); }

void TDiagForm::UpdateSelectionItems() {
  // A negative index is a mark not set, while 0 counts as set: marks 0 and -1 leave the item
  // disabled.
  miCancelSelect->setEnabled(recording_.Mark1Index >= 0 && recording_.Mark2Index >= 0);
  // miEval may be null. The range is asked of the first graph only, and both pointers start null,
  // so the item is disabled if GetMarkedRange leaves either unset.
  if (miEval) {
    uint8_t* start = nullptr;
    uint8_t* end = nullptr;
    Graphs[0]->GetMarkedRange(start, end);
    miEval->setEnabled(start && end);
  }
}

}  // namespace qv
