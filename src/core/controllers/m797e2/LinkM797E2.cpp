// Link profile of the Bosch M7.9.7 EURO-2 window.
#include "core/controllers/LinkData.h"

namespace qv {

namespace {
using namespace profile_data;

// The factor and the number after it belong together: k5V is followed by 256, 1024 or 65536, a
// ready factor such as 0.0176 by 1. Change both or neither.
constexpr TAdcChannel kAdcM797E2[] = {
    {"eADCACC", "АКБ", -1, 1, 2, 0.0176L, 1, 6, 3},
    {"eADCTWAT", "ДТОЖ", -1, 3, -1, k5V, 256, 6, 3},
    {"eADCMAF", "ДМРВ", -1, 4, 5, k5V, 1024, 6, 3},
    {"eADCTPS", "ДПДЗ", -1, 6, 7, k5V, 65536, 6, 3},
    {"eADCLAM", "ДК1", -1, 8, 9, k5V, 1024, 6, 3},
    {"eADCTAIR", "ДТВ", -1, 10, -1, k5V, 256, 6, 3},
    {"eADCH1", "НДК1", -1, 13, 14, 2, 1, 6, 1},
};

constexpr TKwpRequest kTimingM797 = {0x83, 0x03, 0x00, 0x20, 0x02, 0x14, 0x00};

// Starts from the shared Bosch settings and adds the ADC part. Block goes with a request of its
// own, 0x21 0x03, while the MP7.0 profiles read by channel and leave it empty.
constexpr TLinkProfile kM797E2 = WithAdc(Bosch(0x10, kTimingM797, &kActuatorsM797E2), TAdcRead::Block, {0x21, 0x03},
                                         "ReadDataByLocalIdentifier, func. 0x03", kAdcM797E2);

}  // namespace

const TLinkProfile& LinkProfileM797E2() { return kM797E2; }

}  // namespace qv
