#pragma once

namespace fe {

// Makes a write past the file-size limit (ulimit -f) fail as a write (EFBIG) instead of ending the process
// by SIGXFSZ: the signal is ignored for the whole process, once. The program's writers call it before
// they write, so that a file that cannot be written whole is refused and removed like any failed write.
void IgnoreFileSizeSignal();

}  // namespace fe
