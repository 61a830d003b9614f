// Stored picture names, .mhc registration files and making maps from pictures and web boxes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <numbers>

#include "ModelFixtures.h"
#include "TempFolder.h"
#include "fe/PathUtil.h"
#include "model/LocationMap.h"

// The stored copy's name is "m", the first constructor argument padded to six digits, and an
// extension that only kinds 0 and 1 take from the picture format; each row sets kind and format on
// a fresh map and compares the whole name.
TEST(LocationMapNames, StoredPictureNameByKindAndFormat)
{
    struct Case
    {
        int kind;
        int format;
        const char* name;
    };
    // Formats 0 to 4 give jpg, png, gif, tif and bmp, and format 5 gives the .error extension;
    // kinds 2 and 4 name no picture file and give "---" whatever the format, and kind 7 gives "?".
    const Case cases[] = {
        {0, 0, "m000007.jpg"}, {1, 1, "m000007.png"}, {0, 2, "m000007.gif"},
        {0, 3, "m000007.tif"}, {1, 4, "m000007.bmp"}, {0, 5, "m000007.error"},
        {2, 1, "---"},         {4, 0, "---"},         {7, 0, "?"},
    };
    for (const Case& c : cases) {
        LocationMap map(7, 1);
        map.kind = c.kind;
        map.pictureFormat = c.format;
        // The streamed kind/format pair names the failing row, since every row runs through this
        // one check.
        EXPECT_EQ(map.ImageFileName(), QString::fromLatin1(c.name)) << c.kind << "/" << c.format;
    }
}

// Writes a registration under a locale whose decimal separator is a comma and compares the exact
// bytes, then reads them back under the same locale, so both directions must ignore the process
// locale.
TEST(LocationMapRegistration, WrittenWithCrLfSixDecimalsAndTheZoneLastWhateverTheLocale)
{
    TempFolder temp;
    LocationMap map(1, 1);
    // The values cover sign, fraction and padding: 12.5 becomes 12.500000, and 98765.4321 below
    // gains two zeros.
    map.reference.picture1 = {12.5, -3.25};
    map.reference.picture2 = {4000, 3000};
    map.reference.plane1 = {-12345.678901, 98765.4321};
    // 1e-7 lies below the sixth decimal, so it is written as 0.000000 and reads back as 0, which
    // is why the read-back check expects (0, 2) rather than this value.
    map.reference.plane2 = {1e-7, 2};
    map.zone = 9;
    {
        DecimalCommaLocale locale;
        // Without that locale a pass would prove nothing, since a decimal-point locale writes dots
        // anyway; so the test stops here instead of checking bytes.
        ASSERT_TRUE(locale.Active()) << "the de_DE.UTF-8 locale is needed (tools/install-deps.sh test)";
        // The write happens inside the locale's scope; the closing brace restores the previous
        // locale before the bytes are compared.
        ASSERT_TRUE(map.WriteRegistration(temp.file("a.mhc")));
    }
    // Expected order: the version 2, picture1 x and y, picture2, plane1, plane2, each with six
    // decimals and ended by CR LF, then the zone with no line end after it.
    EXPECT_EQ(ReadBytes(temp.file("a.mhc")),
              QByteArray("2\r\n12.500000\r\n-3.250000\r\n4000.000000\r\n3000.000000\r\n"
                         "-12345.678901\r\n98765.432100\r\n0.000000\r\n2.000000\r\n9"));

    // Constructor values differ from the written map's, so fields that match after the read must
    // have come from the file.
    LocationMap back(2, 2);
    {
        DecimalCommaLocale locale;
        // Reading under the comma locale shows the parser accepts the dots the writer produced.
        ASSERT_TRUE(back.ReadRegistration(temp.file("a.mhc")));
    }
    EXPECT_EQ(back.reference.picture1, map.reference.picture1);
    EXPECT_EQ(back.reference.plane1, map.reference.plane1);
    EXPECT_EQ(back.reference.plane2, Point2(0.0, 2.0));
    EXPECT_EQ(back.zone, 9);
}

// A version-1 file holds eight values with no zone line and uses bare LF line ends; both must be
// accepted.
TEST(LocationMapRegistration, VersionOneHasNoZoneAndLfLinesAreRead)
{
    TempFolder temp;
    ASSERT_TRUE(WriteBytes(temp.file("v1.mhc"), "1\n0\n0\n200\n100\n0\n100\n200\n0\n"));
    LocationMap map(1, 1);
    // Zone 6 is set first so the check below shows a version-1 read leaves the map's zone as it
    // was.
    map.zone = 6;
    ASSERT_TRUE(map.ReadRegistration(temp.file("v1.mhc")));
    EXPECT_EQ(map.zone, 6);
    // picture2 is the third and fourth values (200, 100); plane1 is the fifth and sixth (0, 100).
    EXPECT_EQ(map.reference.picture2, Point2(200, 100));
    EXPECT_EQ(map.reference.plane1, Point2(0, 100));
}

// Each bad file must make both ReadRegistration and ApplyRegistration fail without touching
// reference, zone or kind.
TEST(LocationMapRegistration, IncompleteOrDegenerateFilesAreRefusedAndChangeNothing)
{
    TempFolder temp;
    // The null QByteArray marks the case where no file is written at all, while the empty literal
    // writes a zero-byte file; the rest cover short files, a version-2 file without its zone,
    // unparsable or non-finite text, zone 25, coinciding point pairs, values near the double limit
    // and denormal steps.
    const std::pair<const char*, QByteArray> cases[] = {
        {"missing file", QByteArray()},
        {"empty", ""},
        {"truncated", "2\r\n0\r\n0\r\n200\r\n100\r\n0\r\n"},
        {"no zone", "2\r\n0\r\n0\r\n200\r\n100\r\n0\r\n100\r\n200\r\n0\r\n"},
        {"garbage value", "2\r\n0\r\n0\r\nabc\r\n100\r\n0\r\n100\r\n200\r\n0\r\n9"},
        {"zone out of range", "2\r\n0\r\n0\r\n200\r\n100\r\n0\r\n100\r\n200\r\n0\r\n25"},
        {"picture points coincide", "2\r\n5\r\n5\r\n5\r\n5\r\n0\r\n100\r\n200\r\n0\r\n9"},
        {"plane points coincide", "2\r\n0\r\n0\r\n200\r\n100\r\n7\r\n7\r\n7\r\n7\r\n9"},
        {"not a number at all", "nan\r\nnan\r\nnan\r\nnan\r\nnan\r\nnan\r\nnan\r\nnan\r\nnan\r\n9"},
        {"picture values of 1e308", "2\r\n0\r\n0\r\n1e308\r\n1e308\r\n0\r\n100\r\n200\r\n0\r\n9"},
        {"plane values of -1e308 and 1e308", "2\r\n0\r\n0\r\n200\r\n100\r\n-1e308\r\n0\r\n1e308\r\n0\r\n9"},
        {"denormal picture steps", "2\r\n0\r\n0\r\n1e-310\r\n1e-310\r\n0\r\n100\r\n200\r\n0\r\n9"},
        {"denormal plane steps", "2\r\n0\r\n0\r\n200\r\n100\r\n0\r\n0\r\n1e-310\r\n1e-310\r\n9"},
    };
    for (const auto& [what, bytes] : cases) {
        const QString path = temp.file(QString::fromLatin1(what) + ".mhc");
        // isNull tells the missing-file case apart from the empty one, whose QByteArray("") is
        // empty but not null.
        if (!bytes.isNull()) {
            ASSERT_TRUE(WriteBytes(path, bytes));
        }
        LocationMap map(1, 1);
        // A non-default zone and picture2 make any partial write by a refused read show up in the
        // comparisons below.
        map.zone = 3;
        map.reference.picture2 = {1, 1};
        const MapReference before = map.reference;
        EXPECT_FALSE(map.ReadRegistration(path)) << what;
        EXPECT_EQ(map.reference, before) << what;
        EXPECT_EQ(map.zone, 3) << what;
        // ApplyRegistration is refused on the same file, and the map stays kind 0, the plain
        // picture kind.
        EXPECT_FALSE(map.ApplyRegistration(path)) << what;
        EXPECT_EQ(map.kind, 0) << what;
    }
}

// Loads a picture with no registration: the map becomes kind 0 sized to the picture, and the copy
// is stored under the map's id.
TEST(LocationMapMaking, PictureWithoutCoordinates)
{
    TempFolder temp;
    const QString mapFolder = temp.file("project/map/");  // made on demand
    // A non-ASCII source name checks that the path and the recorded sourcePictureName keep those
    // characters.
    ASSERT_TRUE(WritePicture(temp.file("現場写真.png"), 300, 200));
    LocationMap map(3, 3);
    // The north arrow is switched on first so the checks after the load show that a picture
    // without coordinates turns it off.
    map.overlay.showNorthArrow = 1;
    ASSERT_TRUE(map.LoadPicture(mapFolder, temp.file("現場写真.png")));
    EXPECT_EQ(map.kind, 0);
    EXPECT_EQ(map.pictureFormat, 1);
    EXPECT_EQ(std::make_pair(map.pictureWidth, map.pictureHeight), std::make_pair(300, 200));
    // The frame's first rectangle covers the whole 300 by 200 picture.
    EXPECT_EQ(map.frame.rectA, Rect2(0, 0, 300, 200));
    EXPECT_EQ(map.reference.picture1, Point2(1.0, 0.0));
    EXPECT_EQ(map.reference.picture2, Point2(0.0, 1.0));
    EXPECT_EQ(map.sourcePictureName, QStringLiteral("現場写真.png"));
    EXPECT_TRUE(map.outline.empty());
    EXPECT_EQ(map.overlay.showNorthArrow, 0);
    EXPECT_EQ(map.overlay.showScaleBar, 0);
    // The stored name follows the pattern of the name table: id 3, format png.
    EXPECT_TRUE(QFileInfo::exists(mapFolder + "m000003.png"));

    // The stored copy of this id is never overwritten, and a refused load leaves the map as it was.
    ASSERT_TRUE(WritePicture(temp.file("other.png"), 10, 10));
    map.name = "残る";
    // Refused because m000003.png is already in the map folder; the name and width checked next
    // stay as they were.
    EXPECT_FALSE(map.LoadPicture(mapFolder, temp.file("other.png")));
    EXPECT_EQ(map.name, QStringLiteral("残る"));
    EXPECT_EQ(map.pictureWidth, 300);

    LocationMap other(4, 4);
    // A missing file, a text file and a .png holding no picture data are each refused, and none
    // leaves m000004.png behind.
    EXPECT_FALSE(other.LoadPicture(mapFolder, temp.file("missing.png")));
    ASSERT_TRUE(WriteBytes(temp.file("notes.txt"), "x"));
    EXPECT_FALSE(other.LoadPicture(mapFolder, temp.file("notes.txt")));
    ASSERT_TRUE(WriteBytes(temp.file("broken.png"), "not a picture"));
    EXPECT_FALSE(other.LoadPicture(mapFolder, temp.file("broken.png")));
    EXPECT_FALSE(QFileInfo::exists(mapFolder + "m000004.png"));
}

// The registration file carries zone 6 while the call passes the zone; 0 and 20 are refused, and 9
// is accepted and replaces the file's.
TEST(LocationMapMaking, RegisteredPictureNorthUp)
{
    TempFolder temp;
    const QString mapFolder = temp.file("map/");
    ASSERT_TRUE(WritePicture(temp.file("plan.png"), 200, 100));
    // MakeTempFolder gives an empty path on failure, hence the check before the registration is
    // written there.
    const QString tempFolder = fe::MakeTempFolder();
    ASSERT_FALSE(tempFolder.isEmpty());
    ASSERT_TRUE(WriteBytes(tempFolder + "plan.mhc", NorthUpRegistration(6)));

    LocationMap map(5, 5);
    EXPECT_FALSE(map.LoadRegisteredPicture(mapFolder, temp.file("plan.png"), tempFolder + "plan.mhc", 0));
    EXPECT_FALSE(map.LoadRegisteredPicture(mapFolder, temp.file("plan.png"), tempFolder + "plan.mhc", 20));
    ASSERT_TRUE(map.LoadRegisteredPicture(mapFolder, temp.file("plan.png"), tempFolder + "plan.mhc", 9));
    EXPECT_EQ(map.kind, 1);
    EXPECT_EQ(map.zone, 9);  // the given zone replaces the file's
    // Transform kind 1 for a registered picture, against 2 for the web map further down.
    EXPECT_EQ(map.transform.kind, 1);
    EXPECT_EQ(map.frame.rectA, Rect2(0, 0, 200, 100));
    EXPECT_TRUE(QFileInfo::exists(mapFolder + "m000005.png"));
    EXPECT_NEAR(map.NorthAngle(), 0.0, 1e-9);
    EXPECT_NEAR(map.overlay.northArrowAngle, 0.0, 1e-9);
    // Both the north arrow's x and the scale bar's y are placed at 40 by the load.
    EXPECT_EQ(map.overlay.northArrowX, 40.0);
    EXPECT_EQ(map.overlay.scaleBarY, 40.0);

    // The outline follows the frame's corners: north-west, south-west, south-east, north-east; the
    // picture's bottom-left corner is the zone-9 origin.
    ASSERT_EQ(map.outline.size(), 4u);
    // 139 degrees 50 minutes, the zone-9 origin longitude; the origin latitude is 36.
    const double originLon = 139.83333333333334;
    EXPECT_NEAR(map.outline[0].longitude, originLon, 1e-9);
    // 0.0009013 degrees of latitude is about 100 m, one metre a pixel over the picture's 100-pixel
    // height.
    EXPECT_NEAR(map.outline[0].latitude, 36.0009013, 1e-6);  // 100 m north
    EXPECT_NEAR(map.outline[1].longitude, originLon, 1e-9);
    EXPECT_NEAR(map.outline[1].latitude, 36.0, 1e-9);
    EXPECT_NEAR(map.outline[2].latitude, 36.0, 1e-6);
    // At latitude 36 a degree of longitude is about 90 km, so 0.0022185 degrees is about 200 m,
    // the picture's width at one metre a pixel.
    EXPECT_NEAR(map.outline[2].longitude, 139.8355518, 1e-6);  // 200 m east
    EXPECT_NEAR(map.outline[3].longitude, map.outline[2].longitude, 1e-6);
    EXPECT_NEAR(map.outline[3].latitude, map.outline[0].latitude, 1e-6);

    // Reloading replaces the stored copy.
    ASSERT_TRUE(WritePicture(temp.file("plan.png"), 200, 100, Qt::red));
    ASSERT_TRUE(map.LoadRegisteredPicture(mapFolder, temp.file("plan.png"), tempFolder + "plan.mhc", 9));
    EXPECT_EQ(QImage(mapFolder + "m000005.png").pixelColor(0, 0), QColor(Qt::red));
}

// A registration whose fit holds but that puts the picture's corners off the globe (or at no number at
// all) places the picture nowhere: the picture is not loaded as a registered map and no copy is stored.
TEST(LocationMapMaking, RegistrationsThatPutThePictureOffTheGlobeAreRefused)
{
    TempFolder temp;
    const QString mapFolder = temp.file("map/");
    ASSERT_TRUE(WritePicture(temp.file("plan.png"), 200, 100));
    // Plane values near 1e15 m whose second values differ by 200, so the points are distinct;
    // picture2 only 1e-15 pixels from picture1, which stretches each pixel over huge plane
    // distances; and one metre a pixel but plane values near 1e7 m.
    const struct
    {
        const char* what;
        QByteArray registration;
        int zone;
    } cases[] = {
        {"zone XIX with plane values of 1e15",
         "2\r\n0\r\n0\r\n200\r\n100\r\n1e15\r\n1e15\r\n1e15\r\n1.0000000000002e15\r\n19", 19},
        {"picture points 1e-15 apart", "2\r\n0\r\n0\r\n1e-15\r\n0\r\n0\r\n100\r\n200\r\n0\r\n9", 9},
        {"a metre a pixel, beyond ten thousand kilometres east of the origin",
         "2\r\n0\r\n0\r\n200\r\n100\r\n0\r\n1e7\r\n100\r\n10000200\r\n9", 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteBytes(temp.file("plan.mhc"), c.registration));
        // A fresh map with id 5 in each case, so the stored-copy check catches a copy left by any
        // case.
        LocationMap map(5, 5);
        map.name = "残る";
        EXPECT_FALSE(
            map.LoadRegisteredPicture(mapFolder, temp.file("plan.png"), temp.file("plan.mhc"), c.zone));
        EXPECT_EQ(map.kind, 0);
        EXPECT_EQ(map.name, QStringLiteral("残る"));
        EXPECT_TRUE(map.outline.empty());
        EXPECT_FALSE(QFileInfo::exists(mapFolder + "m000005.png"));
    }
    // Near the edge of what a zone holds the picture is still placed.
    ASSERT_TRUE(WriteBytes(temp.file("plan.mhc"),
                           "2\r\n0\r\n0\r\n200\r\n100\r\n-300000\r\n300000\r\n-299900\r\n300200\r\n9"));
    LocationMap map(6, 6);
    ASSERT_TRUE(map.LoadRegisteredPicture(mapFolder, temp.file("plan.png"), temp.file("plan.mhc"), 9));
    ASSERT_EQ(map.outline.size(), 4u);
    for (const fe::geo::GeoPoint& corner : map.outline) {
        EXPECT_TRUE(std::isfinite(corner.latitude) && std::fabs(corner.latitude) <= 90.0);
        EXPECT_TRUE(std::isfinite(corner.longitude) && std::fabs(corner.longitude) <= 180.0);
    }
}

// NorthAngle of a registered picture comes from its reference and counts the frame's turn only
// while frameOriented is 1; a web map gives 0 or minus the frame angle, and a plain picture 0
// either way.
TEST(LocationMapMaking, NorthAngleOfATurnedRegistrationAndTheFrameOrientation)
{
    LocationMap map(1, 1);
    map.kind = 1;
    map.zone = 9;
    // Turned upside down: pixel (u, v) lies at X = −u (north), Y = −v (east), so the picture's up points
    // east. The file order of each plane point is east, north.
    map.reference.picture1 = {0, 0};
    map.reference.picture2 = {100, 100};
    map.reference.plane1 = {0, 0};
    map.reference.plane2 = {-100, -100};
    EXPECT_NEAR(map.NorthAngle(), std::numbers::pi / 2, 1e-9);
    map.frame.angle = 0.25;
    // A frame angle alone changes nothing while the frame is not oriented.
    EXPECT_NEAR(map.NorthAngle(), std::numbers::pi / 2, 1e-9);
    map.runtime.frameOriented = 1;
    // Once oriented, the frame's 0.25 is subtracted: pi/2 - 0.25.
    EXPECT_NEAR(map.NorthAngle(), std::numbers::pi / 2 - 0.25, 1e-9);

    LocationMap web(2, 2);
    // Kind 3 with a one-degree box, 135 to 136 east and 34 to 35 north, at zoom 14.
    ASSERT_TRUE(web.SetWebMap(3, Rect2(135, 34, 136, 35), 14));
    web.frame.angle = 0.25;
    EXPECT_EQ(web.NorthAngle(), 0.0);
    web.runtime.frameOriented = 1;
    EXPECT_EQ(web.NorthAngle(), -0.25);
    LocationMap picture(3, 3);
    picture.runtime.frameOriented = 1;
    picture.frame.angle = 1.0;
    // Kind 0 stays at 0 even when turned by 1.0 and oriented.
    EXPECT_EQ(picture.NorthAngle(), 0.0);
}

// UseFrameOrientation and UseMapOrientation set frameOriented to 1 and 0 and each recompute
// overlay.northArrowAngle from the frame angle set beforehand.
TEST(LocationMapMaking, FrameOrientationPointsTheNorthArrow)
{
    // A registered picture whose up points east, a web map and a plain picture, each turned by 0.25.
    LocationMap registered(1, 1);
    registered.kind = 1;
    registered.zone = 9;
    // The same reference as the previous test, in the order picture1, picture2, plane1, plane2.
    registered.reference = {{0, 0}, {100, 100}, {0, 0}, {-100, -100}};
    LocationMap web(2, 2);
    ASSERT_TRUE(web.SetWebMap(3, Rect2(135, 34, 136, 35), 14));
    LocationMap picture(3, 3);
    // framed is the arrow angle expected after UseFrameOrientation, upright after
    // UseMapOrientation; the plain picture keeps 0 in both.
    const struct
    {
        LocationMap* map;
        double framed;
        double upright;
    } cases[] = {
        {&registered, -(std::numbers::pi / 2 - 0.25), -std::numbers::pi / 2},
        {&web, -0.25, 0.0},
        {&picture, 0.0, 0.0},
    };
    for (const auto& c : cases) {
        c.map->frame.angle = 0.25;
        c.map->UseFrameOrientation();
        EXPECT_EQ(c.map->runtime.frameOriented, 1);
        EXPECT_NEAR(c.map->overlay.northArrowAngle, c.framed, 1e-9) << c.map->kind;
        c.map->UseMapOrientation();
        EXPECT_EQ(c.map->runtime.frameOriented, 0);
        EXPECT_NEAR(c.map->overlay.northArrowAngle, c.upright, 1e-9) << c.map->kind;
    }
}

// SetWebMap refuses kinds 1 and 5, accepts 4 and builds the outline from the box; a frame turn
// above a small threshold rotates that outline about the box's centre.
TEST(LocationMapMaking, WebMapAndItsOutline)
{
    LocationMap map(6, 6);
    EXPECT_FALSE(map.SetWebMap(1, Rect2(135, 34, 136, 35), 14));
    EXPECT_FALSE(map.SetWebMap(5, Rect2(135, 34, 136, 35), 14));
    ASSERT_TRUE(map.SetWebMap(4, Rect2(135, 34, 136, 35), 14));
    EXPECT_EQ(map.kind, 4);
    EXPECT_EQ(map.tileZoom, 14);
    EXPECT_EQ(map.transform.kind, 2);
    // A web map stores no picture, so its name is "---" as in the name table.
    EXPECT_EQ(map.ImageFileName(), QStringLiteral("---"));
    EXPECT_EQ(map.overlay.northArrowX, 40.0);
    ASSERT_EQ(map.outline.size(), 4u);
    // Corners run north-west, north-east, south-east, south-west, not the order of the registered
    // picture's outline.
    const std::pair<double, double> corners[] = {{135, 35}, {136, 35}, {136, 34}, {135, 34}};
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(map.outline[k].longitude, corners[k].first);
        EXPECT_EQ(map.outline[k].latitude, corners[k].second);
    }

    map.frame.angle = 5e-5;  // below the threshold: still the box
    map.UpdateOutline();
    EXPECT_EQ(map.outline[0].longitude, 135.0);
    EXPECT_EQ(map.outline[0].latitude, 35.0);

    // 5e-5 left the box as it was and 2e-4 turns it, so the threshold lies between them.
    map.frame.angle = 2e-4;  // turned: every corner moves, the centre stays
    map.UpdateOutline();
    ASSERT_EQ(map.outline.size(), 4u);
    EXPECT_NE(map.outline[0].longitude, 135.0);
    EXPECT_NE(map.outline[0].latitude, 35.0);
    // Corners 0 and 2 are opposite, so a mean longitude still at 135.5 shows the turn is about the
    // box's centre.
    const double meanLon = (map.outline[0].longitude + map.outline[2].longitude) / 2;
    EXPECT_NEAR(meanLon, 135.5, 1e-9);

    map.frame.angle = std::numbers::pi / 2;  // a quarter turn puts the north-west corner south-west
    map.UpdateOutline();
    // The first corner, at 35 north and 135 east before, ends south of 34.6 and west of the
    // centre.
    EXPECT_LT(map.outline[0].latitude, 34.6);
    EXPECT_LT(map.outline[0].longitude, 135.5);
}
