/*
 * Checks that saving over an existing project file either succeeds or leaves the old file's bytes
 * untouched with no other file beside it, whether the failure comes from an over-long text, a
 * read-only folder or a file-size limit. SavedProject saves once on construction and keeps those
 * bytes, so each test changes its project, saves again and compares with ExpectUnchanged. The
 * loading tests check the code given for each path that names no readable file, that the project
 * is cleared first, that placed photos find their records, and that a version 5 file opens, saves
 * as version 8 and is deleted only when asked.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

#include "FileBytes.h"
#include "FileSizeLimit.h"
#include "ProjectFileFixture.h"
#include "ProjectFileTestSupport.h"
#include "TempFolder.h"
#include "model/ProjectFile.h"
#include "model/ProjectResult.h"

namespace {

// A saved project in a folder of its own, to be saved over.
class SavedProject
{
public:
    SavedProject()
    {
        project.folder = m_temp.path() + QStringLiteral("/現場/");
        project.name = QStringLiteral("工事1");
        QDir().mkpath(project.folder);
        // EXPECT rather than ASSERT, because a constructor cannot return early: a failed first
        // save is reported and the test goes on.
        EXPECT_EQ(project.Save(), kProjectOk);
        savedBytes = ReadAll(project.ProjectFilePath());
    }

    // The file still holds what the first save wrote, and no temporary file was left behind.
    void ExpectUnchanged() const
    {
        EXPECT_EQ(ReadAll(project.ProjectFilePath()), savedBytes);
        // Hidden is included so that a temporary file whose name starts with a dot also counts.
        // The list must hold exactly the project file.
        EXPECT_EQ(QDir(project.folder).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("工事1.kvr2")});
    }

    // The temporary folder that holds project.folder. The read-only test changes its permissions
    // so an unprivileged process can reach the project folder through it.
    QString root() const { return m_temp.path(); }

    Project project = MakeFullProject();
    QByteArray savedBytes;

private:
    // Declared after project, but the constructor's body runs only after every member is built, so
    // m_temp.path() is ready when the folder is set.
    TempFolder m_temp;
};

// Saves as a user without the right to write into read-only folders: as root, from a child process that
// gives up its privileges first.
int SaveWithoutPrivileges(const Project& project)
{
    // A non-root user is already bound by permission bits, so the save can run in this process.
    if (geteuid() != 0)
        return project.Save();
    const pid_t child = fork();
    if (child == 0) {
        // The group is dropped before the user, because once the user is no longer root the
        // process can no longer change its group. The child exits without saving if either call
        // fails.
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(100);
        // The save's result travels as the exit status. Only its low eight bits reach the parent,
        // so a result code outside 0..255 would not compare equal.
        _exit(project.Save());
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by a signal gives -1, which matches no result code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(ProjectSave, ProjectWithoutPathOrFolderIsNotSaved)
{
    TempFolder temp;
    Project project;
    // A project with neither name nor folder gets kProjectUnsavedCannotOverwrite, and a missing
    // folder alone does not change that. Only once a name is set does the missing folder give
    // kProjectPathMissing.
    EXPECT_EQ(project.Save(), kProjectUnsavedCannotOverwrite);
    project.folder = temp.path() + QStringLiteral("/missing/");
    EXPECT_EQ(project.Save(), kProjectUnsavedCannotOverwrite);
    project.name = QStringLiteral("p");
    EXPECT_EQ(project.Save(), kProjectPathMissing);
}

// A text longer than a record holds would make the file unreadable: the save fails and the old file stays.
TEST(ProjectSave, OverLongTextFailsTheSaveAndKeepsTheOldFile)
{
    const QString tooLong(8000, QChar(u'あ'));
    // Each case pairs a field with the code its failed save returns. The first three give
    // kProjectSaveFailed, and the last three give kProjectFileException.
    const struct
    {
        const char* what;
        void (*change)(Project&, const QString&);
        int expected;
    } cases[] = {
        {"placed photo comment",
         [](Project& p, const QString& t) { p.maps.maps[0].photos.entries[1].comment = t; },
         kProjectSaveFailed},
        {"item value", [](Project& p, const QString& t) { p.maps.maps[2].itemValues.texts[0] = t; },
         kProjectSaveFailed},
        {"reservoir row",
         [](Project& p, const QString& t) { p.maps.maps[3].reservoir.items[2].photoRows[0].description = t; },
         kProjectSaveFailed},
        {"map name", [](Project& p, const QString& t) { p.maps.maps[1].name = t; }, kProjectFileException},
        {"header value", [](Project& p, const QString& t) { p.headerValues.texts[4] = t; },
         kProjectFileException},
        {"site map comment", [](Project& p, const QString& t) { p.siteMaps.maps[0].commentLines = {t}; },
         kProjectFileException},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh SavedProject for each case, so every case overwrites a freshly saved file and no
        // earlier change carries over.
        SavedProject saved;
        c.change(saved.project, tooLong);
        EXPECT_EQ(saved.project.Save(), c.expected);
        saved.ExpectUnchanged();
    }
    SavedProject saved;
    // A map name one unit shorter than the text above, and made of plain letters, still saves.
    saved.project.maps.maps[0].name = QString(7999, QChar(u'x'));
    EXPECT_EQ(saved.project.Save(), kProjectOk);
}

TEST(ProjectSave, ReadOnlyFolderFailsTheSaveAndKeepsTheOldFile)
{
    SavedProject saved;
    saved.project.headerValues.texts[0] = QStringLiteral("変更後");
    // Lets other users pass through the temporary root into the project folder, so the
    // unprivileged child fails on writing into that folder and not on reaching it.
    QFile::setPermissions(saved.root(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                            QFileDevice::ExeOther);
    const QFileDevice::Permissions readOnly =
        QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther | QFileDevice::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(saved.project.folder, readOnly));
    EXPECT_EQ(SaveWithoutPrivileges(saved.project), kProjectFileCannotOpen);
    // Gives the owner write permission again, so files can later be removed from the folder.
    QFile::setPermissions(saved.project.folder, readOnly | QFileDevice::WriteOwner);
    saved.ExpectUnchanged();
}

// A full disk, simulated by a file-size limit below the size of the new file.
TEST(ProjectSave, FailedWriteKeepsTheOldFile)
{
    SavedProject saved;
    // 400 copies of the first photo make the new file larger than the 4096-byte limit set below.
    saved.project.photos.photos.resize(400, saved.project.photos.photos[0]);
    int result = 0;
    {
        const FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.Set());
        result = saved.project.Save();
    }
    EXPECT_EQ(result, kProjectSaveFailed);
    saved.ExpectUnchanged();
}

TEST(ProjectLoad, PathsThatNameNoReadableFileGiveTheirCodes)
{
    TempFolder temp;
    // A folder whose name has the project extension, so the path passes the name checks but cannot
    // be opened as a file.
    QDir(temp.path()).mkdir(QStringLiteral("folder.kvr2"));
    const struct
    {
        QString path;
        int expected;
    } cases[] = {
        {QString(), kProjectFilePathError},
        {temp.path() + QStringLiteral("/"), kProjectFilePathError},
        {temp.path() + QStringLiteral("/noextension"), kProjectFilePathError},
        {temp.path() + QStringLiteral("/missing.kvr2"), kProjectFileNotFound},
        {temp.path() + QStringLiteral("/folder.kvr2"), kProjectFileCannotOpen},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        Project project = MakeFullProject();
        EXPECT_EQ(LoadProject(project, c.path), c.expected);
        // MakeFullProject fills maps, so a count of 0 after a failed load shows that the project
        // was cleared before the path was checked.
        EXPECT_EQ(project.maps.Count(), 0);  // reset first
    }
}

TEST(ProjectLoad, OpensTheProjectFromItsFolderAndFindsThePlacedPhotos)
{
    SavedProject saved;
    Project loaded;
    ASSERT_EQ(LoadProject(loaded, saved.project.ProjectFilePath()), kProjectOk);
    EXPECT_EQ(loaded.name, QStringLiteral("工事1"));
    EXPECT_EQ(loaded.folder, saved.project.folder);
    const PlacedPhoto& entry = loaded.maps.maps[2].photos.entries[1];
    const PhotoRecord* photo = loaded.photos.Find(entry.photoId);
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->id, entry.photoId);
    // Entries on web maps sat at their photos' positions, so loading changed nothing that is stored.
    Project copy = saved.project;
    copy.maps.maps.erase(copy.maps.maps.begin() + 1);  // the plane map's entries are recomputed on load
    loaded.maps.maps.erase(loaded.maps.maps.begin() + 1);
    // Comparing written bytes covers every stored field at once, not only the few checked above.
    EXPECT_EQ(WrittenBytes(loaded), WrittenBytes(copy));
}

TEST(ProjectLoad, FirstVersionFileOpensAndIsDeletedOnlyOnRequest)
{
    TempFolder temp;
    // The old .kvr extension, holding the version 5 fixture.
    const QString oldFile = temp.file(QStringLiteral("旧現場.kvr"));
    {
        QFile file(oldFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ProjectFixtureFile(5));
    }
    Project project;
    ASSERT_EQ(LoadProject(project, oldFile), kProjectOk);
    EXPECT_EQ(project.fileVersion, 5);
    EXPECT_EQ(project.maps.maps[0].photos.entries[0].numberText, QStringLiteral("P5"));
    EXPECT_EQ(project.maps.maps[0].photos.entries.at(1).numberText, QString());
    ASSERT_EQ(project.Save(), kProjectOk);
    // The save writes the new .kvr2 file beside the old one and leaves the old file in place.
    EXPECT_TRUE(QFile::exists(oldFile));
    RemoveConvertedFile(project, oldFile);
    EXPECT_FALSE(QFile::exists(oldFile));
    EXPECT_TRUE(QFile::exists(project.ProjectFilePath()));

    Project reopened;
    ASSERT_EQ(LoadProject(reopened, project.ProjectFilePath()), kProjectOk);
    // Saving wrote the current version 8, even though the project was read from a version 5 file.
    EXPECT_EQ(reopened.fileVersion, 8);
    EXPECT_EQ(reopened.maps.maps[0].photos.entries[0].numberText, QStringLiteral("P5"));
    EXPECT_EQ(reopened.maps.maps[0].photos.entries.at(1).numberText, QString());
}
