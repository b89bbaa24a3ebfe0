#include <gtest/gtest.h>

#include <utility>

#include "platform/MappedMemory.h"

using qv::TMappedMemory;

constexpr size_t kRecordingSize = 33554432;  // a diagnostic window's recording buffer

TEST(MappedMemory, RecordingSizeIsZeroFilledAndWritableToTheLastByte) {
  TMappedMemory m;
  ASSERT_TRUE(m.Map(kRecordingSize));
  ASSERT_TRUE(m.IsMapped());
  EXPECT_EQ(m.Size(), 33554432u);
  uint8_t* p = m.Data();
  EXPECT_EQ(p[0], 0);
  EXPECT_EQ(p[m.Size() - 1], 0);
  p[0] = 0x5A;
  p[m.Size() - 1] = 0xA5;
  EXPECT_EQ(p[0], 0x5A);
  EXPECT_EQ(p[m.Size() - 1], 0xA5);
}

TEST(MappedMemory, ReleaseAndMoveLeaveNoMappingBehind) {
  TMappedMemory a;
  a.Release();  // nothing mapped: harmless
  ASSERT_TRUE(a.Map(4096));
  uint8_t* first = a.Data();
  first[10] = 7;

  TMappedMemory b(std::move(a));
  EXPECT_FALSE(a.IsMapped());
  EXPECT_EQ(a.Data(), nullptr);
  EXPECT_EQ(b.Data(), first);
  EXPECT_EQ(b.Data()[10], 7);

  // A second mapping replaces the first and starts as zeros again.
  ASSERT_TRUE(b.Map(8192));
  EXPECT_EQ(b.Size(), 8192u);
  EXPECT_EQ(b.Data()[10], 0);
  b.Release();
  EXPECT_FALSE(b.IsMapped());
  EXPECT_EQ(b.Size(), 0u);
  EXPECT_FALSE(b.Map(0));
}

// Whatever the size, the byte after the last one lies on an inaccessible page: a read
// past the end dies at once in every build, as a heap buffer's does under the sanitizer.
TEST(MappedMemoryDeathTest, AReadPastTheEndFaults) {
  for (const size_t size : {size_t{1}, size_t{4096}, size_t{4400}}) {
    TMappedMemory m;
    ASSERT_TRUE(m.Map(size));
    const volatile uint8_t* p = m.Data();
    EXPECT_EQ(p[0], 0) << size;
    EXPECT_EQ(p[size - 1], 0) << size;
    EXPECT_DEATH((void)p[size], "") << size;
  }
}
