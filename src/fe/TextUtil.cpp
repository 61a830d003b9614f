/*
 * Helpers that split, trim, pad, cut and measure QStrings counted in UTF-16 units.
 * LeftWholeCharacters and WithoutLoneSurrogates keep surrogate pairs whole or drop stray halves.
 * The QString TrimChar hands its work to the QStringView overload. GetDisplayWidth adds up
 * UnitWidth for each unit.
 */
#include "fe/TextUtil.h"

#include <algorithm>

namespace fe {
namespace {

// Cells for one UTF-16 unit. Each surrogate half counts 1, so a character outside the BMP totals
// 2. For example, 'A' gives 1, U+FF71 gives 1 and U+3042 gives 2.
int UnitWidth(char16_t u)
{
    if (u < 0x80 || (u >= 0xFF61 && u <= 0xFFDC) || (u >= 0xFFE8 && u <= 0xFFEE))
        return 1;
    if (QChar::isSurrogate(u))
        return 1;
    return 2;
}

}  // namespace

QStringList SplitText(const QString& text, QChar separator)
{
    QStringList fields = text.split(separator);
    // split() gives one empty field for an empty text and one after a final separator.
    if (!fields.isEmpty() && fields.last().isEmpty())
        fields.removeLast();
    return fields;
}

QString PadLeft(const QString& text, int width)
{
    // A zero or negative width also returns the text unchanged.
    if (text.size() >= width)
        return text;
    return QString(width - text.size(), u' ') + text;
}

QString TrimLeftChar(const QString& text, QChar c)
{
    qsizetype start = 0;
    while (start < text.size() && text[start] == c)
        ++start;
    return text.mid(start);
}

QString TrimChar(const QString& text, QChar c)
{
    // The view overload does the trimming, and toString makes the returned copy.
    return TrimChar(QStringView(text), c).toString();
}

QStringView TrimChar(QStringView text, QChar c)
{
    // A text made only of c ends as an empty view.
    while (text.endsWith(c))
        text.chop(1);
    while (text.startsWith(c))
        text = text.mid(1);
    return text;
}

QString LeftWholeCharacters(const QString& text, int units)
{
    if (text.size() <= units)
        return text;
    // A negative count is treated as 0, which gives an empty text. For "a" followed by a pair with
    // units 2, end starts at 2; unit 1 is a high surrogate, so end becomes 1 and the result is
    // "a".
    qsizetype end = std::max(0, units);
    // A high surrogate whose low half would be cut off goes with it.
    if (end > 0 && text.at(end - 1).isHighSurrogate())
        --end;
    return text.left(end);
}

QString WithoutLoneSurrogates(const QString& text)
{
    // A valid text needs no copy.
    if (text.isValidUtf16())
        return text;
    QString whole;
    whole.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A paired high half takes its low half along, and the index skips past it. Any other
        // surrogate unit is dropped.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            whole += c;
            whole += text[++i];
        } else if (!c.isSurrogate()) {
            whole += c;
        }
    }
    return whole;
}

QString ReplaceChar(const QString& text, QChar from, QChar to)
{
    QString out = text;
    out.replace(from, to);
    return out;
}

int GetDisplayWidth(const QString& text, QList<int>* widths)
{
    int total = 0;
    for (const QChar c : text) {
        const int w = UnitWidth(c.unicode());
        total += w;
        // Entries are appended, so an earlier content of the list stays at its front.
        if (widths)
            widths->append(w);
    }
    return total;
}

}  // namespace fe
