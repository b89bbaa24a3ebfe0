/*
 * Checks DecodeValue() over a table of raw bytes, value types, flag masks and scalings, including
 * raw zero and unknown types.
 */
#include <gtest/gtest.h>

#include <array>

#include "graph/RecordingView.h"

using qv::DecodeValue;
using qv::TScaling;

namespace {

struct Case {
  const char* what;
  std::array<uint8_t, 4> bytes;
  int32_t type;
  uint8_t mask;
  // In the order used here: divisor, value subtracted last, reciprocal numerator, factor, raw
  // offset. The linear row gives (100 - 20) * 3 / 4 - 10 = 50. The reciprocal row gives 5000000 /
  // 1000 = 5000, and raw 0 gives 0 instead of a division by zero.
  TScaling s;
  double expected;
};

}  // namespace

TEST(Decode, RawTypesAndScaling) {
  const TScaling id{};
  const Case cases[] = {
      {"type 7 big-endian", {0x12, 0x34}, 7, 0, id, 4660},
      {"type 2 little-endian", {0x12, 0x34}, 2, 0, id, 13330},
      {"type 8 signed big-endian", {0xFF, 0xFE}, 8, 0, id, -2},
      {"type 3 signed little-endian", {0xFF, 0xFE}, 3, 0, id, -257},
      {"type 0", {0xFF}, 0, 0, id, 255},
      {"type 1", {0xFF}, 1, 0, id, -1},
      {"type 4 stays positive", {0x00, 0x00, 0x00, 0x80}, 4, 0, id, 2147483648.0},
      {"type 5", {0xFF, 0xFF, 0xFF, 0xFF}, 5, 0, id, -1},
      {"flag mask 0", {0xFF}, 6, 0, {2, 5, 0, 3, 1}, 0},
      {"flag set, unscaled", {0x05}, 6, 0x04, {2, 5, 0, 3, 1}, 1},
      {"unknown type 9 reads a byte", {0x10}, 9, 0, {2, 0, 0, 1, 0}, 8},
      {"type -1 reads a byte", {0x10}, -1, 0, id, 16},
      {"linear rule", {100}, 0, 0, {4, 10, 0, 3, 20}, (100 - 20) * 3 / 4.0 - 10},
      {"reciprocal raw 0", {0, 0}, 2, 0, {1, 0, 5000000, 1, 0}, 0},
      {"reciprocal", {0xE8, 0x03}, 2, 0, {1, 0, 5000000, 1, 0}, 5000},
  };
  for (const Case& c : cases) {
    // Twelve bytes just hold a four-byte value at offset 8; bytes that a case leaves out are zero.
    std::array<uint8_t, 12> rec{};
    std::copy(c.bytes.begin(), c.bytes.end(), rec.begin() + 8);
    EXPECT_DOUBLE_EQ(DecodeValue(rec.data(), 8, c.type, c.mask, c.s), c.expected) << c.what;
  }
}
