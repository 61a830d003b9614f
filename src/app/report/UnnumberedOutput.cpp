/*
 * Lists the given maps that hold unnumbered photos and asks the user about them before output.
 * Indices outside the project's maps are skipped. An empty question means every photo has a
 * number, and no prompt is shown. Only いいえ (No) lets the output go on.
 */
#include "app/report/UnnumberedOutput.h"

#include <QStringList>

#include "app/AppTitle.h"
#include "app/Prompts.h"
#include "fe/ListedItems.h"
#include "model/Project.h"

namespace app {

QString UnnumberedOutputQuestion(const Project& project, const std::vector<int>& mapIndices)
{
    // A few maps keep the question on the screen however many are output.
    constexpr qsizetype kNamedMaps = 5;
    QStringList maps;
    for (const int index : mapIndices) {
        if (!project.maps.IsValidIndex(index))
            continue;
        const LocationMap& map = project.maps.maps[static_cast<size_t>(index)];
        // A map with no unnumbered photo is left out of the list.
        if (const int count = map.photos.UnnumberedCount(); count > 0)
            maps.append(QStringLiteral("写真位置図「%1」の写真%2枚").arg(map.name).arg(count));
    }
    if (maps.isEmpty())
        return QString();
    return QStringLiteral(
               "番号が付いていない写真があります。付番してから出力しますか？\n\n%1\n\n"
               "「はい」：出力をやめます。写真台帳の「付番」で番号を付けてから、もう一度出力してください。\n"
               "「いいえ」：番号のない写真は「**」と出力します。")
        .arg(fe::NameFirstItems(maps, u"、", kNamedMaps));
}

bool ProceedWithUnnumberedPhotos(QWidget* parent, const Project& project, const std::vector<int>& mapIndices)
{
    const QString question = UnnumberedOutputQuestion(project, mapIndices);
    if (question.isEmpty())
        return true;
    return ShowMessage(parent, question, kProductName, PromptIcon::Question, PromptButtons::YesNo) ==
           PromptAnswer::No;
}

}  // namespace app
