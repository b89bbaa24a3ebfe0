/*
 * Turns the bytes of a sample record into numbers: a type code picks how the raw bytes are read,
 * then one formula scales the result. Values are assembled byte by byte, so the reads depend on
 * neither the machine's byte order nor alignment. The time and mark flags in the record's header
 * go through the same little-endian helper.
 */
#include "graph/RecordingView.h"

#include <cmath>

namespace qv {

namespace {
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint16_t be16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
uint32_t le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
}  // namespace

long double ReadRawValue(const uint8_t* record, uint16_t offset, int32_t valueType, uint8_t mask) {
  const uint8_t* p = record + offset;
  switch (valueType) {
    case 1: return static_cast<int8_t>(p[0]);
    case 2: return le16(p);
    // The cast restores the sign: bytes FE FF make 0xFFFE, which reads as -2.
    case 3: return static_cast<int16_t>(le16(p));
    case 4: return le32(p);
    case 5: return static_cast<int32_t>(le32(p));
    case 6: return (p[0] & mask) != 0 ? 1 : 0;
    case 7: return be16(p);
    case 8: return static_cast<int16_t>(be16(p));
    default: return p[0];
  }
}

double DecodeValue(const uint8_t* record, uint16_t offset, int32_t valueType, uint8_t mask, const TScaling& s) {
  const long double raw = ReadRawValue(record, offset, valueType, mask);
  if (valueType == 6) return static_cast<double>(raw);
  // Extended precision throughout, stored once as a double.
  if (s.Recip == 0) return static_cast<double>((raw - s.RawOff) * s.Mul / s.Div - s.Sub);
  // A raw 0 would divide by zero, so it gives 0 outright, without Sub. Otherwise, with Recip 1000,
  // Mul 1, Div 2, Sub 3 and RawOff 0, a raw 50 gives 1000 / 50 / 2 - 3 = 7.
  if (std::fabs(raw) < 1e-11L) return 0;
  return static_cast<double>((s.Recip / raw - s.RawOff) * s.Mul / s.Div - s.Sub);
}

uint32_t MarkFlagsOf(const uint8_t* record) { return le32(record + kRecordMarkOffset); }
uint32_t TimeMsOf(const uint8_t* record) { return le32(record + kRecordTimeOffset); }

void SetMarkFlags(uint8_t* record, uint32_t flags) {
  // Low byte first, the order in which MarkFlagsOf reads them back.
  for (int b = 0; b < 4; ++b) record[kRecordMarkOffset + b] = static_cast<uint8_t>(flags >> (8 * b));
}

}  // namespace qv
