#include <gtest/gtest.h>

#include "graph/Recording.h"

using qv::TRecording;

namespace {

struct RecordingFixture : ::testing::Test {
  static constexpr int kSize = 44;
  TRecording recording;
  void SetUp() override { ASSERT_TRUE(recording.Allocate(kSize * 20, kSize)); }
  uint32_t Flags(int k) { return qv::MarkFlagsOf(recording.Record(k)); }
};

}  // namespace

TEST_F(RecordingFixture, RecordsOnlyInsideTheBuffer) {
  uint8_t* base = recording.BufferBase();
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(recording.DataStart(), base);
  EXPECT_EQ(recording.Capacity(), 20);
  EXPECT_EQ(recording.Record(0), base);
  EXPECT_EQ(recording.Record(19), base + 19 * kSize);
  EXPECT_EQ(recording.Record(20), nullptr);
  EXPECT_EQ(recording.Record(-1), nullptr);
  EXPECT_EQ(recording.RecordNumber(base + 7 * kSize), 7);
  EXPECT_EQ(recording.RecordNumber(base + 7 * kSize + 3), 7);
  EXPECT_EQ(recording.RecordNumber(base + recording.BufferSize()), 20);  // just past the last
  EXPECT_EQ(recording.RecordNumber(nullptr), -1);
  EXPECT_EQ(recording.RecordNumber(base - 1), -1);
  EXPECT_EQ(recording.RecordNumber(base + recording.BufferSize() + 1), -1);
  TRecording none;
  EXPECT_EQ(none.Record(0), nullptr);
  EXPECT_EQ(none.RecordNumber(base), -1);
  // Whole records only: the bytes left over hold none.
  ASSERT_TRUE(recording.Allocate(kSize * 20 + kSize - 1, kSize));
  EXPECT_EQ(recording.Capacity(), 20);
  EXPECT_EQ(recording.Record(20), nullptr);
}

// What the session, the clearing, the file opening and the closing leave in it.
TEST_F(RecordingFixture, AllocateClearLoadedAndReleaseSetTheWritePositionAndTheCount) {
  recording.Record(5)[9] = 0x77;
  qv::SetMarkFlags(recording.Record(3), 0xF0);
  recording.SetMark(1, 3);
  recording.SetMark(2, 7);
  recording.RecordCount = 10;
  recording.WritePtr = recording.Record(10);
  recording.FirstSampleTick = 1000;
  recording.LastSampleTick = 2000;
  recording.Full = true;

  // Cleared: empty, marks and their bits gone, the bytes and the sample times kept.
  recording.Clear();
  EXPECT_EQ(recording.RecordCount, 0);
  EXPECT_EQ(recording.WritePtr, recording.BufferBase());
  EXPECT_FALSE(recording.Full);
  EXPECT_EQ(recording.Mark1Index, -1);
  EXPECT_EQ(recording.Mark2Index, -1);
  EXPECT_EQ(Flags(3), 0xF0u);
  EXPECT_EQ(Flags(7), 0u);
  EXPECT_EQ(recording.Record(5)[9], 0x77);
  EXPECT_EQ(recording.FirstSampleTick, 1000u);
  EXPECT_EQ(recording.LastSampleTick, 2000u);

  // Loaded from a file: its records counted, the next sample at the buffer's start.
  recording.WritePtr = recording.Record(4);
  recording.Loaded(12);
  EXPECT_EQ(recording.RecordCount, 12);
  EXPECT_EQ(recording.WritePtr, recording.BufferBase());
  EXPECT_EQ(recording.FirstSampleTick, 1000u);

  // A new buffer: a new recording, all zeros, nothing recorded yet.
  recording.Full = true;
  recording.SetMark(1, 2);
  ASSERT_TRUE(recording.Allocate(kSize * 20, kSize));
  EXPECT_EQ(recording.RecordCount, 0);
  EXPECT_EQ(recording.WritePtr, recording.BufferBase());
  EXPECT_EQ(recording.FirstSampleTick, 0u);
  EXPECT_EQ(recording.LastSampleTick, 0u);
  EXPECT_FALSE(recording.Full);
  EXPECT_EQ(recording.Mark1Index, -1);
  EXPECT_EQ(recording.Record(5)[9], 0);

  // Released: no buffer and no records; clearing then touches nothing.
  recording.RecordCount = 3;
  recording.Release();
  EXPECT_EQ(recording.BufferBase(), nullptr);
  EXPECT_EQ(recording.DataStart(), nullptr);
  EXPECT_EQ(recording.WritePtr, nullptr);
  EXPECT_EQ(recording.RecordCount, 0);
  EXPECT_EQ(recording.Capacity(), 0);
  EXPECT_EQ(recording.Record(0), nullptr);
  recording.Clear();
  EXPECT_EQ(recording.WritePtr, nullptr);
  EXPECT_EQ(recording.RecordCount, 0);

  // Refused: no buffer.
  EXPECT_FALSE(recording.Allocate(0, kSize));
  EXPECT_FALSE(recording.Allocate(kSize * 20, 0));
  EXPECT_EQ(recording.BufferBase(), nullptr);
  EXPECT_EQ(recording.Capacity(), 0);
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
