#pragma once

#include <QByteArray>
#include <QString>

namespace fe {

enum class NewFileWrite
{
    kWritten,  // the file holds the bytes (not yet flushed)
    kExists,   // something has the name already; nothing was touched
    kFailed,   // nothing is left under the name
};

// Writes the bytes to a file that must not exist yet, created as any new file is (0666 less the umask).
// A file of a megabyte or more is written past the page cache where the file system allows it: a photo
// copied into a project is written once and not read again soon, and copying it through the cache costs
// more than the write and crowds out files that are read. Its last part below a block, and any file
// system that refuses direct writes, goes through the cache. Durability is the caller's: nothing is flushed.
NewFileWrite WriteNewFile(const QString& path, const QByteArray& bytes);

}  // namespace fe
