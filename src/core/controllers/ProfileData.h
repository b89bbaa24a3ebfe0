#pragma once
// Building blocks of the profile tables and the compile-time checks run over them.
// Every check is a constexpr predicate so that a mistyped row stops the build.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string_view>

#include "core/Profile.h"

namespace qv::profile_data {

// A descriptor row as the tables give it; Opt is 1 and Spare 0 in every table.
constexpr TParamDescriptor Row(std::string_view name, int32_t offset, int32_t valueType, int32_t decimals, uint8_t mask,
                               double min, double max, double div, double sub, double recip, double mul,
                               double rawOff) {
  return {name, offset, valueType, decimals, mask, 1, min, max, div, sub, recip, mul, rawOff, 0};
}

constexpr TExportColumn Col(std::string_view name, int32_t offset, int32_t valueType, int32_t decimals, uint8_t mask,
                            double div, double sub, double recip, double mul, double rawOff) {
  return {name, offset, valueType, decimals, mask, div, sub, recip, mul, rawOff, 0};
}

// Every default set shows all seven graphs expanded.
constexpr TDefaultSet Set(std::string_view name, std::array<int32_t, kGraphCount> idx) {
  return {name, idx, {1, 1, 1, 1, 1, 1, 1}};
}

// The bits of one bit-field byte of the record: per bit the flag descriptor's number, 0 for none.
struct TFlagByte {
  int32_t Offset;
  std::array<int, 8> Bits;
};

constexpr int RawWidth(int32_t valueType) {
  switch (valueType) {
    case 2:
    case 3:
    case 7:
    case 8: return 2;
    case 4:
    case 5: return 4;
    default: return 1;
  }
}

constexpr bool IsFlag(const auto& row) { return row.ValueType == 6; }

// Characters of a UTF-8 text (the stored names hold at most so many code page 1251 characters).
constexpr int CharCount(std::string_view s) {
  int n = 0;
  for (char c : s)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

constexpr bool NamesFit(const auto& rows, int maxChars) {
  for (const auto& r : rows)
    if (r.Name.empty() || CharCount(r.Name) > maxChars) return false;
  return true;
}

constexpr bool InsideRecord(const auto& rows, int32_t recordSize) {
  for (const auto& r : rows)
    if (r.Offset < kRecordDataOffset || r.Offset + RawWidth(r.ValueType) > recordSize) return false;
  return true;
}

constexpr bool TypesKnown(const auto& rows) {
  for (const auto& r : rows)
    if (r.ValueType < 0 || r.ValueType > 8) return false;
  return true;
}

constexpr bool DivisorsNonZero(const auto& rows) {
  for (const auto& r : rows)
    if (r.Div == 0) return false;
  return true;
}

constexpr bool FlagMasksSingleBit(const auto& rows) {
  for (const auto& r : rows)
    if (IsFlag(r) && std::popcount(static_cast<unsigned>(r.Mask)) != 1) return false;
  return true;
}

// Non-flag rows hold the unused mask 0xFF, except the one row `zeroMaskRow` (1-based; 0 = none)
// whose table gives 0x00.
constexpr bool UnusedMasksAsGiven(const auto& rows, int zeroMaskRow) {
  int no = 0;
  for (const auto& r : rows) {
    ++no;
    if (IsFlag(r)) continue;
    if (r.Mask != (no == zeroMaskRow ? 0x00 : 0xFF)) return false;
  }
  return true;
}

constexpr bool OptOneSpareZero(const auto& params) {
  for (const TParamDescriptor& p : params)
    if (p.Opt != 1 || p.Spare != 0) return false;
  return true;
}

constexpr bool SpareZero(const auto& rows) {
  for (const auto& r : rows)
    if (r.Spare != 0) return false;
  return true;
}

// Names "Набор 1" to "Набор 10", indices within 1..n, every graph expanded.
constexpr bool DefaultSetsValid(const auto& sets, int n) {
  constexpr std::string_view kPrefix = "Набор ";
  int no = 0;
  for (const TDefaultSet& s : sets) {
    ++no;
    if (s.Name.substr(0, kPrefix.size()) != kPrefix) return false;
    const std::string_view num = s.Name.substr(kPrefix.size());
    const std::string_view want = no < 10 ? std::string_view("123456789").substr(no - 1, 1) : "10";
    if (num != want) return false;
    for (int j = 0; j < kGraphCount; ++j)
      if (s.Idx[j] < 1 || s.Idx[j] > n || s.Opt[j] != 1) return false;
  }
  return no == kDataSetCount;
}

// Same bytes, same type and the same coefficients: the two decode every record alike.
constexpr bool SameDecoding(const auto& a, const auto& b) {
  return a.Offset == b.Offset && a.ValueType == b.ValueType && a.Decimals == b.Decimals && a.Mask == b.Mask &&
         a.Div == b.Div && a.Sub == b.Sub && a.Recip == b.Recip && a.Mul == b.Mul && a.RawOff == b.RawOff;
}

// Column i decodes like descriptor decodesAs[i]; columns marked 0 are checked on their own.
constexpr bool ExportColumnsMatch(const auto& cols, const auto& params, const auto& decodesAs) {
  if (std::size(cols) != std::size(decodesAs)) return false;
  for (size_t i = 0; i < std::size(cols); ++i) {
    const int d = decodesAs[i];
    if (d == 0) continue;
    if (d < 1 || d > static_cast<int>(std::size(params)) || !SameDecoding(cols[i], params[d - 1])) return false;
  }
  return true;
}

// The record layout as stated: flag descriptors sit exactly on the bits of `flagBytes`,
// the `unshown` bytes belong to no descriptor, and every other data byte to exactly one value.
constexpr bool LayoutCovered(const auto& params, int32_t recordSize, const auto& flagBytes, const auto& unshown) {
  auto flagByteAt = [&](int32_t off) -> const TFlagByte* {
    for (const TFlagByte& f : flagBytes)
      if (f.Offset == off) return &f;
    return nullptr;
  };
  auto isUnshown = [&](int32_t off) {
    for (int32_t u : unshown)
      if (u == off) return true;
    return false;
  };
  int no = 0;
  for (const TParamDescriptor& p : params) {
    ++no;
    if (!IsFlag(p)) continue;
    const TFlagByte* f = flagByteAt(p.Offset);
    if (f == nullptr || f->Bits[std::countr_zero(static_cast<unsigned>(p.Mask))] != no) return false;
  }
  for (const TFlagByte& f : flagBytes)
    for (int bit = 0; bit < 8; ++bit) {
      const int d = f.Bits[bit];
      if (d == 0) continue;
      if (d < 1 || d > static_cast<int>(std::size(params))) return false;
      const TParamDescriptor& p = params[d - 1];
      if (!IsFlag(p) || p.Offset != f.Offset || p.Mask != (1u << bit)) return false;
    }
  for (int32_t off = kRecordDataOffset; off < recordSize; ++off) {
    int values = 0;
    for (const TParamDescriptor& p : params)
      if (!IsFlag(p) && off >= p.Offset && off < p.Offset + RawWidth(p.ValueType)) ++values;
    const bool none = flagByteAt(off) != nullptr || isUnshown(off);
    if (values != (none ? 0 : 1)) return false;
  }
  return true;
}

// The non-flag values of `valueType` begin exactly at `offsets`, one value at each.
constexpr bool ValuesOfTypeAt(const auto& params, int32_t valueType, const auto& offsets) {
  size_t count = 0;
  for (const TParamDescriptor& p : params)
    if (!IsFlag(p) && p.ValueType == valueType) ++count;
  if (count != std::size(offsets)) return false;
  for (int32_t off : offsets) {
    int at = 0;
    for (const TParamDescriptor& p : params)
      if (!IsFlag(p) && p.ValueType == valueType && p.Offset == off) ++at;
    if (at != 1) return false;
  }
  return true;
}

// What a profile's record tables are stated to be, beyond the profile itself: the table
// sizes, the one row of each table whose unused mask is 0x00 (1-based; 0 = none), the
// descriptor each export column decodes like, and the record's flag and unshown bytes.
struct TTablesStated {
  size_t ParamCount;
  size_t ExportCount;
  int ParamZeroMaskRow;
  int ExportZeroMaskRow;
  std::span<const int> ExportDecodesAs;
  std::span<const TFlagByte> FlagBits;
  std::span<const int32_t> Unshown;
};

// Not constexpr: reached while the checks below are evaluated, it stops the build at the
// check that failed.
inline void ProfileCheckFailed() {}
constexpr bool Holds(bool ok) {
  if (!ok) ProfileCheckFailed();
  return ok;
}

// The checks that every profile's tables pass.
consteval bool TablesSound(const TControllerProfile& p, const TTablesStated& t) {
  const auto params = p.ParamDescriptors;
  const auto cols = p.ExportColumns;
  return Holds(params.size() == t.ParamCount && cols.size() == t.ExportCount) &&
         Holds(NamesFit(params, 255) && NamesFit(cols, 31)) &&
         Holds(InsideRecord(params, p.RecordSize) && InsideRecord(cols, p.RecordSize)) &&
         Holds(TypesKnown(params) && TypesKnown(cols)) && Holds(DivisorsNonZero(params) && DivisorsNonZero(cols)) &&
         Holds(FlagMasksSingleBit(params) && FlagMasksSingleBit(cols)) &&
         Holds(UnusedMasksAsGiven(params, t.ParamZeroMaskRow) && UnusedMasksAsGiven(cols, t.ExportZeroMaskRow)) &&
         Holds(OptOneSpareZero(params) && SpareZero(cols)) && Holds(DefaultSetsValid(p.DefaultSets, p.ParamCount())) &&
         Holds(LayoutCovered(params, p.RecordSize, t.FlagBits, t.Unshown)) &&
         Holds(ExportColumnsMatch(cols, params, t.ExportDecodesAs));
}

}  // namespace qv::profile_data
