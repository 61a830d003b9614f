// The photo commands on the selected rows and the EXIF batch write, over imported photos.
#include <gtest/gtest.h>

#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <functional>

#include "PhotoFrameFixture.h"
#include "fe/BackgroundRemoval.h"
#include "model/PhotoRemoval.h"
#include "app/defs/FrameMessages.h"
#include "app/frame/PhotoExifWrite.h"
#include "app/controls/ExpEdit.h"
#include "app/photos/PropertyPhotoDlg.h"
#include "model/ProjectFile.h"
#include "fe/img/ExifInfo.h"

// Times are written as EXIF date-time text: slashes become colons and each part is padded to two
// digits, so "2023/4/5" with "9:08:07" gives "2023:04:05 09:08:07". An empty time leaves the date
// and a trailing space, and an empty date leaves the time alone.
TEST(PhotoExif, DateTimeAndOrientationOfAPhoto)
{
    // Each entry pairs a date and a time as typed with the text expected back. The last three
    // times (hour 24, out-of-range parts, trailing words) are all dropped, leaving only the date
    // and its space.
    const std::pair<std::pair<QString, QString>, QString> times[] = {
        {{"2023/4/5", "9:08:07"}, "2023:04:05 09:08:07"},
        {{"2023/04/05", ""}, "2023:04:05 "},
        {{"不明", "12:00:00"}, "不明 12:00:00"},  // a date that does not read stays as written
        {{"", "12:00:00"}, "12:00:00"},
        {{"", ""}, ""},
        // A time that is no time of day is left out rather than written.
        {{"2023/04/05", "99:99:99"}, "2023:04:05 "},
        {{"2023/04/05", "9:05:30 頃"}, "2023:04:05 "},
        {{"2023/04/05", "24:00:00"}, "2023:04:05 "},
    };
    for (const auto& [texts, expected] : times)
        EXPECT_EQ(app::ExifDateTimeText(texts.first, texts.second), expected) << texts.first.toStdString();
    // Only the quarter turns map to an orientation value (90→8, 180→3, 270→6). Both 0 and 45 give
    // -1.
    const std::pair<int, int> orientations[] = {{0, -1}, {90, 8}, {180, 3}, {270, 6}, {45, -1}};
    for (const auto& [rotation, orientation] : orientations)
        EXPECT_EQ(app::ExifOrientationOf(rotation), orientation) << rotation;
}

// The four values of a result read, as the messages show, as the photo count, the photos written,
// the failures and whether the batch was cancelled.
TEST(PhotoExif, TheBatchMessageTellsFailuresAndWhatACancelLeft)
{
    struct Case
    {
        app::ExifBatchResult result;
        QString text;
    };
    // The unprocessed count is the count minus the written and the failed: {5,2,1,true} leaves
    // 5−2−1 = 2, while {5,2,0,true} leaves 3. A failure adds its own line only when it is
    // non-zero.
    const Case cases[] = {
        {{3, 3, 0, false}, "書き込みが完了しました。"},
        {{3, 2, 1, false}, "3枚の写真のうち 2枚に書き込みました。\n書き込めなかった写真： 1 件"},
        {{5, 2, 0, true}, "書き込みが中断されました。\n完了： 2 件 / 未処理： 3件"},
        {{5, 2, 1, true}, "書き込みが中断されました。\n完了： 2 件 / 未処理： 2件\n書き込めなかった写真： 1 件"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app::ExifBatchMessage(c.result), c.text);
}

// Three photos, positioned at 35.25 and 35.5 with the second unset, and each with direction 45.
// One Yes answers the confirmation, and the batch then reports the copy it failed on.
TEST(PhotoCommands, TheExifBatchWritesEveryPhotoAndCountsTheOnesItCouldNot)
{
    PhotoFrame f(3);
    f.SetPositions({35.25, kUnset, 35.5});
    // The third copy is damaged: it cannot take the write.
    const QString damaged = f.CopyOf(f.Photos()[2]);
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Cutting the JPEG copy to 40 bytes leaves a file that cannot be rewritten, which makes
    // exactly one failure out of three.
    ASSERT_TRUE(file.resize(40));
    file.close();
    // The project file's bytes are kept so the test can show the batch writes only the photo
    // copies, never the project.
    const QByteArray projectBefore = [&f] {
        QFile project(f.document.ProjectFilePath());
        return project.open(QIODevice::ReadOnly) ? project.readAll() : QByteArray();
    }();

    f.prompts.QueueAnswer(app::PromptAnswer::Yes);
    app::WriteExifOfAllPhotos(*f.frame);
    // Two prompts appear: the confirmation naming the photo folder, and the result message built
    // as ExifBatchMessage builds it.
    ASSERT_EQ(f.prompts.asked().size(), 2u);
    EXPECT_TRUE(f.prompts.asked()[0].text.contains(QStringLiteral("「/P/photo/」フォルダ内のjpgファイル")));
    EXPECT_EQ(f.prompts.asked()[1].text,
              QStringLiteral("3枚の写真のうち 2枚に書き込みました。\n書き込めなかった写真： 1 件"));

    ExifInfo first;
    ASSERT_TRUE(first.ReadFile(f.CopyOf(f.Photos()[0])) & ExifInfo::kLatitudeRead);
    EXPECT_NEAR(first.m_latitude, 35.25, 1e-6);
    EXPECT_NEAR(first.m_direction, 45.0, 1e-6);
    ExifInfo second;
    // A photo without a position gets no GPS latitude in its copy.
    EXPECT_FALSE(second.ReadFile(f.CopyOf(f.Photos()[1])) & ExifInfo::kLatitudeRead);
    QFile project(f.document.ProjectFilePath());
    ASSERT_TRUE(project.open(QIODevice::ReadOnly));
    EXPECT_EQ(project.readAll(), projectBefore);

    // "No" writes nothing.
    f.prompts.clear();
    // With No, only the question is asked: no result message follows and nothing is written.
    f.prompts.QueueAnswer(app::PromptAnswer::No);
    app::WriteExifOfAllPhotos(*f.frame);
    EXPECT_EQ(f.prompts.asked().size(), 1u);
}

// Each of the four photos owns four files, and files is indexed by id from 1 to 4, so index 0
// stays empty.
TEST(PhotoCommands, DeletingAsksThenRemovesTheSelectedPhotosAndTheirFiles)
{
    PhotoFrame f(4);
    const ProjectFolders folders = f.document.GetProject().Folders();
    std::vector<QString> files[5];
    for (int id = 1; id <= 4; ++id) {
        files[id] = PhotoFilesOf(folders, id);
        ASSERT_EQ(files[id].size(), 4u);
        for (const QString& file : files[id])
            ASSERT_TRUE(QFileInfo::exists(file)) << file.toStdString();
    }
    // Rows are 1-based and given out of order. Cancel must leave all four photos in place.
    f.rows = {4, 2};
    f.prompts.QueueAnswer(app::PromptAnswer::Cancel);
    app::DeletePhotos(*f.frame);
    ASSERT_EQ(f.prompts.asked().size(), 1u);
    EXPECT_EQ(f.prompts.asked()[0].text, QStringLiteral("選択している写真2枚を削除します。"));
    EXPECT_EQ(f.Photos().size(), 4u);

    // OK removes ids 2 and 4, leaving 1 and 3, so only the files of odd ids remain.
    f.prompts.QueueAnswer(app::PromptAnswer::Ok);
    app::DeletePhotos(*f.frame);
    EXPECT_EQ(f.Ids(), std::vector<int>({1, 3}));
    // The stored copies and the thumbnails of the deleted photos go (off the window's thread), the others'
    // stay.
    fe::WaitForRemovals();
    // The removals run in the background, so WaitForRemovals must come before the existence checks
    // or they could race.
    for (int id = 1; id <= 4; ++id)
        for (const QString& file : files[id])
            EXPECT_EQ(QFileInfo::exists(file), id % 2 == 1) << file.toStdString();
    // After the delete the selection is emptied, the saved project lists two photos and the pane
    // title counts 2.
    EXPECT_TRUE(f.rows.empty());
    EXPECT_EQ(f.Reread().size(), 2u);
    EXPECT_EQ(f.frame->PhotoPane()->windowTitle(), QStringLiteral("撮影写真　枚数：全て(2)"));
}

// A project file that cannot be saved still names the photos: their files stay, so that the project opened
// again is whole.
TEST(PhotoCommands, DeletingKeepsTheFilesWhenTheProjectCannotBeSaved)
{
    // BlockProjectFile puts a folder where the project file was, so the save after the delete
    // fails. The photo still leaves the open project, but its files stay.
    PhotoFrame f(3);
    const std::vector<QString> files = PhotoFilesOf(f.document.GetProject().Folders(), 2);
    const QString projectFile = f.document.GetProject().ProjectFilePath();
    QFile saved(projectFile);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray before = saved.readAll();
    saved.close();
    f.BlockProjectFile();
    f.rows = {2};
    f.prompts.QueueAnswer(app::PromptAnswer::Ok);
    app::DeletePhotos(*f.frame);
    EXPECT_EQ(f.Ids(), std::vector<int>({1, 3}));
    fe::WaitForRemovals();
    for (const QString& file : files)
        EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString();

    // The project as it was saved last names all three photos, and each still has its files.
    ASSERT_TRUE(QDir(projectFile).removeRecursively());
    ASSERT_TRUE(saved.open(QIODevice::WriteOnly));
    ASSERT_EQ(saved.write(before), before.size());
    saved.close();
    const std::vector<PhotoRecord> reread = f.Reread();
    ASSERT_EQ(reread.size(), 3u);
    for (const PhotoRecord& photo : reread)
        EXPECT_TRUE(QFileInfo::exists(f.CopyOf(photo))) << photo.id;
}

// Rows {1,2} clear the positions of photos 0 and 1 only, and the third keeps 35.3.
TEST(PhotoCommands, ClearingPositionsAndDirectionsTouchesOnlyTheSelectedRows)
{
    PhotoFrame f(3);
    f.SetPositions({35.1, kUnset, 35.3});
    f.rows = {1, 2};
    app::ClearPhotoLatLong(*f.frame);
    EXPECT_FALSE(f.Photos()[0].HasPosition());
    EXPECT_FALSE(f.Photos()[1].HasPosition());
    EXPECT_TRUE(f.Photos()[2].HasPosition());
    // Row 9 is past the three photos and is ignored. Only photo 2's direction is cleared, and
    // photo 0 keeps 45.
    f.rows = {3, 9};  // a row beyond the list is skipped
    app::ClearPhotoDirection(*f.frame);
    EXPECT_FALSE(IsUnset(f.Photos()[0].direction));
    EXPECT_TRUE(IsUnset(f.Photos()[2].direction));
    // Rereading from disk shows both clears were saved, not just changed in memory.
    const std::vector<PhotoRecord> saved = f.Reread();
    EXPECT_FALSE(saved[0].HasPosition());
    EXPECT_TRUE(saved[2].HasPosition());
    EXPECT_TRUE(IsUnset(saved[2].direction));
}

// Only the photos without a position move, to the centre of overviewBox. Here that is the single
// point longitude 140.25, latitude 36.5, so photos 2 and 3 land there and photo 1 stays at 35.1.
TEST(PhotoCommands, PhotosWithoutAPositionTakeTheMapCentre)
{
    PhotoFrame f(3);
    f.SetPositions({35.1, kUnset, kUnset});
    f.document.overviewBox = Rect2(140.25, 36.5, 140.25, 36.5);  // the centre of a frame without the view
    f.rows = {1, 2, 3};
    app::PlacePhotosOnWebMap(*f.frame);
    ASSERT_EQ(f.prompts.asked().size(), 1u);
    // The message counts the selected photos that were already placed: one here.
    EXPECT_EQ(f.prompts.asked()[0].text, QStringLiteral("1件既に配置済みの写真です。"));
    EXPECT_DOUBLE_EQ(f.Photos()[0].position.latitude, 35.1);
    EXPECT_DOUBLE_EQ(f.Photos()[1].position.latitude, 36.5);
    EXPECT_DOUBLE_EQ(f.Photos()[2].position.longitude, 140.25);

    // When every selected photo is already placed, a different message without a count is shown.
    f.prompts.clear();
    f.rows = {1};
    app::PlacePhotosOnWebMap(*f.frame);
    ASSERT_EQ(f.prompts.asked().size(), 1u);
    EXPECT_EQ(f.prompts.asked()[0].text, QStringLiteral("既に配置されている写真です。"));
}

// A value typed into 写真プロパティ and not yet left is kept when the program is closed: the frame's close
// writes it into the photo and the project file, whichever field holds it.
TEST(PhotoCommands, AFieldOfThePhotoPropertiesTypedButNotLeftIsSavedOnClose)
{
    // Each case names a field of the dialog, the text typed into it and a check on the saved photo
    // record.
    const struct
    {
        const char* field;
        std::function<QLineEdit*(app::CPropertyPhotoDlg&)> edit;
        QString typed;
        std::function<bool(const PhotoRecord&)> stored;
    } cases[] = {
        {"direction", [](app::CPropertyPhotoDlg& d) { return static_cast<QLineEdit*>(d.DirectionEdit()); },
         QStringLiteral("123.5"), [](const PhotoRecord& p) { return p.direction == 123.5; }},
        {"latitude", [](app::CPropertyPhotoDlg& d) { return static_cast<QLineEdit*>(d.LatitudeEdit()); },
         QStringLiteral("35.25"), [](const PhotoRecord& p) { return p.position.latitude == 35.25; }},
        {"time", [](app::CPropertyPhotoDlg& d) { return static_cast<QLineEdit*>(d.TimeEdit()); },
         QStringLiteral("10:20:30"), [](const PhotoRecord& p) { return p.time == QStringLiteral("10:20:30"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        // A new frame for each case, so no typed value carries over from the last case.
        PhotoFrame f(2);
        f.SetPositions({35.5, 35.6});
        // The frame must be shown and exposed so the dialog opens and the key clicks reach the
        // field.
        f.frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f.frame.get()));
        f.rows = std::vector<int>{1};
        (void)f.frame->SendAppMessage(app::kMsgOpenPhotoPropertyDlg, 0, 0);
        app::CPropertyPhotoDlg* dialog = nullptr;
        // The dialog is found as a visible top-level window, not as a child of the frame.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* shown = qobject_cast<app::CPropertyPhotoDlg*>(window); shown && shown->isVisible())
                dialog = shown;
        ASSERT_NE(dialog, nullptr);
        dialog->activateWindow();
        QLineEdit* edit = c.edit(*dialog);
        edit->setFocus();
        // Selecting all makes the typed text replace the old value, which the assert then checks
        // exactly.
        edit->selectAll();
        QTest::keyClicks(edit, c.typed);
        ASSERT_EQ(edit->text(), c.typed);
        // The frame is closed while the field still has focus. A new Project is then loaded from
        // the file, so the check reads what was saved on disk.
        f.frame->close();
        Project saved;
        ASSERT_EQ(LoadProject(saved, f.document.GetProject().ProjectFilePath()), kProjectOk);
        EXPECT_TRUE(c.stored(saved.photos.photos[0]));
    }
}
