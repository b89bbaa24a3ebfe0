#pragma once
// The control panel's items of each controller as its tables give them, for the session
// and window tests alike: what reads each item, what its answer shows, the request of
// its track bar and of each button, and the order of the hand-back.

#include <cstdint>
#include <optional>
#include <vector>

#include "sim/SimControllers.h"

namespace qv::test {

using sim::TBytes;

inline TBytes CtrlRead(uint8_t id) { return {0x30, id, 0x01}; }
inline TBytes CtrlReturn(uint8_t id) { return {0x30, id, 0x00}; }
inline const TBytes kStopRoutine{0x32, 0x10};

struct TCtrlCase {
  const char* caption;
  TBytes read;                   // sent on choosing it; empty: nothing
  TBytes state;                  // the answer's bytes 3 on
  const char* text;              // the state shown; ',' stands for the user's decimal separator
  std::optional<int> thumb;      // where the answer puts the thumb
  int position = 0;              // bar items: the thumb moved here ...
  TBytes bar;                    // ... sends this; empty: no bar
  TBytes on, off;                // what each button sends; empty: not shown
  const char* onText = nullptr;  // routine items: the text a button sets, and its hold
  const char* offText = nullptr;
  int onHold = 0, offHold = 0;
};

namespace ctrl_items {

inline TCtrlCase Bar(const char* caption, uint8_t id, TBytes state, const char* text, int thumb, int position,
                     TBytes bar) {
  return {caption, CtrlRead(id), std::move(state), text, thumb, position, std::move(bar), {}, {}};
}
// An output that bOn and bOff switch with [30 id 06 on] and [30 id 06 00].
inline TCtrlCase Output(const char* caption, uint8_t id, uint8_t on, uint8_t state) {
  return {caption,
          CtrlRead(id),
          {state},
          state ? "вкл." : "выкл.",
          {},
          0,
          {},
          {0x30, id, 0x06, on},
          {0x30, id, 0x06, 0x00}};
}
// MP7.0 injector cut-off: only bOff, starting the routine; "выкл." held.
inline TCtrlCase Cut(const char* caption, uint8_t option, int hold) {
  TCtrlCase i{caption, {}, {}, "вкл.", {}, 0, {}, {}, {0x31, 0x10, option, 0xFF, 0xFF}};
  i.offText = "выкл.";
  i.offHold = hold;
  return i;
}
// MP7.0 test or relay: bOn starts the routine with its parameters, bOff stops it.
inline TCtrlCase Routine(const char* caption, uint8_t option, uint8_t p1, uint8_t p2, int hold) {
  TCtrlCase i{caption, {}, {}, "выкл.", {}, 0, {}, {0x31, 0x10, option, p1, p2}, kStopRoutine};
  i.onText = "вкл.";
  i.offText = "выкл.";
  i.onHold = hold;
  return i;
}

}  // namespace ctrl_items

// Every item of the controller's list, in its order.
inline std::vector<TCtrlCase> CtrlCases(sim::TEcuType ecu) {
  using namespace ctrl_items;
  const bool e3 = ecu == sim::TEcuType::MP7E3;
  switch (ecu) {
    case sim::TEcuType::VKT:
      return {Bar("УОЗ", 0x4A, {0xF6}, "-5", -10, -9, {0x30, 0x4A, 0x07, 0xF7}),
              Bar("Октан-корректор", 0x4B, {0x05}, "2,5", 5, 6, {0x30, 0x4B, 0x07, 0x06}),
              Bar("Фаза впрыска", 0x4C, {0x28}, "240", 40, 41, {0x30, 0x4C, 0x07, 0x29}),
              Bar("Состав смеси", 0x49, {0x80}, "14,70", 0, 1, {0x30, 0x49, 0x07, 0x81}),
              Bar("Корр. времени впрыска", 0x4D, {0x40}, "0,750", -64, -63, {0x30, 0x4D, 0x07, 0x41}),
              Bar("Жел. положение РХХ", 0x41, {40}, "40", -88, -87, {0x30, 0x41, 0x07, 0x29}),
              Bar("Жел. обороты ХХ", 0x42, {0x11, 0x22, 0x33, 0x50}, "800", -48, -47, {0x30, 0x42, 0x07, 0x51}),
              Bar("Коррекция RCO", 0x61, {0x40}, "0,250", 64, 63, {0x30, 0x61, 0x08, 0x3F}),
              Bar("Температура ОЖ", 0x4E, {0x00}, "-40", -128, -127, {0x30, 0x4E, 0x07, 0x01}),
              Output("Форсунка 1", 0x01, 0x01, 0x00),
              Output("Форсунка 2", 0x02, 0x01, 0x01),
              Output("Форсунка 3", 0x03, 0x01, 0x00),
              Output("Форсунка 4", 0x04, 0x01, 0x80),
              Output("Зажигание 1-4", 0x05, 0x01, 0x00),
              Output("Зажигание 2-3", 0x06, 0x01, 0x01),
              Output("Реле бензонасоса", 0x09, 0x01, 0x00),
              Output("Реле вентилятора", 0x0A, 0x01, 0xFF),
              Output("Реле кондиционера", 0x0B, 0x01, 0x00),
              Output("Лампа Check Engine", 0x0C, 0x01, 0x01),
              Output("Клапан продувки адсорбера", 0x0D, 0x01, 0x00)};
    case sim::TEcuType::MP7E2:
    case sim::TEcuType::MP7E3: {
      const int cut = e3 ? 4 : 7, test = e3 ? 15 : 30, relay = INT32_MAX;
      // The idle valve's bOn sends the thumb as it stands: 0 in a fresh window.
      TCtrlCase valve{"Жел. положение РХХ", CtrlRead(0x31), {30}, "30", 0, 0, {}, {0x30, 0x31, 0x06, 0x00}, {}};
      std::vector<TCtrlCase> items{valve,
                                   Bar("Жел. обороты ХХ", 0x70, {0x50}, "80", 80, 81, {0x30, 0x70, 0x07, 0x51}),
                                   Cut("Откл. форсунку 1", 0x17, cut),
                                   Cut("Откл. форсунку 2", 0x35, cut),
                                   Cut("Откл. форсунку 3", 0x16, cut),
                                   Cut("Откл. форсунку 4", 0x34, cut),
                                   Routine("Тест заж. 1-4", 0x01, 0x10, 0x05, test),
                                   Routine("Тест заж. 2-3", 0x21, 0x10, 0x05, test),
                                   Routine("Реле вентилятора 1", 0x46, 0xFF, 0xFF, relay),
                                   Routine("Реле вентилятора 2", 0x06, 0xFF, 0xFF, relay),
                                   Routine("Реле бензонасоса", 0x03, 0xFF, 0xFF, relay),
                                   Routine("Реле кондиционера", 0x23, 0xFF, 0xFF, relay),
                                   Routine("Клапан адсорбера", 0x05, 0xFF, 0xFF, relay)};
      if (e3) items.push_back(Routine("Клапан рециркуляции", 0x25, 0xFF, 0xFF, relay));
      return items;
    }
    case sim::TEcuType::M797E2:
      return {Bar("Жел. положение РХХ", 0x41, {30}, "30", 30, 31, {0x30, 0x41, 0x07, 0x1F}),
              Bar("Жел. обороты ХХ", 0x42, {80}, "800", 80, 81, {0x30, 0x42, 0x07, 0x51}),
              Bar("Клапан адсорбера", 0x43, {200}, "200", 200, 201, {0x30, 0x43, 0x07, 0xC9}),
              Output("Упр. форсункой 1", 0x01, 0xFF, 0x00),
              Output("Упр. форсункой 2", 0x02, 0xFF, 0x01),
              Output("Упр. форсункой 3", 0x03, 0xFF, 0x00),
              Output("Упр. форсункой 4", 0x04, 0xFF, 0x80),
              Output("Тест катушки заж. 1", 0x05, 0xFF, 0x00),
              Output("Тест катушки заж. 2", 0x06, 0xFF, 0x01),
              Output("Тест катушки заж. 3", 0x07, 0xFF, 0x00),
              Output("Тест катушки заж. 4", 0x08, 0xFF, 0xFF),
              Output("Реле вентилятора 1", 0x0A, 0xFF, 0x00),
              Output("Реле вентилятора 2", 0x0D, 0xFF, 0x01),
              Output("Реле бензонасоса", 0x09, 0xFF, 0x00),
              Output("Реле кондиционера", 0x0B, 0xFF, 0x01),
              Output("Реле стартера", 0x0E, 0xFF, 0x00),
              Output("Лампа диагностики", 0x0C, 0xFF, 0x01)};
  }
  return {};
}

// The hand-back of every item, in the order the controller must receive it.
inline std::vector<TBytes> HandBack(sim::TEcuType ecu) {
  std::vector<uint8_t> ids;
  bool stop = true;
  switch (ecu) {
    case sim::TEcuType::VKT:
      ids = {0x4A, 0x4B, 0x4C, 0x49, 0x4D, 0x41, 0x42, 0x61, 0x4E, 0x01,
             0x02, 0x03, 0x04, 0x05, 0x06, 0x09, 0x0A, 0x0B, 0x0C, 0x0D};
      stop = false;
      break;
    case sim::TEcuType::MP7E2:
    case sim::TEcuType::MP7E3: ids = {0x31, 0x70}; break;
    case sim::TEcuType::M797E2:
      ids = {0x41, 0x42, 0x43, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x0A, 0x0D, 0x09, 0x0B, 0x0E, 0x0C};
      break;
  }
  std::vector<TBytes> out;
  for (uint8_t id : ids) out.push_back(CtrlReturn(id));
  if (stop) out.push_back(kStopRoutine);
  return out;
}

}  // namespace qv::test
