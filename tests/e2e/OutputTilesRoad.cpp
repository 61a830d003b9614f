// The main view through a location-map output of a web map: "写真位置図 / 写真台帳 出力" run from the file
// menu while the view shows the site overview over the road server's tiles. While the output runs the view
// keeps its tiles (never 「オフライン」), a move of the view fetches and shows the new place's tiles before
// the output has ended, and afterwards the view still shows tiles.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <cmath>

#include "ExcelReportFixture.h"
#include "RoadDriver.h"
#include "ServedTileChecks.h"
#include "app/doc/TavrelDoc.h"
#include "app/frame/MainFrame.h"
#include "app/progress/SubProgressDlg.h"
#include "app/report/OutputDlg.h"
#include "app/view/TavrelView.h"
#include "fe/geo/TileTextImage.h"
#include "model/LocationMap.h"
#include "model/Project.h"

namespace {

using fe::geo::TilePlaceholder;

// True when no tile of the view shows a placeholder: none of the view's pixels has the placeholders'
// checker greys, which the road server's tiles never use.
bool AllTilesShown(CTavrelView& view)
{
    const fe::img::Image& buffer = view.BackBuffer();
    for (int y = 0; y < buffer.Height(); y += 2)
        for (int x = 0; x < buffer.Width(); x += 2) {
            const std::uint32_t pixel = buffer.Pixel(x, y) & 0xFFFFFF;
            if (pixel == 0x646464 || pixel == 0x787878)
                return false;
        }
    return buffer.Width() > 0;
}

bool ProgressShown()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<CSubProgressDlg*>(widget) && widget->isVisible())
            return true;
    return false;
}

}  // namespace

TEST(Roads, OutputTiles)
{
    road::Road road(QStringLiteral("output-tiles"));
    Project made;
    ASSERT_TRUE(excel_road::MakeProject(road.Work(), made));
    // The web map "全景" alone goes into the workbook.
    for (LocationMap& map : made.maps.maps)
        map.outputFlag = map.IsWebMap() ? 1 : 0;
    ASSERT_EQ(made.Save(), kProjectOk);

    road.Start({made.ProjectFilePath()});
    ASSERT_TRUE(road.Running());
    CTavrelView* view = road.Frame().MainView();
    ASSERT_TRUE(view);
    const fe::geo::GeoPoint site(excel_road::WebCentreLongitude(), excel_road::WebCentreLatitude());
    view->ShowOverviewAt(site, excel_road::kTileZoom - 1);
    ASSERT_TRUE(road.WaitUntil([&] { return AllTilesShown(*view); }, 30000)) << "the view did not show its tiles";
    road.Settle();
    road.Shot(QStringLiteral("view-before-output"));

    // While the progress window shows: the view's tiles stay, and a move of the view to a place not seen
    // yet asks the server for that place's tiles and shows them, the output still running.
    bool offlineSeen = false, movedShown = false, movedWhileRunning = false;
    QStringList movedRequests;
    road.WhenDialog(QStringLiteral("写真位置図 / 写真台帳 出力"), [&](QDialog* dialog) {
        auto* output = qobject_cast<app::COutputDlg*>(dialog);
        ASSERT_TRUE(output);
        road.Settle();
        QTest::mouseClick(output->ExcelButton(), Qt::LeftButton);
    });
    road.WhenDialog(QStringLiteral("帳票出力準備中"), [&](QDialog*) {
        offlineSeen = offlineSeen || MiddleTileShowsPlaceholder(*view, TilePlaceholder::Offline) > 0.5;
        road.Shot(QStringLiteral("output-running"));
        const int asked = int(road.TileRequests().size());
        view->ShowOverviewAt(fe::geo::GeoPoint(site.longitude + 0.05, site.latitude), excel_road::kTileZoom - 1);
        movedShown = road.WaitUntil([&] { return AllTilesShown(*view) && road.TileRequests().size() > asked; },
                                    20000);
        movedWhileRunning = ProgressShown();
        movedRequests = road.TileRequests().mid(asked);
        offlineSeen = offlineSeen || MiddleTileShowsPlaceholder(*view, TilePlaceholder::Offline) > 0.5;
        road.Settle();  // the drawn tiles reach the screen
        road.Shot(QStringLiteral("moved-during-output"));
    });
    road.ChooseMenu({QStringLiteral("ファイル"), QStringLiteral("写真位置図 / 写真台帳 出力")});
    ASSERT_TRUE(road.WaitUntil([&] { return road.OpenedFolders().size() == 1; }, 120000))
        << "the output did not end with its folder opened";
    EXPECT_TRUE(road.DialogsHandled());
    EXPECT_TRUE(movedShown) << "the moved view did not show its tiles";
    EXPECT_TRUE(movedWhileRunning) << "the moved view's tiles came only after the output";
    EXPECT_FALSE(movedRequests.isEmpty());
    EXPECT_FALSE(offlineSeen);

    // Afterwards the view still shows its tiles, none 「オフライン」.
    (void)road.WaitUntil([&] { return AllTilesShown(*view); }, 10000);
    EXPECT_TRUE(AllTilesShown(*view));
    EXPECT_LT(MiddleTileShowsPlaceholder(*view, TilePlaceholder::Offline), 0.5);
    road.Shot(QStringLiteral("view-after-output"));
    EXPECT_EQ(QDir(made.DatedExcelFolder()).entryList({QStringLiteral("*.xlsx")}, QDir::Files).size(), 1);
    road.CheckPrompts();
    road.Close();
}
