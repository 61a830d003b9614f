/*
 * Draws the tiles shown in place of map tiles. PlaceholderText maps each TilePlaceholder to its
 * label. DrawPlaceholderTile paints the grey checkered ground, the outlined label and the border.
 * Build renders the eight labelled pictures and one blank picture, and Shared hands out a single
 * instance for the whole process.
 */
#include "fe/geo/TileTextImage.h"

#include <QPainter>

#include "fe/gdi/Checkered.h"
#include "fe/gdi/LogFont.h"
#include "fe/gdi/Shapes.h"
#include "fe/gdi/TextAt.h"

namespace fe::geo {

namespace {

constexpr int kCell = 16;
// With 16-pixel cells, 256 / 16 gives 16 cells along each side.
constexpr int kTileCells = 256 / kCell;

// The order must match TilePlaceholder, because PlaceholderText indexes this table by the enum's
// value.
const char16_t* const kTexts[kPlaceholderCount] = {
    u"ダウンロード中", u"オフライン",         u"タイル無し",   u"URLエラー",
    u"パスエラー",     u"ダウンロードエラー", u"ズーム範囲外", u"タイル範囲外",
};

fe::gdi::LogFont PlaceholderFont()
{
    fe::gdi::LogFont font;
    font.height = 24;
    font.weight = 700;
    font.charSet = fe::gdi::kShiftJisCharSet;
    font.quality = 2;
    font.pitchAndFamily = 0x31;
    font.faceName = QStringLiteral("メイリオ");
    return font;
}

}  // namespace

QString PlaceholderText(TilePlaceholder which)
{
    return QString::fromUtf16(kTexts[static_cast<int>(which)]);
}

void DrawPlaceholderTile(QImage& picture, const QString& text)
{
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(100, 100, 100));
    // The shape spans 257 pixels on a 256-pixel picture, so its right and bottom edges fall
    // outside.
    fe::gdi::DrawRectangle(painter, 0, 0, 257, 257);
    painter.setBrush(QColor(120, 120, 120));
    fe::gdi::FillCheckerCells(painter, kTileCells, kTileCells, kCell);

    painter.setFont(fe::gdi::ToQFont(PlaceholderFont()));
    // The text is anchored at its top centre, at x 128 and y 118.
    fe::gdi::DrawOutlinedText(painter, 128, 118, text, fe::gdi::TA_CENTER | fe::gdi::TA_TOP);

    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    // Only the top and left lines of this outline land inside the picture, which gives
    // neighbouring tiles a shared one-pixel grid.
    fe::gdi::DrawRectangle(painter, 0, 0, 257, 257);
}

const TileTextImage& TileTextImage::Shared()
{
    // Made once, safely, by whichever thread asks first, and never destroyed: a render still running while
    // the program ends keeps valid pictures.
    static const TileTextImage* const shared = new TileTextImage;
    return *shared;
}

void TileTextImage::Build()
{
    for (int i = 0; i < kPlaceholderCount; ++i) {
        m_pictures[i] = QImage(256, 256, QImage::Format_RGB32);
        m_pictures[i].fill(Qt::black);
        DrawPlaceholderTile(m_pictures[i], PlaceholderText(static_cast<TilePlaceholder>(i)));
    }
    m_blank = QImage(256, 256, QImage::Format_RGB32);
    m_blank.fill(Qt::black);
    // An empty text leaves only the ground and the border.
    DrawPlaceholderTile(m_blank, QString());
}

}  // namespace fe::geo
