#pragma once
// The actuators and control values that a controller lets the tester drive, as rows of
// a simulated controller's table: InputOutputControlByLocalIdentifier [30 id cp ...]
// and the start and stop of the local routine 0x10.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "sim/SimProfile.h"

namespace qv::sim {

enum class TEcuType;

// One item: its local identifier, the state bytes after [70 id 01] (bytes 3 on of the
// answer), and which of them a new value replaces.
struct TSimActuator {
  uint8_t Id;
  TBytes State;
  size_t ValueAt = 0;  // index into State
};

// What the controller's items hold now and what the tester did with them.
// Thread-safe: the simulator's thread answers from it while a test looks.
class TSimActuators {
 public:
  explicit TSimActuators(std::vector<TSimActuator> items);

  bool Knows(uint8_t id) const;
  TBytes State(uint8_t id) const;
  // A new value from the tester: the item is under its control from now on.
  void Set(uint8_t id, uint8_t value);
  // Handed back: the controller drives it again, from its own state.
  void Return(uint8_t id);
  bool UnderControl(uint8_t id) const;
  // Routine 0x10: the option it runs with, or none.
  void StartRoutine(uint8_t option);
  void StopRoutine();
  std::optional<uint8_t> Routine() const;

 private:
  mutable std::mutex mutex_;
  std::map<uint8_t, TSimActuator> items_;
  std::map<uint8_t, TBytes> initial_;
  std::map<uint8_t, bool> controlled_;
  std::optional<uint8_t> routine_;
};

// [30 id 01] reports the state, [30 id 07|08|06 v] sets the value, [30 id 00] hands the
// item back; an unknown id is refused with [7F 30 31]. [31 10 option p1 p2] starts
// and [32 10] stops the routine.
std::vector<TSimRule> ActuatorRules(std::shared_ptr<TSimActuators> items);

// The items of a controller type, in the states of an idling warm engine.
std::shared_ptr<TSimActuators> MakeActuators(TEcuType type);

}  // namespace qv::sim
