// Control panel items of the Bosch MP7.0 EURO-2 window.
#include "core/controllers/ActuatorData.h"

namespace qv {

namespace {
using namespace profile_data;

constexpr TActuatorItem kMP7E2[] = {QV_MP7_ITEMS(7, 30)};

}  // namespace

constexpr TActuatorTable kActuatorsMP7E2{kMP7E2, true};

}  // namespace qv
