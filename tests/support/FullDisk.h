#pragma once

// Work on a full disk, in a child process: the test program runs again with one disabled test whose
// folder lies on a small tmpfs of the child's own (mounted in a mount namespace of its own through
// `unshare`, so nothing of the machine's is touched), which the child fills up once it has put there what
// it needs. Where no such namespace can be made, the child sets itself a file-size limit (RLIMIT_FSIZE)
// instead, and writes past it fail as they do on a full disk (EFBIG). Header-only.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <csignal>
#include <optional>

namespace full_disk {

inline constexpr char kFolderVariable[] = "KELVOR_FULL_DISK_FOLDER";
inline constexpr char kKindVariable[] = "KELVOR_FULL_DISK_KIND";
inline constexpr char kRanVariable[] = "KELVOR_FULL_DISK_RAN";
// The size of the tmpfs, and the file-size limit where there is none.
inline constexpr qint64 kTmpfsBytes = 16 * 1024 * 1024;
inline constexpr qint64 kFileSizeLimit = 16 * 1024;

// The child's side.
struct Disk
{
    QString folder;  // lies on the disk that Fill makes full
    bool tmpfs = false;

    // From now on nothing more fits: the tmpfs is filled to its last byte, or the file-size limit set
    // (writes past it then fail with EFBIG, as the program's writers expect, instead of ending the process).
    void Fill() const
    {
        if (tmpfs) {
            QFile filler(folder + QStringLiteral("/filler"));
            ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
            const QByteArray block(4096, 'x');
            while (filler.write(block) == block.size() && filler.flush()) {
            }
            filler.close();
            return;
        }
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
        limit.rlim_cur = rlim_t(kFileSizeLimit);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
};

// In the child: the disk, or nothing in a run of its own (the test then skips). Tells the parent that
// the test did run.
inline std::optional<Disk> ChildDisk()
{
    const QString folder = qEnvironmentVariable(kFolderVariable);
    if (folder.isEmpty())
        return std::nullopt;
    QFile ran(qEnvironmentVariable(kRanVariable));
    if (!ran.open(QIODevice::WriteOnly))
        return std::nullopt;
    return Disk{folder, qEnvironmentVariable(kKindVariable) == QLatin1String("tmpfs")};
}

// Whether this machine lets a child mount a tmpfs of its own.
inline bool CanMountTmpfs()
{
    QTemporaryDir probe;
    QProcess process;
    process.start(QStringLiteral("unshare"),
                  {QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"),
                   QStringLiteral("mount -t tmpfs -o size=64k kelvor-probe \"$0\""), probe.path()});
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// Runs the test `testName` ("Suite.DISABLED_Name") in a child on a full disk; true when it passed. The
// child's output is shown with the parent's.
inline bool RunTest(const char* testName)
{
    QTemporaryDir folder, marks;
    if (!folder.isValid() || !marks.isValid())
        return false;
    const QString ran = marks.filePath(QStringLiteral("ran"));
    const bool tmpfs = CanMountTmpfs();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kFolderVariable), folder.path());
    environment.insert(QString::fromLatin1(kKindVariable), tmpfs ? QStringLiteral("tmpfs") : QStringLiteral("limit"));
    environment.insert(QString::fromLatin1(kRanVariable), ran);
    const QString self = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    const QStringList testArguments = {QStringLiteral("--gtest_filter=") + QString::fromLatin1(testName),
                                       QStringLiteral("--gtest_also_run_disabled_tests")};
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    if (tmpfs) {
        child.start(QStringLiteral("unshare"),
                    QStringList{QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"),
                                QStringLiteral("mount -t tmpfs -o size=%1 kelvor-full \"$0\" && exec \"$@\"")
                                    .arg(kTmpfsBytes),
                                folder.path(), self} +
                        testArguments);
    } else {
        child.start(self, testArguments);
    }
    // Bounded only so that a hang cannot stop the whole run.
    if (!child.waitForFinished(15 * 60 * 1000)) {
        child.kill();
        child.waitForFinished();
        return false;
    }
    // A filter that named no test would pass without running anything.
    return child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 && QFile::exists(ran);
}

}  // namespace full_disk
