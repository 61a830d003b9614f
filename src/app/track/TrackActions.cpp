/*
 * Track work that the track dialog and the frame share, each step going through the document so
 * the view follows. Reading parses a file into separate tracks, reports a failure or an empty
 * result, and only then appends the tracks in one change. Placing checks the track and the photos,
 * then lets the document keep the change only when a photo moved. The status text reports the
 * counts a placement leaves, and the settings editor saves the file after the dialog's OK.
 */
#include "app/track/TrackActions.h"

#include <QFileInfo>

#include "app/AppTitle.h"
#include "app/Prompts.h"
#include "app/doc/TavrelDoc.h"
#include "app/track/IchimillLoaderSettingDlg.h"
#include "model/AppSettings.h"
#include "model/IchimillCsv.h"
#include "model/ProjectResult.h"
#include "model/TrackPlacement.h"

namespace app {
namespace {

// The Read status, which is not a failure, gives an empty reason.
QString ReadFailureReason(IchimillReadStatus status)
{
    switch (status) {
        case IchimillReadStatus::CannotOpen:
            return QStringLiteral("ファイルを開けません。");
        case IchimillReadStatus::TooLarge:
            return QStringLiteral("ファイルが大きすぎます。");
        case IchimillReadStatus::NotText:
        case IchimillReadStatus::NotTrackFile:
            return QStringLiteral("ichimillの軌跡データ(CSV)ではありません。");
        case IchimillReadStatus::TooManyPoints:
            return QStringLiteral("軌跡の点が多すぎます。");
        case IchimillReadStatus::TooManyTracks:
            return QStringLiteral("軌跡の数が多すぎます。");
        case IchimillReadStatus::Read:
            break;
    }
    return {};
}

}  // namespace

TrackReadOutcome ReadTrackFileIntoProject(CTavrelDoc& doc, AppSettings& settings, const QString& path,
                                          QWidget* parent)
{
    TrackReadOutcome outcome;
    // The folder is stored before reading, so a failed read still remembers it.
    settings.lastTrackFolder = QFileInfo(path).absolutePath();

    std::vector<LocusTrack> tracks;
    const IchimillReadResult read = ReadIchimillCsv(path, settings.ichimillParams, tracks);
    // Set early so that any early return still reports the current count.
    outcome.trackCount = static_cast<int>(doc.GetProject().tracks.size());
    if (!read.Ok()) {
        ShowMessage(parent, kTrackReadFailedText + QStringLiteral("\n\n") + ReadFailureReason(read.status),
                    kProductName, PromptIcon::Warning);
        return outcome;
    }
    if (tracks.empty()) {
        QString text = kNoTrackReadText;
        // Rows refused for the form of their date say which, and what the form is.
        if (read.firstBadDateLine > 0) {
            // For example, a 50-character field shows its first 40 characters followed by "…".
            constexpr qsizetype kShownDate = 40;  // a long field is cut, so that the message stays readable
            const QString date = read.firstBadDate.size() > kShownDate
                                     ? read.firstBadDate.left(kShownDate) + QStringLiteral("…")
                                     : read.firstBadDate;
            text += QStringLiteral(
                        "\n\n%1行目の日時「%2」を読み取れません。日時は「2025-06-10 09:30:00」の形で"
                        "書かれている必要があります。")
                        .arg(read.firstBadDateLine)
                        .arg(date);
        }
        ShowMessage(parent, text, kProductName, PromptIcon::Information);
        return outcome;
    }
    int first = -1;
    const ProjectChangeOutcome changed = doc.Change(ProjectChange::Tracks, [&](Project& project) {
        // New tracks follow the existing ones. With 3 tracks and 2 read, the first new index is 3
        // and the new tracks are 3 and 4.
        first = static_cast<int>(project.tracks.size());
        project.tracks.insert(project.tracks.end(), std::make_move_iterator(tracks.begin()),
                              std::make_move_iterator(tracks.end()));
        return true;
    });
    // Counts as added only when the document took the change; otherwise firstNewTrack is -1.
    outcome.added = changed.changed;
    outcome.firstNewTrack = changed.changed ? first : -1;
    outcome.trackCount = static_cast<int>(doc.GetProject().tracks.size());
    return outcome;
}

std::optional<TrackPlacementResult> PlacePhotosOnTrack(CTavrelDoc& doc, int trackIndex,
                                                       const std::vector<int>& photoIndices, QWidget* parent)
{
    if (trackIndex < 0 || trackIndex >= static_cast<int>(doc.GetProject().tracks.size())) {
        Warn(parent, kNoTrackSelectedText, kProductName);
        return std::nullopt;
    }
    if (photoIndices.empty()) {
        Warn(parent, kNoPhotoSelectedText, kProductName);
        return std::nullopt;
    }
    TrackPlacementResult result;
    const ProjectChangeOutcome outcome = doc.Change(ProjectChange::Photos, [&](Project& project) {
        const LocusTrack& track = project.tracks[static_cast<size_t>(trackIndex)];
        result = PlacePhotosOnTrack(project.photos, track, photoIndices);
        // Returning false when nothing was placed tells the document that there was no change to
        // keep.
        return result.placed > 0;
    });
    // A change the document refused placed nothing.
    if (result.placed > 0 && !outcome.changed)
        result.placed = 0;
    return result;
}

QString TrackPlacementStatusText(const TrackPlacementResult& result)
{
    // Notes on photos left in place are appended as further sentences.
    QString text = result.placed > 0 ? QStringLiteral("軌跡上に写真%1枚を配置しました。").arg(result.placed)
                                     : QStringLiteral("軌跡上に配置した写真はありません。");
    if (result.outsideTrack > 0)
        text += QStringLiteral("撮影時刻が軌跡の時間外の写真%1枚は、位置を変えていません。")
                    .arg(result.outsideTrack);
    if (result.withoutTime > 0)
        text += QStringLiteral("撮影日時のない写真%1枚は、位置を変えていません。").arg(result.withoutTime);
    return text;
}

bool EditTrackReaderSettings(AppSettings& settings, const QString& settingsPath, QWidget* parent)
{
    // The dialog writes straight into settings.ichimillParams when OK is pressed.
    CIchimillLoaderSettingDlg dialog(settings.ichimillParams, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // A failed save only warns: the new parameters stay in memory and true is still returned.
    if (!settings.Save(settingsPath))
        Warn(parent, QStringLiteral("設定ファイルの保存に失敗しました。"), kProductName);
    return true;
}

}  // namespace app
