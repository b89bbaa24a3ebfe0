#pragma once
// What a diagnostic window shares with its graphs: the sample record layout,
// the parameter and export-column descriptors and the decoding rule.

#include <cstdint>
#include <string_view>

namespace qv {

// A sample record: TimeMs (u32), MarkFlags (u32), then the main record's data bytes.
constexpr int kRecordTimeOffset = 0;
constexpr int kRecordMarkOffset = 4;
constexpr int kRecordDataOffset = 8;
constexpr uint32_t kMark1Bit = 1;
constexpr uint32_t kMark2Bit = 2;

// One parameter of a controller window. Names are UTF-8.
struct TParamDescriptor {
  std::string_view Name;
  int32_t Offset;
  int32_t ValueType;
  int32_t Decimals;
  uint8_t Mask;
  int32_t Opt;
  double Min;
  double Max;
  double Div;
  double Sub;
  double Recip;
  double Mul;
  double RawOff;
  double Spare;
};

// One column of the text export; decoded by the same rule as a descriptor.
struct TExportColumn {
  std::string_view Name;
  int32_t Offset;
  int32_t ValueType;
  int32_t Decimals;
  uint8_t Mask;
  double Div;
  double Sub;
  double Recip;
  double Mul;
  double RawOff;
  double Spare;
};

// The coefficients of the scaling rule, as a graph or an export column holds them.
struct TScaling {
  double Div = 1;
  double Sub = 0;
  double Recip = 0;
  double Mul = 1;
  double RawOff = 0;
};

constexpr TScaling ScalingOf(const TParamDescriptor& d) { return {d.Div, d.Sub, d.Recip, d.Mul, d.RawOff}; }
constexpr TScaling ScalingOf(const TExportColumn& c) { return {c.Div, c.Sub, c.Recip, c.Mul, c.RawOff}; }

// Raw value at `offset` of `record` by value type 0..8 (any other type reads as 0).
long double ReadRawValue(const uint8_t* record, uint16_t offset, int32_t valueType, uint8_t mask);

// The physical value: type 6 is the flag unscaled, every other type is scaled.
double DecodeValue(const uint8_t* record, uint16_t offset, int32_t valueType, uint8_t mask, const TScaling& s);

inline double DecodeValue(const uint8_t* record, const TParamDescriptor& d) {
  return DecodeValue(record, static_cast<uint16_t>(d.Offset), d.ValueType, d.Mask, ScalingOf(d));
}
inline double DecodeValue(const uint8_t* record, const TExportColumn& c) {
  return DecodeValue(record, static_cast<uint16_t>(c.Offset), c.ValueType, c.Mask, ScalingOf(c));
}

// MarkFlags of a record, read and written in place.
uint32_t MarkFlagsOf(const uint8_t* record);
void SetMarkFlags(uint8_t* record, uint32_t flags);
// TimeMs of a record.
uint32_t TimeMsOf(const uint8_t* record);

}  // namespace qv
