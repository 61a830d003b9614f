#pragma once

// A main frame over a new project in a temporary folder with imported photos, prompts answered by script.
#include <gtest/gtest.h>

#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QImage>
#include <QTest>
#include <memory>

#include "../PaneRows.h"
#include "GridInput.h"
#include "TempFolder.h"
#include "app/ScriptedPrompts.h"
#include "app/frame/ProjectOpener.h"
#include "app/controls/ExpButton.h"
#include "app/defs/CommandIds.h"
#include "app/doc/TavrelDoc.h"
#include "app/frame/MainFrame.h"
#include "app/frame/PhotoCommands.h"
#include "app/frame/Profile.h"
#include "app/panes/PanePhotoDlg.h"
#include "app/panes/PhotoRows.h"
#include "model/AppSettings.h"

// ファイル → 開く by its keys (Ctrl+O), the file chosen in the dialog. The window is to be shown and active.
inline void OpenByKeys(CMainFrame& frame, app::ScriptedPrompts& prompts, const QString& file)
{
    prompts.QueueFiles({file});
    QTest::keyClick(&frame, Qt::Key_O, Qt::ControlModifier);
}

// A click on the photo list's first row and on the pane's 削除 button, the question answered OK, as far as
// the list shows a row. The list first shows the project's photos (it follows a change on a later turn).
inline void DeleteFirstPhotoByClicks(CMainFrame& frame, app::ScriptedPrompts& prompts)
{
    auto* pane = qobject_cast<app::CPanePhotoDlg*>(frame.PhotoPane()->widget());
    ASSERT_NE(pane, nullptr);
    const int photos = int(frame.Document().GetProject().photos.photos.size());
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->Grid()->Rows() == photos; }, 10000));
    if (photos == 0) {
        // Nothing to delete: the button is greyed, and a click on it does nothing.
        EXPECT_FALSE(pane->Button(app::kButtonDelete)->isEnabled());
        QTest::mouseClick(pane->Button(app::kButtonDelete), Qt::LeftButton);
        return;
    }
    gridinput::ClickCell(*pane->Grid(), app::kColFileName, 1);
    // A user's next click comes on a later turn, once the buttons follow the selection.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->Button(app::kButtonDelete)->isEnabled(); }, 10000));
    prompts.QueueAnswer(app::PromptAnswer::Ok);
    QTest::mouseClick(pane->Button(app::kButtonDelete), Qt::LeftButton);
}

struct PhotoFrame
{
    TempFolder temp;
    app::ScriptedPrompts prompts;
    AppSettings settings;
    CTavrelDoc document{settings};
    std::unique_ptr<CMainFrame> frame;
    PaneRows rows{frame};  // the photo pane's selection

    // `count` photos IMG_1.JPG ... imported into the project `name`.
    explicit PhotoFrame(int count, const QString& name = QStringLiteral("P"))
    {
        QFile::remove(app::ProfilePath());
        frame = std::make_unique<CMainFrame>(document);
        prompts.QueueFiles({temp.file(name + QStringLiteral(".kvr2"))});
        frame->Action(app::kCmdFileNew)->trigger();
        QStringList files;
        QDir().mkpath(temp.file("card"));
        for (int k = 1; k <= count; ++k) {
            QImage picture(64, 48, QImage::Format_RGB32);
            picture.fill(QColor(30 * k, 90, 40));
            files.append(temp.file(QStringLiteral("card/IMG_%1.JPG").arg(k)));
            EXPECT_TRUE(picture.save(files.back(), "JPEG"));
        }
        if (count > 0) {
            prompts.QueueFiles(files);
            app::ImportPhotos(*frame);
        }
        EXPECT_EQ(int(Photos().size()), count);
        prompts.clear();
    }

    const std::vector<PhotoRecord>& Photos() const { return document.GetProject().photos.photos; }
    std::vector<int> Ids() const
    {
        std::vector<int> ids;
        for (const PhotoRecord& photo : Photos())
            ids.push_back(photo.id);
        return ids;
    }
    QString CopyOf(const PhotoRecord& photo) const
    {
        return document.GetProject().PhotoFolder() + photo.FileName();
    }
    // Gives photo k the latitude (kUnset: none) at longitude 139.5, and every photo the direction 45°.
    void SetPositions(const std::vector<double>& latitudes)
    {
        (void)document.Change(ProjectChange::Photos, [&latitudes](Project& project) {
            for (size_t k = 0; k < latitudes.size(); ++k) {
                PhotoRecord& photo = project.photos.photos[k];
                if (latitudes[k] != kUnset)
                    photo.position = fe::geo::GeoPoint(139.5, latitudes[k]);
                photo.direction = 45.0;
            }
            return true;
        });
    }
    // A folder stands where the project file goes: the atomic replace of every save fails (also for a
    // user who may write anywhere, so the test does not depend on file permissions).
    void BlockProjectFile() const
    {
        const QString file = document.GetProject().ProjectFilePath();
        ASSERT_TRUE(QFile::remove(file));
        ASSERT_TRUE(QDir().mkpath(file + QStringLiteral("/held")));
    }
    std::vector<PhotoRecord> Reread() const
    {
        AppSettings rereadSettings = AppSettings::Defaults();
        CTavrelDoc reread{rereadSettings};
        EXPECT_EQ(app::ProjectOpener(reread, nullptr).Open(document.ProjectFilePath()), app::kOpened);
        return reread.GetProject().photos.photos;
    }
};
