/*
 * Turns raw records into a tab-separated text table, one row per record, with the time first and
 * then each column's decoded value. Headings are encoded as windows-1251, while the decimal
 * separator is copied in as ready-made bytes; ExportDecimalSeparator supplies one in that same
 * encoding. Rows collect in a single buffer that is flushed block by block, and a failed open,
 * write or commit throws.
 */
#include "diag/TextExport.h"

#include <QSaveFile>
#include <QStringEncoder>
#include <vector>

#include "graph/NumberFormat.h"
#include "graph/TimeText.h"

namespace qv {

namespace {

constexpr int64_t kBlockSize = 1 << 20;  // text is handed to the file in blocks of about this size

QByteArray Cp1251(const QString& text, bool* ok = nullptr) {
  QStringEncoder encoder("windows-1251");
  QByteArray bytes = encoder(text);
  if (ok) *ok = !encoder.hasError();
  return bytes;
}

uint32_t TimeMsOf(const uint8_t* record) {
  const uint8_t* p = record + kRecordTimeOffset;
  // The time is stored low byte first: bytes 10 27 00 00 (hex) give 10000 ms.
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

void WriteAll(QSaveFile& file, const QString& fileName, const char* data, int64_t size) {
  if (size > 0 && file.write(data, size) != size) throw CreateFileError(fileName);
}

}  // namespace

void WriteTextExport(const QString& fileName, std::span<const TExportColumn> columns, int32_t recordSize,
                     const uint8_t* records, int64_t length, std::string_view decimalSeparator) {
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) throw CreateFileError(fileName);

  QByteArray heading("H:MM:SS.ms\t");
  for (const TExportColumn& c : columns) heading += Cp1251(QString::fromUtf8(c.Name)) + '\t';
  heading += "\r\n";
  WriteAll(file, fileName, heading.constData(), heading.size());

  // One buffer for the whole export: lines are appended until a block is full, with
  // room kept for one more line of the longest texts.
  const int64_t lineMax = kMsTimeTextMax + 1 + static_cast<int64_t>(columns.size()) * (kFixedTextMax + 1) + 2;
  std::vector<char> buffer(static_cast<size_t>(kBlockSize + lineMax));
  char* const begin = buffer.data();
  char* const blockEnd = begin + kBlockSize;
  char* p = begin;
  // The division drops an incomplete record at the end; recordSize must not be zero.
  const int64_t count = length / recordSize;
  for (int64_t k = 0; k < count; ++k) {
    const uint8_t* record = records + k * recordSize;
    p += FormatMsTime(TimeMsOf(record), p);
    *p++ = '\t';
    for (const TExportColumn& c : columns) {
      p += FormatFixed(DecodeValue(record, c), 6, c.Decimals, decimalSeparator, p);
      *p++ = '\t';
    }
    *p++ = '\r';
    *p++ = '\n';
    // Tested only after a whole line, so a line may run past blockEnd into the lineMax reserve.
    if (p >= blockEnd) {
      WriteAll(file, fileName, begin, p - begin);
      p = begin;
    }
  }
  WriteAll(file, fileName, begin, p - begin);
  // QSaveFile replaces the target only here; an exception before this leaves an existing file as
  // it was.
  if (!file.commit()) throw CreateFileError(fileName);
}

std::string ExportDecimalSeparator() {
  bool ok = false;
  const QByteArray sep = Cp1251(UserDecimalSeparator(), &ok);
  // A separator that windows-1251 cannot express, or an empty or long one, gives way to a point.
  if (!ok || sep.isEmpty() || sep.size() > 4) return ".";
  return sep.toStdString();
}

}  // namespace qv
