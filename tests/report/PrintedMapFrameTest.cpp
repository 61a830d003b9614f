// The frame of the V and H location-map sheets as LibreOffice prints it: a map of one plain colour is
// printed, the page read back as pixels, and the frame's dark line found along the map's four edges and
// nowhere in a band around it. A frame made of the cells' borders follows the reader's column widths
// instead and runs past the map.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include "PagePixels.h"
#include "ReportProject.h"
#include "WorkbookCheck.h"

namespace {

using report_test::ReportProject;

const QColor kPlan(60, 170, 90);
constexpr int kDpi = 150;

struct Sheet
{
    const char* name;
    int layout;
    QSize box;  // the map picture's box on the sheet, pixels
};

const Sheet kSheets[] = {{"V", 0, {691, 600}}, {"H", 1, {1080, 548}}};

// A map sheet alone, its plan of the box's shape in one colour, without north arrow and scale bar, so
// that the picture is that colour up to its edges.
void WriteSheet(const Sheet& sheet, const QString& book)
{
    ReportProject f;
    const int index = f.AddPictureMap(QStringLiteral("枠"), 0);
    LocationMap& map = f.project.maps.maps[size_t(index)];
    map.pictureWidth = sheet.box.width();
    map.pictureHeight = sheet.box.height();
    map.frame.rectA = Rect2(0, 0, sheet.box.width(), sheet.box.height());
    map.overlay.showNorthArrow = 0;
    map.overlay.showScaleBar = 0;
    QImage plan(sheet.box, QImage::Format_RGB32);
    plan.fill(kPlan);
    ASSERT_TRUE(report_test::WritePicture(f.project.MapFolder() + map.ImageFileName(), plan, "PNG"));
    ReportOutputOptions& o = f.project.outputOptions;
    o.outputCover = o.outputLedger = 0;
    o.mapLayout = sheet.layout;
    o.placePhotos = 0;
    ASSERT_EQ(f.Run(), LocationMapReport::kDone);
    ASSERT_TRUE(QFile::copy(f.Book(QStringLiteral("1枠.xlsx")), book));
}

bool IsPlan(QRgb c)
{
    return std::abs(qRed(c) - kPlan.red()) < 40 && std::abs(qGreen(c) - kPlan.green()) < 40 &&
           std::abs(qBlue(c) - kPlan.blue()) < 40;
}

// The frame's line and the cells' borders: grey to black.
bool IsInk(QRgb c)
{
    return qRed(c) < 150 && qGreen(c) < 150 && qBlue(c) < 150 && std::abs(qRed(c) - qGreen(c)) < 30 &&
           std::abs(qGreen(c) - qBlue(c)) < 30;
}

QRect PlanBounds(const QImage& page)
{
    return PixelBounds(page, IsPlan);
}

bool InkIn(const QImage& page, const QRect& area)
{
    const QRect r = area.intersected(page.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const QRgb* row = PageRow(page, y);
        for (int x = r.left(); x <= r.right(); ++x) {
            if (IsInk(row[x]))
                return true;
        }
    }
    return false;
}

TEST(PrintedMapFrame, TheFrameOfTheVAndHMapsLiesOnTheMapPicture)
{
    TempFolder printed;
    QStringList books;
    for (const Sheet& sheet : kSheets) {
        SCOPED_TRACE(sheet.name);
        books << printed.file(QStringLiteral("%1.xlsx").arg(QString::fromUtf8(sheet.name)));
        WriteSheet(sheet, books.back());
        if (HasFatalFailure())
            return;
    }
    workbook_check::ConvertAllToPdf(books, printed.path());
    for (const Sheet& sheet : kSheets) {
        SCOPED_TRACE(sheet.name);
        const QString base = printed.file(QString::fromUtf8(sheet.name));
        workbook_check::Keep(base + ".pdf");
        int code = -1;
        // A plain pixmap (PPM): the same pixels as a PNG, without compressing them only to read them back.
        workbook_check::Run("pdftoppm",
                            {"-r", QString::number(kDpi), "-f", "1", "-l", "1", "-singlefile", base + ".pdf", base},
                            &code);
        ASSERT_EQ(code, 0);
        const QImage page = QImage(base + ".ppm").convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(page.isNull());
        const QRect plan = PlanBounds(page);
        // The map prints at more than a third of its size on the sheet.
        ASSERT_GT(plan.width(), sheet.box.width() * kDpi / 96 / 3);
        ASSERT_GT(plan.height(), sheet.box.height() * kDpi / 96 / 3);

        // The line lies along each edge of the map, on its outermost pixels or just outside them.
        const struct
        {
            const char* side;
            QRect band;      // two pixels either side of the edge
            bool alongRows;  // the line runs along the band's width
        } edges[] = {
            {"top", QRect(plan.left(), plan.top() - 2, plan.width(), 4), true},
            {"bottom", QRect(plan.left(), plan.bottom() - 1, plan.width(), 4), true},
            {"left", QRect(plan.left() - 2, plan.top(), 4, plan.height()), false},
            {"right", QRect(plan.right() - 1, plan.top(), 4, plan.height()), false},
        };
        for (const auto& e : edges) {
            const int length = e.alongRows ? e.band.width() : e.band.height();
            int inked = 0;
            for (int k = 0; k < length; ++k) {
                const QRect across = e.alongRows ? QRect(e.band.left() + k, e.band.top(), 1, e.band.height())
                                                 : QRect(e.band.left(), e.band.top() + k, e.band.width(), 1);
                inked += InkIn(page, across) ? 1 : 0;
            }
            EXPECT_GE(inked, length * 95 / 100) << e.side;
        }

        // Nothing of it beyond the map: a band of 4 to 12 pixels around the map holds no line. The title
        // above, the item table below and the page's edges lie further out.
        const QRect outer = plan.adjusted(-12, -12, 12, 12), inner = plan.adjusted(-4, -4, 4, 4);
        const struct
        {
            const char* side;
            QRect area;
        } bands[] = {
            {"above", QRect(outer.topLeft(), QPoint(outer.right(), inner.top() - 1))},
            {"below", QRect(QPoint(outer.left(), inner.bottom() + 1), outer.bottomRight())},
            {"left", QRect(outer.topLeft(), QPoint(inner.left() - 1, outer.bottom()))},
            {"right", QRect(QPoint(inner.right() + 1, outer.top()), outer.bottomRight())},
        };
        for (const auto& b : bands)
            EXPECT_FALSE(InkIn(page, b.area)) << b.side;
    }
}

}  // namespace
