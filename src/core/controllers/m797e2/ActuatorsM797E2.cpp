// Control panel items of the Bosch M7.9.7 EURO-2 window.
#include "core/controllers/ActuatorData.h"

namespace qv {

namespace {
using namespace profile_data;

// ByteBar rows span 0 to 255 and show the byte times the last argument, so byte 85 under id 0x42
// reads 850. Switch rows carry 0xFF for on and 0 for off.
constexpr TActuatorItem kM797E2[] = {
    ByteBar("Жел. положение РХХ", 0x41, 1),
    ByteBar("Жел. обороты ХХ", 0x42, 10),
    ByteBar("Клапан адсорбера", 0x43, 1),
    Switch("Упр. форсункой 1", 0x01, 0xFF),
    Switch("Упр. форсункой 2", 0x02, 0xFF),
    Switch("Упр. форсункой 3", 0x03, 0xFF),
    Switch("Упр. форсункой 4", 0x04, 0xFF),
    Switch("Тест катушки заж. 1", 0x05, 0xFF),
    Switch("Тест катушки заж. 2", 0x06, 0xFF),
    Switch("Тест катушки заж. 3", 0x07, 0xFF),
    Switch("Тест катушки заж. 4", 0x08, 0xFF),
    Switch("Реле вентилятора 1", 0x0A, 0xFF),
    Switch("Реле вентилятора 2", 0x0D, 0xFF),
    Switch("Реле бензонасоса", 0x09, 0xFF),
    Switch("Реле кондиционера", 0x0B, 0xFF),
    Switch("Реле стартера", 0x0E, 0xFF),
    Switch("Лампа диагностики", 0x0C, 0xFF),
};

}  // namespace

// A namespace-scope constexpr object has internal linkage unless an extern declaration precedes
// it, which other units need to link to it.
constexpr TActuatorTable kActuatorsM797E2{kM797E2, true};

}  // namespace qv
