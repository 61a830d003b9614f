// The kept world pixels of a list of points answer what projecting each point afresh gives, whatever of the
// point, its place in the list or the zoom changed since the last pass.
#include <gtest/gtest.h>

#include "view/WorldPixels.h"

using fe::geo::GeoPoint;

namespace {

TEST(WorldPixels, AnswerTheProjectionOfThePointAsItIsNow)
{
    const GeoPoint a(139.7350, 35.6545);
    const GeoPoint b(139.7470, 35.6615);
    // Moved due north or south: only the latitude differs from the point kept at the same zoom.
    const GeoPoint north(a.longitude, a.latitude + 0.0004);
    const GeoPoint south(a.longitude, a.latitude - 0.0004);
    const struct
    {
        const char* what;
        GeoPoint point;
        int zoom;
    } passes[] = {
        {"first", a, 16},         {"same again", a, 16},        {"another zoom", a, 17},
        {"another point", b, 17}, {"back to the first", a, 16},  {"moved due north", north, 16},
        {"moved due south", south, 16},
    };
    locmap::WorldPixels kept;
    for (const auto& pass : passes) {
        SCOPED_TRACE(pass.what);
        kept.Begin(2);
        const Point2 expected = pass.point.ToWorldPixel(pass.zoom);
        const Point2 got = kept.At(1, pass.point, pass.zoom);
        EXPECT_EQ(got.x, expected.x);
        EXPECT_EQ(got.y, expected.y);
        // The other place of the list keeps its own point.
        const Point2 other = kept.At(0, b, 16);
        EXPECT_EQ(other.x, b.ToWorldPixel(16).x);
    }
}

}  // namespace
