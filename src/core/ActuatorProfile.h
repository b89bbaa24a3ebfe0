#pragma once
// The actuators and control values that a diagnostic window's control panel drives,
// one table per window: what each item shows, how its state is read and shown, and
// which request a change sends. The panel's requests and their judgement are written
// once, in the session (TDiagSession); what the panel shows, in TDiagForm.

#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace qv {

// The item controls that an item shows in place of the others.
enum class TCtrlControls : uint8_t { TrackBar, Buttons, OnButton, OffButton };

// How a read of the item's state fills the state text.
enum class TCtrlState : uint8_t {
  Value,    // a number from one state byte
  OnOff,    // "вкл." when the state byte is non-zero, else "выкл."
  Routine,  // never read: the text that a button set, held for a number of refreshes
};

enum class TCtrlFormat : uint8_t {
  General,  // the shortest decimal form
  Fixed,    // at most 4 significant digits, exactly Decimals decimals
  Integer,
};

enum class TCtrlSend : uint8_t {
  ShortTermAdjust,  // [30 id 07 value]
  LongTermAdjust,   // [30 id 08 value]
  ExecuteOption,    // [30 id 06 value]
  Routine,          // [31 10 id p1 p2], or [32 10] for the stopping button
};

// What the buttons of a routine item do and which text they leave in the state box.
struct TCtrlRoutine {
  uint8_t Param1 = 0;
  uint8_t Param2 = 0;
  bool StopOnOff = false;      // bOff stops the routine; otherwise every button starts it
  std::string_view StartText;  // UTF-8, set before the start is sent
  int32_t StartHold = 0;       // refreshes during which that text stays
  std::string_view RestText;   // shown by a refresh once the hold has run out
};

struct TActuatorItem {
  std::string_view Caption;  // UTF-8
  uint8_t Id = 0;            // the local identifier, or the routine's option
  TCtrlControls Controls = TCtrlControls::TrackBar;
  TCtrlState State = TCtrlState::Value;

  // Value: text = (state + Add) × Mul / Div of response byte StateByte, read signed
  // or unsigned, in Format.
  int StateByte = 3;
  bool SignedState = false;
  double Add = 0;
  double Mul = 1;
  double Div = 1;
  TCtrlFormat Format = TCtrlFormat::General;
  int Decimals = 0;

  // The track bar while the item shows it, from its lower end to its upper end. A
  // position p stands for the byte (p + Bias) mod 256; a state byte places the thumb
  // at the position that stands for it.
  int BarMin = -128;
  int BarMax = 127;
  int Bias = 0;
  bool ThumbFromState = false;  // a read moves the thumb
  bool ValueFromThumb = false;  // a change sends the thumb's byte (else the button's)

  TCtrlSend Send = TCtrlSend::ShortTermAdjust;
  uint8_t OnValue = 0;   // the value that bOn sends, ExecuteOption from a button
  uint8_t OffValue = 0;  // the value that any other button sends
  TCtrlRoutine Routine;
  // Read, set and released only while the controller supports it (the window's own
  // probe tells).
  bool NeedsProbe = false;
};

struct TActuatorTable {
  std::span<const TActuatorItem> Items;  // in the order of the drop-down list
  bool ReleaseStopsRoutine = false;      // the hand-back ends with [32 10]
};

extern const TActuatorTable kActuatorsVKT;
extern const TActuatorTable kActuatorsMP7E2;
extern const TActuatorTable kActuatorsMP7E3;
extern const TActuatorTable kActuatorsM797E2;

// The state text of a read answer `resp` (service identifier first); none when the
// answer lacks the state byte.
std::optional<QString> CtrlStateText(const TActuatorItem& item, std::span<const uint8_t> resp);
// Where the read answer puts the thumb; none when it does not move it.
std::optional<int> CtrlThumb(const TActuatorItem& item, std::span<const uint8_t> resp);
// The byte that thumb position `p` stands for; none outside the item's bar.
std::optional<uint8_t> CtrlThumbValue(const TActuatorItem& item, int p);

QString CtrlText(std::string_view utf8);
// Whether a button of routine item `item` stops the routine (else it starts it); `on`:
// the button is bOn.
constexpr bool StopsRoutine(const TActuatorItem& item, bool on) { return item.Routine.StopOnOff && !on; }

}  // namespace qv
