#include "app/frame/ReservoirCommands.h"

#include <QApplication>
#include <QDir>

#include "app/Prompts.h"
#include "app/doc/TavrelDoc.h"
#include "app/defs/FrameMessages.h"
#include "app/frame/FrameScopes.h"
#include "app/frame/MainFrame.h"
#include "app/frame/MapCommands.h"
#include "app/reservoir/OutputRsBookDlg.h"
#include "app/reservoir/ReservoirPhotoDlg.h"
#include "fe/AppFolders.h"
#include "model/AppSettings.h"

namespace app {

int RunReservoirSurvey(CTavrelDoc& document, QWidget* parent, const QString& settingsPath,
                       SurveyBookOutput& bookOutput)
{
    CReservoirPhotoDlg dialog(document, document.GetProject().maps.CurrentIndex(), bookOutput, parent);
    if (dialog.exec() != QDialog::Accepted)
        return 1;
    // Every edit was saved, and a failed save told, as it was made: only the settings are left.
    if (!settingsPath.isEmpty())
        (void)document.appSettings.Save(settingsPath);
    return 1;
}

void OutputSurveyBooks(CTavrelDoc& document, CMainFrame& frame, QWidget* parent)
{
    if (document.GetProject().maps.Count() == 0) {
        ShowMessage(parent, QStringLiteral("出力対象がありません。"), QStringLiteral("ケルヴォル"), PromptIcon::Warning);
        return;
    }
    BusyFrame busy(frame);
    // The modeless dialogs step aside (the ledger writing what was typed in it) before the output runs.
    frame.HideModelessDialogs();
    // The dialog stores its ticks as a change of the document, which saves them.
    COutputRsBookDlg dialog(document, parent);
    (void)dialog.exec();
}

int OutputSurveyBooksOverSurvey(CMainFrame& frame)
{
    CTavrelDoc& document = frame.Document();
    if (!document.GetProject().HasPath())
        return 0;
    QWidget* parent = QApplication::activeModalWidget();
    OutputSurveyBooks(document, frame, parent ? parent : &frame);
    return 1;
}

namespace {

// The survey's output button: the frame's survey workbook output over the survey dialog.
class FrameSurveyBookOutput final : public SurveyBookOutput
{
public:
    explicit FrameSurveyBookOutput(CMainFrame& frame) : m_frame(frame) {}
    void OutputSurveyBooks() override { (void)OutputSurveyBooksOverSurvey(m_frame); }

private:
    CMainFrame& m_frame;
};

}  // namespace

void InstallReservoirCommands(CMainFrame& frame)
{

    // The flow pane's "ため池劣化状況評価調査表", for a project with a folder and a name.
    frame.SetMessageHandler(kMsgReservoirSurvey, [&frame](qintptr, qintptr) -> qintptr {
        CTavrelDoc& document = frame.Document();
        if (frame.IsBusy() || !document.GetProject().HasPath())
            return 0;
        qintptr result = 0;
        const QString settingsPath = QDir(fe::GetWritableFolder()).filePath(QStringLiteral("setting.bin"));
        FrameSurveyBookOutput bookOutput(frame);
        if (!document.RunCommand(
                [&] { result = RunReservoirSurvey(document, &frame, settingsPath, bookOutput); }))
            return 0;
        frame.UpdateCommandStates();
        return result;
    });
}

}  // namespace app
