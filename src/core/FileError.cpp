/*
 * Builds the exceptions for failed file commands: a sentence naming the file and, for a non-zero
 * error number, the system's reason on a second line, its first letter capitalised.
 * FailedFileErrno supplies that number, so it runs before the message is built.
 */
#include "core/FileError.h"

#include <QFileInfo>
#include <cerrno>

#include "platform/SystemError.h"

namespace qv {

namespace {

QString WithReason(const QString& text, int err) {
  if (err == 0) return text;
  QString reason = SystemErrorText(err);
  if (!reason.isEmpty()) reason[0] = reason[0].toUpper();
  return text + QLatin1Char('\n') + reason;
}

}  // namespace

EFileError CreateFileError(const QString& fileName, int err) {
  return EFileError(WithReason(QStringLiteral("Ошибка при создании файла %1").arg(fileName), err));
}

EFileError OpenFileError(const QString& fileName, int err) {
  return EFileError(WithReason(QStringLiteral("Ошибка при открытии файла %1").arg(fileName), err));
}

EFileError FileFormatError(const QString& fileName) {
  return EFileError(QStringLiteral("Файл %1 имеет несовместимый формат данных!").arg(fileName));
}

int FailedFileErrno(const QString& fileName) {
  // Copied first, because the QFileInfo query below makes system calls that may overwrite errno.
  const int err = errno;
  return QFileInfo(fileName).isDir() ? EISDIR : err;
}

}  // namespace qv
