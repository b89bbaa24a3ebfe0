// A stand-in for the serial port below the request engine: what the engine writes
// comes back as its echo, then the fuzzer's bytes arrive as the controller's answers.
// Time does not pass: the waits of the wake-up and the pre-delays return at once.

#include "StandInLine.h"

#include <algorithm>
#include <deque>

#include "link/BusyDelay.h"
#include "link/ComPort.h"
#include "platform/Clock.h"

namespace qv {

bool ComPortOpen = true;
uint32_t DelayLoopsPer40us = 1;

namespace {

std::deque<uint8_t> echo;
const uint8_t* input = nullptr;
size_t inputLeft = 0;
TComTimeouts timeouts;

}  // namespace

namespace fuzz {

void FeedLine(const uint8_t* data, size_t size) {
  echo.clear();
  input = data;
  inputLeft = size;
}

size_t LineLeft() { return inputLeft; }

}  // namespace fuzz

int32_t OpenComPort(uint16_t) { return 0; }
int32_t SetComParams(uint32_t, uint8_t, uint32_t, uint32_t) { return 0; }
void SetComTimeouts(uint32_t readInterval, uint32_t readMultiplier, uint32_t readConstant) {
  timeouts = {readInterval, readMultiplier, readConstant, 100, 100};
}
void GetComTimeouts(TComTimeouts& t) { t = timeouts; }
void SetComBreak(bool) {}
void PurgeComPort() { echo.clear(); }
void WriteComByte(uint8_t b) { echo.push_back(b); }

int32_t ReadComByte() {
  if (!echo.empty()) {
    const uint8_t b = echo.front();
    echo.pop_front();
    return b;
  }
  if (inputLeft == 0) return -1;
  --inputLeft;
  return *input++;
}

// The drain after the wake-up takes as many bytes as the next one says (up to 7).
int32_t ReadComBlock(uint32_t count, uint8_t* buf) {
  if (inputLeft == 0) return 0;
  uint32_t n = std::min<uint32_t>(*input & 7, count);
  ++input, --inputLeft;
  n = std::min<uint32_t>(n, static_cast<uint32_t>(inputLeft));
  for (uint32_t i = 0; i < n; ++i) buf[i] = static_cast<uint8_t>(ReadComByte());
  return static_cast<int32_t>(n);
}

void SetComLines(bool, bool) {}
void CloseComPort() {}

void CalibrateDelay() {}
void BusyDelay(int32_t) {}
uint32_t GetTickCount() { return 0; }
void Sleep(uint32_t) {}

}  // namespace qv
