// The document's one way to change the project (edit, sync, save, announce) and its refusal of a second
// command or change while one runs.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <vector>

#include "TempFolder.h"
#include "app/ScriptedPrompts.h"
#include "app/doc/TavrelDoc.h"
#include "fe/PumpMessages.h"
#include "model/AppSettings.h"
#include "model/ProjectFile.h"
#include "model/ProjectTexts.h"

namespace {

// A document with a saved project "現場" that holds two photos, the first placed on a web map, and that
// records every announcement together with what the project file on disk held at that moment.
struct ChangingDocument
{
    struct Announcement
    {
        ProjectChanges kinds;
        std::vector<int> photoIds;
        int mapsOnDisk = -1;
        int photosOnDisk = -1;
        int placedOnDisk = -1;
    };

    TempFolder temp;
    AppSettings docSettings = AppSettings::Defaults();
    CTavrelDoc doc{docSettings};
    std::vector<Announcement> announced;

    ChangingDocument()
    {
        const ProjectChangeOutcome made = doc.Change(ProjectChange::Maps, [&](Project& project) {
            EXPECT_EQ(project.CreateNew(QStringLiteral("現場"), temp.path()), kProjectOk);
            for (int id : {1, 2}) {
                PhotoRecord photo(project.photos.nextId++);
                photo.position = fe::geo::GeoPoint(139.85 + 0.001 * id, 36.0);
                project.photos.photos.push_back(photo);
            }
            EXPECT_TRUE(project.maps.AddWebMap(2, Rect2(139.8, 35.98, 139.9, 36.02), 16, false));
            PlacedPhoto entry;
            entry.photoId = 1;
            project.maps.maps[0].photos.Add(entry);
            return true;
        });
        EXPECT_TRUE(made.Ok());
        QObject::connect(&doc, &CTavrelDoc::ProjectChanged, [this](const ProjectNotice& notice) {
            const ProjectChanges kinds = notice.kinds;
            Announcement seen{kinds, notice.photoIds};
            Project onDisk;
            if (LoadProject(onDisk, doc.GetProject().ProjectFilePath()) == kProjectOk) {
                seen.mapsOnDisk = onDisk.maps.Count();
                seen.photosOnDisk = static_cast<int>(onDisk.photos.photos.size());
                seen.placedOnDisk = onDisk.maps.Count() > 0 ? onDisk.maps.maps[0].photos.Count() : -1;
            }
            announced.push_back(seen);
        });
    }
};

}  // namespace

TEST(DocumentChange, SavesOnceBeforeAnnouncingOnceWithItsKinds)
{
    struct Case
    {
        const char* name;
        ProjectChanges kinds;
        bool (*edit)(Project&);
        bool announced;
        ProjectChanges announcedKinds;
        int mapsOnDisk;
        int photosOnDisk;
        int placedOnDisk;
    };
    const Case cases[] = {
        {"a map added", ProjectChange::Maps,
         [](Project& p) { return p.maps.AddWebMap(3, Rect2(139.8, 35.98, 139.9, 36.02), 15, false); }, true,
         ProjectChange::Maps, 2, 2, 1},
        // Removing a placed photo takes its entry off the map before the save: the file never names it.
        {"a placed photo removed", ProjectChange::Photos,
         [](Project& p) {
             std::erase_if(p.photos.photos, [](const PhotoRecord& photo) { return photo.id == 1; });
             return true;
         },
         true, ProjectChanges(ProjectChange::Photos) | ProjectChange::PlacedPhotos, 1, 1, 0},
        // The selection is never stored: announced, the file left as it was.
        {"selection only", ProjectChange::Selection,
         [](Project& p) {
             p.photos.photos[1].flags |= PhotoRecord::kFlagSelected;
             p.maps.maps[0].name = QStringLiteral("not saved by a selection");
             return true;
         },
         true, ProjectChange::Selection, 1, 2, 1},
        {"nothing changed", ProjectChange::Maps, [](Project&) { return false; }, false, {}, 1, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChangingDocument d;
        const ProjectChangeOutcome outcome = d.doc.Change(c.kinds, c.edit);
        EXPECT_TRUE(outcome.Ok());
        EXPECT_EQ(outcome.changed, c.announced);
        EXPECT_FALSE(d.doc.IsBusy());
        ASSERT_EQ(d.announced.size(), c.announced ? 1u : 0u);
        Project onDisk;
        ASSERT_EQ(LoadProject(onDisk, d.doc.GetProject().ProjectFilePath()), kProjectOk);
        EXPECT_EQ(onDisk.maps.Count(), c.mapsOnDisk);
        EXPECT_EQ(static_cast<int>(onDisk.photos.photos.size()), c.photosOnDisk);
        EXPECT_EQ(onDisk.maps.maps[0].photos.Count(), c.placedOnDisk);
        EXPECT_NE(onDisk.maps.maps[0].name, QStringLiteral("not saved by a selection"));
        if (c.announced) {
            EXPECT_EQ(d.announced[0].kinds, c.announcedKinds);
            // Saved before the announcement: whoever redraws already finds the change on disk.
            EXPECT_EQ(d.announced[0].mapsOnDisk, c.mapsOnDisk);
            EXPECT_EQ(d.announced[0].photosOnDisk, c.photosOnDisk);
            EXPECT_EQ(d.announced[0].placedOnDisk, c.placedOnDisk);
        }
    }
}

// A change of the selection names the photos whose selection it changed, so that a list repaints those
// rows alone; one that leaves the selection as it was announces nothing; none is saved.
TEST(DocumentChange, ASelectionNamesThePhotosWhoseSelectionChangedAndIsNeverSaved)
{
    struct Case
    {
        const char* name;
        std::vector<int> before;  // selected by the document first
        std::function<ProjectChangeOutcome(CTavrelDoc&)> change;
        std::vector<int> after;       // selected afterwards, in order
        bool announced;
        std::vector<int> named;       // the notice's photos, in any order
    };
    const Case cases[] = {
        {"one photo of none", {}, [](CTavrelDoc& d) { return d.SelectPhotos({2}); }, {2}, true, {2}},
        {"another photo", {1}, [](CTavrelDoc& d) { return d.SelectPhotos({2}); }, {2}, true, {1, 2}},
        {"one added", {1}, [](CTavrelDoc& d) { return d.SelectPhotos({1, 2}); }, {1, 2}, true, {2}},
        {"the same photos in another order: every one", {1, 2},
         [](CTavrelDoc& d) { return d.SelectPhotos({2, 1}); }, {2, 1}, true, {1, 2}},
        {"the same photos", {1, 2}, [](CTavrelDoc& d) { return d.SelectPhotos({1, 2}); }, {1, 2}, false, {}},
        {"an id of no photo passed over", {1}, [](CTavrelDoc& d) { return d.SelectPhotos({7, 1}); }, {1}, false,
         {}},
        {"none of one", {1}, [](CTavrelDoc& d) { return d.SelectPhotos({}); }, {}, true, {1}},
        // A change of the photos that names one names those whose selection it changed too.
        {"with a photo named", {1},
         [](CTavrelDoc& d) {
             return d.Change(ProjectNotice(ProjectChanges(ProjectChange::Photos) | ProjectChange::Selection, {2}),
                             [](Project& p) {
                                 p.photos.photos[1].direction = 90;
                                 p.photos.SelectIds({2});
                                 return true;
                             });
         },
         {2}, true, {1, 2}},
        // One that names no photo stays a change of any photo.
        {"with no photo named", {1},
         [](CTavrelDoc& d) {
             return d.Change(ProjectChanges(ProjectChange::Photos) | ProjectChange::Selection, [](Project& p) {
                 p.photos.SelectIds({2});
                 return true;
             });
         },
         {2}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChangingDocument d;
        ASSERT_TRUE(d.doc.SelectPhotos(c.before).Ok());
        d.announced.clear();
        QFile file(d.doc.GetProject().ProjectFilePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytesBefore = file.readAll();
        file.close();
        EXPECT_EQ(c.change(d.doc).changed, c.announced);
        const std::vector<std::int32_t> after = d.doc.GetProject().photos.SelectedIds();
        EXPECT_EQ(std::vector<int>(after.begin(), after.end()), c.after);
        ASSERT_EQ(d.announced.size(), c.announced ? 1u : 0u);
        if (c.announced) {
            std::vector<int> named = d.announced[0].photoIds;
            std::sort(named.begin(), named.end());
            EXPECT_EQ(named, c.named);
        }
        // Only a change of the photos themselves writes the file; the selection is never stored.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        if (!(d.announced.size() == 1 && (d.announced[0].kinds & ProjectChange::Photos))) {
            EXPECT_EQ(file.readAll(), bytesBefore);
        }
        Project onDisk;
        ASSERT_EQ(LoadProject(onDisk, d.doc.GetProject().ProjectFilePath()), kProjectOk);
        for (const PhotoRecord& photo : onDisk.photos.photos)
            EXPECT_FALSE(photo.flags & PhotoRecord::kFlagSelected);
    }
}

TEST(DocumentChange, AFailedSaveIsReportedAndTheChangeStillAnnounced)
{
    ChangingDocument d;
    app::ScriptedPrompts prompts;
    ASSERT_TRUE(QDir(d.doc.GetProject().DataFolder()).removeRecursively());
    const ProjectChangeOutcome outcome = d.doc.Change(ProjectChange::Maps, [](Project& p) {
        p.maps.maps[0].name = QStringLiteral("改名");
        return true;
    });
    EXPECT_FALSE(outcome.Ok());
    EXPECT_FALSE(outcome.refused);
    EXPECT_EQ(outcome.saved, kProjectPathMissing);
    ASSERT_EQ(d.announced.size(), 1u);
    EXPECT_EQ(d.announced[0].kinds, ProjectChanges(ProjectChange::Maps));
    EXPECT_EQ(d.doc.GetProject().maps.maps[0].name, QStringLiteral("改名"));
    ASSERT_EQ(prompts.asked().size(), 1u);
    // What failed, why, and which file.
    EXPECT_TRUE(prompts.asked()[0].text.startsWith(ProjectErrorText(kProjectPathMissing) +
                                                   QStringLiteral("\nプロジェクトのフォルダが見つかりません。\n\n") +
                                                   QDir::toNativeSeparators(d.doc.GetProject().ProjectFilePath())))
        << prompts.asked()[0].text.toStdString();
    EXPECT_EQ(prompts.asked()[0].caption, QStringLiteral("ケルヴォル"));
    EXPECT_EQ(prompts.asked()[0].icon, app::PromptIcon::Warning);
    EXPECT_TRUE(d.doc.HasUnsavedChanges());
}

// The document is the one teller of failed saves, whether the save came with a change or was asked for:
// a failure is told once, so that no change the file lacks passes without a word, and not again while the
// same failure repeats (the project stays marked unsaved); a failure of another kind is told, and so is the
// first one after a save succeeded. Selection changes save nothing and tell nothing.
TEST(DocumentChange, EachFailureOfTheSaveIsToldOnce)
{
    ChangingDocument d;
    app::ScriptedPrompts prompts;
    const QString folder = QDir(d.doc.GetProject().DataFolder()).absolutePath();
    const QString moved = folder + QStringLiteral("_moved");
    const QString file = d.doc.GetProject().ProjectFilePath();
    const auto rename = [&d](const QString& name) {
        return d.doc.Change(ProjectChange::Maps, [name](Project& p) {
            p.maps.maps[0].name = name;
            return true;
        });
    };
    const auto select = [&d] {
        return d.doc.Change(ProjectChange::Selection, [](Project& p) {
            p.photos.photos[0].flags ^= PhotoRecord::kFlagSelected;
            return true;
        });
    };
    enum class Disk
    {
        FolderGone,
        Writable,
        FileBlocked
    };
    struct Step
    {
        const char* name;
        Disk disk;
        std::function<ProjectResult()> run;
        bool saved;
        bool unsavedAfter;
        size_t toldSoFar;
    };
    const Step steps[] = {
        {"first failure", Disk::FolderGone, [&] { return rename(QStringLiteral("一")).saved; }, false, true,
         1},
        {"the same failure again", Disk::FolderGone, [&] { return rename(QStringLiteral("二")).saved; },
         false, true, 1},
        {"an asked-for save, the same failure", Disk::FolderGone, [&] { return d.doc.SaveProject(); }, false,
         true, 1},
        {"a selection saves nothing", Disk::Writable, [&] { return select().saved; }, true, true, 1},
        {"a failure of another kind", Disk::FileBlocked, [&] { return rename(QStringLiteral("三")).saved; },
         false, true, 2},
        {"a save succeeds", Disk::Writable, [&] { return rename(QStringLiteral("四")).saved; }, true, false,
         2},
        {"the first failure after it", Disk::FolderGone, [&] { return d.doc.SaveProject(); }, false, true, 3},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (QFileInfo(folder).isDir() != (step.disk != Disk::FolderGone)) {
            ASSERT_TRUE(step.disk == Disk::FolderGone ? QDir().rename(folder, moved)
                                                      : QDir().rename(moved, folder));
        }
        // A folder where the project file goes: the save's replace fails, for another reason.
        if (step.disk == Disk::FileBlocked) {
            ASSERT_TRUE(QFile::remove(file));
            ASSERT_TRUE(QDir().mkpath(file));
        } else if (step.disk == Disk::Writable && QFileInfo(file).isDir()) {
            ASSERT_TRUE(QDir(file).removeRecursively());
        }
        EXPECT_EQ(step.run() == kProjectOk, step.saved);
        EXPECT_EQ(prompts.asked().size(), step.toldSoFar);
        // A selection saves nothing, so what is unsaved stays unsaved.
        EXPECT_EQ(d.doc.HasUnsavedChanges(), step.unsavedAfter);
    }
    ASSERT_TRUE(QDir().rename(moved, folder));
}

// A text the project file cannot store, however it came in, is cut to what a record holds with a message
// naming it: the change and every later one are saved.
TEST(DocumentChange, ATextTooLongForTheFileIsCutWithAMessageAndEveryLaterChangeSaved)
{
    ChangingDocument d;
    app::ScriptedPrompts prompts;
    const QString tooLong(8000, QChar(u'長'));
    const ProjectChangeOutcome outcome = d.doc.Change(ProjectChange::Settings, [&tooLong](Project& p) {
        p.headerValues.texts[0] = tooLong;
        p.maps.maps[0].photos.entries[0].comment = tooLong;
        return true;
    });
    EXPECT_TRUE(outcome.Ok());
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_TRUE(prompts.asked()[0].text.contains(QStringLiteral("・表紙のタイトル"))) << prompts.asked()[0].text.toStdString();
    EXPECT_TRUE(prompts.asked()[0].text.contains(QStringLiteral("のコメント"))) << prompts.asked()[0].text.toStdString();
    EXPECT_EQ(d.doc.GetProject().headerValues.texts[0], tooLong.left(7999));

    for (const char* name : {"一", "二"}) {
        const ProjectChangeOutcome later = d.doc.Change(ProjectChange::Maps, [name](Project& p) {
            p.maps.maps[0].name = QString::fromUtf8(name);
            return true;
        });
        EXPECT_TRUE(later.Ok()) << name;
    }
    EXPECT_EQ(prompts.asked().size(), 1u);
    Project onDisk;
    ASSERT_EQ(LoadProject(onDisk, d.doc.GetProject().ProjectFilePath()), kProjectOk);
    EXPECT_EQ(onDisk.headerValues.texts[0], tooLong.left(7999));
    EXPECT_EQ(onDisk.maps.maps[0].photos.entries[0].comment, tooLong.left(7999));
    EXPECT_EQ(onDisk.maps.maps[0].name, QStringLiteral("二"));
    EXPECT_FALSE(d.doc.HasUnsavedChanges());
}

// Half a character is never stored: a text that comes in through the document's change holding a surrogate
// half without its other half (a text cut elsewhere at the 7,999-unit bound, or a pair split anywhere) is
// stored without that half, and a text over the bound is cut before a pair, never inside it; a whole pair
// at the bound stays. What the file holds is read back.
TEST(DocumentChange, NoStoredTextHoldsHalfACharacter)
{
    const QString face = QStringLiteral("😀");
    const QChar high = face.at(0);
    const QChar low = face.at(1);
    const QString x(kMaxStoredTextUnits - 1, u'x');
    const struct
    {
        const char* what;
        QString text;
        QString stored;
        bool told;  // the cut is named to the user
    } cases[] = {
        {"a high half ending a text at the bound", x + high, x, false},
        {"a pair across the bound of a longer text", x + face + QStringLiteral("y"), x, true},
        {"a low half alone at the start", low + QStringLiteral("abc"), QStringLiteral("abc"), false},
        {"a high half alone inside", QStringLiteral("ab") + high + QStringLiteral("c"), QStringLiteral("abc"),
         false},
        {"a whole pair ending a text at the bound", x.left(x.size() - 1) + face, x.left(x.size() - 1) + face,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ChangingDocument d;
        app::ScriptedPrompts prompts;
        const ProjectChangeOutcome outcome = d.doc.Change(ProjectChange::Settings, [&c](Project& p) {
            p.headerValues.texts[0] = c.text;
            p.maps.maps[0].photos.entries[0].comment = c.text;
            return true;
        });
        ASSERT_TRUE(outcome.Ok());
        EXPECT_EQ(prompts.asked().size(), c.told ? 1u : 0u);
        EXPECT_EQ(d.doc.GetProject().headerValues.texts[0], c.stored);
        Project onDisk;
        ASSERT_EQ(LoadProject(onDisk, d.doc.GetProject().ProjectFilePath()), kProjectOk);
        EXPECT_EQ(onDisk.headerValues.texts[0], c.stored);
        EXPECT_EQ(onDisk.maps.maps[0].photos.entries[0].comment, c.stored);
        EXPECT_TRUE(onDisk.headerValues.texts[0].isValidUtf16());
    }
}

// Leaving a project whose last changes could not be saved: a save that works now loses nothing and asks
// nothing; one that still fails says why and asks, and only a yes lets the changes go.
TEST(DocumentChange, LeavingAProjectWithUnsavedChangesSavesOrAsks)
{
    struct Case
    {
        const char* what;
        bool writableAgain;
        app::PromptAnswer answer;
        bool leaves;
        size_t asked;  // after the failed change's message
    };
    const Case cases[] = {
        {"the folder is back", true, app::PromptAnswer::No, true, 0},
        {"still failing, stay", false, app::PromptAnswer::No, false, 1},
        {"still failing, go", false, app::PromptAnswer::Yes, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChangingDocument d;
        app::ScriptedPrompts prompts;
        EXPECT_TRUE(d.doc.MayLeaveProject(QStringLiteral("終了しますか？")));
        const QString folder = QDir(d.doc.GetProject().DataFolder()).absolutePath();
        ASSERT_TRUE(QDir().rename(folder, folder + QStringLiteral("_moved")));
        (void)d.doc.Change(ProjectChange::Maps, [](Project& p) {
            p.maps.maps[0].name = QStringLiteral("保存されない変更");
            return true;
        });
        ASSERT_EQ(prompts.asked().size(), 1u);
        if (c.writableAgain) {
            ASSERT_TRUE(QDir().rename(folder + QStringLiteral("_moved"), folder));
        }
        prompts.QueueAnswer(c.answer);
        EXPECT_EQ(d.doc.MayLeaveProject(QStringLiteral("終了しますか？")), c.leaves);
        ASSERT_EQ(prompts.asked().size(), 1u + c.asked);
        if (c.asked > 0) {
            EXPECT_EQ(prompts.asked().back().buttons, app::PromptButtons::YesNo);
            EXPECT_TRUE(prompts.asked().back().text.contains(QStringLiteral("プロジェクトのフォルダが見つかりません。")));
            EXPECT_TRUE(prompts.asked().back().text.endsWith(QStringLiteral("終了しますか？")));
        } else {
            Project onDisk;
            ASSERT_EQ(LoadProject(onDisk, d.doc.GetProject().ProjectFilePath()), kProjectOk);
            EXPECT_EQ(onDisk.maps.maps[0].name, QStringLiteral("保存されない変更"));
        }
        QDir().rename(folder + QStringLiteral("_moved"), folder);
    }
}

// A long change lets events through; whatever they start on the same project is refused, and nothing of
// it runs, until the change is over.
TEST(DocumentChange, CommandsAndChangesFromPumpedEventsAreRefusedWhileOneRuns)
{
    ChangingDocument d;
    bool commandRan = false, innerChangeRan = false, fired = false;
    bool commandAccepted = true;
    ProjectChangeOutcome innerChange;
    const ProjectChangeOutcome outer = d.doc.Change(ProjectChange::Maps, [&](Project& p) {
        EXPECT_TRUE(d.doc.IsBusy());
        QTimer::singleShot(0, [&] {
            commandAccepted = d.doc.RunCommand([&] { commandRan = true; });
            innerChange = d.doc.Change(ProjectChange::Maps, [&](Project&) { return innerChangeRan = true; });
            fired = true;
        });
        for (int turn = 0; turn < 100 && !fired; ++turn)
            PumpMessages();
        p.maps.maps[0].name = QStringLiteral("外側");
        return true;
    });
    ASSERT_TRUE(fired);
    EXPECT_TRUE(outer.Ok());
    EXPECT_FALSE(commandAccepted);
    EXPECT_FALSE(commandRan);
    EXPECT_TRUE(innerChange.refused);
    EXPECT_FALSE(innerChangeRan);
    ASSERT_EQ(d.announced.size(), 1u);  // the outer change only

    // Over: both run again.
    EXPECT_FALSE(d.doc.IsBusy());
    EXPECT_TRUE(d.doc.RunCommand([&] { commandRan = true; }));
    EXPECT_TRUE(commandRan);
    EXPECT_TRUE(d.doc.Change(ProjectChange::Maps, [](Project&) { return true; }).Ok());
}

TEST(DocumentCommands, ASecondCommandIsRefusedWhileOneRunsAndTheFirstMayChangeTheProject)
{
    ChangingDocument d;
    std::vector<QString> ran;
    bool secondAccepted = true, fired = false;
    ProjectChangeOutcome ownChange;
    const bool accepted = d.doc.RunCommand([&] {
        ran.push_back(QStringLiteral("first"));
        EXPECT_TRUE(d.doc.IsBusy());
        // A menu item, a button or a pane message handled while the command lets events through.
        QTimer::singleShot(0, [&] {
            secondAccepted = d.doc.RunCommand([&] { ran.push_back(QStringLiteral("second")); });
            fired = true;
        });
        for (int turn = 0; turn < 100 && !fired; ++turn)
            PumpMessages();
        // The running command itself changes the project as usual.
        ownChange = d.doc.Change(ProjectChange::Maps, [](Project& p) {
            p.maps.maps[0].name = QStringLiteral("命令");
            return true;
        });
    });
    EXPECT_TRUE(accepted);
    ASSERT_TRUE(fired);
    EXPECT_FALSE(secondAccepted);
    EXPECT_EQ(ran, std::vector<QString>{QStringLiteral("first")});
    EXPECT_TRUE(ownChange.Ok());
    EXPECT_EQ(d.announced.size(), 1u);

    // A command that throws still ends: the next one runs.
    EXPECT_THROW((void)d.doc.RunCommand([] { throw std::runtime_error("stop"); }), std::runtime_error);
    EXPECT_FALSE(d.doc.IsBusy());
    EXPECT_TRUE(d.doc.RunCommand([&] { ran.push_back(QStringLiteral("third")); }));
    EXPECT_EQ(ran.back(), QStringLiteral("third"));
}
