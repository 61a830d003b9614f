// Every grid of the program under a user's mouse and keys. A cell that only shows opens no editor for a
// letter, F2 or a double click, and neither its text nor the project changes (a double click does what
// its window makes of it: the map list's opens 位置図名称・属性). A double click that opens a cell for
// typing puts the caret at the click and selects nothing, so that the next key goes in there and
// replaces nothing, with the second click delivered as the window system does: to the widget under the
// pointer, which is the editor once the first click opened it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDockWidget>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "FileBytes.h"
#include "GridInput.h"
#include "SettleEvents.h"
#include "TrackCsvScenario.h"
#include "UserInput.h"
#include "app/cad/OutputCadDlg.h"
#include "app/controls/SpreadCellDelegate.h"
#include "app/controls/SpreadCells.h"
#include "app/ledger/OutputItemEditDlg.h"
#include "app/ledger/ReportLocPhotoDlg.h"
#include "app/maps/ReportLocInfoDlg.h"
#include "app/maps/SetCoordSystemNoDlg.h"
#include "app/panes/PaneOverlapDlg.h"
#include "app/panes/PanePhotoDlg.h"
#include "app/panes/PaneVarious.h"
#include "app/panes/PaneVariousDlg.h"
#include "app/panes/PhotoRows.h"
#include "app/report/OutputDlg.h"
#include "app/reservoir/OutputRsBookDlg.h"
#include "app/reservoir/ReservoirPhotoDlg.h"
#include "app/reservoir/RsBookItemChildDlg.h"
#include "app/settings/CommentTemplateDlg.h"
#include "app/settings/SetTileDlg.h"
#include "app/sitemap/CmdSiteMapDlg.h"
#include "app/sitemap/SiteMapDialogHost.h"
#include "app/track/IchimillLocusDlg.h"
#include "frame/PhotoFrameFixture.h"
#include "ledger/RecordingLedgerHost.h"
#include "model/FixedItemNames.h"
#include "model/ProjectTexts.h"
#include "track/RecordingTrackHost.h"

namespace {

using app::CSpread7U;

const QString kComment = QStringLiteral("法面崩落 状況（上流側から撮影）");

// The site map dialog's window: nothing of it is asked here.
struct QuietSiteMapHost final : app::SiteMapDialogHost
{
    void SwitchesChanged() override {}
    void FitView() override {}
    bool VisibleLatLongBox(Rect2&, int&, int&, double) const override { return false; }
    void SiteMapsChanged() override {}
    void CloseRequested() override {}
};

// The program with a project of four photos and two web maps, the first holding photos 1 to 3 (the first
// with the comment above) and a survey table of two rows; each window of a grid is opened on demand over
// the frame's document and kept until the end.
struct Program : PhotoFrame
{
    RecordingLedgerHost ledgerHost;
    RecordingTrackHost trackHost;
    QuietSiteMapHost siteMapHost;
    struct : app::SurveyBookOutput
    {
        void OutputSurveyBooks() override {}
    } surveyOutputs;
    FixedItemNames presets;
    LocationMap mapCopy;
    Project working;  // what the CAD output works on: a copy of the project, as its command gives it
    std::vector<std::unique_ptr<QWidget>> windows;

    Program() : PhotoFrame(4)
    {
        const std::vector<int> ids = Ids();
        (void)document.Change(ProjectChange::Maps, [&ids](Project& project) {
            if (!project.maps.AddWebMap(2, Rect2(139.0, 35.0, 139.1, 35.1), 16, false) ||
                !project.maps.AddWebMap(3, Rect2(139.2, 35.0, 139.3, 35.1), 16, false))
                return false;
            LocationMap& map = project.maps.maps[0];
            map.reservoir.reservoirId = QStringLiteral("T-01");
            map.reservoir.reservoirName = QStringLiteral("堤A");
            for (int k = 0; k < 3; ++k) {
                PlacedPhoto entry;
                entry.photoId = ids[size_t(k)];
                entry.numberText = QStringLiteral("P%1").arg(k + 1);
                entry.comment = k == 0 ? kComment : QStringLiteral("全景");
                map.photos.entries.push_back(entry);
                if (k < 2)
                    map.reservoir.items[0].photoRows.push_back({ids[size_t(k)], kComment, 0});
            }
            return true;
        });
        EXPECT_EQ(document.GetProject().maps.Count(), 2);
        mapCopy = document.GetProject().maps.maps[0];
        frame->resize(1400, 800);
        frame->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
        SettleEvents();
    }

    template <typename Window>
    Window& Keep(std::unique_ptr<Window> window)
    {
        Window& kept = *window;
        kept.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&kept));
        windows.push_back(std::move(window));
        return kept;
    }

    app::CPaneVariousDlg& MapPane() const
    {
        return *qobject_cast<app::CPaneVarious*>(frame->FlowPane()->widget())->Maps();
    }
    app::CReportLocPhotoDlg& Ledger()
    {
        auto ledger = std::make_unique<app::CReportLocPhotoDlg>(document, ledgerHost, temp.file("none.txt"));
        ledger->SetLocationMap(0);
        ledger->FillGrid(true);
        ledger->SetCurrentRow(1);
        return Keep(std::move(ledger));
    }
    app::CReservoirPhotoDlg& Survey()
    {
        return Keep(std::make_unique<app::CReservoirPhotoDlg>(document, 0, surveyOutputs));
    }
    app::CIchimillLocusDlg& Tracks()
    {
        auto& dialog = Keep(
            std::make_unique<app::CIchimillLocusDlg>(document, settings, temp.file("track.bin"), trackHost));
        const QString csv = temp.file("log.csv");
        WriteAll(csv, track_scenario::CsvBytes());
        prompts.QueueFiles({csv});
        dialog.ReadButton()->click();
        SettleEvents();
        return dialog;
    }
    QString Templates()
    {
        const QString path = temp.file("CommentTemplate.txt");
        WriteAll(path, QByteArray("\xEF\xBB\xBF@道路\r\n舗装状況\r\n区画線\r\n@完成\r\n出来形\r\n"));
        return path;
    }
    QByteArray ProjectBytes() const { return ReadAll(document.GetProject().ProjectFilePath()); }
};

// One grid of the program and where it is reached.
struct GridCase
{
    const char* what;
    std::function<CSpread7U&(Program&)> open;
    std::vector<QPoint> cells;  // (column, row)
    QString doubleClickOpens;   // the title of the window a double click on a cell opens, if any
};

// The cells that only show, grid by grid, in every window that has a grid.
std::vector<GridCase> ShownOnlyCells()
{
    using P = Program;
    return {
        {"位置図 pane: number", [](P& p) -> CSpread7U& { return *p.MapPane().Grid(); }, {{1, 1}, {1, 2}}, {}},
        {"位置図 pane: name",
         [](P& p) -> CSpread7U& { return *p.MapPane().Grid(); },
         {{2, 1}, {2, 2}},
         QStringLiteral("位置図名称・属性")},
        {"overlap strip",
         [](P& p) -> CSpread7U& {
             const std::vector<int> ids = p.Ids();
             p.frame->PhotoListPane().SetOverlapPhotos({ids[0], ids[2]});
             return *p.frame->PhotoListPane().OverlapStrip()->Grid();
         },
         {{1, 1}, {1, 2}},
         {}},
        {"photo list",
         [](P& p) -> CSpread7U& { return *p.frame->PhotoListPane().Grid(); },
         {{app::kColPhotoNumber, 2}, {app::kColFileName, 2}},
         QStringLiteral("撮影写真番号 2")},
        {"写真台帳: number, date and time",
         [](P& p) -> CSpread7U& { return *p.Ledger().Grid(); },
         {{1, 2}, {4, 2}, {5, 2}},
         {}},
        {"現場位置図: number and name",
         [](P& p) -> CSpread7U& {
             return *p.Keep(std::make_unique<app::CCmdSiteMapDlg>(p.document, p.siteMapHost)).Grid();
         },
         {{1, 1}, {2, 2}},
         {}},
        {"帳票出力: the title's label",
         [](P& p) -> CSpread7U& {
             return *p.Keep(std::make_unique<app::COutputDlg>(p.document, &p.presets)).HeaderGrid();
         },
         {{1, 1}},
         {}},
        {"帳票出力: the maps' number and name",
         [](P& p) -> CSpread7U& {
             return *p.Keep(std::make_unique<app::COutputDlg>(p.document, &p.presets)).MapGrid();
         },
         {{1, 1}, {2, 2}},
         {}},
        {"出力項目編集: the cover's first row",
         [](P& p) -> CSpread7U& {
             return *p.Keep(std::make_unique<app::COutputItemEditDlg>(p.presets)).CoverGrid();
         },
         {{1, 1}, {3, 1}},
         {}},
        {"出力項目編集: the map's first row",
         [](P& p) -> CSpread7U& {
             return *p.Keep(std::make_unique<app::COutputItemEditDlg>(p.presets)).MapGrid();
         },
         {{2, 1}},
         {}},
        {"コメント分類",
         [](P& p) -> CSpread7U& {
             return *p.Keep(std::make_unique<app::CCommentTemplateDlg>(p.Templates(), 0)).Grid();
         },
         {{1, 1}, {1, 2}},
         {}},
        {"位置図名称・属性: the labels",
         [](P& p) -> CSpread7U& {
             return *p.Keep(std::make_unique<app::CReportLocInfoDlg>(p.mapCopy, p.presets)).ItemGrid();
         },
         {{1, 1}, {1, 5}},
         {}},
        {"位置図名称・属性: the range",
         [](P& p) -> CSpread7U& {
             return *p.Keep(std::make_unique<app::CReportLocInfoDlg>(p.mapCopy, p.presets)).RangeGrid();
         },
         {{1, 1}, {2, 2}},
         {}},
        {"平面直角座標系番号設定",
         [](P& p) -> CSpread7U& {
             return *p.Keep(std::make_unique<app::CSetCoordSystemNoDlg>(p.settings)).Grid();
         },
         {{2, 3}, {3, 3}, {4, 3}},
         {}},
        {"写真位置CAD出力",
         [](P& p) -> CSpread7U& {
             p.working = p.document.GetProject();
             return *p.Keep(std::make_unique<app::COutputCadDlg>(p.working, nullptr)).Grid();
         },
         {{1, 1}, {2, 2}, {4, 1}},
         {}},
        {"ため池劣化状況評価調査表出力",
         [](P& p) -> CSpread7U& {
             return *p.Keep(std::make_unique<app::COutputRsBookDlg>(p.document)).MapGrid();
         },
         {{1, 1}, {2, 2}},
         {}},
        {"ため池: the map's photos",
         [](P& p) -> CSpread7U& { return *p.Survey().PhotoGrid(); },
         {{1, 1}, {3, 2}, {5, 1}},
         {}},
        {"ため池: a table's rows",
         [](P& p) -> CSpread7U& { return *p.Survey().Page(0)->Grid(); },
         {{1, 1}, {4, 2}},
         {}},
        {"軌跡: the tracks",
         [](P& p) -> CSpread7U& { return *p.Tracks().TrackGrid(); },
         {{1, 1}, {2, 1}},
         {}},
        {"軌跡: the points",
         [](P& p) -> CSpread7U& { return *p.Tracks().PointGrid(); },
         {{1, 1}, {3, 2}},
         {}},
    };
}

// The cells of the grid a user can reach (shown columns and rows) that `holds` picks, as (column, row), the
// first such row of each column.
template <typename Holds>
std::vector<QPoint> FirstCellOfEachColumn(CSpread7U& grid, Holds holds)
{
    std::vector<QPoint> cells;
    for (int col = 1; col <= grid.Cols(); ++col) {
        if (grid.isColumnHidden(col - 1))
            continue;
        for (int row = 1; row <= grid.Rows(); ++row) {
            if (grid.isRowHidden(row - 1))
                continue;
            const QModelIndex index = grid.model()->index(row - 1, col - 1);
            if (holds(index)) {
                cells.emplace_back(col, row);
                break;
            }
        }
    }
    return cells;
}

std::vector<int> ColumnsOf(const std::vector<QPoint>& cells)
{
    std::vector<int> columns;
    for (const QPoint& cell : cells)
        columns.push_back(cell.x());
    return columns;
}

bool EditsText(const QModelIndex& index)
{
    return (index.flags() & Qt::ItemIsEditable) && !index.data(app::kSpreadLockedRole).toBool() &&
           !index.data(Qt::CheckStateRole).isValid();
}

bool IsCheckCell(const QModelIndex& index)
{
    return index.data(Qt::CheckStateRole).isValid() && (index.flags() & Qt::ItemIsUserCheckable);
}

QWidget* Focused(CSpread7U& grid)
{
    return QApplication::focusWidget() ? QApplication::focusWidget() : &grid;
}

bool EditorOpen(CSpread7U& grid)
{
    return grid.EditMode() || grid.viewport()->findChild<QLineEdit*>() != nullptr;
}

// An editor that opened takes a letter and Enter, as a user goes on typing; without one nothing is sent
// (Enter would move the active cell on).
void EndEdit(CSpread7U& grid)
{
    if (!EditorOpen(grid))
        return;
    QTest::keyClicks(Focused(grid), QStringLiteral("9"));
    QTest::keyClick(Focused(grid), Qt::Key_Return);
}

}  // namespace

TEST(EveryGrid, ACellThatOnlyShowsNeverEdits)
{
    Program p;
    int notices = 0;
    QObject::connect(&p.document, &CTavrelDoc::ProjectChanged, [&notices] { ++notices; });
    for (const GridCase& c : ShownOnlyCells()) {
        SCOPED_TRACE(c.what);
        CSpread7U& grid = c.open(p);
        SettleEvents();
        for (const QPoint& cell : c.cells) {
            SCOPED_TRACE(QStringLiteral("cell %1,%2").arg(cell.x()).arg(cell.y()).toStdString());
            ASSERT_LE(cell.y(), grid.Rows());
            const QString before = app::GetSpreadCellText(grid, cell.x(), cell.y());
            // Choosing the cell may choose what its row stands for; what follows changes nothing.
            gridinput::ClickCell(grid, cell.x(), cell.y());
            SettleEvents();
            const QByteArray project = p.ProjectBytes();
            const int noticesBefore = notices;

            gridinput::Type(grid, QStringLiteral("x"));
            EXPECT_FALSE(EditorOpen(grid)) << "a letter";
            EndEdit(grid);
            QTest::keyClick(Focused(grid), Qt::Key_F2);
            EXPECT_FALSE(EditorOpen(grid)) << "F2";
            EndEdit(grid);
            QGuiApplication::clipboard()->setText(QStringLiteral("貼付"));
            QTest::keyClick(Focused(grid), Qt::Key_V, Qt::ControlModifier);
            EXPECT_FALSE(EditorOpen(grid)) << "Ctrl+V";
            EndEdit(grid);
            userinput::ModalCloser closer;
            gridinput::DoubleClickCell(grid, cell.x(), cell.y());
            SettleEvents();
            EXPECT_FALSE(EditorOpen(grid)) << "a double click";
            EndEdit(grid);
            SettleEvents();

            EXPECT_EQ(app::GetSpreadCellText(grid, cell.x(), cell.y()), before);
            EXPECT_EQ(notices, noticesBefore);
            EXPECT_EQ(p.ProjectBytes(), project);
            if (!c.doubleClickOpens.isEmpty()) {
                // A modal window is closed by the closer; a window of its own stays open until closed here.
                QWidget* opened = nullptr;
                for (QWidget* window : QApplication::topLevelWidgets())
                    if (window->isVisible() && window->windowTitle() == c.doubleClickOpens)
                        opened = window;
                EXPECT_TRUE(closer.Titles().contains(c.doubleClickOpens) || opened);
                if (opened)
                    opened->close();
            }
        }
    }
}

// The map list's rows each stand for a map: a press chooses one, and dragging on over the next rows
// chooses none of them and tints no cells.
TEST(EveryGrid, ADragOverTheMapListChoosesTheRowOfItsPressAlone)
{
    Program p;
    (void)p.document.Change(ProjectChange::Maps, [](Project& project) {
        return project.maps.AddWebMap(4, Rect2(139.4, 35.0, 139.5, 35.1), 16, false);
    });
    SettleEvents();
    app::CPaneVariousDlg& pane = p.MapPane();
    CSpread7U& grid = *pane.Grid();
    ASSERT_EQ(grid.Rows(), 3);
    int currentChanges = 0;
    QObject::connect(&p.document, &CTavrelDoc::ProjectChanged, [&currentChanges] { ++currentChanges; });

    gridinput::DragRows(grid, 2, 1, 3);
    SettleEvents();
    EXPECT_EQ(pane.SelectedMap(), 0);
    EXPECT_TRUE(p.document.GetProject().maps.maps[0].IsCurrent());
    EXPECT_EQ(grid.ActiveRow(), 1);
    EXPECT_TRUE(grid.selectionModel()->selectedIndexes().isEmpty());
    const std::vector<QColor> shown = gridinput::ShownColours(grid, {{1, 2}, {2, 2}, {1, 3}, {2, 3}});
    for (const QColor& colour : shown)
        EXPECT_EQ(colour, QColor(Qt::white));

    // The press of the drag left nothing behind: a Ctrl+click on the chosen row lets it go at once.
    gridinput::ClickCell(grid, 2, 1, Qt::ControlModifier);
    EXPECT_EQ(pane.SelectedMap(), -1);
}

// Every grid cell a user types into: a double click on its text opens it with the caret at the click and
// nothing selected, and the next key is inserted there.
TEST(EveryGrid, ADoubleClickThatOpensACellPutsTheCaretAtTheClick)
{
    Program p;
    using P = Program;
    const struct
    {
        const char* what;
        std::function<CSpread7U&(P&)> open;
        QPoint cell;
    } cases[] = {
        {"写真台帳: comment", [](P& p) -> CSpread7U& { return *p.Ledger().Grid(); }, {6, 1}},
        {"帳票出力: a cover value",
         [](P& p) -> CSpread7U& {
             return *p.Keep(std::make_unique<app::COutputDlg>(p.document, &p.presets)).HeaderGrid();
         },
         {2, 2}},
        {"出力項目編集: a cover label",
         [](P& p) -> CSpread7U& {
             return *p.Keep(std::make_unique<app::COutputItemEditDlg>(p.presets)).CoverGrid();
         },
         {1, 2}},
        {"位置図名称・属性: the name",
         [](P& p) -> CSpread7U& {
             return *p.Keep(std::make_unique<app::CReportLocInfoDlg>(p.mapCopy, p.presets)).ItemGrid();
         },
         {2, 1}},
        {"地図タイル設定: a title",
         [](P& p) -> CSpread7U& {
             return *p.Keep(std::make_unique<app::CSetTileDlg>(p.settings.tileSites, p.temp.file("cache"),
                                                               p.temp.file("tiles.txt")))
                         .Grid(0);
         },
         {1, 1}},
        {"ため池: the pond's name", [](P& p) -> CSpread7U& { return *p.Survey().InfoGrid(); }, {1, 2}},
        {"ため池: a row's description",
         [](P& p) -> CSpread7U& { return *p.Survey().Page(0)->Grid(); },
         {3, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CSpread7U& grid = c.open(p);
        SettleEvents();
        const int col = c.cell.x(), row = c.cell.y();
        if (app::GetSpreadCellText(grid, col, row) != kComment)
            app::SetSpreadCellText(grid, col, row, kComment);
        gridinput::Show(grid);
        gridinput::Activate(grid.window());
        // A point inside the text, after its fourth character (the editor's text starts about 3 px in).
        const QRect rect = grid.visualRect(grid.model()->index(row - 1, col - 1));
        const QPoint at(rect.left() + 3 + grid.fontMetrics().horizontalAdvance(kComment.left(4)),
                        rect.center().y());
        ASSERT_TRUE(rect.contains(at));
        QWidget* window = grid.window();
        QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, grid.viewport()->mapTo(window, at));
        SettleEvents();

        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(grid.EditMode());
        EXPECT_FALSE(editor->hasSelectedText()) << editor->selectedText().toStdString();
        // The click fell after the fourth character. The grid may still lay itself out after the click (its
        // pictures arrive from a worker), which moves the editor: the caret is checked against the text, not
        // against where the click point lies in the editor now.
        const int caret = 4;
        EXPECT_EQ(editor->cursorPosition(), caret);
        QTest::keyClicks(editor, QStringLiteral("X"));
        EXPECT_EQ(editor->text(), QString(kComment).insert(caret, u'X'));
        QTest::keyClick(editor, Qt::Key_Escape);
        SettleEvents();
    }
}

// Every grid cell a user types into, column by column: Ctrl+V on it while it is not being edited (a cell that
// opens for typing as soon as it is chosen is left with Esc first) starts its edit with the clipboard's text
// in place of the cell's, as a typed key would, on one line (a name copied from mail with its line ends), and
// Enter keeps it. The ledger's comment, which may hold several lines, takes the text as copied, lines and all
// (its own paste). The walk finds the columns that edit in each grid and checks that they are the ones
// listed, and that no other grid of the program edits.
TEST(EveryGrid, CtrlVOnACellThatEditsPastesTheClipboardIntoIt)
{
    Program p;
    using P = Program;
    const QString copied = QStringLiteral("株式会社 北陸土木\r\n工務部\r\n");
    const QString oneLine = QStringLiteral("株式会社 北陸土木 工務部");
    const struct
    {
        const char* what;
        std::function<CSpread7U&(P&)> open;
        std::vector<int> columns;  // the columns that edit
        int keepsLines;            // the column that pastes the text as copied, if any
    } grids[] = {
        {"写真台帳", [](P& p) -> CSpread7U& { return *p.Ledger().Grid(); }, {6}, 6},
        {"帳票出力: the cover",
         [](P& p) -> CSpread7U& {
             return *p.Keep(std::make_unique<app::COutputDlg>(p.document, &p.presets)).HeaderGrid();
         },
         {1, 2},
         0},
        {"出力項目編集: the cover",
         [](P& p) -> CSpread7U& {
             return *p.Keep(std::make_unique<app::COutputItemEditDlg>(p.presets)).CoverGrid();
         },
         {1, 2, 3, 4},
         0},
        {"出力項目編集: the map",
         [](P& p) -> CSpread7U& {
             return *p.Keep(std::make_unique<app::COutputItemEditDlg>(p.presets)).MapGrid();
         },
         {1, 2, 3, 4},
         0},
        {"位置図名称・属性",
         [](P& p) -> CSpread7U& {
             return *p.Keep(std::make_unique<app::CReportLocInfoDlg>(p.mapCopy, p.presets)).ItemGrid();
         },
         {1, 2},
         0},
        {"地図タイル設定: 地図1",
         [](P& p) -> CSpread7U& {
             return *p.Keep(std::make_unique<app::CSetTileDlg>(p.settings.tileSites, p.temp.file("cache"),
                                                               p.temp.file("tiles.txt")))
                         .Grid(0);
         },
         {1, 2, 3, 4},
         0},
        {"地図タイル設定: 地図2",
         [](P& p) -> CSpread7U& {
             return *p.Keep(std::make_unique<app::CSetTileDlg>(p.settings.tileSites, p.temp.file("cache"),
                                                               p.temp.file("tiles.txt")))
                         .Grid(1);
         },
         {1, 2, 3, 4},
         0},
        {"地図タイル設定: 地図3",
         [](P& p) -> CSpread7U& {
             return *p.Keep(std::make_unique<app::CSetTileDlg>(p.settings.tileSites, p.temp.file("cache"),
                                                               p.temp.file("tiles.txt")))
                         .Grid(2);
         },
         {1, 2, 3, 4},
         0},
        {"ため池: the pond", [](P& p) -> CSpread7U& { return *p.Survey().InfoGrid(); }, {1}, 0},
        {"ため池: 表1's rows", [](P& p) -> CSpread7U& { return *p.Survey().Page(0)->Grid(); }, {3}, 0},
    };
    for (const auto& g : grids) {
        SCOPED_TRACE(g.what);
        CSpread7U& grid = g.open(p);
        SettleEvents();
        const std::vector<QPoint> cells = FirstCellOfEachColumn(grid, EditsText);
        EXPECT_EQ(ColumnsOf(cells), g.columns);
        for (const QPoint& cell : cells) {
            SCOPED_TRACE(QStringLiteral("cell %1,%2").arg(cell.x()).arg(cell.y()).toStdString());
            const bool keepsLines = cell.x() == g.keepsLines;
            gridinput::ClickCell(grid, cell.x(), cell.y());
            SettleEvents();
            if (EditorOpen(grid)) {
                QTest::keyClick(Focused(grid), Qt::Key_Escape);
                SettleEvents();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the editor closed
            }
            ASSERT_FALSE(EditorOpen(grid));
            QGuiApplication::clipboard()->setText(copied);
            QTest::keyClick(Focused(grid), Qt::Key_V, Qt::ControlModifier);
            // The ledger's comment takes the text without an editor; every other cell opens one with it.
            if (!keepsLines) {
                ASSERT_TRUE(EditorOpen(grid)) << "Ctrl+V opened no editor";
                auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                ASSERT_NE(editor, nullptr);
                EXPECT_EQ(editor->text(), oneLine);
                QTest::keyClick(editor, Qt::Key_Return);
            }
            SettleEvents();
            EXPECT_FALSE(EditorOpen(grid));
            EXPECT_EQ(app::GetSpreadCellText(grid, cell.x(), cell.y()), keepsLines ? copied : oneLine);
        }
    }
    // Every other grid of the program takes no typing, so none that edits is missing from the walk above.
    const std::set<std::string> walked = {
        "写真台帳: number, date and time",     "帳票出力: the title's label",
        "出力項目編集: the cover's first row", "出力項目編集: the map's first row",
        "位置図名称・属性: the labels",        "ため池: a table's rows"};
    for (const GridCase& g : ShownOnlyCells()) {
        if (walked.count(g.what))
            continue;
        SCOPED_TRACE(g.what);
        CSpread7U& grid = g.open(p);
        SettleEvents();
        EXPECT_TRUE(FirstCellOfEachColumn(grid, EditsText).empty()) << "a grid that edits is not walked";
    }
}

// A paste is held to what a cell takes as typing is: in an open editor too it comes in on one line, in place
// of the chosen text; beyond the cell's limit it is cut there and the user is told, once.
TEST(EveryGrid, APasteIntoACellIsBoundAsTypingIs)
{
    Program p;
    CSpread7U& grid = *p.Keep(std::make_unique<app::COutputDlg>(p.document, &p.presets)).HeaderGrid();
    SettleEvents();
    gridinput::DoubleClickCell(grid, 2, 2);
    SettleEvents();
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("土木部"));
    editor->setCursorPosition(0);
    QGuiApplication::clipboard()->setText(QStringLiteral("\n北陸\t工務\n"));
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(editor->text(), QStringLiteral("北陸 工務土木部"));
    QTest::keyClick(editor, Qt::Key_Return);
    SettleEvents();
    EXPECT_EQ(app::GetSpreadCellText(grid, 2, 2), QStringLiteral("北陸 工務土木部"));

    p.prompts.clear();
    gridinput::ClickCell(grid, 2, 3);
    QGuiApplication::clipboard()->setText(QString(kMaxStoredTextUnits + 1, QChar(u'あ')));
    QTest::keyClick(Focused(grid), Qt::Key_V, Qt::ControlModifier);
    SettleEvents();
    ASSERT_TRUE(EditorOpen(grid));
    QTest::keyClick(Focused(grid), Qt::Key_Return);
    SettleEvents();
    EXPECT_EQ(app::GetSpreadCellText(grid, 2, 3), QString(kMaxStoredTextUnits, QChar(u'あ')));
    const QString field = QStringLiteral("表紙の「%1」").arg(app::GetSpreadCellText(grid, 1, 3));
    ASSERT_EQ(p.prompts.asked().size(), 1u);
    EXPECT_TRUE(p.prompts.asked()[0].text.startsWith(TextLimitMessage(field)))
        << p.prompts.asked()[0].text.toStdString();
}

// Every grid with check cells: a click anywhere in a check cell toggles it, not only on the box the style
// draws at its left, and a second click toggles it back. The walk finds the check columns of each grid and
// checks that they are the ones listed.
TEST(EveryGrid, AClickAnywhereInACheckCellTogglesIt)
{
    Program p;
    using P = Program;
    const struct
    {
        const char* what;
        std::function<CSpread7U&(P&)> open;
        std::vector<int> columns;
        bool asksToPlace = false;  // a tick places a photo without a position after a question
    } grids[] = {
        {"帳票出力: 出力",
         [](P& p) -> CSpread7U& {
             return *p.Keep(std::make_unique<app::COutputDlg>(p.document, &p.presets)).MapGrid();
         },
         {3}},
        {"photo list: 配置",
         [](P& p) -> CSpread7U& {
             // The list ticks the photos of the map chosen in the map list, in the view mode the view would
             // take for it (the frame here has no view).
             gridinput::ClickCell(*p.MapPane().Grid(), 2, 1);
             p.frame->PhotoListPane().ApplyViewMode(DisplayMode::TileMap, 1);
             SettleEvents();
             return *p.frame->PhotoListPane().Grid();
         },
         {app::kColPlaced},
         true},
        {"現場位置図",
         [](P& p) -> CSpread7U& {
             return *p.Keep(std::make_unique<app::CCmdSiteMapDlg>(p.document, p.siteMapHost)).Grid();
         },
         {3}},
        // Its ticks are locked: a click anywhere on a row chooses that zone alone.
        {"平面直角座標系番号設定",
         [](P& p) -> CSpread7U& {
             return *p.Keep(std::make_unique<app::CSetCoordSystemNoDlg>(p.settings)).Grid();
         },
         {}},
        {"写真位置CAD出力",
         [](P& p) -> CSpread7U& {
             // A registered picture with a photo on it: the web maps before it may not be ticked.
             p.working = p.document.GetProject();
             LocationMap map = p.working.maps.MakeNewMap();
             map.kind = LocationMap::kRegisteredPicture;
             map.zone = 9;
             map.name = QStringLiteral("堤");
             map.photos.entries.push_back(p.working.maps.maps[0].photos.entries[0]);
             p.working.maps.Append(map);
             return *p.Keep(std::make_unique<app::COutputCadDlg>(p.working, nullptr)).Grid();
         },
         {app::COutputCadDlg::kColTick}},
        {"ため池劣化状況評価調査表出力",
         [](P& p) -> CSpread7U& {
             return *p.Keep(std::make_unique<app::COutputRsBookDlg>(p.document)).MapGrid();
         },
         {3}},
    };
    for (const auto& g : grids) {
        SCOPED_TRACE(g.what);
        CSpread7U& grid = g.open(p);
        SettleEvents();
        const std::vector<QPoint> cells = FirstCellOfEachColumn(grid, IsCheckCell);
        EXPECT_EQ(ColumnsOf(cells), g.columns);
        for (const QPoint& cell : cells) {
            const int col = cell.x(), row = cell.y();
            // Near the cell's right edge, well away from the box the style draws.
            const QModelIndex index = grid.model()->index(row - 1, col - 1);
            const QRect rect = grid.visualRect(index);
            QStyleOptionViewItem option;
            option.initFrom(grid.viewport());
            option.rect = rect;
            option.features |= QStyleOptionViewItem::HasCheckIndicator;
            option.widget = &grid;
            const QRect box =
                grid.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &grid);
            const QPoint at(rect.right() - 3, rect.center().y());
            ASSERT_FALSE(box.adjusted(-3, -3, 3, 3).contains(at)) << "the cell is no wider than its box";
            const int before = app::GetSpreadCellCheck(grid, col, row);
            for (const int expected : {1 - before, before}) {
                // The photo list places a photo without a position at the view's centre only when asked to.
                if (expected == 1 && g.asksToPlace)
                    p.prompts.QueueAnswer(app::PromptAnswer::Yes);
                QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, at);
                SettleEvents();
                EXPECT_EQ(app::GetSpreadCellCheck(grid, col, row), expected);
            }
        }
    }
}
