#include "platform/SerialPort.h"

// termios2 (any baud rate through BOTHER) lives in the kernel's header, which cannot
// be combined with <termios.h>; this file uses the kernel's definitions only.
#include <asm/termbits.h>
#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>

namespace qv {

namespace {

using Clock = std::chrono::steady_clock;

enum class TWait { Ready, Timeout, Failed };

// Waits until `fd` is ready for `events` or `until` has passed.
TWait WaitReady(int fd, short events, Clock::time_point until) {
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(until - Clock::now());
    const long long ns = left.count() > 0 ? left.count() : 0;
    timespec ts{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
    pollfd p{fd, events, 0};
    const int r = ::ppoll(&p, 1, &ts, nullptr);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return TWait::Failed;
    if (r == 0) return TWait::Timeout;
    if (p.revents & events) return TWait::Ready;
    return TWait::Failed;  // hung up or in error, nothing to transfer
  }
}

Clock::time_point Deadline(Clock::time_point start, uint32_t multiplier, size_t count, uint32_t constant) {
  return start + std::chrono::milliseconds(static_cast<uint64_t>(multiplier) * count + constant);
}

tcflag_t DataBitsFlag(uint8_t bits) {
  switch (bits) {
    case 5: return CS5;
    case 6: return CS6;
    case 7: return CS7;
    default: return CS8;
  }
}

}  // namespace

TOpenError OpenErrorOf(int err) {
  switch (err) {
    case 0: return TOpenError::None;
    case ENOENT:
    case ENODEV:
    case ENXIO:
    case EIO:  // a serial device file without its hardware
      return TOpenError::NoDevice;
    case EACCES:
    case EPERM: return TOpenError::NoPermission;
    case EBUSY:        // held exclusively (TIOCEXCL)
    case EWOULDBLOCK:  // locked (flock)
      return TOpenError::InUse;
    case ENOTTY: return TOpenError::NotTerminal;
    default: return TOpenError::Other;
  }
}

TSerialPort::~TSerialPort() { Close(); }

bool TSerialPort::Open(const std::string& path) {
  Close();
  openErrno_ = 0;
  // Non-blocking: the open must not wait for a carrier, and every transfer below
  // waits with poll() for exactly its own timeout.
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    openErrno_ = errno;
    return false;
  }
  // flock keeps out every opener that asks for it, whatever its rights; TIOCEXCL
  // also keeps out programs that do not ask (root excepted).
  termios2 tio{};
  if (::ioctl(fd, TCGETS2, &tio) != 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::ioctl(fd, TIOCEXCL) != 0) {
    openErrno_ = errno;
    ::close(fd);
    return false;
  }
  // USB adapters otherwise hold received bytes back for up to 16 ms; a device
  // without the setting (a pseudo-terminal) refuses it, which does no harm.
  serial_struct ss{};
  if (::ioctl(fd, TIOCGSERIAL, &ss) == 0) {
    ss.flags |= ASYNC_LOW_LATENCY;
    ::ioctl(fd, TIOCSSERIAL, &ss);
  }
  fd_ = fd;
  timeouts_ = {};
  return true;
}

void TSerialPort::Close() {
  if (fd_ < 0) return;
  // The exclusive flag belongs to the device, not to this descriptor: drop it, or
  // the next open is refused while anybody else still holds the device.
  ::ioctl(fd_, TIOCNXCL);
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
  fd_ = -1;
  timeouts_ = {};
}

TLineResult TSerialPort::SetLine(uint32_t baud, uint8_t dataBits, TParity parity, TStopBits stopBits) {
  termios2 tio{};
  if (fd_ < 0 || ::ioctl(fd_, TCGETS2, &tio) != 0) return TLineResult::CannotRead;
  // Baud 0 would hang up.
  if (baud == 0 || dataBits < 5 || dataBits > 8 || stopBits == TStopBits::OneAndHalf) return TLineResult::CannotWrite;
  tio.c_iflag = 0;  // no parity checking, no break or flow-control processing
  tio.c_oflag = 0;
  tio.c_lflag = 0;
  tio.c_cflag = CREAD | CLOCAL | BOTHER | DataBitsFlag(dataBits);
  switch (parity) {
    case TParity::None: break;
    case TParity::Odd: tio.c_cflag |= PARENB | PARODD; break;
    case TParity::Even: tio.c_cflag |= PARENB; break;
    case TParity::Mark: tio.c_cflag |= PARENB | PARODD | CMSPAR; break;
  }
  if (stopBits == TStopBits::Two) tio.c_cflag |= CSTOPB;
  tio.c_ispeed = tio.c_ospeed = baud;
  tio.c_cc[VMIN] = 1;
  tio.c_cc[VTIME] = 0;
  if (::ioctl(fd_, TCSETS2, &tio) != 0) return TLineResult::CannotWrite;
  SetRts(true);
  SetDtr(false);
  return TLineResult::Ok;
}

void TSerialPort::SetTimeouts(const TSerialTimeouts& t) {
  if (fd_ >= 0) timeouts_ = t;
}

int TSerialPort::Read(uint8_t* buf, size_t count) {
  if (fd_ < 0) return -1;
  if (count == 0) return 0;
  const TSerialTimeouts& t = timeouts_;
  const bool noTotal = t.ReadMultiplier == 0 && t.ReadConstant == 0;
  const bool immediate = noTotal && t.ReadInterval == UINT32_MAX;
  const Clock::time_point deadline =
      noTotal ? Clock::time_point::max() : Deadline(Clock::now(), t.ReadMultiplier, count, t.ReadConstant);
  size_t got = 0;
  Clock::time_point lastByte;
  bool ready = false;
  for (;;) {
    const ssize_t n = ::read(fd_, buf + got, count - got);
    if (n > 0) {
      got += static_cast<size_t>(n);
      lastByte = Clock::now();
      if (got == count) break;
      continue;
    }
    // With VMIN 0 an empty terminal reads as 0 rather than EAGAIN; after poll said
    // there is something to read, 0 means the line has hung up.
    const bool failed = n < 0 ? errno != EAGAIN && errno != EINTR : ready;
    if (failed) return got > 0 ? static_cast<int>(got) : -1;
    if (immediate) break;
    Clock::time_point until = deadline;
    if (t.ReadInterval != 0 && got > 0) until = std::min(until, lastByte + std::chrono::milliseconds(t.ReadInterval));
    if (Clock::now() >= until) break;
    const TWait w = WaitReady(fd_, POLLIN, until);
    if (w == TWait::Failed) return got > 0 ? static_cast<int>(got) : -1;
    ready = w == TWait::Ready;  // after a timeout: one last look, then the deadline ends the loop
  }
  return static_cast<int>(got);
}

int TSerialPort::Write(const uint8_t* buf, size_t count) {
  if (fd_ < 0) return -1;
  const TSerialTimeouts& t = timeouts_;
  const Clock::time_point deadline = t.WriteMultiplier == 0 && t.WriteConstant == 0
                                         ? Clock::time_point::max()
                                         : Deadline(Clock::now(), t.WriteMultiplier, count, t.WriteConstant);
  size_t done = 0;
  while (done < count) {
    const ssize_t n = ::write(fd_, buf + done, count - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR) return done > 0 ? static_cast<int>(done) : -1;
    if (Clock::now() >= deadline) break;
    const TWait w = WaitReady(fd_, POLLOUT, deadline);
    if (w == TWait::Failed) return done > 0 ? static_cast<int>(done) : -1;
  }
  return static_cast<int>(done);
}

void TSerialPort::SetBreak(bool on) {
  if (fd_ >= 0) ::ioctl(fd_, on ? TIOCSBRK : TIOCCBRK);
}

void TSerialPort::Purge() {
  if (fd_ >= 0) ::ioctl(fd_, TCFLSH, TCIOFLUSH);
}

void TSerialPort::SetRts(bool on) {
  int bit = TIOCM_RTS;
  if (fd_ >= 0) ::ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &bit);
}

void TSerialPort::SetDtr(bool on) {
  int bit = TIOCM_DTR;
  if (fd_ >= 0) ::ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &bit);
}

}  // namespace qv
