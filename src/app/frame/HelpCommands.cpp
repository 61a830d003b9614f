#include "app/frame/HelpCommands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/AppTitle.h"
#include "app/FolderOpener.h"
#include "app/Prompts.h"
#include "app/defs/CommandIds.h"
#include "app/frame/CommandContext.h"
#include "app/frame/FrameView.h"
#include "fe/AppFolders.h"
#include "fe/FileOpen.h"

namespace app {

QString ManualPath(const QString& shippedFolder)
{
    return QDir(shippedFolder).filePath(QStringLiteral("Manual/ケルヴォルVer2取扱い説明書.pdf"));
}

namespace {

// Whether the file begins as a PDF does ("%PDF-"): only a PDF is handed to the desktop, never whatever
// else lies under the manual's name (a desktop entry or a script would be run).
bool IsPdfFile(const QString& path)
{
    QFile file;
    return fe::OpenForReading(file, path) && file.read(5) == "%PDF-";
}

}  // namespace

void OpenManual(QWidget* parent, const QString& shippedFolder)
{
    const QString path = ManualPath(shippedFolder);
    if (!QFileInfo(path).isFile()) {
        ShowMessage(parent,
                    QStringLiteral("取り扱い説明書が見つかりません。\n\n") + QDir::toNativeSeparators(path),
                    kProductName, PromptIcon::Warning);
        return;
    }
    if (!IsPdfFile(path)) {
        ShowMessage(parent,
                    QStringLiteral("取り扱い説明書がPDFファイルではないため、開きませんでした。\n\n") +
                        QDir::toNativeSeparators(path),
                    kProductName, PromptIcon::Warning);
        return;
    }
    if (!OpenFileAddressInDesktop(path))
        ShowMessage(parent,
                    QStringLiteral("取り扱い説明書を開けませんでした。\n\n") + QDir::toNativeSeparators(path),
                    kProductName, PromptIcon::Warning);
}

void InstallHelpCommands(CommandContext& context)
{
    context.SetCommandHandler(kCmdManual, [&context] { OpenManual(context.DialogOwner(), fe::GetShippedFolder()); });
    // The program has no web pages of its own: support and information are its user guide, the manual.
    context.SetCommandHandler(kCmdSupportPage, [&context] { OpenManual(context.DialogOwner(), fe::GetShippedFolder()); });
    context.SetCommandHandler(kCmdInformationService, [&context] { OpenManual(context.DialogOwner(), fe::GetShippedFolder()); });
}

}  // namespace app
