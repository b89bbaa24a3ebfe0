/*
 * Turns an error number into a phrase for a message, falling back on the C library's text for
 * numbers that have no phrase here.
 */
#include "platform/SystemError.h"

#include <cerrno>
#include <cstring>

namespace qv {

QString SystemErrorText(int err) {
  switch (err) {
    case EACCES:
    case EPERM: return QStringLiteral("нет прав доступа");
    case EROFS: return QStringLiteral("файловая система только для чтения");
    case ENOSPC: return QStringLiteral("нет места на устройстве");
    case ENOENT: return QStringLiteral("нет такого файла или папки");
    case EISDIR: return QStringLiteral("это папка, а не файл");
    case kNotRegularFile: return QStringLiteral("это не обычный файл");
    // strerror answers in the locale's encoding, hence fromLocal8Bit.
    default: return QString::fromLocal8Bit(std::strerror(err));
  }
}

}  // namespace qv
