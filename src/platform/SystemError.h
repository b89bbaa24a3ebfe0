#pragma once
// The system's reason for a failed call, in the words that the program's messages use.

#include <QString>

namespace qv {

// Not one of the system's error numbers: the file is not a regular one (a FIFO, a
// device, a socket), which no call reports by itself.
constexpr int kNotRegularFile = -1;

// The reason that the error number `err` stands for: our own words for the refusals a
// user can mend (no permission, a read-only file system, a full device, a missing file
// or folder, a folder or another kind of file in place of a regular file), the
// system's own words for any other.
QString SystemErrorText(int err);

}  // namespace qv
