#include "app/FolderOpener.h"

#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include "app/AppTitle.h"
#include "app/Prompts.h"
#include "fe/BoundedRead.h"
#include "fe/FileOpen.h"
#include "fe/HeldRemoval.h"

namespace app {

namespace {

std::function<bool(const QString&)>& Opener()
{
    static std::function<bool(const QString&)> opener;
    return opener;
}

std::function<bool(const QString&)>& FileOpener()
{
    static std::function<bool(const QString&)> opener;
    return opener;
}

// How long the desktop's opener is given to answer, and the most of its answer read (an exit code).
constexpr qint64 kOpenerAnswerMs = 5000;
constexpr qint64 kAnswerBytes = 16;

// Runs the desktop's opener (xdg-open) on a folder or file and waits for its end: QDesktopServices says
// yes as soon as the opener starts, also when it then fails. The opener runs detached, under a shell that
// writes its exit code into a file, so that a program it keeps in the foreground outlives the wait and
// this program; one still running when the wait ends has the target up and counts as shown.
bool RunDesktopOpener(const QString& target)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    QTemporaryDir answer;
    if (opener.isEmpty() || !answer.isValid())
        return false;
    // Removed at the end through the folder held now, never through a name that may lead elsewhere by then.
    answer.setAutoRemove(false);
    fe::HeldTree held(answer.path());
    const auto removeAnswer = qScopeGuard([&held] { (void)held.Remove(); });
    const QString code = answer.filePath(QStringLiteral("code"));
    const QString script = QStringLiteral(
        "exec 2>/dev/null; \"$1\" \"$2\" >/dev/null; "
        "echo $? > \"$3.part\" && mv \"$3.part\" \"$3\"");
    if (!QProcess::startDetached(QStringLiteral("/bin/sh"),
                                 {QStringLiteral("-c"), script, QStringLiteral("sh"), opener, target, code}))
        return false;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < kOpenerAnswerMs) {
        // The answer is a short line in a folder of this program's own; it is read as any file the program
        // reads on its own, never waiting on something else put in its place.
        QFile file;
        if (fe::OpenForReading(file, code))
            return fe::ReadUpTo(file, kAnswerBytes).trimmed() == "0";
        // The window keeps painting meanwhile; the user's input waits for the answer.
        QEventLoop loop;
        QTimer::singleShot(50, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    return true;
}

}  // namespace

bool OpenFolder(const QString& folder)
{
    if (Opener())
        return Opener()(folder);
    return RunDesktopOpener(QDir(folder).absolutePath());
}

void ShowOutputFolder(QWidget* parent, const QString& folder)
{
    if (OpenFolder(folder))
        return;
    ShowMessage(
        parent,
        QStringLiteral("出力したファイルは次のフォルダにあります。\n\n") + QDir::toNativeSeparators(folder),
        kProductName, PromptIcon::Information);
}

void OpenFileWithDesktop(const QString& file)
{
    (void)OpenFolder(file);
}

void SetFolderOpener(std::function<bool(const QString&)> opener)
{
    Opener() = std::move(opener);
}

bool OpenFileInDesktop(const QString& path)
{
    if (FileOpener())
        return FileOpener()(path);
    return RunDesktopOpener(QFileInfo(path).absoluteFilePath());
}

bool OpenFileAddressInDesktop(const QString& path)
{
    const QString address =
        QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded);
    if (FileOpener())
        return FileOpener()(address);
    return RunDesktopOpener(address);
}

bool OpenWebAddress(const QString& address)
{
    if (FileOpener())
        return FileOpener()(address);
    return QDesktopServices::openUrl(QUrl(address));
}

void SetFileOpener(std::function<bool(const QString&)> opener)
{
    FileOpener() = std::move(opener);
}

}  // namespace app
