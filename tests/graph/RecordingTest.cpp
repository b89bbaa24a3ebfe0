#include <gtest/gtest.h>

#include <vector>

#include "graph/Recording.h"

using qv::TRecording;

namespace {

struct RecordingFixture : ::testing::Test {
  static constexpr int kSize = 44;
  std::vector<uint8_t> buffer = std::vector<uint8_t>(kSize * 20);
  TRecording recording;
  void SetUp() override {
    recording.SetBuffer(buffer.data(), buffer.size());
    recording.RecordSize = kSize;
    recording.ResetMarks();
  }
  uint32_t Flags(int k) { return qv::MarkFlagsOf(recording.Record(k)); }
};

}  // namespace

TEST_F(RecordingFixture, RecordsOnlyInsideTheBuffer) {
  EXPECT_EQ(recording.Record(0), buffer.data());
  EXPECT_EQ(recording.Record(19), buffer.data() + 19 * kSize);
  EXPECT_EQ(recording.Record(20), nullptr);
  EXPECT_EQ(recording.Record(-1), nullptr);
  TRecording none;
  EXPECT_EQ(none.Record(0), nullptr);
}

TEST_F(RecordingFixture, MarkedRangeNeedsBothMarksAndKeepsTheirOrder) {
  uint8_t *start = nullptr, *end = nullptr;
  recording.SetMark(2, 3);
  recording.GetMarkedRange(start, end);
  EXPECT_EQ(start, nullptr);
  EXPECT_EQ(end, nullptr);
  recording.SetMark(1, 10);
  recording.GetMarkedRange(start, end);
  EXPECT_EQ(start, recording.Record(10));
  EXPECT_EQ(end, recording.Record(3));
  recording.SetMark(2, 10);  // both marks on one record
  EXPECT_EQ(Flags(3), 0u);
  EXPECT_EQ(Flags(10), qv::kMark1Bit | qv::kMark2Bit);
  recording.GetMarkedRange(start, end);
  EXPECT_EQ(start, end);
}

TEST_F(RecordingFixture, ClearMarksClearsOnlyTheMarkBits) {
  qv::SetMarkFlags(recording.Record(4), 0xF0);
  recording.SetMark(1, 4);
  recording.SetMark(2, 7);
  EXPECT_EQ(Flags(4), 0xF1u);
  recording.Mark1Pos = 5;
  recording.ClearMarks();
  EXPECT_EQ(Flags(4), 0xF0u);
  EXPECT_EQ(Flags(7), 0u);
  EXPECT_EQ(recording.Mark1Index, -1);
  EXPECT_EQ(recording.Mark2Index, -1);
  EXPECT_EQ(recording.Mark1Pos, -1);
  recording.ClearMarks();  // nothing set: harmless
  EXPECT_EQ(Flags(4), 0xF0u);
}
