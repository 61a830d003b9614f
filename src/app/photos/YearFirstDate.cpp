/*
 * Parses dates written year first and times written hour:minute:second, with a cursor `at` passed
 * by reference through small helpers. The helpers skip blanks, read a bounded run of ASCII digits
 * and take one separator. Each parser fails on any text left over, then lets QDate or QTime reject
 * values that do not exist. The rest formats a date back year first, keeps typed text only when it
 * reads, and builds the messages shown when it does not.
 */
#include "app/photos/YearFirstDate.h"

namespace app {
namespace {

bool IsBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QChar(0x3000) || c == QLatin1Char('\t');
}

void SkipBlanks(const QString& text, qsizetype& at)
{
    while (at < text.size() && IsBlank(text[at]))
        ++at;
}

// Reads 1 to `most` ASCII digits at `at`; -1 when there are none or more than `most`.
int ReadNumber(const QString& text, qsizetype& at, int fewest, int most)
{
    int value = 0;
    int digits = 0;
    while (at < text.size() && text[at] >= QLatin1Char('0') && text[at] <= QLatin1Char('9')) {
        if (++digits > most)
            return -1;
        value = value * 10 + (text[at].unicode() - '0');
        ++at;
    }
    // Too few digits also fail: the year reads with fewest 4, so "23/4/5" gives -1. Since `most`
    // is 4 at any call, `value` cannot overflow.
    return digits >= fewest ? value : -1;
}

bool ReadSeparator(const QString& text, qsizetype& at, const QString& separators)
{
    // Blanks may stand on both sides of the separator, so "2023 / 4 / 5" reads like "2023/4/5".
    SkipBlanks(text, at);
    if (at < text.size() && separators.contains(text[at])) {
        ++at;
        SkipBlanks(text, at);
        return true;
    }
    return false;
}

}  // namespace

std::optional<QDate> ParseYearFirstDate(const QString& text)
{
    const QString separators = QStringLiteral("/-.:");
    qsizetype at = 0;
    SkipBlanks(text, at);
    const int year = ReadNumber(text, at, 4, 4);
    // A year below 1 catches both a failed read (-1) and the year 0000.
    if (year < 1 || !ReadSeparator(text, at, separators + QChar(0x5E74)))  // 年
        return std::nullopt;
    const int month = ReadNumber(text, at, 1, 2);
    if (month < 0 || !ReadSeparator(text, at, separators + QChar(0x6708)))  // 月
        return std::nullopt;
    const int day = ReadNumber(text, at, 1, 2);
    // Only a failed read is caught here; month 0, month 13 or day 0 are left to QDate's validity
    // check.
    if (day < 0)
        return std::nullopt;
    SkipBlanks(text, at);
    // The closing 日 is optional and taken at most once.
    if (at < text.size() && text[at] == QChar(0x65E5))  // 日
        ++at;
    SkipBlanks(text, at);
    // Anything still left, such as "2023/04/05 12:00", makes the whole text fail.
    if (at != text.size())
        return std::nullopt;
    // QDate knows month lengths and leap years: "2023/02/30" and "2023/13/01" both fail here,
    // "2024/02/29" passes.
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QTime> ParseShotTime(const QString& text)
{
    const QString colon = QStringLiteral(":");
    qsizetype at = 0;
    SkipBlanks(text, at);
    const int hour = ReadNumber(text, at, 1, 2);
    if (hour < 0 || !ReadSeparator(text, at, colon))
        return std::nullopt;
    const int minute = ReadNumber(text, at, 1, 2);
    if (minute < 0 || !ReadSeparator(text, at, colon))
        return std::nullopt;
    const int second = ReadNumber(text, at, 1, 2);
    if (second < 0)
        return std::nullopt;
    SkipBlanks(text, at);
    // QTime::isValid rejects hour 24 and minute or second 60.
    if (at != text.size() || !QTime::isValid(hour, minute, second))
        return std::nullopt;
    return QTime(hour, minute, second);
}

QString YearFirstText(const QDate& date)
{
    // Zero padding turns a date read from "2023-4-5" into "2023/04/05".
    return QString::asprintf("%04d/%02d/%02d", date.year(), date.month(), date.day());
}

QString KeptDateText(const QString& typed)
{
    // The text is kept as typed, not rewritten: "2023-4-5" stays "2023-4-5".
    return ParseYearFirstDate(typed) ? typed : QString();
}

QString UnreadDateMessage(const QString& field)
{
    return field +
           QStringLiteral("が正しくありません。\n\n（2023/04/05 のように年/月/日の順で入力してください。）");
}

QString UnreadTimeMessage()
{
    return QStringLiteral(
        "撮影時刻が正しくありません。\n\n（09:05:30 のように時:分:秒で入力してください。）");
}

}  // namespace app
