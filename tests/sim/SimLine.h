#pragma once
// The pseudo-terminal that stands in for the K-line adapter's serial port.

#include <cstdint>
#include <string>

namespace qv::sim {

// The line as the tester set it up, read through the controller's end.
struct TLineSettings {
  uint32_t Baud = 0;
  bool AnyRate = false;  // set through BOTHER, not a standard rate constant
  int DataBits = 0;
  bool Parity = false, OddParity = false, MarkParity = false;
  bool TwoStopBits = false;
  bool HardwareFlow = false, SoftwareFlow = false;
  bool Raw = false;  // no line editing, echo, signals or character translation
};

struct TPty {
  int Master = -1;
  int Slave = -1;  // kept open so that the pair lives on while the tester closes its end
  std::string SlavePath;
};

// Opens a pair with both ends raw, the master non-blocking; throws on failure.
TPty OpenPty();
void ClosePty(TPty& pty);
// The tester's settings as seen from the master; zeros when they cannot be read.
TLineSettings ReadLine(int masterFd);

}  // namespace qv::sim
