#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace app {

// The files a user picks in an open-file dialog to be read (a project, photos, a background map, a track,
// mark templates, a survey picture): every such dialog is asked through these. A picked name that leads to
// something other than a regular file (a FIFO, whose open would wait for a writer; a device; a folder) is
// refused at once and told as 「ファイルを開けません」 with its name; it never reaches a reader. A name
// with nothing under it is given back: its reader says that it is missing, in its own words.

// One file: the path, or empty when the dialog was cancelled or the file refused.
QString PickFileToRead(QWidget* parent, const QString& caption, const QString& folder, const QString& filter);
// Several files: those that may be read, in the order picked (empty when cancelled or all were refused);
// the refused ones told in one message.
QStringList PickFilesToRead(QWidget* parent, const QString& caption, const QString& folder,
                            const QString& filter);

// Whether the path may be handed to a reader: a regular file (a link followed), or nothing at all.
bool MayReadPickedFile(const QString& path);
// What a refused file is told with: 「ファイルを開けません」, the names (at most a few, the rest counted) and
// why.
QString PickedFileRefusedText(const QStringList& paths);

}  // namespace app
