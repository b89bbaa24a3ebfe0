#pragma once
// The recording file: the window class's eight-byte signature, 512 zero bytes, then
// the sample records byte for byte as they lie in the recording buffer. The record
// count is not stored; it follows from the file size.

#include <QFile>
#include <QString>
#include <array>
#include <cstdint>

#include "core/FileError.h"

namespace qv {

constexpr int kFileSignatureSize = 8;
constexpr int kFileHeaderSize = 520;

using TFileSignature = std::array<uint8_t, kFileSignatureSize>;

// "QVR", 0x01, three zero bytes, the controller type byte of the window class.
constexpr TFileSignature FileSignature(uint8_t controllerType) {
  return {'Q', 'V', 'R', 0x01, 0x00, 0x00, 0x00, controllerType};
}

// What a save writes for a chosen name: its extension (from the last full stop of the
// last path component) compared with ".TXT" in ASCII letters of any case.
enum class TSaveKind { RecordingFile, TextExport };
TSaveKind SaveKindOf(const QString& fileName);

// Writes header and records (`length` bytes from `records`) with two writes into a
// temporary file that replaces `fileName` only once it is complete. Throws
// CreateFileError, with any existing file left as it was.
void WriteRecordingFile(const QString& fileName, const TFileSignature& signature, const uint8_t* records,
                        int64_t length);

// Opening in two steps, so that the caller knows whether its buffer was touched:
// the constructor opens the file and checks the header, ReadRecords fills the buffer.
class TRecordingFileReader {
 public:
  // Throws OpenFileError when the file cannot be opened or read or is not a regular
  // file (a FIFO is refused, not waited on), FileFormatError when its first eight bytes
  // are not `signature` or it is shorter than the header.
  TRecordingFileReader(const QString& fileName, const TFileSignature& signature);

  // Reads the records with one read straight into `buffer` (`capacity` bytes) and
  // returns how many whole records were read. The graphs read the record one past the
  // loaded ones, so at most capacity / recordSize - 1 are loaded; the rest of a larger
  // file is left out. Throws OpenFileError on a read error; the buffer then holds
  // an unknown part of the file.
  int32_t ReadRecords(uint8_t* buffer, int64_t capacity, int32_t recordSize);
  // The whole records that the file holds after its header.
  int64_t RecordsInFile(int32_t recordSize) const;

 private:
  QString fileName_;
  QFile file_;
};

// Records that fit a buffer of `capacity` bytes with room for the one past the last.
constexpr int32_t LoadableRecords(int64_t capacity, int32_t recordSize) {
  const int64_t whole = capacity / recordSize;
  return whole > 0 ? static_cast<int32_t>(whole - 1) : 0;
}

}  // namespace qv
