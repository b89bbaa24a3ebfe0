// Control panel items of the Bosch MP7.0 EURO-3 window: those of EURO-2, with shorter
// holds, and the recirculation valve.
#include "core/controllers/ActuatorData.h"

namespace qv {

namespace {
using namespace profile_data;

constexpr TActuatorItem kMP7E3[] = {QV_MP7_ITEMS(4, 15), Output("Клапан рециркуляции", 0x25)};

}  // namespace

constexpr TActuatorTable kActuatorsMP7E3{kMP7E3, true};

}  // namespace qv
