// Identification of the Bosch MP7.0 EURO-3 window: that of EURO-2.
#include "core/IdentProfile.h"

namespace qv {

const TIdentProfile& IdentProfileMP7E3() { return IdentProfileMP7E2(); }

}  // namespace qv
