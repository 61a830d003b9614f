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

// Writes the bytes to a file that must not exist yet, created as any new file is (0666 less the umask),
// through the page cache: the write returns as soon as the bytes are in memory, and the disk takes them
// while the caller goes on (a batch import flushes in the background as it runs). Durability is the
// caller's: nothing is flushed.
NewFileWrite WriteNewFile(const QString& path, const QByteArray& bytes);

// Writes the bytes to a new file of the folder (given with its trailing '/') named prefix, sixteen random
// hexadecimal digits and suffix, as WriteNewFile does: never through a name that exists, nor through a
// link planted under it. Its path, or empty when no file could be written.
QString WriteUniqueNewFile(const QString& folder, const QString& prefix, const QString& suffix,
                           const QByteArray& bytes);

// Moves a file unless the destination exists (then false, the source left in place): a file is never
// put over another, nor over a link.
bool MoveFileNoReplace(const QString& from, const QString& to);

}  // namespace fe
