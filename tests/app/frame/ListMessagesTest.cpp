// Every message that names the items of a list, shown in the real box with two thousand of them: each
// names a few, says how many more, and stays on the screen with its buttons.
#include <QDir>
#include <functional>

#include "MessageBoxWatch.h"
#include "PhotoFrameFixture.h"
#include "RealMessages.h"
#include "app/Prompts.h"
#include "cad/CadOutputRun.h"
#include "model/LocationMap.h"
#include "model/ProjectFileWriter.h"
#include "model/ProjectTexts.h"

namespace {

constexpr int kItems = 2000;

QString Overlong()
{
    return QString(kMaxStoredTextUnits + 1, u'あ');
}

// A map with kItems placed photos whose comments are too long for the project file.
bool AddMapOfOverlongComments(Project& project)
{
    LocationMap map = project.maps.MakeNewMap();
    map.name = QStringLiteral("護岸");
    for (int k = 1; k <= kItems; ++k) {
        PlacedPhoto entry;
        entry.photoId = k;
        entry.numberText = QStringLiteral("No.%1").arg(k);
        entry.comment = Overlong();
        map.photos.entries.push_back(entry);
    }
    project.maps.Append(map);
    return true;
}

}  // namespace

TEST(ListMessages, EachNamesAFewAndCountsTheRestOnTheScreen)
{
    PhotoFrame f(0);
    RealMessages real(f.prompts);
    struct Case
    {
        const char* what;
        std::function<void()> show;  // makes the program show its message of kItems items
        QString more;                // how the message counts the items it does not name
    };
    const Case cases[] = {
        {"photos not imported",
         [&] {
             // As many as one import takes.
             QStringList files;
             for (int k = 1; k <= 300; ++k)
                 files << f.temp.file(QStringLiteral("card/gone_%1.JPG").arg(k));
             f.prompts.QueueFiles(files);
             app::ImportPhotos(*f.frame);
         },
         QStringLiteral("ほか280件")},
        {"texts cut to what the project file holds",
         [&] { (void)f.document.Change(ProjectChange::Maps, AddMapOfOverlongComments); },
         QStringLiteral("ほか1,990件")},
        {"texts a save refused",
         [&] {
             Project project;
             (void)AddMapOfOverlongComments(project);
             QString reason;
             EXPECT_NE(WriteProjectFile(project, f.temp.file("refused.kvr2"), &reason), kProjectOk);
             app::ShowMessage(f.frame.get(), reason);
         },
         QStringLiteral("ほか1,990件")},
        {"drawings not written",
         [&] {
             CadOutputRunResult result;
             for (int k = 1; k <= kItems; ++k)
                 result.failures << QStringLiteral("工区%1\tファイルの出力に失敗しました。").arg(k);
             app::ShowMessage(f.frame.get(), result.FailureMessage());
         },
         QStringLiteral("ほか1,990件")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        userinput::MessageBoxWatch boxes;
        c.show();
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        const userinput::MessageBoxWatch::Seen& box = boxes.Boxes()[0];
        EXPECT_TRUE(box.text.contains(c.more)) << box.text.left(300).toStdString();
        EXPECT_TRUE(box.screen.contains(box.box))
            << box.box.height() << " px tall on a screen of " << box.screen.height();
        EXPECT_TRUE(box.buttonsOnScreen);
        EXPECT_TRUE(box.clicked);
    }
}
