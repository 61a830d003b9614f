#pragma once

#include <QByteArray>

class QIODevice;

namespace fe {

// Reads at most `bound` bytes from `device`, by blocks: the buffer grows with what is read, so a small
// file read under a large bound takes no more memory than it holds. Stops at the end of the data or at
// an error (the device's error tells which).
QByteArray ReadUpTo(QIODevice& device, qint64 bound);

}  // namespace fe
