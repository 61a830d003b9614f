#include "app/panes/PaneVariousDlg.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "app/controls/BitmapResources.h"
#include "app/controls/ExpButton.h"
#include "app/controls/GridPalette.h"
#include "app/controls/HelpButton.h"
#include "app/controls/Spread7U.h"
#include "app/defs/CommandIds.h"
#include "app/defs/FrameMessages.h"
#include "app/doc/TavrelDoc.h"
#include "app/panes/MapThumbnails.h"
#include "app/panes/PaneHost.h"

namespace app {
namespace {

// The base-map buttons' pictures, standard / pale / aerial photo: normal 8045 to 8047, pressed 8048 to 8050.
constexpr int kBitmapBaseMapStandard = 8045;
constexpr int kBitmapBaseMapStandardPressed = 8048;

QLabel* Label(const QString& text, const QColor& back, const QColor& fore, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, back);
    palette.setColor(QPalette::WindowText, fore);
    label->setPalette(palette);
    label->setContentsMargins(4, 2, 4, 2);
    return label;
}

CExpButton* FlatButton(const QString& text, QWidget* parent)
{
    auto* button = new CExpButton(text, parent);
    button->style = 3;
    button->textColor = Qt::black;
    button->accentColor = Qt::black;
    button->faceColor = button->checkedFaceColor = button->hotFaceColor = QColor(195, 239, 255);
    button->highlightColor = QColor(198, 198, 198);
    button->lightColor = QColor(227, 227, 227);
    button->shadowColor = QColor(70, 70, 70);
    button->darkShadowColor = QColor(35, 35, 35);
    button->setMinimumHeight(26);
    return button;
}

}  // namespace

CPaneVariousDlg::CPaneVariousDlg(CTavrelDoc& document, PaneHost& host, QWidget* parent)
    : QWidget(parent), m_paneHost(host), m_document(document)
{
    setObjectName(QStringLiteral("MapPane"));
    modifiers = [] { return QApplication::keyboardModifiers(); };
    m_maker = std::make_unique<MapThumbnailMaker>(
        *this, [this](MapThumbnailMaker::Made made) { TakeThumbnail(std::move(made)); });
    // Thumbnails that lacked tiles look for their arrival as often as the view does.
    m_arrivalCheck.setInterval(kArrivalCheckMs);
    connect(&m_arrivalCheck, &QTimer::timeout, this, &CPaneVariousDlg::RemakeWhenTilesArrived);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(237, 255, 247));
    setPalette(palette);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 7, 8);
    layout->setSpacing(6);
    layout->addWidget(Label(QStringLiteral(" メインビュー"), QColor(153, 180, 209), Qt::black, this));

    layout->addWidget(Label(QStringLiteral("地　図"), QColor(0, 80, 176), Qt::white, this));
    auto* kinds = new QHBoxLayout;
    const QString kindTexts[3] = {QStringLiteral("標準地図"), QStringLiteral("淡色地図"),
                                  QStringLiteral("写真")};
    for (int k = 0; k < LocationMap::kBaseMapCount; ++k) {
        // A picture of the base map with its name; the pressed picture also shows the checked kind.
        auto* button = new CExpButton(this);
        button->SetBitmaps(kBitmapBaseMapStandard + k, kBitmapBaseMapStandardPressed + k, true);
        button->setFixedSize(button->normalBitmap.isNull() ? QSize(70, 37) : button->normalBitmap.size());
        button->setToolTip(kindTexts[k]);
        button->setAccessibleName(kindTexts[k]);
        button->setObjectName(QStringLiteral("MapKind%1").arg(k));
        // No map is current and the overview shows this base map: the pane follows the notice.
        connect(button, &CExpButton::clicked, this, [this, k] {
            m_paneHost.CommitLedger();
            (void)m_document.ShowBaseMap(k);
        });
        kinds->addWidget(button);
        m_kinds[size_t(k)] = button;
    }
    kinds->addStretch(1);
    // How the main view is worked with the mouse and the keys, as a picture of the real window.
    m_help = new CHelpButton({{kBitmapRefMainView, QStringLiteral("メインビュー操作")}},
                             QStringLiteral("メインビュー操作の説明"), this);
    m_help->setToolTip(QStringLiteral("メインビュー操作"));
    kinds->addWidget(m_help, 0, Qt::AlignTop);
    layout->addLayout(kinds);

    layout->addWidget(Label(QStringLiteral("写真位置図"), QColor(204, 0, 0), Qt::white, this));
    auto* buttons = new QHBoxLayout;
    m_copy = FlatButton(QStringLiteral("コピー"), this);
    m_delete = FlatButton(QStringLiteral("削除"), this);
    m_up = new CExpButton(this);
    m_up->SetBitmapsWithDisabled(kBitmapUpArrow, kBitmapUpArrow, kBitmapUpArrowDisabled);
    m_up->setFixedSize(24, 20);
    m_up->setAccessibleName(QStringLiteral("写真位置図を上へ移動"));
    m_down = new CExpButton(this);
    m_down->SetBitmapsWithDisabled(kBitmapDownArrow, kBitmapDownArrow, kBitmapDownArrowDisabled);
    m_down->setFixedSize(24, 20);
    m_down->setAccessibleName(QStringLiteral("写真位置図を下へ移動"));
    buttons->addWidget(m_copy);
    buttons->addWidget(m_delete);
    buttons->addStretch(1);
    buttons->addWidget(m_up);
    buttons->addWidget(m_down);
    layout->addLayout(buttons);
    connect(m_copy, &CExpButton::clicked, this, [this] { m_paneHost.RunCommand(kCmdCopyMap); });
    connect(m_delete, &CExpButton::clicked, this, [this] { m_paneHost.RunCommand(kCmdDeleteMap); });
    connect(m_up, &CExpButton::clicked, this, [this] {
        if (Allowed(kCmdMoveMapUp))
            MoveMap(-1);
    });
    connect(m_down, &CExpButton::clicked, this, [this] {
        if (Allowed(kCmdMoveMapDown))
            MoveMap(1);
    });

    m_grid = new CSpread7U(this);
    m_grid->setObjectName(QStringLiteral("MapGrid"));
    m_grid->SetCols(3);
    // The list shows the maps; a name changes in 位置図名称・属性 (a double click on it), never in a cell.
    for (int col = 1; col <= 2; ++col) {
        m_grid->SetCol(col);
        m_grid->SetColKind(SpreadCellKind::Display);
    }
    m_grid->SetCol(3);
    m_grid->SetColKind(SpreadCellKind::Picture);
    // The pane keeps the one selected map and colours its row; a press chooses a row, and a drag over the
    // rows that follows chooses none of them.
    m_grid->SetOwnSelection(false);
    m_grid->SetDragMovesActiveCell(false);
    m_grid->SetEmptyAreaColor(GridPalette::kPaleCyan);
    const QString headers[3] = {QStringLiteral("No."), QStringLiteral("名称"), QStringLiteral("図")};
    for (int col = 1; col <= 3; ++col) {
        m_grid->SetCol(col);
        m_grid->SetRow(kSpreadHeader);
        m_grid->SetText(headers[col - 1]);
    }
    m_grid->setColumnWidth(0, 36);
    m_grid->setColumnWidth(2, kThumbWidth + 4);
    m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    layout->addWidget(m_grid, 1);

    connect(m_grid, &CSpread7U::LeaveCell, this, [this](int, int, int, int newRow, bool*) {
        if (newRow > 0)
            ChooseRow(newRow);
    });
    // A press chooses its row unless it moved the active cell there, whose leave chose the row already: a
    // press from no active cell, or on the active row (Ctrl lets its map go). It acts at the press, so
    // that a press released on another row (a drag) chooses its row all the same.
    connect(m_grid, &QAbstractItemView::pressed, this, [this](const QModelIndex& index) {
        const int row = index.row() + 1;
        if (index.isValid() && !m_grid->PressLeftCell())
            ChooseRow(row);
        // The press has put the active cell where it goes; with no map current it leaves the rows.
        ShowSelectedRow();
    });
    connect(m_grid, &CSpread7U::DblClick, this, [this](int col, int row) {
        if (row > 0 && col == 2 && !(modifiers() & Qt::ControlModifier))
            m_paneHost.SendMessage(kMsgLocationMapInfo, 0, 0);
    });
    CheckKindButtons(m_document.BaseMapKind());
}

void CPaneVariousDlg::ChooseRow(int row)
{
    // The row's map becomes the current map (Ctrl on the current row: none), and without the ledger the
    // photos selected go with the map left: one change, which the pane, the view and the ledger follow.
    const bool none = row <= 0 || ((modifiers() & Qt::ControlModifier) && row - 1 == m_selected);
    m_paneHost.CommitLedger();
    // The click or key that chose the row moves the active cell itself: the pane follows the notice
    // without moving it under the grid's own move.
    m_choosing = true;
    (void)m_document.MakeMapCurrent(none ? -1 : row - 1, !m_paneHost.LedgerShows());
    m_choosing = false;
}

void CPaneVariousDlg::FillList()
{
    m_fill.Done();
    ++m_fillCount;
    const int count = m_document.GetProject().maps.Count();
    m_rowRefresh.Done();
    m_staleMapIds.clear();
    m_maker->Clear();
    m_thumbs.assign(size_t(count), QImage());
    m_thumbGenerations.assign(size_t(count), 0);
    m_rowMapIds.assign(size_t(count), -1);
    m_tilesComing.assign(size_t(count), 0);
    m_grid->SetRows(count);
    for (int row = 1; row <= count; ++row) {
        const LocationMap& map = m_document.GetProject().maps.maps[size_t(row - 1)];
        m_rowMapIds[size_t(row - 1)] = map.id;
        m_grid->SetRow(row);
        m_grid->SetCol(1);
        m_grid->SetText(QString::number(row));
        m_grid->SetCol(2);
        m_grid->SetText(map.name);
        m_grid->setRowHeight(row - 1, kThumbHeight + 4);
    }
    m_selected = m_document.GetProject().maps.CurrentIndex();
    ShowThumbnails();
    ShowSelectedRow();
    ColorRows();
}

void CPaneVariousDlg::ClearRows()
{
    m_rowRefresh.Done();
    m_staleMapIds.clear();
    m_maker->Clear();
    m_thumbs.clear();
    m_thumbGenerations.clear();
    m_rowMapIds.clear();
    m_tilesComing.clear();
    m_grid->SetRows(0);
    m_selected = -1;
}

void CPaneVariousDlg::FollowChange(const ProjectNotice& notice)
{
    // Another project starts its list at the top, whatever the one before showed.
    // Its rows go at once, before the fill of the next turn: the list never shows the maps of a project
    // no longer open beside the rest of the window showing the new one.
    if (notice.kinds == kWholeProject) {
        m_grid->scrollToTop();
        m_grid->horizontalScrollBar()->setValue(0);
        ClearRows();
    }
    FollowMaps(notice);
    if (notice.kinds & ProjectChange::CurrentMap)
        FollowCurrentMap();
}

void CPaneVariousDlg::FollowMaps(const ProjectNotice& notice)
{
    const bool maps = notice.kinds & ProjectChange::Maps;
    const bool placed = notice.kinds & (ProjectChange::Photos | ProjectChange::PlacedPhotos);
    // A row shows the map's name and thumbnail: texts of the photos and their places change neither.
    if ((!maps && !placed) || m_fill.Pending() || !notice.MayChangeDrawing())
        return;
    if (maps && (notice.mapIds.empty() || !RowsShowTheMaps())) {
        RequestFill();
        return;
    }
    for (const int id : notice.mapIds)
        if (std::find(m_rowMapIds.begin(), m_rowMapIds.end(), id) != m_rowMapIds.end() &&
            std::find(m_staleMapIds.begin(), m_staleMapIds.end(), id) == m_staleMapIds.end())
            m_staleMapIds.push_back(id);
    if (!m_staleMapIds.empty())
        m_rowRefresh.Request();
}

bool CPaneVariousDlg::RowsShowTheMaps() const
{
    const std::vector<LocationMap>& maps = m_document.GetProject().maps.maps;
    if (maps.size() != m_rowMapIds.size())
        return false;
    for (size_t k = 0; k < maps.size(); ++k)
        if (maps[k].id != m_rowMapIds[k])
            return false;
    return true;
}

void CPaneVariousDlg::RemakeStaleRows()
{
    m_rowRefresh.Done();
    std::vector<int> stale;
    stale.swap(m_staleMapIds);
    if (m_fill.Pending() || !RowsShowTheMaps())
        return;  // the fill waiting makes every row
    const std::vector<LocationMap>& maps = m_document.GetProject().maps.maps;
    for (const int id : stale) {
        const auto at = std::find(m_rowMapIds.begin(), m_rowMapIds.end(), id);
        if (at == m_rowMapIds.end())
            continue;
        const int row = int(at - m_rowMapIds.begin()) + 1;
        m_grid->SetRow(row);
        m_grid->SetCol(2);
        m_grid->SetText(maps[size_t(row - 1)].name);
        RemakeThumbnail(row);
    }
}

QImage CPaneVariousDlg::Thumbnail(int index)
{
    SettleFill();
    if (index < 0 || index >= int(m_thumbs.size()))
        return QImage();
    const QImage& cached = m_thumbs[size_t(index)];
    const Project& project = m_document.GetProject();
    if (!cached.isNull() || !project.maps.IsValidIndex(index))
        return cached;
    // Made here; one asked for in the background before is dropped when it comes.
    const std::uint64_t generation = ++m_lastGeneration;
    m_thumbGenerations[size_t(index)] = generation;
    const MapThumbnailMaker::Made made = MapThumbnailMaker::Make(MapThumbnailMaker::JobOf(
        project, index, m_document.appSettings, QSize(kThumbWidth, kThumbHeight), index + 1, generation));
    KeepThumbnail(index + 1, made.thumbnail, made.comingInto);
    return m_thumbs[size_t(index)];
}

void CPaneVariousDlg::RemakeThumbnail(int row)
{
    if (row < 1 || row > int(m_thumbs.size()))
        return;
    m_thumbs[size_t(row - 1)] = QImage();
    ++m_thumbnailCount;
    const std::uint64_t generation = ++m_lastGeneration;
    m_thumbGenerations[size_t(row - 1)] = generation;
    m_maker->Add(MapThumbnailMaker::JobOf(m_document.GetProject(), row - 1, m_document.appSettings,
                                          QSize(kThumbWidth, kThumbHeight), row, generation));
}

void CPaneVariousDlg::TakeThumbnail(MapThumbnailMaker::Made made)
{
    if (made.row < 1 || made.row > int(m_thumbGenerations.size()) ||
        m_thumbGenerations[size_t(made.row - 1)] != made.generation)
        return;
    KeepThumbnail(made.row, made.thumbnail, made.comingInto);
}

void CPaneVariousDlg::KeepThumbnail(int row, const QImage& thumbnail, const QString& comingInto)
{
    m_thumbs[size_t(row - 1)] = thumbnail;
    m_tilesComing[size_t(row - 1)] = !comingInto.isEmpty() && m_arrivals.Watch(comingInto);
    if (m_tilesComing[size_t(row - 1)] && !m_arrivalCheck.isActive())
        m_arrivalCheck.start();
    if (row > m_grid->rowCount())
        return;
    m_grid->SetCol(3);
    m_grid->SetRow(row);
    m_grid->SetCellPicture(thumbnail.isNull() ? QPixmap() : QPixmap::fromImage(thumbnail));
}

void CPaneVariousDlg::RemakeWhenTilesArrived()
{
    // Made again, each thumbnail says whether it still lacks tiles that are on their way; the one shown
    // stays until then.
    if (m_arrivals.Take()) {
        for (size_t k = 0; k < m_thumbs.size() && k < m_tilesComing.size(); ++k)
            if (m_tilesComing[k]) {
                m_tilesComing[k] = 0;
                const std::uint64_t generation = ++m_lastGeneration;
                m_thumbGenerations[k] = generation;
                m_maker->Add(MapThumbnailMaker::JobOf(m_document.GetProject(), int(k), m_document.appSettings,
                                                      QSize(kThumbWidth, kThumbHeight), int(k) + 1,
                                                      generation));
            }
    }
    // The watch holds the cache folder's tile service, and with it the downloads the thumbnails asked for:
    // a service goes with its last holder and aborts them, and the maker's own holds it only while it
    // draws. So the watch ends only once no thumbnail is being made and none waits for tiles.
    if (std::none_of(m_tilesComing.begin(), m_tilesComing.end(), [](char coming) { return coming != 0; }) &&
        !m_maker->Busy()) {
        m_arrivalCheck.stop();
        m_arrivals.Stop();
    }
}

void CPaneVariousDlg::ShowThumbnails()
{
    for (int row = 1; row <= m_grid->Rows() && row <= int(m_thumbs.size()); ++row) {
        if (m_thumbs[size_t(row - 1)].isNull()) {
            if (m_thumbGenerations[size_t(row - 1)] == 0)
                RemakeThumbnail(row);
            continue;
        }
        m_grid->SetCol(3);
        m_grid->SetRow(row);
        m_grid->SetCellPicture(QPixmap::fromImage(m_thumbs[size_t(row - 1)]));
    }
}

void CPaneVariousDlg::FollowCurrentMap()
{
    m_selected = m_document.GetProject().maps.CurrentIndex();
    // A fill that waits shows the row with the new rows; the base-map buttons need no rows.
    if (m_fill.Pending()) {
        CheckKindButtons(m_selected < 0 ? m_document.BaseMapKind() : -1);
        return;
    }
    if (m_selected >= m_grid->Rows())
        m_selected = -1;
    ShowSelectedRow();
    ColorRows();
}

void CPaneVariousDlg::ShowSelectedRow()
{
    if (m_choosing) {
        CheckKindButtons(m_selected < 0 ? m_document.BaseMapKind() : -1);
        return;
    }
    if (m_selected < 0) {
        m_grid->SetActiveCell(kSpreadHeader, kSpreadHeader);
        CheckKindButtons(m_document.BaseMapKind());
    } else {
        m_grid->SetActiveCell(std::max(1, m_grid->ActiveCol()), m_selected + 1);
        CheckKindButtons(-1);
    }
}

void CPaneVariousDlg::CheckKindButtons(int kind)
{
    for (int k = 0; k < LocationMap::kBaseMapCount; ++k) {
        CExpButton* button = m_kinds[size_t(k)];
        if (button->checked != (k == kind)) {
            button->checked = k == kind;
            button->update();
        }
    }
}

void CPaneVariousDlg::ColorRows()
{
    const int rows = m_grid->Rows();
    if (rows == 0)
        return;
    m_grid->SetCol(1);
    m_grid->SetRow(1);
    m_grid->SetCol2(2);
    m_grid->SetRow2(rows);
    m_grid->SetBlockMode(true);
    m_grid->SetBackColor(Qt::white);
    if (m_selected >= 0 && m_selected < rows) {
        m_grid->SetRow(m_selected + 1);
        m_grid->SetRow2(m_selected + 1);
        m_grid->SetBackColor(GridPalette::kYellow);
    }
    m_grid->SetBlockMode(false);
}

void CPaneVariousDlg::UpdateButtons(const UiState& state)
{
    // Each control follows its command's rule, the one the menus read.
    m_grid->setEnabled(CommandEnabled(kCmdChooseMap, state));
    for (CExpButton* kind : m_kinds)
        kind->setEnabled(CommandEnabled(kCmdShowBaseMap, state));
    m_copy->setEnabled(CommandEnabled(kCmdCopyMap, state));
    m_delete->setEnabled(CommandEnabled(kCmdDeleteMap, state));
    m_up->setEnabled(CommandEnabled(kCmdMoveMapUp, state));
    m_down->setEnabled(CommandEnabled(kCmdMoveMapDown, state));
}

bool CPaneVariousDlg::Allowed(int command) const
{
    return CommandEnabled(command, m_paneHost.State());
}

void CPaneVariousDlg::MoveMap(int step)
{
    const int count = m_grid->Rows();
    const int from = m_selected;
    const int to = from + step;
    if (!m_document.GetProject().HasPath() || from < 0 || to < 0 || to >= count)
        return;
    m_paneHost.CommitLedger();
    // The moved map stays the current map in its new row, shown afresh, and without the ledger the photos
    // selected go: one change, which the pane, the view and the ledger follow.
    const bool letGoSelection = !m_paneHost.LedgerShows();
    ProjectChanges kinds = ProjectChanges(ProjectChange::Maps) | ProjectChange::CurrentMap;
    if (letGoSelection)
        kinds |= ProjectChange::Selection;
    (void)m_document.Change(kinds, [from, to, letGoSelection](Project& project) {
        if (!project.maps.IsValidIndex(from) || !project.maps.IsValidIndex(to))
            return false;
        std::swap(project.maps.maps[size_t(from)], project.maps.maps[size_t(to)]);
        (void)project.maps.MakeCurrent(to);
        if (letGoSelection)
            project.photos.ClearSelection();
        return true;
    });
}

}  // namespace app
