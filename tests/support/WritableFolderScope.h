#pragma once

#include <QString>

#include "fe/AppFolders.h"

// Points the program's writable folder somewhere for one test or case, and back at the end.
class WritableFolderScope
{
public:
    explicit WritableFolderScope(const QString& folder) : m_before(fe::GetWritableFolder())
    {
        fe::SetWritableFolder(folder);
    }
    ~WritableFolderScope() { fe::SetWritableFolder(m_before); }
    WritableFolderScope(const WritableFolderScope&) = delete;
    WritableFolderScope& operator=(const WritableFolderScope&) = delete;

private:
    QString m_before;
};
