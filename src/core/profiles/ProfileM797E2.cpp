// Profile of the Bosch M7.9.7 EURO-2 window.
#include "core/profiles/TablesM797E2.h"

namespace qv {
namespace {
using namespace profile_data;

constexpr int32_t kRecordSize = 76;
// An offset in the record is six more than the index in the response, so 8 stands for response
// byte 2.
constexpr int32_t kErrorCountOffset = 8;
constexpr int32_t kBitFields[] = {70, 71, 72};
// Bits map to descriptor numbers that count from 1; 0 is a bit without a descriptor. Together the
// rows name descriptors 36 to 52 once each.
constexpr TFlagByte kFlagBits[] = {
    {70, {36, 37, 46, 47, 50, 51, 52, 48}},
    {71, {38, 39, 40, 41, 42, 43, 44, 45}},
    {72, {49, 0, 0, 0, 0, 0, 0, 0}},
};
// The error count, then the bytes nothing shows.
constexpr int32_t kUnshown[] = {8, 38, 39, 56, 57, 60, 69, 73, 74, 75};
// Two-byte values, given by their first byte. The one at 54 ends at 55, which is why 56 and 57 can
// stand in kUnshown before the one at 58.
constexpr int32_t kUnsignedBigEndian[] = {16, 20, 24, 28, 33, 35, 44, 46, 48, 50, 52, 54, 58, 65};
constexpr int32_t kSignedBigEndian[] = {30, 40, 42, 61, 63, 67};
constexpr int32_t kSignedBytes[] = {18};

static_assert(std::size(kM797E2Params) == 52 && std::size(kM797E2ExportColumns) == 32);
static_assert(NamesFit(kM797E2Params, 255) && NamesFit(kM797E2ExportColumns, 31));
// The end of a value counts as well as its start: a word at offset 75 would reach past a record of
// 76 bytes.
static_assert(InsideRecord(kM797E2Params, kRecordSize) && InsideRecord(kM797E2ExportColumns, kRecordSize));
static_assert(TypesKnown(kM797E2Params) && TypesKnown(kM797E2ExportColumns));
// Decoding divides by this field, so a zero would spoil the value only at run time.
static_assert(DivisorsNonZero(kM797E2Params) && DivisorsNonZero(kM797E2ExportColumns));
static_assert(FlagMasksSingleBit(kM797E2Params) && FlagMasksSingleBit(kM797E2ExportColumns));
static_assert(UnusedMasksAsGiven(kM797E2Params, 0) && UnusedMasksAsGiven(kM797E2ExportColumns, 0));
static_assert(OptOneSpareZero(kM797E2Params) && SpareZero(kM797E2ExportColumns));
// The 52 is the number of descriptors asserted above; both must follow the table.
static_assert(DefaultSetsValid(kM797E2DefaultSets, 52));
// Ties the descriptors, flag bits and unshown bytes together, so a byte that gains a descriptor
// must leave kUnshown.
static_assert(LayoutCovered(kM797E2Params, kRecordSize, kFlagBits, kUnshown));
static_assert(ValuesOfTypeAt(kM797E2Params, 7, kUnsignedBigEndian));
static_assert(ValuesOfTypeAt(kM797E2Params, 8, kSignedBigEndian));
static_assert(ValuesOfTypeAt(kM797E2Params, 1, kSignedBytes));
static_assert(ExportColumnsMatch(kM797E2ExportColumns, kM797E2Params, kM797E2ExportDecodesAs));

// An ErrorBitmapOffset of -1 means that the record has no bitmap, as HasErrorBitmap confirms
// below.
constexpr TControllerProfile kProfile{
    .ParamDescriptors = kM797E2Params,
    .DefaultSets = kM797E2DefaultSets,
    .ExportColumns = kM797E2ExportColumns,
    .RecordSize = kRecordSize,
    .MainRecordRequest = {0x21, 0x01},
    .FileTypeByte = 0x1E,
    .DataSetsRegKey = &RegKeyM797E2,
    .TimerIntervalMs = 100,
    .ErrorCountOffset = kErrorCountOffset,
    .ErrorBitmapOffset = -1,
    .BitFieldOffsets = kBitFields,
};
static_assert(kProfile.ErrorCountResponseByte() == 2 && !kProfile.HasErrorBitmap());
}  // namespace

const TControllerProfile& ProfileM797E2() { return kProfile; }

}  // namespace qv
