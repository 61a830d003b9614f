// What the modeless dialogs make the main view draw reaches the view from their owners: the user's clicks
// in the site-map dialog, the ledger and the track dialog change the view's display and its picture, with
// no render asked for by hand.
#include <QAbstractButton>
#include <QCheckBox>
#include <QPushButton>
#include <QRegularExpression>

#include "MainViewFixture.h"
#include "SettleEvents.h"
#include "SourceFiles.h"
#include "app/ScriptedPrompts.h"
#include "app/defs/CommandIds.h"
#include "app/defs/FrameMessages.h"
#include "app/frame/LedgerCommands.h"
#include "app/frame/SiteMapCommands.h"
#include "app/frame/TrackCommands.h"
#include "app/ledger/ReportLocPhotoDlg.h"
#include "app/photos/SetNumberingIdDlg.h"
#include "app/sitemap/CmdSiteMapDlg.h"
#include "app/track/IchimillLocusDlg.h"

namespace {

class DialogsDrawnTest : public MainViewTest
{
protected:
    void ShowFrame()
    {
        frame = std::make_unique<CMainFrame>(document);
        shown = ShowViewInFrame(document, *frame, QSize(1100, 750));
    }

    // The view's pixels in a box around a point of the web map shown, once the render the last step asked
    // for has run (none asked for: the wait fails).
    QImage DrawnAround(const fe::geo::GeoPoint& point, int rendersBefore) const
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown->RenderCount() > rendersBefore; }, 5000))
            << "the view was not drawn again";
        const Point2 p = shown->LatLongToPixel(point, shown->Zoom());
        return shown->BackBuffer().Picture().copy(QRect(int(p.x) - 12, int(p.y) - 12, 25, 25));
    }

    app::ScriptedPrompts prompts;
    std::unique_ptr<CMainFrame> frame;
    CTavrelView* shown = nullptr;
};

// "写真位置確認" of the site-map dialog takes the photos' marks off the overview the dialog shows and puts
// them back, each tick drawn by the view itself.
TEST_F(DialogsDrawnTest, TickingTheSiteMapDialogsPhotoSwitchHidesAndShowsThePhotos)
{
    ShowFrame();
    ASSERT_EQ(frame->SendAppMessage(app::kMsgOpenSiteMapDlg), 1);
    app::CCmdSiteMapDlg* dialog = frame->SiteMaps().Dialog();
    ASSERT_TRUE(dialog && dialog->isVisible());
    ASSERT_TRUE(dialog->PhotoCheck()->isChecked()) << "no site map yet: the photos show";
    ASSERT_EQ(shown->ViewMode(), DisplayMode::Overview);
    SettleEvents();
    const QImage withPhotos = DrawnAround(kPhoto, 0);
    for (const bool checked : {false, true}) {
        SCOPED_TRACE(checked);
        const int renders = shown->RenderCount();
        QTest::mouseClick(dialog->PhotoCheck(), Qt::LeftButton);
        ASSERT_EQ(dialog->PhotoCheck()->isChecked(), checked);
        EXPECT_EQ(shown->Display().dialogs.siteMapPhotos, checked);
        EXPECT_EQ(DrawnAround(kPhoto, renders) == withPhotos, checked);
    }
}

// The ledger's "マウスでソート" switch has the view draw the sort line of the map; the renumbering dialog
// takes it away while it shows. The view's display follows every dialog shown, switched or closed.
TEST_F(DialogsDrawnTest, TheDialogsShownAndSwitchedReachWhatTheViewDraws)
{
    ShowFrame();
    const fe::geo::GeoPoint west(136.782, 37.62), east(136.798, 37.62), middle(136.79, 37.62);
    Edit([&](Project& p) {
        ASSERT_TRUE(p.maps.AddWebMap(2, Rect2(136.78, 37.61, 136.80, 37.63), 14, false));
        p.maps.maps[0].runtime.sortLineGeo = {west, east};
    });
    ASSERT_TRUE(document.MakeMapCurrent(0, false).Ok());
    ASSERT_EQ(frame->SendAppMessage(app::kMsgOpenLedgerDlg), 1);
    app::CReportLocPhotoDlg* ledger = frame->Ledger().Dialog();
    ASSERT_TRUE(ledger && ledger->isVisible());
    SettleEvents();
    ASSERT_EQ(shown->ViewMode(), DisplayMode::TileMap);
    const QImage noLine = DrawnAround(middle, 0);

    using Dialogs = ViewDisplay::Dialogs;
    const auto lineSwitch = [&] {
        QTest::mouseClick(ledger->ControlButton(app::CReportLocPhotoDlg::kCtlMouseSort), Qt::LeftButton);
    };
    const auto numbering = [&] {
        QTest::mouseClick(ledger->ControlButton(app::CReportLocPhotoDlg::kCtlNumbering), Qt::LeftButton);
    };
    const auto endNumbering = [&] {
        auto* dialog = ledger->findChild<app::CSetNumberingIdDlg*>();
        ASSERT_NE(dialog, nullptr);
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("付番終了"))
                QTest::mouseClick(button, Qt::LeftButton);
    };
    const auto closeLedger = [&] {
        QTest::mouseClick(ledger->ControlButton(app::CReportLocPhotoDlg::kCtlClose), Qt::LeftButton);
    };
    const auto openTracks = [&] { frame->Action(app::kCmdTrack)->trigger(); };
    const auto closeTracks = [&] {
        ASSERT_NE(frame->Tracks().Dialog(), nullptr);
        QTest::mouseClick(frame->Tracks().Dialog()->CloseButton(), Qt::LeftButton);
    };
    const struct
    {
        const char* step;
        std::function<void()> act;
        Dialogs dialogs;
        bool lineDrawn;  // whether the view draws the sort line after the step
    } steps[] = {
        {"the line switch on", lineSwitch, {.sortLine = true}, true},
        {"the renumbering dialog shown", numbering, {}, false},
        {"the renumbering dialog ended", endNumbering, {.sortLine = true}, true},
        {"the line switch off", lineSwitch, {}, false},
        {"the line switch on again", lineSwitch, {.sortLine = true}, true},
        {"the ledger closed", closeLedger, {}, false},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        const int renders = shown->RenderCount();
        s.act();
        EXPECT_EQ(shown->Display().dialogs, s.dialogs);
        EXPECT_EQ(DrawnAround(middle, renders) != noLine, s.lineDrawn);
    }

    // The track dialog changes what a click picks, not the picture: the view learns it shows and goes.
    const struct
    {
        const char* step;
        std::function<void()> act;
        bool tracks;
    } trackSteps[] = {{"the track dialog opened", openTracks, true},
                      {"the track dialog closed", closeTracks, false}};
    for (const auto& s : trackSteps) {
        SCOPED_TRACE(s.step);
        s.act();
        EXPECT_EQ(shown->Display().dialogs.tracks, s.tracks);
        EXPECT_EQ(frame->Tracks().DialogVisible(), s.tracks);
    }
}

// The view's part of what the dialogs make it draw is written in one place, CTavrelView::SetDialogs, which
// draws again and says the change; the render reads the view's display and never asks its host.
TEST(DialogsDrawnGate, OnlyTheViewsSetterWritesWhatTheDialogsMakeItDraw)
{
    const QRegularExpression write(QStringLiteral(R"(m_display\.dialogs(\.\w+)?\s*=(?!=))"));
    // The one writer: CTavrelView::SetDialogs.
    const QString allowed = QStringLiteral("src/app/view/TavrelView.cpp");
    int allowedWrites = 0;
    for (const source_scan::SourceFile& file : source_scan::SourcesUnder()) {
        int writes = 0;
        for (QRegularExpressionMatchIterator found = write.globalMatch(file.text); found.hasNext();
             found.next())
            ++writes;
        if (file.relative == allowed) {
            allowedWrites = writes;
        } else {
            EXPECT_EQ(writes, 0) << file.relative.toStdString() << " writes the dialogs' part of the display";
        }
        if (file.relative == QStringLiteral("src/app/view/TavrelViewRender.cpp")) {
            EXPECT_FALSE(file.text.contains(QStringLiteral("m_host"))) << "the render asks the host";
        }
    }
    EXPECT_EQ(allowedWrites, 1) << "CTavrelView::SetDialogs is the one writer";
}

}  // namespace
