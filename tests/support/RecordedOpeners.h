#pragma once

// For as long as it lives: the program's writable folder is the given one, without a profile of the frame
// in it, and the files and folders the program would open are recorded in `opened` instead.

#include <QFile>
#include <QString>
#include <QStringList>

#include "app/FolderOpener.h"
#include "app/frame/Profile.h"
#include "fe/AppFolders.h"

struct RecordedOpeners
{
    explicit RecordedOpeners(const QString& writableFolder)
    {
        fe::SetWritableFolder(writableFolder);
        QFile::remove(app::ProfilePath());
        app::SetFileOpener([this](const QString& path) {
            opened.append(path);
            return true;
        });
        app::SetFolderOpener([this](const QString& folder) {
            opened.append(folder);
            return true;
        });
    }
    ~RecordedOpeners()
    {
        app::SetFileOpener({});
        app::SetFolderOpener({});
        fe::SetWritableFolder(m_writable);
    }
    RecordedOpeners(const RecordedOpeners&) = delete;
    RecordedOpeners& operator=(const RecordedOpeners&) = delete;

    QStringList opened;

private:
    const QString m_writable = fe::GetWritableFolder();
};
