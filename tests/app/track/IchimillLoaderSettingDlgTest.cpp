// The track reader settings dialog: presets, the custom interval, OK and Cancel, the keyboard rule.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "FileBytes.h"
#include "TempFolder.h"
#include "TrackCsvScenario.h"
#include "app/controls/ExpEdit.h"
#include "app/track/IchimillLoaderSettingDlg.h"
#include "app/track/TrackActions.h"
#include "model/AppSettings.h"
#include "model/IchimillCsv.h"

using app::CIchimillLoaderSettingDlg;

// Each stored interval picks one radio: 0, 5 and 10 pick presets 0 to 2, and any other value picks
// custom radio 3. kEmptyInterval also picks custom, with an empty field.
TEST(IchimillLoaderSettingDlg, ShowsTheStoredValuesAndPresetsFillTheField)
{
    struct Case
    {
        int interval;
        int radio;
        QString text;
    };
    for (const Case& c : {Case{0, 0, "0"}, Case{5, 1, "5"}, Case{10, 2, "10"}, Case{7, 3, "7"},
                          Case{CIchimillLoaderSettingDlg::kEmptyInterval, 3, ""}}) {
        SCOPED_TRACE(c.interval);
        IchimillLoaderParams params;
        params.thinningInterval = c.interval;
        params.acceptDgps = 0;
        CIchimillLoaderSettingDlg dialog(params);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(dialog.IntervalRadio(k)->isChecked(), k == c.radio);
            // Box 1 follows acceptDgps, set to 0 here, so only it is unchecked; the other boxes
            // show the params' own values.
            EXPECT_EQ(dialog.ModeBox(k)->isChecked(), k != 1);
        }
        EXPECT_EQ(dialog.IntervalField()->text(), c.text);
        // The field can be edited only while the custom radio is chosen; under a preset it just
        // shows the preset's number.
        EXPECT_EQ(dialog.IntervalField()->isReadOnly(), c.radio != 3);
    }

    IchimillLoaderParams params;
    params.thinningInterval = 7;
    CIchimillLoaderSettingDlg dialog(params);
    // A preset writes its number into the field. Switching to custom then keeps the last preset's
    // text ("10") and makes the field editable.
    dialog.IntervalRadio(1)->click();
    EXPECT_EQ(dialog.IntervalField()->text(), QStringLiteral("5"));
    EXPECT_TRUE(dialog.IntervalField()->isReadOnly());
    dialog.IntervalRadio(2)->click();
    EXPECT_EQ(dialog.IntervalField()->text(), QStringLiteral("10"));
    dialog.IntervalRadio(3)->click();
    EXPECT_EQ(dialog.IntervalField()->text(), QStringLiteral("10"));
    EXPECT_FALSE(dialog.IntervalField()->isReadOnly());
    EXPECT_EQ(params.thinningInterval, 7);  // nothing is written before OK
}

TEST(IchimillLoaderSettingDlg, OkWritesTheChoiceAndCancelDoesNot)
{
    IchimillLoaderParams params;
    {
        // The dialog is scoped so that it is gone before the params it wrote to are checked.
        CIchimillLoaderSettingDlg dialog(params);
        dialog.ModeBox(0)->setChecked(false);
        dialog.IntervalRadio(3)->click();
        // An empty custom field is stored as 2147483647, the largest int. acceptDgps reads 1
        // because the params start from their defaults and box 1 is left alone.
        dialog.IntervalField()->clear();
        dialog.OkButton()->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(params.acceptSingle, 0);
    EXPECT_EQ(params.acceptDgps, 1);
    EXPECT_EQ(params.thinningInterval, 2147483647);

    // The whole params are compared with a copy, so no edit made before Cancel may leak into any
    // field.
    const IchimillLoaderParams before = params;
    CIchimillLoaderSettingDlg dialog(params);
    dialog.ModeBox(1)->setChecked(false);
    dialog.IntervalRadio(0)->click();
    dialog.CancelButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(params, before);
}

// Escape must not dismiss the dialog. Return moves focus off the field instead of accepting, and
// the interval stays 7.
TEST(IchimillLoaderSettingDlg, EscStaysAndEnterMovesOn)
{
    IchimillLoaderParams params;
    params.thinningInterval = 7;
    CIchimillLoaderSettingDlg dialog(params);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.IntervalField()->setFocus();
    QTest::keyClick(dialog.IntervalField(), Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    QTest::keyClick(dialog.IntervalField(), Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(QApplication::focusWidget(), dialog.IntervalField());
    EXPECT_EQ(params.thinningInterval, 7);
}

TEST(IchimillLoaderSettingDlg, TheSavedChoiceGovernsTheNextRead)
{
    TempFolder temp;
    const QString path = temp.file(QStringLiteral("setting.bin"));
    AppSettings settings;
    // Answers the dialog: only jumps kept (an empty custom interval), RTK float refused.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<CIchimillLoaderSettingDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->ModeBox(3)->setChecked(false);
        dialog->IntervalRadio(3)->click();
        dialog->IntervalField()->clear();
        dialog->OkButton()->click();
    });
    // True means OK was pressed and the settings file at the path was written, as the Load below
    // reads it back.
    EXPECT_TRUE(app::EditTrackReaderSettings(settings, path, nullptr));

    AppSettings stored;
    ASSERT_TRUE(stored.Load(path));
    EXPECT_EQ(stored.ichimillParams.thinningInterval, 2147483647);
    EXPECT_EQ(stored.ichimillParams.acceptRtkFloat, 0);
    EXPECT_EQ(stored.ichimillParams.acceptRtkFix, 1);

    // The scenario's second track starts with an RTK float row, which is now refused.
    std::vector<LocusTrack> tracks;
    ASSERT_TRUE(ReadIchimillCsvBytes(track_scenario::CsvBytes(), stored.ichimillParams, tracks).Ok());
    ASSERT_EQ(tracks.size(), 2u);
    EXPECT_EQ(tracks[1].points.size(), 1u);

    // Cancel saves nothing.
    const QByteArray before = ReadAll(path);
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<CIchimillLoaderSettingDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->ModeBox(0)->setChecked(false);
        dialog->CancelButton()->click();
    });
    // Cancel returns false and leaves the file's bytes unchanged. The in-memory settings also keep
    // acceptSingle at 1, though its box was unchecked.
    EXPECT_FALSE(app::EditTrackReaderSettings(settings, path, nullptr));
    EXPECT_EQ(ReadAll(path), before);
    EXPECT_EQ(settings.ichimillParams.acceptSingle, 1);
}
