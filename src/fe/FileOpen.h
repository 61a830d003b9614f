#pragma once

#include <QString>
#include <cstdio>

class QFile;

#include "fe/AtomicSave.h"

namespace fe {

// Encodings the file family supports: 0 (plain) and 1 (UTF-8 with a byte-order mark).
inline bool IsSupportedEncoding(int encoding)
{
    return encoding != 2 && encoding != 3;
}

// Opens an existing regular file for reading, without waiting: the descriptor, or -1 when it cannot.
// Anything else is refused at once: folders, FIFOs (whose open would wait for a writer), devices (a link
// to /dev/zero would be read for ever) and sockets. The descriptor reads blocking, as a file does.
int OpenRegularForReading(const QString& fileName);

// Opens an existing regular file for reading bytes; null when it cannot (OpenRegularForReading).
std::FILE* OpenForReading(const QString& fileName);

// Opens an existing regular file for reading into `file`, which owns the descriptor then and keeps
// `fileName` as its name; false, with `file` closed, when it cannot (OpenRegularForReading).
bool OpenForReading(QFile& file, const QString& fileName);

// Whether nothing is at the path, or a regular file (a link is followed); asked without opening the file,
// for readers that take a name only (QSettings), before they are given it.
bool IsRegularOrAbsent(const QString& fileName);

// What is under the name of a file the program reads on its own (a settings file), asked without opening
// it (a link is followed). A file larger than the most its reader takes is damaged (a broken disk, a
// runaway copy), as is anything but a regular file: its reader uses its defaults instead.
enum class OwnFileState
{
    Absent,
    Usable,      // a regular file of at most the bound
    NotRegular,  // a FIFO, a device, a folder, ...
    TooLarge,    // a regular file over the bound
};
OwnFileState CheckOwnFile(const QString& fileName, qint64 maxBytes);
// Whether the reader may be given the name: absent, or usable.
inline bool MayReadOwnFile(const QString& fileName, qint64 maxBytes)
{
    const OwnFileState state = CheckOwnFile(fileName, maxBytes);
    return state == OwnFileState::Absent || state == OwnFileState::Usable;
}

// Closes the stream. The pointer becomes null even when the close fails: the stream is gone
// either way, and closing it again would be undefined.
bool CloseStream(std::FILE*& stream);

// Starts a writer's file (atomic replace); false when one is started, the encoding is not
// supported or the file cannot be made.
bool OpenWriter(AtomicSave& save, const QString& fileName, int encoding);

// For the destructor of a writer: a file that was never closed is dropped, the old file stays.
void DropUnclosed(AtomicSave& save, const char* writer);

// Passes over a leading UTF-8 byte-order mark; otherwise leaves the stream at its start.
void SkipByteOrderMark(std::FILE* stream);

}  // namespace fe
