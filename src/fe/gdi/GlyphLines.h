#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QRawFont>
#include <QSize>
#include <QString>
#include <array>
#include <optional>
#include <vector>

class QColor;
class QPainter;
class QPaintDevice;

namespace fe::gdi {

// One line of text laid out in a font: its glyphs along the baseline from x = 0, its advance width as
// QFontMetrics::horizontalAdvance gives it, and the font's metrics as QFontMetrics gives them.
struct GlyphLine
{
    QGlyphRun glyphs;
    int width = 0;
    int ascent = 0;
    int descent = 0;
    int height = 0;
};

// Lays out the short number texts of thousands of marks without shaping each one. The glyphs and advances
// of the characters " 0123456789-*" are read once per font; when shaping every pair of them gives each
// character the glyph and advance it has beside any other (no kerning, ligature or substitution between
// them), a text made only of them is put together from those, as the text engine would lay it out. Drawn
// with DrawAt, such a line gives the pixels DrawTextAt gives for the text, at a small part of its cost.
// Other texts, and every text of a font whose characters change beside each other, are left to the
// painter's own text drawing: Compose and Extent answer none.
class GlyphLines
{
public:
    // The line of the text in the painter's font on its device, or none.
    std::optional<GlyphLine> Compose(const QPainter& painter, const QString& text);
    // Its advance width and the font's height (TextExtent's answer), or none.
    std::optional<QSize> Extent(const QPainter& painter, const QString& text);

    // What DrawTextAt, or DrawOpaqueTextAt with `background`, draws for the line's text at the reference
    // point (TextAt.h), in the painter's pen colour.
    static void DrawAt(QPainter& painter, int x, int y, const GlyphLine& line, unsigned align,
                       const QColor* background = nullptr);

private:
    static constexpr int kCharacters = 13;
    // What is known of a font on a device.
    struct Font
    {
        QFont font;
        int dpiX = 0;
        int dpiY = 0;
        bool composable = false;
        QRawFont raw;
        int ascent = 0;
        int descent = 0;
        int height = 0;
        // Per character: its glyph and its advance in 64ths of a pixel (the text engine's unit).
        std::array<quint32, kCharacters> glyphs{};
        std::array<int, kCharacters> advances{};
    };
    // A few fonts are kept, the one used last first: a drawer switches between its label and digit fonts.
    static constexpr size_t kFonts = 6;

    // The painter's font, learnt on first use; null when lines cannot be put together in it.
    const Font* Follow(const QPainter& painter);
    static Font Learn(const QFont& font, const QPaintDevice* device);

    std::vector<Font> m_fonts;
};

}  // namespace fe::gdi
