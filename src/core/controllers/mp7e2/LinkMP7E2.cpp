// Link profile of the Bosch MP7.0 EURO-2 window.
#include "core/controllers/LinkData.h"

namespace qv {

namespace {
using namespace profile_data;

// The channel numbers have gaps (no 1 or 6), so they can't be derived from the row position. The
// factor 0.01953 is about 5/256: a raw 128 gives 2.5.
constexpr TAdcChannel kAdcMP7E2[] = {
    Mp7("eADCACC", "АКБ", 0, 0.0943L),
    Mp7("eADCTWAT", "ДТОЖ", 2, 0.01953L),
    Mp7("eADCMAF", "ДМРВ", 3, 0.01953L),
    Mp7("eADCTPS", "ДПДЗ", 4, 0.01953L),
    Mp7("eADCLAM", "ДК1", 5, 0.00443L),
    Mp7("eADCDD", "ДД", 7, 0.01953L),
    Mp7("eADCH2", "НДК2", 8, 0.01953L),
    Mp7("eADCH1", "НДК1", 9, 0.01953L),
    Mp7("eADCLAM2", "ДК2", 18, 0.00443L),
};

// The request stays empty because OneChannel reads each channel separately, not in one block.
constexpr TLinkProfile kMP7E2 = WithAdc(Bosch(0x11, kTimingMP7, &kActuatorsMP7E2), TAdcRead::OneChannel, {},
                                        "ReadMemoryByAddress, type 0x40", kAdcMP7E2);

}  // namespace

const TLinkProfile& LinkProfileMP7E2() { return kMP7E2; }

}  // namespace qv
