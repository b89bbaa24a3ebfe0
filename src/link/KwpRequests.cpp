#include "link/KwpRequests.h"

#include "link/Kwp.h"

namespace qv {

namespace {

// Any result but 0 is tried again, refusals included; the last attempt waits
// longer to give a busy controller time.
TKwpResult SendWithAttempts(const TKwpRequest& req) {
  TKwpResult result = kwpOk;
  for (int attempt = 1; attempt <= 5; ++attempt) {
    result = SendKwpRequest(req, 0, attempt < 5 ? 25 : 150);
    if (result == kwpOk) break;
  }
  return result;
}

}  // namespace

TKwpResult IoControlReportState(uint8_t id) { return SendWithAttempts({0x30, id, 0x01}); }
TKwpResult IoControlReturnToEcu(uint8_t id) { return SendWithAttempts({0x30, id, 0x00}); }
TKwpResult IoControlShortTermAdjust(uint8_t id, uint8_t value) { return SendWithAttempts({0x30, id, 0x07, value}); }
TKwpResult IoControlLongTermAdjust(uint8_t id, uint8_t value) { return SendWithAttempts({0x30, id, 0x08, value}); }
TKwpResult IoControlExecuteOption(uint8_t id, uint8_t value) { return SendWithAttempts({0x30, id, 0x06, value}); }

TKwpResult StartRoutine10(uint8_t option, uint8_t param1, uint8_t param2) {
  return SendWithAttempts({0x31, 0x10, option, param1, param2});
}

TKwpResult StopRoutine10() { return SendWithAttempts({0x32, 0x10}); }

}  // namespace qv
