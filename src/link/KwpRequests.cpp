#include "link/KwpRequests.h"

#include "link/Kwp.h"

namespace qv {

namespace {

// Any result but 0 is tried again, refusals included; the last attempt waits
// longer to give a busy controller time.
int32_t SendWithAttempts(const TKwpRequest& req) {
  int32_t result = 0;
  for (int attempt = 1; attempt <= 5; ++attempt) {
    result = SendKwpRequest(req, 0, attempt < 5 ? 25 : 150);
    if (result == kwpOk) break;
  }
  return result;
}

}  // namespace

int32_t IoControlReportState(uint8_t id) { return SendWithAttempts({0x30, id, 0x01}); }
int32_t IoControlReturnToEcu(uint8_t id) { return SendWithAttempts({0x30, id, 0x00}); }
int32_t IoControlShortTermAdjust(uint8_t id, uint8_t value) { return SendWithAttempts({0x30, id, 0x07, value}); }
int32_t IoControlLongTermAdjust(uint8_t id, uint8_t value) { return SendWithAttempts({0x30, id, 0x08, value}); }
int32_t IoControlExecuteOption(uint8_t id, uint8_t value) { return SendWithAttempts({0x30, id, 0x06, value}); }

int32_t StartRoutine10(uint8_t option, uint8_t param1, uint8_t param2) {
  return SendWithAttempts({0x31, 0x10, option, param1, param2});
}

int32_t StopRoutine10() { return SendWithAttempts({0x32, 0x10}); }

}  // namespace qv
