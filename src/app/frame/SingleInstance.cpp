#include "app/frame/SingleInstance.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QSysInfo>

#include "app/AppTitle.h"
#include "fe/AppFolders.h"

namespace app {
namespace {

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Who holds the lock, for a person reading the file: process id, program and machine, one a line.
void WriteHolder(int file)
{
    const QByteArray text = QByteArray::number(qint64(::getpid())) + "\nkelvor\n" +
                            QSysInfo::machineHostName().toUtf8() + '\n';
    if (::ftruncate(file, 0) == 0)
        (void)::pwrite(file, text.constData(), size_t(text.size()), 0);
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
        (void)::unlink(path.constData());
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
    const QByteArray path = QFile::encodeName(LockPath());
    // A holder that ends between the open and the lock below removes the file it held: the lock taken is
    // then on a file no longer under the name, and the name is opened again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Neither a link (to /dev/zero, to another user's file) is followed nor is anything waited for: a
        // FIFO, a device or a folder under the name is a lock that cannot be made.
        const int file =
            ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644);
        if (file < 0)
            return Result::Unmade;
        struct stat opened
        {
        };
        if (::fstat(file, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            ::close(file);
            return Result::Unmade;
        }
        if (::flock(file, LOCK_EX | LOCK_NB) != 0) {
            const bool held = errno == EWOULDBLOCK;
            ::close(file);
            return held ? Result::Running : Result::Unmade;
        }
        struct stat named
        {
        };
        if (::lstat(path.constData(), &named) == 0 && SameFile(opened, named)) {
            WriteHolder(file);
            m_file = file;
            return Result::Acquired;
        }
        ::close(file);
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
