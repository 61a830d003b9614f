// What assistive technology sees of the photo ledger of 2,000 entries: a screenful of its grid's rows as the
// table's children, following the grid as it scrolls, every cell still reachable through the table, and the
// focus announced with the focused cell itself.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <iostream>

#include "AccessibleTree.h"
#include "PlacedPhotosProject.h"
#include "RecordingLedgerHost.h"
#include "TempFolder.h"
#include "app/ScriptedPrompts.h"
#include "app/controls/Spread7U.h"
#include "app/doc/TavrelDoc.h"
#include "app/ledger/ReportLocPhotoDlg.h"
#include "model/AppSettings.h"

namespace {

constexpr int kEntries = 2000;

// The names of the row header cells among the table's children, top first.
QStringList RowHeaders(QAccessibleInterface* table)
{
    QStringList names;
    for (int i = 0; i < table->childCount(); ++i)
        if (QAccessibleInterface* child = table->child(i); child && child->role() == QAccessible::RowHeader)
            names << child->text(QAccessible::Name);
    return names;
}

struct LongLedger
{
    TempFolder temp;
    AppSettings settings;
    CTavrelDoc doc{settings};
    app::ScriptedPrompts prompts;
    RecordingLedgerHost host;
    std::unique_ptr<app::CReportLocPhotoDlg> dialog;

    LongLedger()
    {
        (void)doc.Change(ProjectChange::Photos | ProjectChange::Maps, [&](Project& project) {
            EXPECT_TRUE(MakePhotosPlacedOnAWebMap(project, temp.path(), kEntries, kEntries,
                                                  [](int, const PhotoRecord& photo) {
                                                      return QString::number(photo.id);
                                                  }));
            return true;
        });
        host.viewMode = DisplayMode::TileMap;
        dialog = std::make_unique<app::CReportLocPhotoDlg>(doc, host,
                                                           temp.file(QStringLiteral("CommentTemplate.txt")));
        dialog->SetLocationMap(0);
        dialog->FillGrid(true);
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }
    app::CSpread7U& grid() { return *dialog->Grid(); }
};

}  // namespace

TEST(LedgerAccessibility, TheGridShowsTheRowsInViewAndFollowsTheScroll)
{
    LongLedger ledger;
    app::CSpread7U& grid = ledger.grid();
    ASSERT_EQ(grid.Rows(), kEntries);
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&grid);
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->tableInterface(), nullptr);
    EXPECT_EQ(table->tableInterface()->rowCount(), kEntries);
    EXPECT_EQ(table->tableInterface()->columnCount(), grid.Cols());

    // A screenful: the rows in view, each with its header and its cells, under the column headers.
    const int first = grid.rowAt(0);
    int last = grid.rowAt(grid.viewport()->height() - 1);
    if (last < 0)
        last = kEntries - 1;
    const int shown = last - first + 1;
    ASSERT_GT(shown, 0);
    ASSERT_LT(shown, 200);
    EXPECT_EQ(table->childCount(), (shown + 1) * (grid.Cols() + 1));
    EXPECT_EQ(RowHeaders(table).front(), QString::number(first + 1));
    EXPECT_EQ(RowHeaders(table).back(), QString::number(last + 1));
    for (int i = 0; i < table->childCount(); ++i) {
        QAccessibleInterface* child = table->child(i);
        ASSERT_NE(child, nullptr) << i;
        EXPECT_EQ(table->indexOfChild(child), i);
        if (child->role() == QAccessible::Cell) {
            EXPECT_EQ(child->parent(), table);
        }
    }

    // The whole dialog's tree stays a screenful's size, where Qt's table of the same rows shows every cell.
    const int size = AccessibleTreeSize(QAccessible::queryAccessibleInterface(ledger.dialog.get()));
    QTableWidget plain(kEntries, grid.Cols());
    const int every = QAccessible::queryAccessibleInterface(&plain)->childCount();
    std::cout << "the ledger's accessible tree: " << size << " interfaces; a table of " << kEntries
              << " rows exposes " << every << " children\n";
    EXPECT_LT(size, 20 * (grid.Cols() + 1) + shown * (grid.Cols() + 1) + 400);
    EXPECT_GT(every, kEntries * grid.Cols());

    // Scrolled to the end, the children are the last rows'.
    QTest::keyClick(grid.verticalScrollBar(), Qt::Key_End);
    QCoreApplication::processEvents();
    EXPECT_EQ(RowHeaders(table).back(), QString::number(kEntries));
    // A cell out of view is reached through the table, with its own text.
    const int numberColumn = 0;
    QAccessibleInterface* far = table->tableInterface()->cellAt(0, numberColumn);
    ASSERT_NE(far, nullptr);
    EXPECT_EQ(far->text(QAccessible::Name), grid.model()->index(0, numberColumn).data().toString());
    EXPECT_TRUE(far->state().invisible);
    EXPECT_EQ(table->indexOfChild(far), -1);
}

namespace {

// The item views of the program, each with the function that puts its own accessible interface in place
// (called when the view is made) and what assistive technology sees of it.
const struct
{
    const char* header;
    const char* source;
    const char* install;
    const char* sees;
} kItemViews[] = {
    {"app/controls/Spread7U.h", "app/controls/Spread7U.cpp", "InstallSpreadAccessible();",
     "the grid: its accessible table shows the rows in view"},
    {"app/thumbs/PhotoGridViewerDlg.h", "app/thumbs/PhotoGridViewerDlg.cpp", "InstallThumbWallAccessible();",
     "the thumbnail wall: its accessible list shows the cells in view"},
};

}  // namespace

// Every item view of the program puts its own accessible interface in place when it is made: one made
// otherwise would show every cell of a long list at once through Qt's own interface.
TEST(LedgerAccessibility, EveryItemViewOfTheProgramShowsOnlyWhatIsInView)
{
    const QRegularExpression itemView(QStringLiteral(R"((public|new)\s+Q(Table|Tree|List)(Widget|View)\b)"));
    const QString root = QStringLiteral(KELVOR_SOURCE_DIR "/src/");
    const auto read = [&root](const QString& name) {
        QFile file(root + name);
        return file.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(file.readAll())
                                                                : QString();
    };
    QStringList found, seen;
    QDirIterator it(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString name = it.next().mid(root.size());
        seen << name;
        if (!itemView.match(read(name)).hasMatch())
            continue;
        bool known = false;
        for (const auto& view : kItemViews)
            known = known || name == QString::fromUtf8(view.header);
        if (!known)
            found << name;
    }
    ASSERT_TRUE(seen.contains(QStringLiteral("app/controls/Spread7U.h"))) << root.toStdString();
    EXPECT_TRUE(found.isEmpty()) << "an item view without an interface of its own: "
                                 << found.join(u' ').toStdString();
    for (const auto& view : kItemViews) {
        SCOPED_TRACE(view.sees);
        EXPECT_TRUE(seen.contains(QString::fromUtf8(view.header))) << "stale entry: " << view.header;
        // A statement of its own, not a comment.
        const QRegularExpression call(
            QStringLiteral("^\\s*") + QRegularExpression::escape(QString::fromUtf8(view.install)),
            QRegularExpression::MultilineOption);
        EXPECT_TRUE(call.match(read(QString::fromUtf8(view.source))).hasMatch())
            << view.source << " does not put its interface in place";
    }
}
