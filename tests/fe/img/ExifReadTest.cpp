/*
 * Tests ExifInfo::ReadFile on JPEG files made in a temporary folder and tagged through
 * exiftest::PutTags. Each case reads a fresh file into a fresh ExifInfo, then compares the
 * returned flags with the latitude, longitude and direction fields, and in some tests also the
 * date and orientation. A field that was not read must hold kUnset, an empty string or -1. The
 * cases cover camera-style tags, hemispheres, missing Ref tags, wrong element counts and types,
 * out-of-range and zero-denominator rationals, and magnetic directions turned into true ones.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include "ExifTestFiles.h"
#include "TempFolder.h"
#include "fe/img/ExifInfo.h"

using exiftest::PutTags;
using exiftest::RawTag;

namespace {

// Keys of the GPS tags the cases write. In the expected results, a value whose Ref tag is missing
// is not read.
constexpr const char* kLat = "Exif.GPSInfo.GPSLatitude";
constexpr const char* kLatRef = "Exif.GPSInfo.GPSLatitudeRef";
constexpr const char* kLon = "Exif.GPSInfo.GPSLongitude";
constexpr const char* kLonRef = "Exif.GPSInfo.GPSLongitudeRef";
constexpr const char* kDir = "Exif.GPSInfo.GPSImgDirection";
constexpr const char* kDirRef = "Exif.GPSInfo.GPSImgDirectionRef";

// The state ReadFile must leave when it reads nothing: kUnset for the three GPS fields, an empty
// date and orientation -1.
void ExpectAllUnset(const ExifInfo& info)
{
    EXPECT_EQ(info.m_latitude, kUnset);
    EXPECT_EQ(info.m_longitude, kUnset);
    EXPECT_EQ(info.m_direction, kUnset);
    EXPECT_TRUE(info.m_dateTime.isEmpty());
    EXPECT_EQ(info.m_orientation, -1);
}

}  // namespace

TEST(ExifRead, CameraStyleFile)
{
    TempFolder temp;
    // The name holds non-ASCII characters and a space, so ReadFile must open such paths.
    const QString photo = temp.file(QStringLiteral("写真 1.jpg"));
    ASSERT_TRUE(exiftest::MakeJpeg(photo));
    ASSERT_TRUE(PutTags(photo, {{"Exif.Image.Orientation", "Short", "6"},
                                {"Exif.Photo.DateTimeOriginal", "Ascii", "2024:05:06 07:08:09"},
                                {kLatRef, "Ascii", "N"},
                                {kLat, "Rational", "35/1 3012/100 123456/10000"},
                                {kLonRef, "Ascii", "E"},
                                {kLon, "Rational", "139/1 45/1 3/1"},
                                {kDirRef, "Ascii", "T"},
                                {kDir, "Rational", "24691/200"}}));
    ExifInfo info;
    // 0x1F sets five flag bits. The other cases show 2 for latitude, 4 for longitude and 8 for
    // direction, which leaves 1 and 16 for orientation and date.
    EXPECT_EQ(info.ReadFile(photo), 0x1F);
    EXPECT_EQ(info.m_orientation, 6);
    EXPECT_EQ(info.m_dateTime, QStringLiteral("2024:05:06 07:08:09"));
    // Each rational part is divided out before the parts are added: 3012/100 is 30.12 minutes and
    // 123456/10000 is 12.3456 seconds, added as /60 and /3600 of a degree.
    EXPECT_DOUBLE_EQ(info.m_latitude, 35.0 + 30.12 / 60.0 + 12.3456 / 3600.0);
    EXPECT_DOUBLE_EQ(info.m_longitude, 139.0 + 45.0 / 60.0 + 3.0 / 3600.0);
    // 24691/200 is 123.455 degrees, and reference T keeps it as read.
    EXPECT_DOUBLE_EQ(info.m_direction, 123.455);
}

// The expected flags show an order of dependence: latitude is read on its own, longitude only with
// a latitude, and a direction only with both. So a direction next to a missing or refused
// longitude stays unset.
TEST(ExifRead, PositionAndDirectionCases)
{
    const struct
    {
        const char* name;
        // These tags are written into a fresh JPEG. Some cases leave out a Ref, give two latitude
        // elements where three are needed, or use a Short direction, and each of these shows
        // something ReadFile refuses; with two direction elements the last one is taken.
        std::initializer_list<RawTag> tags;
        // ReadFile's return value: 2 for latitude, 4 for longitude and 8 for direction,
        // consistently across the cases below.
        int flags;
        // Expected fields. S and W make a value negative. A magnetic (M) direction at 37 N, 138 E
        // gets 7.620016666666666 degrees added, so 10 gives about 17.62 and 355 wraps past 360 to
        // about 2.62. A direction of 360 is folded to 0. Latitude 90 and longitude 180 are kept,
        // while latitude 95, latitude 2e9 and longitude 500 are refused.
        double latitude, longitude, direction;
    } cases[] = {
        {"south and west",
         {{kLatRef, "Ascii", "S"},
          {kLat, "Rational", "35/1 30/1 0/1"},
          {kLonRef, "Ascii", "W"},
          {kLon, "Rational", "58/1 15/1 0/1"}},
         6,
         -35.5,
         -58.25,
         kUnset},
        {"latitude without its reference",
         {{kLat, "Rational", "35/1 30/1 0/1"}, {kLonRef, "Ascii", "E"}, {kLon, "Rational", "139/1 0/1 0/1"}},
         0,
         kUnset,
         kUnset,
         kUnset},
        {"latitude of two elements",
         {{kLatRef, "Ascii", "N"}, {kLat, "Rational", "35/1 30/1"}},
         0,
         kUnset,
         kUnset,
         kUnset},
        {"latitude but no longitude",
         {{kLatRef, "Ascii", "N"},
          {kLat, "Rational", "35/1 30/1 0/1"},
          {kDirRef, "Ascii", "T"},
          {kDir, "Rational", "90/1"}},
         2,
         35.5,
         kUnset,
         kUnset},
        {"magnetic direction at the reference point",
         {{kLatRef, "Ascii", "N"},
          {kLat, "Rational", "37/1 0/1 0/1"},
          {kLonRef, "Ascii", "E"},
          {kLon, "Rational", "138/1 0/1 0/1"},
          {kDirRef, "Ascii", "M"},
          {kDir, "Rational", "10/1"}},
         14,
         37.0,
         138.0,
         17.620016666666666},
        {"magnetic direction wraps past north",
         {{kLatRef, "Ascii", "N"},
          {kLat, "Rational", "37/1 0/1 0/1"},
          {kLonRef, "Ascii", "E"},
          {kLon, "Rational", "138/1 0/1 0/1"},
          {kDirRef, "Ascii", "M"},
          {kDir, "Rational", "355/1"}},
         14,
         37.0,
         138.0,
         362.620016666666666 - 360.0},
        {"direction of two elements: the last wins",
         {{kLatRef, "Ascii", "N"},
          {kLat, "Rational", "35/1 0/1 0/1"},
          {kLonRef, "Ascii", "E"},
          {kLon, "Rational", "139/1 0/1 0/1"},
          {kDirRef, "Ascii", "T"},
          {kDir, "SRational", "10/1 20/1"}},
         14,
         35.0,
         139.0,
         20.0},
        {"direction that is not a rational",
         {{kLatRef, "Ascii", "N"},
          {kLat, "Rational", "35/1 0/1 0/1"},
          {kLonRef, "Ascii", "E"},
          {kLon, "Rational", "139/1 0/1 0/1"},
          {kDirRef, "Ascii", "T"},
          {kDir, "Short", "90"}},
         6,
         35.0,
         139.0,
         kUnset},
        {"latitude 95 is no position",
         {{kLatRef, "Ascii", "N"},
          {kLat, "Rational", "95/1 0/1 0/1"},
          {kLonRef, "Ascii", "E"},
          {kLon, "Rational", "139/1 0/1 0/1"}},
         0,
         kUnset,
         kUnset,
         kUnset},
        {"latitude 2e9 is no position",
         {{kLatRef, "Ascii", "S"},
          {kLat, "Rational", "2000000000/1 0/1 0/1"},
          {kLonRef, "Ascii", "E"},
          {kLon, "Rational", "139/1 0/1 0/1"}},
         0,
         kUnset,
         kUnset,
         kUnset},
        {"longitude 500 is no position",
         {{kLatRef, "Ascii", "N"},
          {kLat, "Rational", "35/1 0/1 0/1"},
          {kLonRef, "Ascii", "W"},
          {kLon, "Rational", "500/1 0/1 0/1"},
          {kDirRef, "Ascii", "T"},
          {kDir, "Rational", "90/1"}},
         2,
         35.0,
         kUnset,
         kUnset},
        {"the edges of the globe are positions",
         {{kLatRef, "Ascii", "S"},
          {kLat, "Rational", "90/1 0/1 0/1"},
          {kLonRef, "Ascii", "W"},
          {kLon, "Rational", "180/1 0/1 0/1"}},
         6,
         -90.0,
         -180.0,
         kUnset},
        {"direction 360 is north",
         {{kLatRef, "Ascii", "N"},
          {kLat, "Rational", "35/1 0/1 0/1"},
          {kLonRef, "Ascii", "E"},
          {kLon, "Rational", "139/1 0/1 0/1"},
          {kDirRef, "Ascii", "T"},
          {kDir, "Rational", "360/1"}},
         14,
         35.0,
         139.0,
         0.0},
        {"direction without its reference",
         {{kLatRef, "Ascii", "N"},
          {kLat, "Rational", "35/1 0/1 0/1"},
          {kLonRef, "Ascii", "E"},
          {kLon, "Rational", "139/1 0/1 0/1"},
          {kDir, "Rational", "90/1"}},
         6,
         35.0,
         139.0,
         kUnset},
    };
    // One file name is reused: the old file is removed and a new untagged JPEG is made, so no tag
    // carries over from the previous case.
    TempFolder temp;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString photo = temp.file(QStringLiteral("p.jpg"));
        QFile::remove(photo);
        ASSERT_TRUE(exiftest::MakeJpeg(photo));
        ASSERT_TRUE(PutTags(photo, c.tags));
        ExifInfo info;
        EXPECT_EQ(info.ReadFile(photo), c.flags);
        EXPECT_DOUBLE_EQ(info.m_latitude, c.latitude);
        EXPECT_DOUBLE_EQ(info.m_longitude, c.longitude);
        EXPECT_DOUBLE_EQ(info.m_direction, c.direction);
    }
}

// Each of these paths must give 0 and leave every field unset: an untagged JPEG, a PNG and a text
// file under .jpg names, a JPEG cut short, a missing file and a folder.
TEST(ExifRead, FilesWithoutTagsOrNotJpegReadNothing)
{
    TempFolder temp;
    const QString plain = temp.file(QStringLiteral("plain.jpg"));
    ASSERT_TRUE(exiftest::MakeJpeg(plain));
    const QString png = temp.file(QStringLiteral("picture.jpg"));  // a PNG under a JPEG name
    ASSERT_TRUE(QImage(8, 8, QImage::Format_RGB32).save(png, "PNG"));
    const QString text = temp.file(QStringLiteral("note.jpg"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("this is not a photograph");
    file.close();
    const QString truncated = temp.file(QStringLiteral("cut.jpg"));
    QFile cut(truncated);
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    // Only the first 10 bytes of the untagged JPEG are written.
    cut.write(exiftest::ReadBytes(plain).left(10));
    cut.close();

    for (const QString& path :
         {plain, png, text, truncated, temp.file(QStringLiteral("missing.jpg")), temp.path()}) {
        SCOPED_TRACE(path.toStdString());
        ExifInfo info;
        info.m_latitude = 1.0;  // reading starts from unset fields
        info.m_orientation = 3;
        EXPECT_EQ(info.ReadFile(path), 0);
        ExpectAllUnset(info);
    }
}

// GPS values as a damaged or careless writer leaves them. The parts of a RATIONAL are unsigned 32-bit
// integers; a part with a zero denominator, or a value outside its range, is no value: the position or the
// direction stays unset, as when its tag is missing, and is never taken for the equator, north or a
// small negative number.
TEST(ExifRead, GpsValuesThatAreNoValueStayUnset)
{
    // A valid position of 35.5 N, 139.75 E is written first. Each case then overwrites one or two
    // tags, so any flag lost comes from those tags alone.
    const std::initializer_list<RawTag> tokyo = {{kLatRef, "Ascii", "N"},
                                                 {kLat, "Rational", "35/1 30/1 0/1"},
                                                 {kLonRef, "Ascii", "E"},
                                                 {kLon, "Rational", "139/1 45/1 0/1"}};
    // Direction rules these cases fix. Read as signed, 4294967295/100 would be -1/100 and wrap to
    // 359.99; read unsigned, it is far past 360 and refused. 7200 is refused rather than wrapped.
    // A negative SRational or a zero denominator, true or magnetic, leaves the direction unset.
    // 3599/10 is kept as 359.9.
    const struct
    {
        const char* name;
        std::initializer_list<RawTag> tags;  // put over the position above
        // With the position above in place, 6 means the position survived and 14 means a direction
        // was read too.
        int flags;
        // Position rules: 4294967295/1 degrees is far out of range rather than -1, 1/4294967295 is
        // a tiny positive longitude, and 3000000000/100000000 seconds is 30 seconds. A zero
        // denominator anywhere in the latitude loses the whole position; in the longitude it loses
        // only the longitude.
        double latitude, longitude, direction;
    } cases[] = {
        {"latitude 0/0 is not the equator", {{kLat, "Rational", "0/0 0/1 0/1"}}, 0, kUnset, kUnset, kUnset},
        {"a zero denominator in the minutes",
         {{kLat, "Rational", "35/1 30/0 36/1"}},
         0,
         kUnset,
         kUnset,
         kUnset},
        {"a zero denominator in the longitude's seconds",
         {{kLon, "SRational", "139/1 30/1 0/0"}},
         2,
         35.5,
         kUnset,
         kUnset},
        {"latitude 4294967295 degrees is not -1",
         {{kLat, "Rational", "4294967295/1 0/1 0/1"}},
         0,
         kUnset,
         kUnset,
         kUnset},
        {"longitude 1/4294967295 degrees is a hair east of 0",
         {{kLon, "Rational", "1/4294967295 0/1 0/1"}},
         6,
         35.5,
         1.0 / 4294967295.0,
         kUnset},
        {"seconds above 2^31 are read unsigned",
         {{kLat, "Rational", "35/1 0/1 3000000000/100000000"}},
         6,
         35.0 + 30.0 / 3600.0,
         139.75,
         kUnset},
        {"direction 1/0 is not north",
         {{kDirRef, "Ascii", "T"}, {kDir, "Rational", "1/0"}},
         6,
         35.5,
         139.75,
         kUnset},
        {"direction 4294967295/100 is not 359.99",
         {{kDirRef, "Ascii", "T"}, {kDir, "Rational", "4294967295/100"}},
         6,
         35.5,
         139.75,
         kUnset},
        {"direction 7200 is no direction",
         {{kDirRef, "Ascii", "T"}, {kDir, "Rational", "7200/1"}},
         6,
         35.5,
         139.75,
         kUnset},
        {"a signed direction below north is no direction",
         {{kDirRef, "Ascii", "T"}, {kDir, "SRational", "-90/1"}},
         6,
         35.5,
         139.75,
         kUnset},
        {"a magnetic direction of 1/0 is no direction",
         {{kDirRef, "Ascii", "M"}, {kDir, "Rational", "1/0"}},
         6,
         35.5,
         139.75,
         kUnset},
        {"direction 3599/10 is a direction",
         {{kDirRef, "Ascii", "T"}, {kDir, "Rational", "3599/10"}},
         14,
         35.5,
         139.75,
         359.9},
    };
    TempFolder temp;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString photo = temp.file(QStringLiteral("p.jpg"));
        QFile::remove(photo);
        ASSERT_TRUE(exiftest::MakeJpeg(photo));
        ASSERT_TRUE(PutTags(photo, tokyo));
        // Written over tokyo, so each case's tag replaces the tag with the same key and the other
        // tags stay.
        ASSERT_TRUE(PutTags(photo, c.tags));
        ExifInfo info;
        EXPECT_EQ(info.ReadFile(photo), c.flags);
        EXPECT_DOUBLE_EQ(info.m_latitude, c.latitude);
        EXPECT_DOUBLE_EQ(info.m_longitude, c.longitude);
        EXPECT_DOUBLE_EQ(info.m_direction, c.direction);
    }
}
