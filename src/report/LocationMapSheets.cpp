// The location-map sheet ("写真位置図") in its three layouts, and the map picture on it.
#include <QFileInfo>
#include <algorithm>
#include <cmath>

#include "fe/PumpMessages.h"
#include "fe/img/Image.h"
#include "report/LocationMapReport.h"
#include "report/ReportGeometry.h"
#include "report/ReportTexts.h"
#include "report/ReportTileWait.h"
#include "view/locmap/ImageMaker.h"

namespace {

// The map picture's cell and box (pixels) of each layout; A3 by the photo arrangement. The V and H maps
// are framed.
struct MapBox
{
    const char* cell;
    QSize box;
    bool framed;
};
constexpr int kLayoutV = 0, kLayoutH = 1, kLayoutA3 = 2;
const MapBox kMapV{"C3", {691, 600}, true};
const MapBox kMapH{"C3", {1080, 548}, true};
const MapBox kMapA3[] = {{"E9", {1247, 797}, false}, {"E3", {1247, 985}, false}, {"H3", {965, 985}, false}};

// The last rows of the V and H templates: the map with the items below it, and the sixth photo of a column.
constexpr int kLastRowV = 27, kLastRowH = 44;

// The largest picture of a map at the high map quality.
const QSize kHighQualityLimit(4000, 2050);

}  // namespace

bool LocationMapReport::WriteMapPicture(const QString& cell, const QSize& box, int mapIndex, bool framed)
{
    if (!project.maps.IsValidIndex(mapIndex) || !HasBook())
        return false;
    const LocationMap& map = project.maps.maps[size_t(mapIndex)];
    QSize render = box;
    if (project.outputOptions.mapQuality == 1)
        render = FitSizeInBox(box.width(), box.height(), kHighQualityLimit.width(), kHighQualityLimit.height());
    const double scale = double(render.height()) / box.height();
    fe::img::Image picture;
    if (!picture.Create(render.width(), render.height()))
        return false;

    locmap::ImageMaker maker;
    maker.proxy = proxy;
    maker.SetMarkStyle(markStyle);
    bool drawn = false;
    int type = 1;  // PNG
    if (map.IsPictureMap()) {
        drawn = maker.RenderImageMap(picture, project, mapIndex, scale);
        type = map.pictureFormat;
    } else if (map.IsWebMap()) {
        // Missing tiles come through the tile service behind the view's; the window stays alive meanwhile.
        ReportTileWait wait(*this);
        drawn = maker.RenderTileMap(picture, project, mapIndex, scale, &wait);
        type = map.kind == LocationMap::kWebPhoto ? 0 : 1;
    }
    if (!drawn)
        return false;
    if (framed) {
        picture.ReleaseDC();
        DrawPictureFrame(picture.Picture(), scale);
    }
    QString file;
    xlsx::PictureBytes bytes;
    // A picture type the image writers cannot produce (GIF, TIFF without their plug-ins) goes in as PNG:
    // the type inside the workbook makes no difference to its reader.
    if (!StagePicture(picture.Picture(), type, file, bytes))
        return false;
    picture.Release();
    return Cell(cell).DrawingAddImage(bytes, 0, 0, 0, 0, box.width() * kReportMmPerPixel,
                                      box.height() * kReportMmPerPixel) != 0;
}

int LocationMapReport::WriteMapSheet(int mapIndex)
{
    const ReportOutputOptions& options = project.outputOptions;
    const int layout = options.mapLayout;
    if (layout < kLayoutV || layout > kLayoutA3 || !HasBook() || !project.maps.IsValidIndex(mapIndex))
        return kFailed;
    if (!options.outputMapSheets)
        return layout == kLayoutA3 ? kContinue : kDone;
    const LocationMap& map = project.maps.maps[size_t(mapIndex)];
    static const char* const kTemplates[] = {"#写真位置図V", "#写真位置図H", "#写真位置図H_A3"};
    xlsx::Book& book = Book();
    if (!book.PageBegin(kTemplates[layout], "1") ||
        !book.PageName("写真位置図"))
        return kFailed;
    PutNamedCell(QStringLiteral("**タイトル"), map.name);
    if (!LocationMap::IsKnownKind(map.kind)) {
        book.PageEnd();
        return kFailed;
    }
    PutNamedCell(QStringLiteral("**出典"), map.IsWebMap() ? QString::fromUtf8(kReportWebSourceText) : QString());

    const int arrangement = options.placePhotos ? options.photoPlacement : 0;
    const MapBox& box = layout == kLayoutV   ? kMapV
                        : layout == kLayoutH ? kMapH
                                             : kMapA3[arrangement >= 0 && arrangement <= 2 ? arrangement : 0];
    // A map picture that cannot be made leaves its place empty; the sheet goes on.
    (void)WriteMapPicture(QString::fromUtf8(box.cell), box.box, mapIndex, box.framed);
    PumpMessages();
    if (Cancelled()) {
        book.PageEnd();
        return kCancelled;
    }

    const auto& names = map.itemNames.texts;
    const auto& values = map.itemValues.texts;
    const auto& headerValues = project.headerValues.texts;
    const auto& headerLabels = project.headerLabels.texts;
    const QStringList damage = DamageSummaryLines(values[3]);
    const auto putDamage = [&] {
        for (int k = 0; k < damage.size(); ++k)
            PutNamedCell(QStringLiteral("**被害概要%1").arg(k + 1), damage[k]);
    };
    if (layout == kLayoutV) {
        PutNamedCell(QStringLiteral("**工種"), values[0]);
        PutNamedCell(QStringLiteral("**名称"), values[1]);
        PutNamedCell(QStringLiteral("**発生日時"), headerValues[3]);
        PutNamedCell(QStringLiteral("**報告日付"), headerValues[4]);
        PutNamedCell(QStringLiteral("**発生場所"), values[2]);
        PutNamedCell(QStringLiteral("**項目名_種類"), names[0]);
        PutNamedCell(QStringLiteral("**項目名_路線名"), names[1]);
        PutNamedCell(QStringLiteral("**項目名_発生場所"), names[2]);
        PutNamedCell(QStringLiteral("**項目名_概要"), names[3]);
        PutNamedCell(QStringLiteral("**項目名_発生日時"), headerLabels[3]);
        PutNamedCell(QStringLiteral("**項目名_報告日付"), headerLabels[4]);
        putDamage();
        PlacePhotosBesideMap(mapIndex, QStringLiteral("Q2"), 4, kLastRowV);
    } else if (layout == kLayoutH) {
        PutNamedCell(QStringLiteral("**発生日時"), headerValues[3]);
        PutNamedCell(QStringLiteral("**報告日付"), headerValues[4]);
        PutNamedCell(QStringLiteral("**項目名_発生日時："), WithFullWidthColon(headerLabels[3]));
        PutNamedCell(QStringLiteral("**項目名_報告日付："), WithFullWidthColon(headerLabels[4]));
        // An item name that ends in "：" already keeps a single one, like the two labels.
        PutNamedCell(QStringLiteral("**項目名_概要："), WithFullWidthColon(names[3]));
        putDamage();
        PlacePhotosBesideMap(mapIndex, QStringLiteral("W2"), 7, kLastRowH);
    } else if (options.placePhotos) {
        PlacePhotosAroundMap(mapIndex, arrangement);
    }
    const bool cancelled = Cancelled();
    book.PageEnd();
    PumpMessages();
    return cancelled ? kCancelled : kDone;
}
