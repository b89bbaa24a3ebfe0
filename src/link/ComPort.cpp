#include "link/ComPort.h"

#include "platform/PortNames.h"

namespace qv {

bool ComPortOpen = false;

namespace {

TSerialPort& Port() {
  static TSerialPort port;
  return port;
}

}  // namespace

int32_t OpenComPort(uint16_t portNo) {
  if (ComPortOpen) return -1;
  if (portNo < 1 || portNo > 8) return -2;
  // The system keeps its own receive and transmit buffers, larger than the 256
  // bytes a frame needs, so there are no queue sizes to set.
  if (!Port().Open(ComPortDevice(portNo))) return -4;
  ComPortOpen = true;
  return 0;
}

int32_t SetComParams(uint32_t baud, uint8_t byteSize, uint32_t parity, uint32_t stopBits) {
  const TParity p = parity == 0 ? TParity::None : parity == 1 ? TParity::Odd : parity == 2 ? TParity::Even : TParity::Mark;
  const TStopBits s = stopBits == 1 ? TStopBits::One : stopBits == 2 ? TStopBits::Two : TStopBits::OneAndHalf;
  switch (Port().SetLine(baud, byteSize, p, s)) {
    case TLineResult::Ok: return 0;
    case TLineResult::CannotRead: return -1;
    case TLineResult::CannotWrite: break;
  }
  return -2;
}

void SetComTimeouts(uint32_t readInterval, uint32_t readMultiplier, uint32_t readConstant) {
  Port().SetTimeouts({readInterval, readMultiplier, readConstant, 100, 100});
}

void GetComTimeouts(TComTimeouts& t) {
  if (Port().IsOpen()) t = Port().Timeouts();
}

void SetComBreak(bool on) { Port().SetBreak(on); }

void PurgeComPort() { Port().Purge(); }

void WriteComByte(uint8_t b) { Port().Write(&b, 1); }

int32_t ReadComByte() {
  uint8_t b = 0;
  return Port().Read(&b, 1) == 1 ? b : -1;
}

int32_t ReadComBlock(uint32_t count, uint8_t* buf) { return Port().Read(buf, count); }

void SetComLines(bool dtr, bool rts) {
  Port().SetRts(rts);
  Port().SetDtr(dtr);
}

void CloseComPort() {
  if (!ComPortOpen) return;
  SetComLines(false, false);
  Port().Close();
  ComPortOpen = false;
}

}  // namespace qv
