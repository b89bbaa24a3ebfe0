#include "sim/SimActuators.h"

#include "sim/SimControllers.h"

namespace qv::sim {

TSimActuators::TSimActuators(std::vector<TSimActuator> items) {
  for (TSimActuator& a : items) {
    initial_[a.Id] = a.State;
    items_[a.Id] = std::move(a);
  }
}

bool TSimActuators::Knows(uint8_t id) const {
  std::lock_guard lock(mutex_);
  return items_.contains(id);
}

TBytes TSimActuators::State(uint8_t id) const {
  std::lock_guard lock(mutex_);
  return items_.at(id).State;
}

void TSimActuators::Set(uint8_t id, uint8_t value) {
  std::lock_guard lock(mutex_);
  TSimActuator& a = items_.at(id);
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

std::vector<TSimRule> ActuatorRules(std::shared_ptr<TSimActuators> items) {
  const auto control = [items](const TBytes& r, TSimState&) -> std::optional<TBytes> {
    if (r.size() < 3 || !items->Knows(r[1])) return TBytes{0x7F, 0x30, 0x31};
    const uint8_t id = r[1], cp = r[2];
    switch (cp) {
      case 0x00: items->Return(id); break;
      case 0x01: break;
      case 0x06:
      case 0x07:
      case 0x08:
        if (r.size() != 4) return TBytes{0x7F, 0x30, 0x12};
        items->Set(id, r[3]);
        break;
      default: return TBytes{0x7F, 0x30, 0x12};
    }
    TBytes answer{0x70, id, cp};
    const TBytes state = items->State(id);
    answer.insert(answer.end(), state.begin(), state.end());
    return answer;
  };
  const auto start = [items](const TBytes& r, TSimState&) -> std::optional<TBytes> {
    items->StartRoutine(r[2]);
    return TBytes{0x71, 0x10};
  };
  const auto stop = [items](const TBytes&, TSimState&) -> std::optional<TBytes> {
    items->StopRoutine();
    return TBytes{0x72, 0x10};
  };
  return {{{0x30}, -1, control}, {{0x31, 0x10}, 5, start}, {{0x32, 0x10}, 2, stop}};
}

std::shared_ptr<TSimActuators> MakeActuators(TEcuType type) {
  std::vector<TSimActuator> items;
  switch (type) {
    case TEcuType::VKT:
      // Advance 10°, octane correction 0, injection phase 240°, mixture 14.70, injection
      // time ×1.000, idle valve 40, idle speed 850 (byte 6), RCO 0, coolant 90 °C.
      items = {{0x4A, {0x14}}, {0x4B, {0x00}}, {0x4C, {0x28}}, {0x49, {0x80}}, {0x4D, {0x80}},
               {0x41, {40}},   {0x42, {0, 0, 0, 85}, 3}, {0x61, {0x00}}, {0x4E, {130}}};
      for (uint8_t id : {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x09}) items.push_back({id, {1}});
      for (uint8_t id : {0x0A, 0x0B, 0x0C, 0x0D}) items.push_back({id, {0}});
      break;
    case TEcuType::MP7E2:
    case TEcuType::MP7E3:
      items = {{0x31, {30}}, {0x70, {80}}};
      break;
    case TEcuType::M797E2:
      items = {{0x41, {30}}, {0x42, {80}}, {0x43, {0}}};
      for (uint8_t id : {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09}) items.push_back({id, {1}});
      for (uint8_t id : {0x0A, 0x0B, 0x0C, 0x0D, 0x0E}) items.push_back({id, {0}});
      break;
  }
  return std::make_shared<TSimActuators>(std::move(items));
}

}  // namespace qv::sim
