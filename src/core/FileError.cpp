#include "core/FileError.h"

namespace qv {

EFileError CreateFileError(const QString& fileName) {
  return EFileError(QStringLiteral("Ошибка при создании файла %1").arg(fileName));
}

EFileError OpenFileError(const QString& fileName) {
  return EFileError(QStringLiteral("Ошибка при открытии файла %1").arg(fileName));
}

EFileError FileFormatError(const QString& fileName) {
  return EFileError(QStringLiteral("Файл %1 имеет несовместимый формат данных!").arg(fileName));
}

}  // namespace qv
