#include "app/frame/SingleInstance.h"

#include <QDir>

#include "app/AppTitle.h"
#include "fe/AppFolders.h"

namespace app {

QString SingleInstance::LockPath()
{
    return QDir(fe::GetWritableFolder()).filePath(QStringLiteral("kelvor.lock"));
}

SingleInstance::Result SingleInstance::Acquire()
{
    if (Held())
        return Result::Acquired;
    m_lock = std::make_unique<QLockFile>(LockPath());
    // A lock never goes stale by age while its program runs; one of a dead process is removed by tryLock.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0))
        return Result::Acquired;
    // Only a lock that names a live process means that the program runs; a lock file that cannot be
    // written (no permission, the writable folder a file) or read (a folder in its place) is no program.
    qint64 pid = 0;
    QString host;
    QString application;
    const bool running = m_lock->error() == QLockFile::LockFailedError &&
                         m_lock->getLockInfo(&pid, &host, &application);
    m_lock.reset();
    return running ? Result::Running : Result::Unmade;
}

QString SingleInstance::RefusedText()
{
    return QStringLiteral("すでに%1 を起動していますので、\n新たに起動することはできません。")
        .arg(kProductName);
}

QString SingleInstance::UnmadeText()
{
    return QStringLiteral("起動を管理するファイルを作成できないため、\n%1 を起動できません。\n\n%2\n\n"
                          "書き込めるか、同じ名前のフォルダなどが\nないかを確かめてください。")
        .arg(kProductName, QDir::toNativeSeparators(LockPath()));
}

}  // namespace app
