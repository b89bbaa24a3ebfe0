// Control panel items of the Январь-5.1 VKT window.
#include "core/controllers/ActuatorData.h"
#include "core/controllers/vkt/TablesVKT.h"

namespace qv {

namespace {
using namespace profile_data;

// A track-bar value of the VKT controller. `bias` 0: the bar shows the state byte as a
// signed byte; 128: the bar shows it less 128.
constexpr TActuatorItem VktBar(std::string_view caption, uint8_t id, bool signedState, double add, double mul,
                               double div, TCtrlFormat format, int decimals, int bias) {
  // StateByte isn't set here and keeps the default of TActuatorItem; WithByte replaces it where an
  // item reports elsewhere.
  TActuatorItem i;
  i.Caption = caption;
  i.Id = id;
  i.SignedState = signedState;
  i.Add = add;
  i.Mul = mul;
  i.Div = div;
  i.Format = format;
  i.Decimals = decimals;
  i.Bias = bias;
  // The two flags tie the bar to the controller both ways: the state byte places the thumb, and
  // the thumb gives the byte to send.
  i.ThumbFromState = true;
  i.ValueFromThumb = true;
  return i;
}

// The item is passed by value, so the change is made to a copy and the wrappers can be nested
// inside the table.
constexpr TActuatorItem WithByte(TActuatorItem i, int stateByte) {
  i.StateByte = stateByte;
  return i;
}

// Only the way of sending and the need for a probe change; the scaling given to VktBar stays.
constexpr TActuatorItem LongTerm(TActuatorItem i) {
  i.Send = TCtrlSend::LongTermAdjust;
  i.NeedsProbe = true;
  return i;
}

using F = TCtrlFormat;

// The displayed value is (state + add) * mul / div. Mixture at state 128 is (128 + 128) * 14.7 /
// 256 = 14.7, and coolant at 130 is 130 - 40 = 90.
constexpr TActuatorItem kVKT[] = {
    VktBar("УОЗ", 0x4A, true, 0, 1, 2, F::General, 0, 0),
    VktBar("Октан-корректор", 0x4B, true, 0, 1, 2, F::General, 0, 0),
    VktBar("Фаза впрыска", 0x4C, true, 0, 6, 1, F::General, 0, 0),
    VktBar("Состав смеси", 0x49, false, 128, 14.7, 256, F::Fixed, 2, 128),
    VktBar("Корр. времени впрыска", 0x4D, false, 128, 1, 256, F::Fixed, 3, 128),
    VktBar("Жел. положение РХХ", 0x41, false, 0, 1, 1, F::Integer, 0, 128),
    WithByte(VktBar("Жел. обороты ХХ", 0x42, false, 0, 10, 1, F::Integer, 0, 128), 6),
    LongTerm(VktBar("Коррекция RCO", kVKTCoId, true, 0, 1, 256, F::Fixed, 3, 0)),
    VktBar("Температура ОЖ", 0x4E, false, -40, 1, 1, F::Integer, 0, 128),
    Switch("Форсунка 1", 0x01, 1),
    Switch("Форсунка 2", 0x02, 1),
    Switch("Форсунка 3", 0x03, 1),
    Switch("Форсунка 4", 0x04, 1),
    Switch("Зажигание 1-4", 0x05, 1),
    Switch("Зажигание 2-3", 0x06, 1),
    Switch("Реле бензонасоса", 0x09, 1),
    Switch("Реле вентилятора", 0x0A, 1),
    Switch("Реле кондиционера", 0x0B, 1),
    Switch("Лампа Check Engine", 0x0C, 1),
    Switch("Клапан продувки адсорбера", 0x0D, 1),
};

}  // namespace

constexpr TActuatorTable kActuatorsVKT{kVKT, false};

}  // namespace qv
