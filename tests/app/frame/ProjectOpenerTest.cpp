// The opening of project files: the checks of the file and their messages, the conversion of first-version
// files after the user agreed, the open dialog and the messages after an open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProgressBar>
#include <functional>
#include <vector>

#include "BinaryBytes.h"
#include "RealMessages.h"
#include "TempFolder.h"
#include "app/ScriptedPrompts.h"
#include "app/doc/TavrelDoc.h"
#include "app/frame/ProjectOpener.h"
#include "model/AppSettings.h"

namespace {

const QString kNotProjectFile = QStringLiteral("ケルヴォルのファイルではありません。");

// A first-version project file (versions 2 to 6): no maps, the photos given, default headers, options
// and import settings, no tracks.
QByteArray FirstVersionFile(int version, int photos)
{
    Bytes b;
    b.text("TEKRO_SOFTWARE_LOCMAP_DOC").i32(version);
    b.i32(1).i32(1).i32(0);         // map list: counters, no map
    b.i32(photos + 1).i32(photos);  // next photo id, count
    for (int id = 1; id <= photos; ++id)
        b.i32(id)
            .f64(35.0 + id * 0.01)
            .f64(139.0)
            .f64(90.0)
            .text("2019/07/01")
            .text("10:00:00")
            .text(QStringLiteral("DSC%1.JPG").arg(id))
            .i32(id == 2 ? 270 : 0);
    for (int k = 0; k < 2; ++k)  // header labels and values
        b.text(k == 0 ? "" : "報告書").text("").text("").text("").text("");
    b.i32(1).u8(0);  // output kind, cover orientation
    if (version >= 4)
        b.i32(0).u8(0).i32(0).i32(2);
    b.u8(1).text("").u8(1).i32(10);
    if (version >= 5)
        b.i32(1).i32(1);
    b.u8(1).u8(0).text("").text("");  // import settings
    if (version >= 3)
        b.u8(1);
    if (version >= 6)
        b.i32(0);  // no track
    return b.data;
}

// A project folder <temp>/site/ with a first-version file site.kvr and the stored photos it names.
struct FirstVersionProject
{
    TempFolder temp;
    QString folder = temp.path() + QStringLiteral("/site/");
    QString kvr = folder + QStringLiteral("site.kvr");
    QString kvr2 = folder + QStringLiteral("site.kvr2");

    explicit FirstVersionProject(int version, int photos = 3)
    {
        for (const char* sub : {"photo", "photomini"})
            QDir().mkpath(folder + sub);
        for (int id = 1; id <= photos; ++id) {
            QImage picture(400, 300, QImage::Format_RGB32);
            picture.fill(Qt::darkGreen);
            EXPECT_TRUE(
                picture.save(folder + QStringLiteral("photo/p%1.jpg").arg(id, 6, 10, QLatin1Char('0'))));
        }
        WriteAll(kvr, FirstVersionFile(version, photos));
    }
};

struct Document
{
    app::ScriptedPrompts prompts;
    AppSettings settings;
    QStringList recent;
    CTavrelDoc doc{settings};
    app::ProjectOpener opener{doc, nullptr};

    // The projects the document told as opened: a whole-project notice with a file behind it, which the
    // frame's recent files follow.
    Document()
    {
        QObject::connect(&doc, &CTavrelDoc::ProjectChanged, [this](const ProjectNotice& notice) {
            if (notice.kinds == kWholeProject && !doc.ProjectFilePath().isEmpty())
                recent.append(doc.ProjectFilePath());
        });
    }

    QStringList Messages() const
    {
        QStringList texts;
        for (const auto& asked : prompts.asked())
            texts.append(asked.text);
        return texts;
    }
};

int Files(const QString& folder)
{
    return static_cast<int>(QDir(folder).entryList(QDir::Files).size());
}

}  // namespace

TEST(ProjectOpener, ForeignShortAndTooNewFilesAreRefusedWithTheirMessage)
{
    TempFolder temp;
    struct Case
    {
        const char* name;
        QByteArray file;
        QString message;
    };
    QByteArray version9 = Bytes().text("TEKRO_SOFTWARE_LOCMAP_DOC").i32(9).data;
    const Case cases[] = {
        {"text file", "site photos\r\nnot a project\r\n", kNotProjectFile},
        {"ten bytes", QByteArray(10, '\x19'), kNotProjectFile},
        {"magic without version", Bytes().text("TEKRO_SOFTWARE_LOCMAP_DOC").data, kNotProjectFile},
        {"negative version", Bytes().text("TEKRO_SOFTWARE_LOCMAP_DOC").i32(-1).data, kNotProjectFile},
        {"version 9", version9, QStringLiteral("サポートしていないファイルバージョンです")},
        {"empty file", QByteArray(), kNotProjectFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = temp.file("p.kvr2");
        WriteAll(path, c.file);
        Document d;
        EXPECT_EQ(d.opener.Open(path), 1);
        ASSERT_EQ(d.prompts.asked().size(), 1u);
        EXPECT_EQ(d.prompts.asked()[0].text, c.message);
        EXPECT_EQ(d.prompts.asked()[0].caption, QStringLiteral("ケルヴォル"));
        EXPECT_EQ(d.prompts.asked()[0].icon, app::PromptIcon::Warning);
        EXPECT_TRUE(d.recent.isEmpty());
    }
    Document d;
    EXPECT_EQ(d.opener.Open(temp.file("missing.kvr2")), 1);
    EXPECT_EQ(d.Messages(), QStringList({kNotProjectFile}));
}

TEST(ProjectOpener, DecliningTheConversionLeavesTheOpenProjectAlone)
{
    FirstVersionProject v5(5);
    Project open;
    ASSERT_EQ(open.CreateNew(QStringLiteral("open"), v5.temp.path()), kProjectOk);
    Document d;
    ASSERT_EQ(d.opener.Open(open.ProjectFilePath()), app::kOpened);
    d.prompts.QueueAnswer(app::PromptAnswer::No);
    EXPECT_EQ(d.opener.Open(v5.kvr), 2);
    ASSERT_EQ(d.prompts.asked().size(), 1u);
    EXPECT_TRUE(d.prompts.asked()[0].text.startsWith(
        QStringLiteral("指定のファイルはケルヴォル Ver1のファイルです。\n")));
    EXPECT_EQ(d.prompts.asked()[0].buttons, app::PromptButtons::YesNo);
    EXPECT_EQ(d.doc.GetProject().name, QStringLiteral("open"));
    EXPECT_EQ(d.doc.ProjectFilePath(), open.ProjectFilePath());
    EXPECT_TRUE(QFile::exists(v5.kvr));
    EXPECT_FALSE(QFile::exists(v5.kvr2));
}

TEST(ProjectOpener, AcceptedConversionRemakesThumbnailsSavesTheNewFileAndOnlyThenDeletesTheOld)
{
    FirstVersionProject v6(6);
    Document d;
    d.prompts.QueueAnswer(app::PromptAnswer::Yes);
    ASSERT_EQ(d.opener.Open(v6.kvr), 0);
    EXPECT_EQ(d.Messages().size(), 1);  // the question only
    EXPECT_FALSE(QFile::exists(v6.kvr));
    EXPECT_TRUE(QFile::exists(v6.kvr2));
    for (const char* sub : {"photomini", "photominiM", "photominiL"})
        EXPECT_EQ(Files(v6.folder + sub), 3) << sub;
    EXPECT_EQ(QImage(v6.folder + "photomini/p000002.jpg").size(), QSize(48, 64));  // turned by 270
    EXPECT_EQ(d.doc.ProjectFilePath(), v6.kvr2);
    EXPECT_EQ(d.doc.ProjectFileName(), QStringLiteral("site.kvr2"));
    EXPECT_EQ(d.recent, QStringList({v6.kvr2}));
    EXPECT_EQ(d.settings.lastProjectPath, v6.kvr2);
    ASSERT_EQ(d.doc.GetProject().photos.photos.size(), 3u);

    // The converted file opens as a current project.
    Document again;
    ASSERT_EQ(again.opener.Open(v6.kvr2), 0);
    EXPECT_TRUE(again.Messages().isEmpty());
    EXPECT_EQ(again.doc.ProjectFilePath(), v6.kvr2);
    ASSERT_EQ(again.doc.GetProject().photos.photos.size(), 3u);
    EXPECT_EQ(again.doc.GetProject().photos.photos[2].sourceName, QStringLiteral("DSC3.JPG"));
    EXPECT_EQ(again.doc.GetProject().photos.photos[1].rotation, 270);
}

TEST(ProjectOpener, AConversionOverACurrentProjectAsksNamingItAndOnNoChangesNothing)
{
    // A current project site.kvr2 with one photo lies beside the first-version site.kvr of three photos.
    FirstVersionProject v6(6);
    Project current;
    current.name = QStringLiteral("site");
    current.folder = v6.folder;
    current.photos.photos.resize(1);
    current.photos.photos[0].id = 7;
    current.photos.photos[0].sourceName = QStringLiteral("CURRENT.JPG");
    ASSERT_EQ(current.Save(), kProjectOk);

    Project open;
    ASSERT_EQ(open.CreateNew(QStringLiteral("open"), v6.temp.path()), kProjectOk);
    Document d;
    ASSERT_EQ(d.opener.Open(open.ProjectFilePath()), app::kOpened);
    const auto withOpen = FileContentsBelow(v6.temp.path());

    d.prompts.QueueAnswer(app::PromptAnswer::Yes);  // convert
    d.prompts.QueueAnswer(app::PromptAnswer::No);   // but do not replace site.kvr2
    EXPECT_EQ(d.opener.Open(v6.kvr), app::kOpenDeclined);
    ASSERT_EQ(d.prompts.asked().size(), 2u);
    const auto& replace = d.prompts.asked()[1];
    EXPECT_TRUE(replace.text.contains(v6.kvr2)) << replace.text.toStdString();
    EXPECT_EQ(replace.buttons, app::PromptButtons::YesNo);
    EXPECT_EQ(FileContentsBelow(v6.temp.path()), withOpen);
    EXPECT_EQ(d.doc.GetProject().name, QStringLiteral("open"));
    EXPECT_EQ(d.doc.ProjectFilePath(), open.ProjectFilePath());
    EXPECT_EQ(d.recent, QStringList({open.ProjectFilePath()}));

    // Agreed to, the conversion replaces the current file.
    d.prompts.QueueAnswer(app::PromptAnswer::Yes);
    d.prompts.QueueAnswer(app::PromptAnswer::Yes);
    ASSERT_EQ(d.opener.Open(v6.kvr), app::kOpened);
    EXPECT_FALSE(QFile::exists(v6.kvr));
    EXPECT_EQ(d.doc.GetProject().photos.photos.size(), 3u);
    Document again;
    ASSERT_EQ(again.opener.Open(v6.kvr2), app::kOpened);
    EXPECT_EQ(again.doc.GetProject().photos.photos.size(), 3u);
}

TEST(ProjectOpener, TheConversionsProgressIsPaintedAtEachPhotoThoughItLetsNoEventsThrough)
{
    // Paints of the progress bar of the conversion's window, counted as they happen.
    struct PaintCount : QObject
    {
        int paints = 0;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            auto* bar = qobject_cast<QProgressBar*>(watched);
            if (bar && event->type() == QEvent::Paint &&
                bar->window()->windowTitle() == QStringLiteral("サムネイル作成中"))
                ++paints;
            return false;
        }
    } count;
    qApp->installEventFilter(&count);
    FirstVersionProject v6(6, 4);
    Document d;
    d.prompts.QueueAnswer(app::PromptAnswer::Yes);
    EXPECT_EQ(d.opener.Open(v6.kvr), 0);
    qApp->removeEventFilter(&count);
    EXPECT_GE(count.paints, 4);
}

TEST(ProjectOpener, AConversionRemovesTheFirstVersionFileWhateverTheCaseOfItsExtension)
{
    FirstVersionProject v6(6);
    const QString upper = v6.folder + QStringLiteral("site.KVR");
    ASSERT_TRUE(QFile::rename(v6.kvr, upper));
    Document d;
    d.prompts.QueueAnswer(app::PromptAnswer::Yes);
    ASSERT_EQ(d.opener.Open(upper), 0);
    EXPECT_FALSE(QFile::exists(upper));
    EXPECT_TRUE(QFile::exists(v6.kvr2));
    EXPECT_EQ(d.doc.ProjectFilePath(), v6.kvr2);
}

// The conversion removes exactly the file it read, never another file that shares the project's name.
TEST(ProjectOpener, AConversionRemovesOnlyTheFileItConverted)
{
    const struct
    {
        const char* what;
        const char* opened;     // the first-version file, in the project folder
        const char* bystander;  // another file beside it, which stays as it is ("" for none)
        int yes;                // answers the open asks for: the conversion, and the replacing of site.kvr2
    } cases[] = {
        {"upper-case name beside another project's file", "site.KVR", "site.kvr", 1},
        {"another extension beside a first-version file", "site.bak", "site.kvr", 1},
        {"a first-version file under the current name", "site.kvr2", "site.kvr", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FirstVersionProject v6(6);
        const QString opened = v6.folder + QString::fromLatin1(c.opened);
        const QString bystander = v6.folder + QString::fromLatin1(c.bystander);
        const QByteArray firstVersion = ReadAll(v6.kvr);
        ASSERT_TRUE(QFile::remove(v6.kvr));
        WriteAll(opened, firstVersion);
        WriteAll(bystander, "another project's file");
        Document d;
        for (int k = 0; k < c.yes; ++k)
            d.prompts.QueueAnswer(app::PromptAnswer::Yes);
        ASSERT_EQ(d.opener.Open(opened), app::kOpened);
        EXPECT_EQ(d.doc.ProjectFilePath(), v6.kvr2);
        EXPECT_EQ(d.doc.GetProject().fileVersion, 6);
        EXPECT_EQ(ReadAll(bystander), QByteArray("another project's file"));
        EXPECT_EQ(QFile::exists(opened), opened == v6.kvr2);
        Document again;
        ASSERT_EQ(again.opener.Open(v6.kvr2), app::kOpened);
        EXPECT_EQ(again.doc.GetProject().photos.photos.size(), 3u);
    }
}

TEST(ProjectOpener, AConversionThatCannotBeSavedKeepsTheFirstVersionFile)
{
    FirstVersionProject v6(6);
    ASSERT_TRUE(QDir().mkpath(v6.kvr2));  // a folder where the new file would go
    Document d;
    d.prompts.QueueAnswer(app::PromptAnswer::Yes);
    EXPECT_EQ(d.opener.Open(v6.kvr), 1);
    ASSERT_EQ(d.Messages().size(), 2);
    EXPECT_TRUE(QFile::exists(v6.kvr));
    EXPECT_TRUE(d.recent.isEmpty());
    EXPECT_TRUE(d.settings.lastProjectPath.isEmpty());
}

TEST(ProjectOpener, TheOpenDialogStartsBesideTheLastProjectAndReportsCancelAndMissingFiles)
{
    TempFolder temp;
    ASSERT_TRUE(QDir().mkpath(temp.file("jobs/bridge")));
    Document d;
    d.settings.lastProjectPath = temp.file("jobs/bridge/bridge.kvr2");
    EXPECT_EQ(d.opener.PromptAndOpen(), 2);  // the scripted dialog cancels
    ASSERT_EQ(d.prompts.asked().size(), 1u);
    EXPECT_EQ(d.opener.DialogFolder(), temp.file("jobs"));
    EXPECT_TRUE(d.prompts.asked()[0].filter.contains(QStringLiteral("*.kvr2")));
    EXPECT_TRUE(d.prompts.asked()[0].filter.contains(QStringLiteral("*.KVR")));

    d.prompts.QueueFiles({temp.file("jobs/none.kvr2")});
    EXPECT_EQ(d.opener.PromptAndOpen(), 3);

    // Without a usable last project the dialog starts in the program's start folder.
    d.settings.lastProjectPath = temp.file("gone/gone/gone.kvr2");
    EXPECT_EQ(d.opener.DialogFolder(), d.doc.startFolder);
}

// A project whose survey tables hold more photo rows than a table holds (written before the bound existed)
// opens, chosen in the open dialog, with each table's first rows, and the user is told which map and
// tables were cut, each named as its tab shows it, once the project is on screen.
TEST(ProjectOpener, AProjectWithAnOverlongSurveyTableOpensAndNamesTheTableCut)
{
    TempFolder temp;
    Project project;
    ASSERT_EQ(project.CreateNew(QStringLiteral("site"), temp.path()), kProjectOk);
    LocationMap map(1, 1);
    map.name = QStringLiteral("北側のため池");
    for (const int table : {4, 7})
        map.reservoir.items[size_t(table)].photoRows.assign(size_t(ReservoirItem::kMaxPhotoRows + 1),
                                                            ReservoirPhotoRef{7, {}, 0});
    project.maps.Append(map);
    ASSERT_EQ(project.Save(), kProjectOk);

    Document d;
    int shownWhenTold = -1;
    QObject::connect(&d.doc, &CTavrelDoc::ProjectChanged,
                     [&] { shownWhenTold = int(d.prompts.asked().size()); });
    d.prompts.QueueFiles({project.ProjectFilePath()});
    ASSERT_EQ(d.opener.PromptAndOpen(), app::kOpened);
    ASSERT_EQ(d.doc.GetProject().maps.Count(), 1);
    EXPECT_EQ(d.doc.GetProject().maps.maps[0].reservoir.items[4].photoRows.size(),
              size_t(ReservoirItem::kMaxPhotoRows));
    EXPECT_EQ(shownWhenTold, 1);  // the project was announced after the open dialog, before the message
    ASSERT_EQ(d.prompts.asked().size(), 2u);
    EXPECT_EQ(
        d.prompts.asked()[1].text,
        QStringLiteral("次の調査表は写真の行が10000行を超えていたため、先頭の10000行だけを読み込みました。"
                       "プロジェクトを保存すると、それより後の行はなくなります。\n"
                       "\n・位置図「北側のため池」の調査表「表4-2」（10001行）"
                       "\n・位置図「北側のため池」の調査表「表7」（10001行）"));
    EXPECT_EQ(d.prompts.asked()[1].icon, app::PromptIcon::Warning);
    EXPECT_EQ(d.doc.ProjectFilePath(), project.ProjectFilePath());
}

namespace {

// Answers as the script does, and notes at each message which project the document held and how many
// notices it had sent since the watch began.
class WatchedPrompts final : public FilesFromScript
{
public:
    struct Seen
    {
        QString file;
        int notices = 0;
    };

    WatchedPrompts(app::ScriptedPrompts& script, const CTavrelDoc& document)
        : FilesFromScript(script), m_document(document)
    {
        QObject::connect(&document, &CTavrelDoc::ProjectChanged, &m_context, [this] { ++notices; });
    }

    app::PromptAnswer Message(QWidget* p, const QString& text, const QString& caption, app::PromptIcon icon,
                              app::PromptButtons buttons) override
    {
        seen.push_back({m_document.ProjectFilePath(), notices});
        return script.Message(p, text, caption, icon, buttons);
    }

    std::vector<Seen> seen;
    int notices = 0;

private:
    const CTavrelDoc& m_document;
    QObject m_context;
};

}  // namespace

// Every way an open can fail or be declined is told (or asked) while the document still holds the project
// open before, with nothing announced: no follower meets a project it was not told of, and the project
// open before stays as it was. The frame empties it only afterwards, with its own notice.
TEST(ProjectOpener, EveryFailureIsToldWhileTheOpenProjectIsWholeAndUnannounced)
{
    using app::PromptAnswer;
    struct Case
    {
        const char* what;
        // Makes the file to open beside the first-version project and answers what the open asks.
        std::function<QString(FirstVersionProject&)> file;
        std::vector<PromptAnswer> answers;
        app::ProjectOpenResult result;
        size_t messages;
    };
    const Case cases[] = {
        {"not a project file",
         [](FirstVersionProject& v) {
             const QString path = v.temp.file("notes.kvr2");
             WriteAll(path, "site photos\r\n");
             return path;
         },
         {},
         app::kOpenFailed,
         1},
        {"a current project under another name than its saves write",
         [](FirstVersionProject& v) {
             Project other;
             EXPECT_EQ(other.CreateNew(QStringLiteral("other"), v.temp.path()), kProjectOk);
             const QString upper = other.folder + QStringLiteral("other.KVR2");
             EXPECT_TRUE(QFile::rename(other.ProjectFilePath(), upper));
             return upper;
         },
         {},
         app::kOpenFailed,
         1},
        {"a current project whose records end early",
         [](FirstVersionProject& v) {
             Project cut;
             EXPECT_EQ(cut.CreateNew(QStringLiteral("cut"), v.temp.path()), kProjectOk);
             QByteArray bytes = ReadAll(cut.ProjectFilePath());
             bytes.chop(8);
             WriteAll(cut.ProjectFilePath(), bytes);
             EXPECT_NE(ReadProjectHere(cut.ProjectFilePath()).code, kProjectOk);
             return cut.ProjectFilePath();
         },
         {},
         app::kOpenFailed,
         1},
        {"the conversion declined",
         [](FirstVersionProject& v) { return v.kvr; },
         {PromptAnswer::No},
         app::kOpenDeclined,
         1},
        {"the replacing of a current file of the converted name declined",
         [](FirstVersionProject& v) {
             WriteAll(v.kvr2, "a current project's file");
             return v.kvr;
         },
         {PromptAnswer::Yes, PromptAnswer::No},
         app::kOpenDeclined,
         2},
        {"a conversion that cannot be saved",
         [](FirstVersionProject& v) {
             EXPECT_TRUE(QDir().mkpath(v.kvr2));  // a folder where the new file would go
             return v.kvr;
         },
         {PromptAnswer::Yes},
         app::kOpenFailed,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FirstVersionProject v6(6);
        Project open;
        ASSERT_EQ(open.CreateNew(QStringLiteral("open"), v6.temp.path()), kProjectOk);
        Document d;
        ASSERT_EQ(d.opener.Open(open.ProjectFilePath()), app::kOpened);
        const QString file = c.file(v6);
        for (const PromptAnswer answer : c.answers)
            d.prompts.QueueAnswer(answer);
        WatchedPrompts watch(d.prompts, d.doc);
        EXPECT_EQ(d.opener.Open(file), c.result);
        ASSERT_EQ(watch.seen.size(), c.messages);
        for (const WatchedPrompts::Seen& seen : watch.seen) {
            EXPECT_EQ(seen.file, open.ProjectFilePath());
            EXPECT_EQ(seen.notices, 0);
        }
        EXPECT_EQ(watch.notices, 0);
        EXPECT_EQ(d.doc.ProjectFilePath(), open.ProjectFilePath());
        EXPECT_EQ(d.doc.GetProject().name, QStringLiteral("open"));
        EXPECT_EQ(d.settings.lastProjectPath, open.ProjectFilePath());
        EXPECT_TRUE(QFile::exists(v6.kvr));
    }
}
