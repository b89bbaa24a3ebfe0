#pragma once
// The actuators and control values that a controller lets the tester drive, as rows of
// a simulated controller's table: InputOutputControlByLocalIdentifier [30 id cp ...]
// and the start and stop of the local routine 0x10. A controller takes only what it
// knows: its own identifiers, each with its one control parameter and its values, and
// its own routine options with their parameters; anything else it refuses.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "sim/SimProfile.h"

namespace qv::sim {

enum class TEcuType;

// One item: its local identifier, the state bytes after [70 id 01] (bytes 3 on of the
// answer), which of them a new value replaces, the control parameter that sets it
// (06, 07 or 08) and the values it takes (none listed: any byte).
struct TSimActuator {
  uint8_t Id;
  TBytes State;
  size_t ValueAt = 0;  // index into State
  uint8_t Adjust = 0x07;
  TBytes Values;
};

// A routine option of the local routine 0x10 and the two parameters it is started with.
struct TSimRoutine {
  uint8_t Option, Param1, Param2;
};

// What the controller's items hold now and what the tester did with them.
// Thread-safe: the simulator's thread answers from it while a test looks.
class TSimActuators {
 public:
  // takesStop: [32 10] is answered, with or without routine options.
  explicit TSimActuators(std::vector<TSimActuator> items, std::vector<TSimRoutine> routines = {},
                         bool takesStop = true);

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
  bool HasRoutines() const { return !routines_.empty(); }
  bool TakesStop() const { return takesStop_; }
  // Firmware without control of the CO potentiometer (item 0x61): every request for
  // it is refused with 0x12, as the probe of the VKT window expects.
  void RefuseItem(uint8_t id);

  // The answer to a control or routine request: positive when the controller takes
  // it, else [7F SID 12] for a wrong control parameter or length and [7F SID 31] for
  // an identifier, option, value or parameter it does not know.
  TBytes AnswerControl(const TBytes& request);
  TBytes AnswerStart(const TBytes& request);
  TBytes AnswerStop(const TBytes& request);

 private:
  mutable std::mutex mutex_;
  std::map<uint8_t, TSimActuator> items_;
  std::map<uint8_t, TBytes> initial_;
  std::map<uint8_t, bool> controlled_;
  std::vector<TSimRoutine> routines_;
  const bool takesStop_;
  std::optional<uint8_t> routine_;
};

// [30 ...], and [31 ...] and [32 ...] for a controller that has them, answered as
// TSimActuators::AnswerControl, AnswerStart and AnswerStop say.
std::vector<TSimRule> ActuatorRules(std::shared_ptr<TSimActuators> items);

// The items of a controller type, in the states of an idling warm engine.
std::shared_ptr<TSimActuators> MakeActuators(TEcuType type);

}  // namespace qv::sim
