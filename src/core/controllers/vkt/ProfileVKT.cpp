// Profile of the Январь-5.1 window with the VKT engineering firmware.
#include "core/Measurement.h"
#include "core/controllers/vkt/TablesVKT.h"

namespace qv {
namespace {
using namespace profile_data;

constexpr int32_t kRecordSize = 60;
constexpr int32_t kErrorCountOffset = 10;
constexpr int32_t kErrorBitmapOffset = 11;  // offsets 11..14, high byte first
constexpr int32_t kBitFields[] = {8, 9, 41};
constexpr TFlagByte kFlagBits[] = {
    {8, {33, 34, 37, 38, 44, 39, 42, 47}},
    {9, {0, 35, 36, 41, 43, 40, 45, 46}},
    {41, {48, 49, 0, 0, 0, 0, 0, 0}},
};
// The error count and bitmap, then two bytes nothing shows.
constexpr int32_t kUnshown[] = {10, 11, 12, 13, 14, 15, 59};

// The one column without a descriptor: FAZ is descriptor 21 with Div 2 in place of 1.
static_assert(kVKTExportDecodesAs[12] == 0 && kVKTExportColumns[12].Name == "FAZ" && kVKTParams[20].Div == 1 &&
              kVKTExportColumns[12].Div == 2 &&
              SameDecoding(Col("FAZ", 27, 1, 1, 0xFF, 1, 0, 0, 6, 0), kVKTParams[20]));
// The measurement over a marked stretch reads the bytes of coolant temperature, ignition
// advance and mass air flow itself.
constexpr TMeasurementLayout kMeasurement{.CoolantOffset = 16, .AdvanceOffset = 28, .AirFlowOffset = 53};
static_assert(kVKTParams[5].Offset == kMeasurement.CoolantOffset && kVKTParams[5].ValueType == 0 &&
              kVKTParams[14].Offset == kMeasurement.AdvanceOffset && kVKTParams[14].ValueType == 1 &&
              kVKTParams[21].Offset == kMeasurement.AirFlowOffset && kVKTParams[21].ValueType == 2);

constexpr TControllerProfile kProfile{
    .ParamDescriptors = kVKTParams,
    .DefaultSets = kVKTDefaultSets,
    .ExportColumns = kVKTExportColumns,
    .RecordSize = kRecordSize,
    .MainRecordRequest = {0x21, 0x0F},
    .FileTypeByte = 0x0A,
    .DataSetsRegKey = &RegKeyVKT,
    .TimerIntervalMs = 100,
    .ErrorCountOffset = kErrorCountOffset,
    .ErrorBitmapOffset = kErrorBitmapOffset,
    .BitFieldOffsets = kBitFields,
    .Measurement = &kMeasurement,
};
static_assert(TablesSound(kProfile, {.ParamCount = 52,
                                     .ExportCount = 23,
                                     .ParamZeroMaskRow = 22,
                                     .ExportZeroMaskRow = 14,
                                     .ExportDecodesAs = kVKTExportDecodesAs,
                                     .FlagBits = kFlagBits,
                                     .Unshown = kUnshown}));
static_assert(kProfile.ErrorCountResponseByte() == 4 && kProfile.ErrorBitmapResponseByte() == 5);
}  // namespace

const QString RegKeyVKT = QStringLiteral("Software\\Velmor-Software\\Quorvel\\J5VKT");
const TControllerProfile& ProfileVKT() { return kProfile; }

}  // namespace qv
