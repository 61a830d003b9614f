// The main frame's project commands: new, open, recent files, dropped files, the project folder, and the
// frame's own follow of another project.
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
#include "app/frame/ProjectOpener.h"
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

// Brings the frame to what an open ended in: the empty project after a failure (the opener told it), a
// message for a chosen file that is missing, nothing for an open project or a declined open (the project
// opened is followed through its notice). Answers the result.
app::ProjectOpenResult FinishOpen(CMainFrame& frame, app::ProjectOpenResult result)
{
    switch (result) {
        case app::kOpenFailed:
            frame.ResetToEmptyProject();
            break;
        case app::kOpenFileMissing:
            app::ShowMessage(&frame, QStringLiteral("ファイルが見つかりません。"), app::kProductName,
                             app::PromptIcon::Warning);
            break;
        case app::kOpened:
        case app::kOpenDeclined:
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

}  // namespace

ProjectRead CMainFrame::ReadProjectBehindTheWindow(const QString& path)
{
    // The frame is busy meanwhile, every control greyed, the open project shown whole until the read one
    // replaces it.
    const app::BusyFrame busy(*this);
    return app::ReadProjectInBackground(path, this, ReportGate());
}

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
    return FinishOpen(*this, m_opener->Open(created.ProjectFilePath())) == app::kOpened;
}

void CMainFrame::OnOpenProject()
{
    CommitBeforeSwitch();
    if (!MayLeaveProject(*this))
        return;
    (void)FinishOpen(*this, m_opener->PromptAndOpen());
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
    if (FinishOpen(*this, m_opener->Open(path)) == app::kOpenFailed) {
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
    (void)FinishOpen(*this, m_opener->Open(path));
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

void CMainFrame::ResetToEmptyProject()
{
    CommitBeforeSwitch();
    // The view, the panes and the dialogs follow the whole project's notice, each in its own branch.
    m_document.ResetProject();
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
