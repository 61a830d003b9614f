// The site location map workbook: one sheet per site map with its title, picture and tile source.
#include "report/SiteMapReport.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

#include "fe/PumpMessages.h"
#include "fe/img/Image.h"
#include "model/LocationMap.h"
#include "model/Project.h"
#include "report/ListReportWriter.h"
#include "report/ReportGeometry.h"
#include "report/ReportTexts.h"

const char* const kNoSiteMapToOutputText = "出力可能な現場位置図が設定されていません。";

namespace {

const char* const kBookName = "現場位置図";

// The picture box at A2 and the aspect of the picture inside it, in pixels at 96 dpi.
constexpr int kBoxWidth = 715;
constexpr int kBoxHeight = 1015;
constexpr int kPictureWidth = 700;
constexpr int kPictureHeight = 1000;

// The picture is drawn with this many pixels to each inch it prints at: as many as a box printed at its
// full size got from the largest picture (2,050 pixels down 1,000 pixels at 96 dpi), so a map printed
// large stays as sharp, and one printed smaller is not drawn larger than its print shows.
constexpr double kPrintDotsPerInch = 200;
// The largest picture drawn, whatever its print.
constexpr int kLargestWidth = 4000;
constexpr int kLargestHeight = 2050;

}  // namespace

SiteMapReport::SiteMapReport(ReportPhotoSource* document, const Project* project)
    : CExcelReportWriter(document), m_project(project)
{
}

SiteMapReport::~SiteMapReport()
{
    Release();
}

QString SiteMapReport::TileSourceTitle(int kind) const
{
    const fe::geo::TileSite* site = settings.TileSiteOfKind(kind);
    return site ? site->title : QString();
}

bool SiteMapReport::WriteSiteMapBook()
{
    if (!m_project)
        return false;
    int flagged = 0;
    for (const LocationMap& map : m_project->siteMaps.maps)
        flagged += map.outputFlag != 0 ? 1 : 0;
    if (flagged == 0) {
        errorText = QString::fromUtf8(kNoSiteMapToOutputText);
        return false;
    }
    if (!CanWriteFile(fileName, QString::fromUtf8(kBookName)))
        return false;
    // Load falls back to the defaults with the tile sites of TileSiteList.txt when setting.bin is unusable.
    (void)settings.Load(AppSettings::FilePath());
    OpenProgress(flagged);
    if (Progress())
        Progress()->SetRange(flagged);
    const int result = WriteSiteMapSheets();
    CloseProgress();
    Release();
    const QString text = ListReportResultText(result);
    if (text.isEmpty())
        return true;
    // A failure that said why keeps its own text.
    if (result != kListFailed || errorText.isEmpty())
        errorText = text;
    return false;
}

int SiteMapReport::WriteSiteMapSheets()
{
    if (!m_project)
        return 1;
    if (const int started = StartNewWorkbook(); started != 0)
        return started;
    m_sheetNames.clear();
    for (int i = 0; i < m_project->siteMaps.Count(); ++i) {
        siteMapIndex = i;
        if (const int written = WriteSiteMapSheet(); written != 0)
            return written;
        if (Progress()) {
            PumpMessages();
            if (Cancelled())
                return 2;
            Progress()->Advance();
            PumpMessages();
        }
    }
    return OutputFile(fileName);
}

int SiteMapReport::WriteSiteMapSheet()
{
    if (!m_project || !HasBook() || !m_project->siteMaps.IsValidIndex(siteMapIndex))
        return 1;
    const LocationMap& siteMap = m_project->siteMaps.maps[size_t(siteMapIndex)];
    xlsx::Book& book = Book();
    if (!book.PageBegin(std::string(), "1"))
        return 1;
    // The tab a reader sees carries the site map's name, made a valid and unique sheet name.
    const QString sheetName = SheetNameFromTitle(siteMap.name, m_sheetNames, QString::fromUtf8(kBookName));
    if (!book.PageName(BookText(sheetName)))
        return 1;
    m_sheetNames.append(sheetName);
    // Every refusal below fails the output with the book's message.
    book.PageAttrMargin(24, 10, 19, 14, 8, 5);
    book.PageAttrSize(2, 100, 9);
    Cell(QStringLiteral("A1")).PutColWidth(7.0);
    Cell(QStringLiteral("B1")).PutColWidth(80.75);
    Cell(QStringLiteral("A1")).PutRowHeight(33.0);
    Cell(QStringLiteral("A2:B48")).PutRowHeight(16.5);
    Cell(QStringLiteral("A1")).AttrPutFontPoint(16.0);
    PutCellText(QStringLiteral("A1"), QString::fromUtf8(kBookName));
    Cell(QStringLiteral("A1:B48")).AttrPutPosVert(2);
    book.AttrPutFontName("ＭＳ ゴシック");
    // The frame around the map is drawn into its picture (InsertSiteMapPicture): a box of the cells A2:B47
    // follows the reader's column widths and left a white strip between the picture and the frame.
    Cell(QStringLiteral("B48")).AttrPutFontPoint(9.0);
    PutCellText(QStringLiteral("B48"), QStringLiteral("出典：地理院タイル「") +
                                           TileSourceTitle(siteMap.kind) + QStringLiteral("」から引用"));
    Cell(QStringLiteral("B48")).AttrPutPosHorz(23);
    book.PageAttrPrintArea(0, 0, 1, 47);
    // A map whose picture cannot be made keeps its sheet without the picture.
    (void)InsertSiteMapPicture(siteMap, QStringLiteral("A2"), kBoxWidth, kBoxHeight, kPictureWidth,
                               kPictureHeight);
    book.PageEnd();
    return 0;
}

bool SiteMapReport::InsertSiteMapPicture(const LocationMap& siteMap, const QString& cell, int boxWidth,
                                         int boxHeight, int pictureWidth, int pictureHeight)
{
    // Only web maps have tiles to render.
    if (!m_project || !siteMap.IsWebMap() || pictureWidth <= 0 || pictureHeight <= 0)
        return false;
    // Drawn at the size it prints at: its box at the page's print scale.
    const double perBoxPixel = (HasBook() ? Book().PagePrintScale() : 100) / 100.0 / 96 * kPrintDotsPerInch;
    const auto needed = [perBoxPixel](int boxPixels, int largest) {
        return int(std::min<double>(largest, std::ceil(boxPixels * perBoxPixel)));
    };
    const QSize size = FitSizeInBox(pictureWidth, pictureHeight, needed(pictureWidth, kLargestWidth),
                                    needed(pictureHeight, kLargestHeight));
    if (size.isEmpty())
        return false;
    const double scale = double(size.height()) / pictureHeight;
    fe::img::Image picture;
    if (!picture.Create(size.width(), size.height()))
        return false;
    if (!RenderSiteMap(picture, *m_project, siteMap, scale))
        return false;
    QString file;
    picture.ReleaseDC();
    DrawPictureFrame(picture.Picture(), scale);
    // Aerial photographs keep well as JPEG; drawn maps stay sharp as PNG.
    const int format = siteMap.kind == LocationMap::kWebPhoto ? 0 : 1;
    if (!StagePicture(picture.Picture(), format, file))
        return false;
    const QSize fitted = FitSizeInBox(size.width(), size.height(), pictureWidth, pictureHeight);
    const double x = std::abs(boxWidth - fitted.width()) * 0.5 / 96 * kReportMmPerInch;
    const double y = std::abs(boxHeight - fitted.height()) * 0.5 / 96 * kReportMmPerInch;
    return InsertPictureFile(file, 0, cell, x, y, PixelsToMm(fitted.width()), PixelsToMm(fitted.height()));
}
