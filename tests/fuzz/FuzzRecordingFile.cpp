// The recording-file reader of the four window classes against any file: a foreign or
// short header, a file that ends inside a record, one longer than the buffer.

#include <QString>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/FileError.h"
#include "core/Profile.h"
#include "core/RecordingFile.h"

using namespace qv;

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

const TControllerProfile& ProfileOf(uint8_t pick) {
  switch (pick % 4) {
    case 0: return ProfileVKT();
    case 1: return ProfileMP7E2();
    case 2: return ProfileMP7E3();
    default: return ProfileM797E2();
  }
}

}  // namespace

// The first byte picks the window class, whether the file starts with that class's
// own header (so that the records are reached) and how many records the buffer holds.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QTemporaryDir dir;
  static const QString name = dir.filePath(QStringLiteral("fuzz.qvr"));
  if (size == 0) return 0;
  const TControllerProfile& profile = ProfileOf(data[0]);
  const TFileSignature signature = FileSignature(profile.FileTypeByte);
  std::vector<uint8_t> file;
  if (data[0] & 4) {
    file.assign(signature.begin(), signature.end());
    file.resize(kFileHeaderSize);
  }
  file.insert(file.end(), data + 1, data + size);
  {
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(name.toLocal8Bit().constData(), "wb"), std::fclose);
    Check(f && std::fwrite(file.data(), 1, file.size(), f.get()) == file.size());
  }
  const int64_t capacity = int64_t{profile.RecordSize} * ((data[0] >> 3) % 8);
  std::vector<uint8_t> buffer(static_cast<size_t>(capacity) + 1, 0xA5);
  try {
    TRecordingFileReader reader(name, signature);
    const int32_t records = reader.ReadRecords(buffer.data(), capacity, profile.RecordSize);
    const int64_t whole = (static_cast<int64_t>(file.size()) - kFileHeaderSize) / profile.RecordSize;
    Check(records >= 0 && records <= LoadableRecords(capacity, profile.RecordSize) && records <= whole);
    Check(buffer[static_cast<size_t>(capacity)] == 0xA5);  // nothing written past the buffer
  } catch (const EFileError&) {
    // A file of another class or too short is refused; that is all it may do.
  }
  return 0;
}
