// The recording buffer, pause and stop, zoom, stepping and the selection.

#include <QKeyEvent>
#include <QLabel>
#include <cstring>
#include <vector>

#include "graph/FrmGraph.h"
#include "support/DiagWindowFixture.h"

namespace qv::test {
namespace {

// A main-record response of `len` bytes: service and local identifier, then `fill`.
std::vector<uint8_t> Response(int len, uint8_t fill) {
  std::vector<uint8_t> r(static_cast<size_t>(len), fill);
  if (len > 0) r[0] = 0x61;
  if (len > 1) r[1] = 0x01;
  return r;
}

uint32_t U32At(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

const uint8_t* Record(TDiagForm* w, int k) { return w->Recording().BufferBase() + k * w->Recording().RecordSize(); }

TEST_F(DiagWindowTest, SamplesAreTimedFromTheWindowsFirstSample) {
  TDiagForm* w = Open(TEcuType::VKT);
  std::vector<uint8_t> r = Response(54, 0);
  for (int i = 2; i < 54; ++i) r[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
  w->AppendSample(r.data(), 54, 500000);
  w->AppendSample(r.data(), 54, 501234);
  EXPECT_EQ(w->Recording().RecordCount, 2);
  EXPECT_EQ(U32At(Record(w, 0)), 0u);
  EXPECT_EQ(U32At(Record(w, 1)), 1234u);
  // Response bytes 2..53 are record bytes 8..59.
  EXPECT_EQ(std::memcmp(Record(w, 1) + 8, r.data() + 2, 52), 0);
  EXPECT_EQ(w->Recording().WritePtr, w->Recording().BufferBase() + 120);
  for (TfrmGraph* g : w->Graphs) EXPECT_EQ(g->LastIndex, 1);

  w->miResetDataClick();
  EXPECT_EQ(w->Recording().RecordCount, 0);
  EXPECT_EQ(w->Recording().WritePtr, w->Recording().BufferBase());
  w->AppendSample(r.data(), 54, 505000);
  EXPECT_EQ(U32At(Record(w, 0)), 5000u);
  // The tick count wraps: the difference still counts from the first sample.
  w->AppendSample(r.data(), 54, 499999);
  EXPECT_EQ(U32At(Record(w, 1)), 0xFFFFFFFFu);
}

TEST_F(DiagWindowTest, AShortResponseLeavesNoOlderBytesInTheRecord) {
  TDiagForm* w = Open(TEcuType::MP7E2);  // 36 data bytes per record
  const std::vector<uint8_t> full = Response(38, 0xAA);
  w->AppendSample(full.data(), 38, 100);
  w->miResetDataClick();
  const std::vector<uint8_t> shortResp = Response(12, 0x55);
  w->AppendSample(shortResp.data(), 12, 200);
  const uint8_t* rec = Record(w, 0);
  for (int i = 8; i < 18; ++i) EXPECT_EQ(rec[i], 0x55) << i;
  for (int i = 18; i < 44; ++i) EXPECT_EQ(rec[i], 0) << i;
  // A longer response than the record holds is cut to the record.
  const std::vector<uint8_t> longResp = Response(200, 0x77);
  w->AppendSample(longResp.data(), 200, 300);
  EXPECT_EQ(Record(w, 1)[43], 0x77);
  EXPECT_EQ(U32At(Record(w, 2)), 0u);  // nothing written past it
}

TEST_F(DiagWindowTest, ClearingRemovesTheMarksAndNewRecordsCarryNone) {
  TDiagForm* w = Open(TEcuType::MP7E2);
  const std::vector<uint8_t> r = Response(38, 1);
  for (int i = 0; i < 10; ++i) w->AppendSample(r.data(), 38, static_cast<uint32_t>(1000 + i * 100));
  w->Recording().SetMark(1, 3);
  w->Recording().SetMark(2, 7);
  ASSERT_EQ(U32At(Record(w, 7) + 4), 2u);
  w->miResetDataClick();
  EXPECT_EQ(w->Recording().Mark1Index, -1);
  EXPECT_EQ(w->Recording().Mark2Index, -1);
  EXPECT_EQ(w->ErrLabel->text(), QString("Ошибок - 0"));
  EXPECT_EQ(w->ErrImage->pixmap().toImage(), w->il16[3].toImage());
  // A slot reused after a clearing gets mark bits 0, whatever lay there.
  uint32_t stale = 3;
  std::memcpy(w->Recording().BufferBase() + 4, &stale, 4);
  w->AppendSample(r.data(), 38, 5000);
  EXPECT_EQ(U32At(Record(w, 0) + 4), 0u);
}

TEST_F(DiagWindowTest, PauseRecordsWhileTheGraphsStandAndResumingFollowsAgain) {
  TDiagForm* w = Open(TEcuType::M797E2);
  const std::vector<uint8_t> r = Response(70, 9);
  w->AppendSample(r.data(), 70, 10);
  w->miPause->trigger();
  EXPECT_TRUE(w->Paused);
  EXPECT_EQ(w->StopMode, 0);
  EXPECT_EQ(w->miPause->text(), QString("Продолжить"));
  EXPECT_FALSE(w->miStop->isEnabled());
  for (QAction* a : {w->miLeft, w->miRight, w->miFrameLeft, w->miFrameRight}) EXPECT_TRUE(a->isEnabled());
  for (int i = 0; i < 5; ++i) w->AppendSample(r.data(), 70, static_cast<uint32_t>(20 + i));
  EXPECT_EQ(w->Recording().RecordCount, 6);
  for (TfrmGraph* g : w->Graphs) EXPECT_EQ(g->LastIndex, 0);

  w->miPause->trigger();  // "Продолжить"
  EXPECT_FALSE(w->Paused);
  EXPECT_EQ(w->miPause->text(), QString("Пауза"));
  EXPECT_TRUE(w->miStop->isEnabled());
  for (QAction* a : {w->miLeft, w->miRight, w->miFrameLeft, w->miFrameRight}) EXPECT_FALSE(a->isEnabled());
  for (TfrmGraph* g : w->Graphs) EXPECT_EQ(g->LastIndex, 0);  // no redraw until the next sample
  w->AppendSample(r.data(), 70, 30);
  for (TfrmGraph* g : w->Graphs) EXPECT_EQ(g->LastIndex, 6);
}

TEST_F(DiagWindowTest, StopAndTheToggleWithoutSender) {
  TDiagForm* w = Open(TEcuType::MP7E3);
  QTest::keyClick(w, Qt::Key_Pause);  // "Стоп"
  EXPECT_TRUE(w->Paused);
  EXPECT_EQ(w->StopMode, 1);
  EXPECT_EQ(w->miStop->text(), QString("Продолжить"));
  EXPECT_FALSE(w->miPause->isEnabled());
  QTest::keyClick(w, Qt::Key_Pause);
  EXPECT_FALSE(w->Paused);
  EXPECT_EQ(w->miStop->text(), QString("Стоп"));

  QTest::keyClick(w, Qt::Key_Pause, Qt::ShiftModifier);  // "Пауза"
  EXPECT_EQ(w->StopMode, 0);
  QTest::keyClick(w, Qt::Key_Pause, Qt::ShiftModifier);

  // Without a sender: only the frozen state, captions and mode stay.
  w->miPauseClick(nullptr);
  EXPECT_TRUE(w->Paused);
  EXPECT_EQ(w->StopMode, 0);
  EXPECT_EQ(w->miPause->text(), QString("Пауза"));
  EXPECT_EQ(w->miStop->text(), QString("Стоп"));
  EXPECT_TRUE(w->miLeft->isEnabled());
  w->miPauseClick(nullptr);
  EXPECT_FALSE(w->Paused);
  EXPECT_FALSE(w->miLeft->isEnabled());

  // Showing the window again sets it running.
  w->miStop->trigger();
  w->hide();
  w->show();
  EXPECT_FALSE(w->Paused);
  EXPECT_EQ(w->miStop->text(), QString("Стоп"));
  EXPECT_TRUE(w->miPause->isEnabled());
}

TEST_F(DiagWindowTest, ZoomKeepsBetween4And200Points) {
  TDiagForm* w = Open(TEcuType::VKT);
  std::vector<int> seen;
  for (int i = 0; i < 5; ++i) {
    QTest::keyClick(w, Qt::Key_Plus, Qt::KeypadModifier);
    seen.push_back(w->Recording().PointsPerScreen);
  }
  EXPECT_EQ(seen, (std::vector<int>{20, 10, 5, 4, 4}));
  seen.clear();
  for (int i = 0; i < 7; ++i) {
    QTest::keyClick(w, Qt::Key_Minus, Qt::KeypadModifier);
    seen.push_back(w->Recording().PointsPerScreen);
  }
  EXPECT_EQ(seen, (std::vector<int>{8, 16, 32, 64, 128, 200, 200}));
  // The typed characters "=" and "-" zoom as well, also from inside a graph.
  w->Graphs[3]->setFocus();
  QTest::keyClick(w->Graphs[3], Qt::Key_Equal, Qt::NoModifier);
  EXPECT_EQ(w->Recording().PointsPerScreen, 100);
  QTest::keyClick(w->Graphs[3], Qt::Key_Minus, Qt::NoModifier);
  EXPECT_EQ(w->Recording().PointsPerScreen, 200);
}

// Sends a key press or release as the window system does: a held key repeats its
// press, with a release marked as auto-repeat before each repeat.
QWidget* KeyTarget(QWidget* w) { return w->focusWidget() ? w->focusWidget() : w; }
void Press(QWidget* w, Qt::Key key, bool autoRepeat) {
  QTest::simulateEvent(KeyTarget(w), true, key, Qt::ControlModifier, QString(), autoRepeat);
}
void Release(QWidget* w, Qt::Key key, bool autoRepeat) {
  QKeyEvent e(QEvent::KeyRelease, key, Qt::ControlModifier, QString(), autoRepeat);
  QApplication::sendEvent(KeyTarget(w), &e);
}

TEST_F(DiagWindowTest, HeldNavigationKeyActsOnEveryThirdRepeat) {
  TDiagForm* w = Open(TEcuType::MP7E2);
  const std::vector<uint8_t> r = Response(38, 3);
  for (int i = 0; i < 100; ++i) w->AppendSample(r.data(), 38, static_cast<uint32_t>(i * 100 + 1));
  const int start = w->Graphs[0]->CursorIndex;

  // Running: stepping does nothing, even when called directly.
  w->miLeftClick();
  Press(w, Qt::Key_Left, false);
  EXPECT_EQ(w->Graphs[0]->CursorIndex, start);

  w->miPause->trigger();
  // A press acts at once, the very first of the window too; then every third repeat.
  std::vector<int> moved;
  const auto press = [&](bool autoRepeat) {
    Press(w, Qt::Key_Left, autoRepeat);
    moved.push_back(start - w->Graphs[0]->CursorIndex);
  };
  press(false);
  for (int i = 0; i < 6; ++i) {
    Release(w, Qt::Key_Left, true);
    press(true);
  }
  EXPECT_EQ(moved, (std::vector<int>{1, 1, 1, 2, 2, 2, 3}));
  // A real release: the next press acts at once again.
  Release(w, Qt::Key_Left, false);
  moved.clear();
  press(false);
  press(true);
  EXPECT_EQ(moved, (std::vector<int>{4, 4}));
  for (TfrmGraph* g : w->Graphs) EXPECT_EQ(g->CursorIndex, start - 4);
}

TEST_F(DiagWindowTest, EveryClickOfANavigationItemActs) {
  TDiagForm* w = Open(TEcuType::VKT);
  const std::vector<uint8_t> r = Response(54, 3);
  for (int i = 0; i < 100; ++i) w->AppendSample(r.data(), 54, static_cast<uint32_t>(i * 100 + 1));
  w->miStop->trigger();
  QAction* TDiagForm::*const items[] = {
      &TDiagForm::miLeft, &TDiagForm::miRight, &TDiagForm::miFrameLeft, &TDiagForm::miFrameRight};
  struct {
    int item;
    std::vector<int> cursor, last;  // after each of three clicks
  } cases[] = {
      {0, {38, 37, 36}, {99, 99, 99}},
      {1, {37, 38, 39}, {99, 99, 99}},
      {2, {39, 39, 39}, {59, 19, 0}},
      {3, {39, 39, 39}, {40, 80, 99}},
  };
  for (const auto& c : cases) {
    std::vector<int> cursor, last;
    for (int i = 0; i < 3; ++i) {
      (w->*items[c.item])->trigger();
      cursor.push_back(w->Graphs[6]->CursorIndex);
      last.push_back(w->Graphs[6]->LastIndex);
    }
    EXPECT_EQ(cursor, c.cursor) << c.item;
    EXPECT_EQ(last, c.last) << c.item;
  }
}

TEST_F(DiagWindowTest, CursorAndMarksAreSharedByAllGraphs) {
  TDiagForm* w = Open(TEcuType::VKT);
  const std::vector<uint8_t> r = Response(54, 4);
  for (int i = 0; i < 60; ++i) w->AppendSample(r.data(), 54, static_cast<uint32_t>(i * 100 + 1));
  w->Graphs[4]->SetCursorIndex(12);
  w->GraphCursorMove(w->Graphs[4]);
  for (TfrmGraph* g : w->Graphs) EXPECT_EQ(g->CursorIndex, 12);

  // The items that need a selection follow the marks at once, not only when the menu opens.
  w->Recording().SetMark(1, 30);
  w->GraphMarksChanged(w->Graphs[0]);
  EXPECT_FALSE(w->miCancelSelect->isEnabled());
  EXPECT_FALSE(w->miEval->isEnabled());
  w->Recording().SetMark(2, 40);
  w->GraphMarksChanged(w->Graphs[0]);
  EXPECT_TRUE(w->miCancelSelect->isEnabled());
  EXPECT_TRUE(w->miEval->isEnabled());
  w->Recording().Mark2Index = -1;  // as another command might leave it
  w->smenuSetsClick();
  EXPECT_FALSE(w->miCancelSelect->isEnabled());
  w->Recording().SetMark(2, 40);
  w->smenuSetsClick();

  QTest::keyClick(w, Qt::Key_U, Qt::ControlModifier);
  EXPECT_EQ(w->Recording().Mark1Index, -1);
  EXPECT_EQ(w->Recording().Mark2Index, -1);
  EXPECT_EQ(U32At(Record(w, 30) + 4), 0u);
  EXPECT_EQ(U32At(Record(w, 40) + 4), 0u);
  EXPECT_FALSE(w->miCancelSelect->isEnabled());
  EXPECT_FALSE(w->miEval->isEnabled());
}

TEST_F(DiagWindowTest, FullBufferStopsRecordingWithOneMessageAndKeepsTheRecording) {
  TDiagForm* w = Open(TEcuType::MP7E3);  // 335544 records of 100 bytes
  const int capacity = w->Recording().Capacity();
  ASSERT_EQ(capacity, 335544);
  std::vector<uint8_t> r = Response(94, 0x11);
  w->miPause->trigger();  // no graph redraws while filling
  for (int i = 0; i < capacity - 1; ++i) w->AppendSample(r.data(), 94, static_cast<uint32_t>(i + 1));
  EXPECT_EQ(w->Recording().RecordCount, capacity - 1);
  r[2] = 0x22;
  w->AppendSample(r.data(), 94, 1u << 30);
  EXPECT_EQ(w->Recording().RecordCount, capacity);
  EXPECT_TRUE(dialogs.messages.isEmpty());
  EXPECT_EQ(Record(w, capacity - 1)[8], 0x22);
  EXPECT_FALSE(w->Recording().Full);

  r[2] = 0x33;
  w->AppendSample(r.data(), 94, (1u << 30) + 100);
  w->AppendSample(r.data(), 94, (1u << 30) + 200);
  EXPECT_EQ(w->Recording().RecordCount, capacity);
  EXPECT_EQ(dialogs.messages.size(), 1);
  EXPECT_TRUE(w->Recording().Full);
  EXPECT_EQ(Record(w, capacity - 1)[8], 0x22);
  // The 32 bytes after the last whole record stay untouched.
  for (int i = 0; i < 32; ++i) EXPECT_EQ(w->Recording().BufferBase()[33554432 - 32 + i], 0) << i;

  // Clearing lets recording start again.
  w->miResetDataClick();
  w->AppendSample(r.data(), 94, (1u << 30) + 300);
  EXPECT_EQ(w->Recording().RecordCount, 1);
  EXPECT_FALSE(w->Recording().Full);
}

}  // namespace
}  // namespace qv::test
