/*
 * Describes the items of the control panels as constant tables and converts between a controller's
 * state byte, the text shown and the position of a track bar. Small constexpr builders fill the
 * items, and one table for each of four controllers gathers them. At run time an item and a
 * response go through CtrlStateText for the text and CtrlThumb for the bar, both reading the
 * item's StateByte, and CtrlThumbValue turns a bar position back into the byte to send. The
 * functions keep no state, so they can be called in any order.
 */
#include "diag/ActuatorProfile.h"

#include <climits>
#include <cmath>

#include "graph/NumberFormat.h"

namespace qv {

namespace {

constexpr std::string_view kOn = "вкл.";
constexpr std::string_view kOff = "выкл.";

// A track-bar value of the VKT controller. `bias` 0: the bar shows the state byte as a
// signed byte; 128: the bar shows it less 128.
constexpr TActuatorItem VktBar(std::string_view caption, uint8_t id, bool signedState, double add, double mul,
                               double div, TCtrlFormat format, int decimals, int bias) {
  // Add, Mul and Div feed the formula in CtrlStateText, while Bias serves only the bar. The two
  // are independent: an item may show a scaled number beside an unscaled position.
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
  i.ThumbFromState = true;
  i.ValueFromThumb = true;
  return i;
}

constexpr TActuatorItem WithByte(TActuatorItem i, int stateByte) {
  i.StateByte = stateByte;
  return i;
}

constexpr TActuatorItem LongTerm(TActuatorItem i) {
  i.Send = TCtrlSend::LongTermAdjust;
  i.NeedsProbe = true;
  return i;
}

// An output switched with the two buttons by ExecuteOption.
constexpr TActuatorItem Switch(std::string_view caption, uint8_t id, uint8_t onValue) {
  // The value for on depends on the controller: the VKT table passes 1, the M7.9.7 table 0xFF. Off
  // is 0 for both.
  TActuatorItem i;
  i.Caption = caption;
  i.Id = id;
  i.Controls = TCtrlControls::Buttons;
  i.State = TCtrlState::OnOff;
  i.Send = TCtrlSend::ExecuteOption;
  i.OnValue = onValue;
  i.OffValue = 0;
  return i;
}

using F = TCtrlFormat;

// Ignition advance is a signed byte in half steps: 0xEC is -20 and shows as -10. Idle speed is in
// tens and comes from byte 6, so 85 there shows as 850.
constexpr TActuatorItem kVKT[] = {
    VktBar("УОЗ", 0x4A, true, 0, 1, 2, F::General, 0, 0),
    VktBar("Октан-корректор", 0x4B, true, 0, 1, 2, F::General, 0, 0),
    VktBar("Фаза впрыска", 0x4C, true, 0, 6, 1, F::General, 0, 0),
    VktBar("Состав смеси", 0x49, false, 128, 14.7, 256, F::Fixed, 2, 128),
    VktBar("Корр. времени впрыска", 0x4D, false, 128, 1, 256, F::Fixed, 3, 128),
    VktBar("Жел. положение РХХ", 0x41, false, 0, 1, 1, F::Integer, 0, 128),
    WithByte(VktBar("Жел. обороты ХХ", 0x42, false, 0, 10, 1, F::Integer, 0, 128), 6),
    LongTerm(VktBar("Коррекция RCO", 0x61, true, 0, 1, 256, F::Fixed, 3, 0)),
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

// A byte value on a bar over 0..255, shown as its decimal number times `mul`.
constexpr TActuatorItem ByteBar(std::string_view caption, uint8_t id, double mul) {
  TActuatorItem i;
  i.Caption = caption;
  i.Id = id;
  i.Mul = mul;
  i.BarMin = 0;
  i.BarMax = 255;
  i.ThumbFromState = true;
  i.ValueFromThumb = true;
  return i;
}

// MP7.0: the idle air valve is set from the bar's present position with bOn.
constexpr TActuatorItem Mp7Valve() {
  TActuatorItem i = ByteBar("Жел. положение РХХ", 0x31, 1);
  i.Controls = TCtrlControls::OnButton;
  // CtrlThumb now returns nothing for this item, so a response can't move the position the user is
  // about to send.
  i.ThumbFromState = false;
  // The bar keeps −128..127 until the idle speed item widens it: a position below 0
  // goes out as its byte all the same.
  i.BarMin = -128;
  i.Send = TCtrlSend::ExecuteOption;
  return i;
}

// The Routine state makes CtrlStateText return nothing; the texts for such an item come from its
// TCtrlRoutine instead.
constexpr TActuatorItem Routine(std::string_view caption, uint8_t option, TCtrlControls controls, TCtrlRoutine r) {
  TActuatorItem i;
  i.Caption = caption;
  i.Id = option;
  i.Controls = controls;
  i.State = TCtrlState::Routine;
  i.Send = TCtrlSend::Routine;
  i.Routine = r;
  return i;
}

// An injector switched off by its routine, whichever button.
constexpr TActuatorItem InjectorOff(std::string_view caption, uint8_t option, int32_t hold) {
  // Off stands before the hold and on after it, the reverse of IgnitionTest and Output.
  return Routine(caption, option, TCtrlControls::OffButton, {0xFF, 0xFF, false, kOff, hold, kOn});
}
constexpr TActuatorItem IgnitionTest(std::string_view caption, uint8_t option, int32_t hold) {
  return Routine(caption, option, TCtrlControls::Buttons, {0x10, 0x05, true, kOn, hold, kOff});
}
// A relay or valve stays on until switched off.
constexpr TActuatorItem Output(std::string_view caption, uint8_t option) {
  // INT32_MAX serves as a hold without end. Adding to it in 32 bits would overflow.
  return Routine(caption, option, TCtrlControls::Buttons, {0xFF, 0xFF, true, kOn, INT32_MAX, kOff});
}

// A macro lets both MP7.0 tables splice the same thirteen items into their initialisers with their
// own holds. It ends without a comma, so a table that goes on, as EURO-3 does, supplies one.
#define QV_MP7_ITEMS(injHold, ignHold)                                                                     \
  Mp7Valve(), ByteBar("Жел. обороты ХХ", 0x70, 1), InjectorOff("Откл. форсунку 1", 0x17, injHold),         \
      InjectorOff("Откл. форсунку 2", 0x35, injHold), InjectorOff("Откл. форсунку 3", 0x16, injHold),      \
      InjectorOff("Откл. форсунку 4", 0x34, injHold), IgnitionTest("Тест заж. 1-4", 0x01, ignHold),        \
      IgnitionTest("Тест заж. 2-3", 0x21, ignHold), Output("Реле вентилятора 1", 0x46),                   \
      Output("Реле вентилятора 2", 0x06), Output("Реле бензонасоса", 0x03), Output("Реле кондиционера", 0x23), \
      Output("Клапан адсорбера", 0x05)

constexpr TActuatorItem kMP7E2[] = {QV_MP7_ITEMS(7, 30)};
constexpr TActuatorItem kMP7E3[] = {QV_MP7_ITEMS(4, 15), Output("Клапан рециркуляции", 0x25)};
#undef QV_MP7_ITEMS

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

// The shortest decimal form that reads back as the value, with the user's separator.
QString FormatGeneral(double v) {
  // Fifteen significant digits hide binary rounding noise, so 0.1 stays 0.1. QString::number
  // writes a point whatever the locale, hence the replacement.
  return QString::number(v, 'g', 15).replace(QLatin1Char('.'), UserDecimalSeparator());
}

}  // namespace

// Link profiles in other files take the address of these tables. constexpr alone would give them
// internal linkage, so they depend on an extern declaration seen first.
constexpr TActuatorTable kActuatorsVKT{kVKT, false};
constexpr TActuatorTable kActuatorsMP7E2{kMP7E2, true};
constexpr TActuatorTable kActuatorsMP7E3{kMP7E3, true};
constexpr TActuatorTable kActuatorsM797E2{kM797E2, true};

QString CtrlText(std::string_view utf8) {
  // A string_view needn't end in a null, so the length is passed. It counts bytes, and a Cyrillic
  // letter takes two in UTF-8.
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::optional<QString> CtrlStateText(const TActuatorItem& item, std::span<const uint8_t> resp) {
  // A short or empty response gives no text instead of a read past its end. The cast also makes a
  // negative StateByte huge, so the same test rejects it.
  if (item.State == TCtrlState::Routine || static_cast<size_t>(item.StateByte) >= resp.size()) return std::nullopt;
  const uint8_t b = resp[static_cast<size_t>(item.StateByte)];
  // Any nonzero byte counts as on, which covers both 1 and 0xFF.
  if (item.State == TCtrlState::OnOff) return CtrlText(b != 0 ? kOn : kOff);
  const double raw = item.SignedState ? static_cast<int8_t>(b) : b;
  // The offset is added before scaling. An injection correction of 192 gives (192 + 128) * 1 / 256
  // = 1.25.
  const double v = (raw + item.Add) * item.Mul / item.Div;
  switch (item.Format) {
    case TCtrlFormat::General: return FormatGeneral(v);
    case TCtrlFormat::Fixed: return FormatFixed(v, 4, item.Decimals);
    case TCtrlFormat::Integer: return QString::number(std::llround(v));
  }
  // Reached only if Format holds a value outside the three cases.
  return std::nullopt;
}

std::optional<int> CtrlThumb(const TActuatorItem& item, std::span<const uint8_t> resp) {
  if (!item.ThumbFromState || static_cast<size_t>(item.StateByte) >= resp.size()) return std::nullopt;
  const int b = resp[static_cast<size_t>(item.StateByte)];
  // Wraps the byte into the 256 positions from BarMin up. The 512 keeps the left side of %
  // positive, since C++ would otherwise return a negative remainder. With BarMin -128 and no bias,
  // 236 gives 876 % 256 = 108 and then -20; with bias 128, 200 gives 72.
  return (b - item.Bias - item.BarMin + 512) % 256 + item.BarMin;
}

std::optional<uint8_t> CtrlThumbValue(const TActuatorItem& item, int p) {
  // A position off the bar is refused, not clamped, so the caller must handle an empty result.
  if (p < item.BarMin || p > item.BarMax) return std::nullopt;
  // Undoes the mapping of CtrlThumb. The mask turns a negative sum into its byte: -20 without bias
  // goes out as 236, and 72 with bias 128 as 200.
  return static_cast<uint8_t>((p + item.Bias) & 0xFF);
}

}  // namespace qv
