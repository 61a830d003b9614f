/*
 * Path helpers that treat '/' and '\' alike as separators. The splitters and getters only cut
 * text, and never touch the disk. StoredFilePath and RealFileInside turn a name or a path into one
 * that stays inside a given folder, or into empty. The temp folder is built under
 * GetWritableFolder, and DeleteFolderTree hands removal to HeldTree.
 */
#include "fe/PathUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "fe/AppFolders.h"
#include "fe/HeldRemoval.h"

namespace fe {
namespace {

qsizetype LastSeparator(const QString& path)
{
    // Each lastIndexOf gives -1 when that separator is absent, so with neither the result is -1
    // and callers adding 1 start at 0; "a\b/c" gives max(1, 3) = 3.
    return std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
}

}  // namespace

bool SplitPath(const QString& path, QString& drive, QString& folder, QString& name, QString& extension)
{
    const qsizetype cut = LastSeparator(path) + 1;
    const QString file = path.mid(cut);
    // The dot is searched only in the file part, so "v1.2/readme" has no extension, while
    // ".profile" gives an empty name and the extension ".profile".
    const qsizetype dot = file.lastIndexOf(u'.');
    drive.clear();
    folder = path.left(cut);
    name = dot < 0 ? file : file.left(dot);
    extension = dot < 0 ? QString() : file.mid(dot);
    return true;
}

void PathParts::Set(const QString& path)
{
    SplitPath(path, drive, folder, name, extension);
    if (extension.startsWith(u'.'))
        extension.remove(0, 1);
}

QString PathParts::FileName() const
{
    return extension.isEmpty() ? name : name + u'.' + extension;
}

QString GetPathFileName(const QString& path)
{
    return path.mid(LastSeparator(path) + 1);
}

QString GetPathFolder(const QString& path)
{
    const qsizetype cut = LastSeparator(path);
    // A separator in front gives an empty folder: "/x" has cut 0 and yields "".
    return cut < 0 ? path : path.left(cut);
}

bool IsPlainFileName(const QString& name)
{
    return !name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

QString StoredFilePath(const QString& folder, const QString& name)
{
    if (folder.isEmpty() || !IsPlainFileName(name))
        return QString();
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

QString RealFileInside(const QString& root, const QString& path)
{
    if (root.isEmpty() || path.isEmpty())
        return QString();
    const QString realRoot = QFileInfo(root).canonicalFilePath();
    const QFileInfo file(QFileInfo(path).canonicalFilePath());
    // canonicalFilePath is empty for a missing path, so a missing file or root fails here.
    if (realRoot.isEmpty() || file.filePath().isEmpty() || !file.isFile())
        return QString();
    // The trailing '/' keeps a root "/data" from matching "/database/f".
    const QString inside = realRoot.endsWith(u'/') ? realRoot : realRoot + u'/';
    return file.filePath().startsWith(inside) ? file.filePath() : QString();
}

QString GetTempFolderPath()
{
    const QString base = GetWritableFolder();
    return base.isEmpty() ? QString() : base + QStringLiteral("temp/");
}

QString MakeTempFolder()
{
    const QString path = GetTempFolderPath();
    // mkpath also returns true when the folder already exists.
    if (path.isEmpty() || !QDir().mkpath(path))
        return QString();
    return path;
}

int DeleteFolderTree(const QString& folder)
{
    // Held open before anything goes, so that an entry replaced by a link meanwhile is never followed.
    return HeldTree(folder).Remove() ? 1 : 0;
}

}  // namespace fe
