#pragma once
// A graph over a small recording of its own, as a diagnostic window would set it up.

#include <gtest/gtest.h>

#include <QWidget>
#include <memory>

#include "graph/FrmGraph.h"
#include "support/UiTestApp.h"

namespace qv::test {

class GraphFixture : public ::testing::Test {
 protected:
  static constexpr int kRecordSize = 44;
  static constexpr int kCapacity = 100;  // records the buffer holds

  static void SetUpTestSuite() { UiApp(); }

  void SetUp() override {
    // The buffer is exactly kCapacity records long, so a read past it faults.
    ASSERT_TRUE(recording.Allocate(kRecordSize * kCapacity, kRecordSize));
    window = std::make_unique<QWidget>();
    window->resize(680, 200);
    g = new TfrmGraph(window.get(), recording);
    g->resize(680, 178);
    g->Offset = 8;
  }

  uint8_t* Rec(int k) { return recording.BufferBase() + k * kRecordSize; }
  // Record k with its time and the byte at offset 8; the record count grows to include it.
  void Put(int k, uint32_t timeMs, uint8_t value) {
    uint8_t* r = Rec(k);
    for (int b = 0; b < 4; ++b) r[b] = static_cast<uint8_t>(timeMs >> (8 * b));
    r[8] = value;
    recording.RecordCount = std::max(recording.RecordCount, k + 1);
  }
  void Fill(int count) {
    for (int k = 0; k < count; ++k) Put(k, 1000u * k, static_cast<uint8_t>(k + 1));
  }
  // The x position in the chart of point n.
  int X(int n) { return g->Chart->CalcXPos(n); }

  TRecording recording;
  std::unique_ptr<QWidget> window;
  TfrmGraph* g = nullptr;
};

}  // namespace qv::test
