#pragma once
// What the simulated controller received, as the connection and poll tests read it.

#include <algorithm>
#include <vector>

#include "sim/KlineSim.h"

namespace qv::test {

// The valid request frames the controller received since its log was cleared, oldest first.
inline std::vector<sim::TSimFrame> RequestsOf(const sim::TKlineSim& sim) {
  std::vector<sim::TSimFrame> out;
  for (sim::TSimFrame& f : sim.Frames())
    if (!f.Data.empty()) out.push_back(std::move(f));
  return out;
}

// How many of them carried `data`.
inline size_t CountOf(const sim::TKlineSim& sim, const sim::TBytes& data) {
  const auto r = RequestsOf(sim);
  return static_cast<size_t>(
      std::count_if(r.begin(), r.end(), [&](const sim::TSimFrame& f) { return f.Data == data; }));
}

// The request data that the controller received while `step` ran.
template <class F>
std::vector<sim::TBytes> SentDuring(const sim::TKlineSim& sim, F&& step) {
  const size_t before = RequestsOf(sim).size();
  step();
  std::vector<sim::TBytes> sent;
  const auto r = RequestsOf(sim);
  for (size_t i = before; i < r.size(); ++i) sent.push_back(r[i].Data);
  return sent;
}

}  // namespace qv::test
