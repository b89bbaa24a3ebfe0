/*
 * Builds the rule tables that decide what a simulated controller answers, from prefix matching up
 * to named profiles. A handler gets the request and the changeable session state, so one row can
 * both answer and switch session or speed. GenericProfile puts the rows of CoreRules behind an
 * address and key bytes, and SimProfiles lists makers that run only when called.
 */
#include "sim/SimProfile.h"

#include <algorithm>

#include "sim/SimControllers.h"

namespace qv::sim {

bool TSimRule::Matches(const TBytes& request) const {
  if (Length >= 0 && request.size() != static_cast<size_t>(Length)) return false;
  // The size test comes first because std::equal would read past the end of a request shorter than
  // the prefix.
  return request.size() >= Prefix.size() && std::equal(Prefix.begin(), Prefix.end(), request.begin());
}

TSimRule Answer(TBytes request, TBytes response) {
  // Taken before `request` is moved into the rule. A length equal to the prefix's turns the prefix
  // match into an exact one.
  const int length = static_cast<int>(request.size());
  return {std::move(request), length, [response = std::move(response)](const TBytes&, TSimState&) { return response; }};
}

std::vector<TSimRule> CoreRules(const TSimProfile& profile) {
  // The handlers capture a copy, as they outlive the `profile` reference. A later change of
  // InitBaud does not reach rows already built.
  const uint32_t initBaud = profile.InitBaud;
  return {
      {{0x82},
       1,
       [initBaud](const TBytes&, TSimState& s) -> std::optional<TBytes> {
         // A fresh state is asleep, without a session and at 10400 baud, so the profile's own
         // speed must be set after it.
         s = TSimState{};
         s.Baud = initBaud;
         return TBytes{0xC2};
       }},
      {{0x3E}, -1, [](const TBytes&, TSimState&) -> std::optional<TBytes> { return TBytes{0x7E}; }},
      {{0x10},
       -1,
       [](const TBytes& r, TSimState& s) -> std::optional<TBytes> {
         if (r.size() < 2) return TBytes{0x7F, 0x10, 0x12};
         s.InSession = true;
         s.Session = r[1];
         return TBytes{0x50, r[1]};
       }},
      {{0x20},
       1,
       [initBaud](const TBytes&, TSimState& s) -> std::optional<TBytes> {
         // Awake stays as it is: unlike 82, this ends the session but not the communication.
         s.InSession = false;
         s.Session = 0;
         s.Baud = initBaud;
         return TBytes{0x60};
       }},
      {{0x83},
       -1,
       [](const TBytes& r, TSimState&) -> std::optional<TBytes> {
         if (r.size() < 2) return TBytes{0x7F, 0x83, 0x12};
         return TBytes{0xC3, r[1]};
       }},
  };
}

TSimProfile GenericProfile(uint8_t address, std::array<uint8_t, 2> keyBytes) {
  TSimProfile p;
  p.Address = address;
  p.KeyBytes = keyBytes;
  // Comes after the other fields because CoreRules reads the profile, here its default InitBaud.
  p.Rules = CoreRules(p);
  return p;
}

const std::vector<TSimProfileEntry>& SimProfiles() {
  static const std::vector<TSimProfileEntry> profiles = {
      {"generic", "core services only, address 0x10, key bytes 6B 8F", [] { return GenericProfile(); }},
      {"vkt",
       "Январь-5.1 VKT: 0x10, 6B 8F, session at 57600 baud",
       [] { return MakeController(TEcuType::VKT).Profile; }},
      {"mp7e2", "Bosch MP7.0 EURO-2: 0x11, EF 8F", [] { return MakeController(TEcuType::MP7E2).Profile; }},
      {"mp7e3", "Bosch MP7.0 EURO-3: 0x11, EF 8F", [] { return MakeController(TEcuType::MP7E3).Profile; }},
      {"m797e2", "Bosch M7.9.7 EURO-2: 0x10, EF 8F", [] { return MakeController(TEcuType::M797E2).Profile; }},
  };
  return profiles;
}

}  // namespace qv::sim
