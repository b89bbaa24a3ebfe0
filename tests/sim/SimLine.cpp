/*
 * Opens a pseudo-terminal pair in raw mode and reads back the line settings that the tester later
 * applies to its end. OpenPty fills a TPty whose two descriptors belong to the caller until
 * ClosePty. ReadLine needs only the master descriptor and decodes the kernel's termios2 into plain
 * fields.
 */
#include "sim/SimLine.h"

// termios2 comes from the kernel's header, which cannot be combined with <termios.h>.
#include <asm/termbits.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <stdexcept>

namespace qv::sim {

namespace {

void MakeRaw(termios2& t) {
  t.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY);
  t.c_oflag &= ~OPOST;
  t.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  // CSIZE masks a field of several bits, so the old size is cleared before CS8 goes in.
  t.c_cflag &= ~(CSIZE | PARENB);
  t.c_cflag |= CS8 | CREAD | CLOCAL;
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
}

}  // namespace

TPty OpenPty() {
  TPty p;
  p.Master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  // The slave can be opened only after grantpt and unlockpt. ClosePty skips descriptors still at
  // -1, so a half-filled pair can be passed to it on failure.
  if (p.Master < 0 || ::grantpt(p.Master) != 0 || ::unlockpt(p.Master) != 0) {
    ClosePty(p);
    throw std::runtime_error("cannot open a pseudo-terminal");
  }
  char name[128];
  if (::ptsname_r(p.Master, name, sizeof name) != 0) {
    ClosePty(p);
    throw std::runtime_error("cannot name the pseudo-terminal");
  }
  p.SlavePath = name;
  p.Slave = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  termios2 t{};
  if (p.Slave < 0 || ::ioctl(p.Slave, TCGETS2, &t) != 0) {
    ClosePty(p);
    throw std::runtime_error("cannot open the pseudo-terminal's tester end");
  }
  // The master's settings are the slave's: one raw set serves both ends.
  MakeRaw(t);
  ::ioctl(p.Slave, TCSETS2, &t);
  return p;
}

void ClosePty(TPty& pty) {
  if (pty.Slave >= 0) ::close(pty.Slave);
  if (pty.Master >= 0) ::close(pty.Master);
  // With both back at -1, a second call closes nothing, not even a descriptor number reused since.
  pty.Slave = pty.Master = -1;
}

TLineSettings ReadLine(int masterFd) {
  termios2 t{};
  TLineSettings s;
  if (::ioctl(masterFd, TCGETS2, &t) != 0) return s;
  s.Baud = t.c_ospeed;
  // BOTHER in the CBAUD field means the rate stands only as a number in c_ospeed, as for 10400,
  // which has no standard constant.
  s.AnyRate = (t.c_cflag & CBAUD) == BOTHER;
  switch (t.c_cflag & CSIZE) {
    case CS5: s.DataBits = 5; break;
    case CS6: s.DataBits = 6; break;
    case CS7: s.DataBits = 7; break;
    default: s.DataBits = 8; break;
  }
  s.Parity = t.c_cflag & PARENB;
  s.OddParity = t.c_cflag & PARODD;
  s.MarkParity = t.c_cflag & CMSPAR;
  s.TwoStopBits = t.c_cflag & CSTOPB;
  s.HardwareFlow = t.c_cflag & CRTSCTS;
  s.SoftwareFlow = t.c_iflag & (IXON | IXOFF);
  s.Raw = !(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN)) && !(t.c_oflag & OPOST) &&
          !(t.c_iflag & (INLCR | IGNCR | ICRNL | ISTRIP));
  return s;
}

}  // namespace qv::sim
