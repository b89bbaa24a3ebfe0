// Profile of the Bosch MP7.0 EURO-2 window.
#include "core/controllers/mp7e2/TablesMP7E2.h"

namespace qv {
namespace {
using namespace profile_data;

constexpr int32_t kRecordSize = 44;
// Counted from the start of the record, which runs six ahead of the response: 8 - 6 gives the
// response byte 2 asserted below.
constexpr int32_t kErrorCountOffset = 8;
constexpr int32_t kBitFields[] = {38, 40};
// Descriptor numbers count from 1 and 0 means that the bit has no descriptor. Byte 40 has a single
// flag, descriptor 25; byte 39 has none and is therefore listed in kUnshown.
constexpr TFlagByte kFlagBits[] = {
    {38, {23, 24, 0, 0, 0, 0, 0, 0}},
    {40, {0, 0, 0, 0, 0, 0, 25, 0}},
};
// The error count, then the bytes nothing shows.
constexpr int32_t kUnshown[] = {8, 9, 10, 11, 12, 13, 14, 39, 41, 42, 43};
// The value takes bytes 24 and 25.
constexpr int32_t kBigEndianWords[] = {24};

static_assert(ValuesOfTypeAt(kMP7E2Params, 7, kBigEndianWords));
// Column k decodes like descriptor k, without exception.
static_assert([] {
  // The index counts from 0 and descriptors from 1, so entry 0 must be 1 and entry 24 must be 25.
  for (size_t i = 0; i < std::size(kMP7E2ExportDecodesAs); ++i)
    if (kMP7E2ExportDecodesAs[i] != static_cast<int>(i + 1)) return false;
  return true;
}());

// Only the address of the registry key is stored, which lets the profile be constexpr although the
// QString is defined further down.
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
// The zero mask row is 18 in both tables because the export follows the descriptors row for row.
static_assert(TablesSound(kProfile, {.ParamCount = 25,
                                     .ExportCount = 25,
                                     .ParamZeroMaskRow = 18,
                                     .ExportZeroMaskRow = 18,
                                     .ExportDecodesAs = kMP7E2ExportDecodesAs,
                                     .FlagBits = kFlagBits,
                                     .Unshown = kUnshown}));
static_assert(kProfile.ErrorCountResponseByte() == 2 && !kProfile.HasErrorBitmap());
}  // namespace

const QString RegKeyMP7E2 = QStringLiteral("Software\\Velmor-Software\\Quorvel\\Bosch_MP7_E2");
const TControllerProfile& ProfileMP7E2() { return kProfile; }

}  // namespace qv
