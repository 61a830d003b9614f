/*
 * Builds the EXIF fields written into a photo file from its record, copying the position and
 * direction, joining the date and time into one text and turning the rotation into an orientation
 * code. ExifBatchMessage turns a batch write's counts into the text shown at its end.
 */
#include "app/frame/PhotoExifWrite.h"

#include "app/photos/YearFirstDate.h"
#include "fe/SimpleDate.h"
#include "fe/img/ExifInfo.h"
#include "model/PhotoRecord.h"

namespace app {

QString ExifDateTimeText(const QString& date, const QString& time)
{
    fe::SimpleDate day;
    // A date that parses is padded to four, two and two digits with colons between; one that does
    // not is kept as it was typed.
    QString text = day.Parse(date) ? QStringLiteral("%1:%2:%3")
                                         .arg(day.year, 4, 10, QLatin1Char('0'))
                                         .arg(day.month, 2, 10, QLatin1Char('0'))
                                         .arg(day.day, 2, 10, QLatin1Char('0'))
                                   : date;
    // The space goes in only after a non-empty date part, so a time alone has no leading space.
    if (!text.isEmpty())
        text += QLatin1Char(' ');
    // Only a time of day goes into the tag: "99:99:99" or a time with words after it is left out.
    if (const std::optional<QTime> moment = ParseShotTime(time))
        text += moment->toString(QStringLiteral("HH:mm:ss"));
    return text;
}

std::int16_t ExifOrientationOf(std::int32_t rotation)
{
    // Any rotation other than 90, 180 or 270, including 0, gives -1.
    switch (rotation) {
        case 90:
            return 8;
        case 180:
            return 3;
        case 270:
            return 6;
        default:
            return -1;
    }
}

ExifInfo ExifOfPhoto(const PhotoRecord& photo)
{
    ExifInfo exif;
    exif.m_longitude = photo.position.longitude;
    exif.m_latitude = photo.position.latitude;
    exif.m_direction = photo.direction;
    exif.m_dateTime = ExifDateTimeText(photo.date, photo.time);
    exif.m_orientation = ExifOrientationOf(photo.rotation);
    return exif;
}

QString ExifBatchMessage(const ExifBatchResult& result)
{
    QString text;
    if (result.cancelled) {
        // The photos not handled are those neither written nor failed: 10 photos with 4 written
        // and 1 failed leave 5.
        text = QStringLiteral("書き込みが中断されました。\n完了： %1 件 / 未処理： %2件")
                   .arg(result.written)
                   .arg(result.photos - result.written - result.failed);
    } else {
        text = result.failed == 0 ? QStringLiteral("書き込みが完了しました。")
                                  : QStringLiteral("%1枚の写真のうち %2枚に書き込みました。")
                                        .arg(result.photos)
                                        .arg(result.written);
    }
    // The failed count is added after either message, cancelled or not.
    if (result.failed > 0)
        text += QStringLiteral("\n書き込めなかった写真： %1 件").arg(result.failed);
    return text;
}

}  // namespace app
