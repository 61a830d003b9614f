// The photo pane's list: its grid and columns, the list's width, the columns of the view mode, the placing
// check box and the sort by a header. The rows' fill is in PanePhotoFill.cpp, the selection of rows in
// PanePhotoSelection.cpp, the buttons, menus and overlap strip in PanePhotoDlgActions.cpp.
#include "app/panes/PanePhotoDlg.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

#include "app/controls/GridPalette.h"
#include "app/controls/Spread7U.h"
#include "app/defs/CommandIds.h"
#include "app/defs/FrameMessages.h"
#include "app/doc/TavrelDoc.h"
#include "app/panes/PaneHost.h"
#include "app/panes/PaneOverlapDlg.h"
#include "fe/img/PictureReader.h"

namespace app {

namespace {

// A screenful of small thumbnails is read at once by one worker: more would only hold memory of their own.
constexpr int kThumbnailReaders = 1;

// A worker's read of a small thumbnail: the file as it is stored, null when it cannot be read (a FIFO or a
// device in its place is never waited on).
QImage ReadSmallThumbnail(const QString& path, QSize)
{
    fe::img::PictureReader file(path);
    return file->read();
}

}  // namespace

CPanePhotoDlg::CPanePhotoDlg(CTavrelDoc& document, PaneHost& host, QWidget* parent)
    : QWidget(parent), m_paneHost(host), m_document(document), m_thumbs(ReadSmallThumbnail, kThumbnailReaders)
{
    setObjectName(QStringLiteral("PhotoList"));
    modifiers = [] { return QApplication::keyboardModifiers(); };
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xED, 0xFF, 0xF7));
    setPalette(palette);

    m_grid = new CSpread7U(this);
    m_grid->setObjectName(QStringLiteral("PhotoGrid"));
    m_grid->SetCols(kPhotoColumnCount);
    // The list shows the photos; what it shows is changed through the commands, never typed into a cell.
    for (int col = 1; col <= kPhotoColumnCount; ++col) {
        m_grid->SetCol(col);
        m_grid->SetColKind(col == kColPlaced      ? SpreadCellKind::Check
                           : col == kColThumbnail ? SpreadCellKind::Picture
                                                  : SpreadCellKind::Display);
    }
    // The pane keeps the selection: clicks, Ctrl, Shift and drags choose rows by its rules alone. Column 1
    // numbers the rows; the grid's own row numbers would only repeat it.
    m_grid->SetOwnSelection(false);
    m_grid->verticalHeader()->hide();
    const double widths[kPhotoColumnCount] = {4, 5, 3.5, 8.5, 12, 10, 11, 9, 12};
    for (int col = 1; col <= kPhotoColumnCount; ++col)
        m_grid->SetColWidth(col, widths[col - 1]);
    m_grid->SetEmptyAreaColor(GridPalette::kPaleCyan);
    // Every row is as tall as a thumbnail.
    m_grid->verticalHeader()->setDefaultSectionSize(kThumbHeight + 2);
    ResetHeaders();
    FitListWidth();

    connect(m_grid, &CSpread7U::LeaveCell, this,
            [this](int, int, int newCol, int newRow, bool*) { OnLeaveCell(newCol, newRow); });
    connect(m_grid, &CSpread7U::Click, this, &CPanePhotoDlg::OnClick);
    connect(m_grid, &CSpread7U::KeyDown, this, &CPanePhotoDlg::OnKeyDown);
    connect(m_grid, &CSpread7U::DblClick, this, [this](int, int row) {
        if (row > 0 && !(modifiers() & Qt::ControlModifier))
            m_paneHost.SendMessage(kMsgOpenPhotoPropertyDlg, row - 1, 0);
    });
    connect(m_grid, &CSpread7U::ButtonClicked, this, &CPanePhotoDlg::OnCheckClicked);
    connect(m_grid, &CSpread7U::TopLeftChange, this, [this] { FollowScroll(); });
    connect(m_grid, &CSpread7U::RightClick, this, [this](int, int, int, int x, int y) {
        ShowContextMenu(m_grid->viewport()->mapToGlobal(QPoint(x, y)));
    });
    // A taller list shows more rows: their pictures are loaded once the grid has its new size.
    m_grid->viewport()->installEventFilter(this);

    connect(&m_thumbs, &ThumbPictures::Arrived, this, &CPanePhotoDlg::ShowArrivedThumbnails);

    m_fillRest = new QTimer(this);
    m_fillRest->setInterval(0);
    connect(m_fillRest, &QTimer::timeout, this, &CPanePhotoDlg::FillSlice);

    m_overlap = new CPaneOverlapDlg(document, host, this);
    m_overlap->hide();
    BuildButtons();
    ClearList();
}

bool CPanePhotoDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid->viewport() && event->type() == QEvent::Resize)
        FollowScroll();
    return QWidget::eventFilter(watched, event);
}

void CPanePhotoDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayOut();
    FollowScroll();
}

void CPanePhotoDlg::ResetHeaders()
{
    for (int col = 1; col <= kPhotoColumnCount; ++col) {
        m_grid->SetCol(col);
        m_grid->SetRow(kSpreadHeader);
        m_grid->SetText(PhotoColumnTitle(col));
    }
}

void CPanePhotoDlg::FitListWidth()
{
    // The widest texts a column shows: its header's lines and, for the text columns, sample values.
    const QString samples[kPhotoColumnCount] = {QStringLiteral("0000"),
                                                QStringLiteral("0000"),
                                                QString(),
                                                QString(),
                                                QStringLiteral("-000.000000"),
                                                QStringLiteral("0000/00/00"),
                                                QStringLiteral("-000000.00"),
                                                QStringLiteral("p000000.jpg"),
                                                QString()};
    const QFontMetrics cells = m_grid->fontMetrics();
    const QFontMetrics headers = m_grid->horizontalHeader()->fontMetrics();
    constexpr int kPadding = 10;
    int width = 0;
    for (int col = 1; col <= kPhotoColumnCount; ++col) {
        int needed = cells.horizontalAdvance(samples[col - 1]);
        for (const QString& line : PhotoColumnTitle(col).split(QLatin1Char('\n')))
            needed = std::max(needed, headers.horizontalAdvance(line));
        if (m_grid->columnWidth(col - 1) < needed + kPadding)
            m_grid->setColumnWidth(col - 1, needed + kPadding);
        if (!m_grid->isColumnHidden(col - 1))
            width += m_grid->columnWidth(col - 1);
    }
    QHeaderView* rowHeader = m_grid->verticalHeader();
    width += rowHeader->isHidden() ? 0 : std::max(rowHeader->width(), rowHeader->sizeHint().width());
    width += m_grid->verticalScrollBar()->sizeHint().width() + 2 * m_grid->frameWidth();
    // The pane shows every column when it may; past the frame's limit the list scrolls sideways instead,
    // and the pane is never narrower than its row of buttons.
    const int buttons = 8 + int(m_buttons.size()) * 44 + 4;
    const int limit = std::max(buttons, m_paneHost.PhotoPaneWidthLimit());
    const int least = std::max(buttons, std::min(std::max(m_leastWidth, width + 16), limit));
    if (least == minimumWidth() && limit == maximumWidth())
        return;
    setMinimumWidth(least);
    setMaximumWidth(std::max(least, limit));
    // The frame lays out its panes at once, so that the view, resized by them, is drawn once at its new
    // size and not first at the old one.
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

void CPanePhotoDlg::ClearList()
{
    m_fill.Done();
    m_fillNext = 0;
    m_fillRest->stop();
    m_grid->SetActiveCell(kSpreadHeader, kSpreadHeader);
    m_grid->SetRows(0);
    m_grid->horizontalScrollBar()->setValue(0);
    m_selection.Clear();
    m_colouredRows.clear();
    m_sortColumn = -1;
    m_ascending = true;
    m_firstThumb = m_lastThumb = 0;
    ForgetThumbnails();
    ResetHeaders();
}

void CPanePhotoDlg::FollowDisplay(const ViewDisplay& shown)
{
    // While the site location map dialog shows, the list keeps the overview's columns.
    const DisplayMode viewMode = shown.dialogs.siteMap ? DisplayMode::Overview : shown.mode;
    if (viewMode != m_viewMode || shown.numberKind != m_numberKind)
        ApplyViewMode(viewMode, shown.numberKind);
}

void CPanePhotoDlg::ApplyViewMode(DisplayMode viewMode, int numberKind)
{
    m_viewMode = viewMode;
    m_numberKind = numberKind;
    m_overlap->SetLabelKind(viewMode, numberKind);
    const bool picture = viewMode != DisplayMode::Overview;
    const bool mapNumbers = picture && numberKind == locmap::kNumberByPlacedText;
    const bool hidden[kPhotoColumnCount] = {
        mapNumbers, !mapNumbers, !picture, false, false, false, viewMode != DisplayMode::PlaneMap,
        false,      false};
    for (int col = 1; col <= kPhotoColumnCount; ++col) {
        m_grid->SetCol(col);
        m_grid->SetColHidden(hidden[col - 1]);
    }
    // A fill fits the pane to the columns now shown; one already asked for (another project's, whose view
    // then changed its mode) does it, and is not asked again.
    if (!m_fill.Pending())
        RequestFill();
}

void CPanePhotoDlg::OnCheckClicked(int col, int row, int state)
{
    if (col != kColPlaced || row < 1 || m_viewMode == DisplayMode::Overview)
        return;
    m_grid->SetEventEnabled(kSpreadEventClick, false);
    // The place and remove commands work on the selection, so the clicked row stays in it.
    const Qt::KeyboardModifiers keys = modifiers();
    m_selection.Toggle(row, keys & Qt::ControlModifier, keys & Qt::ShiftModifier);
    if (!m_selection.Contains(row))
        m_selection.Toggle(row, true, false);
    SelectionChangedByUser();
    const LocationMap* map = CurrentMap();
    const Project& project = m_document.GetProject();
    if (project.HasPath() && map && row <= int(project.photos.photos.size())) {
        const bool placed = map->photos.IndexOfPhoto(project.photos.photos[size_t(row - 1)].id) >= 0;
        // The box was checked here, not by the menu's rule, which greys placing a selection that holds a
        // placed photo: the place command places the others and says how many were placed already, and
        // taking off passes over the photos that are not on the map.
        if (state != 0 && !placed)
            m_paneHost.RunHandler(kCmdPlaceOnMap);
        else if (state == 0 && placed)
            m_paneHost.RunHandler(kCmdRemoveFromMap);
    }
    // The box shows what the map holds, also when nothing ran (a command running, nothing to change).
    if (row <= int(m_document.GetProject().photos.photos.size()) && row <= m_grid->Rows())
        WriteRow(row, CurrentRowsMap());
    m_grid->SetEventEnabled(kSpreadEventClick, true);
}

void CPanePhotoDlg::SortByColumn(int column)
{
    // The photo at the properties dialog's index may move.
    m_paneHost.SendMessage(kMsgOpenPhotoPropertyDlg, -1, 0);
    m_ascending = !m_ascending;
    ResetHeaders();
    m_sortColumn = column;
    m_grid->SetCol(column);
    m_grid->SetRow(kSpreadHeader);
    m_grid->SetText(PhotoColumnTitle(column) + (m_ascending ? QStringLiteral("\n▲") : QStringLiteral("\n▼")));

    const LocationMap* map = CurrentMap();
    const PlacedPhotoList placed = map ? map->photos : PlacedPhotoList();
    const bool hasMap = map != nullptr;
    const bool ascending = m_ascending;
    // The new order is saved like every change, so that it is still there at the next start.
    (void)m_document.Change(ProjectChange::Photos, [&](Project& project) {
        std::vector<PhotoRecord>& photos = project.photos.photos;
        switch (column) {
            case kColShotTime:
                project.photos.SortByShotTime(ascending);
                return true;
            case kColFileName:
                project.photos.SortByFileName(ascending);
                return true;
            case kColSourceName:
                std::stable_sort(
                    photos.begin(), photos.end(), [ascending](const PhotoRecord& a, const PhotoRecord& b) {
                        const int order = QString::compare(a.sourceName, b.sourceName, Qt::CaseSensitive);
                        return ascending ? order < 0 : order > 0;
                    });
                return true;
            default:
                if (!hasMap)
                    return false;
                SortPhotosByMapNumber(photos, placed, ascending);
                return true;
        }
    });
    m_grid->SetActiveCell(kSpreadHeader, kSpreadHeader);
    StartFill();
    // A sort lets the selection go.
    SetSelectedPhotos({});
}
}  // namespace app
