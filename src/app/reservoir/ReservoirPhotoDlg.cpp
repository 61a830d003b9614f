/*
 * Runs the reservoir survey dialog. The left side holds a photo preview, a map list and a
 * read-only grid of the selected map's placed photos. The right side holds an info grid and one
 * CRsBookItemChildDlg page for each survey table. Document changes go through ChangeSurvey or the
 * document's Change, and the affected grids are then refilled from the project. SaveEdits writes
 * the info grid's texts and each page's descriptions back before a map switch, an add or change,
 * an output, a sort or a close, so refilling does not drop typed text. The pages read m_mapIndex
 * and m_tab, and UpdateButtons derives the add and change buttons from them and from the grids'
 * active rows.
 */
#include "app/controls/GridPalette.h"
#include "app/reservoir/ReservoirPhotoDlg.h"

#include <QComboBox>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <algorithm>

#include "app/AppTitle.h"
#include "app/Prompts.h"
#include "app/controls/PicturePreview.h"
#include "app/controls/SpreadCells.h"
#include "app/controls/Spread7U.h"
#include "app/controls/TextLimit.h"
#include "app/doc/TavrelDoc.h"
#include "app/reservoir/RsBookItemChildDlg.h"
#include "app/reservoir/SurveyLayout.h"
#include "app/reservoir/SurveyShared.h"
#include "fe/img/Image.h"
#include "reservoir/ReservoirSurveyEdit.h"
#include "reservoir/ReservoirTables.h"
#include "view/ViewPhotoLink.h"

namespace app {
namespace {

// Columns are 1-based, as CSpread7U cells are addressed here, while Qt's setColumnWidth takes col
// - 1.
constexpr int kColNumber = 1;
constexpr int kColPhoto = 2;
constexpr int kColDate = 3;
constexpr int kColTime = 4;
constexpr int kColComment = 5;
// Background for the date and time cells of a placed photo whose id is not found among the
// project's photos.
const QColor& kMissing = GridPalette::kGrey;

// Header texts in column order, so index col - 1 is column col's header. OnHeaderClicked appends a
// sort mark to these plain texts each time, so marks never pile up.
const QStringList& PhotoGridHeaders()
{
    static const QStringList headers = {QStringLiteral("位置図\n写真\n番号"), QStringLiteral("写真"),
                                        QStringLiteral("撮影日"), QStringLiteral("撮影\n時刻"),
                                        QStringLiteral("コメント")};
    return headers;
}

// The parent owns the label.
QLabel* MakeLabel(const QString& text, const QRect& where, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(where);
    return label;
}

}  // namespace

// Order matters here. The controls exist before FillMapList sets the combo index. The pages exist
// before ShowTab and FillInfoGrid, since UpdateButtons reads m_pages[m_tab] and RefillPages calls
// every page.
CReservoirPhotoDlg::CReservoirPhotoDlg(CTavrelDoc& document, int mapIndex, SurveyBookOutput& bookOutput,
                                       QWidget* parent)
    : CKeyPolicyDialog(parent), m_document(document), m_bookOutput(bookOutput)
{
    setWindowTitle(QStringLiteral("ため池劣化状況評価調査表"));
    const int mapCount = document.GetProject().maps.Count();
    // An out-of-range index falls back to the first map, or to -1 when the project has no maps.
    // For example, mapIndex 5 with 3 maps gives 0.
    m_mapIndex = mapIndex >= 0 && mapIndex < mapCount ? mapIndex : (mapCount > 0 ? 0 : -1);
    BuildControls();
    FillMapList();
    for (int table = 0; table < kTableCount; ++table) {
        // Each page keeps the dialog as its owner, to show previews and refresh the dialog's
        // buttons.
        auto* page = new CRsBookItemChildDlg(document, *this);
        m_pages[static_cast<size_t>(table)] = page;
        m_tabs->addTab(page, ReservoirTableAt(table).tab);
        // The tab index doubles as the page kind, so tab t edits table t.
        page->SetPageKind(table);
    }
    // The connection is made after the tabs were added, so ShowTab(0) sets the first tab's state
    // explicitly.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int table) { ShowTab(table); });
    ShowTab(0);
    // Passing true restores the active row clamped to at least 1, so the first photo is chosen
    // when the map has photos.
    FillPhotoGrid(true);
    FillInfoGrid();
    UpdateButtons();
    resize(DluX(629), DluY(355));
}

CReservoirPhotoDlg::~CReservoirPhotoDlg() = default;

// Creates and places each control in dialog units and wires the signals. LayOut later stretches
// the photo grid and tabs to the dialog's height.
void CReservoirPhotoDlg::BuildControls()
{
    m_preview = new PicturePreview(this);
    m_preview->setGeometry(DluRect(7, 7, 301, 133));

    m_mapLabel = MakeLabel(QStringLiteral("写真位置図"), DluRect(7, 143, 47, 12), this);
    m_mapLabel->setAlignment(Qt::AlignCenter);
    m_mapLabel->setAutoFillBackground(true);
    QPalette palette = m_mapLabel->palette();
    palette.setColor(QPalette::Window, QColor(204, 0, 0));
    palette.setColor(QPalette::WindowText, Qt::white);
    m_mapLabel->setPalette(palette);
    m_mapList = new QComboBox(this);
    m_mapList->setGeometry(DluRect(58, 143, 250, 13));
    MakeLabel(QStringLiteral("位置図内写真"), DluRect(7, 159, 50, 10), this);

    m_photoGrid = new CSpread7U(this);
    m_photoGrid->setGeometry(DluRect(7, 171, 301, 158));
    // Five columns, matching PhotoGridHeaders and the kCol constants.
    m_photoGrid->SetCols(5);
    for (int col = 1; col <= 5; ++col)
        SetSpreadCellText(*m_photoGrid, col, kSpreadHeader, PhotoGridHeaders()[col - 1]);
    m_photoGrid->SetCol(kColPhoto);
    // SetCol picks the column that SetColKind applies to, so the photo column holds thumbnails.
    m_photoGrid->SetColKind(SpreadCellKind::Picture);
    m_photoGrid->setColumnWidth(kColNumber - 1, 52);
    // Column width and row height leave 4 pixels around each thumbnail.
    m_photoGrid->setColumnWidth(kColPhoto - 1, kSurveyThumbWidth + 4);
    m_photoGrid->setColumnWidth(kColDate - 1, 80);
    m_photoGrid->setColumnWidth(kColTime - 1, 62);
    m_photoGrid->horizontalHeader()->setStretchLastSection(true);
    m_photoGrid->verticalHeader()->setDefaultSectionSize(kSurveyThumbHeight + 4);
    m_photoGrid->verticalHeader()->hide();
    // The grid is only for choosing a photo; FillPhotoGrid also locks every row.
    m_photoGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_photoGrid->SetEmptyAreaColor(kSurveyEmptyArea);
    m_photoGrid->setStyleSheet(QStringLiteral("QTableView { gridline-color: rgb(160,160,160); }"));

    m_addLabel = MakeLabel(QStringLiteral("追加"), DluRect(313, 198, 20, 10), this);
    m_add = new QPushButton(QStringLiteral("▶"), this);
    m_add->setGeometry(DluRect(312, 209, 20, 30));
    m_changeLabel = MakeLabel(QStringLiteral("変更"), DluRect(313, 247, 20, 10), this);
    m_change = new QPushButton(QStringLiteral("▶"), this);
    m_change->setGeometry(DluRect(312, 257, 20, 30));

    MakeLabel(QStringLiteral("ため池情報"), DluRect(335, 7, 80, 10), this);
    m_infoGrid = new CSpread7U(this);
    m_infoGrid->setGeometry(DluRect(335, 19, 287, 34));
    m_infoGrid->SetCols(1);
    // Rows 1 to 3 hold the ID, name and survey date, which SaveEdits reads back in that order.
    m_infoGrid->SetRows(3);
    m_infoGrid->setVerticalHeaderLabels(
        {QStringLiteral("ため池ID"), QStringLiteral("ため池名称"), QStringLiteral("調査日")});
    m_infoGrid->horizontalHeader()->hide();
    m_infoGrid->horizontalHeader()->setStretchLastSection(true);
    // The three rows share the grid's 34-unit height, less 2 pixels.
    m_infoGrid->verticalHeader()->setDefaultSectionSize((DluY(34) - 2) / 3);
    m_infoGrid->SetEmptyAreaColor(kSurveyEmptyArea);
    m_infoGrid->SetLockedBackColor(kSurveyCream);
    m_infoGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_infoGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The refused row's header label names the field in the warning. Rows are 1-based, so the
    // header item is at row - 1.
    connect(m_infoGrid, &CSpread7U::TextRefused, this, [this](int, int row) {
        const QTableWidgetItem* label = m_infoGrid->verticalHeaderItem(row - 1);
        TellTextLimit(this, label ? label->text() : QString());
    });

    MakeLabel(QStringLiteral("劣化状況評価個表"), DluRect(335, 55, 72, 10), this);
    m_caption = MakeLabel(QString(), DluRect(409, 55, 170, 10), this);
    QFont captionFont(QStringLiteral("メイリオ"));
    m_caption->setFont(captionFont);
    m_tabs = new QTabWidget(this);
    m_tabs->setGeometry(DluRect(335, 67, 288, 263));

    m_output = new QPushButton(QStringLiteral("ため池劣化状況評価調査表出力"), this);
    m_output->setGeometry(DluRect(7, 334, 125, 14));
    m_close = new QPushButton(QStringLiteral("閉じる"), this);
    m_close->setGeometry(DluRect(572, 334, 50, 14));
    SetOkButton(m_close);

    // Closing runs accept, which saves first. reject is overridden to do nothing, so Escape does
    // not close the dialog.
    connect(m_close, &QPushButton::clicked, this, &CReservoirPhotoDlg::accept);
    connect(m_add, &QPushButton::clicked, this, &CReservoirPhotoDlg::OnAdd);
    connect(m_change, &QPushButton::clicked, this, &CReservoirPhotoDlg::OnChange);
    // Edits are stored before output so the workbook includes text not yet saved.
    connect(m_output, &QPushButton::clicked, this, [this] {
        SaveEdits();
        m_bookOutput.OutputSurveyBooks();
    });
    // m_filling is set while FillMapList or SelectMap change the index themselves, so those
    // changes do not re-enter SelectMap.
    connect(m_mapList, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_filling)
            SelectMap(index);
    });
    // Header sections are 0-based, but OnHeaderClicked takes 1-based columns.
    connect(m_photoGrid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int section) { OnHeaderClicked(section + 1); });
    connect(m_photoGrid, &CSpread7U::Click, this, [this](int, int row) {
        if (row >= 1)
            ShowPhotoPreview(row);
    });
    // A newRow below 1 is the header. The preview is taken from newRow now, because ActiveRow
    // still names the old row. ShowPhotoPreview's UpdateButtons therefore sees the old row, and
    // the queued call corrects it.
    connect(m_photoGrid, &CSpread7U::LeaveCell, this, [this](int, int row, int, int newRow, bool*) {
        if (newRow < 1 || newRow == row)
            return;
        ShowPhotoPreview(newRow);
        // The active cell moves after this signal: the colours and buttons follow it then.
        QMetaObject::invokeMethod(
            this,
            [this] {
                ColourPhotoGrid();
                UpdateButtons();
            },
            Qt::QueuedConnection);
    });
    // Both ways the view can scroll load the thumbnails of the rows now in view.
    connect(m_photoGrid, &CSpread7U::TopLeftChange, this,
            [this](int, int, int, int) { LoadVisibleThumbnails(); });
    connect(m_photoGrid->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { LoadVisibleThumbnails(); });
}

// Rebuilds the combo from the project's maps and selects m_mapIndex; -1 leaves no item selected.
void CReservoirPhotoDlg::FillMapList()
{
    m_filling = true;
    m_mapList->clear();
    for (const LocationMap& map : m_document.GetProject().maps.maps)
        m_mapList->addItem(map.name);
    m_mapList->setCurrentIndex(m_mapIndex);
    m_filling = false;
}

// Saves first, because SaveEdits writes to the map still in m_mapIndex. It then refills the photo
// grid, info and pages for the new map. An invalid index gives -1 and empty grids.
void CReservoirPhotoDlg::SelectMap(int mapIndex)
{
    SaveEdits();
    m_mapIndex = m_document.GetProject().maps.IsValidIndex(mapIndex) ? mapIndex : -1;
    // Brings the combo in line when the call came from outside or the index was invalid, without
    // re-entering through its signal.
    if (m_mapList->currentIndex() != m_mapIndex) {
        m_filling = true;
        m_mapList->setCurrentIndex(m_mapIndex);
        m_filling = false;
    }
    FillPhotoGrid(true);
    FillInfoGrid();
    UpdateButtons();
}

// Out-of-range tables are ignored; a real tab change reaches ShowTab through currentChanged.
void CReservoirPhotoDlg::SelectTable(int table)
{
    if (table >= 0 && table < kTableCount)
        m_tabs->setCurrentIndex(table);
}

void CReservoirPhotoDlg::ShowTab(int table)
{
    if (table < 0 || table >= kTableCount)
        return;
    m_tab = table;
    m_caption->setText(ReservoirTableAt(table).caption);
    UpdateButtons();
}

// Rebuilds the grid from the map's placed photos. With keepActiveRow, the previous active row is
// restored clamped to the new count, and colours, preview, thumbnails and buttons are refreshed.
// Without it, the caller does that, as OnHeaderClicked does after sorting. For example, row 7
// before and 4 photos now gives row 4. No photos makes the header cell active.
void CReservoirPhotoDlg::FillPhotoGrid(bool keepActiveRow)
{
    const Project& project = m_document.GetProject();
    const LocationMap* map = ReservoirSurveyEdit::Map(project, m_mapIndex);
    // Read before SetRows(0) clears the grid.
    const int remembered = m_photoGrid->ActiveRow();
    const int activeCol = std::max(1, m_photoGrid->ActiveCol());
    m_photoGrid->SetPainting(false);
    m_photoGrid->SetRows(0);  // releases every thumbnail
    m_loaded = {};
    // Without a map the grid stays empty, and the preview is cleared only when keepActiveRow is
    // set.
    if (!map) {
        m_photoGrid->SetPainting(true);
        if (keepActiveRow)
            m_preview->SetPicture(QImage());
        return;
    }
    const int rows = map->photos.Count();
    m_photoGrid->SetRows(rows);
    for (int r = 1; r <= rows; ++r) {
        const PlacedPhoto& entry = map->photos.entries[static_cast<size_t>(r - 1)];
        const PhotoRecord* photo = project.photos.Find(entry.photoId);
        SetSpreadCellText(*m_photoGrid, kColNumber, r, map->photos.NumberText(r - 1));
        // A placed photo with no project record shows only its number, and even its comment stays
        // blank. ColourPhotoGrid then greys its date and time.
        if (photo) {
            SetSpreadCellText(*m_photoGrid, kColDate, r, photo->date);
            SetSpreadCellText(*m_photoGrid, kColTime, r, photo->time);
            SetSpreadCellText(*m_photoGrid, kColComment, r, entry.comment);
        }
        // The grid shows the map; nothing is typed into it.
        m_photoGrid->SetBlockMode(true);
        // Block mode selects columns 1 to 5 of row r, so one SetLock locks the whole row.
        m_photoGrid->SetCol(1);
        m_photoGrid->SetRow(r);
        m_photoGrid->SetCol2(5);
        m_photoGrid->SetRow2(r);
        m_photoGrid->SetLock(true);
        m_photoGrid->SetBlockMode(false);
    }
    m_photoGrid->SetPainting(true);
    if (!keepActiveRow)
        return;
    // Clamping keeps the remembered row inside 1..rows, and an empty grid uses the header cell.
    const int row = rows == 0 ? kSpreadHeader : std::clamp(remembered, 1, rows);
    m_photoGrid->SetActiveCell(rows == 0 ? kSpreadHeader : activeCol, row);
    ColourPhotoGrid();
    ShowPhotoPreview(row);
    LoadVisibleThumbnails();
    UpdateButtons();
}

// Repaints all backgrounds from scratch, in order. Numbers and text columns get cream and the
// photo column grey. Rows whose photo id is unknown get kMissing, and the active row's number cell
// gets the active colour. Each later call overrides earlier ones on the same cells.
void CReservoirPhotoDlg::ColourPhotoGrid()
{
    const Project& project = m_document.GetProject();
    const LocationMap* map = ReservoirSurveyEdit::Map(project, m_mapIndex);
    const int rows = m_photoGrid->Rows();
    if (!map || rows == 0)
        return;
    SetSpreadBlockBackColor(*m_photoGrid, kColNumber, 1, kColNumber, rows, kSurveyCream);
    SetSpreadBlockBackColor(*m_photoGrid, kColPhoto, 1, kColPhoto, rows, kSurveyGrey);
    SetSpreadBlockBackColor(*m_photoGrid, kColDate, 1, kColComment, rows, kSurveyCream);
    // The bound on the map's count keeps the entry index inside the map's entries.
    for (int r = 1; r <= rows && r <= map->photos.Count(); ++r) {
        if (project.photos.IndexOfId(map->photos.entries[static_cast<size_t>(r - 1)].photoId) < 0)
            SetSpreadBlockBackColor(*m_photoGrid, kColDate, r, kColTime, r, kMissing);
    }
    const int active = m_photoGrid->ActiveRow();
    if (active >= 1 && active <= rows)
        SetSpreadBlockBackColor(*m_photoGrid, kColNumber, active, kColNumber, active, kSurveyActive);
}

// Loads the thumbnails of the rows in view, turning a 1-based row into that entry's photo id. The
// load is skipped when the grid has more rows than the map has entries, since the lambda indexes
// entries by row.
void CReservoirPhotoDlg::LoadVisibleThumbnails()
{
    const Project& project = m_document.GetProject();
    const LocationMap* map = ReservoirSurveyEdit::Map(project, m_mapIndex);
    if (!map || m_photoGrid->Rows() > map->photos.Count())
        return;
    LoadThumbnailsInView(*m_photoGrid, kColPhoto, project, m_loaded, [map](int row) {
        return map->photos.entries[static_cast<size_t>(row - 1)].photoId;
    });
}

// Shows the map's reservoir ID, name and survey date, or blanks without a map. It then refreshes
// every page, since the pages show the same map.
void CReservoirPhotoDlg::FillInfoGrid()
{
    const LocationMap* map = ReservoirSurveyEdit::Map(m_document.GetProject(), m_mapIndex);
    SetSpreadCellText(*m_infoGrid, 1, 1, map ? map->reservoir.reservoirId : QString());
    SetSpreadCellText(*m_infoGrid, 1, 2, map ? map->reservoir.reservoirName : QString());
    SetSpreadCellText(*m_infoGrid, 1, 3, map ? map->reservoir.surveyDate : QString());
    RefillPages();
}

void CReservoirPhotoDlg::RefillPages()
{
    for (CRsBookItemChildDlg* page : m_pages)
        page->ShowMap(m_mapIndex);
}

// Writes the info grid and every page's descriptions into the current map's survey; without a map
// nothing is stored. Edit mode is left first so the cell being typed is committed before it is
// read.
void CReservoirPhotoDlg::SaveEdits()
{
    if (!ReservoirSurveyEdit::Map(m_document.GetProject(), m_mapIndex))
        return;
    if (m_infoGrid->EditMode())
        m_infoGrid->SetEditMode(false);
    const QString id = GetSpreadCellText(*m_infoGrid, 1, 1);
    const QString name = GetSpreadCellText(*m_infoGrid, 1, 2);
    const QString date = GetSpreadCellText(*m_infoGrid, 1, 3);
    ChangeSurvey(m_document, m_mapIndex,
                 [&](ReservoirSurveyEdit& survey) { return survey.StoreInfo(id, name, date); });
    for (CRsBookItemChildDlg* page : m_pages)
        page->SaveDescriptions();
}

// Add needs an active photo row inside the grid and CanAddPhoto for the current table. Change also
// needs an active row on the current page. Each label is enabled with its button.
void CReservoirPhotoDlg::UpdateButtons()
{
    const Project& project = m_document.GetProject();
    const int row = m_photoGrid->ActiveRow();
    const bool canAdd = row >= 1 && row <= m_photoGrid->Rows() &&
                        ReservoirSurveyEdit::CanAddPhoto(project, m_mapIndex, m_tab, row - 1);
    CRsBookItemChildDlg* page = m_pages[static_cast<size_t>(m_tab)];
    const bool canChange = canAdd && page && page->ActiveRow() >= 1;
    m_add->setEnabled(canAdd);
    m_addLabel->setEnabled(canAdd);
    m_change->setEnabled(canChange);
    m_changeLabel->setEnabled(canChange);
}

// Refuses with a warning naming ReservoirItem::kMaxPhotoRows when the current table is full;
// otherwise adds the chosen photo as a new row.
void CReservoirPhotoDlg::OnAdd()
{
    if (m_mapIndex >= 0 && ReservoirSurveyEdit::IsFull(m_document.GetProject(), m_mapIndex, m_tab)) {
        ShowMessage(this,
                    QStringLiteral("1つの調査表に追加できる写真は%1枚までです。\n調査表の写真シートに印刷できるのはそこまでです。")
                        .arg(ReservoirItem::kMaxPhotoRows),
                    kProductName, PromptIcon::Warning);
        return;
    }
    // pageRow 0 means add rather than replace.
    PutChosenPhoto(0);
}

void CReservoirPhotoDlg::OnChange()
{
    // Replaces only when the current page has an active data row.
    const int pageRow = m_pages[static_cast<size_t>(m_tab)]->ActiveRow();
    if (pageRow >= 1)
        PutChosenPhoto(pageRow);
}

// Saves first, because FillInfoGrid then refills every page from the document and would drop
// unsaved text. Grid rows are 1-based and survey indexes 0-based. After an add, the page's last
// row becomes active; after a change, the replaced row stays active.
void CReservoirPhotoDlg::PutChosenPhoto(int pageRow)
{
    if (m_mapIndex < 0)
        return;
    SaveEdits();
    const int row = m_photoGrid->ActiveRow();
    ChangeSurvey(m_document, m_mapIndex, [&](ReservoirSurveyEdit& survey) {
        return pageRow >= 1 ? survey.ChangePhoto(m_tab, pageRow - 1, row - 1)
                            : survey.AddPhoto(m_tab, row - 1);
    });
    FillInfoGrid();
    CRsBookItemChildDlg* page = m_pages[static_cast<size_t>(m_tab)];
    page->SetActiveRow(pageRow >= 1 ? pageRow : page->RowCount());
    UpdateButtons();
}

void CReservoirPhotoDlg::OnHeaderClicked(int column)
{
    // Only the number, date and time columns sort.
    if (column != kColNumber && column != kColDate && column != kColTime)
        return;
    // Each click flips the direction. m_sortAscending starts at 1, so the first click sorts
    // descending and shows the down mark.
    m_sortAscending = m_sortAscending ? 0 : 1;
    m_sortColumn = column;
    const Project& project = m_document.GetProject();
    const LocationMap* map = ReservoirSurveyEdit::Map(project, m_mapIndex);
    if (!map)
        return;
    // The active photo is remembered by id, since sorting moves it to another row.
    const int active = m_photoGrid->ActiveRow();
    const int rememberedId = active >= 1 && active <= map->photos.Count()
                                 ? map->photos.entries[static_cast<size_t>(active - 1)].photoId
                                 : -1;
    const QString mark = m_sortAscending ? QStringLiteral("\n▲") : QStringLiteral("\n▼");
    for (int col = 1; col <= 5; ++col) {
        // A click on date or time marks both headers.
        const bool marked = col == column || (column == kColDate && col == kColTime) ||
                            (column == kColTime && col == kColDate);
        SetSpreadCellText(*m_photoGrid, col, kSpreadHeader,
                          PhotoGridHeaders()[col - 1] + (marked ? mark : QString()));
    }
    const int mapIndex = m_mapIndex;
    const bool ascending = m_sortAscending != 0;
    (void)m_document.Change(ProjectChange::PlacedPhotos, [&](Project& edited) {
        return ReservoirSurveyEdit(edited, mapIndex).SortPlacedPhotos(column, ascending);
    });
    // Passing false because the active row is restored below by photo id, not by position.
    FillPhotoGrid(false);
    map = ReservoirSurveyEdit::Map(m_document.GetProject(), m_mapIndex);
    // IndexOfPhoto is 0-based. A negative result gives a row below 1, so the header cell becomes
    // active and the preview is cleared.
    const int row = rememberedId >= 0 && map ? map->photos.IndexOfPhoto(rememberedId) + 1 : 0;
    m_photoGrid->SetActiveCell(row >= 1 ? std::max(1, m_photoGrid->ActiveCol()) : kSpreadHeader,
                               row >= 1 ? row : kSpreadHeader);
    ColourPhotoGrid();
    ShowPhotoPreview(row);
    LoadVisibleThumbnails();
    RefillPages();  // the pages show the photos' numbers on the map
}

// Loads the photo at a project index, fitted to a square of the preview's larger side and turned
// by the photo's stored rotation. It returns that index. A negative index or a failed load clears
// the preview and returns -1. For example, a 300×150 preview loads within 300×300.
int CReservoirPhotoDlg::PreviewPhotoIndex(int photoIndex)
{
    const Project& project = m_document.GetProject();
    fe::img::Image photo;
    const int side = std::max(m_preview->width(), m_preview->height());
    if (photoIndex < 0 || !project.LoadPhotoImage(photo, photoIndex, QSize(side, side))) {
        m_preview->SetPicture(QImage());
        return -1;
    }
    const int rotation = project.photos.photos[static_cast<size_t>(photoIndex)].rotation;
    m_preview->SetPicture(locmap::ViewPhotoLink::TurnedPhoto(photo.Picture(), rotation));
    return photoIndex;
}

// row is a 1-based photo-grid row. Rows outside the map, or photos missing from the project, clear
// the preview. The buttons are refreshed because they depend on the chosen row.
void CReservoirPhotoDlg::ShowPhotoPreview(int row)
{
    const Project& project = m_document.GetProject();
    const LocationMap* map = ReservoirSurveyEdit::Map(project, m_mapIndex);
    int photoIndex = -1;
    if (map && row >= 1 && row <= map->photos.Count())
        photoIndex = project.photos.IndexOfId(map->photos.entries[static_cast<size_t>(row - 1)].photoId);
    PreviewPhotoIndex(photoIndex);
    UpdateButtons();
}

// The pages call this with a table row's photo id. When the current map has no placed photos, the
// preview is cleared.
void CReservoirPhotoDlg::ShowPhotoPreviewById(int photoId)
{
    const Project& project = m_document.GetProject();
    const LocationMap* map = ReservoirSurveyEdit::Map(project, m_mapIndex);
    PreviewPhotoIndex(map && map->photos.Count() > 0 ? project.photos.IndexOfId(photoId) : -1);
}

void CReservoirPhotoDlg::ShowPicturePreview(const QImage& picture)
{
    m_preview->SetPicture(picture);
}

// Saves, then empties the grid to release every thumbnail before closing.
void CReservoirPhotoDlg::accept()
{
    SaveEdits();
    m_photoGrid->SetRows(0);
    m_loaded = {};
    CKeyPolicyDialog::accept();
}

void CReservoirPhotoDlg::showEvent(QShowEvent* event)
{
    CKeyPolicyDialog::showEvent(event);
    // Only the first show records the size, so later shows keep the limits set then.
    if (m_openingSize.isEmpty()) {
        m_openingSize = size();
        // The width stays as opened; the height can only grow.
        setMinimumSize(m_openingSize);
        setMaximumSize(m_openingSize.width(), m_openingSize.height() + 10000);
    }
    // Loads thumbnails for the rows in view once the dialog is visible.
    LoadVisibleThumbnails();
}

void CReservoirPhotoDlg::resizeEvent(QResizeEvent* event)
{
    CKeyPolicyDialog::resizeEvent(event);
    LayOut();
}

// Keeps the close button in the bottom-right corner and stretches the photo grid and tabs down to
// just above the output button. The margin is the photo grid's left offset less one. For example,
// margin 10, close height 25 and dialog height 700 put close at y 665 and give bottom = 700 - 16 -
// 25 = 659.
void CReservoirPhotoDlg::LayOut()
{
    // Nothing is laid out until m_close exists, and it is created after every control moved here.
    if (!m_close)
        return;
    const int margin = m_photoGrid->x() - 1;
    const int closeHeight = m_close->height();
    m_close->move(width() - margin - m_close->width(), height() - margin - closeHeight);
    const int bottom = height() - int(margin * 1.6) - closeHeight;
    m_photoGrid->setGeometry(m_photoGrid->x(), m_photoGrid->y(), m_photoGrid->width(),
                             std::max(20, bottom - m_photoGrid->y()));
    m_tabs->setGeometry(m_tabs->x(), m_tabs->y(), m_tabs->width(), std::max(40, bottom - m_tabs->y()));
    m_output->move(m_output->x(), bottom + 4);
    LoadVisibleThumbnails();
}

}  // namespace app
