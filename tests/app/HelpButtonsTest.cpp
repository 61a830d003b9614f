// The help buttons of the panes and dialogs: each opens its help window with the explanation pictures the
// program ships for it (several behind tabs), and 閉じる closes it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <vector>

#include "TempFolder.h"
#include "app/controls/BitmapResources.h"
#include "app/controls/ExpButton.h"
#include "app/controls/HelpButton.h"
#include "app/controls/RefPictureDialogs.h"
#include "app/doc/TavrelDoc.h"
#include "app/frame/MainFrame.h"
#include "app/maps/ReportLocInfoDlg.h"
#include "app/maps/SetCoordSystemNoDlg.h"
#include "app/panes/PanePhotoDlg.h"
#include "app/panes/PaneVariousDlg.h"
#include "app/report/OutputDlg.h"
#include "app/settings/SetMarkChildDlg.h"
#include "app/settings/SetMarkDlg.h"
#include "app/settings/SetTileDlg.h"
#include "model/AppSettings.h"
#include "model/FixedItemNames.h"
#include "model/LocationMap.h"

namespace {

using namespace app;

// What a click on a help button shows: the window's title, its tabs and the picture of its first page.
struct Shown
{
    QString title;
    QStringList tabs;
    QImage picture;
};

// Clicks the button with the mouse, reads the help window it opens and closes it with 閉じる.
Shown ClickHelp(QAbstractButton& button)
{
    Shown shown;
    QTimer::singleShot(0, [&shown] {
        auto* window = qobject_cast<CRefDialogBase*>(QApplication::activeModalWidget());
        if (!window)
            return;
        shown.title = window->windowTitle();
        if (const QTabBar* tabs = window->findChild<QTabBar*>())
            for (int k = 0; k < tabs->count(); ++k)
                shown.tabs << tabs->tabText(k);
        for (QLabel* label : window->findChildren<QLabel*>())
            if (!label->pixmap().isNull())
                shown.picture = label->pixmap().toImage();
        for (QPushButton* close : window->findChildren<QPushButton*>())
            if (close->isVisible() && close->text() == QStringLiteral("閉じる"))
                QTest::mouseClick(close, Qt::LeftButton);
    });
    QTest::mouseClick(&button, Qt::LeftButton, {}, button.rect().center());
    return shown;
}

TEST(HelpButtons, TheMapPaneAndTheTileDialogOpenTheirPictures)
{
    TempFolder temp;
    AppSettings documentSettings = AppSettings::Defaults();
    CTavrelDoc document{documentSettings};
    CMainFrame frame(document);
    frame.show();
    CExpButton* mapHelp = frame.MapListPane().HelpButton();
    ASSERT_NE(mapHelp, nullptr);
    EXPECT_TRUE(mapHelp->isVisible());
    const Shown mainView = ClickHelp(*mapHelp);
    EXPECT_EQ(mainView.title, QStringLiteral("メインビュー操作"));
    EXPECT_EQ(mainView.picture, LoadBitmapResource(kBitmapRefMainView).toImage().convertToFormat(mainView.picture.format()));

    CSetTileDlg dialog(AppSettings::BuiltInBaseMaps(), temp.file("cache"), temp.file("TileSiteList.txt"));
    dialog.show();
    ASSERT_NE(dialog.HelpButton(), nullptr);
    EXPECT_TRUE(dialog.HelpButton()->isVisible());
    const Shown tiles = ClickHelp(*dialog.HelpButton());
    EXPECT_EQ(tiles.title, QStringLiteral("地図タイル設定"));
    EXPECT_EQ(tiles.picture,
              LoadBitmapResource(kBitmapRefTileSettings).toImage().convertToFormat(tiles.picture.format()));
}

TEST(HelpButtons, EveryHelpButtonOpensItsOwnPictures)
{
    AppSettings documentSettings = AppSettings::Defaults();
    CTavrelDoc document{documentSettings};
    CMainFrame frame(document);
    frame.show();
    FixedItemNames presets;
    COutputDlg output(document, &presets, &frame);
    output.show();
    LocationMap map;
    CReportLocInfoDlg info(map, presets, &frame);
    info.show();
    AppSettings settings = AppSettings::Defaults();
    CSetCoordSystemNoDlg zone(settings, &frame);
    zone.show();
    MarkStyle markStyle;
    struct : LiveSettingView
    {
        void ShowLiveSetting() override {}
    } markView;
    CSetMarkDlg marks(markStyle, markView);
    marks.show();
    CSetMarkChildDlg& markPage = *marks.Page(0);
    const QList<CHelpButton*> outputHelp = output.findChildren<CHelpButton*>();
    ASSERT_EQ(outputHelp.size(), 2);

    struct Case
    {
        const char* where;
        QAbstractButton* button;
        QString title;
        QStringList tabs;  // several pictures behind tabs; none: one picture
        int bitmapId;      // the picture shown first; 0: a picture file, drawn by the window itself
    };
    const Case cases[] = {
        {"photo list", frame.PhotoListPane().Button(kButtonHelp), QStringLiteral("ヘルプ"),
         {QStringLiteral("並べ替え"), QStringLiteral("位置がない時")}, kBitmapRefSort},
        {"output, cover", outputHelp[0], QStringLiteral("項目切替"), {}, kBitmapRefItemSwitch},
        {"output, placing", outputHelp[1], QStringLiteral("写真を配置する"), {}, kBitmapRefPlacePhotos},
        {"map information", info.findChild<CHelpButton*>(), QStringLiteral("背景地図切替"), {}, kBitmapRefBaseMap},
        {"coordinate zone", zone.findChild<CHelpButton*>(), QStringLiteral("平面直角座標系について"), {},
         kBitmapRefCoordSystem},
        {"mark sizes", markPage.findChild<CHelpButton*>(), QStringLiteral("項目の説明"), {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        ASSERT_NE(c.button, nullptr);
        EXPECT_TRUE(c.button->isVisible());
        const Shown shown = ClickHelp(*c.button);
        EXPECT_EQ(shown.title, c.title);
        EXPECT_EQ(shown.tabs, c.tabs);
        if (c.bitmapId) {
            EXPECT_EQ(shown.picture,
                      LoadBitmapResource(c.bitmapId).toImage().convertToFormat(shown.picture.format()));
        }
    }
    // The "?" faces keep the text a user reads on them.
    EXPECT_EQ(outputHelp[0]->text(), QStringLiteral("?"));
}

// The numbered markers of a help picture, as discs of the markers' red about 25 pixels across: those on
// the photograph of the window, and those of the notes at its foot (below the photograph).
struct Markers
{
    int onPhotograph = 0;
    int atFoot = 0;
};
Markers CountMarkers(const QImage& picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    const auto near = [&](int x, int y, QColor colour, int tolerance) {
        const QColor c = image.pixelColor(x, y);
        return std::abs(c.red() - colour.red()) <= tolerance &&
               std::abs(c.green() - colour.green()) <= tolerance &&
               std::abs(c.blue() - colour.blue()) <= tolerance;
    };
    // The photograph's foot: the lowest row with a long run of the window's pixels, none of the paper
    // the notes stand on (the notes' text leaves no such run).
    int frameBottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        int run = 0;
        for (int x = 0; x < image.width() && run < 100; ++x)
            run = near(x, y, QColor(252, 252, 248), 3) ? 0 : run + 1;
        if (run >= 100)
            frameBottom = y;
    }
    Markers markers;
    std::vector<bool> seen(size_t(image.width() * image.height()), false);
    const QColor red(220, 60, 30);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (seen[size_t(y * image.width() + x)] || !near(x, y, red, 8))
                continue;
            // The red part around this pixel.
            QRect box(x, y, 1, 1);
            int pixels = 0;
            std::vector<QPoint> open{QPoint(x, y)};
            seen[size_t(y * image.width() + x)] = true;
            while (!open.empty()) {
                const QPoint p = open.back();
                open.pop_back();
                ++pixels;
                box = box.united(QRect(p, QSize(1, 1)));
                for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint n = p + step;
                    if (!image.rect().contains(n) || seen[size_t(n.y() * image.width() + n.x())] ||
                        !near(n.x(), n.y(), red, 8))
                        continue;
                    seen[size_t(n.y() * image.width() + n.x())] = true;
                    open.push_back(n);
                }
            }
            if (box.width() < 18 || box.width() > 30 || box.height() < 18 || box.height() > 30 ||
                pixels < 200)
                continue;
            (box.center().y() > frameBottom ? markers.atFoot : markers.onPhotograph) += 1;
        }
    return markers;
}

}  // namespace

// Each numbered note at the foot of a help picture refers to a marker on the photograph of the window
// above it: as many numbered markers stand on the photograph as at the foot (a note about what the window
// does not show has a plain bullet).
TEST(HelpButtons, EveryNumberedNoteHasItsMarkerOnTheWindowsPhotograph)
{
    for (const int id : {app::kBitmapRefCoordSystem, app::kBitmapRefItemSwitch, app::kBitmapRefBaseMap,
                         app::kBitmapRefPlacePhotos, app::kBitmapRefSort, app::kBitmapRefLedgerOrder,
                         app::kBitmapRefNoPosition, app::kBitmapRefMouseSort, app::kBitmapRefTileSettings,
                         app::kBitmapRefMainView}) {
        SCOPED_TRACE(id);
        const QImage picture = app::LoadBitmapResource(id).toImage();
        ASSERT_FALSE(picture.isNull());
        const Markers markers = CountMarkers(picture);
        EXPECT_GT(markers.atFoot, 0);
        EXPECT_EQ(markers.onPhotograph, markers.atFoot);
    }
}
