// Every window that runs a nested event loop of its own (a right-button menu, a picker, a question, the
// photo wall) while it can be closed, or lose its project: the window is closed through a real path while the
// loop runs (its button pressed as a screen reader presses it, its close event, the frame closing, another
// project opened from a timer), and nothing crashes, nothing of the old window is applied to the new
// project, and the window is gone once the loops have returned. The sanitised build finds any use of a
// window after it was deleted.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>

#include "../ledger/LedgerDocument.h"
#include "GridInput.h"
#include "app/Prompts.h"
#include "app/ScriptedPrompts.h"
#include "app/WindowEnd.h"
#include "app/controls/ExpButton.h"
#include "app/controls/ExpEdit.h"
#include "app/controls/Spread7U.h"
#include "app/defs/FrameMessages.h"
#include "app/frame/LedgerCommands.h"
#include "app/frame/MainFrame.h"
#include "app/frame/Profile.h"
#include "app/frame/SiteMapCommands.h"
#include "app/ledger/ReportLocPhotoDlg.h"
#include "app/maps/ReportLocInfoDlg.h"
#include "app/maps/SetCoordSystemNoDlg.h"
#include "app/panes/PaneFlowDlg.h"
#include "app/panes/PanePhotoDlg.h"
#include "app/panes/PaneVarious.h"
#include "app/panes/PaneVariousDlg.h"
#include "app/photos/PropertyPhotoDlg.h"
#include "app/settings/CommentTemplate.h"
#include "app/settings/CommentTemplateDlg.h"
#include "app/sitemap/CmdSiteMapDlg.h"
#include "app/thumbs/PhotoGridViewerDlg.h"
#include "model/AppSettings.h"

using namespace app;
using namespace ledger_test;
using Dlg = CReportLocPhotoDlg;

namespace {

// The frame over the ledger's project, its ledger open; a second project on disk to switch to.
struct LoopFrame
{
    LedgerDocument d;
    LedgerDocument other;
    ScriptedPrompts prompts;
    std::unique_ptr<CMainFrame> frame;

    LoopFrame()
    {
        QFile::remove(ProfilePath());
        frame = std::make_unique<CMainFrame>(d.doc);
        frame->MapListPane().RequestFill();
        gridinput::ClickCell(*frame->MapListPane().Grid(), 2, 1);
        frame->resize(1200, 800);
        frame->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    }
    Dlg* ledger() const { return frame->Ledger().Dialog(); }
    void openLedger() { ASSERT_EQ(frame->SendAppMessage(kMsgOpenLedgerDlg), 1); }
    // Another project, opened as a dropped file opens it.
    void switchProject() { frame->OpenProjectPath(other.project().ProjectFilePath()); }
};

// Presses the button as a screen reader does, through its accessible action.
void PressAccessibly(QAbstractButton* button)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
    ASSERT_NE(accessible, nullptr);
    ASSERT_NE(accessible->actionInterface(), nullptr);
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

// Runs `act` once the window that `shown` finds is up (a modal dialog or a popup menu), from the event
// loop that shows it; gives up after five seconds. `done` tells whether it ran.
void WhenShown(const std::function<QWidget*()>& shown, const std::function<void(QWidget&)>& act, bool& done)
{
    auto* poll = new QTimer;
    poll->setInterval(20);
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    QObject::connect(poll, &QTimer::timeout, [poll, shown, act, started, &done] {
        if (QWidget* window = shown()) {
            poll->stop();
            poll->deleteLater();
            done = true;
            act(*window);
        } else if (started->hasExpired(5000)) {
            poll->stop();
            poll->deleteLater();
        }
    });
    poll->start();
}

template <class T>
std::function<QWidget*()> Modal()
{
    return [] { return qobject_cast<T*>(QApplication::activeModalWidget()); };
}

std::function<QWidget*()> Popup()
{
    return [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); };
}

// Lets every loop return and every window that ended go: waits until no menu or modal window is up and
// no ended window is left (an ended window is deleted once the loops above it returned), up to five
// seconds, then lets the deletions' own posted work run.
void Settle()
{
    const auto pending = [] {
        if (QApplication::activeModalWidget() || QApplication::activePopupWidget())
            return true;
        const QWidgetList windows = QApplication::topLevelWidgets();
        return std::any_of(windows.begin(), windows.end(), [](const QWidget* w) { return WindowEnded(w); });
    };
    QElapsedTimer bound;
    bound.start();
    while (pending() && !bound.hasExpired(5000)) {
        QTest::qWait(10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    for (int k = 0; k < 3; ++k) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void ChooseFirstCategory(LoopFrame& f)
{
    ASSERT_TRUE(
        WriteCommentTemplateFile(CommentTemplatePath(), QStringLiteral("@護岸\r\n護岸工\r\n法面工\r\n")));
    bool done = false;
    WhenShown(
        Modal<CCommentTemplateDlg>(), [](QWidget& picker) { static_cast<QDialog&>(picker).accept(); }, done);
    QTest::mouseClick(f.ledger()->ControlButton(Dlg::kCtlCommentCategory), Qt::LeftButton);
    ASSERT_TRUE(done);
    ASSERT_EQ(f.ledger()->CommentCategory(), 0);
}

// The right click on the comment cell of ledger row 2.
void RightClickComment(LoopFrame& f)
{
    CSpread7U& grid = *f.ledger()->Grid();
    gridinput::Activate(f.ledger());
    grid.setFocus();
    gridinput::RightClickCell(grid, Dlg::kColComment, 2);
}

struct Case
{
    const char* what;
    // Opens the window and its loop, and closes the window once the loop shows (`closed` then set); `ended`
    // is the window that ends, when the case ends one.
    std::function<void(LoopFrame&, bool& closed, QPointer<QWidget>& ended)> run;
    std::function<void(LoopFrame&)> check;  // after the loops returned
};

}  // namespace

TEST(NestedLoopWindows, EachWindowClosesCleanlyWhileItsLoopRuns)
{
    const Case cases[] = {
        {"the ledger's template menu, its 閉じる pressed by a screen reader",
         [](LoopFrame& f, bool& closed, QPointer<QWidget>& ended) {
             f.openLedger();
             ended = f.ledger();
             ChooseFirstCategory(f);
             WhenShown(
                 Popup(), [&f](QWidget&) { PressAccessibly(f.ledger()->ControlButton(Dlg::kCtlClose)); },
                 closed);
             RightClickComment(f);
         },
         [](LoopFrame& f) {
             EXPECT_EQ(f.ledger(), nullptr);
             EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
             EXPECT_EQ(f.d.Saved().maps.maps[0].photos.entries[1].comment, QString());
         }},
        {"the ledger's comment category picker, its 閉じる pressed by a screen reader",
         [](LoopFrame& f, bool& closed, QPointer<QWidget>& ended) {
             f.openLedger();
             ended = f.ledger();
             ASSERT_TRUE(WriteCommentTemplateFile(CommentTemplatePath(),
                                                  QStringLiteral("@護岸\r\n護岸工\r\n法面工\r\n")));
             WhenShown(
                 Modal<CCommentTemplateDlg>(),
                 [&f](QWidget&) { PressAccessibly(f.ledger()->ControlButton(Dlg::kCtlClose)); }, closed);
             QTest::mouseClick(f.ledger()->ControlButton(Dlg::kCtlCommentCategory), Qt::LeftButton);
         },
         [](LoopFrame& f) { EXPECT_EQ(f.ledger(), nullptr); }},
        {"the ledger's comment category picker, the frame closing",
         [](LoopFrame& f, bool& closed, QPointer<QWidget>& ended) {
             f.openLedger();
             ended = f.ledger();
             WhenShown(
                 Modal<CCommentTemplateDlg>(), [&f](QWidget&) { f.frame->close(); }, closed);
             QTest::mouseClick(f.ledger()->ControlButton(Dlg::kCtlCommentCategory), Qt::LeftButton);
         },
         [](LoopFrame& f) {
             EXPECT_EQ(f.ledger(), nullptr);
             EXPECT_FALSE(f.frame->isVisible());
         }},
        {"the ledger's removal question, another project opened",
         [](LoopFrame& f, bool& closed, QPointer<QWidget>& ended) {
             f.openLedger();
             ended = f.ledger();
             f.ledger()->SetCurrentRow(2);
             // The real message box, with its own loop.
             SetPrompts(nullptr);
             WhenShown(
                 Modal<QMessageBox>(), [&f](QWidget&) { f.switchProject(); }, closed);
             QTest::mouseClick(f.ledger()->ControlButton(Dlg::kCtlRemove), Qt::LeftButton);
             SetPrompts(&f.prompts);
         },
         [](LoopFrame& f) {
             EXPECT_EQ(f.ledger(), nullptr);
             EXPECT_EQ(f.d.project().ProjectFilePath(), f.other.project().ProjectFilePath());
             // Every photo of the other project's map is still on it, in memory and in its file (the entry
             // whose photo is gone is let go when the project opens).
             std::vector<int> expected = EntryIds();
             expected.erase(std::find(expected.begin(), expected.end(), kGoneId));
             const auto idsOf = [](const LocationMap& map) {
                 std::vector<int> ids;
                 for (const PlacedPhoto& entry : map.photos.entries)
                     if (entry.photoId != kGoneId)
                         ids.push_back(entry.photoId);
                 return ids;
             };
             EXPECT_EQ(idsOf(f.d.project().maps.maps[0]), expected);
             EXPECT_EQ(idsOf(f.other.Saved().maps.maps[0]), expected);
         }},
        {"the site-map dialog's zone picker, another project opened",
         [](LoopFrame& f, bool& closed, QPointer<QWidget>& ended) {
             ASSERT_EQ(f.frame->SendAppMessage(kMsgOpenSiteMapDlg), 1);
             CCmdSiteMapDlg* dialog = f.frame->SiteMaps().Dialog();
             ASSERT_NE(dialog, nullptr);
             ended = dialog;
             WhenShown(
                 Modal<CSetCoordSystemNoDlg>(),
                 [&f](QWidget& picker) {
                     f.switchProject();
                     static_cast<QDialog&>(picker).accept();
                 },
                 closed);
             QTest::mouseClick(dialog->ZoneButton(), Qt::LeftButton);
         },
         [](LoopFrame& f) {
             EXPECT_EQ(f.frame->SiteMaps().Dialog(), nullptr);
             EXPECT_EQ(f.d.project().siteMapZone, f.other.project().siteMapZone);
         }},
        {"写真プロパティ's edit menu, its close event",
         [](LoopFrame& f, bool& closed, QPointer<QWidget>& ended) {
             ASSERT_EQ(f.frame->SendAppMessage(kMsgOpenPhotoPropertyDlg, 0), 1);
             auto* dialog = f.frame->findChild<CPropertyPhotoDlg*>();
             ASSERT_NE(dialog, nullptr);
             ASSERT_TRUE(dialog->isVisible());
             ended = dialog;
             WhenShown(
                 Popup(), [dialog](QWidget&) { dialog->close(); }, closed);
             CExpEdit* edit = dialog->LatitudeEdit();
             const QPoint at = edit->rect().center();
             QContextMenuEvent event(QContextMenuEvent::Mouse, at, edit->mapToGlobal(at));
             QApplication::sendEvent(edit, &event);
         },
         [](LoopFrame& f) {
             EXPECT_EQ(f.frame->findChild<CPropertyPhotoDlg*>(), nullptr);
             EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
         }},
        {"the photo wall's menu, its キャンセル pressed by a screen reader",
         [](LoopFrame& f, bool& closed, QPointer<QWidget>& ended) {
             WhenShown(
                 Modal<CPhotoGridViewerDlg>(),
                 [&closed, &ended](QWidget& window) {
                     ended = &window;
                     auto& wall = static_cast<CPhotoGridViewerDlg&>(window);
                     WhenShown(
                         Popup(),
                         [&wall](QWidget&) {
                             for (auto* button : wall.findChildren<QPushButton*>())
                                 if (button->text() == QStringLiteral("キャンセル"))
                                     PressAccessibly(button);
                         },
                         closed);
                     QWidget* list = wall.findChild<QAbstractItemView*>()->viewport();
                     const QPoint at(30, 30);
                     QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->mapToGlobal(at));
                     QApplication::sendEvent(list, &event);
                 },
                 closed);
             QTest::mouseClick(f.frame->PhotoListPane().Button(kButtonListSelect), Qt::LeftButton);
         },
         [](LoopFrame& f) {
             EXPECT_EQ(f.frame->findChild<CPhotoGridViewerDlg*>(), nullptr);
             EXPECT_EQ(int(f.d.project().photos.photos.size()), kPhotos);
         }},
        {"the photo wall with a photo marked for deletion, another project opened, then OK",
         [](LoopFrame& f, bool& closed, QPointer<QWidget>& ended) {
             WhenShown(
                 Modal<CPhotoGridViewerDlg>(),
                 [&f, &ended](QWidget& window) {
                     ended = &window;
                     auto& wall = static_cast<CPhotoGridViewerDlg&>(window);
                     // The first photo marked with its menu's 削除.
                     QWidget* list = wall.findChild<QAbstractItemView*>()->viewport();
                     const QPoint at(30, 30);
                     QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->mapToGlobal(at));
                     QApplication::sendEvent(list, &event);
                     wall.MarkAction()->trigger();
                     if (QWidget* menu = QApplication::activePopupWidget())
                         menu->close();
                     ASSERT_EQ(wall.MarkedIds().size(), 1u);
                     f.switchProject();
                     for (auto* button : wall.findChildren<QPushButton*>())
                         if (button->text() == QStringLiteral("OK"))
                             QTest::mouseClick(button, Qt::LeftButton);
                 },
                 closed);
             f.frame->PhotoListPane().SetSelectedPhotos({1});
             QTest::mouseClick(f.frame->PhotoListPane().Button(kButtonListSelect), Qt::LeftButton);
         },
         [](LoopFrame& f) {
             EXPECT_EQ(int(f.d.project().photos.photos.size()), kPhotos);
             EXPECT_EQ(int(f.other.Saved().photos.photos.size()), kPhotos);
         }},
        {"the map pane's 写真位置図名称・属性, another project opened, then OK",
         [](LoopFrame& f, bool& closed, QPointer<QWidget>&) {
             ASSERT_TRUE(f.d.doc
                             .Change(ProjectChange::Maps,
                                     [](Project& p) {
                                         p.maps.maps[0].name = QStringLiteral("旧");
                                         return true;
                                     })
                             .Ok());
             auto* various = qobject_cast<CPaneVarious*>(f.frame->FlowPane()->widget());
             ASSERT_NE(various, nullptr);
             CPaneFlowDlg* flow = various->Flow();
             QTest::mouseClick(flow->Header(1), Qt::LeftButton);
             WhenShown(
                 Modal<CReportLocInfoDlg>(),
                 [&f](QWidget& dialog) {
                     f.switchProject();
                     static_cast<QDialog&>(dialog).accept();
                 },
                 closed);
             QTest::mouseClick(flow->Step(QStringLiteral("写真位置図名称・属性")), Qt::LeftButton);
         },
         [](LoopFrame& f) {
             EXPECT_EQ(f.d.project().maps.maps[0].name, QStringLiteral("堤防"));
             EXPECT_EQ(f.other.Saved().maps.maps[0].name, QStringLiteral("堤防"));
         }},
        {"the map pane's 位置図削除, another project opened, then はい",
         [](LoopFrame& f, bool& closed, QPointer<QWidget>&) {
             ASSERT_EQ(f.d.project().maps.CurrentIndex(), 0);
             // The real question, with its own loop, answered はい once the other project is open.
             SetPrompts(nullptr);
             WhenShown(
                 Modal<QMessageBox>(),
                 [&f](QWidget& question) {
                     f.switchProject();
                     QTest::mouseClick(static_cast<QMessageBox&>(question).button(QMessageBox::Yes),
                                       Qt::LeftButton);
                 },
                 closed);
             // The pane's buttons follow the state gathered on a later turn, as a user's click comes.
             ASSERT_TRUE(QTest::qWaitFor([&f] { return f.frame->MapListPane().DeleteButton()->isEnabled(); },
                                         10000));
             QTest::mouseClick(f.frame->MapListPane().DeleteButton(), Qt::LeftButton);
             SetPrompts(&f.prompts);
         },
         [](LoopFrame& f) {
             ASSERT_EQ(f.d.project().ProjectFilePath(), f.other.project().ProjectFilePath());
             // Both maps of the other project are still there, in memory and in its file.
             const auto names = [](const Project& project) {
                 QStringList listed;
                 for (const LocationMap& map : project.maps.maps)
                     listed << map.name;
                 return listed.join(u'|').toStdString();
             };
             EXPECT_EQ(names(f.d.project()), "堤防|全景");
             EXPECT_EQ(names(f.other.Saved()), "堤防|全景");
         }},
    };
    const QString templates = CommentTemplatePath();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(templates);
        LoopFrame f;
        bool closed = false;
        QPointer<QWidget> ended;
        c.run(f, closed, ended);
        // A loaded machine may show the menu late: wait for the hand, up to the bound it gives up at.
        for (int waited = 0; !closed && waited < 5000; waited += 10)
            QTest::qWait(10);
        Settle();
        EXPECT_TRUE(closed) << "the loop never showed";
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        // The window that ended is gone, not only hidden or let go by its owner.
        EXPECT_EQ(ended.data(), nullptr) << "the ended window was never deleted";
        c.check(f);
    }
    QFile::remove(templates);
}
