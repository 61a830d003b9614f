#include "report/TextBoxFit.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

#include "report/TextMeasure.h"

namespace {

constexpr double kMmPerPoint = 25.4 / 72;
// Readers put a little space between Japanese and Latin text, on each side of a change between them.
constexpr double kScriptSpace = 0.25;
const QString kEllipsis = QStringLiteral("…");

// The text's characters: a surrogate pair or a character followed by its combining marks stays whole.
QList<QStringView> Characters(QStringView text)
{
    QList<QStringView> characters;
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype end = i + 1;
        if (text[i].isHighSurrogate() && end < text.size() && text[end].isLowSurrogate())
            ++end;
        while (end < text.size() && text[end].isMark())
            ++end;
        characters.append(text.mid(i, end - i));
        i = end;
    }
    return characters;
}

// Closing brackets and punctuation that Japanese typesetting never puts at the start of a line.
bool MayNotStartLine(QStringView character)
{
    return character.size() == 1 && QStringView(u"）」』】〕〉》］｝、。，．・：；？！ー々ゝゞぁぃぅぇぉっゃゅょァィゥェォッャュョ)]},.:;?!")
                                        .contains(character[0]);
}

// The non-empty lines of the text, each broken into pieces no wider than `ems`. A character that may not
// start a line takes the one before it along to the next line.
QStringList WrapLines(const QString& text, const TextMeasure& measure, double ems)
{
    QStringList lines;
    for (const QString& paragraph : text.split(u'\n', Qt::SkipEmptyParts)) {
        QString line;
        double used = 0;
        QStringView previous;
        for (QStringView character : Characters(paragraph)) {
            double width = measure.Ems(character);
            if (!previous.isEmpty() &&
                TextMeasure::IsFullWidth(previous) != TextMeasure::IsFullWidth(character))
                width += kScriptSpace;
            if (!line.isEmpty() && used + width > ems) {
                QString carried;
                if (MayNotStartLine(character) && line.size() > 1 && !line.back().isLowSurrogate() &&
                    !line.back().isMark() && measure.Ems(QStringView(line).last(1)) + width <= ems) {
                    carried = line.back();
                    line.chop(1);
                }
                lines.append(line);
                line = carried;
                used = carried.isEmpty() ? 0 : measure.Ems(carried);
                width = measure.Ems(character);
            }
            line += character;
            used += width;
            previous = character;
        }
        if (!line.isEmpty())
            lines.append(line);
    }
    return lines;
}

QString Joined(const QList<QStringView>& characters, qsizetype from, qsizetype count)
{
    QString text;
    for (qsizetype i = from; i < from + count; ++i)
        text += characters[i];
    return text;
}

}  // namespace

FittedText FitTextInBox(const QString& text, const QString& face, const QSizeF& boxMm, double margin,
                        double largest, double smallest, TextCut cut)
{
    const TextMeasure measure(face);
    const double pitch = measure.LinePitch();
    QString flat = text;
    flat.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    const double width = std::max(boxMm.width() - 2 * margin, 0.0);
    const double height = std::max(boxMm.height() - 2 * margin, 0.0);
    smallest = std::min(smallest, largest);
    // Whole half points from the largest size down.
    for (double points = largest; points >= smallest - 1e-9; points -= 0.5) {
        const double em = points * kMmPerPoint;
        const QStringList lines = WrapLines(flat, measure, width / em);
        if (lines.size() * pitch * em <= height + 1e-9)
            return {lines.join(u'\n'), points};
    }
    // At the smallest size characters go, from the end or from the middle, until the rest and the
    // ellipsis that stands for them fill no more lines than the box holds.
    const double em = smallest * kMmPerPoint;
    const qsizetype kept = std::max<qsizetype>(1, qsizetype(std::floor(height / (pitch * em) + 1e-9)));
    const QList<QStringView> characters = Characters(flat);
    const qsizetype n = characters.size();
    const auto shortened = [&](qsizetype removed) {
        const qsizetype head = cut == TextCut::End ? n - removed : (n - removed) * 2 / 5;
        const qsizetype tail = n - removed - head;
        return WrapLines(
            Joined(characters, 0, head).trimmed() + kEllipsis + Joined(characters, n - tail, tail).trimmed(),
            measure, width / em);
    };
    // Fewer characters never take more lines: the fewest to leave out are found by halving.
    qsizetype low = 1, high = n;
    while (low < high) {
        const qsizetype mid = (low + high) / 2;
        if (shortened(mid).size() <= kept)
            high = mid;
        else
            low = mid + 1;
    }
    const QStringList lines = shortened(low);
    return {lines.join(u'\n'), smallest};
}

FittedText FitTextInCell(const QString& text, const QString& face, const QSizeF& boxMm, double margin,
                         double largest, double smallest, TextCut cut)
{
    const TextMeasure measure(face);
    QString flat = text;
    flat.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    const double width = std::max(boxMm.width() - 2 * margin, 0.0);
    smallest = std::min(smallest, largest);
    if (!flat.trimmed().contains(u'\n')) {
        // One line first, shrunk: a title or a name reads best whole on its line.
        for (double points = largest; points >= smallest - 1e-9; points -= 0.5) {
            const QStringList lines = WrapLines(flat, measure, width / (points * kMmPerPoint));
            if (lines.size() <= 1)
                return {lines.join(u'\n'), points};
        }
    }
    return FitTextInBox(text, face, boxMm, margin, largest, smallest, cut);
}
