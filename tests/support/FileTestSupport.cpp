/*
 * Reads and writes whole files, builds predictable recordings and runs a function in a forked
 * child. A file that cannot be opened reads as empty.
 */
#include "support/FileTestSupport.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

namespace qv::test {

QByteArray ReadBytes(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

// `recordSize` must be at least 8 to hold both 4-byte fields. Record 5 gets time 500, marks 1 and
// 5 * 7 + 8 = 43 at offset 8.
std::vector<uint8_t> SampleRecords(int count, int recordSize) {
  std::vector<uint8_t> r(static_cast<size_t>(count) * recordSize);
  for (int k = 0; k < count; ++k) {
    uint8_t* rec = r.data() + static_cast<size_t>(k) * recordSize;
    const uint32_t time = static_cast<uint32_t>(k) * 100, marks = static_cast<uint32_t>(k % 4);
    std::memcpy(rec, &time, 4);
    std::memcpy(rec + 4, &marks, 4);
    for (int i = 8; i < recordSize; ++i) rec[i] = static_cast<uint8_t>(k * 7 + i);
  }
  return r;
}

int RunInChild(const std::function<int()>& body) {
  const pid_t pid = fork();
  // _exit skips the exit handlers inherited from the parent; only the result's low 8 bits survive,
  // so 256 reads as 0.
  if (pid == 0) _exit(body());
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace qv::test
