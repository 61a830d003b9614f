// The question before an Excel output that would print "**" for photos without a number: what it names,
// and that every workbook printing photo numbers is made only past it.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include "app/report/UnnumberedOutput.h"
#include "model/Project.h"

namespace {

// Maps A to G whose first k photos of seven have no number on map k (A none, B one, ... G six).
Project SevenMaps()
{
    Project project;
    for (int k = 0; k < 7; ++k) {
        LocationMap map = project.maps.MakeNewMap();
        map.name = QString(QChar(u'A' + k));
        for (int e = 0; e < 7; ++e) {
            PlacedPhoto entry;
            entry.photoId = e + 1;
            entry.numberText = e < k ? QString() : QStringLiteral("P%1").arg(e + 1);
            map.photos.entries.push_back(entry);
        }
        project.maps.Append(map);
    }
    return project;
}

}  // namespace

TEST(UnnumberedOutput, TheQuestionNamesEachMapWithPhotosWithoutANumber)
{
    const Project project = SevenMaps();
    const QString ask = QStringLiteral(
        "番号が付いていない写真があります。付番してから出力しますか？\n\n%1\n\n"
        "「はい」：出力をやめます。写真台帳の「付番」で番号を付けてから、もう一度出力してください。\n"
        "「いいえ」：番号のない写真は「**」と出力します。");
    const struct
    {
        const char* what;
        std::vector<int> maps;
        QString named;  // empty: nothing is asked
    } cases[] = {
        {"every photo numbered", {0}, QString()},
        {"no map printed", {}, QString()},
        {"two maps", {1, 2, 0}, QStringLiteral("写真位置図「B」の写真1枚、写真位置図「C」の写真2枚")},
        {"a map outside the list passed over", {-1, 7, 3}, QStringLiteral("写真位置図「D」の写真3枚")},
        // However many maps are printed, the question keeps to the screen.
        {"many maps",
         {0, 1, 2, 3, 4, 5, 6},
         QStringLiteral("写真位置図「B」の写真1枚、写真位置図「C」の写真2枚、写真位置図「D」の写真3枚、"
                        "写真位置図「E」の写真4枚、写真位置図「F」の写真5枚、ほか1件")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(app::UnnumberedOutputQuestion(project, c.maps),
                  c.named.isEmpty() ? QString() : ask.arg(c.named));
    }
}

// Every place that makes a workbook printing photo numbers (the location-map report, the photo list, the
// ledger list) asks through ProceedWithUnnumberedPhotos in the same file: no output prints "**" unasked.
TEST(UnnumberedOutput, EveryWorkbookPrintingPhotoNumbersIsMadeAfterTheQuestion)
{
    const QString root = QStringLiteral(KELVOR_SOURCE_DIR "/");
    // A writer object or a writer made on the heap, outside the writers' own library.
    const QRegularExpression makes(
        QStringLiteral(R"(\b(LocationMapReport|PhotoListReport|LedgerListReport)\s+\w+\s*[({]|)"
                       R"(make_unique<(LocationMapReport|PhotoListReport|LedgerListReport)>)"));
    QStringList unasked;
    int makers = 0;
    QDirIterator walk(root + QStringLiteral("src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                      QDir::Files, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString path = walk.next();
        const QString relative = path.mid(root.size());
        if (relative.startsWith(QStringLiteral("src/report/")))
            continue;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QString text = QString::fromUtf8(file.readAll());
        const qsizetype made = text.count(makes);
        if (made == 0)
            continue;
        makers += int(made);
        if (!text.contains(QStringLiteral("ProceedWithUnnumberedPhotos(")))
            unasked.append(relative);
    }
    // The report and the two lists: the scan still finds them.
    EXPECT_EQ(makers, 3);
    EXPECT_TRUE(unasked.isEmpty()) << unasked.join(u' ').toStdString();
}
