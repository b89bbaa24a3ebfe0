#pragma once
// One serial device opened for exclusive use, with read and write timeouts over whole
// transfers: a transfer of n bytes ends when all n are through or after
// multiplier * n + constant milliseconds, with what got through by then.
// Every operation on a closed port does nothing and reports failure, so a stale call
// can never reach a file descriptor that has been reused meanwhile.

#include <cstddef>
#include <cstdint>
#include <string>

namespace qv {

// Milliseconds. A multiplier and constant of 0 set no total timeout (the transfer
// waits for all its bytes).
struct TSerialTimeouts {
  // Longest gap between two received bytes once one has come; 0 = not used.
  // UINT32_MAX with a read multiplier and constant of 0: a read returns at once
  // with what is there.
  uint32_t ReadInterval = 0;
  uint32_t ReadMultiplier = 0;
  uint32_t ReadConstant = 0;
  uint32_t WriteMultiplier = 0;
  uint32_t WriteConstant = 0;
  bool operator==(const TSerialTimeouts&) const = default;
};

enum class TParity : uint8_t { None, Odd, Even, Mark };
// termios cannot ask for one and a half stop bits: a line with them is refused.
enum class TStopBits : uint8_t { One, OneAndHalf, Two };

enum class TLineResult { Ok, CannotRead, CannotWrite };

// Why a device could not be opened as a serial port.
enum class TOpenError {
  None,
  NoDevice,      // missing, or no port behind the device file
  NoPermission,  // the user may not open it
  InUse,         // another program holds it
  NotTerminal,   // a file that is no serial port
  Other,         // any other refusal of the system
};
// The reason that the system's error number `err` of a failed open stands for.
TOpenError OpenErrorOf(int err);

class TSerialPort {
 public:
  TSerialPort() = default;
  ~TSerialPort();
  TSerialPort(const TSerialPort&) = delete;
  TSerialPort& operator=(const TSerialPort&) = delete;

  // Opens a terminal device for reading and writing and locks it against every
  // other opener. False when it is missing, not a terminal, not permitted or held
  // elsewhere; the port then stays closed. An open port is closed first.
  bool Open(const std::string& path);
  // The system's error number of the last Open that failed, 0 after one that
  // succeeded; OpenErrorOf tells what it means.
  int OpenErrno() const { return openErrno_; }
  bool IsOpen() const { return fd_ >= 0; }
  // Releases the lock and the device; the modem lines are left as they are.
  void Close();

  // Raw line at any rate (not only the standard ones), no flow control of either
  // kind, no character processing; afterwards RTS is on and DTR off.
  TLineResult SetLine(uint32_t baud, uint8_t dataBits, TParity parity, TStopBits stopBits);

  void SetTimeouts(const TSerialTimeouts& t);
  // The timeouts in force; all zero for a closed port.
  TSerialTimeouts Timeouts() const { return timeouts_; }

  // Bytes read (0 after a timeout on a silent line), -1 when the port is closed or
  // the read failed before anything arrived.
  int Read(uint8_t* buf, size_t count);
  // Bytes written within the write timeouts, -1 when closed or failed.
  int Write(const uint8_t* buf, size_t count);

  // Holds the transmit line in the break state (on) or releases it, at once.
  void SetBreak(bool on);
  // Throws away what is waiting in both directions.
  void Purge();
  // Modem control lines; a device without them ignores this.
  void SetRts(bool on);
  void SetDtr(bool on);

 private:
  int fd_ = -1;
  int openErrno_ = 0;
  TSerialTimeouts timeouts_;
};

}  // namespace qv
