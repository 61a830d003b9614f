// The main frame's layout and state: bars, panes, status texts, title, busy state and placement.
#include "app/frame/MainFrame.h"

#include <QAction>
#include <QApplication>
#include <QChildEvent>
#include <QCloseEvent>
#include <QDockWidget>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

#include "app/controls/PendingRefresh.h"
#include "app/doc/TavrelDoc.h"
#include "app/frame/FramePaneHost.h"
#include "app/frame/InstallPanes.h"
#include "app/frame/LedgerCommands.h"
#include "app/frame/MainFrameViewHost.h"
#include "app/frame/OutputCommands.h"
#include "app/frame/PhotoPropertyCommands.h"
#include "app/frame/Profile.h"
#include "app/frame/ProjectOpener.h"
#include "app/frame/SiteMapCommands.h"
#include "app/frame/ToolbarIcons.h"
#include "app/frame/TrackCommands.h"
#include "app/panes/PaneFlowDlg.h"
#include "app/panes/PaneHost.h"
#include "app/panes/PanePhotoDlg.h"
#include "app/panes/PaneVarious.h"
#include "app/panes/PaneVariousDlg.h"
#include "app/view/ViewHost.h"

namespace {

const QString kInfoSection = QStringLiteral("Kelvor_Info");

// The size of a first start: four fifths of the screen, never less than 1024×720. The photo list opens wide
// enough to show all its columns, and the map beside it needs room of its own on a larger screen.
QSize FirstStartSize(const QScreen* screen)
{
    const QSize least(1024, 720);
    if (!screen)
        return least;
    const QSize available = screen->availableGeometry().size();
    return (available * 4 / 5).expandedTo(least).boundedTo(available.expandedTo(least));
}

}  // namespace

CMainFrame::CMainFrame(CTavrelDoc& document, QWidget* parent, app::ReportRunGate& reportGate)
    : QMainWindow(parent),
      m_document(document),
      m_reportGate(reportGate),
      m_ledger(std::make_unique<app::CLedgerCommands>(*this)),
      m_tracks(std::make_unique<app::CTrackCommands>(*this)),
      m_outputs(std::make_unique<app::COutputCommands>(*this)),
      m_siteMaps(std::make_unique<app::CSiteMapCommands>(*this)),
      m_photoProperties(std::make_unique<app::CPhotoPropertyCommands>(*this)),
      m_opener(std::make_unique<app::ProjectOpener>(
          document, this, [this](const QString& path) { return ReadProjectBehindTheWindow(path); })),
      m_viewHost(app::MakeMainFrameViewHost(*this)),
      m_viewPort(app::MakeOverviewOnlyView(document)),
      m_paneHost(app::MakeFramePaneHost(*this))
{
    setObjectName(QStringLiteral("MainFrame"));
    setAcceptDrops(true);
    setMinimumSize(kMinWidth, kMinHeight);
    setWindowIcon(app::ProgramIcon());
    resize(FirstStartSize(screen()));
    setCentralWidget(new QWidget(this));
    m_recent.Load();
    // Whatever changes the command states in a turn has them gathered once, on the turn's refresh.
    m_stateTurn = std::make_unique<app::PendingRefresh>(app::PendingRefresh::Stage::List,
                                                        [this] { UpdateCommandStates(); });
    // The panes come first: the commands' states read their selection as soon as a handler is set.
    BuildPanes();
    m_leftPane = &app::InstallPanes(m_document, *m_flowPane, *m_paneHost);
    m_photoList = &app::InstallPhotoPane(m_document, *m_photoPane, *m_paneHost);
    m_photoList->ApplyViewMode(DisplayMode::Overview);
    BuildMenus();
    BuildToolbar();
    BuildStatusBar();
    RestorePlacement();

    m_document.dialogParent = this;
    // A whole new project: one opened (a file behind it) goes to the top of the recent files, then the
    // frame's own resets follow.
    connect(&m_document, &CTavrelDoc::ProjectChanged, this, [this](const ProjectNotice& notice) {
        if (notice.kinds != kWholeProject)
            return;
        if (!m_document.ProjectFilePath().isEmpty())
            AddRecentProjectFile(m_document.ProjectFilePath());
        FollowWholeProject();
    });
    connect(&m_document, &CTavrelDoc::ProjectChanged, this, &CMainFrame::FollowProjectChange);
    // The toolbar has no menu that opens before it is used: its states follow a short timer.
    m_stateTimer = new QTimer(this);
    m_stateTimer->setInterval(250);
    connect(m_stateTimer, &QTimer::timeout, this, &CMainFrame::UpdateCommandStates);
    m_stateTimer->start();
    FollowProjectChange();
    // The states the window first shows, gathered once the frame is whole.
    UpdateCommandStates();
    RequireMessageHandlers(app::MessageOwner::Part);
}

CMainFrame::~CMainFrame()
{
    // The view reaches the frame through the host, which goes with the frame's members: the view goes
    // first, not among the children the window deletes after them, and the commands that may still run
    // while the members go find the overview-only port.
    if (m_view) {
        delete centralWidget();  // the view, put in the centre by SetMainView
        m_view = nullptr;
        m_viewPort = app::MakeOverviewOnlyView(m_document);
    }
    if (m_document.dialogParent == this)
        m_document.dialogParent = nullptr;
}

void CMainFrame::BuildStatusBar()
{
    // A stretching message field, then coordinate system, unit and the two values.
    const QString initial[5] = {QString(), QStringLiteral(" 座標系：-      "),
                                QStringLiteral("単位：-      "), QStringLiteral("X：-        "),
                                QStringLiteral("Y：-        ")};
    for (int k = 0; k < 5; ++k) {
        m_statusTexts[k] = new QLabel(initial[k], this);
        m_statusTexts[k]->setObjectName(QStringLiteral("StatusPane%1").arg(k));
        if (k == 0)
            statusBar()->addWidget(m_statusTexts[k], 1);
        else
            statusBar()->addPermanentWidget(m_statusTexts[k]);
    }
    m_statusTexts[1]->setMinimumWidth(300);
}

void CMainFrame::BuildPanes()
{
    const auto makePane = [this](const QString& title, const QString& name, int width,
                                 Qt::DockWidgetArea area) {
        auto* pane = new QDockWidget(title, this);
        pane->setObjectName(name);
        auto* body = new QWidget(pane);
        body->setMinimumSize(width, 100);
        pane->setWidget(body);
        addDockWidget(area, pane);
        return pane;
    };
    const double scale = screen() ? screen()->logicalDotsPerInchX() / 96.0 : 1.0;
    m_flowPane = makePane(QStringLiteral("フロー"), QStringLiteral("FlowPane"), int(260 * scale),
                          Qt::LeftDockWidgetArea);
    m_photoPane = makePane(QStringLiteral("撮影写真"), QStringLiteral("PhotoPane"), int(280 * scale),
                           Qt::RightDockWidgetArea);
}

QRect CMainFrame::ViewArea() const
{
    const QWidget* centre = centralWidget();
    return QRect(centre->mapToGlobal(QPoint(0, 0)), centre->size());
}

int CMainFrame::PhotoPaneWidthLimit() const
{
    if (!m_photoPane || m_photoPane->isFloating())
        return QWIDGETSIZE_MAX;
    const int separator = style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, this);
    int others = separator;
    if (m_flowPane && m_flowPane->isVisibleTo(this) && !m_flowPane->isFloating())
        others += m_flowPane->width() + separator;
    return width() - (width() + 1) / 2 - others;
}

void CMainFrame::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // A narrower window narrows the photo pane with it, so that the view keeps its half.
    if (m_photoList)
        m_photoList->FitListWidth();
}

void CMainFrame::FollowProjectChange()
{
    // Called from the document's notice (and once when the frame is built), not by hand.
    UpdateWindowTitle(m_document.GetProject().name);
    UpdatePhotoPaneTitle();
    FollowStateChange();
}

void CMainFrame::FollowStateChange()
{
    if (m_stateTurn)
        m_stateTurn->Request();
}

void CMainFrame::SettleCommandStates()
{
    UpdateCommandStates();
}

bool CMainFrame::event(QEvent* event)
{
    // The modeless dialogs are windows among the frame's children: their showing and hiding changes the
    // command states (a dialog that shows disables its own command and others), so the frame watches them.
    if (event->type() == QEvent::ChildAdded) {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child->isWidgetType())
            child->installEventFilter(this);
    }
    return QMainWindow::event(event);
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    // A modal dialog holds the window's input while it shows: the states it leaves are gathered when the
    // command that ran it ends.
    if ((event->type() == QEvent::Show || event->type() == QEvent::Hide) && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow() && !static_cast<QWidget*>(watched)->isModal())
        FollowStateChange();
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::UpdateWindowTitle(const QString& projectName)
{
    // A failed save shows in the title until a save succeeds: the document's notice follows every save
    // of a change, and the save command sets the title again after its own.
    setWindowTitle(app::MainWindowTitle(projectName, m_document.HasUnsavedChanges()));
}

void CMainFrame::SetStatusCoordTexts(const app::StatusCoordTexts& texts)
{
    // A leading tab centres the text in its field, two align it right.
    for (int k = 0; k < 4; ++k) {
        QString text = texts[size_t(k)];
        int tabs = 0;
        while (tabs < text.size() && text[tabs] == QLatin1Char('\t'))
            ++tabs;
        text.remove(0, tabs);
        const Qt::Alignment horizontal = tabs == 0 ? Qt::AlignLeft : tabs == 1 ? Qt::AlignHCenter : Qt::AlignRight;
        m_statusTexts[k + 1]->setAlignment(horizontal | Qt::AlignVCenter);
        m_statusTexts[k + 1]->setText(text);
    }
}

void CMainFrame::ShowStatusText(const QString& text)
{
    m_statusTexts[0]->setText(text);
}

app::StatusCoordTexts CMainFrame::StatusTexts() const
{
    return {m_statusTexts[1]->text(), m_statusTexts[2]->text(), m_statusTexts[3]->text(),
            m_statusTexts[4]->text()};
}

void CMainFrame::UpdateStatusCoordSystem(DisplayMode viewMode, bool hasCurrentMap, int zone)
{
    SetStatusCoordTexts(app::StatusForViewMode(viewMode, hasCurrentMap, zone));
}

void CMainFrame::SetStatusLatLong(double latitude, double longitude, int zone)
{
    SetStatusCoordTexts(app::StatusLatLong(latitude, longitude, zone));
}

void CMainFrame::SetStatusPlaneXY(int zone, double first, double second)
{
    SetStatusCoordTexts(app::StatusPlaneXY(zone, first, second));
}

void CMainFrame::SetStatusPixel(int x, int y)
{
    SetStatusCoordTexts(app::StatusPixel(x, y));
}

void CMainFrame::UpdatePhotoPaneTitle()
{
    // The caption counts the photos and those placed on the project's current map.
    const Project& project = m_document.GetProject();
    const int current = project.maps.CurrentIndex();
    const bool hasCurrentMap = project.maps.IsValidIndex(current);
    const int placedOnCurrent = hasCurrentMap ? project.maps.maps[size_t(current)].photos.Count() : 0;
    m_photoPane->setWindowTitle(
        app::PhotoPaneTitle(true, int(project.photos.photos.size()), hasCurrentMap, placedOnCurrent));
}

void CMainFrame::LockUI(bool busy)
{
    m_busy = busy;
    m_toolbar->setEnabled(!busy);
    statusBar()->setEnabled(!busy);
    m_flowPane->setEnabled(!busy);
    m_photoPane->setEnabled(!busy);
    if (centralWidget())
        centralWidget()->setEnabled(!busy);
    // The modeless dialogs take no input meanwhile: an edit typed there could not reach the project.
    for (QWidget* window : ModelessWindows())
        window->setEnabled(!busy);
    // The commands, the menu bar, the panes' controls and the attribution follow the busy state at once.
    SettleCommandStates();
}

void CMainFrame::ApplyStateToControls(const app::UiState& state)
{
    menuBar()->setEnabled(!state.busy && !state.siteMapDialogVisible);
    if (m_attribution)
        m_attribution->setVisible(state.viewMode == DisplayMode::Overview ||
                                  state.viewMode == DisplayMode::TileMap);
    FlowStagePane().UpdateButtons(state);
    MapListPane().UpdateButtons(state);
    m_photoList->UpdateControls(state);
}

void CMainFrame::ClearPanes()
{
    m_photoList->ClearList();
    m_photoList->SetOverlapPhotos({});
    // The map list, the view and the ledger follow the document, which opens every project on the
    // overview with no current map.
    (void)m_document.SelectPhotos({});
}

bool CMainFrame::IsBusy() const
{
    return m_busy || m_document.IsBusy();
}

void CMainFrame::RestorePlacement()
{
    const std::unique_ptr<QSettings> profile = app::OpenProfile();
    if (profile)
        profile->beginGroup(kInfoSection);
    const auto number = [&profile](const char* name, int fallback) {
        return profile ? profile->value(QLatin1String(name), fallback).toInt() : fallback;
    };
    const QRect stored(QPoint(number("left", 0), number("top", 0)),
                       QPoint(number("right", 0) - 1, number("bottom", 0) - 1));
    const bool maximised = number("ShowCommand", 1) == 3;
    if (stored.width() > 0 && stored.height() > 0) {
        move(stored.topLeft());
        resize(stored.size().expandedTo(QSize(kMinWidth, kMinHeight)));
    } else if (screen()) {
        // Centred only when nothing is stored: a stored placement is restored as it was.
        const QRect available = screen()->availableGeometry();
        move(available.center() - QPoint(width() / 2, height() / 2));
    }
    if (maximised)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void CMainFrame::SavePlacement() const
{
    const std::unique_ptr<QSettings> opened = app::OpenProfile();
    if (!opened)
        return;
    QSettings& profile = *opened;
    profile.beginGroup(kInfoSection);
    const QRect normal = isMaximized() ? normalGeometry() : geometry();
    profile.setValue(QStringLiteral("ShowCommand"), isMaximized() ? 3 : 1);
    if (normal.isValid()) {
        profile.setValue(QStringLiteral("left"), normal.left());
        profile.setValue(QStringLiteral("top"), normal.top());
        profile.setValue(QStringLiteral("right"), normal.right() + 1);
        profile.setValue(QStringLiteral("bottom"), normal.bottom() + 1);
    }
    profile.endGroup();
    profile.sync();
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (IsBusy()) {
        event->ignore();
        return;
    }
    // The dialogs close first: the ledger hands back its pending edits, which are saved.
    CommitBeforeSwitch();
    // Changes the project file could not take are never dropped without the user's word.
    if (!m_document.MayLeaveProject(QStringLiteral("終了しますか？"))) {
        event->ignore();
        return;
    }
    CloseModelessDialogs();
    SavePlacement();
    event->accept();
}
