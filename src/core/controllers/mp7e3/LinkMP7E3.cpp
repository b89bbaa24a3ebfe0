// Link profile of the Bosch MP7.0 EURO-3 window.
#include "core/controllers/LinkData.h"

namespace qv {

namespace {
using namespace profile_data;

// These are the nine EURO-2 channels with the same numbers and factors, plus channel 1 (ДТВ) and
// channel 13 (ДНД). A factor changed for a shared channel has to be changed in the EURO-2 table
// too if both windows are to agree.
constexpr TAdcChannel kAdcMP7E3[] = {
    Mp7("eADCACC", "АКБ", 0, 0.0943L),
    Mp7("eADCTAIR", "ДТВ", 1, 0.01953L),
    Mp7("eADCTWAT", "ДТОЖ", 2, 0.01953L),
    Mp7("eADCMAF", "ДМРВ", 3, 0.01953L),
    Mp7("eADCTPS", "ДПДЗ", 4, 0.01953L),
    Mp7("eADCLAM", "ДК1", 5, 0.00443L),
    Mp7("eADCDD", "ДД", 7, 0.01953L),
    Mp7("eADCH2", "НДК2", 8, 0.01953L),
    Mp7("eADCH1", "НДК1", 9, 0.01953L),
    Mp7("eADCRRS", "ДНД", 13, 0.01953L),
    Mp7("eADCLAM2", "ДК2", 18, 0.00443L),
};

constexpr TLinkProfile kMP7E3 = WithAdc(Bosch(0x11, kTimingMP7, &kActuatorsMP7E3), TAdcRead::OneChannel, {},
                                        "ReadMemoryByAddress, type 0x40", kAdcMP7E3);

}  // namespace

const TLinkProfile& LinkProfileMP7E3() { return kMP7E3; }

}  // namespace qv
