// Profile of the Bosch MP7.0 EURO-3 window. Its record begins like the EURO-2 one, and
// its export is the EURO-2 export.
#include "core/controllers/mp7e2/TablesMP7E2.h"
#include "core/controllers/mp7e3/TablesMP7E3.h"

namespace qv {
namespace {
using namespace profile_data;

constexpr int32_t kRecordSize = 100;
constexpr int32_t kErrorCountOffset = 8;
constexpr int32_t kBitFields[] = {38, 39, 40, 90};
constexpr TFlagByte kFlagBits[] = {
    {38, {62, 63, 0, 0, 0, 0, 0, 0}},
    {39, {0, 64, 65, 66, 67, 68, 69, 0}},
    {40, {0, 0, 0, 0, 81, 75, 70, 71}},
    {90, {77, 78, 80, 79, 72, 73, 74, 76}},
};
// The error count, then the bytes nothing shows.
constexpr int32_t kUnshown[] = {8, 9, 10, 11, 12, 13, 14, 43, 44, 45, 46, 77, 95, 96, 97, 98, 99};
constexpr int32_t kBigEndianWords[] = {24, 47, 49, 58, 60, 70, 72, 75, 80, 82};
// The EURO-2 descriptors 1..25 as descriptors of this window.
constexpr int kEuro2Descriptors[] = {1,  2,  5,  8,  9,  10, 11, 13, 14, 15, 16, 18, 21,
                                     22, 23, 30, 35, 37, 38, 41, 43, 44, 62, 63, 70};

static_assert(ValuesOfTypeAt(kMP7E3Params, 7, kBigEndianWords));
static_assert(kMP7E3Params[23].Name.substr(0, 1) == "C" && kMP7E3Params[25].Name.substr(0, 1) == "C");

static_assert([] {
  // The EURO-2 values lie at the same bytes and decode alike here.
  for (size_t i = 0; i < std::size(kEuro2Descriptors); ++i)
    if (!SameDecoding(kMP7E2Params[i], kMP7E3Params[kEuro2Descriptors[i] - 1])) return false;
  // The export columns are the EURO-2 ones, row for row, and read only offsets 15 to 40.
  if (std::size(kMP7E3ExportColumns) != std::size(kMP7E2ExportColumns)) return false;
  for (size_t i = 0; i < std::size(kMP7E3ExportColumns); ++i) {
    const TExportColumn& a = kMP7E3ExportColumns[i];
    const TExportColumn& b = kMP7E2ExportColumns[i];
    if (a.Name != b.Name || !SameDecoding(a, b) || a.Spare != b.Spare) return false;
    if (a.Offset < 15 || a.Offset > 40) return false;
    if (kMP7E3ExportDecodesAs[i] != kEuro2Descriptors[i]) return false;
  }
  return true;
}());

constexpr TControllerProfile kProfile{
    .ParamDescriptors = kMP7E3Params,
    .DefaultSets = kMP7E3DefaultSets,
    .ExportColumns = kMP7E3ExportColumns,
    .RecordSize = kRecordSize,
    .MainRecordRequest = {0x21, 0x01},
    .FileTypeByte = 0x15,
    .DataSetsRegKey = &RegKeyMP7E3,
    .TimerIntervalMs = 200,
    .ErrorCountOffset = kErrorCountOffset,
    .ErrorBitmapOffset = -1,
    .BitFieldOffsets = kBitFields,
};
static_assert(TablesSound(kProfile, {.ParamCount = 81,
                                     .ExportCount = 25,
                                     .ParamZeroMaskRow = 37,
                                     .ExportZeroMaskRow = 18,
                                     .ExportDecodesAs = kMP7E3ExportDecodesAs,
                                     .FlagBits = kFlagBits,
                                     .Unshown = kUnshown}));
static_assert(kProfile.ErrorCountResponseByte() == 2 && !kProfile.HasErrorBitmap());
}  // namespace

const QString RegKeyMP7E3 = QStringLiteral("Software\\Velmor-Software\\Quorvel\\Bosch_MP7_E3");
const TControllerProfile& ProfileMP7E3() { return kProfile; }

}  // namespace qv
