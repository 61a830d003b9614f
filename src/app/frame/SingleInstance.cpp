#include "app/frame/SingleInstance.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <utility>

#include "app/AppTitle.h"
#include "fe/AppFolders.h"
#include "fe/HeldRemoval.h"
#include "fe/NewFileWrite.h"

namespace app {
namespace {

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Who holds the lock, for a person reading the file: process id, program and machine, one a line.
QByteArray HolderText()
{
    return QByteArray::number(qint64(::getpid())) + "\nkelvor\n" + QSysInfo::machineHostName().toUtf8() +
           '\n';
}

// Opens a lock file for taking its lock, never following a link nor waiting (a FIFO, a device). The file
// is opened for writing only because a lock on a network file system takes it: nothing is ever written
// into an opened lock file. -1 with errno when it cannot be opened.
int OpenForLock(const QByteArray& path)
{
    return ::open(path.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
}

// A new lock file naming this process, made beside the lock's name (never in place of a file) and locked:
// its descriptor and path, or -1 when it cannot be made.
std::pair<int, QByteArray> MakeLockedHolderFile(const QString& lockPath)
{
    const QString made =
        fe::WriteUniqueNewFile(QFileInfo(lockPath).absolutePath() + u'/',
                               QFileInfo(lockPath).fileName() + u'.', QString(), HolderText());
    if (made.isEmpty())
        return {-1, {}};
    const QByteArray path = QFile::encodeName(made);
    const int file = OpenForLock(path);
    if (file >= 0 && ::flock(file, LOCK_EX | LOCK_NB) == 0)
        return {file, path};
    if (file >= 0)
        ::close(file);
    (void)fe::RemoveFileNow(made);
    return {-1, {}};
}

}  // namespace

SingleInstance::~SingleInstance()
{
    if (!Held())
        return;
    // The file goes while it is still locked, and only when the name still leads to it.
    const QByteArray path = QFile::encodeName(LockPath());
    struct stat held
    {
    };
    struct stat named
    {
    };
    if (::fstat(m_file, &held) == 0 && ::lstat(path.constData(), &named) == 0 && SameFile(held, named))
        (void)fe::RemoveFileNow(LockPath());
    ::close(m_file);
}

QString SingleInstance::LockPath()
{
    return QDir(fe::GetWritableFolder()).filePath(QStringLiteral("kelvor.lock"));
}

SingleInstance::Result SingleInstance::Acquire()
{
    if (Held())
        return Result::Acquired;
    const QString lockPath = LockPath();
    const QByteArray path = QFile::encodeName(lockPath);
    // A holder that ends between the open and the lock below removes the file it held: the lock taken is
    // then on a file no longer under the name, and the name is opened again. So is a name another start
    // made at the same moment.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Neither a link (to /dev/zero, to another user's file) is followed nor is anything waited for: a
        // FIFO, a device or a folder under the name is a lock that cannot be made.
        const int left = OpenForLock(path);
        if (left < 0 && errno == ENOENT) {
            // No lock file: a new one, written and locked before it takes the name, and only when the name
            // is still free.
            const auto [made, madePath] = MakeLockedHolderFile(lockPath);
            if (made < 0)
                return Result::Unmade;
            if (::renameat2(AT_FDCWD, madePath.constData(), AT_FDCWD, path.constData(), RENAME_NOREPLACE) ==
                0) {
                m_file = made;
                return Result::Acquired;
            }
            (void)fe::RemoveFileNow(QFile::decodeName(madePath));
            ::close(made);
            continue;
        }
        if (left < 0)
            return Result::Unmade;
        // A file with a second name (a hard link to a user's file) is not the program's lock: it is neither
        // taken nor replaced.
        struct stat opened
        {
        };
        if (::fstat(left, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_nlink != 1) {
            ::close(left);
            return Result::Unmade;
        }
        if (::flock(left, LOCK_EX | LOCK_NB) != 0) {
            const bool held = errno == EWOULDBLOCK;
            ::close(left);
            return held ? Result::Running : Result::Unmade;
        }
        struct stat named
        {
        };
        if (::lstat(path.constData(), &named) != 0 || !SameFile(opened, named)) {
            ::close(left);
            continue;
        }
        // A lock file a program left, which this process now holds: a new file naming this process takes
        // its name (what the left one said is never written over). Starts opening the left file meanwhile
        // find it held; those opening the name after the rename find the new one held.
        const auto [made, madePath] = MakeLockedHolderFile(lockPath);
        if (made >= 0 && ::rename(madePath.constData(), path.constData()) == 0) {
            ::close(left);
            m_file = made;
            return Result::Acquired;
        }
        if (made >= 0) {
            (void)fe::RemoveFileNow(QFile::decodeName(madePath));
            ::close(made);
        }
        // No new file could be made (a full disk): the left one is held as it is.
        m_file = left;
        return Result::Acquired;
    }
    return Result::Unmade;
}

QString SingleInstance::RefusedText()
{
    return QStringLiteral("すでに%1 を起動していますので、\n新たに起動することはできません。")
        .arg(kProductName);
}

// The sentences after the first are the box's to wrap: no line break inside a sentence, the product name
// without blanks around it.
QString SingleInstance::RunningText()
{
    return RefusedText() + QStringLiteral(
                               "\n\n%1\n\n%2の画面が見当たらないときは、正しく終了できなかった%2が残り、"
                               "このファイルを使い続けているかもしれません。"
                               "そのプログラムを終了させてから、もう一度起動してください。")
                               .arg(QDir::toNativeSeparators(LockPath()), kProductName);
}

QString SingleInstance::UnmadeText()
{
    return QStringLiteral(
               "起動を管理するファイルを作成できないため、%1を起動できません。\n\n%2\n\n"
               "書き込めるか、同じ名前のフォルダなどがないかを確かめてください。")
        .arg(kProductName, QDir::toNativeSeparators(LockPath()));
}

}  // namespace app
