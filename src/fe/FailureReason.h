#pragma once

#include <QString>

namespace fe {

// One sentence for the user that says why a file or folder could not be written or read, from the
// system's error number (errno): a full disk, a quota, a file-size limit, no permission, a read-only
// place, a missing folder, ... Any other number is named with the system's own text. Empty for 0.
QString SystemErrorReason(int code);

}  // namespace fe
