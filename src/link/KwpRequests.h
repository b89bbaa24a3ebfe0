#pragma once
// Actuator and routine requests: InputOutputControlByLocalIdentifier (0x30) with
// its control parameters, and start/stop of the controller's local routine 0x10.
// Each is tried up to five times and gives the result of its last SendKwpRequest;
// the response stays in KwpRespData and KwpRespLen for the caller to judge.

#include <cstdint>

namespace qv {

int32_t IoControlReportState(uint8_t id);                       // [30 Id 01]
int32_t IoControlReturnToEcu(uint8_t id);                       // [30 Id 00]
int32_t IoControlShortTermAdjust(uint8_t id, uint8_t value);    // [30 Id 07 Value]
int32_t IoControlLongTermAdjust(uint8_t id, uint8_t value);     // [30 Id 08 Value]
int32_t IoControlExecuteOption(uint8_t id, uint8_t value);      // [30 Id 06 Value]
int32_t StartRoutine10(uint8_t option, uint8_t param1, uint8_t param2);  // [31 10 Option P1 P2]
int32_t StopRoutine10();                                        // [32 10]

}  // namespace qv
