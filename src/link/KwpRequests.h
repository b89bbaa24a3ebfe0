#pragma once
// Actuator and routine requests: InputOutputControlByLocalIdentifier (0x30) with
// its control parameters, and start/stop of the controller's local routine 0x10.
// Each is tried up to five times and gives the result of its last SendKwpRequest;
// its answer (KwpAnswer) is the caller's to judge.

#include <cstdint>

#include "link/Kwp.h"

namespace qv {

TKwpResult IoControlReportState(uint8_t id);                                // [30 Id 01]
TKwpResult IoControlReturnToEcu(uint8_t id);                                // [30 Id 00]
TKwpResult IoControlShortTermAdjust(uint8_t id, uint8_t value);             // [30 Id 07 Value]
TKwpResult IoControlLongTermAdjust(uint8_t id, uint8_t value);              // [30 Id 08 Value]
TKwpResult IoControlExecuteOption(uint8_t id, uint8_t value);               // [30 Id 06 Value]
TKwpResult StartRoutine10(uint8_t option, uint8_t param1, uint8_t param2);  // [31 10 Option P1 P2]
TKwpResult StopRoutine10();                                                 // [32 10]

}  // namespace qv
