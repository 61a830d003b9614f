#include "app/PickedFiles.h"

#include <QDir>

#include "app/Prompts.h"
#include "fe/FileOpen.h"
#include "fe/ListedItems.h"

namespace app {
namespace {

// The most names a refusal lists; the rest are counted.
constexpr qsizetype kShownNames = 5;

QStringList Refuse(QWidget* parent, const QStringList& picked)
{
    QStringList kept;
    QStringList refused;
    for (const QString& path : picked)
        (MayReadPickedFile(path) ? kept : refused).append(path);
    if (!refused.isEmpty())
        ShowMessage(parent, PickedFileRefusedText(refused), QString(), PromptIcon::Warning);
    return kept;
}

}  // namespace

bool MayReadPickedFile(const QString& path)
{
    // Asked of the name without opening it: nothing waits. The reader then opens it as a regular file
    // only, so that a name given to a FIFO since is refused there too.
    return !path.isEmpty() && fe::IsRegularOrAbsent(path);
}

QString PickedFileRefusedText(const QStringList& paths)
{
    QStringList shown;
    for (const QString& path : paths)
        shown.append(QDir::toNativeSeparators(path));
    return QStringLiteral(
               "ファイルを開けません。\n\n%1\n\n通常のファイルではないため（名前付きパイプ、装置、"
               "フォルダなど）、読み込めません。")
        .arg(fe::NameFirstItems(shown, u"\n", kShownNames));
}

QString PickFileToRead(QWidget* parent, const QString& caption, const QString& folder, const QString& filter)
{
    const QString picked = Prompts().OpenFileName(parent, caption, folder, filter);
    if (picked.isEmpty())
        return {};
    const QStringList kept = Refuse(parent, {picked});
    return kept.isEmpty() ? QString() : kept.front();
}

QStringList PickFilesToRead(QWidget* parent, const QString& caption, const QString& folder,
                            const QString& filter)
{
    const QStringList picked = Prompts().OpenFileNames(parent, caption, folder, filter);
    return picked.isEmpty() ? picked : Refuse(parent, picked);
}

}  // namespace app
