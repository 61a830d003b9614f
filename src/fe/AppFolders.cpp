#include "fe/AppFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <mutex>

namespace fe {
namespace {

std::mutex g_mutex;
QString g_override;

// Where the installed layout puts its parts below the prefix.
const QString kInstalledProgramFolder = QStringLiteral("bin/");
const QString kInstalledToolFolder = QStringLiteral("lib/kelvor/");
const QString kInstalledDataFolder = QStringLiteral("share/kelvor/");

QString WithSlash(QString folder)
{
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

bool IsWritableFolder(const QString& folder)
{
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable();
}

// The data is recognised by its Systems/ folder, which every copy of the program ships.
bool HoldsShippedData(const QString& folder)
{
    return QFileInfo(folder + QStringLiteral("Systems")).isDir();
}

// The prefix of the installed layout the executable's folder belongs to, or an empty text.
QString InstalledPrefixOf(const QString& exeFolder)
{
    for (const QString& part : {kInstalledProgramFolder, kInstalledToolFolder}) {
        if (exeFolder.endsWith(u'/' + part))
            return exeFolder.left(exeFolder.size() - part.size());
    }
    return QString();
}

// True when the executable runs from an installed layout whose data folder exists and the data does
// not lie beside it.
bool RunsInstalled(const QString& exeFolder)
{
    const QString prefix = InstalledPrefixOf(exeFolder);
    return !HoldsShippedData(exeFolder) && !prefix.isEmpty() &&
           HoldsShippedData(prefix + kInstalledDataFolder);
}

}  // namespace

QString GetExeFolder()
{
    QString folder = QCoreApplication::applicationDirPath();
    if (folder.isEmpty())
        folder = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2);
    return WithSlash(folder);
}

QString ShippedFolderFor(const QString& exeFolder)
{
    return RunsInstalled(exeFolder) ? InstalledPrefixOf(exeFolder) + kInstalledDataFolder : exeFolder;
}

QString ToolFolderFor(const QString& exeFolder)
{
    return RunsInstalled(exeFolder) ? InstalledPrefixOf(exeFolder) + kInstalledToolFolder : exeFolder;
}

QString GetShippedFolder()
{
    return ShippedFolderFor(GetExeFolder());
}

QString GetToolFolder()
{
    return ToolFolderFor(GetExeFolder());
}

QString GetProjectStartFolder()
{
    const QString exe = GetExeFolder();
    return RunsInstalled(exe) ? WithSlash(QDir::homePath()) : exe;
}

QString GetWritableFolder()
{
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!g_override.isEmpty())
            return g_override;
    }
    const QString exe = GetExeFolder();
    if (!RunsInstalled(exe) && IsWritableFolder(exe))
        return exe;
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(data);
    return WithSlash(data);
}

void SetWritableFolder(const QString& folder)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_override = folder.isEmpty() ? QString() : WithSlash(folder);
}

}  // namespace fe
