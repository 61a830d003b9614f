#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include "fe/BackgroundRemoval.h"

// A temporary folder for one test, removed with the object. path() ends without '/'.
class TempFolder
{
public:
    TempFolder() = default;
    // A folder handed to the background removal inside this one (a report's picture folder) is gone
    // first: removed by both at once, the folder was left behind.
    ~TempFolder() { fe::WaitForRemovals(); }
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return QDir(m_dir.path()).filePath(name); }
    bool isValid() const { return m_dir.isValid(); }

private:
    QTemporaryDir m_dir;
};
