// The ledger's photo preview, offscreen: dragging the crop frame's handles with the mouse, 4:3 and the
// whole picture, the wheel, and the photo's quarter turns with what they reset.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QImageReader>
#include <QTest>

#include "LedgerDocument.h"
#include "RecordingLedgerHost.h"
#include "app/ScriptedPrompts.h"
#include "app/ledger/CropFrame.h"
#include "app/ledger/LedgerPreview.h"
#include "app/ledger/ReportLocPhotoDlg.h"

using namespace app;
using namespace ledger_test;
using Dlg = CReportLocPhotoDlg;

namespace {

// Gathers what each preview test needs and opens the dialog on location map 0 with row 1 selected,
// so the preview shows the photo of that map's first entry. Members are destroyed in reverse
// order, so the dialog goes before the host and the document it was built from.
struct Preview
{
    LedgerDocument d;
    ScriptedPrompts prompts;
    RecordingLedgerHost host;
    std::unique_ptr<Dlg> dialog;

    Preview()
    {
        dialog = std::make_unique<Dlg>(d.doc, host, d.temp.file("none.txt"));
        dialog->SetLocationMap(0);
        dialog->FillGrid(true);
        dialog->show();
        // Waits until the dialog is on screen, so the preview has its size before the tests turn
        // picture points into widget points.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        dialog->SetCurrentRow(1);
    }
    CLedgerPreview& view() { return *dialog->Preview(); }
    // The frame the project holds for the selected entry. It is checked beside view().Frame() so
    // that a drag shows up in both.
    const Rect2& stored() const { return d.map().photos.entries[0].frame; }
    // A drag with the left button from one picture point to another.
    void drag(double x0, double y0, double x1, double y1, int* partDuring = nullptr)
    {
        // Press, one move to the midpoint, then a move to the end, so the preview gets a motion
        // event between press and end. The handle held is read before release, because afterwards
        // it is kCropOutside.
        CLedgerPreview& v = view();
        QTest::mouseMove(&v, v.ToWidget(x0, y0));
        QTest::mousePress(&v, Qt::LeftButton, {}, v.ToWidget(x0, y0));
        QTest::mouseMove(&v, v.ToWidget((x0 + x1) / 2, (y0 + y1) / 2));
        QTest::mouseMove(&v, v.ToWidget(x1, y1));
        if (partDuring)
            *partDuring = v.GrabPart();
        QTest::mouseRelease(&v, Qt::LeftButton, {}, v.ToWidget(x1, y1));
    }
};

// Every edge may be off by up to 2.5 picture pixels from the expected value, which covers the
// rounding between preview and picture pixels.
void ExpectFrame(const Rect2& f, double x0, double y0, double x1, double y1, const char* what)
{
    // One preview pixel is a little more than one picture pixel here.
    EXPECT_NEAR(f.x0, x0, 2.5) << what;
    EXPECT_NEAR(f.y0, y0, 2.5) << what;
    EXPECT_NEAR(f.x1, x1, 2.5) << what;
    EXPECT_NEAR(f.y1, y1, 2.5) << what;
}

}  // namespace

// From the whole 400 by 300 picture, each drag either moves an edge or moves the whole frame. With
// the left edge, (0,60) to (30,80) moves the frame by (30,20) to 30,20,430,320. Dragging the
// top-left corner past the right edge swaps the sides, so the handle held becomes top-right.
// Dragging onto the opposite edge leaves a frame about one pixel wide.
TEST(LedgerPreview, HandlesDragTheFrameAndTheRecordTakesIt)
{
    Preview p;
    ASSERT_TRUE(p.view().HasPhoto());
    EXPECT_EQ(p.view().FullSize(), QSize(kPhotoWidth, kPhotoHeight));
    struct Case
    {
        const char* what;
        double fromX, fromY, toX, toY;
        double x0, y0, x1, y1;  // the frame afterwards, starting from the whole picture each time
        int partDuring;
    } cases[] = {
        {"left edge moves the frame", 0, 60, 30, 80, 30, 20, 430, 320, kCropEdgeLeft},
        {"top-left corner", 0, 0, 50, 40, 50, 40, 400, 300, kCropTopLeft},
        {"bottom-right corner", 400, 300, 350, 250, 0, 0, 350, 250, kCropBottomRight},
        {"top midpoint", 200, 0, 200, 60, 0, 60, 400, 300, kCropMidTop},
        {"right midpoint", 400, 150, 320, 10, 0, 0, 320, 300, kCropMidRight},
        {"top-left across the right edge", 0, 0, 450, 30, 400, 30, 450, 300, kCropTopRight},
        // Which of the two sides keeps the pixel depends on the rounding of the pointer.
        {"left midpoint onto the right edge", 0, 150, 400, 150, 399.5, 0, 400.5, 300, -1},
    };
    for (const Case& c : cases) {
        // Each case starts again from the whole picture, so no case depends on the frame that the
        // one before it left.
        QTest::mouseClick(p.dialog->ControlButton(Dlg::kCtlWholePicture), Qt::LeftButton);
        ExpectFrame(p.stored(), 0, 0, 400, 300, "whole picture");
        int during = -1;
        p.drag(c.fromX, c.fromY, c.toX, c.toY, &during);
        // A part of -1 skips the check of the handle held during the drag.
        if (c.partDuring >= 0) {
            EXPECT_EQ(during, c.partDuring) << c.what;
        }
        EXPECT_EQ(p.view().GrabPart(), kCropOutside) << c.what;
        ExpectFrame(p.view().Frame(), c.x0, c.y0, c.x1, c.y1, c.what);
        ExpectFrame(p.stored(), c.x0, c.y0, c.x1, c.y1, c.what);
        EXPECT_GE(p.stored().x1 - p.stored().x0, 1) << c.what;
    }
    // Inside the frame nothing is held; the map on the other map keeps its own frame.
    QTest::mouseClick(p.dialog->ControlButton(Dlg::kCtlWholePicture), Qt::LeftButton);
    // A drag that starts inside the frame grabs no handle, so the frame stays the whole picture.
    p.drag(200, 150, 250, 200);
    ExpectFrame(p.stored(), 0, 0, 400, 300, "inside");
    // The frame of the same photo on map 1 is unchanged by the drags on map 0.
    EXPECT_EQ(p.d.map(1).photos.entries[0].frame.x0, 10);
    EXPECT_EQ(p.d.Saved().maps.maps[0].photos.entries[0].frame.x1, 400);
}

TEST(LedgerPreview, FourByThreeWholePictureAndWheel)
{
    Preview p;
    // Gives the first entry a frame that is wider than the picture and only 100 high. Selecting
    // row 2 and then row 1 makes the preview load the entry again.
    ASSERT_TRUE(p.d.doc.Change(ProjectChange::PlacedPhotos, [](Project& project) {
        project.maps.maps[0].photos.entries[0].frame = Rect2(-300, 100, 701, 200);
        return true;
    }).Ok());
    p.dialog->SetCurrentRow(2);
    p.dialog->SetCurrentRow(1);
    QTest::mouseClick(p.dialog->ControlButton(Dlg::kCtlFourByThree), Qt::LeftButton);
    // Four by three keeps the left and right edges. It sets the height to 750 and keeps the
    // vertical middle at (100+200)/2 = 150.
    EXPECT_DOUBLE_EQ(p.stored().x0, -300);
    EXPECT_DOUBLE_EQ(p.stored().x1, 701);
    EXPECT_DOUBLE_EQ(p.stored().y1 - p.stored().y0, 750);
    EXPECT_DOUBLE_EQ((p.stored().y0 + p.stored().y1) / 2, 150);
    QTest::mouseClick(p.dialog->ControlButton(Dlg::kCtlWholePicture), Qt::LeftButton);
    ExpectFrame(p.stored(), 0, 0, 400, 300, "whole");
    // A wheel step up then down returns to the same zoom.
    const double ratio = p.view().Mapping().X().Ratio();
    const QPoint at = p.view().ToWidget(100, 100);
    QWheelEvent up(at, p.view().mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(&p.view(), &up);
    EXPECT_NEAR(p.view().Mapping().X().Ratio(), ratio * 1.1, 1e-9);
    QWheelEvent down(at, p.view().mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(&p.view(), &down);
    EXPECT_NEAR(p.view().Mapping().X().Ratio(), ratio, 1e-9);
    // The buttons need a row with a photo.
    p.dialog->SetCurrentRow(kGoneRow);
    EXPECT_TRUE(p.dialog->ControlButton(Dlg::kCtlFourByThree)->isEnabled());
    EXPECT_FALSE(p.view().HasPhoto());
}

// Turn left stays disabled until rotation is allowed, and allowing it asks once with a warning
// that the rotation is shared with the other location maps. Four left turns go 90, 180, 270, 0.
// Each turn resets the frame on both maps to the whole turned picture and redraws the thumbnail
// file. The saved project keeps rotation 0 throughout.
TEST(LedgerPreview, QuarterTurnsResetEveryMapsFrameAndRemakeThumbnails)
{
    Preview p;
    EXPECT_FALSE(p.dialog->ControlButton(Dlg::kCtlTurnLeft)->isEnabled());
    static_cast<QCheckBox*>(p.dialog->ControlButton(Dlg::kCtlAllowRotation))->setChecked(true);
    ASSERT_EQ(p.prompts.asked().size(), 1u);
    EXPECT_EQ(p.prompts.asked()[0].text, QStringLiteral("写真の回転は他の位置図と共有されています。\nご注意ください。"));
    const QString thumb = p.d.project().ThumbFolderS() + p.d.photo(1)->FileName();
    const QSize thumbBefore = QImageReader(thumb).size();
    const int rotations[] = {90, 180, 270, 0};
    for (int k = 0; k < 4; ++k) {
        QTest::mouseClick(p.dialog->ControlButton(Dlg::kCtlTurnLeft), Qt::LeftButton);
        EXPECT_EQ(p.d.photo(1)->rotation, rotations[k]);
        // At 90 and 270 the turned picture is kPhotoHeight wide and kPhotoWidth high. At 0 and 180
        // it keeps its own size.
        const bool upright = rotations[k] == 90 || rotations[k] == 270;
        const double w = upright ? kPhotoHeight : kPhotoWidth, h = upright ? kPhotoWidth : kPhotoHeight;
        // Both maps that show the photo start again from the whole turned picture.
        for (int map : {0, 1}) {
            const Rect2& f = p.d.map(map).photos.entries[0].frame;
            EXPECT_EQ(f.x1, w) << map;
            EXPECT_EQ(f.y1, h) << map;
            EXPECT_EQ(f.x0, 0) << map;
        }
        EXPECT_EQ(p.view().FullSize(), QSize(int(w), int(h)));
        const QSize thumbNow = QImageReader(thumb).size();
        EXPECT_EQ(thumbNow.width() < thumbNow.height(), upright) << k;
    }
    EXPECT_EQ(QImageReader(thumb).size(), thumbBefore);
    EXPECT_EQ(p.d.Saved().photos.Find(1)->rotation, 0);
    // One right turn from 0 gives 270.
    QTest::mouseClick(p.dialog->ControlButton(Dlg::kCtlTurnRight), Qt::LeftButton);
    EXPECT_EQ(p.d.photo(1)->rotation, 270);
}

// With the frame at 50,40 to 300,250, the drawn image shows the photo's colours, the frame line
// and a checkerboard outside the photo. Setting KELVOR_SHOT_DIR also saves the image and the
// dialog as PNG files there.
TEST(LedgerPreview, DrawsThePhotoWithItsFrame)
{
    Preview p;
    ASSERT_TRUE(p.d.doc.Change(ProjectChange::PlacedPhotos, [](Project& project) {
        project.maps.maps[0].photos.entries[0].frame = Rect2(50, 40, 300, 250);
        return true;
    }).Ok());
    p.dialog->SetCurrentRow(2);
    p.dialog->SetCurrentRow(1);
    const QImage& shown = p.view().Target();
    ASSERT_FALSE(shown.isNull());
    if (const QByteArray out = qgetenv("KELVOR_SHOT_DIR"); !out.isEmpty()) {
        shown.save(QString::fromLocal8Bit(out) + "/ledger_preview.png");
        p.dialog->grab().save(QString::fromLocal8Bit(out) + "/ledger_dialog.png");
    }
    const auto at = [&](double x, double y) {
        // Turns a picture point into a pixel of the drawn image by taking off the contents
        // rectangle's origin and one more pixel in each direction.
        const QPoint w = p.view().ToWidget(x, y) - QPoint(p.view().contentsRect().topLeft() + QPoint(1, 1));
        return QColor(shown.pixel(w));
    };
    // The photo's quarters, the red frame line, and the checkerboard around the photo.
    EXPECT_GT(at(100, 75).red(), 200);
    EXPECT_LT(at(100, 75).green(), 60);
    EXPECT_GT(at(250, 200).green(), 200);  // the yellow quarter
    bool red = false;
    // The frame line is looked for one pixel to each side of x = 50, because rounding can put it
    // on a neighbouring pixel.
    for (int dx = -1; dx <= 1; ++dx)
        red = red || at(50 + dx, 150) == QColor(204, 0, 0);
    EXPECT_TRUE(red);
    // The pixel near the image corner is outside the photo and may fall on either of the
    // checkerboard's two greys.
    const QColor corner(shown.pixel(2, 2));
    EXPECT_TRUE(corner == QColor(100, 100, 100) || corner == QColor(120, 120, 120));
}
