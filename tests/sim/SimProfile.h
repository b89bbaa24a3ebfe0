#pragma once
// What a simulated controller answers: its address, key bytes, speed and a table of
// request patterns with their answers. A controller window adds its own services as
// rows of this table.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qv::sim {

using TBytes = std::vector<uint8_t>;

// The controller's state between requests.
struct TSimState {
  bool Awake = false;      // woken by a fast initialisation, not yet timed out or stopped
  bool InSession = false;  // a diagnostic session is open
  uint8_t Session = 0;     // its diagnostic mode
  uint32_t Baud = 10400;   // the speed the controller listens and answers at
};

// Answers a request (its data bytes, service identifier first) and may change the
// state, e.g. `state.Baud` for a speed switch that a session request asks for.
// nullopt: the controller stays silent. Runs in the simulator's thread.
using TSimHandler = std::function<std::optional<TBytes>(const TBytes& request, TSimState& state)>;

struct TSimRule {
  TBytes Prefix;    // the request begins with these bytes
  int Length = -1;  // and has exactly this many (-1: any length)
  TSimHandler Handler;
  bool Matches(const TBytes& request) const;
};

// A rule for exactly `request` that answers `response`.
TSimRule Answer(TBytes request, TBytes response);

enum class TSimHeader {
  Addressed,  // 80+L, tester, controller (80 with a length byte above 63 bytes)
  Plain,      // L alone (00 with a length byte above 63 bytes)
};

struct TSimProfile {
  std::string Name = "generic";
  uint8_t Address = 0x10;
  std::array<uint8_t, 2> KeyBytes{0x6B, 0x8F};
  uint32_t InitBaud = 10400;  // after the wake-up, and again after a session ends
  TSimHeader Header = TSimHeader::Addressed;
  // Looked up from the last row to the first, so a later row overrides an earlier
  // one. A request no row matches is refused with 7F SID 11.
  std::vector<TSimRule> Rules;
};

// The services every controller has: StopCommunication, TesterPresent,
// StartDiagnosticSession and StopDiagnosticSession (back to InitBaud),
// AccessTimingParameters. StartCommunication is answered by the simulator itself.
std::vector<TSimRule> CoreRules(const TSimProfile& profile);

TSimProfile GenericProfile(uint8_t address = 0x10, std::array<uint8_t, 2> keyBytes = {0x6B, 0x8F});

// Named profiles for the stand-alone simulator.
struct TSimProfileEntry {
  std::string Name;
  std::string Description;
  std::function<TSimProfile()> Make;
};
const std::vector<TSimProfileEntry>& SimProfiles();

}  // namespace qv::sim
