/*
 * Writes a project file in the newest format, in sections: magic text and version, location maps,
 * photos, header labels and values, output options, import settings, tracks, site maps and site
 * map zone. The order of every write is the record layout the reader takes field by field, so
 * moving or dropping one write shifts every later field. A write failure inside a placed record,
 * an item text or a reservoir photo row makes its helper return false. WriteMapList turns that
 * false into SectionFailed, and the top-level writer reports it as kProjectSaveFailed. Any other
 * fe::Failure becomes kProjectFileException. The path overload opens the writer, closes it only
 * after success, and explains any failure through SaveFailureReason.
 */
#include "model/ProjectFileWriter.h"

#include "fe/FailureReason.h"
#include "fe/File.h"
#include "fe/ListedItems.h"
#include "model/Project.h"
#include "model/ProjectFileFormat.h"
#include "model/ProjectResult.h"
#include "model/ProjectTexts.h"

namespace {

// Thrown inside the writer when a section reports failure: the remaining sections are not written.
struct SectionFailed
{
};

// Writes one record: the photo id; nine doubles (position, direction, frame x0, x1, y0, y1, label
// offset x and y); the number; then the comment and number text. A failed write leaves as
// fe::Failure and is caught by WritePlacedList.
void WritePlacedRecord(fe::FileWB& out, const PlacedPhoto& entry)
{
    out.writeBinInt32(entry.photoId);
    for (double value : {entry.x, entry.y, entry.direction, entry.frame.x0, entry.frame.x1, entry.frame.y0,
                         entry.frame.y1, entry.labelOffset.x, entry.labelOffset.y}) {
        out.writeBinDouble(value);
    }
    out.writeBinInt32(entry.number);
    out << entry.comment << entry.numberText;
}

// False when a placed record could not be written.
bool WritePlacedList(fe::FileWB& out, const PlacedPhotoList& list)
{
    // The count comes before the records so the reader knows how many to take.
    out.writeBinInt32(static_cast<std::int32_t>(list.entries.size()));
    for (const PlacedPhoto& entry : list.entries) {
        // Only record writes are guarded here. A failure while writing the count, prefix, suffix
        // or first number escapes as fe::Failure, which the top-level writer reports as
        // kProjectFileException rather than a failed section.
        try {
            WritePlacedRecord(out, entry);
        } catch (const fe::Failure&) {
            return false;
        }
    }
    out << list.prefix << list.suffix;
    out.writeBinInt32(list.firstNumber);
    return true;
}

// False when an item text could not be written.
bool WriteItemTexts(fe::FileWB& out, const MapItemTexts& names, const MapItemTexts& values)
{
    // No count is written: every name text comes first, then every value text.
    try {
        for (const QString& text : names.texts) {
            out << text;
        }
        for (const QString& text : values.texts) {
            out << text;
        }
    } catch (const fe::Failure&) {
        return false;
    }
    return true;
}

// False when a photo row could not be written.
bool WriteReservoirSheet(fe::FileWB& out, const ReservoirSheet& sheet)
{
    // Each item writes its table index, picture file, rotation and row count, then its rows as id
    // and description pairs. The include-in-book byte comes after all items.
    out << sheet.reservoirId << sheet.reservoirName << sheet.surveyDate;
    out.writeBinInt32(static_cast<std::int32_t>(sheet.items.size()));
    for (const ReservoirItem& item : sheet.items) {
        out.writeBinInt32(item.tableIndex);
        out << item.pictureFile;
        out.writeBinInt32(item.pictureRotation);
        out.writeBinInt32(static_cast<std::int32_t>(item.photoRows.size()));
        for (const ReservoirPhotoRef& row : item.photoRows) {
            try {
                out.writeBinInt32(row.photoId);
                out << row.description;
            } catch (const fe::Failure&) {
                return false;
            }
        }
    }
    out.writeBinByte(sheet.includeInBook);
    return true;
}

// False when a placed record, an item text or a reservoir photo row could not be written.
bool WriteMap(fe::FileWB& out, const LocationMap& map)
{
    // Six int32 values in this order: id, kind, picture format, zone, picture width, picture
    // height. They are followed by the eight reference doubles, with the picture points before the
    // plane points.
    for (std::int32_t value :
         {map.id, map.kind, map.pictureFormat, map.zone, map.pictureWidth, map.pictureHeight}) {
        out.writeBinInt32(value);
    }
    const MapReference& ref = map.reference;
    for (double value : {ref.picture1.x, ref.picture1.y, ref.picture2.x, ref.picture2.y, ref.plane1.x,
                         ref.plane1.y, ref.plane2.x, ref.plane2.y}) {
        out.writeBinDouble(value);
    }
    out << map.sourcePictureName;
    const Rect2& rectA = map.frame.rectA;
    // The box is stored east first: x1, x0, y0, y1.
    for (double value :
         {rectA.x0, rectA.x1, rectA.y0, rectA.y1, map.box.x1, map.box.x0, map.box.y0, map.box.y1}) {
        out.writeBinDouble(value);
    }
    out.writeBinInt32(map.tileZoom);
    // Each flag is one byte; the reserved fields keep their place in the layout.
    out.writeBinByte(map.outputFlag).writeBinByte(map.outputFlagCopy);
    out.writeBinInt32(map.reservedA).writeBinByte(map.reservedB);
    out.writeBinInt32(map.reservedC).writeBinInt32(map.reservedD);
    out << map.name;
    // Short-circuit: when the placed list fails, the item texts are not written and the map fails
    // at once.
    if (!WritePlacedList(out, map.photos) || !WriteItemTexts(out, map.itemNames, map.itemValues)) {
        return false;
    }
    const MapOverlayLayout& overlay = map.overlay;
    out.writeBinDouble(overlay.northArrowX)
        .writeBinDouble(overlay.northArrowY)
        .writeBinDouble(overlay.northArrowAngle);
    out.writeBinByte(overlay.showNorthArrow);
    out.writeBinDouble(overlay.scaleBarX)
        .writeBinDouble(overlay.scaleBarY)
        .writeBinByte(overlay.showScaleBar);
    out.writeBinDouble(map.frame.angle).writeBinByte(map.cadOutputFlag);
    // The reservoir sheet sits between the frame angle and the callout fields, so it is written in
    // the middle of the map record.
    if (!WriteReservoirSheet(out, map.reservoir)) {
        return false;
    }
    out.writeBinByte(map.showCallout);
    out.writeBinDouble(map.calloutAnchor.latitude).writeBinDouble(map.calloutAnchor.longitude);
    out << map.locationText;
    // The comment lines are stored as a count followed by one text per line.
    out.writeBinInt32(static_cast<std::int32_t>(map.commentLines.size()));
    for (const QString& line : map.commentLines) {
        out << line;
    }
    return true;
}

void WriteMapList(fe::FileWB& out, const LocationMapList& list)
{
    // The id and number counters come before the maps, so a reader restores them before adding any
    // map.
    out.writeBinInt32(list.nextId).writeBinInt32(list.nextNumber);
    out.writeBinInt32(static_cast<std::int32_t>(list.maps.size()));
    for (const LocationMap& map : list.maps) {
        if (!WriteMap(out, map)) {
            // Turns the first map that fails into a jump out of the whole write, so no later
            // section is written.
            throw SectionFailed();
        }
    }
}

void WritePhotos(fe::FileWB& out, const PhotoList& list)
{
    // The next id and the photo count come first. Each photo then writes id, latitude, longitude,
    // direction, date, time, source name and rotation.
    out.writeBinInt32(list.nextId).writeBinInt32(static_cast<std::int32_t>(list.photos.size()));
    for (const PhotoRecord& photo : list.photos) {
        out.writeBinInt32(photo.id);
        out.writeBinDouble(photo.position.latitude).writeBinDouble(photo.position.longitude);
        out.writeBinDouble(photo.direction);
        out << photo.date << photo.time << photo.sourceName;
        out.writeBinInt32(photo.rotation);
    }
}

// Writes the texts with no count, in their stored order. It serves both the header labels and the
// header values.
void WriteHeader(fe::FileWB& out, const ReportHeader& header)
{
    for (const QString& text : header.texts) {
        out << text;
    }
}

void WriteOptions(fe::FileWB& out, const ReportOutputOptions& options)
{
    // The options alternate between int32 and one-byte fields. Each write's width must match the
    // reader's, or every later field is misread.
    out.writeBinInt32(options.outputKind).writeBinByte(options.coverLandscape);
    out.writeBinInt32(options.mapLayout).writeBinByte(options.placePhotos);
    out.writeBinInt32(options.ledgerLayout).writeBinInt32(options.shotTimeFormat);
    out.writeBinByte(options.optionsStored);
    out << options.fileNamePrefix;
    out.writeBinByte(options.splitWorkbook).writeBinInt32(options.pagesPerWorkbook);
    out.writeBinInt32(options.photoQuality).writeBinInt32(options.mapQuality);
    out.writeBinByte(options.outputCover).writeBinByte(options.outputMapSheets);
    out.writeBinByte(options.outputLedger).writeBinByte(options.outputPhotoList);
    out.writeBinByte(options.placePhotoComments).writeBinInt32(options.photoPlacement);
    out.writeBinByte(options.listOriginalFileName);
}

void WriteImportSettings(fe::FileWB& out, const PhotoImportSettings& settings)
{
    out.writeBinByte(settings.skipSameName).writeBinByte(settings.dateFilter);
    out << settings.fromDate << settings.toDate;
    out.writeBinByte(settings.takeDirection).writeBinByte(settings.alsoSameShotTime);
}

void WriteTracks(fe::FileWB& out, const std::vector<LocusTrack>& tracks)
{
    out.writeBinInt32(static_cast<std::int32_t>(tracks.size()));
    for (const LocusTrack& track : tracks) {
        out << track.terminalId;
        out.writeBinInt32(static_cast<std::int32_t>(track.points.size()));
        for (const LocusPoint& point : track.points) {
            out.writeBinDouble(point.position.latitude).writeBinDouble(point.position.longitude);
            out.writeBinDouble(point.elevation);
            for (std::int32_t value : {point.date.year, point.date.month, point.date.day, point.time.hour,
                                       point.time.minute, point.time.second}) {
                out.writeBinInt32(value);
            }
        }
    }
}

// Why the file could not be written, for the user: the fields too long for a record, else what the
// system said.
QString SaveFailureReason(const Project& project, const fe::FileWB& file)
{
    // Fields too long for a record are named before the system error is consulted. For example,
    // one overlong text gives a sentence quoting kMaxStoredTextUnits and the field's name,
    // whatever error code the writer holds.
    const QStringList overlong = OverlongTexts(project);
    if (!overlong.isEmpty())
        return QStringLiteral("次の項目が、ファイルに保存できる%1文字を超えています：%2")
            .arg(kMaxStoredTextUnits)
            .arg(fe::NameFirstItems(overlong, u"、"));
    const QString reason = fe::SystemErrorReason(file.errorCode());
    // Falls back to the writer's own error text when the error code maps to no system reason.
    return reason.isEmpty() ? file.errorText() : reason;
}

}  // namespace

// Always writes kNewestVersion, whatever version the project was read from.
ProjectResult WriteProjectFile(const Project& project, fe::FileWB& out)
{
    try {
        out << ProjectFileFormat::MagicText();
        out.writeBinInt32(ProjectFileFormat::kNewestVersion);
        WriteMapList(out, project.maps);
        WritePhotos(out, project.photos);
        WriteHeader(out, project.headerLabels);
        WriteHeader(out, project.headerValues);
        WriteOptions(out, project.outputOptions);
        WriteImportSettings(out, project.importSettings);
        WriteTracks(out, project.tracks);
        // Site maps reuse the location map layout, so a failing site map also ends in
        // SectionFailed.
        WriteMapList(out, project.siteMaps);
        out.writeBinInt32(project.siteMapZone);
    } catch (const SectionFailed&) {
        return kProjectSaveFailed;
    } catch (const fe::Failure&) {
        return kProjectFileException;
    }
    return kProjectOk;
}

ProjectResult WriteProjectFile(const Project& project, const QString& path, QString* reason)
{
    fe::FileWB file;
    // Captures the writer by reference, so the reason reflects the writer's error state at the
    // moment of failure.
    const auto failed = [&](ProjectResult result) {
        if (reason)
            *reason = SaveFailureReason(project, file);
        return result;
    };
    if (!file.open(path)) {
        return failed(kProjectFileCannotOpen);
    }
    const ProjectResult result = WriteProjectFile(project, file);
    if (result != kProjectOk) {
        return failed(result);  // the writer's destructor drops the unfinished file
    }
    // Closing is the step that puts the finished file in place. A close that fails is reported as
    // a failed save with its reason.
    return file.close() ? kProjectOk : failed(kProjectSaveFailed);
}
