/*
 * Drives the program from outside as a user would, for end-to-end roads. Road starts and closes a
 * run of the program, clicks through menus, presses keys, waits for the event loop to go quiet and
 * saves screenshots. Dialogs are matched by title to handlers registered with WhenDialog. A timer
 * and a show-event filter both call WatchDialogs, which hands each matched dialog to its handler
 * once and rejects a modal dialog nobody claims. Prompts are answered from queues filled by the
 * Expect methods, and CheckPrompts, run from Close, compares what was asked with what was
 * expected.
 */
#include "RoadDriver.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <cmath>
#include <cstdio>
#include <utility>

#include "LocalServers.h"
#include "app/FolderOpener.h"
#include "app/ProgramRun.h"
#include "app/Startup.h"
#include "app/frame/MainFrame.h"
#include "app/view/TavrelView.h"
#include "fe/AppFolders.h"
#include "fe/geo/MapServer.h"

namespace road {
namespace {

// How long a modal dialog with no handler may stay active before WatchDialogs fails the road and
// rejects it, counted from the first check that sees it.
constexpr int kUnclaimedModalMs = 20000;

// The tile indices of the point at the zoom (Web Mercator).
QPoint TileOf(double latitude, double longitude, int zoom)
{
    // n is the number of tiles across the world at the zoom: 1 at zoom 0, 32768 at zoom 15.
    // Longitude 0 at zoom 1 gives x = floor(0.5 * 2) = 1.
    const double n = std::ldexp(1.0, zoom);
    const double lat = latitude * M_PI / 180.0;
    const int x = int(std::floor((longitude + 180.0) / 360.0 * n));
    // Web Mercator row: latitude 0 gives asinh(tan 0) = 0, so y = floor(n / 2), which is 1 at zoom
    // 1; northern latitudes give smaller rows.
    const int y = int(std::floor((1.0 - std::asinh(std::tan(lat)) / M_PI) / 2.0 * n));
    return {x, y};
}

QString SourceFolder()
{
    // The source tree's folder, from a macro given at build time; the tile server script is found
    // under it.
    return QStringLiteral(KELVOR_SOURCE_DIR);
}

// Calls `shown` on the event loop's next turn whenever a window shows, so that a dialog meets its
// handler as soon as it shows instead of at the next look of the watch timer.
class ShowWatch : public QObject
{
public:
    // Installed on the application, the filter sees the events of every object; the destructor
    // removes it so it is not called once the road's callback is gone.
    explicit ShowWatch(std::function<void()> shown) : m_shown(std::move(shown)) { qApp->installEventFilter(this); }
    ~ShowWatch() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only windows count, so a child widget showing inside a dialog does not trigger a check.
        // The zero timer runs the check after the show event has been handled, when the dialog
        // reports itself visible.
        if (event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
            QTimer::singleShot(0, this, m_shown);
        // Returning false lets every event go on to its object unchanged.
        return false;
    }

private:
    std::function<void()> m_shown;
};

}  // namespace

// Reduces a menu or window text to what the user reads, so prefixes compare. It drops the tab and
// the shortcut after it, a mnemonic such as "(&P)", any other '&', and trailing dots or ellipses.
// "写真位置図作成(&P)...\tCtrl+P" becomes "写真位置図作成".
QString PlainText(const QString& text)
{
    QString plain = text.section(u'\t', 0, 0);
    plain.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
    plain.remove(u'&');
    plain = plain.trimmed();
    while (plain.endsWith(u'.') || plain.endsWith(u'…'))
        plain.chop(1);
    return plain.trimmed();
}

Road::Road(const QString& name) : m_name(name)
{
    // The application is prepared as main() prepares it, so that Qt's own dialogs speak Japanese too.
    static const bool prepared = [] {
        // The static's initialiser runs only on the first Road of the process, so the application
        // is prepared once however many roads are made.
        app::PrepareApplication(*qApp);
        return true;
    }();
    (void)prepared;
    // Shots go to the folder named by KELVOR_ROAD_SHOTS, or else to road-shots under the current
    // folder, each road in its own subfolder.
    const QByteArray shots = qgetenv("KELVOR_ROAD_SHOTS");
    m_shots = (shots.isEmpty() ? QDir::current().filePath(QStringLiteral("road-shots"))
                               : QString::fromLocal8Bit(shots)) +
              u'/' + name;
    // The road's subfolder is emptied at each construction, so pictures of an earlier run do not
    // mix with this one's.
    QDir(m_shots).removeRecursively();
    QDir().mkpath(m_shots);

    // The tile server of the road, named in the tile list the program reads on its first start.
    m_tileLog = m_work.filePath(QStringLiteral("tile-requests.log"));
    // The server is started on a free port with the source tree's tile_server.py, which is also
    // given the log file that TileRequests reads back.
    const int port = localserver::FreePort();
    m_tiles = std::make_unique<localserver::Server>(
        QStringLiteral("/usr/bin/python3"),
        QStringList{SourceFolder() + QStringLiteral("/tests/e2e/tile_server.py"), QString::number(port), m_tileLog},
        port);
    EXPECT_TRUE(m_tiles->IsUp()) << "the road's tile server did not start";
    const QString base = m_tiles->BaseUrl();
    // All three maps point at the road's server; the standard map's path /xyz/std is what
    // PlacingPhotos looks for in the request log.
    const QString list = QStringLiteral(
                             "{ \"標準地図\", \"%1\", \"/xyz/std\", \".png\", 2, 18, false }\r\n"
                             "{ \"淡色地図\", \"%1\", \"/xyz/pale\", \".png\", 2, 18, false }\r\n"
                             "{ \"写真\", \"%1\", \"/xyz/seamlessphoto\", \".jpg\", 2, 18, false }\r\n")
                             .arg(base);
    EXPECT_TRUE(localserver::WriteFile(Writable() + QStringLiteral("TileSiteList.txt"), list.toUtf8()));

    m_prompts = std::make_unique<app::ScriptedPrompts>();
    // Opening a folder or file is recorded instead of done, and is reported as having succeeded;
    // the destructor puts empty openers back.
    app::SetFolderOpener([this](const QString& folder) {
        m_openedFolders.append(folder);
        return true;
    });
    app::SetFileOpener([this](const QString& file) {
        m_openedFiles.append(file);
        return true;
    });

    // The timer, checking every 50 ms, is what times an unclaimed modal dialog and catches any
    // dialog the show watch missed; the destructor deletes it.
    m_watch = new QTimer;
    m_watch->setInterval(50);
    QObject::connect(m_watch, &QTimer::timeout, [this] { WatchDialogs(); });
    m_watch->start();
    m_showWatch = std::make_unique<ShowWatch>([this] { WatchDialogs(); });
}

// A program still running is closed first, so its window shuts and CheckPrompts runs while the
// prompts and openers are still in place.
Road::~Road()
{
    if (m_run)
        Close();
    m_showWatch.reset();
    delete m_watch;
    app::SetFolderOpener({});
    app::SetFileOpener({});
    m_prompts.reset();
}

QString Road::Work() const
{
    return m_work.path();
}

QString Road::Writable() const
{
    return fe::GetWritableFolder();
}

QString Road::TileCache() const
{
    return Writable() + QStringLiteral("geocache");
}

// Each log line is one request and empty lines are dropped; before the log exists the list is
// empty.
QStringList Road::TileRequests() const
{
    QFile log(m_tileLog);
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// Writes the 3×3 block of tiles around the point's tile into the tile cache, laid out as
// geocache/_xyz_std/zoom/x/y.png. Each tile is plain green and labelled with its zoom and indices,
// so a cached tile can be told from a served one in a shot.
void Road::PrefillTiles(double latitude, double longitude, int zoom)
{
    const QPoint centre = TileOf(latitude, longitude, zoom);
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            const int x = centre.x() + dx, y = centre.y() + dy;
            QImage tile(256, 256, QImage::Format_RGB32);
            tile.fill(QColor(226, 238, 226));
            QPainter painter(&tile);
            painter.setPen(QColor(160, 190, 160));
            painter.drawRect(0, 0, 255, 255);
            painter.drawText(QRect(0, 0, 256, 256), Qt::AlignCenter,
                             QStringLiteral("cache %1/%2/%3").arg(zoom).arg(x).arg(y));
            painter.end();
            const QString folder =
                QStringLiteral("%1/_xyz_std/%2/%3").arg(TileCache()).arg(zoom).arg(x);
            QDir().mkpath(folder);
            EXPECT_TRUE(tile.save(QStringLiteral("%1/%2.png").arg(folder).arg(y)));
        }
}

// Precondition: no run of the program is active. The window is waited for up to 10 s to be exposed
// and up to 3 s to become active, after which activation is forced. Settle and WaitForView then
// let the first drawing finish; the view's result is not checked here.
void Road::Start(const QStringList& arguments)
{
    ASSERT_FALSE(m_run) << "the program is already running";
    m_run = std::make_unique<app::ProgramRun>(arguments);
    ASSERT_FALSE(m_run->Refused()) << "the program refused to start";
    CMainFrame& frame = m_run->Frame();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&frame, 10000));
    frame.activateWindow();
    if (!QTest::qWaitForWindowActive(&frame, 3000))
        QApplication::setActiveWindow(&frame);
    Settle();
    (void)WaitForView();
}

CMainFrame& Road::Frame()
{
    return m_run->Frame();
}

CTavrelDoc& Road::Document()
{
    return m_run->Document();
}

// Closing through the window handle goes the way the close box does, through the close event. It
// waits up to 20 s for the frame to hide, then finishes the run and checks the prompts. With no
// run, nothing happens.
void Road::Close()
{
    if (!m_run)
        return;
    CMainFrame& frame = m_run->Frame();
    // The close box: the window system asks the window to close.
    if (QWindow* window = frame.windowHandle())
        (void)window->close();
    else
        frame.close();
    EXPECT_TRUE(WaitUntil([&] { return !frame.isVisible(); }, 20000)) << "the main window did not close";
    m_run->Finish();
    m_run.reset();
    Settle();
    CheckPrompts();
}

// Clicks the first menu-bar entry with a submenu whose plain text starts with the title, and
// returns that menu once it shows. It returns null, having failed the road, when no entry matches.
QMenu* Road::OpenMenuBarMenu(const QString& title)
{
    QMenuBar* bar = Frame().menuBar();
    for (QAction* action : bar->actions()) {
        if (!action->menu() || !PlainText(action->text()).startsWith(title))
            continue;
        const QRect box = bar->actionGeometry(action);
        QTest::mouseMove(bar, box.center());
        QTest::mouseClick(bar, Qt::LeftButton, {}, box.center());
        QMenu* menu = action->menu();
        EXPECT_TRUE(WaitUntil([&] { return menu->isVisible(); }, 5000)) << "menu did not open: " << title.toStdString();
        return menu;
    }
    ADD_FAILURE() << "no menu " << title.toStdString();
    return nullptr;
}

// Walks the path without opening any menu, matching each part by prefix on plain text at the
// current level. It returns null when any part is missing; a path ending at a submenu entry
// returns that entry.
QAction* Road::MenuAction(const QStringList& path)
{
    QList<QAction*> actions = Frame().menuBar()->actions();
    QAction* found = nullptr;
    for (const QString& part : path) {
        found = nullptr;
        for (QAction* action : actions)
            if (!action->isSeparator() && PlainText(action->text()).startsWith(part)) {
                found = action;
                break;
            }
        if (!found)
            return nullptr;
        // An item without a submenu leaves an empty level, so any part after it finds nothing and
        // the result is null.
        actions = found->menu() ? found->menu()->actions() : QList<QAction*>();
    }
    return found;
}

// Opens each level by clicking it, as a user does. Every part but the last must open a submenu,
// and the last must be an enabled command.
void Road::ChooseMenu(const QStringList& path)
{
    ASSERT_FALSE(path.isEmpty());
    QMenu* menu = OpenMenuBarMenu(path.front());
    ASSERT_TRUE(menu);
    for (int i = 1; i < path.size(); ++i) {
        QAction* item = nullptr;
        for (QAction* action : menu->actions())
            if (!action->isSeparator() && PlainText(action->text()).startsWith(path[i])) {
                item = action;
                break;
            }
        ASSERT_TRUE(item) << "no item " << path[i].toStdString() << " in " << path[i - 1].toStdString();
        ASSERT_TRUE(item->isEnabled()) << "disabled: " << path[i].toStdString();
        const QPoint centre = menu->actionGeometry(item).center();
        // The pointer reaches the item through the window system: the item lights up under it. Where the
        // pointer rests on the item's centre already (the same item chosen before), the window system
        // reports no motion, so it first goes beside the centre.
        QTest::mouseMove(menu, centre + QPoint(1, 0));
        QTest::mouseMove(menu, centre);
        (void)WaitUntil([&] { return menu->activeAction() == item; }, 3000);
        // A submenu is opened by a click on its entry, and the next part is looked for in it.
        if (item->menu()) {
            QMenu* sub = item->menu();
            QTest::mouseClick(menu, Qt::LeftButton, {}, centre);
            ASSERT_TRUE(WaitUntil([&] { return sub->isVisible(); }, 5000)) << "submenu did not open";
            menu = sub;
            continue;
        }
        ASSERT_EQ(i, path.size() - 1) << path[i].toStdString() << " has no submenu";
        // The requested shot is taken with the item lit and before the click. std::exchange clears
        // it, so only one shot is taken per call.
        if (!m_menuShot.isEmpty()) {
            Settle();
            Shot(std::exchange(m_menuShot, QString()));
        }
        QTest::mouseClick(menu, Qt::LeftButton, {}, centre);
        // The click closes the menus and runs the command (a modal dialog of it has been answered).
        (void)WaitUntil([&] { return !menu->isVisible(); }, 3000);
    }
    Settle();
}

// m_menuShot is cleared afterwards as well, so a shot not taken on a failed path does not carry
// over to the next ChooseMenu.
void Road::ChooseMenu(const QStringList& path, const QString& shot)
{
    m_menuShot = shot;
    ChooseMenu(path);
    m_menuShot.clear();
}

// Keys go to the active window's QWindow, as real keys do, or to the main frame when no window is
// active.
void Road::PressKeys(const QKeySequence& keys)
{
    QWidget* target = QApplication::activeWindow() ? QApplication::activeWindow() : &Frame();
    QTest::keySequence(target->windowHandle(), keys);
    Settle();
}

// Each handler is used once. Among handlers whose titles both match, the one registered first is
// used.
void Road::WhenDialog(const QString& title, std::function<void(QDialog*)> handle)
{
    m_handlers.emplace_back(title, std::move(handle));
}

// Handles at most one new dialog per call; the next call picks up any other dialog.
void Road::WatchDialogs()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(widget);
        if (!dialog || !dialog->isVisible() ||
            std::find(m_seen.begin(), m_seen.end(), dialog) != m_seen.end())
            continue;
        const QString title = PlainText(dialog->windowTitle());
        for (auto handler = m_handlers.begin(); handler != m_handlers.end(); ++handler) {
            if (!title.startsWith(handler->first))
                continue;
            // A destroyed dialog leaves m_seen, so a new dialog later made at the same address is
            // not skipped.
            m_seen.push_back(dialog);
            QObject::connect(dialog, &QObject::destroyed, [this, dialog] {
                m_seen.erase(std::remove(m_seen.begin(), m_seen.end(), dialog), m_seen.end());
            });
            // The handler is moved out before its entry is erased, so it survives the erase.
            auto handle = std::move(handler->second);
            m_handlers.erase(handler);
            // The handler runs from the event loop, not from inside this check, so that the dialogs it
            // opens have their own handlers found.
            QPointer<QDialog> guarded(dialog);
            QTimer::singleShot(0, [guarded, handle] {
                if (guarded)
                    handle(guarded);
            });
            return;
        }
    }
    // A modal dialog nobody expected would wait for ever: it fails the road and is rejected.
    auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    // With no modal dialog, or one already handed to a handler, the clock for unclaimed dialogs is
    // reset.
    if (!modal || std::find(m_seen.begin(), m_seen.end(), modal) != m_seen.end()) {
        m_unclaimed = nullptr;
        return;
    }
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // The first sighting of a dialog only starts the clock. With 50 ms checks, the dialog is
    // rejected at the first check more than 20 s later.
    if (modal != m_unclaimed) {
        m_unclaimed = modal;
        m_unclaimedSince = now;
        return;
    }
    if (now - m_unclaimedSince > kUnclaimedModalMs) {
        ADD_FAILURE() << "an unexpected dialog showed: " << modal->windowTitle().toStdString();
        Shot(QStringLiteral("unexpected-dialog"));
        m_unclaimed = nullptr;
        modal->reject();
    }
}

// Expectations are compared with the questions by position, so they must be queued in the order
// the program asks.
void Road::ExpectMessage(const QString& text, app::PromptAnswer answer)
{
    m_expected.push_back({QStringLiteral("message"), text});
    m_prompts->QueueAnswer(answer);
}

void Road::ExpectFiles(const QStringList& files)
{
    m_expected.push_back({QStringLiteral("files"), files.join(u';')});
    m_prompts->QueueFiles(files);
}

void Road::ExpectRealFileDialog()
{
    m_expected.push_back({QStringLiteral("files"), QStringLiteral("(real dialog)")});
    m_prompts->QueueRealFileDialog();
}

// The path is pasted from the clipboard into the name field, and Return is pressed. When a
// completion popup was open, the first Return can be taken by the popup, so a second Return is
// sent while the dialog still shows. The road fails if the dialog is still visible 5 s later.
void Road::FillFileDialog(QDialog* dialog, const QString& path, const QString& shot)
{
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(qobject_cast<QFileDialog*>(dialog) && name) << "not the file dialog";
    // Keys go to the active window: the dialog, once the window system has made it active.
    if (!WaitUntil([&] { return QApplication::activeWindow() == dialog; }, 5000))
        dialog->activateWindow();
    QTest::mouseClick(name, Qt::LeftButton);
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    QGuiApplication::clipboard()->setText(path);
    PressKeys(QKeySequence::Paste);
    EXPECT_TRUE(WaitUntil([&] { return name->text() == path; }, 5000))
        << "the path was not pasted: " << name->text().toStdString();
    Idle(300);
    Shot(shot);
    QPointer<QDialog> guarded(dialog);
    const bool completions = QApplication::activePopupWidget() != nullptr;
    PressKeys(QKeySequence(Qt::Key_Return));
    if (completions && guarded && guarded->isVisible())
        PressKeys(QKeySequence(Qt::Key_Return));
    if (!WaitUntil([&] { return !guarded || !guarded->isVisible(); }, 5000)) {
        ADD_FAILURE() << "the file dialog did not take " << path.toStdString() << ", it shows "
                      << name->text().toStdString();
        Shot(QStringLiteral("file-dialog-stuck"));
        guarded->reject();
    }
}

// m_checked carries over between calls, so each question is checked once. A color question is
// passed over. A question beyond the list of expectations fails the road, and every other question
// is compared with the expectation at the same index.
void Road::CheckPrompts()
{
    const auto& asked = m_prompts->asked();
    for (; m_checked < asked.size(); ++m_checked) {
        const auto& question = asked[m_checked];
        if (question.kind == QStringLiteral("color"))
            continue;
        const bool isMessage = question.kind == QStringLiteral("message");
        if (m_checked >= m_expected.size()) {
            ADD_FAILURE() << "unexpected " << question.kind.toStdString() << ": " << question.text.toStdString();
            continue;
        }
        const Expected& expected = m_expected[m_checked];
        if (isMessage)
            EXPECT_TRUE(expected.kind == QStringLiteral("message") && question.text.contains(expected.text))
                << "asked: " << question.text.toStdString() << "\nexpected " << expected.kind.toStdString()
                << ": " << expected.text.toStdString();
        else
            EXPECT_EQ(expected.kind.toStdString(), "files")
                << "asked for files (" << question.text.toStdString() << "), expected message "
                << expected.text.toStdString();
    }
}

// The condition is tested before any event is processed, so a condition already true returns at
// once. Deferred deletions are flushed each round, so a closed dialog is destroyed and the
// QPointers guarding it clear. It returns false on timeout.
bool Road::WaitUntil(const std::function<bool()>& condition, int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(5);
    }
    return true;
}

// Each round waits for a zero timer to fire, which happens only after what was posted before it
// has been handled. Three rounds also cover work posted by that work, up to two levels deep.
void Road::Settle()
{
    for (int round = 0; round < 3; ++round) {
        const auto reached = std::make_shared<bool>(false);
        QTimer::singleShot(0, [reached] { *reached = true; });
        (void)WaitUntil([&reached] { return *reached; }, 5000);
    }
}

// Returns false at once when no program runs or it has no main view.
bool Road::WaitForView(int milliseconds)
{
    CTavrelView* view = m_run ? Frame().MainView() : nullptr;
    if (!view)
        return false;
    // Quiet: no render waiting and no tile queued, over longer than the view's tile timer takes to draw
    // a tile that came and to queue what the drawing still misses.
    QElapsedTimer quiet;
    // Any pending render or queued tile restarts the quiet time; the view counts as settled only
    // after 2 × kTimerMs without either.
    const auto settled = [&] {
        if (view->RenderPending() || view->MapServer().Server().QueueSize() > 0) {
            quiet.invalidate();
            return false;
        }
        if (!quiet.isValid())
            quiet.start();
        return quiet.elapsed() > 2 * CTavrelView::kTimerMs;
    };
    if (WaitUntil(settled, milliseconds))
        return true;
    // Said, not failed: a road that looks at the view checks what it needs of it.
    std::fprintf(stderr, "the view did not settle in %d ms: render %s, %d tiles queued\n", milliseconds,
                 view->RenderPending() ? "waiting" : "done", view->MapServer().Server().QueueSize());
    return false;
}

// Runs the event loop for the whole time whatever happens, for effects no condition can test.
// Unlike WaitUntil, it does not flush deferred deletions.
void Road::Idle(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

// Files are numbered in two digits in the order taken, so the third shot named "photos-placed" is
// saved as 03-photos-placed.png. The path is returned even when saving failed.
QString Road::Shot(const QString& name)
{
    // The part of the screen the program's windows cover (the main window and its dialogs), so that the
    // pictures show what the user sees without the empty desktop around it.
    QRect covered;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && !widget->isMinimized())
            covered |= widget->frameGeometry();
    // Only that part is read from the display: the whole screen, read and then cut, would make and drop
    // a picture of the display's full size at each shot.
    QScreen* screen = QGuiApplication::primaryScreen();
    // With no visible window the whole primary screen is taken, and a window reaching past the
    // screen is cut to it.
    const QRect part = screen ? (covered.isEmpty() ? screen->geometry() : covered.intersected(screen->geometry()))
                              : QRect();
    const QPixmap picture =
        part.isEmpty() ? QPixmap() : screen->grabWindow(0, part.x(), part.y(), part.width(), part.height());
    const QString file = QStringLiteral("%1/%2-%3.png").arg(m_shots).arg(++m_shotNumber, 2, 10, QChar(u'0')).arg(name);
    EXPECT_TRUE(!picture.isNull() && picture.save(file)) << "screenshot not saved: " << file.toStdString();
    return file;
}

}  // namespace road
