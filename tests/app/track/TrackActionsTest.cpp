// Reading track files into the project and placing photos on a track, through the document.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "TrackDocument.h"
#include "app/ScriptedPrompts.h"
#include "app/track/TrackActions.h"
#include "model/ProjectFile.h"
#include "model/ProjectResult.h"

namespace ts = track_scenario;

// Reading the same file twice appends its tracks each time instead of replacing them. The
// scenario's CSV gives two tracks, so the second read starts at index 2 and the count reaches 4.
TEST(TrackCommands, ReadingAppendsTracksAndSavesTheProject)
{
    TrackDocument d;
    app::ScriptedPrompts prompts;
    const QString path = d.WriteFile(QStringLiteral("log.csv"), ts::CsvBytes());

    const app::TrackReadOutcome first = app::ReadTrackFileIntoProject(d.doc, d.settings, path, nullptr);
    EXPECT_TRUE(prompts.asked().empty());
    EXPECT_TRUE(first.added);
    EXPECT_EQ(first.firstNewTrack, 0);
    EXPECT_EQ(first.trackCount, 2);
    // A read remembers the folder of the file it read in the settings.
    EXPECT_EQ(d.settings.lastTrackFolder, d.temp.path());
    // announced counts the ProjectChanged notices sent after the fixture's setup, so each
    // successful read sends one.
    EXPECT_EQ(d.announced, 1);

    const app::TrackReadOutcome second = app::ReadTrackFileIntoProject(d.doc, d.settings, path, nullptr);
    EXPECT_EQ(second.firstNewTrack, 2);
    EXPECT_EQ(second.trackCount, 4);

    // Loading the file from disk proves the second read was saved. Index 2 is the first track of
    // that read, with the scenario's terminal and its three points.
    Project onDisk;
    ASSERT_EQ(LoadProject(onDisk, d.doc.GetProject().ProjectFilePath()), kProjectOk);
    ASSERT_EQ(onDisk.tracks.size(), 4u);
    EXPECT_EQ(onDisk.tracks[2].terminalId, ts::kTerminal);
    EXPECT_EQ(onDisk.tracks[2].points.size(), 3u);
}

TEST(TrackCommands, BadFilesSayWhyAndLeaveTheProjectAlone)
{
    // A CP932 header whose first column is the quoted terminal ID. Only the last case keeps it;
    // the others break the header or the encoding.
    const QByteArray header = fe::ToCp932(QStringLiteral("\"端末ID\",b,c,d,e,f,g,h,i")) + "\r\n";
    struct Case
    {
        const char* what;
        QByteArray bytes;
        QString message;
        app::PromptIcon icon;
    };
    // Files that are not track CSVs give one warning: the read-failed text, a blank line, then the
    // reason.
    const QString failed =
        app::kTrackReadFailedText + QStringLiteral("\n\nichimillの軌跡データ(CSV)ではありません。");
    // The first four cases are refused as a whole: an unquoted header, UTF-8 instead of CP932,
    // binary bytes and an empty file. The last case has a good header, but its only row has a mode
    // that is not taken, so no track comes of it. That gives an information prompt with the
    // no-track text instead of a warning.
    const Case cases[] = {
        {"terminal ID without quotes", fe::ToCp932(QStringLiteral("端末ID,b,c,d,e,f,g,h,i\r\n")), failed,
         app::PromptIcon::Warning},
        {"UTF-8", QStringLiteral("\"端末ID\",b,c,d,e,f,g,h,i\r\n").toUtf8(), failed,
         app::PromptIcon::Warning},
        {"binary", QByteArray::fromHex("89504e470d0a1a0a0000000d49484452"), failed, app::PromptIcon::Warning},
        {"empty", QByteArray(), failed, app::PromptIcon::Warning},
        {"every row refused for its mode",
         header + fe::ToCp932(ts::Row(ts::kTerminal, "2024-03-09 10:00:00", "35", "139", "未測位", "4")),
         app::kNoTrackReadText, app::PromptIcon::Information},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TrackDocument d;
        // The project file's bytes are taken before the read and compared after it. A refused file
        // must neither change the project nor save it again.
        const QByteArray before = d.ProjectBytes();
        ASSERT_FALSE(before.isEmpty());
        app::ScriptedPrompts prompts;
        const QString path = d.WriteFile(QStringLiteral("bad.csv"), c.bytes);
        const app::TrackReadOutcome outcome = app::ReadTrackFileIntoProject(d.doc, d.settings, path, nullptr);
        EXPECT_FALSE(outcome.added);
        EXPECT_EQ(outcome.trackCount, 0);
        EXPECT_TRUE(d.doc.GetProject().tracks.empty());
        EXPECT_EQ(d.announced, 0);
        EXPECT_EQ(d.ProjectBytes(), before);
        // Each refusal asks exactly one prompt, under the application's caption.
        ASSERT_EQ(prompts.asked().size(), 1u);
        EXPECT_EQ(prompts.asked()[0].text, c.message);
        EXPECT_EQ(prompts.asked()[0].caption, QStringLiteral("ケルヴォル"));
        EXPECT_EQ(prompts.asked()[0].icon, c.icon);
    }
}

// A file whose rows are refused for the form of their date says which line was refused first, with the
// text it holds, and the form a date must have.
TEST(TrackCommands, RowsRefusedForTheirDateNameTheFirstSuchLineAndTheForm)
{
    const QByteArray header = fe::ToCp932(QStringLiteral("\"端末ID\",b,c,d,e,f,g,h,i")) + "\r\n";
    // Builds one CP932 data row with the given date text. The mode defaults to one the reader
    // takes, so only the date decides whether the row is refused.
    const auto row = [](const char* when, const QString& mode = QStringLiteral("RTK fix")) {
        return fe::ToCp932(ts::Row(ts::kTerminal, QString::fromLatin1(when), "35", "139", mode, "4")) +
               "\r\n";
    };
    const auto said = [](int line, const char* when) {
        return app::kNoTrackReadText +
               QStringLiteral(
                   "\n\n%1行目の日時「%2」を読み取れません。日時は「2025-06-10 09:30:00」の形で"
                   "書かれている必要があります。")
                   .arg(line)
                   .arg(QString::fromLatin1(when));
    };
    const struct
    {
        const char* what;
        QByteArray bytes;
        QString message;
    } cases[] = {
        {"slashed dates", header + row("2024/3/9 10:00:00") + row("2024/3/9 10:00:07"),
         said(2, "2024/3/9 10:00:00")},
        {"a mode not taken, then a slashed date",
         header + row("2024-03-09 10:00:00", QStringLiteral("未測位")) + row("2025/06/10 09:30:00"),
         said(3, "2025/06/10 09:30:00")},
        {"a day off the calendar", header + row("2025-02-30 09:30:00"), said(2, "2025-02-30 09:30:00")},
        {"a date without its time", header + row("2025-06-10"), said(2, "2025-06-10")},
        {"a blank line counts", header + "\r\n" + row("10.06.2025 09:30:00"), said(3, "10.06.2025 09:30:00")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TrackDocument d;
        app::ScriptedPrompts prompts;
        const QString path = d.WriteFile(QStringLiteral("bad.csv"), c.bytes);
        const app::TrackReadOutcome outcome = app::ReadTrackFileIntoProject(d.doc, d.settings, path, nullptr);
        EXPECT_FALSE(outcome.added);
        EXPECT_TRUE(d.doc.GetProject().tracks.empty());
        ASSERT_EQ(prompts.asked().size(), 1u);
        EXPECT_EQ(prompts.asked()[0].text, c.message);
        // A refusal for the date form is informational, not a warning.
        EXPECT_EQ(prompts.asked()[0].icon, app::PromptIcon::Information);
    }
}

// Places every photo on track 0. Each photo's saved position is then checked against the position
// the scenario expects for its shot time.
TEST(TrackCommands, PlacingGivesPhotosTheTrackPositionAtTheirShotTime)
{
    TrackDocument d;
    app::ScriptedPrompts prompts;
    ASSERT_TRUE(app::ReadTrackFileIntoProject(d.doc, d.settings,
                                              d.WriteFile(QStringLiteral("log.csv"), ts::CsvBytes()), nullptr)
                    .added);
    const std::vector<ts::Photo> shots = ts::Photos();
    std::vector<int> all;
    for (int k = 0; k < static_cast<int>(shots.size()); ++k)
        all.push_back(k);

    // A value in the result means the placing ran; this one asks nothing.
    EXPECT_TRUE(app::PlacePhotosOnTrack(d.doc, 0, all, nullptr).has_value());
    EXPECT_TRUE(prompts.asked().empty());
    Project onDisk;
    ASSERT_EQ(LoadProject(onDisk, d.doc.GetProject().ProjectFilePath()), kProjectOk);
    const auto kept = ts::KeptTracks();
    for (size_t k = 0; k < shots.size(); ++k) {
        SCOPED_TRACE(shots[k].date.toStdString() + " " + shots[k].time.toStdString());
        // ts::Expected gives a longitude and latitude only for a shot inside the track's span.
        // Without one, the photo must keep the start position that TrackDocument gave every photo.
        // The tolerance is 1e-9 degrees.
        const auto expected = ts::Expected(kept[0], shots[k]);
        const fe::geo::GeoPoint& got = onDisk.photos.photos[k].position;
        EXPECT_NEAR(got.longitude, expected ? expected->first : ts::kStartLon, 1e-9);
        EXPECT_NEAR(got.latitude, expected ? expected->second : ts::kStartLat, 1e-9);
    }
}

// Placing with no tracks fails with the no-track text, whether the index is 0 or -1. With tracks
// but no photos chosen, it fails with the no-photo warning.
TEST(TrackCommands, PlacingNeedsATrackAndPhotos)
{
    TrackDocument d;
    app::ScriptedPrompts prompts;
    const QByteArray before = d.ProjectBytes();
    EXPECT_FALSE(app::PlacePhotosOnTrack(d.doc, 0, {0}, nullptr).has_value());
    EXPECT_FALSE(app::PlacePhotosOnTrack(d.doc, -1, {0}, nullptr).has_value());
    ASSERT_TRUE(app::ReadTrackFileIntoProject(d.doc, d.settings,
                                              d.WriteFile(QStringLiteral("log.csv"), ts::CsvBytes()), nullptr)
                    .added);
    // The read changed the saved file, so later equality with withTracks shows that nothing more
    // was saved.
    const QByteArray withTracks = d.ProjectBytes();
    EXPECT_NE(withTracks, before);
    EXPECT_FALSE(app::PlacePhotosOnTrack(d.doc, 0, {}, nullptr).has_value());
    // Photos outside the track's span change nothing, so nothing is saved.
    EXPECT_EQ(app::PlacePhotosOnTrack(d.doc, 0, {4, 5, 8}, nullptr)->placed, 0);
    EXPECT_EQ(d.ProjectBytes(), withTracks);

    // The placing of out-of-span photos asks nothing, so only the three refusals are prompted, in
    // call order.
    ASSERT_EQ(prompts.asked().size(), 3u);
    EXPECT_EQ(prompts.asked()[0].text, app::kNoTrackSelectedText);
    EXPECT_EQ(prompts.asked()[1].text, app::kNoTrackSelectedText);
    EXPECT_EQ(prompts.asked()[2].text, app::kNoPhotoSelectedText);
    EXPECT_EQ(prompts.asked()[2].icon, app::PromptIcon::Warning);
}

// Both changes fail to save for the same reason; the document tells it once, at the first.
TEST(TrackCommands, ASaveFailingTwiceForOneReasonIsToldOnceOverReadingAndPlacing)
{
    // Both the read and the placing fail to save for the same reason, but the user hears of it
    // only once.
    TrackDocument d;
    app::ScriptedPrompts prompts;
    const QString csv = d.WriteFile(QStringLiteral("log.csv"), ts::CsvBytes());
    // A folder where the project file should be: the atomic replace cannot put the new file there.
    const QString projectFile = d.doc.GetProject().ProjectFilePath();
    // The saved file is removed first so mkpath can make a folder under its name. The child keeps
    // that folder from being empty.
    ASSERT_TRUE(QFile::remove(projectFile));
    ASSERT_TRUE(QDir().mkpath(projectFile + QStringLiteral("/held")));

    // The changes still take effect in the document: the read reports added tracks and the placing
    // returns a value, though neither reaches disk.
    EXPECT_TRUE(app::ReadTrackFileIntoProject(d.doc, d.settings, csv, nullptr).added);
    EXPECT_TRUE(app::PlacePhotosOnTrack(d.doc, 0, {0}, nullptr));
    ASSERT_EQ(prompts.asked().size(), 1u);
    // The single prompt's wording is not fixed here, only that it is a non-empty warning under the
    // application's caption.
    for (const auto& asked : prompts.asked()) {
        EXPECT_FALSE(asked.text.isEmpty());
        EXPECT_EQ(asked.caption, QStringLiteral("ケルヴォル"));
        EXPECT_EQ(asked.icon, app::PromptIcon::Warning);
    }
}
