// Texts longer than a record of the project file holds: every field the file stores is found and named,
// cut to what a record holds (never between the halves of a character), and the project then saves and
// reads back; a save that fails says why.
#include <gtest/gtest.h>

#include <QDir>
#include <functional>

#include "FileSizeLimit.h"
#include "ProjectFileTestSupport.h"
#include "TempFolder.h"
#include "model/ProjectFile.h"
#include "model/ProjectResult.h"
#include "model/ProjectTexts.h"

namespace {

// Every check compares with kTooLong.left(kMaxStoredTextUnits), so the text must be longer than a
// record holds. 'あ' is one UTF-16 unit, so that cut is exactly the first kMaxStoredTextUnits
// characters.
const QString kTooLong(8000, QChar(u'あ'));

// How a name too long to show whole appears inside a field's name.
const QString kShownLong = QString(20, QChar(u'あ')) + QStringLiteral("…");

// One stored text paired with the name under which a failed save and OverlongTexts report it.
struct Field
{
    QString name;  // as the user is told it
    // Returns a reference, so the same accessor writes the long text into one project and reads
    // the result back from another, such as the project loaded from disk.
    std::function<QString&(Project&)> text;
};

// Every kind of text the project file stores, at a place of MakeFullProject.
std::vector<Field> StoredFields()
{
    // Each index must be one that MakeFullProject fills. Where the lengthened text is itself the
    // owner's name, as with map 0's name, photo 2's source name and track 0's terminal ID, the
    // field's name shows kShownLong, the first 20 characters followed by an ellipsis, instead of
    // the 8000-character text.
    return {
        {QStringLiteral("位置図「%1」の名称").arg(kShownLong),
         [](Project& p) -> QString& { return p.maps.maps[0].name; }},
        {"位置図「名称未設定1」の元画像ファイル名",
         [](Project& p) -> QString& { return p.maps.maps[0].sourcePictureName; }},
        {"位置図「名称未設定1」の写真 No.1 のコメント",
         [](Project& p) -> QString& { return p.maps.maps[0].photos.entries[0].comment; }},
        {"位置図「名称未設定1」の写真番号の接頭文字",
         [](Project& p) -> QString& { return p.maps.maps[0].photos.prefix; }},
        {"位置図「名称未設定1」の写真番号の接尾文字",
         [](Project& p) -> QString& { return p.maps.maps[0].photos.suffix; }},
        {"位置図「名称未設定2」の項目名2",
         [](Project& p) -> QString& { return p.maps.maps[1].itemNames.texts[1]; }},
        {"位置図「名称未設定2」の項目「被害の概要」の内容",
         [](Project& p) -> QString& { return p.maps.maps[1].itemValues.texts[3]; }},
        {"位置図「名称未設定3」のため池ID",
         [](Project& p) -> QString& { return p.maps.maps[2].reservoir.reservoirId; }},
        {"位置図「名称未設定3」のため池名称",
         [](Project& p) -> QString& { return p.maps.maps[2].reservoir.reservoirName; }},
        {"位置図「名称未設定3」の調査日",
         [](Project& p) -> QString& { return p.maps.maps[2].reservoir.surveyDate; }},
        {"位置図「名称未設定3」の調査表「表4-2」の図",
         [](Project& p) -> QString& { return p.maps.maps[2].reservoir.items[4].pictureFile; }},
        {"位置図「名称未設定3」の調査表「表3」の写真の説明",
         [](Project& p) -> QString& { return p.maps.maps[2].reservoir.items[2].photoRows[1].description; }},
        {"位置図「名称未設定4」の所在地", [](Project& p) -> QString& { return p.maps.maps[3].locationText; }},
        {"位置図「名称未設定4」のコメント",
         [](Project& p) -> QString& { return p.maps.maps[3].commentLines[2]; }},
        {"写真「DSC2.JPG」の撮影日", [](Project& p) -> QString& { return p.photos.photos[1].date; }},
        {"写真「DSC2.JPG」の撮影時刻", [](Project& p) -> QString& { return p.photos.photos[1].time; }},
        {QStringLiteral("写真「%1」の元ファイル名").arg(kShownLong),
         [](Project& p) -> QString& { return p.photos.photos[2].sourceName; }},
        {"表紙の項目名3", [](Project& p) -> QString& { return p.headerLabels.texts[2]; }},
        {"表紙のタイトル", [](Project& p) -> QString& { return p.headerValues.texts[0]; }},
        {"表紙の「報告者」", [](Project& p) -> QString& { return p.headerValues.texts[2]; }},
        {"出力ファイル名接頭子", [](Project& p) -> QString& { return p.outputOptions.fileNamePrefix; }},
        {"写真取込設定の取込日（から）", [](Project& p) -> QString& { return p.importSettings.fromDate; }},
        {"写真取込設定の取込日（まで）", [](Project& p) -> QString& { return p.importSettings.toDate; }},
        {QStringLiteral("軌跡「%1」の端末ID").arg(kShownLong),
         [](Project& p) -> QString& { return p.tracks[0].terminalId; }},
        {"現場位置図「現場位置図1」の所在地",
         [](Project& p) -> QString& { return p.siteMaps.maps[0].locationText; }},
    };
}

// A project with a path in the temporary folder.
Project SavableProject(const TempFolder& temp)
{
    Project project = MakeFullProject();
    project.folder = temp.path() + QStringLiteral("/現場/");
    project.name = QStringLiteral("工事1");
    // EXPECT rather than ASSERT, because this function returns a value and ASSERT only works in
    // functions returning void.
    EXPECT_TRUE(QDir().mkpath(project.folder));
    return project;
}

}  // namespace

TEST(ProjectTexts, EveryStoredTextTooLongIsNamedAndCutAndTheProjectThenSaves)
{
    TempFolder temp;
    // Each field is tried on its own, in a fresh project, so the reason and the lists name only
    // that field. All rounds save over the same file in the same folder.
    for (const Field& field : StoredFields()) {
        SCOPED_TRACE(field.name.toStdString());
        Project project = SavableProject(temp);
        // A precondition: the full project has nothing too long before the one field is
        // lengthened.
        ASSERT_TRUE(OverlongTexts(project).isEmpty());
        field.text(project) = kTooLong;
        // Such a project cannot be written: the save says which field stands in the way.
        QString reason;
        // Passing a QString pointer asks Save to fill it with the reason for the failure.
        EXPECT_NE(project.Save(&reason), kProjectOk);
        EXPECT_TRUE(reason.contains(field.name)) << reason.toStdString();
        EXPECT_EQ(OverlongTexts(project), QStringList{field.name});

        // Cutting returns the names of the fields it shortened. A second call returns nothing, so
        // cutting an already cut project changes nothing.
        EXPECT_EQ(CutOverlongTexts(project), QStringList{field.name});
        EXPECT_EQ(field.text(project), kTooLong.left(kMaxStoredTextUnits));
        EXPECT_TRUE(CutOverlongTexts(project).isEmpty());
        ASSERT_EQ(project.Save(), kProjectOk);
        Project read;
        ASSERT_EQ(LoadProject(read, project.ProjectFilePath()), kProjectOk);
        // The cut text survives a write and a read from disk, not only the in-memory cut.
        EXPECT_EQ(field.text(read), kTooLong.left(kMaxStoredTextUnits));
    }
}

// The walk reaches every text the writer stores: with all of them too long at once, cutting leaves a
// project that saves.
TEST(ProjectTexts, WithEveryTextTooLongTheCutProjectSaves)
{
    TempFolder temp;
    Project project = SavableProject(temp);
    // Counts every text lengthened, so it can be checked against the number of fields the cut
    // reports.
    int texts = 0;
    const auto lengthen = [&texts](QString& text) {
        text = kTooLong;
        ++texts;
    };
    for (LocationMapList* list : {&project.maps, &project.siteMaps}) {
        for (LocationMap& map : list->maps) {
            for (QString* text : {&map.sourcePictureName, &map.name, &map.photos.prefix, &map.photos.suffix,
                                  &map.reservoir.reservoirId, &map.reservoir.reservoirName,
                                  &map.reservoir.surveyDate, &map.locationText})
                lengthen(*text);
            for (PlacedPhoto& entry : map.photos.entries) {
                lengthen(entry.comment);
                lengthen(entry.numberText);
            }
            for (QString& text : map.itemNames.texts)
                lengthen(text);
            for (QString& text : map.itemValues.texts)
                lengthen(text);
            for (ReservoirItem& item : map.reservoir.items) {
                lengthen(item.pictureFile);
                for (ReservoirPhotoRef& row : item.photoRows)
                    lengthen(row.description);
            }
            // An empty line is added to each map, so every map has at least one comment line to
            // lengthen.
            map.commentLines.push_back(QString());
            for (QString& line : map.commentLines)
                lengthen(line);
        }
    }
    for (PhotoRecord& photo : project.photos.photos)
        for (QString* text : {&photo.date, &photo.time, &photo.sourceName})
            lengthen(*text);
    for (QString& text : project.headerLabels.texts)
        lengthen(text);
    for (QString& text : project.headerValues.texts)
        lengthen(text);
    for (QString* text : {&project.outputOptions.fileNamePrefix, &project.importSettings.fromDate,
                          &project.importSettings.toDate})
        lengthen(*text);
    for (LocusTrack& track : project.tracks)
        lengthen(track.terminalId);

    // If the cut missed a text, or reported one twice, its count would differ from the number
    // lengthened.
    EXPECT_EQ(CutOverlongTexts(project).size(), texts);
    EXPECT_TRUE(OverlongTexts(project).isEmpty());
    EXPECT_EQ(project.Save(), kProjectOk);
}

TEST(ProjectTexts, ACutNeverSplitsACharacterOfTwoUnits)
{
    // One character stored as a surrogate pair, a high unit followed by a low unit.
    const QString face = QStringLiteral("😀");  // two UTF-16 units
    ASSERT_EQ(face.size(), 2);
    // With N = kMaxStoredTextUnits: in "across the end", N-1 x's put the pair's high unit at index
    // N-1, the last unit a cut to N would keep. Keeping it would leave half a character, so the
    // cut stops at N-1. In "just inside", N-2 x's put the pair at indexes N-2 and N-1, so it is
    // kept whole and only the y is dropped.
    const struct
    {
        const char* what;
        QString text;
        QString cut;
    } cases[] = {
        {"short enough", QStringLiteral("abc"), QStringLiteral("abc")},
        {"exactly a record", QString(kMaxStoredTextUnits, u'x'), QString(kMaxStoredTextUnits, u'x')},
        {"a pair across the end", QString(kMaxStoredTextUnits - 1, u'x') + face + QStringLiteral("y"),
         QString(kMaxStoredTextUnits - 1, u'x')},
        {"a pair just inside", QString(kMaxStoredTextUnits - 2, u'x') + face + QStringLiteral("y"),
         QString(kMaxStoredTextUnits - 2, u'x') + face},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CutToUnits(c.text), c.cut);
    }
}

// A save that fails says why, for the user: the folder gone, a file-size limit below the file's size.
TEST(ProjectTexts, AFailedSaveSaysWhy)
{
    TempFolder temp;
    {
        Project project = SavableProject(temp);
        // Removing the project folder makes the save fail before it writes anything.
        ASSERT_TRUE(QDir(project.folder).removeRecursively());
        QString reason;
        EXPECT_EQ(project.Save(&reason), kProjectPathMissing);
        EXPECT_EQ(reason, QStringLiteral("プロジェクトのフォルダが見つかりません。"));
    }
    Project project = SavableProject(temp);
    // 400 copies of the first photo make the file exceed the 4096-byte limit below, so the write
    // itself fails.
    project.photos.photos.resize(400, project.photos.photos[0]);
    QString reason;
    ProjectResult result = kProjectOk;
    {
        const FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.Set());
        result = project.Save(&reason);
    }
    EXPECT_EQ(result, kProjectSaveFailed);
    // The reason names the size limit, not a general write failure.
    EXPECT_EQ(reason, QStringLiteral("ファイルの大きさが上限を超えます。"));
}
