/*
 * Shows every photo of the project's photo list as a wall of thumbnails in a Qt icon view, where
 * the user ticks photos, marks them 削除, sorts them and changes the thumbnail size and captions
 * before OK or Cancel. All tick, mark and order state lives in the PhotoWall copy. ThumbWallModel
 * exposes its rows, ThumbCellDelegate paints each row through PaintCell, and ThumbListView turns
 * mouse releases into Clicked so OnClicked can move the view's selection into ticks. A paint that
 * finds no picture schedules ReadShown, which asks ThumbPictures for the rows in view; Arrived
 * then repaints the cells that came. Every change of ticks, marks, captions or order ends in
 * RefreshCells.
 */
#include "app/thumbs/PhotoGridViewerDlg.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStaticText>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "app/controls/ExpButton.h"
#include "app/controls/ViewAccessible.h"
#include "app/doc/TavrelDoc.h"
#include "app/thumbs/PhotoSetExporter.h"
#include "app/thumbs/ThumbWallAccessible.h"
#include "fe/img/Image.h"

namespace app {

// The rows of the wall: one per photo of the wall's copy, in its order.
class ThumbWallModel : public QAbstractListModel
{
public:
    // Owned by the dialog as its QObject child; it keeps no rows of its own and reads the dialog's
    // wall on every call, so the wall's count and order are the model's.
    explicit ThumbWallModel(CPhotoGridViewerDlg& dialog) : QAbstractListModel(&dialog), m_dialog(dialog) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        // Children of a valid index get no rows, which keeps the model flat.
        return parent.isValid() ? 0 : m_dialog.Wall().Count();
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        const PhotoWall& wall = m_dialog.Wall();
        // IdAt gives -1 for a row past the wall's end; Label(-1) is then an empty string and the
        // description branch is skipped.
        const std::int32_t id = wall.IdAt(index.row());
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
            return m_dialog.Label(id);
        if (role == Qt::AccessibleTextRole) {
            // What a screen reader reads for the cell: its number text, or the file name of a photo without.
            const QString label = m_dialog.Label(id);
            // id >= 0 proves the row is in range, so the photo list is indexed by the row only for
            // a real photo.
            return label.isEmpty() && id >= 0 ? wall.Photos().photos[size_t(index.row())].FileName() : label;
        }
        if (role == Qt::AccessibleDescriptionRole && id >= 0) {
            // The tick and the mark, in the words of the wall's title.
            return wall.IsMarked(id)    ? QStringLiteral("削除")
                   : wall.ShowsTick(id) ? QStringLiteral("選択中")
                                        : QString();
        }
        return QVariant();
    }
    // Every cell looks different now (ticks, captions, order): the view repaints what it shows.
    void RefreshAll()
    {
        // An empty wall emits nothing, since index(0) would be invalid.
        if (rowCount() > 0)
            emit dataChanged(index(0), index(rowCount() - 1));
    }
    // Used when the cell size changes: the view drops its layout and asks for rows and size hints
    // again.
    void Reset()
    {
        beginResetModel();
        endResetModel();
    }

private:
    CPhotoGridViewerDlg& m_dialog;
};

namespace {

// Paints a row's thumbnail from the dialog's kept picture, and its label under it.
class ThumbCellDelegate : public QStyledItemDelegate
{
public:
    // Parented to the dialog because setItemDelegate does not take ownership.
    explicit ThumbCellDelegate(CPhotoGridViewerDlg& dialog) : QStyledItemDelegate(&dialog), m_dialog(dialog)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        // Kept 4 pixels under the grid size that FitColumns sets, in each direction.
        return m_dialog.ShownCellSize() + kWallSpacing - QSize(4, 4);
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The cell is composed at its own size and drawn scaled to the size the wall shows it at.
        const QSize own = m_dialog.CellSize();
        const QSize cell = m_dialog.ShownCellSize();
        // Centred across the item and 2 pixels down from its top: a 140-wide item holding a
        // 120-wide cell starts 10 pixels in.
        const QPoint topLeft(option.rect.x() + (option.rect.width() - cell.width()) / 2, option.rect.y() + 2);
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->translate(topLeft);
        // A cell composed at 160 x 120 and shown at 128 x 96 is scaled by 0.8 each way, so
        // PaintCell always draws at the composed size from 0,0.
        painter->scale(double(cell.width()) / own.width(), double(cell.height()) / own.height());
        m_dialog.PaintCell(*painter, QPoint(0, 0), index.row());
        painter->restore();
        if (option.state & QStyle::State_Selected) {
            // What a rubber band holds until the button is released.
            painter->save();
            painter->setPen(QPen(option.palette.highlight().color(), 2));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(QRect(topLeft, cell).adjusted(-1, -1, 1, 1));
            painter->restore();
        }
        const QString label = m_dialog.Label(m_dialog.Wall().IdAt(index.row()));
        if (!label.isEmpty()) {
            // Centred under the picture, cut at the cell's sides.
            const QRect room(option.rect.x(), topLeft.y() + cell.height() + 2, option.rect.width(),
                             option.rect.bottom() - topLeft.y() - cell.height() - 2);
            const QStaticText& text = LaidOut(label, painter->font());
            const int width = int(std::ceil(text.size().width()));
            painter->save();
            // The clip is set only when the text is wider than the item; narrower text is centred
            // and drawn unclipped.
            if (width > room.width())
                painter->setClipRect(room, Qt::IntersectClip);
            painter->setPen(option.palette.text().color());
            painter->drawStaticText(QPoint(room.x() + (room.width() - width) / 2, room.y()), text);
            painter->restore();
        }
    }

private:
    // The label laid out once: a scroll paints the same labels again and again.
    const QStaticText& LaidOut(const QString& label, const QFont& font) const
    {
        // Keyed by the label text alone; the font a label is first laid out with is the one kept.
        auto found = m_laidOut.find(label);
        if (found == m_laidOut.end()) {
            QStaticText text(label);
            text.setTextFormat(Qt::PlainText);
            text.prepare(QTransform(), font);
            found = m_laidOut.insert(label, text);
        }
        return found.value();
    }

    CPhotoGridViewerDlg& m_dialog;
    // Mutable because paint is const.
    mutable QHash<QString, QStaticText> m_laidOut;
};

// The three caption boxes, in the order PaintCell hands them to CaptionText: position, shot time,
// file name.
const QString kCaptionBoxTexts[3] = {QStringLiteral("緯度経度"), QStringLiteral("撮影日時"),
                                     QStringLiteral("ファイル名")};
// One text per size index; BuildThumbnails reads the L, M and S folders for indexes 0, 1 and 2.
const QString kSizeTexts[kThumbSizeCount] = {QStringLiteral("大"), QStringLiteral("中"),
                                             QStringLiteral("小")};

}  // namespace

ThumbListView::ThumbListView(QWidget* parent) : QListView(parent)
{
    // Assistive technology sees the cells in view, not every thumbnail of a long wall.
    InstallThumbWallAccessible();
    setViewMode(QListView::IconMode);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setWrapping(true);
    // Every cell has the same size hint, so the view can lay out a long wall without asking each
    // row.
    setUniformItemSizes(true);
    // The view's selection only carries what a click or rubber band hit; OnClicked turns it into
    // ticks and clears it.
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionRectVisible(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
}

std::vector<int> ThumbListView::RowsInView() const
{
    // The cells run row after row of the grid, so those shown are one stretch of rows: from the first whose
    // cell ends below the viewport's top to the last that begins above its bottom.
    const QRect shown = viewport()->rect();
    // No model means no rows and an empty result.
    const int count = model() ? model()->rowCount() : 0;
    const auto rect = [this](int row) { return visualRect(model()->index(row, 0)); };
    int first = 0;
    // Binary search for the first row whose bottom is not above the viewport; visualRect is in
    // viewport coordinates, so cells scrolled past have negative bottoms. With four columns of
    // 100-pixel rows and no spacing, scrolled by 250 pixels, rows 8 to 11 span -50 to 49, so first
    // is 8.
    for (int last = count; first < last;) {
        const int middle = (first + last) / 2;
        if (rect(middle).bottom() < shown.top())
            first = middle + 1;
        else
            last = middle;
    }
    std::vector<int> rows;
    // The scan stops at the first row that begins below the viewport; the intersects test drops
    // any cell of the stretch lying beside it.
    for (int row = first; row < count && rect(row).top() <= shown.bottom(); ++row) {
        if (rect(row).intersects(shown))
            rows.push_back(row);
    }
    return rows;
}

void ThumbListView::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    // A resize and a scroll both change which cells are in view, so each announces them again;
    // Resized lets the dialog refit its columns.
    AnnounceCellsInView(this);
    emit Resized();
}

void ThumbListView::scrollContentsBy(int dx, int dy)
{
    QListView::scrollContentsBy(dx, dy);
    AnnounceCellsInView(this);
}

void ThumbListView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // The list view would name the cell by its place among every cell of the wall; the wall's accessible
    // list has only the cells in view as children, so the cell is named by its own interface.
    AnnounceThumbFocus(*this, current);
    QAbstractItemView::currentChanged(current, previous);
}

void ThumbListView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    // value(0) gives an invalid index when a side is empty; only the first selected and first
    // deselected index are announced, and, as in currentChanged, QListView's own override is
    // passed over.
    AnnounceThumbSelection(*this, selected.indexes().value(0), deselected.indexes().value(0));
    QAbstractItemView::selectionChanged(selected, deselected);
}

void ThumbListView::mousePressEvent(QMouseEvent* event)
{
    m_pressPos = event->position().toPoint();
    // Only a left press on no cell can begin a rubber band.
    m_pressOnEmpty = event->button() == Qt::LeftButton && !indexAt(m_pressPos).isValid();
    m_rubberBand = false;
    QListView::mousePressEvent(event);
}

void ThumbListView::mouseMoveEvent(QMouseEvent* event)
{
    // A press on empty space followed by a drag starts a rubber band.
    if (m_pressOnEmpty && (event->buttons() & Qt::LeftButton) &&
        (event->position().toPoint() - m_pressPos).manhattanLength() >= QApplication::startDragDistance())
        m_rubberBand = true;
    QListView::mouseMoveEvent(event);
}

void ThumbListView::mouseReleaseEvent(QMouseEvent* event)
{
    // The base release runs first so the view's selection holds the final hit before Clicked
    // reports it.
    QListView::mouseReleaseEvent(event);
    // Releases of other buttons emit nothing.
    if (event->button() != Qt::LeftButton)
        return;
    const bool rubberBand = m_rubberBand;
    // The flags are cleared after being read, so the next click starts without a band.
    m_rubberBand = false;
    m_pressOnEmpty = false;
    emit Clicked((event->modifiers() & Qt::ShiftModifier) != 0, rubberBand);
}

void ThumbListView::keyPressEvent(QKeyEvent* event)
{
    // Ctrl+A ticks photos; the list's own select-all would only highlight them.
    if (event->matches(QKeySequence::SelectAll)) {
        // An ignored key event goes on to the parent, the dialog, whose keyPressEvent ticks the
        // photos.
        event->ignore();
        return;
    }
    QListView::keyPressEvent(event);
}

void ThumbListView::contextMenuEvent(QContextMenuEvent* event)
{
    // The view shows no menu itself; the dialog readies its own and pops it up at these points.
    emit ContextMenuAt(event->pos(), event->globalPos());
}

CPhotoGridViewerDlg::CPhotoGridViewerDlg(CTavrelDoc& doc, int mapIndex, std::vector<std::int32_t> selectedIds,
                                         PhotoSetExporter& exporter, QWidget* parent)
    : CKeyPolicyDialog(parent),
      m_doc(doc),
      m_exporter(exporter),
      m_wall(doc.GetProject().photos),
      m_scratch(std::make_unique<fe::img::Image>())
{
    // CustomizeWindowHint with only the title and maximize hints leaves the title bar without
    // close or minimize buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint);
    // An index the project does not hold becomes -1: no map, and every label stays empty.
    m_mapIndex = doc.GetProject().maps.IsValidIndex(mapIndex) ? mapIndex : -1;
    if (m_mapIndex >= 0) {
        const PlacedPhotoList& placed = doc.GetProject().maps.maps[static_cast<size_t>(m_mapIndex)].photos;
        // The first entry of a photo names it, as the map's own search does.
        for (int k = placed.Count() - 1; k >= 0; --k)
            m_labels.insert(placed.entries[static_cast<size_t>(k)].photoId, placed.NumberText(k));
    }
    // Ticks are set after the wall holds its copy of the photo list.
    m_wall.SetSelectedIds(std::move(selectedIds));

    auto* showGroup = new QGroupBox(QStringLiteral("表示"), this);
    auto* showRow = new QHBoxLayout(showGroup);
    showRow->addWidget(new QLabel(QStringLiteral("サイズ"), showGroup));
    for (int k = 0; k < kThumbSizeCount; ++k) {
        auto* button = new CExpButton(kSizeTexts[k], showGroup);
        button->setMinimumSize(32, 26);
        connect(button, &CExpButton::clicked, this, [this, k] { SetSize(k); });
        m_sizeButtons[static_cast<size_t>(k)] = button;
        showRow->addWidget(button);
    }
    showRow->addSpacing(12);
    for (size_t k = 0; k < m_captionBoxes.size(); ++k) {
        m_captionBoxes[k] = new QCheckBox(kCaptionBoxTexts[k], showGroup);
        // A caption change needs no new pictures; the cells are composed again from the held ones.
        connect(m_captionBoxes[k], &QCheckBox::toggled, this, &CPhotoGridViewerDlg::RefreshCells);
        showRow->addWidget(m_captionBoxes[k]);
    }
    auto* sortGroup = new QGroupBox(QStringLiteral("ソート"), this);
    auto* sortRow = new QHBoxLayout(sortGroup);
    m_sortShotTime = new QPushButton(m_wall.ShotTimeButtonText(), sortGroup);
    m_sortFileName = new QPushButton(m_wall.FileNameButtonText(), sortGroup);
    sortRow->addWidget(m_sortShotTime);
    sortRow->addWidget(m_sortFileName);
    connect(m_sortShotTime, &QPushButton::clicked, this, [this] { Sort(PhotoWall::kByShotTime); });
    connect(m_sortFileName, &QPushButton::clicked, this, [this] { Sort(PhotoWall::kByFileName); });
    m_clear = new QPushButton(QStringLiteral("選択全解除"), this);
    connect(m_clear, &QPushButton::clicked, this, [this] {
        m_wall.ClearTicks();
        RefreshCells();
    });

    // The model and delegate read the wall through the dialog, so m_wall must be built before they
    // are set.
    m_list = new ThumbListView(this);
    m_model = new ThumbWallModel(*this);
    m_list->setModel(m_model);
    m_list->setItemDelegate(new ThumbCellDelegate(*this));
    connect(m_list, &ThumbListView::Clicked, this, &CPhotoGridViewerDlg::OnClicked);
    connect(m_list, &ThumbListView::Resized, this, &CPhotoGridViewerDlg::FitColumns);
    connect(&m_pictures, &ThumbPictures::Arrived, this, &CPhotoGridViewerDlg::ShowArrived);
    connect(m_list, &ThumbListView::ContextMenuAt, this, [this](const QPoint& at, const QPoint& global) {
        PrepareContextMenu(at);
        // Without a loop of its own: the wall may close while the menu is up.
        m_menu->popup(global);
    });
    // Made after the connection above; that lambda reads m_menu only when a menu is asked for.
    m_menu = new QMenu(this);
    m_markAction = m_menu->addAction(QStringLiteral("削除"));
    m_unmarkAction = m_menu->addAction(QStringLiteral("削除取り消し"));
    connect(m_markAction, &QAction::triggered, this, [this] { SetMarkOfMenuPhoto(true); });
    connect(m_unmarkAction, &QAction::triggered, this, [this] { SetMarkOfMenuPhoto(false); });

    m_excel = new QPushButton(QStringLiteral(" Excel出力"), this);
    connect(m_excel, &QPushButton::clicked, this, &CPhotoGridViewerDlg::ExportPhotoSet);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    SetOkButton(ok);
    SetCancelButton(cancel);
    connect(ok, &QPushButton::clicked, this, &CPhotoGridViewerDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CPhotoGridViewerDlg::reject);

    auto* top = new QHBoxLayout;
    top->addWidget(showGroup);
    top->addWidget(sortGroup);
    top->addWidget(m_clear, 0, Qt::AlignBottom);
    top->addStretch();
    auto* hints = new QVBoxLayout;
    hints->addWidget(new QLabel(QStringLiteral("複数選択 ：Shiftキー+左クリック"), this));
    hints->addWidget(new QLabel(QStringLiteral("削除 ：右クリック ※\"削除\"付き写真は\"OK\"時に削除"), this));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_excel);
    bottom->addLayout(hints);
    bottom->addStretch();
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_list, 1);
    layout->addLayout(bottom);

    // 635 x 380 dialog units of the 8-point dialog font.
    const QSize initial(952, 618);
    resize(initial);
    // The dialog can shrink to 772 x 418.
    setMinimumSize(initial - QSize(180, 200));

    // Last, because it uses the list, model, size buttons and caption boxes made above.
    BuildThumbnails();
}

CPhotoGridViewerDlg::~CPhotoGridViewerDlg() = default;

QString CPhotoGridViewerDlg::Label(std::int32_t photoId) const
{
    // An id with no map entry, or -1, gives an empty string.
    return m_labels.value(photoId);
}

void CPhotoGridViewerDlg::BuildThumbnails()
{
    // Updates are off while the pictures, grid and model are reset, so the view never paints a
    // half-changed size.
    m_list->setUpdatesEnabled(false);
    const Project& project = m_doc.GetProject();
    // Size 0 reads the L folder, 1 the M folder and any other index the S folder.
    const QString folder = m_sizeIndex == 0   ? project.ThumbFolderL()
                           : m_sizeIndex == 1 ? project.ThumbFolderM()
                                              : project.ThumbFolderS();
    // The pictures are read as their cells show.
    m_pictures.Reset(folder, CellSize());
    for (int k = 0; k < kThumbSizeCount; ++k) {
        // Only the chosen size's button is drawn pressed.
        m_sizeButtons[static_cast<size_t>(k)]->checked = k == m_sizeIndex;
        m_sizeButtons[static_cast<size_t>(k)]->update();
    }
    for (QCheckBox* box : m_captionBoxes)
        box->setEnabled(m_sizeIndex != 2);
    // Before the model reset, so the reset lays rows out on the new grid.
    FitColumns();
    m_model->Reset();
    m_list->setUpdatesEnabled(true);
    UpdateTitle();
}

void CPhotoGridViewerDlg::SetSize(int sizeIndex)
{
    if (sizeIndex == m_sizeIndex || sizeIndex < 0 || sizeIndex >= kThumbSizeCount) {
        // The current size's button stays pressed.
        m_sizeButtons[static_cast<size_t>(m_sizeIndex)]->checked = true;
        m_sizeButtons[static_cast<size_t>(m_sizeIndex)]->update();
        return;
    }
    // Any other index rebuilds, which reads pictures from that size's folder.
    m_sizeIndex = sizeIndex;
    BuildThumbnails();
}

int CPhotoGridViewerDlg::WallWidth() const
{
    // The width beside a vertical scroll bar, whether it shows or not, so that it appearing never
    // changes the columns.
    return m_list->contentsRect().width() - m_list->verticalScrollBar()->sizeHint().width() -
           2 * m_list->spacing();
}

void CPhotoGridViewerDlg::FitColumns()
{
    // The grid and the repaint are skipped when neither changed, as on a resize that keeps the
    // same columns.
    const QSize shown = WallShownCell(CellSize(), WallWidth());
    if (shown == m_shownCell && m_list->gridSize() == shown + kWallSpacing)
        return;
    m_shownCell = shown;
    m_list->setGridSize(shown + kWallSpacing);
    m_list->viewport()->update();
}

void CPhotoGridViewerDlg::PaintCell(QPainter& painter, QPoint topLeft, int row)
{
    const std::int32_t id = m_wall.IdAt(row);
    // A row past the wall's end paints nothing.
    if (id < 0)
        return;
    const QSize cell = CellSize();
    ThumbCellLook look;
    look.tick = m_wall.ShowsTick(id);
    const QImage* plain = m_pictures.Find(id);
    // A missing picture paints a blank cell with only its tick; the mark and caption wait until
    // the picture is held.
    if (plain == nullptr) {
        PaintThumbCell(painter, topLeft, cell, QImage(), look, m_fonts, *m_scratch);
        ReadShownSoon();
        return;
    }
    look.marked = m_wall.IsMarked(id);
    // Captions are drawn at sizes 0 and 1 only, never on a marked photo; the record is taken by
    // row from the wall's copy in its current order.
    if (m_sizeIndex != 2 && !look.marked) {
        look.caption = PhotoWall::CaptionText(m_wall.Photos().photos[static_cast<size_t>(row)],
                                              m_captionBoxes[0]->isChecked(), m_captionBoxes[1]->isChecked(),
                                              m_captionBoxes[2]->isChecked());
    }
    PaintThumbCell(painter, topLeft, cell, *plain, look, m_fonts, *m_scratch);
}

void CPhotoGridViewerDlg::ShowArrived(const std::vector<std::int32_t>& photoIds)
{
    // Only the cells of the pictures that came are painted again.
    const QRect shown = m_list->viewport()->rect();
    for (std::int32_t id : photoIds) {
        // Rows are found by id in the wall's current order; an id no longer in the wall gives an
        // empty rect, which meets nothing.
        const int row = m_wall.Photos().IndexOfId(id);
        const QRect cell = row < 0 ? QRect() : m_list->visualRect(m_model->index(row));
        if (cell.intersects(shown))
            m_list->viewport()->update(cell);
    }
}

void CPhotoGridViewerDlg::ReadShownSoon()
{
    // Every cell painted without a picture calls here; the flag makes one request per event-loop
    // turn.
    if (m_readPending)
        return;
    m_readPending = true;
    QTimer::singleShot(0, this, &CPhotoGridViewerDlg::ReadShown);
}

void CPhotoGridViewerDlg::ReadShown()
{
    // Cleared first so cells still missing after this request can schedule the next one.
    m_readPending = false;
    std::vector<std::int32_t> ids;
    for (int row : m_list->RowsInView())
        ids.push_back(m_wall.IdAt(row));
    m_pictures.Want(ids);
}

void CPhotoGridViewerDlg::RefreshCells()
{
    // dataChanged lets roles such as the accessible description be read again, the viewport update
    // repaints the cells, and the title carries the new counts.
    m_model->RefreshAll();
    m_list->viewport()->update();
    UpdateTitle();
}

void CPhotoGridViewerDlg::UpdateTitle()
{
    setWindowTitle(m_wall.Title());
}

void CPhotoGridViewerDlg::OnClicked(bool shift, bool rubberBand)
{
    // The list's own selection only carries the click; the ticks are the wall's.
    std::vector<int> rows;
    for (const QModelIndex& index : m_list->selectionModel()->selectedIndexes())
        rows.push_back(index.row());
    // Sorted so the wall ticks them in its own order, appending their ids to the selection in that
    // order.
    std::sort(rows.begin(), rows.end());
    // Cleared before the ticks change, so the highlight lasts only while the mouse is down.
    m_list->selectionModel()->clearSelection();
    m_wall.Click(rows, shift, rubberBand);
    RefreshCells();
}

void CPhotoGridViewerDlg::Sort(PhotoWall::SortKey key)
{
    // The row count is unchanged, so dataChanged over every row is enough; pictures are looked up
    // by id and stay valid in the new order.
    m_wall.Sort(key);
    m_sortShotTime->setText(m_wall.ShotTimeButtonText());
    m_sortFileName->setText(m_wall.FileNameButtonText());
    RefreshCells();
}

void CPhotoGridViewerDlg::TickAll()
{
    m_wall.TickAll();
    RefreshCells();
}

void CPhotoGridViewerDlg::PrepareContextMenu(const QPoint& viewportPos)
{
    const QModelIndex index = m_list->indexAt(viewportPos);
    // A right click on empty space gives row -1 and id -1; both actions are then enabled and
    // choosing either does nothing.
    m_menuRow = index.isValid() ? index.row() : -1;
    const std::int32_t id = m_wall.IdAt(m_menuRow);
    const bool marked = id >= 0 && m_wall.IsMarked(id);
    // On a photo, only the action that changes its mark is enabled.
    m_markAction->setEnabled(id < 0 || !marked);
    m_unmarkAction->setEnabled(id < 0 || marked);
}

void CPhotoGridViewerDlg::SetMarkOfMenuPhoto(bool marked)
{
    // The row stored when the menu was readied is looked up in the wall again.
    const std::int32_t id = m_wall.IdAt(m_menuRow);
    if (id < 0)
        return;
    if (marked)
        m_wall.Mark(id);
    else
        m_wall.Unmark(id);
    RefreshCells();
}

void CPhotoGridViewerDlg::ExportPhotoSet()
{
    // The dialog stays disabled while the exporter runs; the list is the wall's order without the
    // marked photos.
    setEnabled(false);
    m_exporter.ExportPhotoSet(m_wall.PhotoSetList(), this);
    setEnabled(true);
}

void CPhotoGridViewerDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::SelectAll)) {
        // Ctrl+A arrives here directly or after the list ignores it, and ticks every unmarked
        // photo.
        TickAll();
        return;
    }
    CKeyPolicyDialog::keyPressEvent(event);
}

}  // namespace app
