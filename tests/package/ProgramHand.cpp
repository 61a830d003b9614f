// A hand that drives the installed program as a user does, for the package's test: loaded into the
// unpacked program with LD_PRELOAD, it starts with the program's QApplication and works its menus,
// dialogs and file dialogs with QTest's key and mouse events, one step at a time on a timer, while the
// program runs its own event loops. What it sees and does is told on standard error, each line starting
// with "hand: "; a step that does not come within KELVOR_HAND_STEP_SECONDS (default 600, a bound only a
// hang reaches) ends the program with exit status 3.
//
// KELVOR_HAND=answer   every message box is told ("hand: message: <text>") and answered with Enter; with
//                      KELVOR_HAND_SHOTS set, a picture of it is saved there first (message-<n>.png).
// KELVOR_HAND=work     as a user's working session: ファイル → 新規作成 saves a new project through the
//                      file dialog (named <folder>/<name>.kvr2 there for the project file KELVOR_HAND_PROJECT,
//                      <folder>/<name>/<name>.kvr2, that it makes), ファイル → 開く opens it
//                      through the file dialog, 位置図 → 写真位置図作成 → CAD取込み imports the drawing
//                      KELVOR_HAND_DRAWING through the file dialog, and ファイル → 終了 ends the program.
//                      A message box is told and answered; "hand: done" is told when the program quits
//                      after the last step.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QCompleter>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace {

void Tell(const QString& text)
{
    std::fprintf(stderr, "hand: %s\n", qUtf8Printable(text));
    std::fflush(stderr);
}

QMainWindow* MainWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* frame = qobject_cast<QMainWindow*>(widget);
        if (frame && frame->isVisible())
            return frame;
    }
    return nullptr;
}

// The window is shown, takes input and nothing modal or popped up stands in front of it.
bool Idle()
{
    QMainWindow* frame = MainWindow();
    return frame && frame->isEnabled() && !QApplication::activeModalWidget() && !QApplication::activePopupWidget() &&
           !QApplication::overrideCursor();
}

void PressKey(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Through the window, as the window system hands a key over: menu mnemonics and shortcuts see it.
    QTest::keyClick(widget->window()->windowHandle(), key, modifiers);
}

// One step of the session: `act` runs once when `ready` first holds, and the step is over when `done`
// holds after it.
struct Step
{
    QString name;
    std::function<bool()> ready;
    std::function<void()> act;
    std::function<bool()> done;
};

class Hand : public QObject
{
public:
    Hand(bool work, QObject* parent) : QObject(parent), m_work(work)
    {
        bool number = false;
        const int seconds = qEnvironmentVariableIntValue("KELVOR_HAND_STEP_SECONDS", &number);
        m_stepLimitMs = qint64(number && seconds > 0 ? seconds : 600) * 1000;
        if (m_work)
            PlanWork();
        m_timer.setInterval(100);
        connect(&m_timer, &QTimer::timeout, this, [this] { Tick(); });
        m_timer.start();
        m_clock.start();
    }

private:
    // Runs the action from the event loop, not from the timer: an action that opens a modal dialog runs
    // the dialog's loop inside it, and a timer does not fire again while its own handler runs.
    void Later(std::function<void()> action)
    {
        QMetaObject::invokeMethod(this, std::move(action), Qt::QueuedConnection);
    }

    // A message box anywhere is told and answered, whatever the step.
    bool AnswerMessage()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return false;
        if (m_answered == box)
            return true;
        m_answered = box;
        QString text = box->text();
        text.replace(u'\n', QStringLiteral("\\n"));
        Tell(QStringLiteral("message: ") + text);
        // KELVOR_HAND_SHOTS names a folder for a picture of each message as it shows.
        const QString shots = qEnvironmentVariable("KELVOR_HAND_SHOTS");
        if (!shots.isEmpty())
            box->grab().save(QStringLiteral("%1/message-%2.png").arg(shots).arg(++m_messages));
        Later([box = QPointer<QMessageBox>(box)] {
            if (box)
                PressKey(box, Qt::Key_Return);
        });
        return true;
    }

    // The file dialog with the caption, shown in front.
    static QFileDialog* FileDialog(const QString& caption)
    {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        return dialog && dialog->isVisible() && dialog->windowTitle() == caption ? dialog : nullptr;
    }

    // Puts the path into the file dialog's name field as a user pastes it, and presses Enter (once more
    // when the completion list took the first).
    static void FillFileDialog(QFileDialog* dialog, const QString& path)
    {
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!name) {
            Tell(QStringLiteral("FAIL: the file dialog has no name field"));
            std::_Exit(3);
        }
        QTest::mouseClick(name, Qt::LeftButton);
        QGuiApplication::clipboard()->setText(path);
        QTest::keyClick(name->window()->windowHandle(), Qt::Key_A, Qt::ControlModifier);
        QTest::keySequence(name->window()->windowHandle(), QKeySequence::Paste);
        if (name->text() != path) {
            name->clear();
            QTest::keyClicks(name, path);
        }
        Tell(QStringLiteral("file dialog 「%1」: %2").arg(dialog->windowTitle(), name->text()));
        QPointer<QFileDialog> guarded(dialog);
        QPointer<QWidget> completions(name->completer() ? name->completer()->popup() : nullptr);
        const bool listShown = completions && completions->isVisible();
        QTest::keyClick(name, Qt::Key_Return);
        if (listShown && guarded && guarded->isVisible())
            QTest::keyClick(name, Qt::Key_Return);
    }

    // The action of the menu (or menu bar) whose text, without its "(&F)", "&" and "...", starts with `text`.
    static QAction* Item(QWidget* menu, const QString& text)
    {
        for (QAction* action : menu->actions()) {
            QString plain = action->text();
            plain.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
            plain.remove(u'&');
            if (!action->isSeparator() && plain.startsWith(text))
                return action;
        }
        Tell(QStringLiteral("FAIL: no item %1").arg(text));
        std::_Exit(3);
    }

    // Clicks the menu bar's menu and then its item with the mouse, as a user chooses them.
    static std::vector<Step> Menu(const QString& menuText, const QString& itemText)
    {
        const QString name = menuText + QStringLiteral(" → ") + itemText;
        return {
            {name + QStringLiteral(": menu"), Idle,
             [menuText] {
                 QMenuBar* bar = MainWindow()->menuBar();
                 const QPoint centre = bar->actionGeometry(Item(bar, menuText)).center();
                 QTest::mouseMove(bar, centre);
                 QTest::mouseClick(bar, Qt::LeftButton, {}, centre);
             },
             [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }},
            {name + QStringLiteral(": item"),
             [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; },
             [itemText] {
                 auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                 QAction* item = Item(menu, itemText);
                 if (!item->isEnabled()) {
                     Tell(QStringLiteral("FAIL: %1 is disabled").arg(itemText));
                     std::_Exit(3);
                 }
                 const QPoint centre = menu->actionGeometry(item).center();
                 QTest::mouseMove(menu, centre);
                 QTest::mouseClick(menu, Qt::LeftButton, {}, centre);
             },
             [] { return QApplication::activePopupWidget() == nullptr; }},
        };
    }

    void Add(std::vector<Step> steps)
    {
        for (Step& step : steps)
            m_steps.push_back(std::move(step));
    }

    void AddFileDialog(const QString& caption, const QString& path)
    {
        m_steps.push_back({QStringLiteral("file dialog ") + caption, [caption] { return FileDialog(caption) != nullptr; },
                           [caption, path] { FillFileDialog(FileDialog(caption), path); },
                           [caption] { return FileDialog(caption) == nullptr; }});
    }

    void PlanWork()
    {
        const QString project = qEnvironmentVariable("KELVOR_HAND_PROJECT");
        const QString drawing = qEnvironmentVariable("KELVOR_HAND_DRAWING");
        const QString projectName = project.section(u'/', -1).section(u'.', 0, 0);
        // The new project's folder is made in the folder the save dialog is given.
        const QString created = project.section(u'/', 0, -3) + u'/' + projectName + QStringLiteral(".kvr2");
        const auto titled = [projectName] {
            return Idle() && MainWindow()->windowTitle().endsWith(QStringLiteral(" - ") + projectName);
        };
        Add(Menu(QStringLiteral("ファイル"), QStringLiteral("新規作成")));
        AddFileDialog(QStringLiteral("新規作成 （保存フォルダ作成）"), created);
        m_steps.push_back({QStringLiteral("new project shown"), titled, [] {}, [] { return true; }});
        Add(Menu(QStringLiteral("ファイル"), QStringLiteral("開く")));
        AddFileDialog(QStringLiteral("開く"), project);
        m_steps.push_back({QStringLiteral("project opened"), titled, [] {}, [] { return true; }});
        Add(Menu(QStringLiteral("位置図"), QStringLiteral("写真位置図作成")));
        const auto chooser = [] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            return dialog && dialog->isVisible() && dialog->windowTitle() == QStringLiteral("写真位置図作成")
                       ? dialog
                       : nullptr;
        };
        // The import runs inside the chooser's button: it is over when the chooser is gone.
        auto pressed = std::make_shared<QPointer<QDialog>>();
        m_steps.push_back({QStringLiteral("写真位置図作成 → CAD取込み"), [chooser] { return chooser() != nullptr; },
                           [chooser, pressed] {
                               QDialog* dialog = chooser();
                               auto* button = dialog ? dialog->findChild<QPushButton*>(QStringLiteral("ImportBackgroundMap"))
                                                     : nullptr;
                               if (!button || !button->isEnabled()) {
                                   Tell(QStringLiteral("FAIL: CAD取込み cannot be pressed"));
                                   std::_Exit(3);
                               }
                               *pressed = dialog;
                               QTest::mouseClick(button, Qt::LeftButton);
                           },
                           [] { return true; }});
        AddFileDialog(QStringLiteral("位置図取込み"), drawing);
        m_steps.push_back({QStringLiteral("drawing imported"), [pressed] { return pressed->isNull() && Idle(); }, [] {},
                           [] { return true; }});
        Add(Menu(QStringLiteral("ファイル"), QStringLiteral("終了")));
        // The last step ends the program: the session is done when the program quits after it.
        connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
            if (m_lastActed)
                Tell(QStringLiteral("done"));
        });
    }

    void Tick()
    {
        if (AnswerMessage())
            return;
        if (m_next >= m_steps.size())
            return;
        Step& step = m_steps[m_next];
        if (m_clock.elapsed() > m_stepLimitMs) {
            QWidget* front = QApplication::activeModalWidget();
            Tell(QStringLiteral("FAIL: the step 「%1」 did not come (in front: %2)")
                     .arg(step.name, front ? front->windowTitle() : QStringLiteral("the main window")));
            std::_Exit(3);
        }
        if (!m_acted) {
            if (!step.ready())
                return;
            Tell(step.name);
            m_acted = true;
            m_lastActed = m_next + 1 == m_steps.size();
            Later(step.act);
            return;
        }
        if (!step.done())
            return;
        ++m_next;
        m_acted = false;
        m_clock.restart();
    }

    bool m_work;
    std::vector<Step> m_steps;
    size_t m_next = 0;
    bool m_acted = false;
    bool m_lastActed = false;
    QPointer<QMessageBox> m_answered;
    int m_messages = 0;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_stepLimitMs = 0;
};

void StartHand()
{
    // The programs the program starts (the import tool, its drawing script) run without the hand.
    qunsetenv("LD_PRELOAD");
    const QByteArray mode = qgetenv("KELVOR_HAND");
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || (mode != "work" && mode != "answer"))
        return;
    // Once the program's event loops run: the hand lives with the application.
    QTimer::singleShot(0, qApp, [work = mode == "work"] {
        Tell(QStringLiteral("driving %1 (%2)")
                 .arg(QCoreApplication::applicationFilePath(), work ? QStringLiteral("work") : QStringLiteral("answer")));
        new Hand(work, qApp);
    });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(StartHand)
