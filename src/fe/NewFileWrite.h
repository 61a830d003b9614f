#pragma once

#include <QByteArray>
#include <QString>

#include "fe/HeldRemoval.h"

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
// When given, `errorCode` receives the system's error number of a failure (EEXIST for kExists; ENOSPC,
// EFBIG, ... for kFailed).
NewFileWrite WriteNewFile(const QString& path, const QByteArray& bytes, int* errorCode = nullptr);

// Writes the bytes as WriteNewFile does, into the folder held open (a name without '/'): the file lands in
// that very folder even when its path has been given to a link or to another folder meanwhile, and a link
// planted under the name is never followed. kFailed for a folder not held.
NewFileWrite WriteNewFileIn(const HeldFolder& folder, const QByteArray& name, const QByteArray& bytes,
                            int* errorCode = nullptr);

// Copies the source, a regular file (opened as fe::OpenRegularForReading opens, never waiting on a FIFO),
// into a file that must not exist yet, as WriteNewFile writes one. kFailed, with nothing left under the
// target's name, when the source cannot be read or the target not written.
NewFileWrite CopyToNewFile(const QString& source, const QString& target, int* errorCode = nullptr);

// Writes the bytes to a new file of the folder (given with its trailing '/') named prefix, sixteen random
// hexadecimal digits and suffix, as WriteNewFile does: never through a name that exists, nor through a
// link planted under it. Its path, or empty when no file could be written.
QString WriteUniqueNewFile(const QString& folder, const QString& prefix, const QString& suffix,
                           const QByteArray& bytes);

// Moves a file unless the destination exists (then false, the source left in place): a file is never
// put over another, nor over a link.
bool MoveFileNoReplace(const QString& from, const QString& to);

// Sets a damaged file of the program's own aside, so that the program goes on with its defaults and the
// file is kept for whoever wants to look at it: renamed, in its folder, to "<name>.damaged-<date>-<time>"
// (a number added when that is taken), never over another file. Its new path, or empty when it could not
// be renamed.
QString SetAsideDamagedFile(const QString& path);

}  // namespace fe
