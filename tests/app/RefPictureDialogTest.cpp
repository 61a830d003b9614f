// The help windows size themselves to their pictures and cannot be resized.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include "app/controls/BitmapResources.h"
#include "app/controls/RefPictureDialogs.h"
#include "app/controls/ScreenDpi.h"
#include "fe/AppFolders.h"

using namespace app;

namespace {

// Gathers only the push buttons shown on screen; findChildren walks every descendant, so buttons
// the dialog builds but hides are left out of the count.
QList<QPushButton*> VisibleButtons(const QWidget& dialog)
{
    QList<QPushButton*> visible;
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->isVisible())
            visible << button;
    return visible;
}

TEST(RefPictureDialogs, SizedToThePictureAtTheScreenDpi)
{
    const struct
    {
        QSize dpi;
        QSize size;
    } cases[] = {{{96, 96}, {461 + 21, 533 + 50}}, {{144, 120}, {461 + 31, 533 + 62}}};
    for (const auto& c : cases) {
        // Set before the dialog is built, since the dialog takes its margins from the DPI it sees
        // then.
        SetScreenDpiOverride(c.dpi);
        CRefCommonDlg dialog;
        dialog.SetTitle(QStringLiteral("メインビュー操作"));
        dialog.SetBitmap(kBitmapRefMainView);
        dialog.show();
        EXPECT_EQ(dialog.size(), c.size);
        // Equal minimum and maximum sizes are what keep the window from being resized.
        EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize()) << "the window can be resized";
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("メインビュー操作"));
        const QList<QPushButton*> buttons = VisibleButtons(dialog);
        ASSERT_EQ(buttons.size(), 1);
        EXPECT_EQ(buttons[0]->text(), QStringLiteral("閉じる"));
        // The button keeps its place at the bottom-right corner.
        EXPECT_EQ(dialog.width() - buttons[0]->geometry().right(), 12);
        EXPECT_EQ(dialog.height() - buttons[0]->geometry().bottom(), 9);
        // The picture sits at (10, 8) at its own size; the close button must lie wholly outside
        // it.
        EXPECT_FALSE(buttons[0]->geometry().intersects(QRect(10, 8, 461, 533)));
    }
    SetScreenDpiOverride({});
}

TEST(RefPictureDialogs, EscapeAndCloseButtonClose)
{
    CRefCommonDlg dialog;
    dialog.SetBitmap(kBitmapRefCoordSystem);
    dialog.show();
    // Escape hides the dialog; showing it again checks that the close button hides it too.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    dialog.show();
    VisibleButtons(dialog).front()->click();
    EXPECT_FALSE(dialog.isVisible());
}

TEST(RefPictureDialogs, TabWindowFitsTheLargestPageAndSwitchesOnlyThePicture)
{
    // Two sizes and two colours, so that the window's size can be told from the larger page and
    // each shown picture from the other by its pixels.
    QPixmap small(300, 200), large(500, 400);
    small.fill(Qt::red);
    large.fill(Qt::blue);
    CRefCommonTabDlg dialog;
    dialog.SetTitle(QStringLiteral("ヘルプ"));
    dialog.AddPage(small, QStringLiteral("並べ替え"));
    dialog.AddPage(large, QStringLiteral("位置がない時"));
    dialog.show();
    // Read after show(), once the layout has placed the label; the window's size counts this
    // offset on top of the margins.
    const QPoint offset = dialog.PictureLabel()->pos();
    EXPECT_EQ(dialog.size(), QSize(500 + 21 + offset.x(), 400 + 50 + offset.y()));
    EXPECT_EQ(dialog.PictureLabel()->pixmap().toImage(), small.toImage());

    // Switching tabs changes the label's pixmap only; the window keeps the size it took from the
    // larger page.
    const QSize before = dialog.size();
    dialog.Tabs()->setCurrentIndex(1);
    EXPECT_EQ(dialog.PictureLabel()->pixmap().toImage(), large.toImage());
    EXPECT_EQ(dialog.size(), before);
}

TEST(RefPictureDialogs, TheShippedPagesAreTheirStatedSizes)
{
    const struct
    {
        int id;
        QSize size;
    } cases[] = {{380, {690, 530}}, {393, {700, 580}}, {394, {700, 580}}, {395, {700, 581}},
                 {397, {700, 740}}, {398, {800, 866}}, {404, {700, 740}}, {479, {800, 866}},
                 {480, {650, 698}}, {481, {461, 533}}};
    // Each resource id must load at exactly its listed size.
    for (const auto& c : cases)
        EXPECT_EQ(LoadBitmapResource(c.id).size(), c.size) << c.id;
}

// The explanation pictures are photographs of the program's windows, not drawings: each shows over a good
// part of it the ground colour of the window it explains (a pane's own colour, or the dialogs' grey).
TEST(RefPictureDialogs, TheShippedPagesShowTheProgramsWindows)
{
    // A pane's pale ground and the dialogs' grey, matched within 2 on each channel below.
    const QColor paneGround(237, 255, 247), dialogGround(239, 239, 239);
    const struct
    {
        int id;
        QColor ground;
    } cases[] = {{380, dialogGround}, {393, dialogGround}, {394, dialogGround}, {395, dialogGround},
                 {397, paneGround},   {398, dialogGround}, {404, paneGround},   {479, dialogGround},
                 {480, dialogGround}, {481, paneGround}};
    for (const auto& c : cases) {
        const QImage picture = LoadBitmapResource(c.id).toImage();
        ASSERT_FALSE(picture.isNull()) << c.id;
        int ground = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QColor p = picture.pixelColor(x, y);
                ground += std::abs(p.red() - c.ground.red()) <= 2 && std::abs(p.green() - c.ground.green()) <= 2 &&
                          std::abs(p.blue() - c.ground.blue()) <= 2;
            }
        // More than one pixel in fifty must match: for 461 by 533, that is over 4,914 of 245,713
        // pixels.
        EXPECT_GT(ground, picture.width() * picture.height() / 50) << c.id;
    }
}

TEST(RefPictureDialogs, TheMarkPictureShipsBesideTheProgram)
{
    CRefCommonPngDlg dialog;
    ASSERT_TRUE(dialog.LoadPictureFile(fe::GetExeFolder() + QStringLiteral("Ref/refPhotoMark.png")));
    dialog.show();
    // This picture is 520 by 360, plus the same 21 and 50 of margins as at 96 DPI.
    EXPECT_EQ(dialog.size(), QSize(520 + 21, 360 + 50));
}

TEST(RefPictureDialogs, AMissingPictureFileStillOpensWithANote)
{
    CRefCommonPngDlg dialog;
    // The load fails, yet the dialog still opens wider than its bare margins and keeps its one
    // close button.
    EXPECT_FALSE(dialog.LoadPictureFile(QStringLiteral("/nonexistent/refPhotoMark.png")));
    dialog.show();
    EXPECT_GT(dialog.width(), 21);
    EXPECT_EQ(VisibleButtons(dialog).size(), 1);
}

}  // namespace
