/*
 * Wraps a single serial port object in free functions that turn its outcomes into small integer
 * codes. ComPortOpen guards opening and closing, while the transfer and line functions go straight
 * to the port object. A failed open leaves its details in LastFailure, from which the message for
 * the user is put together later.
 */
#include "link/ComPort.h"

#include <QFile>

#include "platform/PortNames.h"
#include "platform/SystemError.h"

namespace qv {

bool ComPortOpen = false;

namespace {

// Constructed on the first call, so it does not depend on the initialisation order of other
// globals.
TSerialPort& Port() {
  static TSerialPort port;
  return port;
}

// The last OpenComPort that failed: its port, and the device it tried (none when
// the number was refused) with the system's error number.
struct TOpenFailure {
  uint16_t PortNo = 0;
  std::string Device;
  int Errno = 0;
};
TOpenFailure LastFailure;

QString OpenErrorText(int err) {
  switch (OpenErrorOf(err)) {
    case TOpenError::NoDevice: return QStringLiteral("нет такого устройства");
    case TOpenError::NoPermission:
      return SystemErrorText(err) + QStringLiteral(" (пользователь должен состоять в группе dialout)");
    case TOpenError::InUse: return QStringLiteral("занят другой программой");
    case TOpenError::NotTerminal: return QStringLiteral("не последовательный порт");
    // These have no wording of their own and fall through to the system's text.
    case TOpenError::None:
    case TOpenError::Other: break;
  }
  return SystemErrorText(err);
}

}  // namespace

int32_t OpenComPort(uint16_t portNo) {
  // Returns before LastFailure is touched, so the failure text still describes an earlier attempt.
  if (ComPortOpen) return -1;
  if (portNo < 1 || portNo > 8) {
    // The empty device name makes the failure text stop after its first sentence, since no device
    // was tried.
    LastFailure = {portNo, {}, 0};
    return -2;
  }
  // The system keeps its own receive and transmit buffers, larger than the 256
  // bytes a frame needs, so there are no queue sizes to set.
  const std::string device = ComPortDevice(portNo);
  if (!Port().Open(device)) {
    // The error number is kept here because the text is asked for only later, in a separate call.
    LastFailure = {portNo, device, Port().OpenErrno()};
    return -4;
  }
  ComPortOpen = true;
  return 0;
}

QString OpenComPortFailureText(uint16_t portNo, const std::string& device, int err) {
  QString text = QStringLiteral("Не удалось открыть порт COM%1. Выберите другой порт.").arg(portNo);
  if (!device.empty())
    text += QLatin1Char('\n') + QFile::decodeName(QByteArray::fromStdString(device)) + QStringLiteral(": ") +
            OpenErrorText(err);
  return text;
}

QString OpenComPortFailureText() {
  return OpenComPortFailureText(LastFailure.PortNo, LastFailure.Device, LastFailure.Errno);
}

int32_t SetComParams(uint32_t baud, uint8_t byteSize, uint32_t parity, uint32_t stopBits) {
  // Values outside 0 to 2 are not rejected: a parity of 7, for example, selects mark.
  const TParity p = parity == 0   ? TParity::None
                    : parity == 1 ? TParity::Odd
                    : parity == 2 ? TParity::Even
                                  : TParity::Mark;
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
  // A received byte is 0 to 255, so it cannot be confused with -1: 0xFF comes back as 255.
  return Port().Read(&b, 1) == 1 ? b : -1;
}

int32_t ReadComBlock(uint32_t count, uint8_t* buf) { return Port().Read(buf, count); }

void SetComLines(bool dtr, bool rts) {
  Port().SetRts(rts);
  Port().SetDtr(dtr);
}

void CloseComPort() {
  // Makes a repeated close harmless.
  if (!ComPortOpen) return;
  // The lines have to drop while the port is still open; after Close there would be nothing to set
  // them on.
  SetComLines(false, false);
  Port().Close();
  ComPortOpen = false;
}

}  // namespace qv
