// Number texts put together from their glyphs draw the pixels the painter's own text drawing draws, over
// the fonts the program's marks use, at several sizes and weights, in every alignment, with and without
// an opaque background, on a picture of another resolution too; texts of other characters are left to it.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "fe/gdi/FontSubstitution.h"
#include "fe/gdi/GlyphLines.h"
#include "fe/gdi/TextAt.h"

namespace {

using fe::gdi::GlyphLines;

// A transparent 240 by 60 picture. The resolution is stored with it and does not change its pixel
// size, so both drawings are also compared at a second resolution.
QImage Canvas(int dotsPerMetre)
{
    QImage image(240, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    return image;
}

// Both painters get the same font and pen colour, so any pixel difference comes from the drawing
// path alone.
void Prepare(QPainter& painter, const QFont& font)
{
    painter.setFont(font);
    painter.setPen(QColor(204, 0, 0));
}

}  // namespace

TEST(GlyphLines, NumbersDrawTheTextDrawingsPixels)
{
    // Substitutions are installed before any font is built, so the faces named below resolve
    // through them.
    fe::gdi::InstallFontSubstitutions();
    const QColor background(255, 253, 217);
    // Each alignment pairs a horizontal flag with a vertical one. The anchor x of 120 is the
    // middle of the canvas, so left, centred and right texts all fit.
    const unsigned aligns[] = {fe::gdi::TA_LEFT | fe::gdi::TA_TOP, fe::gdi::TA_CENTER | fe::gdi::TA_TOP,
                               fe::gdi::TA_RIGHT | fe::gdi::TA_TOP, fe::gdi::TA_CENTER | fe::gdi::TA_BOTTOM,
                               fe::gdi::TA_LEFT | fe::gdi::TA_BASELINE};
    // These texts use only digits, spaces, asterisks and minus signs, with leading and trailing
    // spaces and repeated glyphs, and Compose must accept each one.
    const QString texts[] = {QStringLiteral(" 7 "),   QStringLiteral(" 1234 "), QStringLiteral("30000"),
                             QStringLiteral(" ** "),  QStringLiteral(" - "),    QStringLiteral("11"),
                             QStringLiteral("-0-9*"), QStringLiteral(" 2008 ")};
    GlyphLines lines;
    int compared = 0;
    for (const char* face : {"Meiryo UI", "IPAGothic", "DejaVu Sans"}) {
        for (const int pixels : {11, 14, 20}) {
            for (const int weight : {400, 600}) {
                for (const int dotsPerMetre : {3780, 5906}) {
                    QFont font{QString::fromLatin1(face)};
                    font.setPixelSize(pixels);
                    font.setWeight(QFont::Weight(weight));
                    for (const QString& text : texts) {
                        for (const unsigned align : aligns) {
                            for (const bool opaque : {false, true}) {
                                QImage drawn = Canvas(dotsPerMetre), composed = Canvas(dotsPerMetre);
                                QPainter a(&drawn), b(&composed);
                                Prepare(a, font);
                                Prepare(b, font);
                                if (opaque)
                                    fe::gdi::DrawOpaqueTextAt(a, 120, 20, text, align, background);
                                else
                                    fe::gdi::DrawTextAt(a, 120, 20, text, align);
                                // Compose is given the painter, so it sees the font set by
                                // Prepare. No value means the text could not be put together from
                                // glyphs.
                                const std::optional<fe::gdi::GlyphLine> line = lines.Compose(b, text);
                                ASSERT_TRUE(line)
                                    << face << " " << pixels << " '" << text.toStdString() << "'";
                                GlyphLines::DrawAt(b, 120, 20, *line, align, opaque ? &background : nullptr);
                                // Extent must equal the font metrics the text drawing uses: the
                                // text's advance for the width and the font's full line height for
                                // the height.
                                const std::optional<QSize> extent = lines.Extent(b, text);
                                ASSERT_TRUE(extent);
                                EXPECT_EQ(extent->width(), b.fontMetrics().horizontalAdvance(text));
                                EXPECT_EQ(extent->height(), b.fontMetrics().height());
                                // Both painters end before the pictures are compared, so neither
                                // is still painting on its image.
                                a.end();
                                b.end();
                                ASSERT_EQ(drawn, composed)
                                    << face << " " << pixels << "px weight " << weight << " '"
                                    << text.toStdString() << "' align " << align << (opaque ? " opaque" : "");
                                ++compared;
                            }
                        }
                    }
                }
            }
        }
    }
    // 3 faces × 3 sizes × 2 weights × 2 resolutions × 8 texts × 5 alignments × 2 backgrounds gives
    // 2880 comparisons.
    EXPECT_EQ(compared, 3 * 3 * 2 * 2 * 8 * 5 * 2);
}

TEST(GlyphLines, OtherTextsAreLeftToTheTextDrawing)
{
    QImage canvas = Canvas(3780);
    QPainter painter(&canvas);
    Prepare(painter, QFont(QStringLiteral("DejaVu Sans")));
    GlyphLines lines;
    // Letters, characters outside the number set, or a tab among the digits make both Compose and
    // Extent give no value.
    for (const QString& text :
         {QStringLiteral("No.12"), QStringLiteral("写真1"), QStringLiteral("12a"), QStringLiteral("1\t2")}) {
        EXPECT_FALSE(lines.Compose(painter, text)) << text.toStdString();
        EXPECT_FALSE(lines.Extent(painter, text)) << text.toStdString();
    }
    // An empty text is a line of nothing, as the text drawing draws nothing for it.
    const std::optional<fe::gdi::GlyphLine> empty = lines.Compose(painter, QString());
    // An empty text composes to a line of zero width rather than to no value.
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->width, 0);
    // Without a pen no glyph is drawn, as with the text drawing.
    painter.setPen(Qt::NoPen);
    // The composed line is used without a check, because a text of digits only is expected to
    // compose.
    GlyphLines::DrawAt(painter, 10, 10, *lines.Compose(painter, QStringLiteral("88")), fe::gdi::TA_LEFT);
    painter.end();
    // A fresh canvas to compare with: drawing without a pen must leave every pixel transparent.
    QImage blank = Canvas(3780);
    EXPECT_EQ(canvas, blank);
}
