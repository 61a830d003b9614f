// The contact width dialog, offscreen: the slider gives the map its width at once (the view redraws),
// キャンセル restores it, and nothing is saved.
#include <gtest/gtest.h>

#include <QSlider>
#include <QTest>

#include "FileBytes.h"
#include "TempFolder.h"
#include "app/doc/TavrelDoc.h"
#include "app/linesort/SetLinearSortDlg.h"
#include "model/AppSettings.h"

namespace {

// Holds a fresh project in a temporary folder with one web-standard map, and records the kinds of
// every change the document announces after setup.
struct MapDocument
{
    TempFolder temp;
    AppSettings docSettings = AppSettings::Defaults();
    CTavrelDoc doc{docSettings};
    std::vector<ProjectChanges> announced;

    MapDocument()
    {
        // The project is created inside a change so the document holds it; this change's notice
        // comes before the connect below and so is not recorded in announced.
        const ProjectChangeOutcome made = doc.Change(ProjectChange::Maps, [&](Project& project) {
            EXPECT_EQ(project.CreateNew(QStringLiteral("現場"), temp.path()), kProjectOk);
            LocationMap map(project.maps.Count() + 1);
            map.kind = LocationMap::kWebStandard;
            project.maps.maps.push_back(map);
            return true;
        });
        EXPECT_TRUE(made.Ok());
        QObject::connect(&doc, &CTavrelDoc::ProjectChanged,
                         [this](const ProjectNotice& notice) { announced.push_back(notice.kinds); });
    }
    // The width is read from the map's runtime part, which the byte comparison at the end shows is
    // never written to the project file.
    int Width() const { return doc.GetProject().maps.maps[0].runtime.sortContactWidth; }
    QByteArray ProjectBytes() const { return ReadAll(doc.GetProject().ProjectFilePath()); }
};

}  // namespace

TEST(SetLinearSortDlg, TheSliderSetsTheWidthLiveAndCancelRestoresIt)
{
    MapDocument d;
    const QByteArray saved = d.ProjectBytes();
    ASSERT_FALSE(saved.isEmpty());
    {
        app::CSetLinearSortDlg dialog(d.doc, 0);
        // A map whose width was never set opens the slider at 50, within the range 5 to 105.
        EXPECT_EQ(dialog.Slider()->minimum(), 5);
        EXPECT_EQ(dialog.Slider()->maximum(), 105);
        EXPECT_EQ(dialog.Slider()->value(), 50);
        dialog.show();
        dialog.Slider()->setFocus();
        QTest::keyClick(dialog.Slider(), Qt::Key_End);
        EXPECT_EQ(d.Width(), 105);
        dialog.Slider()->setValue(20);
        EXPECT_EQ(d.Width(), 20);
        // Each slider move is announced at once: End to 105 and then 20 make two notices.
        ASSERT_EQ(d.announced.size(), 2u);
        EXPECT_EQ(d.announced[0], ProjectChanges(ProjectChange::Display));
        QTest::keyClick(&dialog, Qt::Key_Escape);  // Esc keeps the dialog
        EXPECT_TRUE(dialog.isVisible());
        // Cancel puts back the width the dialog opened with, 50, rather than the last value, 20.
        dialog.CancelButton()->click();
        EXPECT_EQ(d.Width(), 50);
    }
    {
        app::CSetLinearSortDlg dialog(d.doc, 0);
        dialog.Slider()->setValue(7);
        dialog.OkButton()->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(d.Width(), 7);
    }
    {
        app::CSetLinearSortDlg dialog(d.doc, 0);  // starts from the map's width
        EXPECT_EQ(dialog.Slider()->value(), 7);
    }
    // The file's bytes read before the dialogs match those after them, so neither OK nor Cancel
    // saved anything.
    EXPECT_EQ(d.ProjectBytes(), saved);

    // A map that is not there: the dialog shows the default and changes nothing.
    app::CSetLinearSortDlg none(d.doc, 3);
    // Map index 3 does not exist, so moving the slider and cancelling leaves map 0's width at 7.
    none.Slider()->setValue(80);
    none.CancelButton()->click();
    EXPECT_EQ(d.Width(), 7);
}
