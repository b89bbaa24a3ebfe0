// A save that cannot complete reports "Ошибка при создании файла" with the system's
// reason and leaves the file it would have replaced as it was.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

#include "core/Profile.h"
#include "core/RecordingFile.h"
#include "core/TextExport.h"
#include "support/FileTestSupport.h"

using namespace qv;
using namespace qv::test;

namespace {

constexpr int kChildSkipped = 77;
const QByteArray kOldContents("the recording saved yesterday");

struct TSave {
  const char* what;
  std::function<void(const QString&)> save;
};

std::vector<TSave> Saves() {
  static const std::vector<uint8_t> records = SampleRecords(4000, 60);  // 240 kB
  return {
      {"recording file",
       [](const QString& path) { WriteRecordingFile(path, FileSignature(0x0A), records.data(), 4000 * 60); }},
      {"text export",
       [](const QString& path) {
         WriteTextExport(path, ProfileVKT().ExportColumns, 60, records.data(), 4000 * 60, ".");
       }},
  };
}

// In the child: 0 when the save failed with the message that names the file and
// `reason`, 1 when it succeeded, 2 when it said something else (printed).
int ExpectCreateError(const TSave& s, const QString& path, const QString& reason) {
  try {
    s.save(path);
    return 1;
  } catch (const EFileError& e) {
    if (e.Message() == "Ошибка при создании файла " + path + "\n" + reason) return 0;
    std::fprintf(stderr, "%s\n", qPrintable(e.Message()));
    return 2;
  }
}

}  // namespace

// The folder refuses the temporary file that a save writes first, whether the save
// would replace the old file or make the first file of a new name; for the new name,
// a later look at it would find nothing and tell "no such file" instead.
TEST(FailedWrite, ReadOnlyFolderLeavesTheOldFile) {
  for (const char* target : {"old.qvd", "new.qvd"}) {
    for (const TSave& s : Saves()) {
      SCOPED_TRACE(target);
      QTemporaryDir dir;
      const QString old = dir.filePath("old.qvd"), path = dir.filePath(target);
      WriteBytes(old, kOldContents);
      // The file itself stays writable: only writing it in place could then replace it.
      chmod(QFile::encodeName(old).constData(), 0666);
      chmod(QFile::encodeName(dir.path()).constData(), 0555);
      const int rc = RunInChild([&] {
        // Root writes into read-only folders; take the rights of an ordinary user.
        if (geteuid() == 0 && setuid(65534) != 0) return kChildSkipped;
        return ExpectCreateError(s, path, "Нет прав доступа");
      });
      chmod(QFile::encodeName(dir.path()).constData(), 0755);
      EXPECT_EQ(rc, 0) << s.what;
      EXPECT_EQ(ReadBytes(old), kOldContents) << s.what;
      EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"old.qvd"}) << s.what;
    }
  }
}

// A file system that runs full during the save, or that is mounted read-only: root
// cannot write past either.
TEST(FailedWrite, RefusingFileSystemLeavesTheOldFile) {
  const struct {
    bool readOnly;
    QString reason;
  } cases[] = {
      {false, "Нет места на устройстве"},
      {true, "Файловая система только для чтения"},
  };
  for (const auto& c : cases) {
    for (const TSave& s : Saves()) {
      SCOPED_TRACE(c.reason.toStdString());
      QTemporaryDir dir;
      const QByteArray mountPoint = QFile::encodeName(dir.path());
      // A 64 kB file system of the child's own, gone when the child ends.
      const int rc = RunInChild([&] {
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=64k") != 0)
          return kChildSkipped;
        const QString path = dir.filePath("old.qvd");
        WriteBytes(path, kOldContents);
        if (c.readOnly && mount(nullptr, mountPoint.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
          return kChildSkipped;
        const int result = ExpectCreateError(s, path, c.reason);
        if (result != 0) return result;
        if (ReadBytes(path) != kOldContents) return 3;
        if (QDir(dir.path()).entryList(QDir::Files | QDir::Hidden) != QStringList{"old.qvd"}) return 4;
        return 0;
      });
      if (rc == kChildSkipped) GTEST_SKIP() << "no private tmpfs can be mounted here";
      EXPECT_EQ(rc, 0) << s.what;
    }
  }
}
