// Profile of the Bosch MP7.0 EURO-2 window.
#include "core/profiles/TablesMP7E2.h"

namespace qv {
namespace {
using namespace profile_data;

// Offsets count from the start of the record, so the last valid one is 43.
constexpr int32_t kRecordSize = 44;
constexpr int32_t kErrorCountOffset = 8;
constexpr int32_t kBitFields[] = {38, 40};
// The numbers are descriptors counted from 1, with 0 for a bit that has none. Only 23, 24 and 25
// are flags, the last three of the 25 descriptors.
constexpr TFlagByte kFlagBits[] = {
    {38, {23, 24, 0, 0, 0, 0, 0, 0}},
    {40, {0, 0, 0, 0, 0, 0, 25, 0}},
};
// The error count, then the bytes nothing shows.
constexpr int32_t kUnshown[] = {8, 9, 10, 11, 12, 13, 14, 39, 41, 42, 43};
// A word at 24 also takes byte 25; a descriptor for byte 25 alone would overlap it.
constexpr int32_t kBigEndianWords[] = {24};

// The sizes are equal because the export has one column for each descriptor. A parameter added to
// one table needs its column in the other.
static_assert(std::size(kMP7E2Params) == 25 && std::size(kMP7E2ExportColumns) == 25);
static_assert(NamesFit(kMP7E2Params, 255) && NamesFit(kMP7E2ExportColumns, 31));
static_assert(InsideRecord(kMP7E2Params, kRecordSize) && InsideRecord(kMP7E2ExportColumns, kRecordSize));
static_assert(TypesKnown(kMP7E2Params) && TypesKnown(kMP7E2ExportColumns));
static_assert(DivisorsNonZero(kMP7E2Params) && DivisorsNonZero(kMP7E2ExportColumns));
// A flag is one bit, so a mask such as 0x03 would mix two flags in one value.
static_assert(FlagMasksSingleBit(kMP7E2Params) && FlagMasksSingleBit(kMP7E2ExportColumns));
static_assert(UnusedMasksAsGiven(kMP7E2Params, 18) && UnusedMasksAsGiven(kMP7E2ExportColumns, 18));
static_assert(OptOneSpareZero(kMP7E2Params) && SpareZero(kMP7E2ExportColumns));
static_assert(DefaultSetsValid(kMP7E2DefaultSets, 25));
// Byte 39 lies between the flag bytes 38 and 40 but has no flags, so it is accounted for by
// kUnshown.
static_assert(LayoutCovered(kMP7E2Params, kRecordSize, kFlagBits, kUnshown));
static_assert(ValuesOfTypeAt(kMP7E2Params, 7, kBigEndianWords));
// Column k decodes like descriptor k, without exception.
static_assert(ExportColumnsMatch(kMP7E2ExportColumns, kMP7E2Params, kMP7E2ExportDecodesAs));
static_assert([] {
  // This is stricter than the check above, which takes the numbers as given: here entry i must be
  // exactly i + 1, so 1 to 25 in order.
  for (size_t i = 0; i < std::size(kMP7E2ExportDecodesAs); ++i)
    if (kMP7E2ExportDecodesAs[i] != static_cast<int>(i + 1)) return false;
  return true;
}());

// The profile refers to the tables and to the registry key by address; they must keep static
// storage.
constexpr TControllerProfile kProfile{
    .ParamDescriptors = kMP7E2Params,
    .DefaultSets = kMP7E2DefaultSets,
    .ExportColumns = kMP7E2ExportColumns,
    .RecordSize = kRecordSize,
    .MainRecordRequest = {0x21, 0x01},
    .FileTypeByte = 0x14,
    .DataSetsRegKey = &RegKeyMP7E2,
    .TimerIntervalMs = 100,
    .ErrorCountOffset = kErrorCountOffset,
    .ErrorBitmapOffset = -1,
    .BitFieldOffsets = kBitFields,
};
// Response byte 2 is record offset 8 less 6.
static_assert(kProfile.ErrorCountResponseByte() == 2 && !kProfile.HasErrorBitmap());
}  // namespace

const TControllerProfile& ProfileMP7E2() { return kProfile; }

}  // namespace qv
