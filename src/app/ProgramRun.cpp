#include "app/ProgramRun.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include "app/AppTitle.h"
#include "app/Prompts.h"
#include "app/doc/TavrelDoc.h"
#include "app/frame/CommandLine.h"
#include "app/frame/DamagedSettings.h"
#include "app/frame/MainFrame.h"
#include "app/frame/MainFrameViewHost.h"
#include "app/progress/SplashWnd.h"
#include "app/view/TavrelView.h"
#include "app/view/ViewHost.h"
#include "fe/AppFolders.h"
#include "fe/img/ImageCache.h"

namespace app {
namespace {

QString WritableFolderText(const QString& folder)
{
    return QStringLiteral(
               "設定やキャッシュを保存するフォルダを作成できないか、書き込めないため、%1を起動できません。"
               "\n\n%2\n\n作成できるか、書き込めるかを確かめてください。")
        .arg(kProductName, folder.isEmpty()
                               ? QStringLiteral("~/.local/share/kelvor/（ホームフォルダが分かりません）")
                               : QDir::toNativeSeparators(folder));
}

// Why the program cannot start, or an empty text when it holds the lock now: every setting, the lock and
// the temporary files live in the writable folder, so a folder that cannot be made or written stops the
// start with its name instead of failing every later save without a word.
QString StartRefusal(SingleInstance& instance)
{
    const QString folder = fe::GetWritableFolder();
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.isDir() || !info.isWritable())
        return WritableFolderText(folder);
    switch (instance.Acquire()) {
        case SingleInstance::Result::Acquired:
            return QString();
        case SingleInstance::Result::Running:
            return SingleInstance::RunningText();
        case SingleInstance::Result::Unmade:
            break;
    }
    return SingleInstance::UnmadeText();
}

}  // namespace

ProgramRun::ProgramRun(const QStringList& arguments)
{
    // A second program is refused before any window or file of the first is touched.
    const QString refusal = StartRefusal(m_instance);
    if (!refusal.isEmpty()) {
        ShowMessage(nullptr, refusal);
        return;
    }
    // No other run can be using a picture folder now: those left by killed runs go.
    fe::img::RemoveLeftPictureFolders();
    // A settings file too large for its reader, or no file at all, is set aside before anything reads it.
    if (const QString damaged = SetAsideDamagedSettings(); !damaged.isEmpty())
        ShowMessage(nullptr, damaged, QString(), PromptIcon::Warning);

    // The program's settings: read once at start, written when the program ends.
    m_settingsPath = AppSettings::FilePath();
    m_settings = AppSettings::Defaults();
    (void)m_settings.Load(m_settingsPath);

    const StartupOptions options = ParseStartupArguments(arguments);
    m_document = std::make_unique<CTavrelDoc>(m_settings);
    m_frame = std::make_unique<CMainFrame>(*m_document);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto* view = new CTavrelView(*m_document, m_frame->MainViewHost());
    view->LoadMarkSettings();
    InstallMainView(*m_frame, view);
    m_frame->show();
    CSplashWnd::Show(m_frame.get(), options.splash);
    QApplication::processEvents();

    // The frame takes no input while the panes get the document and the named project opens; the
    // last project file on the command line is opened once the panes are empty and ready.
    m_frame->setEnabled(false);
    m_frame->ClearPanes();
    if (!options.projectPath.isEmpty())
        (void)m_document->RunCommand([&] { m_frame->OpenProjectPath(options.projectPath); });
    m_frame->UpdateCommandStates();
    m_frame->setEnabled(true);
    m_frame->raise();
    m_frame->activateWindow();
    CSplashWnd::Hide();
    QApplication::restoreOverrideCursor();
}

ProgramRun::~ProgramRun()
{
    // The frame holds the view, which reaches the document: it goes first.
    m_frame.reset();
    m_document.reset();
}

void ProgramRun::Finish()
{
    if (m_finished || Refused())
        return;
    m_finished = true;
    (void)m_settings.Save(m_settingsPath);
}

}  // namespace app
