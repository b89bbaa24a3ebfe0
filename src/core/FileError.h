#pragma once
// The error that the file commands raise: it carries the message the window shows
// through the standard error display (GuardedHandler), naming the full file name.

#include <QString>
#include <stdexcept>

namespace qv {

class EFileError : public std::runtime_error {
 public:
  explicit EFileError(const QString& message) : std::runtime_error(message.toStdString()) {}
  QString Message() const { return QString::fromUtf8(what()); }
};

// "Ошибка при создании файла %s": the file cannot be created or written completely.
EFileError CreateFileError(const QString& fileName);
// "Ошибка при открытии файла %s": the file cannot be opened or read.
EFileError OpenFileError(const QString& fileName);
// "Файл %s имеет несовместимый формат данных!": not a recording of this window class.
EFileError FileFormatError(const QString& fileName);

}  // namespace qv
