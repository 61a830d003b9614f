#include "fe/AppFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <mutex>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace fe {
namespace {

std::mutex g_mutex;
QString g_override;

// Where the installed layout puts its parts below the prefix.
const QString kInstalledProgramFolder = QStringLiteral("bin/");
const QString kInstalledToolFolder = QStringLiteral("lib/kelvor/");
const QString kInstalledDataFolder = QStringLiteral("share/kelvor/");
// The name of the program's own folder in the user's data folder.
const QString kProgramFolderName = QStringLiteral("kelvor/");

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

// The home folder of the account the process runs as, from the account database.
QString AccountHomeFolder()
{
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
        return QString();
    const QString home = QFile::decodeName(found->pw_dir);
    return QDir::isAbsolutePath(home) ? home : QString();
}

// The value of the environment variable when it names an absolute path, else an empty text.
QString AbsoluteVariable(const char* name)
{
    const QString value = qEnvironmentVariable(name);
    return QDir::isAbsolutePath(value) ? value : QString();
}

}  // namespace

QString HomeFolder()
{
    const QString home = AbsoluteVariable("HOME");
    return QDir::cleanPath(home.isEmpty() ? AccountHomeFolder() : home);
}

void SettleHomeVariable()
{
    if (!AbsoluteVariable("HOME").isEmpty())
        return;
    const QString home = AccountHomeFolder();
    if (!home.isEmpty())
        qputenv("HOME", QFile::encodeName(QDir::cleanPath(home)));
}

QString UserDataFolder()
{
    const QString data = AbsoluteVariable("XDG_DATA_HOME");
    if (!data.isEmpty())
        return WithSlash(QDir::cleanPath(data)) + kProgramFolderName;
    const QString home = HomeFolder();
    if (home.isEmpty())
        return QString();
    return WithSlash(home) + QStringLiteral(".local/share/") + kProgramFolderName;
}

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
    const QString data = UserDataFolder();
    if (!data.isEmpty())
        QDir().mkpath(data);
    return data;
}

void SetWritableFolder(const QString& folder)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_override = folder.isEmpty() ? QString() : WithSlash(folder);
}

}  // namespace fe
