// kline-sim: a simulated K-line adapter and engine controller on a pseudo-terminal,
// to try the program without a car. Prints the device to point COM1 at.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "sim/KlineSim.h"
#include "sim/SimControllers.h"

namespace {

void Usage() {
  std::fprintf(stderr,
               "usage: kline-sim [--profile NAME] [--p2 MS] [--pace] [--no-echo]\n"
               "                 [--codes CODE,...] [--bitmap HEX] [--no-co]\n"
               "                 [--refuse HEX...:CODE]... [--storm N]\n"
               "Starts a simulated controller and prints the device of its line.\n"
               "  --codes CODE,...  stored trouble codes, four hexadecimal digits each\n"
               "                    (e.g. 0300,0171), read by \"Ошибки\" and cleared by it\n"
               "  --bitmap HEX      vkt: the bitmap of the faults present now (32 bits)\n"
               "  --no-co           vkt: firmware without CO control, refuses its probe\n"
               "  --refuse HEX...:CODE  answers every request that begins with these bytes\n"
               "                    with [7F SID CODE] (e.g. 307007:22 refuses setting 0x70)\n"
               "  --storm N         SIGUSR1 (kill -USR1) answers the next N requests with\n"
               "                    busyRepeatRequest [7F SID 21]\n"
               "Point COM1 at it in ~/.config/Velmor-Software/Quorvel.conf:\n"
               "  [Ports]\n  COM1=<device>\nProfiles:\n");
  for (const auto& p : qv::sim::SimProfiles())
    std::fprintf(stderr, "  %-12s %s\n", p.Name.c_str(), p.Description.c_str());
}

std::optional<qv::sim::TEcuType> EcuOf(const std::string& profile) {
  using qv::sim::TEcuType;
  // Builds a controller of each type to compare profile names, so the names are kept in one place.
  // A profile that belongs to no controller type gives nullopt.
  for (TEcuType t : {TEcuType::VKT, TEcuType::MP7E2, TEcuType::MP7E3, TEcuType::M797E2})
    if (qv::sim::MakeController(t).Profile.Name == profile) return t;
  return std::nullopt;
}

// "0300,0171" as codes; false on anything else.
bool ParseCodes(const std::string& text, std::vector<uint16_t>& codes) {
  std::stringstream in(text);
  for (std::string item; std::getline(in, item, ',');) {
    char* end = nullptr;
    const unsigned long v = std::strtoul(item.c_str(), &end, 16);
    // Refusing 0 also catches text with no digits, for which strtoul returns 0. Codes read before
    // a bad item stay in the list; main ends with the usage text in that case.
    if (item.empty() || *end != '\0' || v == 0 || v > 0xFFFF) return false;
    codes.push_back(static_cast<uint16_t>(v));
  }
  // Empty text yields no item at all and is caught here.
  return !codes.empty();
}

// "307007:22" as the request's first bytes and the refusal's code; false on anything else.
bool ParseRefusal(const std::string& text, qv::sim::TSimRule& rule) {
  const size_t colon = text.find(':');
  // Whole pairs of digits must precede the colon and exactly two characters follow it. In
  // "307007:22" the colon is at 6 and the size is 9.
  if (colon == std::string::npos || colon == 0 || colon % 2 != 0 || text.size() != colon + 3) return false;
  qv::sim::TBytes prefix;
  for (size_t i = 0; i < colon; i += 2) {
    char* end = nullptr;
    const std::string pair = text.substr(i, 2);
    const unsigned long v = std::strtoul(pair.c_str(), &end, 16);
    if (*end != '\0') return false;
    prefix.push_back(static_cast<uint8_t>(v));
  }
  char* end = nullptr;
  const unsigned long code = std::strtoul(text.c_str() + colon + 1, &end, 16);
  if (*end != '\0') return false;
  // Copied before prefix is moved into the rule. The example yields the prefix 30 70 07 and the
  // answer 7F 30 22.
  const uint8_t sid = prefix[0];
  rule = {std::move(prefix), -1, [sid, code](const qv::sim::TBytes&, qv::sim::TSimState&) {
            return std::optional<qv::sim::TBytes>({0x7F, sid, static_cast<uint8_t>(code)});
          }};
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string profile = "generic";
  int p2 = 25;
  bool pace = false, echo = true, noCo = false;
  std::vector<uint16_t> codes;
  std::optional<uint32_t> bitmap;
  std::vector<qv::sim::TSimRule> refusals;
  int storm = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // An option that lacks its value, or whose value a parser refuses, matches no branch and ends
    // in the usage text with exit code 2.
    const bool hasValue = i + 1 < argc;
    if (a == "--profile" && hasValue) {
      profile = argv[++i];
    } else if (a == "--p2" && hasValue) {
      p2 = std::atoi(argv[++i]);
    } else if (a == "--pace") {
      pace = true;
    } else if (a == "--no-echo") {
      // Repeated --codes options add up, since the parser appends to the same list.
      echo = false;
    } else if (a == "--codes" && hasValue && ParseCodes(argv[i + 1], codes)) {
      ++i;
    } else if (a == "--bitmap" && hasValue) {
      bitmap = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 16));
    } else if (a == "--no-co") {
      noCo = true;
    } else if (a == "--refuse" && hasValue && ParseRefusal(argv[i + 1], refusals.emplace_back())) {
      ++i;
    } else if (a == "--storm" && hasValue) {
      storm = std::atoi(argv[++i]);
    } else {
      Usage();
      return a == "--help" || a == "-h" ? 0 : 2;
    }
  }
  const qv::sim::TSimProfileEntry* entry = nullptr;
  for (const auto& p : qv::sim::SimProfiles())
    if (p.Name == profile) entry = &p;
  if (!entry) {
    std::fprintf(stderr, "kline-sim: no profile \"%s\"\n", profile.c_str());
    Usage();
    return 2;
  }

  // Wait for Ctrl+C or a termination request in this thread; the simulator's own
  // thread must not receive them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGUSR1);
  // Has to come before the simulator is built, because a new thread inherits the signal mask of
  // its creator. Blocking is also what keeps SIGUSR1 from ending the process and lets sigwait
  // collect it.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  const std::optional<qv::sim::TEcuType> ecu = EcuOf(profile);
  const bool vkt = ecu == qv::sim::TEcuType::VKT;
  // Refused rather than ignored, so that nobody waits for codes or a bitmap that the chosen
  // profile cannot hold.
  if ((!codes.empty() && !ecu) || ((bitmap || noCo) && !vkt)) {
    std::fprintf(stderr, "kline-sim: --codes needs a controller profile, --bitmap and --no-co the vkt profile\n");
    return 2;
  }
  qv::sim::TSimProfile simProfile = entry->Make();
  if (ecu) {
    // Builds the controller here instead of using the entry's profile, because codes, bitmap and
    // refusals are set through its Ecu and Actuators.
    qv::sim::TSimController c = qv::sim::MakeController(*ecu);
    c.Ecu->SetCodes(codes);
    if (bitmap) c.Ecu->SetErrorBitmap(*bitmap);
    if (noCo) c.Actuators->RefuseItem(0x61);
    simProfile = std::move(c.Profile);
  }
  // Later rules win over the profile's own.
  for (qv::sim::TSimRule& r : refusals) simProfile.Rules.push_back(std::move(r));
  qv::sim::TKlineSim sim(std::move(simProfile));
  sim.SetP2(p2);
  sim.SetPacing(pace);
  sim.SetEcho(echo);
  // The device path is the only output on stdout, so a script can read it; messages go to stderr.
  // Without the flush it would stay in the buffer when stdout is a pipe.
  std::printf("%s\n", sim.Path().c_str());
  std::fflush(stdout);
  std::fprintf(stderr, "kline-sim: profile %s, P2 %d ms; Ctrl+C ends it\n", entry->Name.c_str(), p2);

  int sig = 0;
  // SIGUSR1 keeps the loop going; Ctrl+C, a termination request or a sigwait error ends it.
  while (sigwait(&stopSignals, &sig) == 0 && sig == SIGUSR1) {
    // Each signal adds to what is still queued: with --storm 3, two quick signals give six busy
    // answers. Frames the controller ignores use up their share as well.
    if (storm > 0) sim.QueueFault(qv::sim::TFault::Negative(0x21), storm);
    std::fprintf(stderr, "kline-sim: %d busy answers follow\n", storm);
  }
  // Counts complete frames, including those that got no answer.
  std::fprintf(stderr, "kline-sim: %zu frames received\n", sim.Frames().size());
  return 0;
}
