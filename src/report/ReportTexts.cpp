/*
 * Converts between column numbers, column letters and cell references, and builds the texts the
 * reports put into cells: shot date and time, wrapped comment lines, damage summaries, labels,
 * file name parts and sheet names. Each function stands alone and keeps no state.
 * SheetNameFromTitle needs the names already used in the workbook, so callers collect them as
 * sheets are added.
 */
#include "report/ReportTexts.h"

#include <algorithm>

#include "fe/TextUtil.h"

// Counts from 1 with no zero digit, so 28 gives n=28 → 'B', then n=1 → 'A', making "AB". A column
// of 0 or less gives an empty string.
QString ColumnLettersFromNumber(int column)
{
    QString letters;
    for (int n = column; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    return letters;
}

// Only the first run of letters counts, upper-cased; anything before it is skipped, so "$b$7"
// gives "B".
QString ColumnLettersOfCell(const QString& reference)
{
    QString letters;
    for (const QChar c : reference) {
        const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
        if (letter)
            letters += c.toUpper();
        else if (!letters.isEmpty())
            break;
    }
    return letters;
}

// Reads the letters with A as 1, so "AB7" gives 1·26+2 = 28. A reference without letters, or one
// past a million, gives 0.
int ColumnNumberFromCell(const QString& reference)
{
    int column = 0;
    for (const QChar c : ColumnLettersOfCell(reference)) {
        column = column * 26 + (c.unicode() - u'A' + 1);
        if (column > 1'000'000)
            return 0;
    }
    return column;
}

// Adds up every run of digits, each run and the total capped at 100,000,000; "B48" gives 48.
int RowNumberFromCell(const QString& reference)
{
    long long sum = 0, run = 0;
    for (const QChar c : reference) {
        if (c >= u'0' && c <= u'9') {
            run = std::min(run * 10 + (c.unicode() - u'0'), 100'000'000LL);
        } else {
            sum += run;
            run = 0;
        }
    }
    return int(std::min(sum + run, 100'000'000LL));
}

QString CellReference(int column, int row)
{
    return ColumnLettersFromNumber(column) + QString::number(row);
}

QString ShotDateTimeText(const QString& date, const QString& time, int format)
{
    // The space goes between the parts only when both date and time are present.
    const QString blank = !date.isEmpty() && !time.isEmpty() ? QStringLiteral(" ") : QString();
    switch (format) {
    case 0:
        return QString();
    case 2: {
        QString shown = time;
        // Format 2 drops the seconds only when the time has two colons: "10:15:30" becomes
        // "10:15", while "10:15" is kept as it is.
        if (time.count(u':') == 2)
            shown = time.left(time.lastIndexOf(u':'));
        return date + blank + shown;
    }
    case 3:
        return date + blank + time;
    default:
        return date;
    }
}

namespace {

QString TrimCarriageReturns(const QString& line)
{
    return fe::TrimChar(line, u'\r');
}

// A cut before position `at` would split a character: the second half of a surrogate pair or a combining
// mark follows.
bool SplitsCharacter(const QString& text, int at)
{
    // A cut at either end of the text never splits anything.
    if (at <= 0 || at >= text.size())
        return false;
    const QChar c = text.at(at);
    return c.isLowSurrogate() || c.category() == QChar::Mark_NonSpacing ||
           c.category() == QChar::Mark_Enclosing || c.category() == QChar::Mark_SpacingCombining;
}

}  // namespace

// Blank lines are dropped, and every other line is broken into pieces whose display width is at
// most `width`.
QStringList WrapCommentLines(const QStringList& lines, int width)
{
    QStringList out;
    for (const QString& raw : lines) {
        QString rest = TrimCarriageReturns(raw);
        if (rest.isEmpty())
            continue;
        while (!rest.isEmpty()) {
            QList<int> widths;
            if (fe::GetDisplayWidth(rest, &widths) <= width) {
                out.append(rest);
                break;
            }
            // Takes characters while the next still fits: with a width of 4 and widths 2, 2, 2,
            // the cut falls at 2.
            int cut = 0, sum = 0;
            while (cut < widths.size() && sum + widths[cut] <= width)
                sum += widths[cut++];
            // Steps back so that a low surrogate or combining mark stays with the character before
            // it.
            while (SplitsCharacter(rest, cut))
                --cut;
            // A width too small for even one character still moves on by whole characters.
            if (cut == 0) {
                cut = 1;
                while (SplitsCharacter(rest, cut))
                    ++cut;
            }
            out.append(rest.left(cut));
            rest = rest.mid(cut);
        }
    }
    return out;
}

// Keeps the first three non-empty lines and ignores the rest.
QStringList DamageSummaryLines(const QString& text)
{
    QStringList out;
    for (const QString& piece : fe::SplitText(text, u'\n')) {
        const QString line = TrimCarriageReturns(piece);
        if (line.isEmpty())
            continue;
        out.append(line);
        if (out.size() == 3)
            break;
    }
    return out;
}

QString WithFullWidthColon(const QString& label)
{
    // A label that already contains a full-width colon anywhere is left unchanged.
    return label.contains(u'：') ? label : label + u'：';
}

QString FileNamePart(const QString& text)
{
    QString part = text;
    for (QChar& c : part) {
        // Slashes and NUL become underscores, so the text cannot add path parts to a file name.
        if (c == u'/' || c == u'\\' || c == QChar(0))
            c = u'_';
    }
    return part;
}

namespace {

constexpr int kSheetNameUnits = 31;

QString TrimSheetNameEnds(QString name)
{
    // Excel sheet names may not begin or end with an apostrophe, so apostrophes are trimmed along
    // with spaces.
    const auto trimmed = [](QChar c) { return c.isSpace() || c == u'\''; };
    while (!name.isEmpty() && trimmed(name.front()))
        name.remove(0, 1);
    while (!name.isEmpty() && trimmed(name.back()))
        name.chop(1);
    return name;
}

bool SheetNameTaken(const QString& name, const QStringList& taken)
{
    // Excel reserves "History" as a sheet name; like the names already taken, it is compared
    // without case.
    return name.compare(QStringLiteral("History"), Qt::CaseInsensitive) == 0 ||
           taken.contains(name, Qt::CaseInsensitive);
}

}  // namespace

QString SheetNameFromTitle(const QString& title, const QStringList& taken, const QString& fallback)
{
    QString name;
    for (qsizetype i = 0; i < title.size(); ++i) {
        const QChar c = title[i];
        // A whole surrogate pair is kept, while a lone surrogate, a control character, U+FFFE and
        // U+FFFF are dropped.
        if (c.isHighSurrogate() && i + 1 < title.size() && title[i + 1].isLowSurrogate()) {
            name += c;
            name += title[++i];
        } else if (c == u'\n' || c == u'\r' || c == u'\t') {
            name += u' ';
        } else if (c.isSurrogate() || c.category() == QChar::Other_Control || c.unicode() >= 0xFFFE) {
            continue;
        } else {
            name += QStringView(u"[]:*?/\\").contains(c) ? u'_' : c;
        }
    }
    // The first trim keeps leading spaces from using up the 31 units; the second removes a space
    // that the cut leaves at the end.
    name = TrimSheetNameEnds(fe::LeftWholeCharacters(TrimSheetNameEnds(name), kSheetNameUnits));
    if (name.isEmpty())
        name = fallback;
    if (!SheetNameTaken(name, taken))
        return name;
    // One of the first taken.size() + 1 numbers is free.
    for (int n = 2;; ++n) {
        const QString suffix = QStringLiteral(" (%1)").arg(n);
        // The base is shortened so that base and suffix fit in 31 units: with " (2)", 27 units of
        // the name remain.
        const QString candidate =
            TrimSheetNameEnds(fe::LeftWholeCharacters(name, kSheetNameUnits - int(suffix.size()))) + suffix;
        if (!SheetNameTaken(candidate, taken))
            return candidate;
    }
}
