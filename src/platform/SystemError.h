#pragma once
// The system's reason for a failed call, in the words that the program's messages use.

#include <QString>

namespace qv {

// The reason that the error number `err` stands for: our own words for the refusals a
// user can mend (no permission, a read-only file system, a full device, a missing file
// or folder, a folder in place of a file), the system's own words for any other.
QString SystemErrorText(int err);

}  // namespace qv
