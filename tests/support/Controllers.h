#pragma once
// The four controllers, as every fixture and test names them: the simulator's own list,
// with each one's name, its tables and whether it is a Bosch controller.

#include <ostream>

#include "core/LinkProfile.h"
#include "core/Profile.h"
#include "core/WindowDesign.h"
#include "sim/SimControllers.h"

namespace qv::test {

using sim::TEcuType;

inline constexpr TEcuType kAllControllers[] = {TEcuType::VKT, TEcuType::MP7E2, TEcuType::MP7E3, TEcuType::M797E2};

inline const char* NameOf(TEcuType k) {
  switch (k) {
    case TEcuType::VKT: return "VKT";
    case TEcuType::MP7E2: return "MP7E2";
    case TEcuType::MP7E3: return "MP7E3";
    case TEcuType::M797E2: return "M797E2";
  }
  return "";
}

inline bool IsBosch(TEcuType k) { return k != TEcuType::VKT; }

inline const TControllerProfile& ProfileOf(TEcuType k) {
  switch (k) {
    case TEcuType::VKT: return ProfileVKT();
    case TEcuType::MP7E2: return ProfileMP7E2();
    case TEcuType::MP7E3: return ProfileMP7E3();
    case TEcuType::M797E2: return ProfileM797E2();
  }
  return ProfileVKT();
}

inline const TLinkProfile& LinkOf(TEcuType k) {
  switch (k) {
    case TEcuType::VKT: return LinkProfileVKT();
    case TEcuType::MP7E2: return LinkProfileMP7E2();
    case TEcuType::MP7E3: return LinkProfileMP7E3();
    case TEcuType::M797E2: return LinkProfileM797E2();
  }
  return LinkProfileVKT();
}

inline TDiagWindowDesign DesignOf(TEcuType k) {
  switch (k) {
    case TEcuType::VKT: return DesignVKT();
    case TEcuType::MP7E2: return DesignMP7E2();
    case TEcuType::MP7E3: return DesignMP7E3();
    case TEcuType::M797E2: return DesignM797E2();
  }
  return DesignVKT();
}

// Test names and failure messages say which controller.
inline const auto kControllerName = [](const auto& info) { return std::string(NameOf(info.param)); };

}  // namespace qv::test

namespace qv::sim {
inline void PrintTo(TEcuType k, std::ostream* os) { *os << test::NameOf(k); }
}  // namespace qv::sim
