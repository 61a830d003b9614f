// Every control of the frame, the panes and the view is enabled from the one state the frame gathers, by
// the one rule table: a control set on or off by a test of its own drifts from the menus (a photo pane
// button left live while a project is read, a menu item greyed where the menu bar offers the command).
// The scan finds each call that sets an enabled state without reading the state or the rules.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTextStream>
#include <array>

namespace {

// A call that sets a control's enabled state, and what makes it read the gathered state: a rule of the
// table, a field of the state handed over, or the busy state being set (CMainFrame::LockUI).
const QRegularExpression kSetsEnabled(QStringLiteral(R"(\bsetEnabled\s*\()"));
const QRegularExpression kReadsTheState(
    QStringLiteral(R"(CommandEnabled\s*\(|ContextMenuEnabled\s*\(|\bstate\.|\bbusy\b)"));

// Calls allowed to set a state of their own, as "path:text of the line", each with the reason.
struct Allowed
{
    const char* place;
    const char* reason;
};
constexpr std::array<Allowed, 4> kAllowed{{
    {"frame/ListExportCommands.cpp:m_widget->setEnabled(false);",
     "the list's window is held off for the length of its export; the command's end settles the states"},
    {"frame/ListExportCommands.cpp:m_widget->setEnabled(true);", "the same hold's end"},
    {"frame/MainFrameCommands.cpp:none->setEnabled(false);",
     "the recent files' empty line is a label, never a command"},
    {"view/ViewContextMenu.cpp:action->setEnabled(enabled);",
     "the right-button menus' items, given ContextMenuEnabled's answer by their builder"},
}};

bool IsAllowed(const QString& place)
{
    for (const Allowed& allowed : kAllowed)
        if (place == QString::fromUtf8(allowed.place))
            return true;
    return false;
}

// Every line under the folders of src/app that hold the frame, the panes and the view which sets an
// enabled state without reading the state, as "path:line: text"; `files` counts the files read.
QStringList StatesSetByHand(int& files)
{
    const QString root = QStringLiteral(KELVOR_SOURCE_DIR "/src/app");
    QStringList found;
    files = 0;
    for (const char* folder : {"frame", "panes", "view"}) {
        QDirIterator it(root + QLatin1Char('/') + QLatin1String(folder),
                        {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
                continue;
            ++files;
            const QString relative = path.mid(root.size() + 1);
            QTextStream in(&file);
            for (int line = 1; !in.atEnd(); ++line) {
                const QString text = in.readLine().trimmed();
                if (kSetsEnabled.match(text).hasMatch() && !kReadsTheState.match(text).hasMatch() &&
                    !IsAllowed(relative + QLatin1Char(':') + text))
                    found << QStringLiteral("%1:%2: %3").arg(relative).arg(line).arg(text);
            }
        }
    }
    return found;
}

TEST(ControlStatesScan, EveryControlOfTheFrameThePanesAndTheViewFollowsTheGatheredState)
{
    int files = 0;
    const QStringList found = StatesSetByHand(files);
    ASSERT_GT(files, 50) << "the scan read too few files: is KELVOR_SOURCE_DIR the tree?";
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}

}  // namespace
