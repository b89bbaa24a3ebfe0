#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/RecordingFile.h"
#include "support/FileTestSupport.h"

using namespace qv;
using namespace qv::test;

namespace {

constexpr int kVktRecordSize = 60;
const TFileSignature kVkt = FileSignature(0x0A);

class RecordingFileTest : public ::testing::Test {
 protected:
  QString Path(const QString& name) const { return dir_.filePath(name); }
  QTemporaryDir dir_;
};

// The 520-byte header of a recording of the window class with controller type byte
// `type`: "QVR", 01 00 00 00, the type byte, zeros.
QByteArray Header(uint8_t type) {
  QByteArray h = QByteArray("QVR\x01\x00\x00\x00", 7) + char(type);
  return h + QByteArray(520 - 8, '\0');
}

// Leaves a socket's entry at `path`, which no program listens on.
void MakeSocketFile(const QString& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, QFile::encodeName(path).constData(), sizeof address.sun_path - 1);
  const int s = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_EQ(bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  close(s);
}

QByteArray AsBytes(const std::vector<uint8_t>& v) {
  return QByteArray(reinterpret_cast<const char*>(v.data()), static_cast<qsizetype>(v.size()));
}

}  // namespace

TEST_F(RecordingFileTest, ThreeVktRecordsGiveTheSevenHundredByteFile) {
  const auto records = SampleRecords(3, kVktRecordSize);
  WriteRecordingFile(Path("a.qvd"), kVkt, records.data(), 3 * kVktRecordSize);

  const QByteArray bytes = ReadBytes(Path("a.qvd"));
  ASSERT_EQ(bytes.size(), 700);
  EXPECT_EQ(bytes.left(8), QByteArray("QVR\x01\x00\x00\x00\x0A", 8));
  EXPECT_EQ(bytes.mid(8, 512), QByteArray(512, '\0'));
  EXPECT_EQ(bytes.mid(520), AsBytes(records));                           // MarkFlags included
  EXPECT_EQ(bytes.mid(520 + 64, 4), QByteArray("\x01\x00\x00\x00", 4));  // record 1's marks
}

TEST_F(RecordingFileTest, EmptyRangeGivesTheHeaderAlone) {
  WriteRecordingFile(Path("e.qvd"), FileSignature(0x1E), nullptr, 0);
  EXPECT_EQ(ReadBytes(Path("e.qvd")), Header(0x1E));
}

TEST_F(RecordingFileTest, SignaturesOfTheFourWindowClasses) {
  for (uint8_t type : {0x0A, 0x14, 0x15, 0x1E}) {
    const TFileSignature s = FileSignature(type);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(s.data()), 8),
              QByteArray("QVR\x01\x00\x00\x00", 7) + static_cast<char>(type));
  }
}

TEST_F(RecordingFileTest, ReplacesAnExistingLongerFileWhole) {
  WriteBytes(Path("r.qvd"), QByteArray(5000, 'x'));
  const auto records = SampleRecords(2, kVktRecordSize);
  WriteRecordingFile(Path("r.qvd"), kVkt, records.data(), 120);
  EXPECT_EQ(ReadBytes(Path("r.qvd")), Header(0x0A) + AsBytes(records));
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{"r.qvd"});
}

// The save writes the new file beside and puts it in the FIFO's place, as over any
// other file; opening the FIFO itself would wait for a reader for ever.
TEST_F(RecordingFileTest, SavingOntoAFifoReplacesIt) {
  ASSERT_EQ(mkfifo(QFile::encodeName(Path("x.qvd")).constData(), 0666), 0);
  const auto records = SampleRecords(2, kVktRecordSize);
  const int rc = RunInChild([&] {
    alarm(5);
    WriteRecordingFile(Path("x.qvd"), kVkt, records.data(), 120);
    return 0;
  });
  ASSERT_EQ(rc, 0) << "failed, or still waiting after 5 s";  // the FIFO would hold the read below
  EXPECT_EQ(ReadBytes(Path("x.qvd")), Header(0x0A) + AsBytes(records));
}

TEST_F(RecordingFileTest, SavingWhatWasOpenedReproducesTheFile) {
  const auto records = SampleRecords(5, 44);
  WriteRecordingFile(Path("in.qvd"), FileSignature(0x14), records.data(), 5 * 44);

  std::vector<uint8_t> buffer(4096, 0xEE);
  TRecordingFileReader reader(Path("in.qvd"), FileSignature(0x14));
  const int32_t count = reader.ReadRecords(buffer.data(), 4096, 44);
  ASSERT_EQ(count, 5);
  WriteRecordingFile(Path("out.qvd"), FileSignature(0x14), buffer.data(), int64_t{count} * 44);
  EXPECT_EQ(ReadBytes(Path("out.qvd")), ReadBytes(Path("in.qvd")));
}

TEST(SaveKind, OnlyTheExtensionOfTheChosenNameDecides) {
  const struct {
    const char* name;
    TSaveKind kind;
  } cases[] = {
      {"/home/u/data.txt", TSaveKind::TextExport},
      {"/home/u/data.Txt", TSaveKind::TextExport},
      {"/home/u/DATA.TXT", TSaveKind::TextExport},
      {"/home/u/.txt", TSaveKind::TextExport},
      {"/home/u/data.txt.qvd", TSaveKind::RecordingFile},
      {"/home/u/data.text", TSaveKind::RecordingFile},
      {"/home/u/data.qvd", TSaveKind::RecordingFile},
      {"/home/u/data", TSaveKind::RecordingFile},
      {"/home/u.txt/data", TSaveKind::RecordingFile},
      {"/home/u/data.", TSaveKind::RecordingFile},
      {"/home/u/data.tx", TSaveKind::RecordingFile},
      {"/home/u/data.txt ", TSaveKind::RecordingFile},
      {"data.tXT", TSaveKind::TextExport},
  };
  for (const auto& c : cases) EXPECT_EQ(SaveKindOf(QString::fromUtf8(c.name)), c.kind) << c.name;
}

TEST_F(RecordingFileTest, FileOfAnotherWindowClassIsRefusedWithItsName) {
  const auto records = SampleRecords(2, 44);
  WriteRecordingFile(Path("e2.qvd"), FileSignature(0x14), records.data(), 88);
  try {
    TRecordingFileReader reader(Path("e2.qvd"), FileSignature(0x15));
    FAIL() << "opened";
  } catch (const EFileError& e) {
    EXPECT_EQ(e.Message(), "Файл " + Path("e2.qvd") + " имеет несовместимый формат данных!");
  }
}

TEST_F(RecordingFileTest, FilesShorterThanTheHeaderAreRefused) {
  // Too short for the signature, or a right signature with the header cut off: both
  // would otherwise give a negative record count.
  for (int size : {0, 1, 7, 8, 9, 100, 519}) {
    QByteArray bytes = Header(0x0A).left(size);
    WriteBytes(Path("s.qvd"), bytes);
    try {
      TRecordingFileReader reader(Path("s.qvd"), kVkt);
      ADD_FAILURE() << size << " bytes opened";
    } catch (const EFileError& e) {
      EXPECT_EQ(e.Message(), "Файл " + Path("s.qvd") + " имеет несовместимый формат данных!") << size;
    }
  }
  WriteBytes(Path("h.qvd"), Header(0x0A));
  std::vector<uint8_t> buffer(600);
  EXPECT_EQ(TRecordingFileReader(Path("h.qvd"), kVkt).ReadRecords(buffer.data(), 600, kVktRecordSize), 0);
}

// The message names the file, and the system's reason on a line of its own. The
// opens run with an ordinary user's rights, which root would pass the unreadable
// file by, and must end at once: an open that waits on the FIFO, which no program
// writes into, would wait for ever, and the alarm ends the child instead.
TEST_F(RecordingFileTest, FileThatCannotBeOpenedNamesItselfAndWhy) {
  WriteBytes(Path("locked.qvd"), Header(0x0A));
  chmod(QFile::encodeName(Path("locked.qvd")).constData(), 0);
  ASSERT_EQ(mkfifo(QFile::encodeName(Path("x.qvd")).constData(), 0666), 0);
  MakeSocketFile(Path("socket.qvd"));
  chmod(QFile::encodeName(dir_.path()).constData(), 0755);
  const struct {
    QString path, reason;
  } cases[] = {
      {Path("missing.qvd"), "Нет такого файла или папки"},
      {dir_.path(), "Это папка, а не файл"},
      {Path("locked.qvd"), "Нет прав доступа"},
      {Path("x.qvd"), "Это не обычный файл"},
      {Path("socket.qvd"), "Это не обычный файл"},
      {"/dev/null", "Это не обычный файл"},
  };
  for (const auto& c : cases) {
    const int rc = RunInChild([&] {
      alarm(5);
      if (geteuid() == 0 && setuid(65534) != 0) return 3;
      try {
        TRecordingFileReader reader(c.path, kVkt);
        return 1;
      } catch (const EFileError& e) {
        if (e.Message() == "Ошибка при открытии файла " + c.path + "\n" + c.reason) return 0;
        std::fprintf(stderr, "%s\n", qPrintable(e.Message()));
        return 2;
      }
    });
    EXPECT_EQ(rc, 0) << c.path.toStdString() << (rc == -1 ? ": still waiting after 5 s" : "");
  }
}

TEST_F(RecordingFileTest, IncompleteLastRecordIsLoadedButNotCounted) {
  const auto records = SampleRecords(3, kVktRecordSize);
  WriteBytes(Path("p.qvd"), Header(0x0A) + AsBytes(records).left(150));

  std::vector<uint8_t> buffer(1000, 0xEE);
  EXPECT_EQ(TRecordingFileReader(Path("p.qvd"), kVkt).ReadRecords(buffer.data(), 1000, kVktRecordSize), 2);
  EXPECT_EQ(std::memcmp(buffer.data(), records.data(), 150), 0);  // the 30 bytes of record 2 included
  EXPECT_EQ(buffer[150], 0xEE);
}

TEST_F(RecordingFileTest, LargerFileIsCutToWhatFitsWithTheRecordPastTheLast) {
  // 1000 bytes hold 16 whole records, but the graphs read the one past the last
  // loaded, so 15 are loaded. The vector is exactly the buffer: a read past it fails.
  const auto records = SampleRecords(40, kVktRecordSize);
  for (int n : {14, 15, 16, 17, 40}) {
    WriteBytes(Path("big.qvd"), Header(0x0A) + AsBytes(records).left(n * kVktRecordSize));
    std::vector<uint8_t> buffer(1000, 0xEE);
    const int32_t count = TRecordingFileReader(Path("big.qvd"), kVkt).ReadRecords(buffer.data(), 1000, 60);
    EXPECT_EQ(count, std::min(n, 15)) << n;
    EXPECT_EQ(std::memcmp(buffer.data(), records.data(), count * 60), 0) << n;
  }
}

TEST(LoadableRecords, OneLessThanTheWholeRecordsOfTheBuffer) {
  EXPECT_EQ(LoadableRecords(33554432, 60), 559239);
  EXPECT_EQ(LoadableRecords(33554432, 44), 762599);
  EXPECT_EQ(LoadableRecords(33554432, 100), 335543);
  EXPECT_EQ(LoadableRecords(33554432, 76), 441504);
  EXPECT_EQ(LoadableRecords(59, 60), 0);
}

TEST_F(RecordingFileTest, FileLargerThanTheRecordingBufferStaysInside) {
  constexpr int64_t kBuffer = 33554432;
  const QByteArray body(kBuffer + 5 * kVktRecordSize, '\x5A');
  WriteBytes(Path("huge.qvd"), Header(0x0A) + body);
  std::vector<uint8_t> buffer(kBuffer);
  EXPECT_EQ(TRecordingFileReader(Path("huge.qvd"), kVkt).ReadRecords(buffer.data(), kBuffer, kVktRecordSize), 559239);
  EXPECT_EQ(buffer.back(), 0x5A);
}
