#include "core/TextExport.h"

#include <QSaveFile>
#include <QStringEncoder>
#include <cstring>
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

// The text of one column's values. A value depends on the raw value alone, so the
// text of each 8- and 16-bit raw value is formatted once, when it first occurs, and
// copied from then on: a recording repeats few distinct values per column.
class TColumnText {
 public:
  TColumnText(const TExportColumn& column, std::string_view separator)
      : column_(column), separator_(separator), keyBits_(KeyBits(column.ValueType)) {
    if (keyBits_ > 0) {
      start_.assign(size_t{1} << keyBits_, kNotYet);
      length_.resize(start_.size());
    }
  }

  // Appends the text of the column's value in `record` at `out`; returns the end.
  char* Append(const uint8_t* record, char* out) {
    if (keyBits_ == 0) return out + Format(record, out);
    const uint32_t key = Key(record + static_cast<uint16_t>(column_.Offset));
    if (start_[key] == kNotYet) {
      start_[key] = static_cast<uint32_t>(text_.size());
      char buf[kFixedTextMax];
      length_[key] = static_cast<uint8_t>(Format(record, buf));
      text_.insert(text_.end(), buf, buf + length_[key]);
    }
    std::memcpy(out, text_.data() + start_[key], length_[key]);
    return out + length_[key];
  }

 private:
  static constexpr uint32_t kNotYet = UINT32_MAX;

  // Width of the raw value; 0 for the 32-bit types, which are formatted every time.
  static int KeyBits(int32_t valueType) {
    switch (valueType) {
      case 2:
      case 3:
      case 7:
      case 8: return 16;
      case 4:
      case 5: return 0;
      default: return 8;
    }
  }
  uint32_t Key(const uint8_t* p) const {
    switch (column_.ValueType) {
      case 2:
      case 3: return static_cast<uint32_t>(p[0] | (p[1] << 8));
      case 7:
      case 8: return static_cast<uint32_t>((p[0] << 8) | p[1]);
      default: return p[0];
    }
  }
  int Format(const uint8_t* record, char* out) const {
    return FormatFixed(DecodeValue(record, column_), 6, column_.Decimals, separator_, out);
  }

  const TExportColumn& column_;
  std::string_view separator_;
  int keyBits_;
  std::vector<uint32_t> start_;  // per raw value: where its text begins in text_
  std::vector<uint8_t> length_;
  std::vector<char> text_;
};

void WriteAll(QSaveFile& file, const QString& fileName, const char* data, int64_t size) {
  if (size > 0 && file.write(data, size) != size) throw CreateFileError(fileName, FailedFileErrno(fileName));
}

}  // namespace

void WriteTextExport(const QString& fileName, std::span<const TExportColumn> columns, int32_t recordSize,
                     const uint8_t* records, int64_t length, std::string_view decimalSeparator) {
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
    throw CreateFileError(fileName, FailedFileErrno(fileName));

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
  std::vector<TColumnText> texts;
  texts.reserve(columns.size());
  for (const TExportColumn& c : columns) texts.emplace_back(c, decimalSeparator);
  const int64_t count = length / recordSize;
  for (int64_t k = 0; k < count; ++k) {
    const uint8_t* record = records + k * recordSize;
    p += FormatMsTime(TimeMsOf(record), p);
    *p++ = '\t';
    for (TColumnText& t : texts) {
      p = t.Append(record, p);
      *p++ = '\t';
    }
    *p++ = '\r';
    *p++ = '\n';
    if (p >= blockEnd) {
      WriteAll(file, fileName, begin, p - begin);
      p = begin;
    }
  }
  WriteAll(file, fileName, begin, p - begin);
  if (!file.commit()) throw CreateFileError(fileName, FailedFileErrno(fileName));
}

std::string ExportDecimalSeparator() {
  bool ok = false;
  const QByteArray sep = Cp1251(UserDecimalSeparator(), &ok);
  if (!ok || sep.isEmpty() || sep.size() > 4) return ".";
  return sep.toStdString();
}

}  // namespace qv
