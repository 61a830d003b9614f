#include "app/frame/ReservoirCommands.h"

#include <QApplication>
#include <QDir>

#include "app/Prompts.h"
#include "app/doc/TavrelDoc.h"
#include "app/defs/FrameMessages.h"
#include "app/frame/FrameScopes.h"
#include "app/frame/CommandContext.h"
#include "app/frame/FrameView.h"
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

void OutputSurveyBooks(CTavrelDoc& document, CommandContext& context, QWidget* parent)
{
    if (document.GetProject().maps.Count() == 0) {
        ShowMessage(parent, QStringLiteral("出力対象がありません。"), QStringLiteral("ケルヴォル"), PromptIcon::Warning);
        return;
    }
    BusyFrame busy(context);
    // The modeless dialogs step aside (the ledger writing what was typed in it) before the output runs.
    context.HideModelessDialogs();
    // The dialog stores its ticks as a change of the document, which saves them.
    COutputRsBookDlg dialog(document, parent);
    (void)dialog.exec();
}

int OutputSurveyBooksOverSurvey(CommandContext& context)
{
    CTavrelDoc& document = context.Document();
    if (!document.GetProject().HasPath())
        return 0;
    QWidget* parent = QApplication::activeModalWidget();
    OutputSurveyBooks(document, context, parent ? parent : context.DialogOwner());
    return 1;
}

namespace {

// The survey's output button: the frame's survey workbook output over the survey dialog.
class FrameSurveyBookOutput final : public SurveyBookOutput
{
public:
    explicit FrameSurveyBookOutput(CommandContext& context) : m_context(context) {}
    void OutputSurveyBooks() override { (void)OutputSurveyBooksOverSurvey(m_context); }

private:
    CommandContext& m_context;
};

}  // namespace

void InstallReservoirCommands(CommandContext& context)
{

    // The flow pane's "ため池劣化状況評価調査表", for a project with a folder and a name.
    context.SetMessageHandler(kMsgReservoirSurvey, [&context](qintptr, qintptr) -> qintptr {
        CTavrelDoc& document = context.Document();
        if (context.IsBusy() || !document.GetProject().HasPath())
            return 0;
        qintptr result = 0;
        const QString settingsPath = QDir(fe::GetWritableFolder()).filePath(QStringLiteral("setting.bin"));
        FrameSurveyBookOutput bookOutput(context);
        if (!document.RunCommand(
                [&] { result = RunReservoirSurvey(document, context.DialogOwner(), settingsPath, bookOutput); }))
            return 0;
        return result;
    });
}

}  // namespace app
