// Every command a user can reach answers: in each of a few states of the program, every enabled item of
// the menu bar (opened with the mouse, chosen with the keys), every enabled toolbar button and work-flow
// step (clicked) and every enabled item of the main view's right-button menu (chosen with the keys) does
// something a user can see: a message or a file dialog (answered through the scripted prompts), a modal
// window (closed again), a new window, a notice of a change of the project, or a change of the view, the
// panes, the window or what the desktop is asked to open. An enabled command that does nothing fails.
#include <QAction>
#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>
#include <functional>

#include "../view/MainViewFixture.h"
#include "GridInput.h"
#include "SettleEvents.h"
#include "UserInput.h"
#include "app/FolderOpener.h"
#include "app/ScriptedPrompts.h"
#include "app/controls/ExpButton.h"
#include "app/defs/CommandIds.h"
#include "app/frame/LedgerCommands.h"
#include "app/frame/PhotoCommands.h"
#include "app/frame/Profile.h"
#include "app/frame/SiteMapCommands.h"
#include "app/panes/PaneFlowDlg.h"
#include "app/panes/PanePhotoDlg.h"
#include "app/panes/PaneVarious.h"
#include "app/panes/PaneVariousDlg.h"
#include "app/panes/PhotoRows.h"
#include "app/sitemap/CmdSiteMapDlg.h"
#include "model/AppSettings.h"

namespace {

enum class State
{
    NoProject,
    PhotosNoMap,
    WebMapCurrent,
    SiteMapDialogShown,
    LedgerShown,
};

// Each state's name in the test's name and in words.
struct StateNames
{
    const char* test;
    const char* words;
};
const StateNames kStateNames[] = {{"NoProject", "no project"},
                                  {"PhotosNoMap", "photos and no map"},
                                  {"WebMapCurrent", "a web map current"},
                                  {"SiteMapDialogShown", "the site map dialog shown"},
                                  {"LedgerShown", "the ledger shown"}};

const char* NameOf(State state)
{
    return kStateNames[int(state)].words;
}

// What a user could see of the program at one moment.
struct Seen
{
    size_t asked = 0;
    int modals = 0;
    int notices = 0;
    int opened = 0;
    QStringList windows;
    QString frame;  // title, docks, bars, flow stage, map pane, the command state, the view

    bool operator==(const Seen&) const = default;
};

// The program in one state: a frame with its real view over a project made through the program's own
// commands, prompts answered by script, the desktop's openers recorded.
class Program
{
public:
    explicit Program(State state) : m_state(state)
    {
        QFile::remove(app::ProfilePath());
        fe::SetWritableFolder(m_temp.path());
        fe::geo::TileSite site;
        site.SetBuiltIn(QStringLiteral("/t"), QStringLiteral(".png"), 2, 18, false,
                        QStringLiteral("標準地図"));
        site.baseUrl = QStringLiteral("http://127.0.0.1:9");  // nothing answers: the view draws placeholders
        m_settings.tileCacheFolder = m_temp.file(QStringLiteral("cache"));
        m_settings.tileSites = {site, site, site};
        app::SetFolderOpener([this](const QString&) { return ++m_opened > 0; });
        app::SetFileOpener([this](const QString&) { return ++m_opened > 0; });
        QObject::connect(&m_document, &CTavrelDoc::ProjectChanged, [this] { ++m_notices; });
        m_frame = std::make_unique<CMainFrame>(m_document);
        m_view = ShowViewInFrame(m_document, *m_frame, QSize(1200, 800));
        m_frame->activateWindow();
        (void)QTest::qWaitForWindowActive(m_frame.get());
        if (state != State::NoProject)
            MakeProject();
        SettleEvents();
        m_key = Key();
    }
    ~Program()
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window != m_frame.get() && window->isVisible() && !m_before.contains(window))
                window->hide();
        m_frame.reset();
        app::SetFolderOpener({});
        app::SetFileOpener({});
        fe::SetWritableFolder(m_writable);
    }

    CMainFrame& Frame() { return *m_frame; }
    CTavrelView& View() { return *m_view; }
    app::CPaneFlowDlg& Flow()
    {
        return *qobject_cast<app::CPaneVarious*>(m_frame->FlowPane()->widget())->Flow();
    }
    // False once a command changed what makes the state (the project, its maps, the dialogs shown).
    bool Intact() const { return m_frame && m_frame->isVisible() && Key() == m_key; }

    Seen Look() const
    {
        Seen seen;
        seen.asked = m_prompts.asked().size();
        seen.modals = int(m_closer.Titles().size());
        seen.notices = m_notices;
        seen.opened = m_opened;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (Shown(window))
                seen.windows << QStringLiteral("%1:%2").arg(window->windowTitle()).arg(quintptr(window));
        seen.windows.sort();
        const app::UiState s = m_frame->CurrentState();
        QStringList parts{m_frame->windowTitle(),
                          QString::number(m_frame->FlowPane()->isVisible()),
                          QString::number(m_frame->PhotoPane()->isVisible()),
                          QString::number(m_frame->statusBar()->isVisible()),
                          QString::number(int(m_view->ViewMode())),
                          QString::number(m_view->Zoom()),
                          QString::number(m_view->MapServer().Center().latitude, 'f', 9),
                          QString::number(m_view->MapServer().Center().longitude, 'f', 9),
                          QString::number(m_frame->MapListPane().SelectedMap()),
                          QString::number(m_document.BaseMapKind()),
                          QString::number(s.numberKind)};
        for (const bool flag : {s.showShotPhotos, s.showOverviewFrames, s.showMapPhotos, s.showMapFrames,
                                s.showGreyMarks, s.showTracks, s.currentMapNorthArrow, s.currentMapScaleBar})
            parts << QString::number(flag);
        for (QToolBar* bar : m_frame->findChildren<QToolBar*>())
            parts << QString::number(bar->isVisible());
        for (int row : m_frame->PhotoListPane().GetSelectedRows())
            parts << QString::number(row);
        seen.frame = parts.join(u'|');
        return seen;
    }
    // What changed between two looks, in a few words; empty when nothing did.
    QString Difference(const Seen& before, const Seen& after) const
    {
        QStringList what;
        if (after.asked != before.asked) {
            const app::ScriptedPrompts::Asked& last = m_prompts.asked().back();
            what << QStringLiteral("%1 「%2」").arg(last.kind, last.text.left(40).replace(u'\n', u' '));
        }
        if (after.modals != before.modals)
            what << QStringLiteral("the dialog 「%1」").arg(m_closer.Titles().back());
        if (after.notices != before.notices)
            what << QStringLiteral("a change notice");
        if (after.opened != before.opened)
            what << QStringLiteral("the desktop opens");
        if (after.windows != before.windows)
            what << QStringLiteral("a window");
        if (after.frame != before.frame)
            what << QStringLiteral("the view or the panes");
        return what.join(QStringLiteral(", "));
    }

private:
    // A window of the program on the screen: not a menu, a tooltip or another passing popup.
    static bool Shown(const QWidget* window)
    {
        const Qt::WindowType type = window->windowType();
        return window->isVisible() && type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen;
    }

    QString Key() const
    {
        const Project& project = m_document.GetProject();
        QStringList parts{project.ProjectFilePath(),
                          QString::number(project.photos.photos.size()),
                          QString::number(project.maps.Count()),
                          QString::number(project.siteMaps.Count()),
                          QString::number(project.maps.CurrentIndex()),
                          QString::number(int(m_view->ViewMode()))};
        for (const PhotoRecord& photo : project.photos.photos)
            parts << QStringLiteral("%1:%2:%3:%4")
                         .arg(photo.id)
                         .arg(photo.HasPosition())
                         .arg(!IsUnset(photo.direction))
                         .arg(photo.flags);
        for (const LocationMap& map : project.maps.maps)
            parts << QString::number(map.photos.Count());
        for (QWidget* window : QApplication::topLevelWidgets())
            if (Shown(window))
                parts << window->windowTitle();
        parts.sort();
        for (int row : m_frame->PhotoListPane().GetSelectedRows())
            parts << QString::number(row);
        return parts.join(u'|');
    }

    // A new project through ファイル → 新規作成, three photos imported, the first two taken at a place and
    // in a direction, the first one selected with a click in the list; then the state's own steps.
    void MakeProject()
    {
        m_prompts.QueueFiles({m_temp.file(QStringLiteral("現場.kvr2"))});
        m_frame->Action(app::kCmdFileNew)->trigger();
        QStringList files;
        QDir().mkpath(m_temp.file(QStringLiteral("card")));
        for (int k = 1; k <= 3; ++k) {
            QImage picture(64, 48, QImage::Format_RGB32);
            picture.fill(QColor(40 * k, 90, 40));
            files << m_temp.file(QStringLiteral("card/IMG_%1.JPG").arg(k));
            EXPECT_TRUE(picture.save(files.back(), "JPEG"));
        }
        m_prompts.QueueFiles(files);
        app::ImportPhotos(*m_frame);
        const fe::geo::GeoPoint centre = m_view->MapServer().Center();
        (void)m_document.Change(ProjectChange::Photos, [&centre](Project& project) {
            for (int k = 0; k < 2; ++k) {
                project.photos.photos[size_t(k)].position = centre;
                project.photos.photos[size_t(k)].direction = 30.0 * (k + 1);
            }
            return true;
        });
        SettleEvents();
        gridinput::ClickCell(*m_frame->PhotoListPane().Grid(), app::kColFileName, 1);
        if (m_state == State::PhotosNoMap)
            return;
        // A web map made from what the view shows, and the first photo placed on it.
        (void)m_document.Change(ProjectChange::Maps, [this](Project& project) {
            const Rect2 box = m_view->MapServer().VisibleBounds(m_view->width(), m_view->height());
            return project.maps.AddWebMap(2, box, m_view->Zoom(), false);
        });
        SettleEvents();
        if (m_state == State::SiteMapDialogShown) {
            QTest::mouseClick(Flow().Header(0), Qt::LeftButton);
            QTest::mouseClick(Flow().Step(QStringLiteral("現場位置図")), Qt::LeftButton);
            app::CCmdSiteMapDlg* dialog = m_frame->SiteMaps().Dialog();
            EXPECT_TRUE(dialog && dialog->isVisible());
            if (dialog)
                QTest::mouseClick(dialog->SetFromViewButton(), Qt::LeftButton);
            SettleEvents();
            return;
        }
        gridinput::ClickCell(*m_frame->MapListPane().Grid(), 2, 1);
        SettleEvents();
        m_frame->RunCommand(app::kCmdPlaceOnMap);
        // The user turns the wheel once over the map: the view no longer shows the whole of it.
        const QPointF middle(m_view->width() / 2.0, m_view->height() / 2.0);
        QWheelEvent wheel(middle, m_view->mapToGlobal(middle), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(m_view, &wheel);
        SettleEvents();
        if (m_state == State::LedgerShown) {
            QTest::mouseClick(Flow().Header(1), Qt::LeftButton);
            QTest::mouseClick(Flow().Step(QStringLiteral("写真台帳")), Qt::LeftButton);
            SettleEvents();
            EXPECT_TRUE(m_frame->Ledger().DialogVisible());
        }
    }

    const QString m_writable = fe::GetWritableFolder();
    const QList<QWidget*> m_before = QApplication::topLevelWidgets();
    State m_state;
    TempFolder m_temp;
    app::ScriptedPrompts m_prompts;
    userinput::ModalCloser m_closer;
    AppSettings m_settings;
    CTavrelDoc m_document{m_settings};
    int m_notices = 0;
    int m_opened = 0;
    std::unique_ptr<CMainFrame> m_frame;
    CTavrelView* m_view = nullptr;
    QString m_key;
};

// One control a user can reach in a state: its name, and how the user works it (false when it was not
// there or not enabled when the user came to it).
struct Control
{
    QString name;
    std::function<bool(Program&)> use;
};

QMenu* OpenMenuBarMenu(Program& p, int column)
{
    QMenuBar* bar = p.Frame().menuBar();
    if (!bar->isEnabled() || !bar->isVisible())
        return nullptr;
    QAction* title = bar->actions().value(column);
    if (!title || !title->isEnabled())
        return nullptr;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(title).center());
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    return menu;
}

// The controls of the state, found as a user finds them in the program p: the menus opened, the toolbar,
// the flow pane's stages, the view's menu. Looking opens and closes menus only, so p stays in its state
// and serves for the first controls.
std::vector<Control> ControlsOf(Program& p)
{
    std::vector<Control> controls;
    QMenuBar* bar = p.Frame().menuBar();
    for (int column = 0; column < bar->actions().size(); ++column) {
        QMenu* menu = OpenMenuBarMenu(p, column);
        if (!menu)
            continue;
        const QString title = bar->actions()[column]->text();
        for (int k = 0; k < menu->actions().size(); ++k) {
            QAction* item = menu->actions()[k];
            if (item->isSeparator() || !item->isEnabled() || !item->isVisible())
                continue;
            controls.push_back({title + QStringLiteral(" → ") + item->text(), [column, k](Program& q) {
                                    QMenu* open = OpenMenuBarMenu(q, column);
                                    QAction* chosen = open ? open->actions().value(k) : nullptr;
                                    if (!chosen || !chosen->isEnabled()) {
                                        if (open)
                                            open->close();
                                        return false;
                                    }
                                    return userinput::ChooseByKeys(*open, chosen);
                                }});
        }
        menu->close();
    }
    for (QToolBar* toolbar : p.Frame().findChildren<QToolBar*>()) {
        for (QAction* action : toolbar->actions()) {
            QWidget* button = toolbar->widgetForAction(action);
            if (action->isSeparator() || !button || !button->isVisible() || !button->isEnabled())
                continue;
            const int id = action->data().toInt();
            const QString name = action->text().isEmpty() ? action->toolTip() : action->text();
            controls.push_back({QStringLiteral("toolbar → ") + name, [id](Program& q) {
                                    for (QToolBar* bar : q.Frame().findChildren<QToolBar*>())
                                        for (QAction* a : bar->actions())
                                            if (a->data().toInt() == id && !a->isSeparator()) {
                                                QWidget* b = bar->widgetForAction(a);
                                                if (!b || !b->isEnabled() || !b->isVisible())
                                                    return false;
                                                QTest::mouseClick(b, Qt::LeftButton);
                                                return true;
                                            }
                                    return false;
                                }});
        }
    }
    app::CPaneFlowDlg& flow = p.Flow();
    for (int stage = 0; stage < app::CPaneFlowDlg::kStageCount; ++stage) {
        if (!flow.isEnabled())
            break;
        QTest::mouseClick(flow.Header(stage), Qt::LeftButton);
        for (app::CExpButton* step : flow.Stage(stage)->findChildren<app::CExpButton*>()) {
            if (!step->isVisible() || !step->isEnabled())
                continue;
            const QString text = step->text();
            controls.push_back({QStringLiteral("flow → ") + text, [stage, text](Program& q) {
                                    app::CPaneFlowDlg& f = q.Flow();
                                    if (!f.isEnabled())
                                        return false;
                                    QTest::mouseClick(f.Header(stage), Qt::LeftButton);
                                    app::CExpButton* b = f.Step(text);
                                    if (!b || !b->isEnabled() || !b->isVisible())
                                        return false;
                                    QTest::mouseClick(b, Qt::LeftButton);
                                    return true;
                                }});
        }
    }
    // The view's menu: looked at once, then each enabled item chosen in a menu of its own.
    std::vector<std::pair<int, QString>> items;
    const QPointer<QTimer> look = userinput::WhenPopupOpens([&items](QMenu& menu) {
        std::vector<QMenu*> menus{&menu};
        for (size_t m = 0; m < menus.size(); ++m)
            for (QAction* action : menus[m]->actions()) {
                if (action->menu())
                    menus.push_back(action->menu());
                else if (!action->isSeparator() && action->isEnabled())
                    items.emplace_back(action->data().toInt(), action->text());
            }
        QTest::keyClick(&menu, Qt::Key_Escape);
    });
    const QPoint at(p.View().width() / 2 + 40, p.View().height() / 2 + 30);
    QTest::mouseMove(&p.View(), at);
    QTest::mouseClick(&p.View(), Qt::RightButton, {}, at);
    userinput::AwaitPopupAnswer(look);
    for (const auto& [id, text] : items)
        controls.push_back({QStringLiteral("view menu → ") + text, [id, at](Program& q) {
                                bool chosen = false;
                                const QPointer<QTimer> hand = userinput::ChooseWhenPopupOpens(id, chosen);
                                QTest::mouseMove(&q.View(), at);
                                QTest::mouseClick(&q.View(), Qt::RightButton, {}, at);
                                userinput::AwaitPopupAnswer(hand);
                                return chosen;
                            }});
    return controls;
}

class EveryCommandAnswers : public testing::TestWithParam<State>
{
};

TEST_P(EveryCommandAnswers, EachEnabledControlDoesSomethingAUserSees)
{
    const State state = GetParam();
    auto program = std::make_unique<Program>(state);
    const std::vector<Control> controls = ControlsOf(*program);
    ASSERT_FALSE(controls.empty());
    QStringList silent;
    QStringList answered;
    for (const Control& control : controls) {
        if (!program->Intact()) {
            program.reset();
            program = std::make_unique<Program>(state);
        }
        const Seen before = program->Look();
        // With KELVOR_TRACE_CONTROLS set each control is named before it is used: the last one named is
        // the one a hang waits in.
        if (qEnvironmentVariableIsSet("KELVOR_TRACE_CONTROLS"))
            std::cerr << "using " << control.name.toStdString() << std::endl;
        const bool used = control.use(*program);
        SettleEvents();
        const QString what = program->Difference(before, program->Look());
        if (!used)
            silent << control.name + QStringLiteral(" (not there to use)");
        else if (what.isEmpty())
            silent << control.name;
        else
            answered << control.name + QStringLiteral(": ") + what;
    }
    RecordProperty("answered", answered.join(QStringLiteral("; ")).toStdString());
    EXPECT_TRUE(silent.isEmpty()) << NameOf(state) << ": enabled and doing nothing a user sees:\n  "
                                  << silent.join(QStringLiteral("\n  ")).toStdString();
    std::cout << NameOf(state) << ": " << answered.size() << " controls answered\n  "
              << answered.join(QStringLiteral("\n  ")).toStdString() << "\n";
}

std::string TestNameOf(const testing::TestParamInfo<State>& info)
{
    return kStateNames[int(info.param)].test;
}

INSTANTIATE_TEST_SUITE_P(States, EveryCommandAnswers,
                         testing::Values(State::NoProject, State::PhotosNoMap, State::WebMapCurrent,
                                         State::SiteMapDialogShown, State::LedgerShown),
                         TestNameOf);

}  // namespace
