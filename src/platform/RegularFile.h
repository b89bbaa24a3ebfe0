#pragma once
// Opening a file that the user chose, for reading, without waiting on what is not a
// regular file: the open of a FIFO waits until some program opens it for writing, and
// a device's may wait as well.

#include <QFile>

namespace qv {

// Opens `file` on `path` for unbuffered reading when `path` names a regular file and
// returns 0. Otherwise returns the reason as an error number for SystemErrorText: the
// system's, EISDIR for a folder, kNotRegularFile for a FIFO, a device or a socket.
int OpenRegularFile(QFile& file, const QString& path);

}  // namespace qv
