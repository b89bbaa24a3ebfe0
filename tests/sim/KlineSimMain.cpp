// kline-sim: a simulated K-line adapter and engine controller on a pseudo-terminal,
// to try the program without a car. Prints the device to point COM1 at.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "sim/KlineSim.h"

namespace {

void Usage() {
  std::fprintf(stderr,
               "usage: kline-sim [--profile NAME] [--p2 MS] [--pace] [--no-echo]\n"
               "Starts a simulated controller and prints the device of its line.\n"
               "Point COM1 at it in ~/.config/Velmor-Software/Quorvel.conf:\n"
               "  [Ports]\n  COM1=<device>\nProfiles:\n");
  for (const auto& p : qv::sim::SimProfiles()) std::fprintf(stderr, "  %-12s %s\n", p.Name.c_str(), p.Description.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  std::string profile = "generic";
  int p2 = 25;
  bool pace = false, echo = true;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--profile" && hasValue) {
      profile = argv[++i];
    } else if (a == "--p2" && hasValue) {
      p2 = std::atoi(argv[++i]);
    } else if (a == "--pace") {
      pace = true;
    } else if (a == "--no-echo") {
      echo = false;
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
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  qv::sim::TKlineSim sim(entry->Make());
  sim.SetP2(p2);
  sim.SetPacing(pace);
  sim.SetEcho(echo);
  std::printf("%s\n", sim.Path().c_str());
  std::fflush(stdout);
  std::fprintf(stderr, "kline-sim: profile %s, P2 %d ms; Ctrl+C ends it\n", entry->Name.c_str(), p2);

  int sig = 0;
  sigwait(&stopSignals, &sig);
  std::fprintf(stderr, "kline-sim: %zu frames received\n", sim.Frames().size());
  return 0;
}
