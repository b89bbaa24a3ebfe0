/*
 * Answers the control and routine requests of a simulated controller from a table of items and
 * routine options. ActuatorRules binds the request services to one shared TSimActuators, whose
 * Answer methods check a request, change the stored state and build the reply, while tests read or
 * change the same object from their own thread. One mutex guards the items, their control marks
 * and the running routine; it is not recursive, so a method must release it before calling another
 * one that locks. MakeActuators fills the table for each controller type.
 */
#include "sim/SimActuators.h"

#include <algorithm>

#include "sim/SimControllers.h"

namespace qv::sim {

namespace {

constexpr uint8_t kInvalidFormat = 0x12;  // subFunctionNotSupported-invalidFormat
constexpr uint8_t kOutOfRange = 0x31;     // requestOutOfRange

TBytes Refusal(uint8_t sid, uint8_t code) { return {0x7F, sid, code}; }

}  // namespace

// The starting state is copied before the item is moved into the map, because Return needs it
// later. Items are keyed by identifier, so of two with the same one the later stays.
TSimActuators::TSimActuators(std::vector<TSimActuator> items, std::vector<TSimRoutine> routines, bool takesStop)
    : routines_(std::move(routines)), takesStop_(takesStop) {
  for (TSimActuator& a : items) {
    initial_[a.Id] = a.State;
    items_[a.Id] = std::move(a);
  }
}

bool TSimActuators::Knows(uint8_t id) const {
  std::lock_guard lock(mutex_);
  return items_.contains(id);
}

// Returns a copy made under the lock. An identifier that is not in the table, or was taken out by
// RefuseItem, throws std::out_of_range; Knows tells beforehand.
TBytes TSimActuators::State(uint8_t id) const {
  std::lock_guard lock(mutex_);
  return items_.at(id).State;
}

void TSimActuators::Set(uint8_t id, uint8_t value) {
  std::lock_guard lock(mutex_);
  TSimActuator& a = items_.at(id);
  // A ValueAt beyond the state changes no byte, yet the item still counts as controlled.
  if (a.ValueAt < a.State.size()) a.State[a.ValueAt] = value;
  controlled_[id] = true;
}

void TSimActuators::Return(uint8_t id) {
  std::lock_guard lock(mutex_);
  items_.at(id).State = initial_.at(id);
  controlled_[id] = false;
}

bool TSimActuators::UnderControl(uint8_t id) const {
  std::lock_guard lock(mutex_);
  // An item that was never set has no entry, which means the same as false; find also leaves the
  // map unchanged in this const method.
  const auto it = controlled_.find(id);
  return it != controlled_.end() && it->second;
}

void TSimActuators::StartRoutine(uint8_t option) {
  std::lock_guard lock(mutex_);
  routine_ = option;
}

void TSimActuators::StopRoutine() {
  std::lock_guard lock(mutex_);
  routine_.reset();
}

std::optional<uint8_t> TSimActuators::Routine() const {
  std::lock_guard lock(mutex_);
  return routine_;
}

void TSimActuators::RefuseItem(uint8_t id) {
  std::lock_guard lock(mutex_);
  // Only items_ loses the entry. It stays in initial_, and by that AnswerControl tells a refused
  // item (code 12) from an identifier the controller never had (code 31).
  items_.erase(id);
}

// Parameter 00 hands the item back, 01 only reports it, and the item's own Adjust sets a value.
// Each positive answer ends with the state after the change: for the VKT item 0x42, [30 42 07 5A]
// gives [70 42 07 00 00 00 5A].
TBytes TSimActuators::AnswerControl(const TBytes& r) {
  std::unique_lock lock(mutex_);
  if (r.size() < 3) return Refusal(0x30, kInvalidFormat);
  const uint8_t id = r[1], cp = r[2];
  const auto it = items_.find(id);
  // A firmware without the item refuses it as it refuses a control parameter it lacks.
  if (it == items_.end()) return Refusal(0x30, initial_.contains(id) ? kInvalidFormat : kOutOfRange);
  const TSimActuator& a = it->second;
  // Copied because `a` refers into the map and must not be used once the lock is released.
  const uint8_t adjust = a.Adjust;
  // These two are tested first and take exactly three bytes, so an item's Adjust must be neither
  // 00 nor 01: the later Set reads r[3].
  if (cp == 0x00 || cp == 0x01) {
    if (r.size() != 3) return Refusal(0x30, kInvalidFormat);
  } else if (cp == a.Adjust) {
    if (r.size() != 4) return Refusal(0x30, kInvalidFormat);
    if (!a.Values.empty() && std::find(a.Values.begin(), a.Values.end(), r[3]) == a.Values.end())
      return Refusal(0x30, kOutOfRange);
  } else {
    return Refusal(0x30, kInvalidFormat);
  }
  // Return, Set and State lock the mutex themselves; calling them with it held would deadlock.
  lock.unlock();
  if (cp == 0x00) Return(id);
  if (cp == adjust) Set(id, r[3]);
  TBytes answer{0x70, id, cp};
  const TBytes state = State(id);
  answer.insert(answer.end(), state.begin(), state.end());
  return answer;
}

TBytes TSimActuators::AnswerStart(const TBytes& r) {
  // The routine number is judged before the length, so a wrong routine gets 31 whatever its
  // length. The table of routines is read without the lock, as no method changes it after
  // construction.
  if (r.size() < 2 || r[1] != 0x10) return Refusal(0x31, kOutOfRange);
  if (r.size() != 5) return Refusal(0x31, kInvalidFormat);
  // Option and both parameters must match one row: on an MP7.0 type [31 10 01 10 05] starts, while
  // [31 10 01 FF FF] is refused with 31.
  const bool known = std::any_of(routines_.begin(), routines_.end(), [&](const TSimRoutine& t) {
    return t.Option == r[2] && t.Param1 == r[3] && t.Param2 == r[4];
  });
  if (!known) return Refusal(0x31, kOutOfRange);
  StartRoutine(r[2]);
  return {0x71, 0x10};
}

TBytes TSimActuators::AnswerStop(const TBytes& r) {
  if (r.size() < 2 || r[1] != 0x10) return Refusal(0x32, kOutOfRange);
  if (r.size() != 2) return Refusal(0x32, kInvalidFormat);
  // Stopping with nothing running is also answered positively.
  StopRoutine();
  return {0x72, 0x10};
}

std::vector<TSimRule> ActuatorRules(std::shared_ptr<TSimActuators> items) {
  // Each rule holds its own share of the object, which therefore lives as long as the rules do.
  // The handlers check request lengths themselves.
  std::vector<TSimRule> rules{
      {{0x30}, -1, [items](const TBytes& r, TSimState&) -> std::optional<TBytes> { return items->AnswerControl(r); }}};
  if (items->HasRoutines())
    rules.push_back(
        {{0x31}, -1, [items](const TBytes& r, TSimState&) -> std::optional<TBytes> { return items->AnswerStart(r); }});
  if (items->TakesStop())
    rules.push_back(
        {{0x32}, -1, [items](const TBytes& r, TSimState&) -> std::optional<TBytes> { return items->AnswerStop(r); }});
  return rules;
}

std::shared_ptr<TSimActuators> MakeActuators(TEcuType type) {
  std::vector<TSimActuator> items;
  std::vector<TSimRoutine> routines;
  // The empty value list lets such an item take any byte.
  const auto item = [&](uint8_t id, TBytes state, uint8_t adjust = 0x07, size_t valueAt = 0) {
    items.push_back({id, std::move(state), valueAt, adjust, {}});
  };
  const auto output = [&](uint8_t id, uint8_t state, TBytes values) {
    items.push_back({id, {state}, 0, 0x06, std::move(values)});
  };
  switch (type) {
    case TEcuType::VKT:
      // Advance 10°, octane correction 0, injection phase 240°, mixture 14.70, injection
      // time ×1.000, idle valve 40, idle speed 850 (byte 6), RCO 0 (a long-term
      // adjustment), coolant 90 °C; outputs switched by 06 with 0 or 1.
      item(0x4A, {0x14});
      item(0x4B, {0x00});
      item(0x4C, {0x28});
      item(0x49, {0x80});
      item(0x4D, {0x80});
      item(0x41, {40});
      // Index 3 of the state is byte 6 of the answer, after [70 42 cp]; 85 stands for 850 rpm in
      // steps of 10.
      item(0x42, {0, 0, 0, 85}, 0x07, 3);
      item(0x61, {0x00}, 0x08);
      item(0x4E, {130});
      for (uint8_t id : {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x09}) output(id, 1, {0, 1});
      for (uint8_t id : {0x0A, 0x0B, 0x0C, 0x0D}) output(id, 0, {0, 1});
      break;
    case TEcuType::MP7E2:
    case TEcuType::MP7E3:
      // The idle air valve takes its position as an option, the idle speed as an
      // adjustment; the rest are routines: injector cut-offs, ignition tests, relays.
      item(0x31, {30}, 0x06);
      item(0x70, {80});
      for (uint8_t option : {0x17, 0x35, 0x16, 0x34, 0x46, 0x06, 0x03, 0x23, 0x05})
        routines.push_back({option, 0xFF, 0xFF});
      for (uint8_t option : {0x01, 0x21}) routines.push_back({option, 0x10, 0x05});
      if (type == TEcuType::MP7E3) routines.push_back({0x25, 0xFF, 0xFF});
      break;
    case TEcuType::M797E2:
      item(0x41, {30});
      item(0x42, {80});
      item(0x43, {0});
      for (uint8_t id : {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09}) output(id, 1, {0x00, 0xFF});
      for (uint8_t id : {0x0A, 0x0B, 0x0C, 0x0D, 0x0E}) output(id, 0, {0x00, 0xFF});
      break;
  }
  // Every Bosch controller takes the stop of routine 0x10, also one without options:
  // the hand-back of the M7.9.7 window ends with it.
  return std::make_shared<TSimActuators>(std::move(items), std::move(routines), type != TEcuType::VKT);
}

}  // namespace qv::sim
