#pragma once
// The text export: a tab-separated table in code page 1251, a heading line and one
// line per record, every line ending with a TAB before CR LF.

#include <QString>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/FileError.h"
#include "graph/RecordingView.h"

namespace qv {

// Writes the export of `length` bytes of records (whole records of `recordSize`
// bytes) from `records`: the time of each record, then each column decoded and as
// fixed-point text of precision 6 with the column's decimals. `decimalSeparator` is in
// code page 1251. The text goes to a temporary file that replaces `fileName` only
// once it is complete; throws CreateFileError, with any existing file left as it was.
void WriteTextExport(const QString& fileName, std::span<const TExportColumn> columns, int32_t recordSize,
                     const uint8_t* records, int64_t length, std::string_view decimalSeparator);

// The user's decimal separator in code page 1251; a full stop when it has no form there.
std::string ExportDecimalSeparator();

}  // namespace qv
