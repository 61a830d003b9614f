#include "fe/gdi/GlyphLines.h"

#include <QColor>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QPointF>
#include <QTextLayout>
#include <QTextOption>
#include <cmath>

#include "fe/gdi/TextAt.h"

namespace fe::gdi {
namespace {

// The characters a line may be put together from, in the order of the tables.
const QString& Characters()
{
    static const QString characters = QStringLiteral(" 0123456789-*");
    return characters;
}

// The table index of the character; -1 when it is not one of them.
int CharacterIndex(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return 1 + (u - u'0');
    switch (u) {
        case u' ':
            return 0;
        case u'-':
            return 11;
        case u'*':
            return 12;
        default:
            return -1;
    }
}

// A position in 64ths of a pixel, or none when it is not a whole number of them.
std::optional<int> Sixtyfourths(double value)
{
    const double scaled = value * 64;
    if (!std::isfinite(scaled) || scaled != std::floor(scaled) || std::abs(scaled) > 1e9)
        return std::nullopt;
    return int(scaled);
}

// A width in 64ths rounded to whole pixels as the text engine rounds it.
int WholePixels(qint64 sixtyfourths)
{
    return int((sixtyfourths + 32) >> 6);
}

}  // namespace

const GlyphLines::Font* GlyphLines::Follow(const QPainter& painter)
{
    const QPaintDevice* device = painter.device();
    if (device == nullptr)
        return nullptr;
    const QFont& font = painter.font();
    const int dpiX = device->logicalDpiX();
    const int dpiY = device->logicalDpiY();
    for (size_t k = 0; k < m_fonts.size(); ++k) {
        if (m_fonts[k].dpiX != dpiX || m_fonts[k].dpiY != dpiY || m_fonts[k].font != font)
            continue;
        if (k > 0)
            std::swap(m_fonts[k], m_fonts[0]);
        return m_fonts[0].composable ? &m_fonts[0] : nullptr;
    }
    if (m_fonts.size() >= kFonts)
        m_fonts.pop_back();
    m_fonts.insert(m_fonts.begin(), Learn(font, device));
    return m_fonts[0].composable ? &m_fonts[0] : nullptr;
}

GlyphLines::Font GlyphLines::Learn(const QFont& font, const QPaintDevice* device)
{
    Font learnt;
    learnt.font = font;
    learnt.dpiX = device->logicalDpiX();
    learnt.dpiY = device->logicalDpiY();
    const QFontMetrics metrics(font, device);
    learnt.ascent = metrics.ascent();
    learnt.descent = metrics.descent();
    learnt.height = metrics.height();
    // Every pair of the characters side by side, shaped as one line, as the painter shapes a text.
    const QString& characters = Characters();
    QString probe;
    probe.reserve(2 * characters.size() * characters.size());
    for (const QChar a : characters) {
        for (const QChar b : characters) {
            probe += a;
            probe += b;
        }
    }
    QTextLayout layout(probe, font, const_cast<QPaintDevice*>(device));
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid())
        return learnt;
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.size() != 1)
        return learnt;
    const QList<quint32> glyphs = runs.front().glyphIndexes();
    const QList<QPointF> positions = runs.front().positions();
    if (glyphs.size() != probe.size() || positions.size() != probe.size())
        return learnt;
    std::vector<int> xs(size_t(probe.size()));
    for (qsizetype i = 0; i < probe.size(); ++i) {
        const std::optional<int> x = Sixtyfourths(positions[i].x());
        if (!x || positions[i].y() != positions.front().y())
            return learnt;
        xs[size_t(i)] = *x;
    }
    if (xs.front() != 0)
        return learnt;
    // Each character's glyph, and its advance where another follows it: every occurrence must agree, which
    // it does only when no pair changes its characters.
    std::array<bool, kCharacters> seen{};
    for (qsizetype i = 0; i < probe.size(); ++i) {
        const size_t c = size_t(CharacterIndex(probe[i]));
        const bool followed = i + 1 < probe.size();
        const int advance = followed ? xs[size_t(i) + 1] - xs[size_t(i)] : 0;
        if (!seen[c]) {
            if (!followed)
                return learnt;
            seen[c] = true;
            learnt.glyphs[c] = glyphs[i];
            learnt.advances[c] = advance;
        } else if (learnt.glyphs[c] != glyphs[i] || (followed && learnt.advances[c] != advance)) {
            return learnt;
        }
    }
    learnt.raw = runs.front().rawFont();
    learnt.composable = learnt.raw.isValid();
    return learnt;
}

std::optional<QSize> GlyphLines::Extent(const QPainter& painter, const QString& text)
{
    const Font* font = Follow(painter);
    if (font == nullptr)
        return std::nullopt;
    qint64 sum = 0;
    for (const QChar c : text) {
        const int k = CharacterIndex(c);
        if (k < 0)
            return std::nullopt;
        sum += font->advances[size_t(k)];
    }
    return QSize(WholePixels(sum), font->height);
}

std::optional<GlyphLine> GlyphLines::Compose(const QPainter& painter, const QString& text)
{
    const Font* font = Follow(painter);
    if (font == nullptr)
        return std::nullopt;
    QList<quint32> glyphs(text.size());
    QList<QPointF> positions(text.size());
    qint64 x = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int k = CharacterIndex(text[i]);
        if (k < 0)
            return std::nullopt;
        glyphs[i] = font->glyphs[size_t(k)];
        positions[i] = QPointF(double(x) / 64, 0.0);
        x += font->advances[size_t(k)];
    }
    GlyphLine line;
    line.glyphs.setRawFont(font->raw);
    line.glyphs.setGlyphIndexes(glyphs);
    line.glyphs.setPositions(positions);
    line.width = WholePixels(x);
    line.ascent = font->ascent;
    line.descent = font->descent;
    line.height = font->height;
    return line;
}

void GlyphLines::DrawAt(QPainter& painter, int x, int y, const GlyphLine& line, unsigned align,
                        const QColor* background)
{
    // As the painter's text drawing: nothing for an empty text, no glyph without a pen.
    if (line.glyphs.glyphIndexes().isEmpty())
        return;
    // The baseline's start from the reference point, as DrawTextAt places it.
    int dx = 0;
    const unsigned horizontal = align & TA_CENTER;
    if (horizontal == TA_CENTER)
        dx = -line.width / 2;
    else if (horizontal == TA_RIGHT)
        dx = -line.width;
    int dy = line.ascent;
    const unsigned vertical = align & TA_BASELINE;
    if (vertical == TA_BASELINE)
        dy = 0;
    else if (vertical == TA_BOTTOM)
        dy = -line.descent;
    if (background != nullptr)
        painter.fillRect(QRect(x + dx, y + dy - line.ascent, line.width, line.height), *background);
    if (painter.pen().style() != Qt::NoPen)
        painter.drawGlyphRun(QPointF(x + dx, y + dy), line.glyphs);
}

}  // namespace fe::gdi
