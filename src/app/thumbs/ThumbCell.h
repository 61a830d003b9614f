#pragma once

#include <QFont>
#include <QImage>
#include <QSize>
#include <QStaticText>
#include <QString>

class QPainter;

namespace fe::img {
class Image;
}

namespace app {

// The three cell sizes of the thumbnail wall: 0 large, 1 medium, 2 small.
inline constexpr int kThumbSizeCount = 3;
QSize ThumbCellSize(int sizeIndex);
// The room around each cell on the wall (its label below it).
inline constexpr QSize kWallSpacing(20, 30);
// The size cells of `cell` are shown at on a wall `width` pixels wide: as many whole columns as cells at
// their own size fill it best, each cell scaled to fill its column with its proportions kept.
QSize WallShownCell(QSize cell, int width);

// The fonts the cells are decorated with, and the tick laid out once in its font (every cell shown draws it).
struct ThumbCellFonts
{
    QFont caption;     // captions and "削除"
    QFont check;       // the tick
    QStaticText tick;  // "✓"
    ThumbCellFonts();
};

// How one cell is decorated.
struct ThumbCellLook
{
    QString caption;      // caption lines joined by "\n"; empty for none
    bool tick = false;    // ticked and not marked
    bool marked = false;  // marked 削除
};

// The picture the wall keeps for a thumbnail file: the file fitted into the cell (scaled only when its
// size differs), or, when it cannot be read, the grey checkerboard of the whole cell, which missing
// thumbnails of one size share. Both may be called on any thread.
QImage LoadPlainThumb(const QString& path, QSize cell);
QImage MissingThumb(QSize cell);

// Paints a cell at `topLeft`: white, the plain thumbnail centred, then the caption box (a strip along the
// picture's foot: the lines packed side by side where the width takes them, in a font sized to the cell),
// the check box
// with its tick and the 削除 mark as `look` says. A cell without caption or mark is painted straight
// onto the painter; one with them is composed in `scratch` (kept by the caller between cells), where
// the lightened boxes are made.
void PaintThumbCell(QPainter& painter, QPoint topLeft, QSize cell, const QImage& plain,
                    const ThumbCellLook& look, const ThumbCellFonts& fonts, fe::img::Image& scratch);

}  // namespace app
