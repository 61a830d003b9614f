// The track dialog, offscreen: reading, selecting, deleting, searching by time, coordinates, copying,
// closing.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "RecordingTrackHost.h"
#include "TrackDocument.h"
#include "app/ScriptedPrompts.h"
#include "app/controls/ExpEdit.h"
#include "app/controls/Spread7U.h"
#include "app/track/IchimillLocusDlg.h"
#include "model/ProjectFile.h"
#include "model/TrackTable.h"

namespace ts = track_scenario;
using app::CIchimillLocusDlg;

namespace {

struct DialogFixture : TrackDocument
{
    app::ScriptedPrompts prompts;
    RecordingTrackHost host;
    int& zone = host.zone;
    DisplayMode& viewMode = host.viewMode;
    int& closed = host.closed;
    std::vector<std::pair<fe::geo::GeoPoint, int>>& shown = host.shown;
    QString settingsPath = temp.file(QStringLiteral("setting.bin"));
    std::unique_ptr<CIchimillLocusDlg> dialog;

    DialogFixture()
    {
        dialog = std::make_unique<CIchimillLocusDlg>(doc, settings, settingsPath, host);
        dialog->show();
    }

    void Read(const QByteArray& bytes)
    {
        prompts.QueueFiles({WriteFile(QStringLiteral("log%1.csv").arg(announced), bytes)});
        dialog->ReadButton()->click();
    }
    QString PointCell(int col, int row) const
    {
        dialog->PointGrid()->SetCol(col);
        dialog->PointGrid()->SetRow(row);
        return dialog->PointGrid()->Text();
    }
    QString PointHeader(int col) const { return PointCell(col, app::kSpreadHeader); }
    // Types the text over the field's own and ends the entry with Enter, as a user does.
    static void Leave(app::CExpEdit* field, const QString& text)
    {
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Backspace);
        else
            QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    const LocusTrack& Track(int k) const { return doc.GetProject().tracks[static_cast<size_t>(k)]; }
};

}  // namespace

TEST(IchimillLocusDlg, ReadingAppendsSelectsTheFirstNewTrackAndCentresTheOverview)
{
    DialogFixture f;
    EXPECT_EQ(f.dialog->TrackGrid()->Rows(), 0);
    EXPECT_EQ(f.dialog->SelectedTrack(), -1);
    EXPECT_FALSE(f.dialog->DeleteButton()->isEnabled());
    EXPECT_FALSE(f.dialog->PlaceButton()->isEnabled());

    f.Read(ts::CsvBytes());
    EXPECT_EQ(f.dialog->TrackGrid()->Rows(), 2);
    EXPECT_EQ(f.dialog->SelectedTrack(), 0);
    ASSERT_EQ(f.dialog->PointGrid()->Rows(), 3);
    EXPECT_EQ(f.PointCell(1, 1), QStringLiteral("2024/03/09"));
    EXPECT_EQ(f.PointCell(2, 3), QStringLiteral("00:00:10"));
    EXPECT_EQ(f.PointCell(3, 2), QStringLiteral("35.0005000"));
    EXPECT_EQ(f.PointCell(4, 2), QStringLiteral("139.0005000"));
    EXPECT_EQ(f.PointCell(5, 2), QStringLiteral("41.2500"));
    EXPECT_TRUE(f.dialog->DeleteButton()->isEnabled());
    EXPECT_TRUE(f.dialog->PlaceButton()->isEnabled());
    ASSERT_EQ(f.shown.size(), 1u);
    EXPECT_NEAR(f.shown[0].first.longitude, 139.0005, 1e-9);
    EXPECT_EQ(f.shown[0].second, 17);

    // The folder is remembered in the settings file.
    AppSettings stored;
    ASSERT_TRUE(stored.Load(f.settingsPath));
    EXPECT_EQ(stored.lastTrackFolder, f.temp.path());

    f.Read(ts::CsvBytes());
    EXPECT_EQ(f.dialog->TrackGrid()->Rows(), 4);
    EXPECT_EQ(f.dialog->SelectedTrack(), 2);
    EXPECT_EQ(f.dialog->TrackGrid()->ActiveRow(), 3);
    Project onDisk;
    ASSERT_EQ(LoadProject(onDisk, f.doc.GetProject().ProjectFilePath()), kProjectOk);
    EXPECT_EQ(onDisk.tracks.size(), 4u);

    // A file that yields no track changes nothing and says so.
    f.prompts.clear();
    f.Read(fe::ToCp932(QStringLiteral("\"端末ID\",b,c,d,e,f,g,h,i\r\n")));
    EXPECT_EQ(f.dialog->TrackGrid()->Rows(), 4);
    EXPECT_EQ(f.dialog->SelectedTrack(), 2);
    ASSERT_EQ(f.prompts.asked().size(), 2u);  // the file dialog, then the message
    EXPECT_EQ(f.prompts.asked()[1].text, QStringLiteral("読み込める軌跡データがありませんでした。"));
}

// 読込 on a file whose dates are written with slashes: the dialog's message names the first such line and
// the form a date must have, and no track is added.
TEST(IchimillLocusDlg, ReadingSlashedDatesNamesTheFirstLineAndTheForm)
{
    DialogFixture f;
    const QByteArray bytes = fe::ToCp932(
        QStringLiteral("\"端末ID\",b,c,d,e,f,g,h,i\r\n") +
        ts::Row(ts::kTerminal, QStringLiteral("2025/06/10 09:30:00"), "35", "139", "RTK fix", "4") +
        QStringLiteral("\r\n"));
    f.prompts.QueueFiles({f.WriteFile(QStringLiteral("slashed.csv"), bytes)});
    QTest::mouseClick(f.dialog->ReadButton(), Qt::LeftButton);
    EXPECT_EQ(f.dialog->TrackGrid()->Rows(), 0);
    ASSERT_EQ(f.prompts.asked().size(), 2u);  // the file dialog, then the message
    EXPECT_EQ(
        f.prompts.asked()[1].text,
        QStringLiteral(
            "読み込める軌跡データがありませんでした。\n\n2行目の日時「2025/06/10 09:30:00」を読み取れません。"
            "日時は「2025-06-10 09:30:00」の形で書かれている必要があります。"));
}

TEST(IchimillLocusDlg, DeleteAsksFirst)
{
    DialogFixture f;
    f.Read(ts::CsvBytes());
    f.prompts.clear();
    f.prompts.QueueAnswer(app::PromptAnswer::No);
    f.dialog->DeleteButton()->click();
    EXPECT_EQ(f.doc.GetProject().tracks.size(), 2u);
    ASSERT_EQ(f.prompts.asked().size(), 1u);
    EXPECT_EQ(f.prompts.asked()[0].text, QStringLiteral("軌跡を削除します。\nよろしいですか?"));
    EXPECT_EQ(f.prompts.asked()[0].caption, QStringLiteral("ケルヴォル"));
    EXPECT_EQ(f.prompts.asked()[0].icon, app::PromptIcon::Question);
    EXPECT_EQ(f.prompts.asked()[0].buttons, app::PromptButtons::YesNo);

    f.prompts.QueueAnswer(app::PromptAnswer::Yes);
    f.dialog->DeleteButton()->click();
    ASSERT_EQ(f.doc.GetProject().tracks.size(), 1u);
    EXPECT_EQ(f.dialog->TrackGrid()->Rows(), 1);
    Project onDisk;
    ASSERT_EQ(LoadProject(onDisk, f.doc.GetProject().ProjectFilePath()), kProjectOk);
    ASSERT_EQ(onDisk.tracks.size(), 1u);
    EXPECT_EQ(onDisk.tracks[0].points.size(), 2u);  // the second track is left
}

TEST(IchimillLocusDlg, TimeFieldsSearchTheNearestPoint)
{
    DialogFixture f;
    LocusTrack track;
    for (const auto& [m, s] : std::vector<std::pair<int, int>>{{14, 50}, {15, 10}, {20, 0}}) {
        LocusPoint p;
        p.position = fe::geo::GeoPoint(139.0 + m * 1e-3, 35.0);
        p.date = {2024, 5, 9};
        p.time = {10, m, s};
        track.points.push_back(p);
    }
    track.terminalId = QStringLiteral("T1");
    (void)f.doc.Change(ProjectChange::Tracks, [&](Project& project) {
        project.tracks.push_back(track);
        return true;
    });
    app::ScriptedPrompts& prompts = f.prompts;
    // A dialog opened on a project with a track selects its first track and point.
    RecordingTrackHost host;
    CIchimillLocusDlg dialog(f.doc, f.settings, f.settingsPath, host);
    ASSERT_EQ(dialog.SelectedTrack(), 0);
    EXPECT_EQ(f.Track(0).currentPoint, 0);
    EXPECT_EQ(dialog.MinuteField()->text(), QStringLiteral("14"));
    dialog.SelectTrackPoint(2);
    EXPECT_EQ(f.Track(0).currentPoint, 2);
    EXPECT_EQ(dialog.HourField()->text(), QStringLiteral("10"));
    EXPECT_EQ(dialog.MinuteField()->text(), QStringLiteral("20"));

    f.Leave(dialog.MinuteField(), QStringLiteral("15"));
    EXPECT_EQ(f.Track(0).currentPoint, 1);  // 10:14:50 and 10:15:10 are as near: the later wins
    EXPECT_EQ(dialog.PointGrid()->ActiveRow(), 2);

    f.Leave(dialog.HourField(), QStringLiteral("25"));
    EXPECT_EQ(dialog.HourField()->text(), QStringLiteral("10"));
    f.Leave(dialog.MinuteField(), QStringLiteral("14"));
    EXPECT_EQ(f.Track(0).currentPoint, 0);
    f.Leave(dialog.HourField(), QStringLiteral("25"));  // restores 10 and does not search
    EXPECT_EQ(f.Track(0).currentPoint, 0);
    f.Leave(dialog.HourField(), QString());
    EXPECT_EQ(dialog.HourField()->text(), QStringLiteral("0"));

    f.Leave(dialog.HourField(), QStringLiteral("0"));
    f.Leave(dialog.MinuteField(), QStringLiteral("0"));
    QTest::mouseClick(dialog.MinuteStep(false), Qt::LeftButton);
    EXPECT_EQ(dialog.HourField()->text(), QStringLiteral("23"));
    EXPECT_EQ(dialog.MinuteField()->text(), QStringLiteral("59"));
    QTest::mouseClick(dialog.MinuteStep(true), Qt::LeftButton);
    EXPECT_EQ(dialog.HourField()->text(), QStringLiteral("0"));
    EXPECT_EQ(dialog.MinuteField()->text(), QStringLiteral("0"));
    QTest::mouseClick(dialog.HourStep(false), Qt::LeftButton);  // -1 gives 0
    EXPECT_EQ(dialog.HourField()->text(), QStringLiteral("0"));

    // An empty minute field (its text taken away, the entry not ended) when the hour searches.
    prompts.clear();
    QTest::keyClick(dialog.MinuteField(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(dialog.MinuteField(), Qt::Key_Backspace);
    f.Leave(dialog.HourField(), QStringLiteral("10"));
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_EQ(prompts.asked()[0].text, QStringLiteral("時刻が未入力です。"));
}

// Held down, an up-down arrow repeats by 1 and, once it has been held for 2 s, by 10. The test waits on
// the arrow's own repeat, with a bound only a hang reaches; the steps tell when it went faster.
TEST(IchimillLocusDlg, AHeldArrowStepsByOneAndByTenAfterTwoSeconds)
{
    DialogFixture f;
    QToolButton* arrow = f.dialog->MinuteStep(true);
    std::vector<int> steps;  // how many minutes of the day each step moved the time by
    int last = 0;
    QObject::connect(arrow, &QToolButton::clicked, [&] {
        const int now = f.dialog->HourField()->text().toInt() * 60 + f.dialog->MinuteField()->text().toInt();
        steps.push_back(now - last);
        last = now;
    });
    QTest::mousePress(arrow, Qt::LeftButton);
    QElapsedTimer bound;
    bound.start();
    while (std::find(steps.begin(), steps.end(), 10) == steps.end() && bound.elapsed() < 60000)
        QTest::qWait(10);
    QTest::mouseRelease(arrow, Qt::LeftButton);
    const auto first = std::find(steps.begin(), steps.end(), 10);
    ASSERT_NE(first, steps.end()) << "never stepped by 10";
    // Steps of 1 first, while the arrow had been held less than 2 s, then the step of 10.
    ASSERT_GE(first - steps.begin(), 1);
    for (auto step = steps.begin(); step != first; ++step)
        EXPECT_EQ(*step, 1);
    // A click steps by 1 again.
    const int before = last;
    QTest::mouseClick(arrow, Qt::LeftButton);
    EXPECT_EQ(last - before, 1);
}

TEST(IchimillLocusDlg, PlaneCoordinatesOnlyOnPlaneZoneMaps)
{
    DialogFixture f;
    f.Read(ts::CsvBytes());
    EXPECT_FALSE(f.dialog->PlaneRadio()->isEnabled());  // a web map

    f.zone = 9;
    f.dialog->OnLocationMapChanged();
    ASSERT_TRUE(f.dialog->PlaneRadio()->isEnabled());
    f.dialog->PlaneRadio()->click();
    EXPECT_TRUE(f.dialog->PlaneMode());
    EXPECT_EQ(f.PointHeader(3), QStringLiteral("X (m)"));
    EXPECT_EQ(f.PointHeader(4), QStringLiteral("Y (m)"));
    LocusTrack expected = f.Track(0);
    expected.BuildZoneXY(9);
    EXPECT_EQ(f.PointCell(3, 1), QString::number(expected.GetZoneXY(0, 9).x, 'f', 2));

    // The clipboard gets the table in plane coordinates.
    f.prompts.clear();
    f.dialog->CopyButton()->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), TrackTableCopyText(expected, true, 9));
    ASSERT_EQ(f.prompts.asked().size(), 1u);
    EXPECT_EQ(
        f.prompts.asked()[0].text,
        QStringLiteral("クリップボードに表のテキストをコピーしました。\nCtrl+Cで選択行のみコピーできます。"));

    // The grid's own Ctrl+C copies the selected rows only.
    app::CSpread7U* grid = f.dialog->PointGrid();
    grid->clearSelection();
    grid->setRangeSelected(QTableWidgetSelectionRange(1, 0, 2, 4), true);
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("2024/03/09\t23:59:50\t%1\t%2\t41.2500\n2024/03/10\t00:00:10\t%3\t%4\t41.2500\n")
                  .arg(f.PointCell(3, 2), f.PointCell(4, 2), f.PointCell(3, 3), f.PointCell(4, 3)));

    f.zone = 0;
    f.dialog->OnLocationMapChanged();
    EXPECT_TRUE(f.dialog->LatLonRadio()->isChecked());
    EXPECT_FALSE(f.dialog->PlaneMode());
    EXPECT_EQ(f.PointHeader(3), QStringLiteral("緯度 (°)"));
    EXPECT_EQ(f.PointCell(3, 1), QStringLiteral("35.0000000"));
    f.dialog->CopyButton()->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), TrackTableCopyText(f.Track(0), false, 0));
}

TEST(IchimillLocusDlg, EscKeepsTheDialogAndCloseEndsIt)
{
    DialogFixture f;
    f.Read(ts::CsvBytes());
    f.dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.dialog.get()));
    f.dialog->SelectTrackPoint(1);
    EXPECT_EQ(f.Track(0).currentPoint, 1);
    QTest::keyClick(f.dialog.get(), Qt::Key_Escape);
    EXPECT_TRUE(f.dialog->isVisible());
    EXPECT_EQ(f.closed, 0);

    f.dialog->CloseButton()->click();
    EXPECT_FALSE(f.dialog->isVisible());
    EXPECT_EQ(f.closed, 1);
    app::ClearTrackCurrentPoints(f.doc);
    EXPECT_EQ(f.Track(0).currentPoint, -1);
}
