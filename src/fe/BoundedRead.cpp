#include "fe/BoundedRead.h"

#include <QIODevice>
#include <algorithm>

namespace fe {

QByteArray ReadUpTo(QIODevice& device, qint64 bound)
{
    QByteArray bytes;
    // A file's size is known at once; the reserve makes its read one copy.
    if (!device.isSequential())
        bytes.reserve(std::clamp<qint64>(device.size() - device.pos() + 1, 0, bound));
    char block[64 * 1024];
    while (bytes.size() < bound) {
        const qint64 got = device.read(block, std::min<qint64>(sizeof block, bound - bytes.size()));
        if (got <= 0)
            break;
        bytes.append(block, got);
    }
    return bytes;
}

}  // namespace fe
