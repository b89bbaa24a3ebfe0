#pragma once
// Where the serial port "COMn" lives on this machine.

#include <string>

namespace qv {

// The device of COMn: the string value "COMn" of the settings subkey "Ports" of
// "Software\Velmor-Software\Quorvel" when it is set, else /dev/ttyS(n-1).
std::string ComPortDevice(int portNo);

}  // namespace qv
