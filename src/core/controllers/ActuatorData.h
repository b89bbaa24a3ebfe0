#pragma once
// Building blocks of the actuator tables, and the items both MP7.0 controllers share.

#include <climits>

#include "core/ActuatorProfile.h"

namespace qv::profile_data {

inline constexpr std::string_view kOn = "вкл.";
inline constexpr std::string_view kOff = "выкл.";

// An output switched with the two buttons by ExecuteOption.
constexpr TActuatorItem Switch(std::string_view caption, uint8_t id, uint8_t onValue) {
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
  i.ThumbFromState = false;
  // The bar keeps −128..127 until the idle speed item widens it: a position below 0
  // goes out as its byte all the same.
  i.BarMin = -128;
  i.Send = TCtrlSend::ExecuteOption;
  return i;
}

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
  return Routine(caption, option, TCtrlControls::OffButton, {0xFF, 0xFF, false, kOff, hold, kOn});
}
constexpr TActuatorItem IgnitionTest(std::string_view caption, uint8_t option, int32_t hold) {
  return Routine(caption, option, TCtrlControls::Buttons, {0x10, 0x05, true, kOn, hold, kOff});
}
// A relay or valve stays on until switched off.
constexpr TActuatorItem Output(std::string_view caption, uint8_t option) {
  return Routine(caption, option, TCtrlControls::Buttons, {0xFF, 0xFF, true, kOn, INT32_MAX, kOff});
}

// The items of both MP7.0 windows; the holds of the injector and ignition texts differ.
#define QV_MP7_ITEMS(injHold, ignHold)                                                                         \
  Mp7Valve(), ByteBar("Жел. обороты ХХ", 0x70, 1), InjectorOff("Откл. форсунку 1", 0x17, injHold),             \
      InjectorOff("Откл. форсунку 2", 0x35, injHold), InjectorOff("Откл. форсунку 3", 0x16, injHold),          \
      InjectorOff("Откл. форсунку 4", 0x34, injHold), IgnitionTest("Тест заж. 1-4", 0x01, ignHold),            \
      IgnitionTest("Тест заж. 2-3", 0x21, ignHold), Output("Реле вентилятора 1", 0x46),                        \
      Output("Реле вентилятора 2", 0x06), Output("Реле бензонасоса", 0x03), Output("Реле кондиционера", 0x23), \
      Output("Клапан адсорбера", 0x05)

}  // namespace qv::profile_data
