// The main frame's project commands: new, open, recent files, dropped files, the project folder, and
// the frame's state after a project was loaded or reset.
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>

#include "app/AppTitle.h"
#include "app/FolderOpener.h"
#include "app/Prompts.h"
#include "app/defs/FrameMessages.h"
#include "app/doc/BackgroundProjectRead.h"
#include "app/doc/TavrelDoc.h"
#include "app/frame/FrameScopes.h"
#include "app/frame/LedgerCommands.h"
#include "app/frame/MainFrame.h"
#include "app/frame/PhotoPropertyCommands.h"
#include "app/panes/PanePhotoDlg.h"
#include "app/panes/PaneVariousDlg.h"
#include "fe/AppFolders.h"
#include "fe/FileOpen.h"

namespace {

bool IsProjectFileName(const QString& path)
{
    const QString suffix = QStringLiteral(".") + QFileInfo(path).suffix().toLower();
    return suffix == QStringLiteral(".kvr2") || suffix == QStringLiteral(".kvr");
}

// Brings the frame to what an open of the document ended in: the project loaded, the empty project after
// a failure (the document told it), a message for a chosen file that is missing, nothing for a declined
// open. Answers the result.
DocOpenResult FinishOpen(CMainFrame& frame, DocOpenResult result)
{
    switch (result) {
        case kDocOpened:
            frame.OnProjectLoaded();
            break;
        case kDocOpenFailed:
            frame.ResetToEmptyProject();
            break;
        case kDocFileMissing:
            app::ShowMessage(&frame, QStringLiteral("ファイルが見つかりません。"), app::kProductName,
                             app::PromptIcon::Warning);
            break;
        case kDocOpenDeclined:
            break;
    }
    return result;
}

// Before another project replaces the open one: changes its file could not take are dropped only with
// the user's word.
bool MayLeaveProject(const CMainFrame& frame)
{
    return frame.Document().MayLeaveProject(QStringLiteral("プロジェクトを切り替えますか？"));
}

// The frame's projects are read on a worker while the window answers, under a progress window; the frame
// is busy meanwhile, every control greyed, the open project shown whole until the read one replaces it.
ProjectReader ReadBehindTheWindow(CMainFrame& frame)
{
    return [&frame](const QString& path) {
        const app::BusyFrame busy(frame);
        return app::ReadProjectInBackground(path, &frame, frame.ReportGate());
    };
}

}  // namespace

void CMainFrame::CommitBeforeSwitch()
{
    // A value typed into the ledger or the photo properties and not yet left goes into the project
    // before the project or the program goes.
    m_ledger->Commit();
    m_photoProperties->Commit();
}

void CMainFrame::AddRecentProjectFile(const QString& path)
{
    m_recent.Add(path);
    RebuildRecentMenu();
}

bool CMainFrame::OnNewProject()
{
    if (m_document.GetProject().HasPath()) {
        CommitBeforeSwitch();
        if (!app::AskYesNo(
                this, QStringLiteral("既にプロジェクトを開いています。\n新しいプロジェクトを作成しますか?"),
                app::kProductName) ||
            !MayLeaveProject(*this))
            return true;
        ResetToEmptyProject();
    }
    ResetFlowStage();
    // The dialog starts in the user's home: the program's own folder is no place for a project.
    const QString chosen = app::Prompts().SaveFileName(
        this, QStringLiteral("新規作成 （保存フォルダ作成）"), QDir::homePath(),
        app::QtFileFilter(QStringLiteral("ケルヴォル Ver2 ファイル(*.kvr2)|*.kvr2||")), QString());
    if (chosen.isEmpty())
        return false;
    const QFileInfo info(chosen);
    const QString name = info.completeBaseName();
    Project created;
    const int result = created.CreateNew(name, info.absolutePath() + QLatin1Char('/'));
    if (result != kProjectOk) {
        app::ShowMessage(this, ProjectErrorText(result), app::kProductName, app::PromptIcon::Warning);
        return false;
    }
    // The new project is opened from the file CreateNew saved, so the document holds it the one way it
    // holds every project.
    if (m_document.OpenProjectFile(created.ProjectFilePath()) != kDocOpened) {
        ResetToEmptyProject();
        return false;
    }
    OnProjectLoaded();
    return true;
}

void CMainFrame::OnOpenProject()
{
    CommitBeforeSwitch();
    if (!MayLeaveProject(*this))
        return;
    (void)FinishOpen(*this, m_document.PromptOpenProject(ReadBehindTheWindow(*this)));
}

void CMainFrame::OnOpenRecentFile(int index)
{
    if (index < 0 || index >= m_recent.Paths().size())
        return;
    const QString path = m_recent.Paths()[index];
    // The test open takes only a regular file, without waiting: a FIFO would wait for a writer and freeze
    // the window.
    std::FILE* test = fe::OpenForReading(path);
    if (!test) {
        app::ShowMessage(
            this, QStringLiteral("このファイルを開くことができません。\n\n") + QDir::toNativeSeparators(path),
            app::kProductName, app::PromptIcon::Warning);
        m_recent.Remove(index);
        RebuildRecentMenu();
        return;
    }
    fe::CloseStream(test);
    CommitBeforeSwitch();
    if (!MayLeaveProject(*this))
        return;
    if (FinishOpen(*this, m_document.OpenProjectFile(path, ReadBehindTheWindow(*this))) == kDocOpenFailed) {
        m_recent.Remove(int(m_recent.Paths().indexOf(path)));
        RebuildRecentMenu();
    }
}

void CMainFrame::OnClearRecentFiles()
{
    if (!app::AskYesNo(
            this,
            QStringLiteral("「ファイル」メニューの最近使ったファイルをクリアします。\nよろしいですか？"),
            app::kProductName))
        return;
    m_recent.Clear();
    RebuildRecentMenu();
}

void CMainFrame::OpenDroppedFile(const QString& path)
{
    if (!IsProjectFileName(path)) {
        app::ShowMessage(
            this,
            QStringLiteral("このファイルは %1 のデータファイルではありません。").arg(app::kProductName));
        return;
    }
    OpenProjectPath(path);
}

void CMainFrame::OpenProjectPath(const QString& path)
{
    CommitBeforeSwitch();
    if (!MayLeaveProject(*this))
        return;
    (void)FinishOpen(*this, m_document.OpenProjectFile(path, ReadBehindTheWindow(*this)));
}

void CMainFrame::OnOpenProjectFolder()
{
    if (!m_document.GetProject().HasPath())
        return;
    const QString folder = m_document.GetProject().DataFolder();
    if (!app::OpenFolder(folder))
        app::ShowMessage(
            this, QStringLiteral("フォルダを開けませんでした。\n\n") + QDir::toNativeSeparators(folder),
            app::kProductName, app::PromptIcon::Warning);
}

void CMainFrame::OnSaveProject()
{
    // The file is replaced as a whole or not at all; the document tells a save that failed.
    (void)m_document.SaveProject();
    UpdateWindowTitle(m_document.GetProject().name);
}

void CMainFrame::OnProjectLoaded()
{
    // Everything else follows the whole project's notice in its own branch (FollowWholeProject, the
    // lists starting afresh, the title and the command states). The view is started afresh here, after it
    // followed the notice itself (it is connected after the frame): the restart puts it on the start point,
    // and the photos are then fitted in the overview the restart made.
    m_viewPort->Restart();
    if (!m_document.GetProject().photos.photos.empty() && m_viewPort->Mode() == DisplayMode::Overview)
        m_viewPort->FitToPhotos(0);
}

void CMainFrame::ResetToEmptyProject()
{
    CommitBeforeSwitch();
    m_document.ResetProject();
    m_viewPort->Restart();
}

void CMainFrame::FollowWholeProject()
{
    // The modeless dialogs belong to the project they were opened on (the switch committed them); the flow
    // pane starts on its first stage.
    CloseModelessDialogs();
    ResetFlowStage();
    ShowStatusText(QString());
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return;
    event->acceptProposedAction();
    // Only the first dropped file counts.
    const QString path = urls.first().toLocalFile();
    (void)RunAsCommand([this, path] {
        OpenDroppedFile(path);
        return qintptr(1);
    });
}
