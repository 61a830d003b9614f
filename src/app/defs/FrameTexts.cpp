/*
 * Builds the user-visible texts of the main frame: the window title, the four coordinate texts of
 * the status bar and the photo pane's title. StatusForViewMode gives the placeholder texts of a
 * view mode, and StatusLatLong, StatusPlaneXY and StatusPixel give those of a pointer position.
 * Value and the pixel lambda turn the unset markers into "-" or nothing. A zone numeral is added
 * only for zones 1 to 19.
 */
#include "app/defs/FrameTexts.h"

#include <cfloat>
#include <climits>
#include <cmath>

#include "app/AppTitle.h"
#include "fe/StaticTables.h"

namespace app {
namespace {

// The project's version number (2.01), given by the build.
constexpr double kVersion = KELVOR_VERSION;
constexpr double kBlank = -9e32;

const QString kPlaneSystem = QStringLiteral("\t\t 座標系： 平面直角座標系　系番号：");
const QString kLatLongSystem = QStringLiteral("\t\t 座標系： 緯度経度");

// DBL_MAX gives "-" and kBlank gives an empty text; any other value is fixed-point, so Value(1.5,
// 2) gives "1.50".
QString Value(double value, int decimals)
{
    if (value == DBL_MAX)
        return QStringLiteral("-");
    if (value == kBlank)
        return QString();
    return QString::number(value, 'f', decimals);
}

// The roman numeral of a plane zone, Ⅰ to ⅩⅨ; nothing for no zone (0) or any other number.
QString PlaneZoneNumeral(int zone)
{
    return zone >= 1 && zone <= 19 ? fe::tables::ZoneNumeral(zone) : QString();
}

// Zone 0, or any zone outside 1 to 19, leaves the plain latitude-longitude label with no zone
// part.
QString LatLongSystem(int zone)
{
    QString text = kLatLongSystem;
    const QString numeral = PlaneZoneNumeral(zone);
    if (!numeral.isEmpty())
        text += QStringLiteral("　　　　系番号：") + numeral;
    return text;
}

}  // namespace

QString FormatVersionNumber(bool longForm)
{
    // With kVersion 2.01 the long form gives "2.01" and the short form gives "2".
    return longForm ? QString::number(kVersion, 'f', 2) : QString::number(std::floor(kVersion), 'f', 0);
}

QString MainWindowTitle(const QString& projectName, bool unsaved)
{
    QString title = kProductName + QStringLiteral(" Version ") + FormatVersionNumber(false);
    if (!projectName.isEmpty())
        title += QStringLiteral(" - ") + projectName;
    if (unsaved)
        title += QStringLiteral("（未保存）");
    return title;
}

StatusCoordTexts StatusForViewMode(DisplayMode viewMode, bool hasCurrentMap, int zone)
{
    switch (viewMode) {
        case DisplayMode::PictureMap:
            return {QStringLiteral("\t\t 座標系： なし"), QStringLiteral(" 単位： (pixel)"),
                    QStringLiteral(" X： -"), QStringLiteral(" Y： -")};
        // Without a current map the label ends at its zone caption, with no numeral after it.
        case DisplayMode::PlaneMap:
            return {hasCurrentMap ? kPlaneSystem + PlaneZoneNumeral(zone) : kPlaneSystem,
                    QStringLiteral(" 単位： (m)"), QStringLiteral(" X： -"), QStringLiteral(" Y： -")};
        case DisplayMode::Overview:
        case DisplayMode::TileMap:
            // Passing 0 when no map is current keeps a stale zone out of the label.
            return {LatLongSystem(hasCurrentMap ? zone : 0), QStringLiteral(" 単位： (degree)"),
                    QStringLiteral(" 緯度： -"), QStringLiteral(" 経度： -")};
        default:
            return {QStringLiteral("\t\t 座標系： -"), QStringLiteral(" 単位： -"), QStringLiteral(" X： -"),
                    QStringLiteral(" Y： -")};
    }
}

StatusCoordTexts StatusLatLong(double latitude, double longitude, int zone)
{
    return {LatLongSystem(zone), QStringLiteral(" 単位： (degree)"),
            QStringLiteral(" 緯度：") + Value(latitude, 7), QStringLiteral(" 経度：") + Value(longitude, 7)};
}

StatusCoordTexts StatusPlaneXY(int zone, double first, double second)
{
    // Plane coordinates name north X and east Y: X shows the second value and Y the first, and each text
    // shows "-" when the value it shows is unset.
    const QString x = Value(second, 2);
    const QString y = Value(first, 2);
    return {kPlaneSystem + PlaneZoneNumeral(zone), QStringLiteral(" 単位： (m)"), QStringLiteral(" X：") + x,
            QStringLiteral(" Y：") + y};
}

StatusCoordTexts StatusPixel(int x, int y)
{
    const auto pixel = [](int value) {
        // INT_MAX marks an unset pixel; any other value shows two decimals, so 12 gives "12.00".
        return value == INT_MAX ? QStringLiteral("-") : QString::number(double(value), 'f', 2);
    };
    return {QStringLiteral(" 座標系： なし"), QStringLiteral(" 単位： (pixel)"),
            QStringLiteral(" X：") + pixel(x), QStringLiteral(" Y：") + pixel(y)};
}

QString PhotoPaneTitle(bool hasDocument, int photoCount, bool hasCurrentMap, int placedOnCurrent)
{
    QString title = QStringLiteral("撮影写真");
    if (!hasDocument)
        return title;
    title += QStringLiteral("　枚数：全て(%1)").arg(photoCount);
    if (hasCurrentMap)
        title += QStringLiteral(" / 位置図内(%1)").arg(placedOnCurrent);
    return title;
}

}  // namespace app
