/*
 * Reads track logs from a CP932-encoded CSV file into LocusTrack records. ReadIchimillCsv opens
 * and bounds the file. ReadIchimillCsvBytes splits it into lines, requires the header on the first
 * line, and passes each later line to ParseIchimillLine, which applies the columns and acceptance
 * flags of IchimillLoaderParams. Points of one terminal are thinned by KeepTrackPoint and gathered
 * into a working track that CloseTrack ends on a closing status and at the end of the file.
 */
#include "model/IchimillCsv.h"

#include <QFile>
#include <QStringList>
#include <cmath>
#include <cstdlib>

#include "fe/BoundedRead.h"
#include "fe/Cp932.h"
#include "fe/FileOpen.h"
#include "fe/NumberText.h"
#include "fe/SimpleDate.h"
#include "fe/TextUtil.h"

namespace {

constexpr int kStatusCloseTrack = 34;

// Reads the run of digits at `pos` (at most nine, so the value fits), moving past it. False when
// there is no digit or the run is longer.
bool ReadDigits(QStringView text, qsizetype& pos, int& value)
{
    const qsizetype start = pos;
    value = 0;
    while (pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9') {
        // With nine digits at most the value stays below 1,000,000,000 and fits an int. A tenth
        // digit fails the whole run, as in "1234567890".
        if (pos - start >= 9)
            return false;
        value = value * 10 + (text[pos].unicode() - u'0');
        ++pos;
    }
    return pos > start;
}

void SkipRun(QStringView text, qsizetype& pos, char16_t c)
{
    // Any count of the character is skipped, none included. So a doubled separator passes, and a
    // missing one merges two numbers into one run.
    while (pos < text.size() && text[pos] == c)
        ++pos;
}

// The field trimmed of double quotes at both ends. The fields are views of the line: a file holds up to
// millions of lines, and copying each field of each line into a text of its own cost most of the reading.
QStringView Field(const QList<QStringView>& fields, int column)
{
    if (column < 0 || column >= fields.size())
        return {};
    return fe::TrimChar(fields[column], u'"');
}

enum class ModeVerdict
{
    Refused,
    Accepted
};

ModeVerdict JudgeMode(QStringView mode, const IchimillLoaderParams& params)
{
    const auto accept = [](std::uint8_t flag) { return flag ? ModeVerdict::Accepted : ModeVerdict::Refused; };
    if (mode == u"単独測位" || mode == u"Single")
        return accept(params.acceptSingle);
    if (mode == u"DGPS")
        return accept(params.acceptDgps);
    if (mode == u"RTK fix")
        return accept(params.acceptRtkFix);
    if (mode == u"RTK float")
        return accept(params.acceptRtkFloat);
    return ModeVerdict::Refused;  // "未測位", "Error" and anything unknown
}

// A finite number at the start of the field.
bool ReadNumber(QStringView field, double& value)
{
    // Infinity and NaN are refused, so every stored coordinate and elevation is finite.
    return fe::ScanDouble(field, value) && std::isfinite(value);
}

// Appends the working track when it has points and starts it again (the terminal ID stays). False when
// that would make more than kMaxIchimillTracks tracks.
bool CloseTrack(LocusTrack& working, std::vector<LocusTrack>& out)
{
    // An empty working track is not counted, so consecutive closing lines make no empty tracks.
    if (working.points.empty())
        return true;
    if (out.size() >= static_cast<size_t>(kMaxIchimillTracks))
        return false;
    working.UpdateBounds();
    out.push_back(working);
    working.Reset();
    return true;
}

}  // namespace

bool IsCalendarMoment(const fe::SimpleDate& d, const fe::SimpleTime& t)
{
    return fe::IsCalendarDate(d.year, d.month, d.day) && t.hour >= 0 && t.hour <= 23 && t.minute >= 0 &&
           t.minute <= 59 && t.second >= 0 && t.second <= 59;
}

bool IsIchimillHeader(QStringView line, const IchimillLoaderParams& params)
{
    const QStringList fields = line.toString().split(u',');
    // The first field must be the quoted name itself, with its quotes.
    return fields.size() >= params.minimumColumns && fields.front() == QStringLiteral("\"端末ID\"");
}

bool ParseIchimillDateTime(QStringView text, fe::SimpleDate& date, fe::SimpleTime& time)
{
    qsizetype pos = 0;
    fe::SimpleDate d;
    fe::SimpleTime t;
    if (!ReadDigits(text, pos, d.year))
        return false;
    SkipRun(text, pos, u'-');
    if (!ReadDigits(text, pos, d.month))
        return false;
    SkipRun(text, pos, u'-');
    if (!ReadDigits(text, pos, d.day))
        return false;
    SkipRun(text, pos, u' ');
    if (!ReadDigits(text, pos, t.hour))
        return false;
    SkipRun(text, pos, u':');
    if (!ReadDigits(text, pos, t.minute))
        return false;
    SkipRun(text, pos, u':');
    if (!ReadDigits(text, pos, t.second))
        return false;
    // The outputs are written only for a valid moment, so a failure leaves them as they were.
    if (!IsCalendarMoment(d, t))
        return false;
    date = d;
    time = t;
    return true;
}

IchimillLine ParseIchimillLine(QStringView line, const IchimillLoaderParams& params)
{
    IchimillLine result;
    const QList<QStringView> fields = line.split(u',');
    if (fields.size() < params.minimumColumns)
        return result;
    // The mode is judged before the status, so a line of a refused mode cannot close the track.
    if (JudgeMode(Field(fields, params.columnMode), params) == ModeVerdict::Refused)
        return result;

    int status = 0;
    // A status that reads as a number other than 4 or 42 makes the line no point, and only 34 also
    // closes the track. A status field that is not a number lets the line on as a point.
    if (fe::ScanInt(Field(fields, params.columnStatus), status) && status != 4 && status != 42) {
        result.closesTrack = status == kStatusCloseTrack;
        return result;
    }

    result.terminalId = Field(fields, params.columnTerminalId).toString();
    LocusPoint& point = result.point;
    if (!ParseIchimillDateTime(Field(fields, params.columnDateTime), point.date, point.time)) {
        result.badDateTime = true;
        return result;
    }
    double latitude = 0.0;
    double longitude = 0.0;
    if (!ReadNumber(Field(fields, params.columnLatitude), latitude) ||
        !ReadNumber(Field(fields, params.columnLongitude), longitude) ||
        !ReadNumber(Field(fields, params.columnThirdValue), point.elevation)) {
        return result;
    }
    // Coordinates out of range are refused like unreadable ones: the line is not accepted and not
    // marked as a bad date.
    if (std::fabs(latitude) > 90.0 || std::fabs(longitude) > 180.0)
        return result;
    point.position = fe::geo::GeoPoint(longitude, latitude);
    result.accepted = true;
    return result;
}

bool KeepTrackPoint(const LocusPoint& last, const LocusPoint& candidate, const IchimillLoaderParams& params)
{
    const double dLat = std::fabs(candidate.position.latitude - last.position.latitude);
    const double dLon = std::fabs(candidate.position.longitude - last.position.longitude);
    // Each axis is compared on its own, in degrees. A jump of maximumJump or more in either axis
    // is always kept, whatever the time.
    if (dLat >= params.maximumJump || dLon >= params.maximumJump)
        return true;
    if (dLat < params.minimumDistance && dLon < params.minimumDistance)
        return false;
    // Between those bounds the time decides. With minimumDistance 0.0001, maximumJump 0.01 and
    // thinningInterval 5, a move of 0.001 three seconds after the last kept point is dropped, and
    // the same move five seconds after it is kept.
    const std::int64_t seconds = fe::SecondsBetween(last.date, last.time, candidate.date, candidate.time);
    return seconds >= static_cast<std::int64_t>(params.thinningInterval);
}

IchimillReadResult ReadIchimillCsvBytes(const QByteArray& bytes, const IchimillLoaderParams& params,
                                        std::vector<LocusTrack>& tracks)
{
    IchimillReadResult result;
    // This also catches the extra byte that ReadIchimillCsv reads from a file that grew.
    if (bytes.size() > kMaxIchimillFileBytes) {
        result.status = IchimillReadStatus::TooLarge;
        return result;
    }
    // A NUL byte marks the file as not text, and it is refused before any line is decoded.
    if (bytes.contains('\0')) {
        result.status = IchimillReadStatus::NotText;
        return result;
    }

    std::vector<LocusTrack> added;
    fe::Cp932Decoder decoder;  // one for every line of the file
    LocusTrack working;
    std::int64_t keptPoints = 0;
    bool headerSeen = false;
    qsizetype start = 0;
    qsizetype lineNumber = 0;
    while (start < bytes.size()) {
        ++lineNumber;
        // Lines end at LF. A last line without one runs to the end of the bytes, and a CR before
        // the LF is dropped below.
        qsizetype end = bytes.indexOf('\n', start);
        const qsizetype next = end < 0 ? bytes.size() : end + 1;
        if (end < 0)
            end = bytes.size();
        QByteArrayView raw(bytes.constData() + start, end - start);
        start = next;
        if (raw.endsWith('\r'))
            raw.chop(1);

        // An over-long line is not decoded at all. It counts as a refused line, or as no track
        // file when it is the first line.
        bool decoded = raw.size() <= kMaxIchimillLineBytes;
        const QString line = decoded ? decoder.Decode(raw, &decoded) : QString();
        // Only the first line may be the header. A file whose first line is anything else, even a
        // blank line, is refused.
        if (!headerSeen) {
            if (!decoded || !IsIchimillHeader(line, params)) {
                result.status = IchimillReadStatus::NotTrackFile;
                return result;
            }
            headerSeen = true;
            continue;
        }
        // Blank lines after the header are skipped and not counted as refused.
        if (raw.isEmpty())
            continue;
        const IchimillLine parsed = decoded ? ParseIchimillLine(line, params) : IchimillLine();
        // The close is handled before the acceptance test, since a closing line is never accepted
        // as a point.
        if (parsed.closesTrack && !CloseTrack(working, added)) {
            result.status = IchimillReadStatus::TooManyTracks;
            return result;
        }
        if (!parsed.accepted) {
            ++result.linesRefused;
            // lineNumber starts at 1, so 0 means no bad date has been seen yet. Only the first bad
            // line is split again to keep its text.
            if (parsed.badDateTime && result.firstBadDateLine == 0) {
                result.firstBadDateLine = lineNumber;
                result.firstBadDate = Field(QStringView(line).split(u','), params.columnDateTime).toString();
            }
            continue;
        }
        // The first accepted line fixes the terminal. Lines of any other terminal are then skipped
        // without being counted as refused.
        if (working.terminalId.isEmpty()) {
            working.terminalId = parsed.terminalId;
        } else if (parsed.terminalId != working.terminalId) {
            continue;
        }
        // Thinning compares with the last kept point, not with the last line read.
        if (!working.points.empty() && !KeepTrackPoint(working.points.back(), parsed.point, params))
            continue;
        // The bound counts kept points over all tracks of the file, and going past it refuses the
        // whole file.
        if (++keptPoints > kMaxIchimillPoints) {
            result.status = IchimillReadStatus::TooManyPoints;
            return result;
        }
        working.points.push_back(parsed.point);
    }
    if (!headerSeen) {
        result.status = IchimillReadStatus::NotTrackFile;
        return result;
    }
    // The last working track is closed even without a closing line.
    if (!CloseTrack(working, added)) {
        result.status = IchimillReadStatus::TooManyTracks;
        return result;
    }
    result.tracksAdded = static_cast<int>(added.size());
    // The tracks are moved in only here, so every refusal above leaves the caller's vector
    // untouched.
    tracks.insert(tracks.end(), std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
    return result;
}

IchimillReadResult ReadIchimillCsv(const QString& path, const IchimillLoaderParams& params,
                                   std::vector<LocusTrack>& tracks)
{
    IchimillReadResult result;
    // Only a regular file, opened without waiting: a FIFO picked as a track is refused, never waited on.
    QFile file;
    if (!fe::OpenForReading(file, path)) {
        result.status = IchimillReadStatus::CannotOpen;
        return result;
    }
    // The size is checked before reading, so an oversized file is never read into memory.
    if (file.size() > kMaxIchimillFileBytes) {
        result.status = IchimillReadStatus::TooLarge;
        return result;
    }
    // Reads one byte past the bound, so that a file that grew since its size was taken is refused too.
    const QByteArray bytes = fe::ReadUpTo(file, kMaxIchimillFileBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        result.status = IchimillReadStatus::CannotOpen;
        return result;
    }
    return ReadIchimillCsvBytes(bytes, params, tracks);
}
