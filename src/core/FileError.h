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
// `err` is the system's error number of the call that failed; its reason follows on a
// line of its own (none for 0).
EFileError CreateFileError(const QString& fileName, int err);
// "Ошибка при открытии файла %s": the file cannot be opened or read; `err` as above.
EFileError OpenFileError(const QString& fileName, int err);
// "Файл %s имеет несовместимый формат данных!": not a recording of this window class.
EFileError FileFormatError(const QString& fileName);

// The system's error number behind a call of QFile or QSaveFile on `fileName` that
// has just failed; call it before anything else can change errno. Qt leaves errno as
// the failing system call set it, except that it refuses a folder by itself.
int FailedFileErrno(const QString& fileName);

}  // namespace qv
