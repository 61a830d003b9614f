/*
 * Makes and paints the cells of the thumbnail wall. LoadPlainThumb reads a thumbnail file at the
 * size that fits a cell and falls back to the grey checkerboard of MissingThumb; the wall keeps
 * that plain picture. PaintThumbCell then lays the picture centred on white and adds the check
 * box, the caption box and the 削除 mark that a ThumbCellLook asks for. Decorations that lighten the
 * picture are composed in a scratch image the caller keeps, then drawn, while a bare cell goes
 * straight to the painter. ThumbCellSize and WallShownCell give the cell sizes, and ThumbCellFonts
 * carries the fonts and the tick laid out once.
 */
#include "app/thumbs/ThumbCell.h"

#include <QFontMetrics>
#include <QImageReader>
#include <QPainter>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>

#include "fe/gdi/Checkered.h"
#include "fe/img/Image.h"
#include "fe/img/PictureReader.h"

namespace app {
namespace {

constexpr QSize kCellSizes[kThumbSizeCount] = {{320, 240}, {160, 120}, {65, 48}};

// Integer halves of the spare room: a 320x213 picture in a 320x240 cell sits at (0, 13). A null
// picture is placed at half the cell.
QPoint PictureOffset(QSize cell, const QImage& plain)
{
    return QPoint((cell.width() - plain.width()) / 2, (cell.height() - plain.height()) / 2);
}

// The whole cell is whitened first, so the margins around a narrower picture come out white, and
// so does the whole cell when the picture is null.
void PaintPlain(QPainter& painter, QPoint topLeft, QSize cell, const QImage& plain)
{
    painter.fillRect(QRect(topLeft, cell), Qt::white);
    if (!plain.isNull())
        painter.drawImage(topLeft + PictureOffset(cell, plain), plain);
}

// The check box in the cell's top left corner, with the tick when it is to be shown.
void PaintCheckBox(QPainter& painter, QPoint topLeft, bool tick, const ThumbCellFonts& fonts)
{
    // Pen, brush and font are saved and restored so that the caller's painter, which goes on to
    // other cells, keeps its own.
    painter.save();
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    painter.drawRect(QRect(topLeft + QPoint(3, 3), QSize(13, 13)));
    if (tick) {
        painter.setFont(fonts.check);
        painter.drawStaticText(topLeft + QPoint(2, -1), fonts.tick);
    }
    painter.restore();
}

// The caption's font: the caption font at a twelfth of the cell's height, at most its own size.
QFont CaptionFont(const ThumbCellFonts& fonts, QSize cell)
{
    // Examples: a 320x240 cell gives 20, which is held to the caption's 15 pixels; 160x120 gives
    // 10; 65x48 gives 4, which is raised to the floor of 9.
    QFont font = fonts.caption;
    font.setPixelSize(std::clamp(cell.height() / 12, 9, std::max(9, fonts.caption.pixelSize())));
    return font;
}

// The caption's lines packed into as few rows as `width` takes, two spaces apart.
QString PackCaption(const QString& caption, const QFontMetrics& metrics, int width)
{
    // Greedy packing: each trimmed line joins the last row when the joined text still fits, and
    // otherwise starts a row; the first line always starts one. For lines A, B and C where "A  B"
    // fits but "A  B  C" does not, the rows are "A  B" and "C".
    QStringList rows;
    for (const QString& line : caption.split(QLatin1Char('\n'))) {
        const QString item = line.trimmed();
        const QString joined = rows.isEmpty() ? QString() : rows.back() + QStringLiteral("  ") + item;
        if (!rows.isEmpty() && metrics.horizontalAdvance(joined) <= width)
            rows.back() = joined;
        else
            rows << item;
    }
    return rows.join(QLatin1Char('\n'));
}

// The caption box in the picture's bottom right corner: a twice-lightened ground under right-aligned rows.
void PaintCaption(fe::img::Image& cell, QRect picture, const QString& caption, const ThumbCellFonts& fonts)
{
    // The margin m is a sixtieth of the cell's width (5 for 320, 2 for 160, 1 for 65). The rows
    // are packed into the picture's width less 4m. The box's right edge stands 2m in from the
    // picture's right, its foot is at the picture's foot, and its height is that of the wrapped
    // rows plus 2m.
    const QFont font = CaptionFont(fonts, QSize(cell.Width(), cell.Height()));
    const QFontMetrics metrics(font);
    const int m = cell.Width() / 60;
    const QString rows = PackCaption(caption, metrics, std::min(picture.width(), cell.Width()) - 4 * m);
    const int textHeight =
        metrics.boundingRect(QRect(0, 0, picture.width(), picture.height()), Qt::TextWordWrap, rows).height();
    const int right = picture.left() + std::min(picture.width(), cell.Width()) - 2 * m;
    const int bottom = picture.top() + std::min(picture.height(), cell.Height());
    const int top = bottom - textHeight - 2 * m;
    int widest = 0;
    for (const QString& row : rows.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(row));
    const int left = right - widest;
    // The ground is lightened twice over the rows' extent grown by m, so the text stands out from
    // the picture under it.
    for (int k = 0; k < 2; ++k)
        cell.LightenRect(left - m, top - m, right + m, bottom - m);
    QPainter* painter = cell.GetDC();
    painter->setFont(font);
    painter->setPen(Qt::black);
    // The text rect starts at x 0, so right alignment against `right` alone places the rows.
    painter->drawText(QRect(QPoint(0, top), QPoint(right, bottom)),
                      Qt::AlignRight | Qt::AlignTop | Qt::TextWordWrap, rows);
    cell.ReleaseDC();
}

}  // namespace

// Out-of-range indexes take the nearest size: 5 gives the small cell and -1 the large one.
QSize ThumbCellSize(int sizeIndex)
{
    return kCellSizes[std::clamp(sizeIndex, 0, kThumbSizeCount - 1)];
}

// A cell with no area, or a wall narrower than one cell plus its spacing, keeps the cell's own
// size. Otherwise the count of columns is rounded, so cells may shrink or grow. For example, a
// 160x120 cell on a 1000-pixel wall takes 180 pixels, and 1000/180 is 5.56, so there are 6 columns
// of 1000/6 - 20 = 146 pixels. The height is 146*120/160 = 109.5, rounded to 110.
QSize WallShownCell(QSize cell, int width)
{
    const int own = cell.width() + kWallSpacing.width();
    if (cell.isEmpty() || width < own)
        return cell;
    const int columns = std::max(1, int(std::lround(double(width) / own)));
    const int shownWidth = width / columns - kWallSpacing.width();
    return QSize(shownWidth, int(std::lround(double(shownWidth) * cell.height() / cell.width())));
}

ThumbCellFonts::ThumbCellFonts()
{
    caption = QFont(QStringLiteral("Meiryo UI"));
    caption.setPixelSize(15);
    caption.setWeight(QFont::Normal);
    check = QFont(QStringLiteral("Yu Gothic UI"));
    check.setPixelSize(22);
    check.setWeight(QFont::DemiBold);
    tick.setText(QStringLiteral("✓"));
    tick.setTextFormat(Qt::PlainText);
}

QImage MissingThumb(QSize cell)
{
    // Made once for every size, whichever thread asks first (the wall's readers ask on theirs).
    static const std::array<QImage, kThumbSizeCount> cached = [] {
        std::array<QImage, kThumbSizeCount> made;
        for (int k = 0; k < kThumbSizeCount; ++k) {
            const QSize size = kCellSizes[k];
            QImage picture(size, QImage::Format_RGB32);
            picture.fill(QColor(100, 100, 100));
            QPainter painter(&picture);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(120, 120, 120));
            constexpr int kSquare = 16;
            // Square counts are rounded up so the squares cover the edges: the 65x48 cell takes 5
            // by 3 squares of 16.
            fe::gdi::FillCheckerCells(painter, (size.width() + kSquare - 1) / kSquare,
                                      (size.height() + kSquare - 1) / kSquare, kSquare);
            painter.end();
            made[size_t(k)] = picture;
        }
        return made;
    }();
    // Only the three sizes of kCellSizes have a picture; any other size gives a null image.
    for (int k = 0; k < kThumbSizeCount; ++k)
        if (kCellSizes[k] == cell)
            return cached[size_t(k)];
    return QImage();
}

QImage LoadPlainThumb(const QString& path, QSize cell)
{
    fe::img::PictureReader file(path);
    QImageReader& reader = file.reader();
    // The size comes from the file's header before any decoding, and an empty one leads to the
    // checkerboard. Fitting keeps proportions: a 4000x3000 file fitted into a 65x48 cell is bound
    // by its height and becomes 64x48.
    const QSize stored = reader.size();
    // The largest size of the picture's proportions that fits the cell, sides truncated.
    const QSize fitted = stored.isEmpty() ? QSize() : stored.scaled(cell, Qt::KeepAspectRatio);
    if (fitted.isEmpty())
        return MissingThumb(cell);
    // Asking the reader for the fitted size lets formats that can decode smaller do so; a reader
    // that ignores the request is caught by the smooth rescale below.
    if (fitted != stored)
        reader.setScaledSize(fitted);
    QImage picture = reader.read();
    if (picture.isNull())
        return MissingThumb(cell);
    if (picture.size() != fitted)
        picture = picture.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // One compact copy per photo: 24 bits a pixel, drawn as it is.
    return picture.convertToFormat(QImage::Format_RGB888);
}

void PaintThumbCell(QPainter& painter, QPoint topLeft, QSize cell, const QImage& plain,
                    const ThumbCellLook& look, const ThumbCellFonts& fonts, fe::img::Image& scratch)
{
    // Decorations need the picture under them lightened, which is done on the scratch image, so
    // only the plain case paints on the caller's painter directly.
    if (look.caption.isEmpty() && !look.marked) {
        PaintPlain(painter, topLeft, cell, plain);
        PaintCheckBox(painter, topLeft, look.tick, fonts);
        return;
    }
    // The scratch is recreated only when the cell size changes, so successive cells of one size
    // reuse it; if creation fails, the cell is left unpainted.
    if (scratch.Width() != cell.width() || scratch.Height() != cell.height())
        (void)scratch.Create(cell.width(), cell.height());
    if (scratch.IsNull())
        return;
    const QRect picture(PictureOffset(cell, plain), plain.size());
    PaintPlain(*scratch.GetDC(), QPoint(0, 0), cell, plain);
    scratch.ReleaseDC();
    // A marked cell shows neither caption nor tick, only the lightened picture and the mark.
    if (!look.caption.isEmpty() && !look.marked)
        PaintCaption(scratch, picture, look.caption, fonts);
    PaintCheckBox(*scratch.GetDC(), QPoint(0, 0), look.tick && !look.marked, fonts);
    scratch.ReleaseDC();
    if (look.marked) {
        for (int k = 0; k < 2; ++k)
            scratch.LightenRect(picture.left(), picture.top(), picture.right(), picture.bottom());
        QPainter* marks = scratch.GetDC();
        marks->setFont(fonts.caption);
        marks->setPen(QColor(255, 0, 0));
        marks->setBackgroundMode(Qt::OpaqueMode);
        marks->setBackground(Qt::white);
        // The mark starts at x 18, just right of the check box (which spans x 3 to 16), on an
        // opaque white ground.
        marks->drawText(QRect(QPoint(18, 2), QSize(cell.width(), cell.height())),
                        Qt::AlignLeft | Qt::AlignTop, QStringLiteral("削除"));
        scratch.ReleaseDC();
    }
    painter.drawImage(topLeft, scratch.Picture());
}

}  // namespace app
