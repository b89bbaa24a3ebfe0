#include "core/RecordingFile.h"

#include <QSaveFile>
#include <algorithm>
#include <cstring>

#include "platform/RegularFile.h"

namespace qv {

TSaveKind SaveKindOf(const QString& fileName) {
  const qsizetype nameStart = fileName.lastIndexOf(QLatin1Char('/')) + 1;
  const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
  if (dot < nameStart) return TSaveKind::RecordingFile;
  const QStringView ext = QStringView(fileName).mid(dot);
  static constexpr char16_t kTxt[] = u".TXT";
  if (ext.size() != 4) return TSaveKind::RecordingFile;
  for (int i = 0; i < 4; ++i) {
    char16_t c = ext[i].unicode();
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    if (c != kTxt[i]) return TSaveKind::RecordingFile;
  }
  return TSaveKind::TextExport;
}

void WriteRecordingFile(const QString& fileName, const TFileSignature& signature, const uint8_t* records,
                        int64_t length) {
  // Unbuffered: the header and the range go to the file as two writes.
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
    throw CreateFileError(fileName, FailedFileErrno(fileName));
  char header[kFileHeaderSize] = {};
  std::memcpy(header, signature.data(), signature.size());
  if (file.write(header, kFileHeaderSize) != kFileHeaderSize)
    throw CreateFileError(fileName, FailedFileErrno(fileName));
  if (length > 0 && file.write(reinterpret_cast<const char*>(records), length) != length)
    throw CreateFileError(fileName, FailedFileErrno(fileName));
  // Until commit the old file stays untouched; a failed write leaves it as it was.
  if (!file.commit()) throw CreateFileError(fileName, FailedFileErrno(fileName));
}

TRecordingFileReader::TRecordingFileReader(const QString& fileName, const TFileSignature& signature)
    : fileName_(fileName) {
  if (const int err = OpenRegularFile(file_, fileName_)) throw OpenFileError(fileName_, err);
  char header[kFileHeaderSize];
  const qint64 got = file_.read(header, kFileHeaderSize);
  if (got < 0) throw OpenFileError(fileName_, FailedFileErrno(fileName_));
  if (got < kFileSignatureSize || std::memcmp(header, signature.data(), signature.size()) != 0)
    throw FileFormatError(fileName_);
  // A cut-off header would give a negative record count: not a usable recording.
  if (got < kFileHeaderSize) throw FileFormatError(fileName_);
}

int64_t TRecordingFileReader::RecordsInFile(int32_t recordSize) const {
  return std::max<int64_t>(0, file_.size() - kFileHeaderSize) / recordSize;
}

int32_t TRecordingFileReader::ReadRecords(uint8_t* buffer, int64_t capacity, int32_t recordSize) {
  const int64_t body = std::max<int64_t>(0, file_.size() - kFileHeaderSize);
  const int64_t wanted = std::min(body, capacity);
  const qint64 got = wanted > 0 ? file_.read(reinterpret_cast<char*>(buffer), wanted) : 0;
  if (got < 0) throw OpenFileError(fileName_, FailedFileErrno(fileName_));
  // Counted from what was read, not from the size: a file that shrank in between
  // must not pass the buffer's older bytes off as its records.
  return static_cast<int32_t>(std::min<int64_t>(got / recordSize, LoadableRecords(capacity, recordSize)));
}

}  // namespace qv
