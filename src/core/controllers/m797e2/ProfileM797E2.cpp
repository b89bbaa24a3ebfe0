// Profile of the Bosch M7.9.7 EURO-2 window.
#include "core/controllers/m797e2/TablesM797E2.h"

namespace qv {
namespace {
using namespace profile_data;

constexpr int32_t kRecordSize = 76;
// Record offsets run six ahead of response bytes: offset 8 is response byte 2, which the last
// assertion below confirms.
constexpr int32_t kErrorCountOffset = 8;
constexpr int32_t kBitFields[] = {70, 71, 72};
// Each row is a flag byte and the descriptors of its eight bits. Descriptors count from 1, so 0
// marks a bit without one. The bytes must agree with kBitFields.
constexpr TFlagByte kFlagBits[] = {
    {70, {36, 37, 46, 47, 50, 51, 52, 48}},
    {71, {38, 39, 40, 41, 42, 43, 44, 45}},
    {72, {49, 0, 0, 0, 0, 0, 0, 0}},
};
// The error count, then the bytes nothing shows.
constexpr int32_t kUnshown[] = {8, 38, 39, 56, 57, 60, 69, 73, 74, 75};
// Each offset is the first of two bytes: 33 takes 33 and 34, so the next value can start at 35.
constexpr int32_t kUnsignedBigEndian[] = {16, 20, 24, 28, 33, 35, 44, 46, 48, 50, 52, 54, 58, 65};
constexpr int32_t kSignedBigEndian[] = {30, 40, 42, 61, 63, 67};
constexpr int32_t kSignedBytes[] = {18};

// A wrong type code would still compile and only show wrong values: bytes 0xFF 0xFE are 65534
// unsigned but -2 signed.
static_assert(ValuesOfTypeAt(kM797E2Params, 7, kUnsignedBigEndian));
static_assert(ValuesOfTypeAt(kM797E2Params, 8, kSignedBigEndian));
static_assert(ValuesOfTypeAt(kM797E2Params, 1, kSignedBytes));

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
// The counts are written out again here, so a row added to a table stops the build until they are
// updated.
static_assert(TablesSound(kProfile, {.ParamCount = 52,
                                     .ExportCount = 32,
                                     .ParamZeroMaskRow = 0,
                                     .ExportZeroMaskRow = 0,
                                     .ExportDecodesAs = kM797E2ExportDecodesAs,
                                     .FlagBits = kFlagBits,
                                     .Unshown = kUnshown}));
static_assert(kProfile.ErrorCountResponseByte() == 2 && !kProfile.HasErrorBitmap());
}  // namespace

const QString RegKeyM797E2 = QStringLiteral("Software\\Velmor-Software\\Quorvel\\Bosch_M797_E2");
const TControllerProfile& ProfileM797E2() { return kProfile; }

}  // namespace qv
