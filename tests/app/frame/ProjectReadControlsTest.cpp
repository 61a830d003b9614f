// While a project is read to replace the open one, every control a user can reach is greyed or refuses: the
// menu bar and the keys of its commands, the toolbar, the flow pane, the right-button menus, the panes'
// buttons and lists, the view, and the modeless dialogs with the ledger's cells. Once the read has ended each
// follows its rule again: a cancelled read leaves every control as it was before it, and a comment typed in
// the ledger meanwhile is never shown without reaching the project.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QTextEdit>
#include <QUrl>

#include "../progress/ProgressWindowWatch.h"
#include "GridInput.h"
#include "OpeningFrame.h"
#include "app/controls/ExpButton.h"
#include "app/controls/SpreadCells.h"
#include "app/defs/FrameMessages.h"
#include "app/frame/LedgerCommands.h"
#include "app/ledger/ReportLocPhotoDlg.h"
#include "app/panes/PanePhotoDlg.h"
#include "app/panes/PaneVariousDlg.h"
#include "app/panes/PhotoRows.h"
#include "app/progress/SubProgressDlg.h"
#include "app/view/ViewContextMenu.h"

namespace {

using progress_watch::VisibleProgress;
using Ledger = app::CReportLocPhotoDlg;

// Whether the widget takes the mouse or the keys itself: buttons, lists and grids, fields, sliders, the menu
// bar and the view.
bool TakesInput(QWidget* widget)
{
    return qobject_cast<QAbstractButton*>(widget) || qobject_cast<QAbstractItemView*>(widget) ||
           qobject_cast<QLineEdit*>(widget) || qobject_cast<QTextEdit*>(widget) ||
           qobject_cast<QAbstractSpinBox*>(widget) || qobject_cast<QComboBox*>(widget) ||
           qobject_cast<QAbstractSlider*>(widget) || qobject_cast<QMenuBar*>(widget) ||
           qobject_cast<CTavrelView*>(widget);
}

// The controls on the screen in the frame and in its windows that take input and are enabled, the read's
// progress window aside.
std::vector<QWidget*> LiveControls(CMainFrame& frame)
{
    std::vector<QWidget*> live;
    for (QWidget* widget : frame.findChildren<QWidget*>())
        if (widget->isVisible() && widget->isEnabled() && TakesInput(widget) &&
            !qobject_cast<CSubProgressDlg*>(widget->window()))
            live.push_back(widget);
    return live;
}

QString Names(const std::vector<QWidget*>& widgets)
{
    QStringList names;
    for (const QWidget* widget : widgets) {
        QString name = widget->objectName();
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget); button && name.isEmpty())
            name = button->text();
        if (name.isEmpty())
            name = widget->accessibleName();
        names << QStringLiteral("%1 %2 in %3")
                     .arg(QString::fromLatin1(widget->metaObject()->className()), name,
                          widget->window()->windowTitle());
    }
    return names.join(QStringLiteral("; "));
}

// The keys of the frame's commands a user can press now. F6 and Shift+F6 only move the focus between the
// panes, and stay.
QStringList LiveKeys(CMainFrame& frame)
{
    QStringList keys;
    for (const QAction* action : frame.actions())
        if (!action->shortcut().isEmpty() && action->isEnabled() &&
            action->objectName() != QStringLiteral("NextPane") &&
            action->objectName() != QStringLiteral("PreviousPane"))
            keys << action->shortcut().toString();
    return keys;
}

// Whether the command has a rule of the table: every ruled command is disabled while busy.
bool HasRule(int command)
{
    app::UiState busy;
    busy.busy = true;
    return !app::CommandEnabled(command, busy);
}

// The items of a right-button menu that have a rule of the table and are enabled.
QList<int> LiveRuledItems(QMenu* menu)
{
    QList<int> live;
    if (!menu)
        return live;
    for (QAction* action : menu->actions()) {
        if (action->menu())
            live += LiveRuledItems(action->menu());
        else if (!action->isSeparator() && action->isEnabled() && HasRule(action->data().toInt()))
            live << action->data().toInt();
    }
    return live;
}

// A project file dropped on the window, as the window system hands a drop over.
void DropFile(CMainFrame& frame, const QString& path)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    const QPoint at = frame.rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&frame, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&frame, &drop);
}

// Types `text` at the end of the comment of the row as a user does: a click on the cell, F2 for its editor,
// the letters, Enter.
void TypeComment(app::CSpread7U& grid, int row, const QString& text)
{
    gridinput::ClickCell(grid, Ledger::kColComment, row);
    if (!grid.EditMode())
        QTest::keyClick(&grid, Qt::Key_F2);
    // Each key to the cell's editor while one is open, else to the grid.
    const auto target = [&grid]() -> QWidget* {
        QLineEdit* editor = grid.EditMode() ? grid.findChild<QLineEdit*>() : nullptr;
        return editor ? static_cast<QWidget*>(editor) : &grid;
    };
    QTest::keyClick(target(), Qt::Key_End);
    for (const QChar letter : text)
        QTest::keyClicks(target(), QString(letter));
    QTest::keyClick(target(), Qt::Key_Return);
    SettleEvents();
}

// The open project with a map current, a photo selected and the ledger of the map open: each of them turns
// controls on that the read must grey.
struct WorkingFrame : OpeningFrame
{
    WorkingFrame() : OpeningFrame(true)
    {
        gridinput::ClickCell(*frame->MapListPane().Grid(), 2, 1);
        gridinput::ClickCell(*frame->PhotoListPane().Grid(), app::kColShotTime, 2);
        EXPECT_EQ(frame->SendAppMessage(app::kMsgOpenLedgerDlg), 1);
        EXPECT_NE(ledger(), nullptr);
        SettleEvents();
    }
    Ledger* ledger() const { return frame->Ledger().Dialog(); }
    QString comment(int row) const { return GetSpreadCellText(*ledger()->Grid(), Ledger::kColComment, row); }
};

TEST(ProjectReadControls, EveryControlIsGreyedOrRefusesWhileAProjectIsReadAndFollowsItsRuleAfter)
{
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "the read cancelled" : "the read done");
        WorkingFrame f;
        const std::vector<QWidget*> before = LiveControls(*f.frame);
        ASSERT_FALSE(before.empty());
        const QString commentBefore = f.comment(1);
        ASSERT_EQ(f.document.GetProject().photos.SelectedIds().size(), 1u);
        const int mapsBefore = f.document.GetProject().maps.Count();
        const QString titleBefore = f.frame->windowTitle();
        bool looked = false;
        f.OpenHeld(
            f.large,
            [&] {
                CSubProgressDlg* progress = VisibleProgress();
                if (!progress)
                    return false;
                looked = true;
                const std::vector<QWidget*> live = LiveControls(*f.frame);
                EXPECT_TRUE(live.empty()) << Names(live).toStdString();
                EXPECT_TRUE(LiveKeys(*f.frame).isEmpty()) << LiveKeys(*f.frame).join(u' ').toStdString();
                // The right-button menus: none opens, and as the view and the photo list would build them
                // every item with a rule is greyed.
                QTest::mouseClick(f.view, Qt::RightButton, {}, f.view->rect().center());
                gridinput::RightClickCell(*f.frame->PhotoListPane().Grid(), app::kColShotTime, 2);
                gridinput::RightClickCell(*f.ledger()->Grid(), Ledger::kColComment, 1);
                EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
                EXPECT_TRUE(
                    LiveRuledItems(f.view->BuildContextMenu(f.view->rect().center()).get()).isEmpty());
                EXPECT_TRUE(LiveRuledItems(f.frame->PhotoListPane().BuildContextMenu().get()).isEmpty());
                // Clicks, keys and typing reach nothing: no question, no window, no change.
                for (const int id : {app::kButtonListSelect, app::kButtonDelete, app::kButtonExcelList,
                                     app::kButtonWriteExif})
                    QTest::mouseClick(f.frame->PhotoListPane().Button(id), Qt::LeftButton);
                QTest::mouseClick(f.frame->MapListPane().DeleteButton(), Qt::LeftButton);
                QTest::mouseClick(f.frame->MapListPane().UpButton(), Qt::LeftButton);
                for (const QKeySequence& key :
                     {QKeySequence(Qt::CTRL | Qt::Key_N), QKeySequence(Qt::CTRL | Qt::Key_O),
                      QKeySequence(Qt::CTRL | Qt::Key_P)})
                    QTest::keySequence(f.frame.get(), key);
                TypeComment(*f.ledger()->Grid(), 1, QStringLiteral("typed"));
                EXPECT_EQ(f.comment(1), commentBefore);
                EXPECT_TRUE(f.prompts.asked().empty());
                QWidget* modal = QApplication::activeModalWidget();
                EXPECT_TRUE(!modal || modal == progress);
                EXPECT_EQ(f.document.GetProject().photos.photos.size(), 12u);
                EXPECT_EQ(f.document.GetProject().maps.Count(), mapsBefore);
                // The window shows the open project alone, whole: its title, its lists, its map in the view.
                EXPECT_EQ(f.frame->windowTitle(), titleBefore);
                EXPECT_EQ(f.frame->PhotoListPane().Grid()->Rows(), 12);
                EXPECT_EQ(f.frame->MapListPane().Grid()->Rows(), mapsBefore);
                EXPECT_EQ(f.view->CurrentMapIndex(), 0);
                if (cancel)
                    QTest::mouseClick(progress->cancelButton(), Qt::LeftButton);
                return true;
            },
            cancel ? 1 : 0, [&] { DropFile(*f.frame, f.large); });
        ASSERT_TRUE(looked);
        ASSERT_EQ(VisibleProgress(), nullptr);
        SettleEvents();
        if (cancel) {
            // Every control is as it was, and what the ledger takes now reaches the project.
            ASSERT_EQ(f.document.ProjectFilePath(), f.before);
            const std::vector<QWidget*> after = LiveControls(*f.frame);
            EXPECT_EQ(Names(after), Names(before));
            EXPECT_EQ(f.comment(1), commentBefore);
            TypeComment(*f.ledger()->Grid(), 1, QStringLiteral("after"));
            const QString shown = f.comment(1);
            EXPECT_NE(shown, commentBefore);
            QTest::mouseClick(f.ledger()->ControlButton(Ledger::kCtlClose), Qt::LeftButton);
            SettleEvents();
            const LocationMap& map = f.document.GetProject().maps.maps[0];
            ASSERT_FALSE(map.photos.entries.empty());
            EXPECT_EQ(map.photos.entries[0].comment, shown);
        } else {
            // The new project's controls follow their rules: photos and no map current, nothing selected.
            ASSERT_EQ(f.document.ProjectFilePath(), f.large);
            EXPECT_EQ(f.ledger(), nullptr);
            EXPECT_TRUE(f.frame->menuBar()->isEnabled());
            EXPECT_TRUE(f.view->isEnabled());
            app::CPanePhotoDlg& photos = f.frame->PhotoListPane();
            EXPECT_TRUE(photos.isEnabled());
            EXPECT_TRUE(photos.Button(app::kButtonListSelect)->isEnabled());
            EXPECT_TRUE(photos.Button(app::kButtonExcelList)->isEnabled());
            EXPECT_TRUE(photos.Button(app::kButtonWriteExif)->isEnabled());
            EXPECT_FALSE(photos.Button(app::kButtonDelete)->isEnabled());
            app::CPaneVariousDlg& maps = f.frame->MapListPane();
            EXPECT_TRUE(maps.Grid()->isEnabled());
            EXPECT_TRUE(maps.KindButton(0)->isEnabled());
            EXPECT_FALSE(maps.CopyButton()->isEnabled());
            EXPECT_FALSE(maps.UpButton()->isEnabled());
            EXPECT_TRUE(f.frame->Action(app::kCmdFileOpen)->isEnabled());
            EXPECT_TRUE(LiveRuledItems(f.view->BuildContextMenu(f.view->rect().center()).get())
                            .contains(app::kCmdSortEastToWest));
        }
    }
}

}  // namespace
