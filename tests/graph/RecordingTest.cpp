#include <gtest/gtest.h>

#include <vector>

#include "graph/RecordingView.h"

using qv::TRecordingView;

namespace {

struct ViewFixture : ::testing::Test {
  static constexpr int kSize = 44;
  std::vector<uint8_t> buffer = std::vector<uint8_t>(kSize * 20);
  TRecordingView view;
  void SetUp() override {
    view.SetBuffer(buffer.data(), buffer.size());
    view.RecordSize = kSize;
    view.ResetMarks();
  }
  uint32_t Flags(int k) { return qv::MarkFlagsOf(view.Record(k)); }
};

}  // namespace

TEST_F(ViewFixture, RecordsOnlyInsideTheBuffer) {
  EXPECT_EQ(view.Record(0), buffer.data());
  EXPECT_EQ(view.Record(19), buffer.data() + 19 * kSize);
  EXPECT_EQ(view.Record(20), nullptr);
  EXPECT_EQ(view.Record(-1), nullptr);
  TRecordingView none;
  EXPECT_EQ(none.Record(0), nullptr);
}

TEST_F(ViewFixture, MarkedRangeNeedsBothMarksAndKeepsTheirOrder) {
  uint8_t *start = nullptr, *end = nullptr;
  view.SetMark(2, 3);
  view.GetMarkedRange(start, end);
  EXPECT_EQ(start, nullptr);
  EXPECT_EQ(end, nullptr);
  view.SetMark(1, 10);
  view.GetMarkedRange(start, end);
  EXPECT_EQ(start, view.Record(10));
  EXPECT_EQ(end, view.Record(3));
  view.SetMark(2, 10);  // both marks on one record
  EXPECT_EQ(Flags(3), 0u);
  EXPECT_EQ(Flags(10), qv::kMark1Bit | qv::kMark2Bit);
  view.GetMarkedRange(start, end);
  EXPECT_EQ(start, end);
}

TEST_F(ViewFixture, ClearMarksClearsOnlyTheMarkBits) {
  qv::SetMarkFlags(view.Record(4), 0xF0);
  view.SetMark(1, 4);
  view.SetMark(2, 7);
  EXPECT_EQ(Flags(4), 0xF1u);
  view.Mark1Pos = 5;
  view.ClearMarks();
  EXPECT_EQ(Flags(4), 0xF0u);
  EXPECT_EQ(Flags(7), 0u);
  EXPECT_EQ(view.Mark1Index, -1);
  EXPECT_EQ(view.Mark2Index, -1);
  EXPECT_EQ(view.Mark1Pos, -1);
  view.ClearMarks();  // nothing set: harmless
  EXPECT_EQ(Flags(4), 0xF0u);
}
