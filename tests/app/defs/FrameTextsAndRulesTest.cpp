/*
 * Checks the text and rule helpers the main frame relies on. FrameTexts formats the window title,
 * the photo pane caption and the four status-bar coordinate cells. CommandRules decides from a
 * UiState snapshot whether a command is enabled or checked. RecentFiles keeps the recent-project
 * list in the profile. Rule tests start from OpenProject and alter one field per case, so a
 * failure points at the condition it flips, and the RecentFiles test writes through one instance
 * and reads back through fresh ones to exercise persistence.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <functional>

#include "app/defs/CommandIds.h"
#include "app/defs/CommandRules.h"
#include "app/defs/FrameTexts.h"
#include "app/frame/RecentFiles.h"

using namespace app;

TEST(FrameTexts, TitleVersionAndPhotoPaneCaption)
{
    // FormatVersionNumber(true) gives the full number and false only the major part, which is the
    // form the window title shows.
    EXPECT_EQ(FormatVersionNumber(true), QStringLiteral("2.01"));
    EXPECT_EQ(FormatVersionNumber(false), QStringLiteral("2"));
    // An empty project name drops the " - name" suffix; the third argument appends the unsaved
    // marker after the name.
    EXPECT_EQ(MainWindowTitle(QString()), QStringLiteral("ケルヴォル Version 2"));
    EXPECT_EQ(MainWindowTitle(QStringLiteral("現場A")), QStringLiteral("ケルヴォル Version 2 - 現場A"));
    EXPECT_EQ(MainWindowTitle(QStringLiteral("現場A"), true), QStringLiteral("ケルヴォル Version 2 - 現場A（未保存）"));
    // With the first flag false the caption is bare whatever the counts; the second count appears
    // only when the third flag is true.
    EXPECT_EQ(PhotoPaneTitle(false, 5, true, 2), QStringLiteral("撮影写真"));
    EXPECT_EQ(PhotoPaneTitle(true, 5, false, 2), QStringLiteral("撮影写真　枚数：全て(5)"));
    EXPECT_EQ(PhotoPaneTitle(true, 5, true, 2), QStringLiteral("撮影写真　枚数：全て(5) / 位置図内(2)"));
}

TEST(FrameTexts, StatusCoordinateTexts)
{
    // Each case pairs four computed cells (system, unit, first and second coordinate) with exact
    // strings. DBL_MAX and INT_MAX show "-" and -9e32 an empty cell. Latitude/longitude print
    // seven decimals and plane/pixel two, so 1234.567 becomes "1234.57". The pixel text lacks the
    // leading tabs, and mode 7, outside the enum, gives "-" everywhere.
    const struct
    {
        const char* what;
        StatusCoordTexts got;
        StatusCoordTexts expected;
    } cases[] = {
        {"picture map",
         StatusForViewMode(DisplayMode::PictureMap, true, 9),
         {"\t\t 座標系： なし", " 単位： (pixel)", " X： -", " Y： -"}},
        {"plane map",
         StatusForViewMode(DisplayMode::PlaneMap, true, 9),
         {"\t\t 座標系： 平面直角座標系　系番号：Ⅸ", " 単位： (m)", " X： -", " Y： -"}},
        {"web map with zone",
         StatusForViewMode(DisplayMode::TileMap, true, 19),
         {"\t\t 座標系： 緯度経度　　　　系番号：ⅩⅨ", " 単位： (degree)", " 緯度： -", " 経度： -"}},
        {"web map, zone 20",
         StatusForViewMode(DisplayMode::Overview, true, 20),
         {"\t\t 座標系： 緯度経度", " 単位： (degree)", " 緯度： -", " 経度： -"}},
        {"unknown mode",
         StatusForViewMode(static_cast<DisplayMode>(7), false, 0),
         {"\t\t 座標系： -", " 単位： -", " X： -", " Y： -"}},
        {"lat/long",
         StatusLatLong(35.6580992, DBL_MAX, 0),
         {"\t\t 座標系： 緯度経度", " 単位： (degree)", " 緯度：35.6580992", " 経度：-"}},
        {"blank value",
         StatusLatLong(-9e32, 139.5, 0),
         {"\t\t 座標系： 緯度経度", " 単位： (degree)", " 緯度：", " 経度：139.5000000"}},
        // X shows the second value and Y the first; each is "-" when the value it shows is unset.
        {"plane",
         StatusPlaneXY(9, 1234.567, -89.5),
         {"\t\t 座標系： 平面直角座標系　系番号：Ⅸ", " 単位： (m)", " X：-89.50", " Y：1234.57"}},
        {"plane, second unset",
         StatusPlaneXY(9, 1234.5, DBL_MAX),
         {"\t\t 座標系： 平面直角座標系　系番号：Ⅸ", " 単位： (m)", " X：-", " Y：1234.50"}},
        {"pixel, x unset",
         StatusPixel(INT_MAX, 12),
         {" 座標系： なし", " 単位： (pixel)", " X：-", " Y：12.00"}},
    };
    // SCOPED_TRACE labels a failure with the case name, and the streamed index k tells which of
    // the four cells differed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (size_t k = 0; k < 4; ++k)
            EXPECT_EQ(c.got[k], c.expected[k]) << k;
    }
}

TEST(FrameTexts, ZoneNumeralsOfTheStatusBar)
{
    // Zones 1 to 19 show their roman numeral; no zone (0) and any number outside shows none, in both the
    // plane and the latitude/longitude texts.
    const QString plane = QStringLiteral("\t\t 座標系： 平面直角座標系　系番号：");
    const QString latLong = QStringLiteral("\t\t 座標系： 緯度経度");
    const struct
    {
        int zone;
        const char16_t* numeral;
    } cases[] = {{1, u"Ⅰ"},   {4, u"Ⅳ"}, {10, u"Ⅹ"}, {11, u"ⅩⅠ"}, {14, u"ⅩⅣ"},
                 {19, u"ⅩⅨ"}, {0, u""},  {20, u""},  {-1, u""},   {21, u""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        // The char16_t literals go through fromUtf16 so the numerals compare as exact UTF-16 text.
        const QString numeral = QString::fromUtf16(c.numeral);
        EXPECT_EQ(StatusPlaneXY(c.zone, 1, 2)[0], plane + numeral);
        EXPECT_EQ(StatusForViewMode(DisplayMode::PlaneMap, true, c.zone)[0], plane + numeral);
        // With the second flag false the plane caption ends at the label with no numeral, whatever
        // the zone.
        EXPECT_EQ(StatusForViewMode(DisplayMode::PlaneMap, false, c.zone)[0], plane);
        // The latitude/longitude caption gains the padded zone label only when a numeral exists,
        // so zone 0 or 20 leaves the bare caption.
        const QString withZone =
            numeral.isEmpty() ? latLong : latLong + QStringLiteral("　　　　系番号：") + numeral;
        EXPECT_EQ(StatusLatLong(35.0, 139.0, c.zone)[0], withZone);
        EXPECT_EQ(StatusForViewMode(DisplayMode::TileMap, true, c.zone)[0], withZone);
    }
}

namespace {

// Baseline for the rule tests: an open project with two maps, a current map of kind 1 holding
// three placed photos, four photos, picture-map mode.
UiState OpenProject()
{
    UiState s;
    s.project = true;
    s.mapCount = 2;
    s.currentMap = true;
    s.currentMapKind = 1;
    s.currentMapPlacedCount = 3;
    s.photoCount = 4;
    s.viewMode = DisplayMode::PictureMap;
    return s;
}

// The three flags fill the struct in declaration order; latLong and direction default to false.
SelectedPhotoState Photo(bool placed, bool latLong = false, bool direction = false)
{
    return SelectedPhotoState{placed, latLong, direction};
}

}  // namespace

TEST(CommandRules, BusyDisablesEveryRuledCommandAndLeavesTheOthers)
{
    UiState busy = OpenProject();
    busy.busy = true;
    // With busy set, each of these commands must be disabled even though the baseline project
    // would otherwise allow them.
    for (int id : {kCmdFileNew, kCmdFileOpen, kCmdOutputReport, kCmdExit, kCmdImportPhotos, kCmdTrack,
                   kCmdWriteExif, kCmdAddLocationMap, kCmdCopyMap})
        EXPECT_FALSE(CommandEnabled(id, busy)) << id;
    // Clearing the recent list also needs an entry, so recentFiles is set before checking the
    // commands that stay enabled while busy.
    busy.recentFiles = 1;
    for (int id : {kCmdAbout, kCmdClearRecent, kCmdManual, kCmdSupportPage})
        EXPECT_TRUE(CommandEnabled(id, busy)) << id;
    // Without a document only busy counts.
    UiState noDocument;
    // A default UiState sets no project, maps or photos, yet output stays enabled here.
    noDocument.hasDocument = false;
    EXPECT_TRUE(CommandEnabled(kCmdOutputReport, noDocument));
}

TEST(CommandRules, StatesOfTheProjectMapsAndSelection)
{
    const struct
    {
        const char* what;
        int command;
        // change receives a fresh OpenProject copy on each iteration, so no case leaks into the
        // next.
        std::function<void(UiState&)> change;
        bool enabled;
    } cases[] = {
        // The menu's output writes location maps: it needs one. The work-flow step needs a photo; with
        // photos and no map its click says there is nothing to write.
        {"output with maps and photos", kCmdOutputReport, [](UiState&) {}, true},
        {"output with photos and no map", kCmdOutputReport, [](UiState& s) { s.mapCount = 0; }, false},
        {"output with a map and no photo", kCmdOutputReport, [](UiState& s) { s.photoCount = 0; }, true},
        {"output without maps or photos", kCmdOutputReport,
         [](UiState& s) {
             s.mapCount = 0;
             s.photoCount = 0;
         },
         false},
        {"output step with maps and photos", kCmdOutputReportStep, [](UiState&) {}, true},
        {"output step with photos and no map", kCmdOutputReportStep, [](UiState& s) { s.mapCount = 0; },
         true},
        {"output step with a map and no photo", kCmdOutputReportStep, [](UiState& s) { s.photoCount = 0; },
         false},
        {"output step without maps or photos", kCmdOutputReportStep,
         [](UiState& s) {
             s.mapCount = 0;
             s.photoCount = 0;
         },
         false},
        {"output step without a project", kCmdOutputReportStep, [](UiState& s) { s.project = false; }, false},
        {"site-map dialog stops new", kCmdFileNew, [](UiState& s) { s.siteMapDialogVisible = true; }, false},
        {"ledger dialog stops open", kCmdFileOpen, [](UiState& s) { s.ledgerDialogVisible = true; }, false},
        {"site-map dialog stops output", kCmdOutputReport, [](UiState& s) { s.siteMapDialogVisible = true; },
         false},
        {"site-map dialog stops EXIF", kCmdWriteExif, [](UiState& s) { s.siteMapDialogVisible = true; },
         false},
        {"site-map dialog stops add map", kCmdAddLocationMap,
         [](UiState& s) { s.siteMapDialogVisible = true; }, false},
        {"site-map dialog stops tracks", kCmdTrack, [](UiState& s) { s.siteMapDialogVisible = true; }, false},
        {"no project, no import", kCmdImportPhotos, [](UiState& s) { s.project = false; }, false},
        {"place unplaced", kCmdPlaceOnMap,
         [](UiState& s) {
             // Placing is enabled only when no selected photo is placed, removing only when all
             // are; a mixed selection disables both.
             s.selected = {Photo(false), Photo(false)};
         },
         true},
        {"place partly placed", kCmdPlaceOnMap,
         [](UiState& s) {
             s.selected = {Photo(false), Photo(true)};
         },
         false},
        {"remove partly placed", kCmdRemoveFromMap,
         [](UiState& s) {
             s.selected = {Photo(false), Photo(true)};
         },
         false},
        {"remove all placed", kCmdRemoveFromMap,
         [](UiState& s) {
             s.selected = {Photo(true), Photo(true)};
         },
         true},
        {"map commands off in the overview", kCmdPlaceOnMap,
         [](UiState& s) {
             // In the overview, map placing is off, while web placing needs a selected photo whose
             // second flag (latitude/longitude) is false.
             s.viewMode = DisplayMode::Overview;
             s.selected = {Photo(false)};
         },
         false},
        {"web placing in the overview", kCmdPlaceOnWebMap,
         [](UiState& s) {
             s.viewMode = DisplayMode::Overview;
             s.selected = {Photo(false)};
         },
         true},
        {"web placing of a placed photo", kCmdPlaceOnWebMap,
         [](UiState& s) {
             s.viewMode = DisplayMode::Overview;
             s.selected = {Photo(false, true)};
         },
         false},
        {"clear direction needs every direction", kCmdClearDirection,
         [](UiState& s) {
             // Clearing directions is disabled as soon as any selected photo lacks a direction.
             s.viewMode = DisplayMode::Overview;
             s.selected = {Photo(false, true, true), Photo(false, true, false)};
         },
         false},
        {"inside placing on a kind-0 map", kCmdPlaceInsideMap, [](UiState& s) { s.currentMapKind = 0; },
         false},
        {"select all with the ledger open", kCmdSelectAllOnMap,
         [](UiState& s) { s.ledgerDialogExists = true; }, false},
        {"scale bar on a web map without zone", kCmdScaleBar,
         [](UiState& s) {
             // With kind 3 the scale bar follows the map zone: 0 and 20 disable it, 9 enables it.
             s.currentMapKind = 3;
             s.currentMapZone = 0;
         },
         false},
        {"scale bar on a web map in zone 9", kCmdScaleBar,
         [](UiState& s) {
             s.currentMapKind = 3;
             s.currentMapZone = 9;
         },
         true},
        {"scale bar on a web map with zone 20 (none)", kCmdScaleBar,
         [](UiState& s) {
             s.currentMapKind = 3;
             s.currentMapZone = 20;
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UiState s = OpenProject();
        c.change(s);
        EXPECT_EQ(CommandEnabled(c.command, s), c.enabled);
    }
    // The north arrow reads checked with currentMapNorthArrow set, but no longer once the current
    // map kind is 0.
    UiState s = OpenProject();
    s.currentMapNorthArrow = true;
    EXPECT_TRUE(CommandChecked(kCmdNorthArrow, s));
    s.currentMapKind = 0;
    EXPECT_FALSE(CommandChecked(kCmdNorthArrow, s));
}

TEST(RecentFiles, KeepsTenNewestFirstInTheProfile)
{
    RecentFiles recent;
    // Clearing first keeps entries left in the profile by earlier runs from shifting the expected
    // order.
    recent.Clear();
    for (int k = 1; k <= 12; ++k)
        recent.Add(QStringLiteral("/work/p%1/p%1.kvr2").arg(k));
    // After p1..p12 the cap keeps p3..p12; re-adding p5 moves it to the front without a duplicate,
    // so p12 is second and p2 is gone.
    recent.Add(QStringLiteral("/work/p5/p5.kvr2"));
    RecentFiles reread;
    // A fresh instance reads the profile, so these checks prove Add stored the list rather than
    // only holding it in memory.
    reread.Load();
    ASSERT_EQ(reread.Paths().size(), RecentFiles::kMaxEntries);
    EXPECT_EQ(reread.Paths().front(), QStringLiteral("/work/p5/p5.kvr2"));
    EXPECT_EQ(reread.Paths()[1], QStringLiteral("/work/p12/p12.kvr2"));
    EXPECT_EQ(reread.Paths().count(QStringLiteral("/work/p5/p5.kvr2")), 1);
    EXPECT_FALSE(reread.Paths().contains(QStringLiteral("/work/p2/p2.kvr2")));
    // Remove(0) drops p5 and stores the list, so the next load starts with p12.
    reread.Remove(0);
    RecentFiles again;
    again.Load();
    EXPECT_EQ(again.Paths().front(), QStringLiteral("/work/p12/p12.kvr2"));
    again.Clear();
    RecentFiles empty;
    empty.Load();
    EXPECT_TRUE(empty.Paths().isEmpty());
    // The accelerator is 1-based, index 0 giving "&1"; a long path is shortened so the whole text
    // stays within 34 characters.
    EXPECT_EQ(RecentFiles::MenuText(0, QStringLiteral("/a/b.kvr2")), QStringLiteral("&1 /a/b.kvr2"));
    EXPECT_LE(
        RecentFiles::MenuText(9, QStringLiteral("/very/long/folder/name/of/a/site/project.kvr2")).size(), 34);
}

// 最近使ったファイルのクリア is offered only while the list holds an entry: with an empty list it would ask
// to clear nothing.
TEST(CommandRules, ClearingTheRecentFilesNeedsAnEntry)
{
    // Busy does not affect this command: in both passes it follows recentFiles alone.
    for (const bool busy : {false, true}) {
        UiState state = OpenProject();
        state.busy = busy;
        EXPECT_FALSE(CommandEnabled(kCmdClearRecent, state)) << busy;
        state.recentFiles = 1;
        EXPECT_TRUE(CommandEnabled(kCmdClearRecent, state)) << busy;
    }
    UiState noDocument;
    noDocument.hasDocument = false;
    // Without a document and with no entries the command stays off.
    EXPECT_FALSE(CommandEnabled(kCmdClearRecent, noDocument));
}
