#pragma once

#include <QHash>
#include <QMainWindow>
#include <functional>
#include <memory>

#include "app/defs/CommandRules.h"
#include "app/defs/FrameMessages.h"
#include "app/defs/FrameTexts.h"
#include "app/frame/CommandContext.h"
#include "app/frame/FrameView.h"
#include "app/frame/RecentFiles.h"
#include "app/progress/ReportRunGate.h"

class CTavrelDoc;
struct ProjectRead;
class CTavrelView;
class QAction;
class QDockWidget;
class QLabel;
class QMenu;
class QTimer;
class QToolBar;

namespace app {
class PendingRefresh;
class CLedgerCommands;
class COutputCommands;
class CPaneFlowDlg;
class CPanePhotoDlg;
class CPaneVarious;
class CPaneVariousDlg;
class CPhotoPropertyCommands;
class PaneHost;
class ProjectOpener;
class CSiteMapCommands;
class CTrackCommands;
class ReportRunGate;
class ViewHost;
enum class PhotoSortOrder;
}  // namespace app

// The main window: menu bar, toolbar, status bar, the two docking panes ("フロー" on the left,
// "撮影写真" on the right) around the view, and the project commands. Commands are actions with the
// program's command ids; each one's enabled state comes from the rule table (CommandRules), evaluated
// before a menu opens, on a short timer for the toolbar, and again when the command is triggered, so a
// key of a disabled command does nothing. A command runs only when a handler is set for it: the
// frame's own commands here, those of the dialogs and outputs through SetCommandHandler. The commands reach
// the frame as their context (CommandContext.h), never the whole window.
class CMainFrame : public QMainWindow, public app::CommandContext
{
    Q_OBJECT

public:
    // The document must outlive the frame. Every output the frame runs passes `reportGate` each time it asks
    // whether it was cancelled (ReportRunGate.h): the program's gate holds nothing, a test's may hold a run
    // until its キャンセル has reached it.
    explicit CMainFrame(CTavrelDoc& document, QWidget* parent = nullptr,
                        app::ReportRunGate& reportGate = app::OpenReportRunGate());
    ~CMainFrame() override;

    CTavrelDoc& Document() const override { return m_document; }
    app::ReportRunGate& ReportGate() const override { return m_reportGate; }
    QAction* Action(int command) const override { return m_actions.value(command); }
    QMenu* RecentMenuHost() const { return m_fileMenu; }
    QDockWidget* FlowPane() const { return m_flowPane; }
    QDockWidget* PhotoPane() const { return m_photoPane; }

    // The command parts the frame builds with itself; they live exactly as long as it does.
    app::CLedgerCommands& Ledger() override { return *m_ledger; }
    const app::CLedgerCommands& Ledger() const { return *m_ledger; }
    app::CTrackCommands& Tracks() override { return *m_tracks; }
    const app::CTrackCommands& Tracks() const { return *m_tracks; }
    app::COutputCommands& Outputs() override { return *m_outputs; }
    app::CSiteMapCommands& SiteMaps() override { return *m_siteMaps; }
    app::CPhotoPropertyCommands& PhotoProperties() override { return *m_photoProperties; }

    // The panes the frame builds with itself: the photo list on the right, the flow and the location-map
    // list on the left.
    app::CPanePhotoDlg& PhotoListPane() const override { return *m_photoList; }
    app::CPaneFlowDlg& FlowStagePane() const;
    app::CPaneVariousDlg& MapListPane() const override;

    // The frame is the owner of the commands' dialogs; the view is its centre.
    QWidget* DialogOwner() override { return this; }
    QRect ViewArea() const override;

    // The main view, once InstallMainView put it in the centre (the frame owns it); null in a frame built
    // without it, as the tests of its commands build it.
    CTavrelView* MainView() const { return m_view; }
    // What the main view asks of the window around it, given to the view when it is built; the frame holds
    // it for its whole life.
    app::ViewHost& MainViewHost() const { return *m_viewHost; }
    // Puts the view in the centre and makes it the frame's view port.
    void SetMainView(CTavrelView* view);
    // What the commands ask of the view (FrameView.h); there is always one.
    app::FrameView& ViewPort() const override { return *m_viewPort; }
    void SetViewPort(std::unique_ptr<app::FrameView> port) { m_viewPort = std::move(port); }
    // Makes `handler` run command `command` (replacing any earlier one); the action is then enabled by
    // its rule. The handler runs as one command of the document.
    void SetCommandHandler(int command, std::function<void()> handler) override;
    // Runs a command as its menu item would: only when its rule allows it now (a pane's button).
    void RunCommand(int command) { Trigger(command); }
    // Runs a command's handler without its menu rule, as a context menu does: the menu enabled the item
    // by its own rule. Nothing while busy.
    void RunHandler(int command);
    // Runs `handler` as one command of the document (refused while busy: 0), then updates the command states.
    qintptr RunAsCommand(const std::function<qintptr()>& handler) override;
    // The state the command rules read, gathered here from the frame's parts: busy, the document's project,
    // the project's selected photos and its current map, the modeless dialogs, and what the view port
    // says of the view (its mode, the map it shows, its display switches).
    app::UiState CurrentState() const override;
    // How many times the state was gathered: one update of the commands and panes gathers it once.
    int StateGatherings() const { return m_stateGatherings; }
    // Sets every action's enabled and checked state from the rules now: the toolbar's timer and a menu about
    // to open. Whatever changes the state in a turn (a notice of the document, a command or message run, the
    // busy state, a modeless dialog shown or hidden) has the states gathered once, on the next turn.
    void UpdateCommandStates();
    // The command states are gathered on the next turn, once however many changes this turn makes.
    void FollowStateChange();
    // The toolbar's 250 ms timer of the command states.
    QTimer& StateTimer() const { return *m_stateTimer; }

    // The busy state of long operations: every ruled command, the menu bar, the toolbar, the panes, the
    // view and the modeless dialogs are disabled while it is set.
    void LockUI(bool busy) override;
    bool IsBusy() const override;
    // Empties the photo list, the map list and the overlap strip, and shows the standard web map.
    void ClearPanes();

    void UpdateWindowTitle(const QString& projectName);
    void SetStatusCoordTexts(const app::StatusCoordTexts& texts);
    app::StatusCoordTexts StatusTexts() const;
    void ShowStatusText(const QString& text) override;
    void UpdateStatusCoordSystem(DisplayMode viewMode, bool hasCurrentMap, int zone);
    void SetStatusLatLong(double latitude, double longitude, int zone = 0);
    void SetStatusPlaneXY(int zone, double first, double second);
    void SetStatusPixel(int x, int y);
    // The photo pane's caption: the photos, and those placed on the location-map pane's current map.
    void UpdatePhotoPaneTitle();

    // Project commands.
    bool OnNewProject();
    void OnOpenProject();
    void OnOpenRecentFile(int index);
    void OnClearRecentFiles();
    void OpenDroppedFile(const QString& path);
    void OnOpenProjectFolder();
    // Writes the open project to its file again (a failure is told) and sets the title from its name.
    void OnSaveProject();
    // The empty project without a file, once the ledger's and the properties' pending edits went in.
    void ResetToEmptyProject();
    // Opens a named project file (the command line): loaded, reset after a failure, or left as it was.
    void OpenProjectPath(const QString& path);
    app::RecentFiles& Recent() { return m_recent; }

    // The private messages of the panes, dialogs and view: a direct call, answered at once. Messages the
    // frame carries out itself are handled here; the others run the handler set for them, or their command
    // (app::OwnerOf).
    qintptr SendAppMessage(int message, qintptr wParam = 0, qintptr lParam = 0);
    // Makes `handler` answer a message of a part or of the view (replacing any earlier one). A message
    // that the frame answers itself or that nobody answers stops the program: the handler would never run.
    void SetMessageHandler(int message, app::AppMessageHandler handler) override;
    // The messages of `owner` that nothing answers now: without a handler (a part's or the view's), or
    // whose command has no handler.
    std::vector<int> MessagesWithoutHandler(app::MessageOwner owner) const;
    // Stops the program, naming them, when messages of `owner` have no handler. The frame checks those of
    // its parts and of the commands once it is built.
    void RequireMessageHandlers(app::MessageOwner owner) const;
    // The photo of `photoId` becomes the only selected photo, or joins the selection with `add`; -1 (or
    // an id of no photo) clears it.
    // The flow pane back on its first stage (a new, opened or emptied project).
    void ResetFlowStage();
    // The flow stage (0 to 3), which the flow pane holds. It does not change while the site-map or the
    // ledger dialog is visible.
    void SelectFlowStage(int stage);
    int FlowStage() const;
    // The view draws its picture again on the next turn (for what no notice of the document says).
    // The widest the docked photo pane may be: the view keeps at least half of the window, the flow
    // pane and the separators take their share of the rest. Unbounded while the pane floats.
    int PhotoPaneWidthLimit() const;
    // The modeless dialogs close, the one place they close for a project switch and the frame's end; their
    // pending edits were handed back before (CommitBeforeSwitch).
    void CloseModelessDialogs();
    // Before a modal run the modeless dialogs go out of the way: the site map closes (its changes were
    // saved as they were made); the ledger, the track dialog and the photo properties are hidden.
    void HideModelessDialogs() override;

    // The ledger's pending edits go into the project (before the maps are reordered or switched).
    void CommitLedgerGrid() override { CommitBeforeSwitch(); }

    static constexpr int kMinWidth = 750;
    static constexpr int kMinHeight = 620;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The window title, the photo pane's caption and the command states after a change of the document.
    void FollowProjectChange();
    // What the frame itself resets when another project (or none) is opened.
    void FollowWholeProject();
    // The command states gathered now, in place of the turn's: a command or message has ended, or the busy
    // state changed, and the window answers the next key or click in this turn by them.
    void SettleCommandStates();
    // Every control beside the actions follows the state gathered: the menu bar (off while busy and while
    // the site-map dialog shows), the tile attribution (over web tiles), the panes' controls by their rules.
    void ApplyStateToControls(const app::UiState& state);
    // The modeless dialogs the frame holds now.
    std::vector<QWidget*> ModelessWindows() const;
    void BuildMenus();
    void BuildToolbar();
    void BuildStatusBar();
    void BuildPanes();
    void RebuildRecentMenu();
    void Trigger(int command);
    void RestorePlacement();
    void SavePlacement() const;
    void AddRecentProjectFile(const QString& path);
    void ShowAbout();
    void CommitBeforeSwitch();
    qintptr AnswerAppMessage(int message, qintptr wParam, qintptr lParam);
    qintptr OnSelectPhoto(qintptr photoId);
    // The photos in a sort order (the 撮影写真ソート commands), saved like every change.
    void SortPhotos(app::PhotoSortOrder order);
    // Reads a project file on a worker while the window answers, the frame busy meanwhile (the opener's
    // read).
    ProjectRead ReadProjectBehindTheWindow(const QString& path);

    CTavrelDoc& m_document;
    app::ReportRunGate& m_reportGate;
    // The command states' gathering of the turn; declared before the command parts, so that a modeless
    // dialog hidden as they go still finds it.
    std::unique_ptr<app::PendingRefresh> m_stateTurn;
    // Made before the menus, whose handlers reach them; not children of the frame, so that no search finds
    // them and none outlives it.
    std::unique_ptr<app::CLedgerCommands> m_ledger;
    std::unique_ptr<app::CTrackCommands> m_tracks;
    std::unique_ptr<app::COutputCommands> m_outputs;
    std::unique_ptr<app::CSiteMapCommands> m_siteMaps;
    std::unique_ptr<app::CPhotoPropertyCommands> m_photoProperties;
    // Opens the project files: the open dialog, the conversion's questions and progress, the messages.
    std::unique_ptr<app::ProjectOpener> m_opener;
    // The main view's host; it reaches the commands above, so it is made after them and goes before them.
    std::unique_ptr<app::ViewHost> m_viewHost;
    // Children of their docks, built in the constructor before anything can ask for them.
    app::CPaneVarious* m_leftPane = nullptr;
    app::CPanePhotoDlg* m_photoList = nullptr;
    CTavrelView* m_view = nullptr;
    std::unique_ptr<app::FrameView> m_viewPort;
    // What the panes ask of the frame; made before them.
    std::unique_ptr<app::PaneHost> m_paneHost;
    QHash<int, QAction*> m_actions;
    QHash<int, std::function<void()>> m_handlers;
    QHash<int, app::AppMessageHandler> m_messageHandlers;
    mutable int m_stateGatherings = 0;
    QMenu* m_fileMenu = nullptr;
    QMenu* m_recentMenu = nullptr;
    QAction* m_recentAnchor = nullptr;
    QToolBar* m_toolbar = nullptr;
    QAction* m_attribution = nullptr;
    QDockWidget* m_flowPane = nullptr;
    QDockWidget* m_photoPane = nullptr;
    QLabel* m_statusTexts[5] = {};
    QTimer* m_stateTimer = nullptr;
    app::RecentFiles m_recent;
    bool m_busy = false;
};
