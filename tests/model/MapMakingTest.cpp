// The background-map import's hand-over files, adding the tool's picture as a map, the zone outlines of
// the zone map, and placing photos on a map, taking them off and selecting the placed ones.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

#include "CadMapFixture.h"
#include "ModelFixtures.h"
#include "TempFolder.h"
#include "fe/PathUtil.h"
#include "model/MapImportFiles.h"
#include "model/Project.h"
#include "model/ZoneOutlines.h"

namespace {

// The startup file goes into the shared temp folder under kBgxStartupSettingName: sixteen fixed
// bytes followed by the folder name at two bytes a character.
TEST(MapImportFiles, StartupSettingHoldsTheCacheFolderAsUtf16)
{
    ASSERT_TRUE(WriteBgxStartupSetting(QStringLiteral("ab")));
    // The explicit length 20 keeps the embedded zero bytes, which would otherwise end the literal
    // at the first one.
    const QByteArray expected("\x01\0\0\0\0\0\0\0\0\0\0\0\x02\0\0\0a\0b\0", 20);
    EXPECT_EQ(ReadBytes(fe::GetTempFolderPath() + QLatin1String(kBgxStartupSettingName)), expected);
    ASSERT_TRUE(WriteBgxStartupSetting(QStringLiteral("タイル")));
    // Three characters take six bytes after the sixteen-byte lead, so the length alone confirms
    // one code unit a character.
    EXPECT_EQ(ReadBytes(fe::GetTempFolderPath() + QLatin1String(kBgxStartupSettingName)).size(), 16 + 6);
}

// FindRegistrationFile fills the path, the temp folder plus the picture's base name with its inner
// dot and .mhc, and returns whether that file exists; passing true makes the folder.
TEST(MapImportFiles, RegistrationPathsKeepDotsOfTheName)
{
    QString registration;
    // Clearing the temp folder first makes both the not-found result and the folder's absence
    // certain.
    fe::DeleteFolderTree(fe::GetTempFolderPath());
    EXPECT_FALSE(FindRegistrationFile(QStringLiteral("/x/plan.rev.png"), registration, false));
    EXPECT_EQ(registration, fe::GetTempFolderPath() + QStringLiteral("plan.rev.mhc"));
    EXPECT_FALSE(QFileInfo::exists(fe::GetTempFolderPath()));
    EXPECT_FALSE(FindRegistrationFile(QStringLiteral("/x/plan.rev.png"), registration, true));
    EXPECT_TRUE(QFileInfo(fe::GetTempFolderPath()).isDir());
    ASSERT_TRUE(WriteBytes(registration, NorthUpRegistration(9)));
    EXPECT_TRUE(FindRegistrationFile(QStringLiteral("/x/plan.rev.png"), registration, false));

    // CadRegistrationOf puts CAD before the .mhc ending; a bare .mhc with no base name and a path
    // not ending in .mhc give an empty string.
    EXPECT_EQ(CadRegistrationOf(QStringLiteral("/t/plan.rev.mhc")), QStringLiteral("/t/plan.revCAD.mhc"));
    EXPECT_EQ(CadRegistrationOf(QStringLiteral(".mhc")), QString());
    EXPECT_EQ(CadRegistrationOf(QStringLiteral("/t/plan.png")), QString());
}

// Each test starts and ends with an empty shared temp folder, where the import looks for hand-over
// files, so a registration written by one test cannot reach another.
class ImportedMap : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fe::DeleteFolderTree(fe::GetTempFolderPath());
        // CreateNew makes the project inside the parent temp folder and returns kProjectOk on
        // success.
        ASSERT_EQ(project.CreateNew(QStringLiteral("現場"), parent.path()), kProjectOk);
        // The picture's name has an inner dot, so the registration looked up for it is
        // plan.rev.mhc.
        picture = fe::MakeTempFolder() + QStringLiteral("plan.rev.png");
        ASSERT_TRUE(WritePicture(picture, 200, 100));
    }
    void TearDown() override { fe::DeleteFolderTree(fe::GetTempFolderPath()); }

    // Paths built here lie in the folder the import searches, as FindRegistrationFile shows.
    QString Temp(const QString& name) const { return fe::GetTempFolderPath() + name; }

    TempFolder parent;
    Project project;
    QString picture;
};

// AddImportedMap reads a registration beside the picture; one that loads and has a zone, from the
// file or else the settings, makes a registered picture and sets the zone passed by reference,
// otherwise a plain picture is added and the zone stays as given.
TEST_F(ImportedMap, RegistrationDecidesKindAndZone)
{
    // Version 1 has no zone line, so the zone comes from the settings' value passed in.
    const QByteArray version1("1\r\n0\r\n0\r\n200\r\n100\r\n0\r\n100\r\n200\r\n0\r\n");
    struct Case
    {
        const char* what;
        QByteArray registration;  // empty: none
        std::int32_t settingsZone;
        std::int32_t kind;
        std::int32_t zone;  // of the map and, afterwards, of the settings
        // Set when a registration existed but failed to load; a missing one does not count as
        // refused.
        bool refused = false;  // the registration was there and refused
    };
    // The zone-0 row shows a file zone of 0 with a settings zone of 0 gives a plain picture
    // without a refusal; the last six rows fail the checks a registration read makes and fall back
    // to a plain picture with refused set.
    const Case cases[] = {
        {"no registration", {}, 5, LocationMap::kPicture, 5},
        {"zone in the file", NorthUpRegistration(9), 5, LocationMap::kRegisteredPicture, 9},
        {"version 1: the settings' zone", version1, 7, LocationMap::kRegisteredPicture, 7},
        {"zone 0 and no usable settings zone", NorthUpRegistration(0), 0, LocationMap::kPicture, 0},
        {"damaged registration", QByteArray("2\r\n0\r\n"), 5, LocationMap::kPicture, 5, true},
        {"not a number", QByteArray("2\r\nnan\r\n0\r\n200\r\n100\r\n0\r\n100\r\n200\r\n0\r\n9"), 5,
         LocationMap::kPicture, 5, true},
        {"picture values of 1e308", QByteArray("2\r\n0\r\n0\r\n1e308\r\n1e308\r\n0\r\n100\r\n200\r\n0\r\n9"),
         5, LocationMap::kPicture, 5, true},
        {"denormal steps", QByteArray("2\r\n0\r\n0\r\n1e-310\r\n1e-310\r\n0\r\n100\r\n200\r\n0\r\n9"), 5,
         LocationMap::kPicture, 5, true},
        {"points 1e-15 apart", QByteArray("2\r\n0\r\n0\r\n1e-15\r\n0\r\n0\r\n100\r\n200\r\n0\r\n9"), 5,
         LocationMap::kPicture, 5, true},
        {"zone XIX with plane values of 1e15",
         QByteArray("2\r\n0\r\n0\r\n200\r\n100\r\n1e15\r\n1e15\r\n1e15\r\n1.0000000000002e15\r\n19"), 5,
         LocationMap::kPicture, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the previous row's file so a row that writes none finds none left over.
        QFile::remove(Temp(QStringLiteral("plan.rev.mhc")));
        if (!c.registration.isEmpty()) {
            ASSERT_TRUE(WriteBytes(Temp(QStringLiteral("plan.rev.mhc")), c.registration));
        }
        const int before = project.maps.Count();
        // zone goes in as the settings' zone and comes out as the zone the import settled on.
        std::int32_t zone = c.settingsZone;
        // Starts opposite to the expected value so the check below shows AddImportedMap wrote it.
        bool refused = !c.refused;
        ASSERT_TRUE(project.AddImportedMap(picture, zone, &refused));
        EXPECT_EQ(refused, c.refused);
        ASSERT_EQ(project.maps.Count(), before + 1);
        const LocationMap& map = project.maps.maps.back();
        EXPECT_EQ(map.kind, c.kind);
        EXPECT_EQ(zone, c.zone);
        // Only a registered picture's own zone is compared.
        if (c.kind == LocationMap::kRegisteredPicture) {
            EXPECT_EQ(map.zone, c.zone);
        }
        // In every row, refused or not, the picture copy is stored in the project's map folder.
        EXPECT_TRUE(QFileInfo(project.MapFolder() + map.ImageFileName()).isFile());
    }
}

// A CAD registration beside the hand-over registration is copied byte for byte next to the stored
// picture, named after the first map's id with CAD before .mhc.
TEST_F(ImportedMap, CadRegistrationIsCopiedBesideTheStoredPicture)
{
    ASSERT_TRUE(WriteBytes(Temp(QStringLiteral("plan.rev.mhc")), NorthUpRegistration(9)));
    const QByteArray cad("1\r\n2\r\n0\r\n0\r\n10\r\n10\r\n2\r\n0\r\n0\r\n20\r\n20\r\n0\r\n0\r\n");
    ASSERT_TRUE(WriteBytes(Temp(QStringLiteral("plan.revCAD.mhc")), cad));
    std::int32_t zone = 1;
    ASSERT_TRUE(project.AddImportedMap(picture, zone));
    const QString target = project.MapCadRegistrationPath(0);
    EXPECT_EQ(QFileInfo(target).fileName(), QStringLiteral("m000001CAD.mhc"));
    EXPECT_EQ(ReadBytes(target), cad);

    // There is no second map, so there is no CAD path for index 1.
    EXPECT_EQ(project.MapCadRegistrationPath(1), QString());
    zone = 1;
    // A missing picture and an empty path are both refused without adding a map.
    EXPECT_FALSE(project.AddImportedMap(Temp(QStringLiteral("missing.png")), zone));
    EXPECT_FALSE(project.AddImportedMap(QString(), zone));
    EXPECT_EQ(project.maps.Count(), 1);
}

// ParseZoneOutlines reads x,y lines into a polygon, ends a polygon at each KEI line and skips
// lines without two finite numbers; the repeated KEI at the end adds no empty outline.
TEST(ZoneOutlines, ParsesPolygonsAndSkipsMalformedLines)
{
    const QString text = QStringLiteral(
        "0,0\r\n10,0\r\n10,10\r\n0,10\r\n0,0\r\n"
        "KEI\r\n"
        ",,\r\n"       // no piece: skipped
        "7\r\n"        // one piece: skipped
        "x,1\r\n"      // not a number: skipped
        "nan,5\r\n5,inf\r\n-inf,nan\r\n1e999,3\r\n"  // not finite: skipped
        "20,0,\r\n30,0\r\n30,10\r\n20,10\r\n20,0\r\n"
        "KEI\r\nKEI\r\n");
    const std::vector<ZoneOutline> outlines = ParseZoneOutlines(text);
    ASSERT_EQ(outlines.size(), 2u);
    ASSERT_EQ(outlines[0].size(), 5u);
    // The second coordinate comes back flipped: the corner (10, 10) is stored as (10, 490), so the
    // queries below use y 495 for points at raw y 5.
    EXPECT_EQ(outlines[0][2], Point2(10, 490));
    ASSERT_EQ(outlines[1].size(), 5u);
    for (const ZoneOutline& outline : outlines)
        for (const Point2& point : outline)
            EXPECT_TRUE(std::isfinite(point.x) && std::isfinite(point.y)) << point.x << "," << point.y;

    struct Case
    {
        Point2 point;
        int zone;
    };
    // ZoneAtPoint gives the 1-based number of the outline holding the point, 0 for none: inside
    // the first square, inside the second, in the gap between them, east of both, in the gap
    // again, and outside their y range.
    const Case cases[] = {
        {{5, 495}, 1},
        {{25, 495}, 2},
        {{15, 495}, 0},
        {{50, 495}, 0},
        {{12, 495}, 0},
        {{5, 485}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        EXPECT_EQ(ZoneAtPoint(outlines, c.point), c.zone);
    }
}

TEST(ZoneOutlines, UnclosedRingIsTestedWithoutItsClosingEdge)
{
    // Four points with no repeat of the first and no KEI; the ring is tested only along the three
    // edges between listed points.
    const std::vector<ZoneOutline> outlines = ParseZoneOutlines(u"0,0\n10,0\n10,10\n0,10\n");
    // A closed square would have the point outside; without the left edge it counts as inside.
    EXPECT_EQ(ZoneAtPoint(outlines, {-5, 495}), 1);
    // With no outlines the point lies in zone 0.
    EXPECT_EQ(ZoneAtPoint({}, {5, 495}), 0);
}

// A missing file and one a byte over kMaxZoneOutlineFileBytes both give no outlines; a small file
// without a closing KEI still gives one.
TEST(ZoneOutlines, MissingOrOversizedFileGivesNoOutlines)
{
    TempFolder temp;
    EXPECT_TRUE(ReadZoneOutlines(temp.file("none.csv")).empty());
    QByteArray big(static_cast<int>(kMaxZoneOutlineFileBytes) + 1, '1');
    ASSERT_TRUE(WriteBytes(temp.file("big.csv"), big));
    EXPECT_TRUE(ReadZoneOutlines(temp.file("big.csv")).empty());
    ASSERT_TRUE(WriteBytes(temp.file("ok.csv"), "0,0\n10,0\n10,10\n0,0\n"));
    EXPECT_EQ(ReadZoneOutlines(temp.file("ok.csv")).size(), 1u);
}

// The shipped zone outlines and the projection of the zone map agree: a site in each zone lies in that
// zone's area and in no other's before it; sites off the zone map lie in no zone's area.
TEST(ZoneOutlines, SitesLieInTheAreaOfTheirOwnZone)
{
    // Read from the data folder of the source tree, so the check runs on the file itself; it must
    // hold nineteen outlines, one per zone.
    const std::vector<ZoneOutline> outlines =
        ReadZoneOutlines(QStringLiteral(KELVOR_SOURCE_DIR "/data/Systems/keiarea.csv"));
    ASSERT_EQ(outlines.size(), 19u);
    const struct
    {
        const char* site;
        fe::geo::GeoPoint point;
        int zone;
    } cases[] = {
        {"Nagasaki", {129.87, 32.75}, 1},
        {"Fukuoka", {130.40, 33.59}, 2},
        {"Hiroshima", {132.46, 34.40}, 3},
        {"Kochi", {133.53, 33.56}, 4},
        {"Okayama", {133.92, 34.66}, 5},
        {"Osaka", {135.50, 34.69}, 6},
        {"Nagoya", {136.91, 35.18}, 7},
        {"Izu peninsula", {138.95, 34.85}, 8},
        {"Tokyo", {139.69, 35.69}, 9},
        {"Sendai", {140.87, 38.27}, 10},
        {"Otaru", {141.00, 43.19}, 11},
        {"Sapporo", {141.35, 43.06}, 12},
        {"Kushiro", {144.38, 42.98}, 13},
        {"Chichijima", {142.19, 27.09}, 14},
        {"Naha", {127.68, 26.21}, 15},
        {"Ishigaki", {124.16, 24.34}, 16},
        {"Minamidaito", {131.24, 25.83}, 17},
        {"Okinotorishima", {136.08, 20.42}, 18},
        {"Minamitorishima", {153.98, 24.29}, 19},
        {"Nairobi", {36.82, -1.29}, 0},
        {"Seoul", {126.98, 37.57}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.site);
        EXPECT_EQ(ZoneAtPoint(outlines, ZoneMapPoint(c.point)), c.zone);
        // Every zone from 1 to 19 is asked, so a site that also lay in another zone's area would
        // fail.
        for (int zone = 1; zone <= 19; ++zone)
            EXPECT_EQ(ZoneAreaHolds(outlines, zone, c.point), zone == c.zone) << zone;
    }
    // Zones 0 and 20 lie outside 1 to 19 and an empty list holds nothing, so each gives false even
    // for a point in zone 9.
    EXPECT_FALSE(ZoneAreaHolds(outlines, 0, {139.69, 35.69}));
    EXPECT_FALSE(ZoneAreaHolds(outlines, 20, {139.69, 35.69}));
    EXPECT_FALSE(ZoneAreaHolds({}, 9, {139.69, 35.69}));
}

// Each test gets a project from CadMapFixture; AddPhoto appends a photo with the next id and
// returns its index in the photo list, which the project calls take.
class MapPhotos : public ::testing::Test
{
protected:
    int AddPhoto(bool positioned)
    {
        PhotoRecord photo(fixture.project.photos.nextId++);
        if (positioned) {
            // A positioned photo sits at the geographic point the fixture gives for picture pixel
            // (400, 300).
            photo.position = fixture.PictureToGeo({400, 300});
        }
        fixture.project.photos.photos.push_back(photo);
        return static_cast<int>(fixture.project.photos.photos.size()) - 1;
    }

    CadMapFixture fixture;
};

// Maps 0, 1 and 2 are the fixture's registered picture, a plain 1000 by 800 picture and a pale web
// map; placing follows each kind's rule.
TEST_F(MapPhotos, PlacingFollowsTheMapKind)
{
    Project& project = fixture.project;
    fixture.AddMap(QStringLiteral("registered"), 0.0, false);
    LocationMap plain = project.maps.MakeNewMap();
    plain.kind = LocationMap::kPicture;
    plain.pictureWidth = 1000;
    plain.pictureHeight = 800;
    plain.frame.rectA = Rect2(0, 0, 1000, 800);
    project.maps.Append(plain);
    ASSERT_TRUE(project.maps.AddWebMap(LocationMap::kWebPale, Rect2(139.0, 35.9, 139.2, 36.1), 15, false));

    const int unplaced = AddPhoto(false);
    const int positioned = AddPhoto(true);
    const Point2 viewPoint(250, 150);
    const fe::geo::GeoPoint webCentre(139.1, 36.0);

    // Registered picture: the unpositioned photo takes the view centre's position through the registration.
    Project::PlaceOutcome outcome = project.PlacePhotosOnMap(0, {unplaced, positioned}, viewPoint, webCentre);
    EXPECT_EQ(outcome.placed, 2);
    const fe::geo::GeoPoint expected = fixture.PictureToGeo(viewPoint);
    EXPECT_NEAR(project.photos.photos[unplaced].position.longitude, expected.longitude, 1e-9);
    EXPECT_NEAR(project.photos.photos[unplaced].position.latitude, expected.latitude, 1e-9);
    const PlacedPhotoList& onRegistered = project.maps.maps[0].photos;
    ASSERT_EQ(onRegistered.Count(), 2);
    EXPECT_NEAR(onRegistered.entries[0].x, 250, 1e-6);
    EXPECT_NEAR(onRegistered.entries[0].y, 150, 1e-6);
    EXPECT_NEAR(onRegistered.entries[1].x, 400, 1e-6);
    EXPECT_NEAR(onRegistered.entries[1].y, 300, 1e-6);

    // Already placed: counted, nothing changes.
    outcome = project.PlacePhotosOnMap(0, {positioned, unplaced}, viewPoint, webCentre);
    EXPECT_EQ(outcome.placed, 0);
    EXPECT_EQ(outcome.alreadyPlaced, 2);
    EXPECT_EQ(project.maps.maps[0].photos.Count(), 2);

    // Plain picture: the mark goes to the view centre and the photo is not touched.
    const int third = AddPhoto(false);
    // third has no position, and a plain picture has no registration to give it one.
    outcome = project.PlacePhotosOnMap(1, {third}, viewPoint, webCentre);
    EXPECT_EQ(outcome.placed, 1);
    EXPECT_FALSE(project.photos.photos[third].HasPosition());
    EXPECT_EQ(project.maps.maps[1].photos.entries[0].x, 250);
    EXPECT_EQ(project.maps.maps[1].photos.entries[0].y, 150);

    // Web map: the photo without a position gets the view's map centre.
    outcome = project.PlacePhotosOnMap(2, {third}, viewPoint, webCentre);
    EXPECT_EQ(outcome.placed, 1);
    EXPECT_EQ(project.photos.photos[third].position.longitude, webCentre.longitude);
    EXPECT_EQ(project.photos.photos[third].position.latitude, webCentre.latitude);

    // Indices outside the list and maps outside the list are ignored.
    outcome = project.PlacePhotosOnMap(2, {-1, 99}, viewPoint, webCentre);
    EXPECT_EQ(outcome.placed + outcome.alreadyPlaced, 0);
    outcome = project.PlacePhotosOnMap(7, {third}, viewPoint, webCentre);
    EXPECT_EQ(outcome.placed + outcome.alreadyPlaced, 0);
}

// A photo without a position placed on a registered picture or a web map would take the view centre's
// position as its own: counted beforehand, and left out (its photo untouched) when no position may be given.
// A plain picture gives none: its marks go to the view centre, every photo placed.
TEST_F(MapPhotos, PhotosThatWouldBeGivenAPositionAreCountedAndMayBeLeftOut)
{
    Project& project = fixture.project;
    fixture.AddMap(QStringLiteral("registered"), 0.0, false);
    LocationMap plain = project.maps.MakeNewMap();
    plain.kind = LocationMap::kPicture;
    plain.frame.rectA = Rect2(0, 0, 1000, 800);
    project.maps.Append(plain);
    ASSERT_TRUE(project.maps.AddWebMap(LocationMap::kWebPale, Rect2(139.0, 35.9, 139.2, 36.1), 15, false));
    LocationMap unregistered = project.maps.MakeNewMap();
    unregistered.kind = LocationMap::kRegisteredPicture;  // no zone: no usable registration
    unregistered.frame.rectA = Rect2(0, 0, 1000, 800);
    project.maps.Append(unregistered);
    // Photos 0 and 2 have no position, photo 1 has one.
    const std::vector<int> photos = {AddPhoto(false), AddPhoto(true), AddPhoto(false)};
    // given is what PositionsToGive should predict: the two unpositioned photos on a map that
    // gives positions, none where the map gives no position.
    const struct
    {
        const char* what;
        int map;
        int given;  // photos that would take the view centre's position
    } cases[] = {
        {"registered picture", 0, 2}, {"plain picture", 1, 0}, {"web map", 2, 2}, {"no registration", 3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(project.PositionsToGive(c.map, photos), c.given);
        const Project::PlaceOutcome outcome =
            project.PlacePhotosOnMap(c.map, photos, Point2(250, 150), fe::geo::GeoPoint(139.1, 36.0), false);
        EXPECT_EQ(outcome.leftOut, c.given);
        EXPECT_EQ(outcome.placed, 3 - c.given);
        // Both unpositioned photos stay without a position after every case.
        EXPECT_FALSE(project.photos.photos[size_t(photos[0])].HasPosition());
        EXPECT_FALSE(project.photos.photos[size_t(photos[2])].HasPosition());
        // A photo on the map already is not placed again, and not counted.
        EXPECT_EQ(project.PositionsToGive(c.map, {photos[1]}), 0);
    }
    // A map index past the list gives nothing to count.
    EXPECT_EQ(project.PositionsToGive(9, photos), 0);
}

// SelectPlacedPhotos selects the photos placed on a map and returns their indices;
// RemovePhotosFromMap takes photo indices off a map and returns the ids it removed.
TEST_F(MapPhotos, RemovingAndSelectingPlacedPhotos)
{
    Project& project = fixture.project;
    fixture.AddMap(QStringLiteral("registered"), 0.0, false);
    std::vector<int> all;
    for (int k = 0; k < 4; ++k) {
        all.push_back(AddPhoto(true));
    }
    const int other = AddPhoto(true);
    (void)project.PlacePhotosOnMap(0, all, {0, 0}, {});
    // An entry whose photo has gone from the project.
    PlacedPhoto stale;
    stale.photoId = 999;
    ASSERT_TRUE(project.maps.maps[0].photos.Add(stale));

    // Another photo's selection flag is cleared; the unknown id gives no row.
    project.photos.photos[other].flags |= PhotoRecord::kFlagSelected;
    // The four placed indices come back in list order; the stale entry adds none.
    EXPECT_EQ(project.SelectPlacedPhotos(0), all);
    EXPECT_FALSE(project.photos.photos[other].flags & PhotoRecord::kFlagSelected);
    for (int index : all) {
        EXPECT_TRUE(project.photos.photos[index].flags & PhotoRecord::kFlagSelected);
    }
    // Map 5 is not in the list, so nothing is selected.
    EXPECT_TRUE(project.SelectPlacedPhotos(5).empty());

    // other is not on the map and is skipped; removed ids come back in the order the indices were
    // given, 3 then 1.
    const std::vector<std::int32_t> removed = project.RemovePhotosFromMap(0, {3, 1, other});
    const std::vector<std::int32_t> expectedIds{project.photos.photos[3].id, project.photos.photos[1].id};
    EXPECT_EQ(removed, expectedIds);
    const PlacedPhotoList& placed = project.maps.maps[0].photos;
    // Three entries remain: photos 0 and 2 and the stale entry, in their earlier order.
    ASSERT_EQ(placed.Count(), 3);
    EXPECT_EQ(placed.entries[0].photoId, project.photos.photos[0].id);
    EXPECT_EQ(placed.entries[1].photoId, project.photos.photos[2].id);
    // Removing marks from a map leaves the project's photo list unchanged.
    EXPECT_EQ(project.photos.photos.size(), 5u);
}

// ResetMapArea sets a registered map's frame back to the whole picture and rebuilds its outline;
// it is refused for a web map and for an index past the list.
TEST_F(MapPhotos, ResetAreaCoversThePicture)
{
    Project& project = fixture.project;
    fixture.AddMap(QStringLiteral("registered"), 0.0, false);
    // The third corner before the reset is kept to show that the reset moves it.
    const fe::geo::GeoPoint before = project.maps.maps[0].outline.at(2);
    ASSERT_TRUE(project.ResetMapArea(0));
    const LocationMap& map = project.maps.maps[0];
    EXPECT_EQ(map.frame.rectA, Rect2(0, 0, 1000, 800));
    ASSERT_EQ(map.outline.size(), 4u);
    EXPECT_NE(map.outline[2].longitude, before.longitude);
    const fe::geo::GeoPoint corner = fixture.PictureToGeo({1000, 800});
    // One corner of the new outline is the geographic point of pixel (1000, 800), the picture's
    // far corner.
    EXPECT_TRUE(std::any_of(map.outline.begin(), map.outline.end(), [&](const fe::geo::GeoPoint& p) {
        return std::abs(p.longitude - corner.longitude) < 1e-9 && std::abs(p.latitude - corner.latitude) < 1e-9;
    }));
    ASSERT_TRUE(project.maps.AddWebMap(LocationMap::kWebStandard, Rect2(139, 35.9, 139.2, 36.1), 15, false));
    // Index 1 is the web map and is refused; index 2 has no map.
    EXPECT_FALSE(project.ResetMapArea(1));
    EXPECT_FALSE(project.ResetMapArea(2));
}

}  // namespace
