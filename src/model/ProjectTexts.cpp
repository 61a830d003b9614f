#include "model/ProjectTexts.h"

#include <type_traits>

#include "fe/TextUtil.h"
#include "model/Project.h"

namespace {

// A name or text shown inside a field's name: short enough to read, whole when it is short.
QString Shown(const QString& text)
{
    constexpr int kShownUnits = 20;
    return text.size() <= kShownUnits ? text : CutToUnits(text, kShownUnits) + QStringLiteral("…");
}

template <typename T, typename U>
using Like = std::conditional_t<std::is_const_v<T>, const U, U>;

// How a placed photo is known on its map: its number, else the file it came from.
template <typename P>
QString PlacedName(P& project, const PlacedPhoto& entry)
{
    if (!entry.numberText.isEmpty())
        return Shown(entry.numberText);
    const PhotoRecord* photo = project.photos.Find(entry.photoId);
    return photo ? Shown(photo->sourceName) : QString::number(entry.photoId);
}

// Calls visit(text, name) for every text the project file stores, in the order of the file; `name` is
// a callable that gives the field's name as the user knows it (asked for only when it is needed).
template <typename P, typename Visit>
void ForEachStoredText(P& project, Visit&& visit)
{
    using Map = Like<P, LocationMap>;
    const auto visitMaps = [&](auto& list, const QString& kind) {
        for (Map& map : list.maps) {
            const auto on = [&map, &kind](const QString& what) {
                return QStringLiteral("%1「%2」の%3").arg(kind, Shown(map.name), what);
            };
            visit(map.sourcePictureName, [&] { return on(QStringLiteral("元画像ファイル名")); });
            visit(map.name, [&] { return on(QStringLiteral("名称")); });
            for (auto& entry : map.photos.entries) {
                visit(entry.comment,
                      [&] { return on(QStringLiteral("写真 %1 のコメント").arg(PlacedName(project, entry))); });
                visit(entry.numberText,
                      [&] { return on(QStringLiteral("写真 %1 の番号").arg(PlacedName(project, entry))); });
            }
            visit(map.photos.prefix, [&] { return on(QStringLiteral("写真番号の接頭文字")); });
            visit(map.photos.suffix, [&] { return on(QStringLiteral("写真番号の接尾文字")); });
            for (int k = 0; k < 4; ++k)
                visit(map.itemNames.texts[size_t(k)], [&] { return on(QStringLiteral("項目名%1").arg(k + 1)); });
            for (int k = 0; k < 4; ++k)
                visit(map.itemValues.texts[size_t(k)], [&] {
                    return on(QStringLiteral("項目「%1」の内容").arg(Shown(map.itemNames.texts[size_t(k)])));
                });
            auto& survey = map.reservoir;
            visit(survey.reservoirId, [&] { return on(QStringLiteral("ため池ID")); });
            visit(survey.reservoirName, [&] { return on(QStringLiteral("ため池名称")); });
            visit(survey.surveyDate, [&] { return on(QStringLiteral("調査日")); });
            for (auto& item : survey.items) {
                const QString table = ReservoirTableName(item.tableIndex);
                visit(item.pictureFile, [&] { return on(table + QStringLiteral("の図")); });
                for (auto& row : item.photoRows)
                    visit(row.description, [&] { return on(table + QStringLiteral("の写真の説明")); });
            }
            visit(map.locationText, [&] { return on(QStringLiteral("所在地")); });
            for (auto& line : map.commentLines)
                visit(line, [&] { return on(QStringLiteral("コメント")); });
        }
    };
    visitMaps(project.maps, QStringLiteral("位置図"));
    for (auto& photo : project.photos.photos) {
        const auto on = [&photo](const QString& what) {
            return QStringLiteral("写真「%1」の%2").arg(Shown(photo.sourceName), what);
        };
        visit(photo.date, [&] { return on(QStringLiteral("撮影日")); });
        visit(photo.time, [&] { return on(QStringLiteral("撮影時刻")); });
        visit(photo.sourceName, [&] { return on(QStringLiteral("元ファイル名")); });
    }
    for (int k = 0; k < 5; ++k)
        visit(project.headerLabels.texts[size_t(k)], [&] { return QStringLiteral("表紙の項目名%1").arg(k + 1); });
    for (int k = 0; k < 5; ++k)
        visit(project.headerValues.texts[size_t(k)], [&] {
            return k == 0 ? QStringLiteral("表紙のタイトル")
                          : QStringLiteral("表紙の「%1」").arg(Shown(project.headerLabels.texts[size_t(k)]));
        });
    visit(project.outputOptions.fileNamePrefix, [] { return QStringLiteral("出力ファイル名接頭子"); });
    visit(project.importSettings.fromDate, [] { return QStringLiteral("写真取込設定の取込日（から）"); });
    visit(project.importSettings.toDate, [] { return QStringLiteral("写真取込設定の取込日（まで）"); });
    for (auto& track : project.tracks)
        visit(track.terminalId, [&] { return QStringLiteral("軌跡「%1」の端末ID").arg(Shown(track.terminalId)); });
    visitMaps(project.siteMaps, QStringLiteral("現場位置図"));
}

}  // namespace

QString CutToUnits(const QString& text, int units)
{
    return fe::LeftWholeCharacters(text, units);
}

QStringList OverlongTexts(const Project& project)
{
    QStringList fields;
    ForEachStoredText(project, [&fields](const QString& text, const auto& name) {
        if (text.size() > kMaxStoredTextUnits)
            fields.append(name());
    });
    return fields;
}

QStringList CutOverlongTexts(Project& project)
{
    QStringList fields;
    ForEachStoredText(project, [&fields](QString& text, const auto& name) {
        if (text.size() > kMaxStoredTextUnits) {
            // Named before the cut, while the field still reads as the user entered it.
            fields.append(name());
            text = CutToUnits(text);
        }
        // Half a character (a text cut elsewhere between the halves of a pair, at this bound or at any
        // other) is no character the user could read: it is never stored.
        text = fe::WithoutLoneSurrogates(text);
    });
    return fields;
}

QString TextLimitMessage(const QString& field, int units)
{
    return QStringLiteral("「%1」に入力できるのは%2文字までです。").arg(field).arg(units);
}
