#include "platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/SystemError.h"

namespace qv {

namespace {

// The reason that the open descriptor `fd` cannot be read as a regular file, or 0
// once it is blocking again.
int RefusalOf(int fd) {
  struct stat st {};
  if (fstat(fd, &st) != 0) return errno;
  if (S_ISDIR(st.st_mode)) return EISDIR;
  if (!S_ISREG(st.st_mode)) return kNotRegularFile;
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return errno;
  return 0;
}

}  // namespace

int OpenRegularFile(QFile& file, const QString& path) {
  // Not blocking, so that nothing can hold the open; the type is then asked of the
  // descriptor, so that no other file can take the name's place in between.
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  // ENXIO: a socket, or a device whose driver is not there.
  if (fd < 0) return errno == ENXIO ? kNotRegularFile : errno;
  int err = RefusalOf(fd);
  if (err == 0 && !file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle))
    err = EIO;
  if (err != 0) ::close(fd);
  return err;
}

}  // namespace qv
