// Pages of the report as LibreOffice prints them, all printed in one run and read back: the texts with
// their boxes (pdftotext -bbox-layout) and the pictures as pixels (pdftoppm).
//  - An A4 portrait map sheet with many photos beside it prints its map as large as with two columns of
//    photos, and the run names the photos left outside the print area; so does an A3 sheet, naming a
//    photo without a number by its place in the photo list and its file name.
//  - A long place on the V3×4 ledger prints whole; one too long for any size ends in "…", never cut
//    silently.
//  - Every ledger layout prints the fourth item's name (「被害の概要」) in its header.
//  - The site location map's picture fills its frame; it shows one whole callout for each map on it and none
//    for a map outside it.
//  - A web map whose output frame is turned prints without blank corners.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QXmlStreamReader>
#include <functional>

#include "PagePixels.h"
#include "ReportProject.h"
#include "WorkbookCheck.h"
#include "report/SiteMapReport.h"

namespace {

using report_test::ReportProject;

constexpr int kDpi = 100;
const QColor kPlan(60, 170, 90);    // the plan of the picture maps
const QColor kTiles(90, 140, 210);  // every tile of the web maps

struct PrintedWord
{
    int page;  // from 1
    QRectF box;
    QString text;
};

// The words of the printed pages with their boxes, in points.
std::vector<PrintedWord> PrintedWords(const QString& pdf)
{
    const QString xml = workbook_check::Run("pdftotext", {"-bbox-layout", "-enc", "UTF-8", pdf, "-"});
    std::vector<PrintedWord> words;
    QXmlStreamReader reader(xml);
    int page = 0;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (reader.name() == u"page") {
            ++page;
        } else if (reader.name() == u"word") {
            const auto at = [&](const char* key) { return reader.attributes().value(QLatin1String(key)).toDouble(); };
            const QRectF box(QPointF(at("xMin"), at("yMin")), QPointF(at("xMax"), at("yMax")));
            words.push_back({page, box, reader.readElementText()});
        }
    }
    return words;
}

// The printed words of page 1 as one text, without the blanks between them.
QString FirstPageText(const std::vector<PrintedWord>& words)
{
    QString text;
    for (const PrintedWord& w : words)
        text += w.page == 1 ? w.text : QString();
    return text;
}

const PrintedWord* FindWord(const std::vector<PrintedWord>& words, const QString& text)
{
    for (const PrintedWord& w : words)
        if (w.page == 1 && w.text == text)
            return &w;
    return nullptr;
}

// The first page as pixels. pdftoppm writes it as a plain pixmap (PPM): the same pixels as a PNG, without
// compressing them only to read them back.
QImage PrintedPage(const QString& pdf)
{
    const QString base = pdf + QStringLiteral("-1");
    workbook_check::Run("pdftoppm", {"-r", QString::number(kDpi), "-f", "1", "-l", "1", "-singlefile", pdf, base});
    workbook_check::Keep(base + ".ppm");
    return QImage(base + ".ppm").convertToFormat(QImage::Format_RGB32);
}

bool Near(QRgb c, const QColor& colour, int tolerance = 40)
{
    return std::abs(qRed(c) - colour.red()) < tolerance && std::abs(qGreen(c) - colour.green()) < tolerance &&
           std::abs(qBlue(c) - colour.blue()) < tolerance;
}

// The smallest rectangle holding every pixel of the colour.
QRect Bounds(const QImage& page, const QColor& colour)
{
    return PixelBounds(page, [&colour](QRgb c) { return Near(c, colour); });
}

// The longest run of pixels of the colour along a row: the width of the widest thing printed in it.
int LongestRun(const QImage& page, const QColor& colour)
{
    int longest = 0;
    for (int y = 0; y < page.height(); ++y) {
        const QRgb* row = PageRow(page, y);
        int run = 0;
        for (int x = 0; x < page.width(); ++x) {
            run = Near(row[x], colour, 20) ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    return longest;
}

// The share of the area's pixels that are of the colour.
double Share(const QImage& page, const QRect& area, const QColor& colour)
{
    const QRect r = area.intersected(page.rect());
    int hits = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            hits += Near(PageRow(page, y)[x], colour) ? 1 : 0;
    return r.isEmpty() ? 0.0 : double(hits) / (r.width() * r.height());
}

// The white boxes inside the rectangle: the bounds of each connected run of near-white pixels, a few
// pixels' specks and the white inside a box's characters left out. An area that reaches the rectangle's
// edge is bounded at that edge.
std::vector<QRect> WhiteAreas(const QImage& page, const QRect& within)
{
    const auto white = [&](int x, int y) {
        const QRgb c = PageRow(page, y)[x];
        return qRed(c) > 215 && qGreen(c) > 215 && qBlue(c) > 215;
    };
    const QRect r = within.intersected(page.rect());
    std::vector<char> seen(size_t(r.width()) * size_t(r.height()), 0);
    const auto index = [&](int x, int y) { return size_t(y - r.top()) * size_t(r.width()) + size_t(x - r.left()); };
    std::vector<QRect> areas;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            if (seen[index(x, y)] || !white(x, y))
                continue;
            QRect bounds(x, y, 1, 1);
            int count = 0;
            std::vector<QPoint> todo = {QPoint(x, y)};
            seen[index(x, y)] = 1;
            while (!todo.empty()) {
                const QPoint p = todo.back();
                todo.pop_back();
                ++count;
                bounds |= QRect(p, QSize(1, 1));
                for (const QPoint& d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint q = p + d;
                    if (r.contains(q) && !seen[index(q.x(), q.y())] && white(q.x(), q.y())) {
                        seen[index(q.x(), q.y())] = 1;
                        todo.push_back(q);
                    }
                }
            }
            if (count >= 40)
                areas.push_back(bounds);
        }
    }
    // The white inside a character of a name is part of its box.
    std::vector<QRect> boxes;
    for (const QRect& area : areas) {
        const bool inner = std::any_of(areas.begin(), areas.end(),
                                       [&](const QRect& other) { return other != area && other.contains(area); });
        if (!inner)
            boxes.push_back(area);
    }
    return boxes;
}

// Every tile of the cache the web maps draw from in one plain colour, so that any blank shows.
void PaintTiles()
{
    const QString cache = fe::GetWritableFolder() + QStringLiteral("geocache/");
    QDirIterator it(cache, {QStringLiteral("*.png")}, QDir::Files, QDirIterator::Subdirectories);
    QImage tile(256, 256, QImage::Format_RGB32);
    tile.fill(kTiles);
    while (it.hasNext())
        ASSERT_TRUE(tile.save(it.next(), "PNG"));
}

// A picture map of one plain colour, without north arrow and scale bar.
int AddPlainPictureMap(ReportProject& f, const QString& name, int photos)
{
    const int index = f.AddPictureMap(name, photos);
    LocationMap& map = f.project.maps.maps[size_t(index)];
    map.overlay.showNorthArrow = 0;
    map.overlay.showScaleBar = 0;
    QImage plan(map.pictureWidth, map.pictureHeight, QImage::Format_RGB32);
    plan.fill(kPlan);
    EXPECT_TRUE(report_test::WritePicture(f.project.MapFolder() + map.ImageFileName(), plan, "PNG"));
    return index;
}

// Runs the report of one map and keeps its workbook as `book`; the note about photos outside the print
// area comes back in `note`.
void WriteBook(ReportProject& f, int mapIndex, const QString& book, QString* note = nullptr)
{
    f.Tick({mapIndex});
    LocationMapReport report(f.project, report_test::kTemplate);
    ASSERT_EQ(report.Run(f.Out()), LocationMapReport::kDone);
    if (note)
        *note = report.OutsidePrintNote();
    ASSERT_TRUE(QFile::copy(f.Book(report.MakeReportFileName(mapIndex)), book));
    ASSERT_TRUE(QFile::remove(f.Book(report.MakeReportFileName(mapIndex))));
}

void OnlyMapSheets(ReportOutputOptions& o, int layout)
{
    o.outputCover = 0;
    o.outputLedger = 0;
    o.outputMapSheets = 1;
    o.mapLayout = layout;
}

void OnlyLedger(ReportOutputOptions& o, int layout)
{
    o.outputCover = 0;
    o.outputMapSheets = 0;
    o.outputLedger = 1;
    o.ledgerLayout = layout;
}

// A workbook printed in the run, with what is checked on its first page. Only a check that reads the
// page's pixels has it rasterised (`readsPixels`); the others get a null image.
struct Printed
{
    QString name;
    std::function<void(const std::vector<PrintedWord>&, const QImage&)> check;
    bool readsPixels = false;
};

const QString kLongPlace = QStringLiteral("南魚沼市六日町大字余川字上ノ原地先右岸護岸工事区間内");  // 26 characters

}  // namespace

TEST(PrintedPages, MapsPhotosPlacesAndHeadersPrintWholeAndInsideTheirFrames)
{
    TempFolder printed;
    std::vector<Printed> books;
    const auto book = [&](const QString& name) { return printed.file(name + QStringLiteral(".xlsx")); };

    // A4 portrait with twenty photos beside the map, three of them without a number.
    QString beside;
    {
        ReportProject f;
        f.AddPhotos(20);
        for (PhotoRecord& photo : f.project.photos.photos)
            photo.sourceName = QStringLiteral("IMG_%1.JPG").arg(photo.id, 4, 10, QChar(u'0'));
        const int map = AddPlainPictureMap(f, QStringLiteral("縦"), 20);
        for (int k : {13, 15, 17})
            f.project.maps.maps[size_t(map)].photos.entries[size_t(k)].numberText.clear();
        OnlyMapSheets(f.project.outputOptions, 0);
        f.project.outputOptions.placePhotos = 1;
        f.project.outputOptions.mapQuality = 0;  // the map at its box's size: the check reads where the plain map lies and how wide
        WriteBook(f, map, book("v-many"), &beside);
        if (HasFatalFailure())
            return;
        books.push_back({"v-many", [](const std::vector<PrintedWord>& words, const QImage& page) {
                             // The map prints at more than 58 % of its 182.8 mm (the page holds it and two
                             // columns of photos; all twenty made it half its size), the first twelve
                             // photos beside it; the others lie outside the print area.
                             const int plan = LongestRun(page, kPlan);
                             EXPECT_GT(plan, 0.58 * 182.8 / 25.4 * kDpi) << plan;
                             const QString text = FirstPageText(words);
                             for (int k = 1; k <= 12; ++k)
                                 EXPECT_TRUE(text.contains(QStringLiteral("No.%1").arg(k))) << k;
                             for (const char* outside : {"No.13", "No.17", "No.20"})
                                 EXPECT_FALSE(text.contains(QString::fromUtf8(outside))) << outside;
                         },
                         true});
    }
    EXPECT_EQ(beside.toStdString(), QStringLiteral("写真位置図「縦」の写真8枚（No.13、撮影写真番号14「IMG_0014.JPG」、"
                                                   "No.15、撮影写真番号16「IMG_0016.JPG」、No.17、ほか3件）は"
                                                   "印刷範囲の外に配置されています。")
                                        .toStdString());

    // A3 with 40 photos: four lie right of the print area, two of them without a number.
    QString around;
    {
        ReportProject f;
        f.AddPhotos(40);
        for (PhotoRecord& photo : f.project.photos.photos)
            photo.sourceName = QStringLiteral("DSC_%1.JPG").arg(photo.id, 4, 10, QChar(u'0'));
        const int map = f.AddPictureMap(QStringLiteral("全体"), 40);
        for (int k : {37, 39})
            f.project.maps.maps[size_t(map)].photos.entries[size_t(k)].numberText.clear();
        OnlyMapSheets(f.project.outputOptions, 2);
        f.project.outputOptions.placePhotos = 1;
        f.project.outputOptions.mapQuality = 0;  // the map at its box's size: the check reads the texts
        WriteBook(f, map, book("a3-around"), &around);
        if (HasFatalFailure())
            return;
        books.push_back({"a3-around", [](const std::vector<PrintedWord>& words, const QImage&) {
                             const QString text = FirstPageText(words);
                             EXPECT_TRUE(text.contains(QStringLiteral("No.36")));
                             EXPECT_FALSE(text.contains(QStringLiteral("No.37")));
                             EXPECT_FALSE(text.contains(QStringLiteral("No.39")));
                         }});
    }
    EXPECT_EQ(around.toStdString(),
              QStringLiteral("写真位置図「全体」の写真4枚（No.37、撮影写真番号38「DSC_0038.JPG」、No.39、"
                             "撮影写真番号40「DSC_0040.JPG」）は印刷範囲の外に配置されています。")
                  .toStdString());

    // The ledger in each layout: its header names the fourth item; on V3×4 a long place prints whole, and
    // one no size can hold ends in "…".
    const QString tooLong = kLongPlace + kLongPlace + QStringLiteral("の上流側");
    for (int layout = 0; layout < 6; ++layout) {
        for (const QString& place : layout == 5 ? QStringList{kLongPlace, tooLong} : QStringList{kLongPlace}) {
            ReportProject f;
            f.AddPhotos(1);
            const int map = f.AddPictureMap(QStringLiteral("台帳"), 1);
            f.project.maps.maps[size_t(map)].itemValues.texts[2] = place;
            OnlyLedger(f.project.outputOptions, layout);
            const QString name = QStringLiteral("ledger%1-%2").arg(layout).arg(place.size());
            WriteBook(f, map, book(name), nullptr);
            if (HasFatalFailure())
                return;
            books.push_back({name, [layout, place, tooLong](const std::vector<PrintedWord>& words, const QImage&) {
                                 // The item name stands in the header, above the first photo's number.
                                 const PrintedWord* summary = FindWord(words, QStringLiteral("被害の概要"));
                                 const PrintedWord* number = FindWord(words, QStringLiteral("No.1"));
                                 ASSERT_NE(summary, nullptr);
                                 ASSERT_NE(number, nullptr);
                                 EXPECT_LT(summary->box.bottom(), number->box.top());
                                 if (layout != 5)
                                     return;
                                 const QString text = FirstPageText(words);
                                 if (place != tooLong) {
                                     EXPECT_TRUE(text.contains(place)) << text.toStdString();
                                     return;
                                 }
                                 // Cut visibly: the characters printed are the place's first ones, then "…".
                                 const qsizetype dots = text.indexOf(QStringLiteral("…"));
                                 ASSERT_GT(dots, 0) << text.toStdString();
                                 const qsizetype start = text.indexOf(place.left(4));
                                 ASSERT_GE(start, 0);
                                 EXPECT_TRUE(place.startsWith(text.mid(start, dots - start))) << text.toStdString();
                             }});
        }
    }

    // Web maps: the A3 sheet of a map whose frame is turned, and the site location map.
    {
        ReportProject f;
        const int map = f.AddWebMap(QStringLiteral("回転"), 0);
        PaintTiles();
        LocationMap& turned = f.project.maps.maps[size_t(map)];
        turned.frame.angle = 0.5;
        turned.overlay.showNorthArrow = 0;
        turned.overlay.showScaleBar = 0;
        OnlyMapSheets(f.project.outputOptions, 2);
        // The map at its box's size, about the resolution the page is read at: the tiles the turned frame
        // reaches and their turning are worked out on the map, whatever size its picture is made.
        f.project.outputOptions.mapQuality = 0;
        WriteBook(f, map, book("a3-turned"), nullptr);
        if (HasFatalFailure())
            return;
        books.push_back({"a3-turned", [](const std::vector<PrintedWord>&, const QImage& page) {
                             // The map's picture is map up to its corners: no blank wedge in any of them.
                             const QRect map = Bounds(page, kTiles);
                             ASSERT_GT(map.width(), 300);
                             const int s = 8;
                             for (const QPoint& corner : {map.topLeft(), map.topRight() - QPoint(s - 1, 0),
                                                          map.bottomLeft() - QPoint(0, s - 1),
                                                          map.bottomRight() - QPoint(s - 1, s - 1)})
                                 EXPECT_GT(Share(page, QRect(corner, QSize(s, s)), kTiles), 0.9)
                                     << corner.x() << "," << corner.y();
                         },
                         true});

        f.project.maps.maps[size_t(map)].showCallout = 0;  // no outline or callout over the tiles
        const double w = 0.002, h = 0.0015;
        ASSERT_TRUE(f.project.AddSiteMap(LocationMap::kWebStandard,
                                         Rect2(report_test::kSite.longitude - w, report_test::kSite.latitude - h,
                                               report_test::kSite.longitude + w, report_test::kSite.latitude + h),
                                         report_test::kTileZoom));
        f.project.siteMaps.maps.back().overlay.showNorthArrow = 0;
        SiteMapReport siteMap(nullptr, &f.project);
        siteMap.folder = printed.path();
        siteMap.fileName = QStringLiteral("sitemap");
        ASSERT_TRUE(siteMap.WriteSiteMapBook()) << siteMap.errorText.toStdString();
        books.push_back({"sitemap", [](const std::vector<PrintedWord>&, const QImage& page) {
                             // Along the middle of the map, the frame's dark line lies right at the map's
                             // left and right ends: no white strip between them.
                             const QRect map = Bounds(page, kTiles);
                             ASSERT_GT(map.width(), 300);
                             const int y = map.center().y();
                             const auto dark = [&](int x) {
                                 const QRgb c = page.pixel(x, y);
                                 return qRed(c) < 110 && qGreen(c) < 110 && qBlue(c) < 110;
                             };
                             for (const int edge : {map.left() - 1, map.right() + 1}) {
                                 bool frame = false;
                                 for (int dx = -2; dx <= 2; ++dx)
                                     frame = frame || dark(edge + dx);
                                 EXPECT_TRUE(frame) << edge;
                             }
                         },
                         true});
    }

    // A site location map with the callouts of the project's maps: one whose callout's place lies just below
    // the picture's top edge, one just right of its left edge, and one 5 km away, outside the picture.
    {
        ReportProject f;
        (void)f.AddWebMap(QStringLiteral("タイル"), 0);  // its tiles cover the site map
        PaintTiles();
        f.project.maps.maps.clear();
        const double lon = report_test::kSite.longitude, lat = report_test::kSite.latitude;
        const double w = 0.002, h = 0.0015;
        const struct
        {
            const char* name;
            Rect2 box;  // west, south, east, north; the callout points at the middle of its north edge
        } maps[] = {
            {"上の池 北側ため池 堤体", Rect2(lon - 0.0006, lat + h - 0.0008, lon + 0.0002, lat + h - 0.0001)},
            {"名称未設定1", Rect2(lon - w + 0.00005, lat - 0.0004, lon - w + 0.0003, lat + 0.0001)},
            {"下流護岸", Rect2(lon + 0.05, lat + 0.03, lon + 0.051, lat + 0.031)},
        };
        for (const auto& m : maps) {
            ASSERT_TRUE(f.project.maps.AddWebMap(LocationMap::kWebStandard, m.box, report_test::kTileZoom, false));
            f.project.maps.maps.back().name = QString::fromUtf8(m.name);
        }
        ASSERT_TRUE(f.project.AddSiteMap(LocationMap::kWebStandard, Rect2(lon - w, lat - h, lon + w, lat + h),
                                         report_test::kTileZoom));
        f.project.siteMaps.maps.back().overlay.showNorthArrow = 0;
        f.project.siteMaps.maps.back().overlay.showScaleBar = 0;
        SiteMapReport siteMap(nullptr, &f.project);
        siteMap.folder = printed.path();
        siteMap.fileName = QStringLiteral("sitemap-callouts");
        ASSERT_TRUE(siteMap.WriteSiteMapBook()) << siteMap.errorText.toStdString();
        books.push_back({"sitemap-callouts", [](const std::vector<PrintedWord>&, const QImage& page) {
                             // The callouts are the white boxes on the map's tiles, each framed in red: one a
                             // map on the picture, each whole inside it, none over another.
                             const QRect map = Bounds(page, kTiles);
                             ASSERT_GT(map.width(), 300);
                             const std::vector<QRect> boxes = WhiteAreas(page, map);
                             ASSERT_EQ(boxes.size(), 2u);
                             const auto red = [&](int x, int y) {
                                 const QRgb c = page.pixel(x, y);
                                 return qRed(c) > 150 && qGreen(c) < 110 && qBlue(c) < 110;
                             };
                             for (const QRect& box : boxes) {
                                 EXPECT_TRUE(map.contains(box))
                                     << box.x() << "," << box.y() << " " << box.width() << "x" << box.height() << " in "
                                     << map.x() << "," << map.y() << " " << map.width() << "x" << map.height();
                                 EXPECT_GT(box.width(), 40);
                                 EXPECT_GT(box.height(), 12);
                                 // Framed on all four sides and a name in it. A box against the picture's
                                 // edge has its side on the picture's last column, where the cell's dark
                                 // frame prints over it.
                                 const QPoint c = box.center();
                                 const auto framed = [&](int x0, int y0, int dx, int dy) {
                                     for (int k = 1; k <= 3; ++k) {
                                         const QRgb p = page.pixel(x0 + k * dx, y0 + k * dy);
                                         if (red(x0 + k * dx, y0 + k * dy) ||
                                             (qRed(p) < 110 && qGreen(p) < 110 && qBlue(p) < 110))
                                             return true;
                                     }
                                     return false;
                                 };
                                 EXPECT_TRUE(framed(box.left(), c.y(), -1, 0));
                                 EXPECT_TRUE(framed(box.right(), c.y(), 1, 0));
                                 EXPECT_TRUE(framed(c.x(), box.top(), 0, -1));
                                 EXPECT_TRUE(framed(c.x(), box.bottom(), 0, 1));
                                 int ink = 0;
                                 for (int y = box.top(); y <= box.bottom(); ++y)
                                     for (int x = box.left(); x <= box.right(); ++x)
                                         ink += red(x, y) ? 1 : 0;
                                 EXPECT_GT(ink, 30);
                             }
                             EXPECT_FALSE(boxes[0].intersects(boxes[1]));
                         },
                         true});
    }

    QStringList paths;
    for (const Printed& p : books)
        paths << book(p.name);
    workbook_check::ConvertAllToPdf(paths, printed.path());
    for (const Printed& p : books) {
        SCOPED_TRACE(p.name.toStdString());
        const QString pdf = printed.file(p.name + QStringLiteral(".pdf"));
        workbook_check::Keep(book(p.name));
        workbook_check::Keep(pdf);
        ASSERT_TRUE(QFileInfo::exists(pdf));
        QImage page;
        if (p.readsPixels) {
            page = PrintedPage(pdf);
            ASSERT_FALSE(page.isNull());
        }
        p.check(PrintedWords(pdf), page);
    }
}
