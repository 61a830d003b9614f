// The photo ledger dialog's controls: the preview with its turn and frame buttons, the grid, the buttons
// beside it, and what each of them is connected to.
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Prompts.h"
#include "app/WindowEnd.h"
#include "app/controls/GridPalette.h"
#include "app/controls/HelpButton.h"
#include "app/controls/Spread7U.h"
#include "app/controls/SpreadCells.h"
#include "app/controls/TextLimit.h"
#include "app/ledger/CropFrame.h"
#include "app/ledger/LedgerOrder.h"
#include "app/ledger/LedgerPreview.h"
#include "app/ledger/ReportLocPhotoDlg.h"
#include "app/ledger/ReportLocPhotoLook.h"

namespace app {
namespace {

using ledgerlook::kHeaders;
using ledgerlook::kThumbHeight;
using ledgerlook::kThumbWidth;

// The grids' empty-area colour, shared with the other grids through GridPalette.
const QColor& kEmptyArea = GridPalette::kPaleCyan;

}  // namespace

// Builds three columns: the preview with its turn and frame buttons, the grid with the controls
// above and below it, and the button column. It then wires each control to its command. Every
// button and check box is kept in m_controls under its id, which later lookups such as
// m_controls[kCtlDirection1 + k] rely on.
void CReportLocPhotoDlg::BuildControls()
{
    // Registers a push button under its id and names it "ctl<id>". autoDefault is off, so Enter in
    // the grid does not press whichever button last had focus.
    auto button = [this](int id, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setAutoDefault(false);
        b->setObjectName(QStringLiteral("ctl%1").arg(id));
        m_controls.insert(id, b);
        return b;
    };
    // Like the button helper but for a check box; toggled, not clicked, is connected for these
    // below.
    auto check = [this](int id, const QString& text) {
        auto* c = new QCheckBox(text, this);
        c->setObjectName(QStringLiteral("ctl%1").arg(id));
        m_controls.insert(id, c);
        return c;
    };

    // Left: the preview with its turn and frame buttons.
    auto* left = new QVBoxLayout;
    auto* frameRow = new QHBoxLayout;
    frameRow->addWidget(check(kCtlAllowRotation, QStringLiteral("写真回転許可")));
    frameRow->addWidget(button(kCtlTurnLeft, QStringLiteral("左")));
    frameRow->addWidget(button(kCtlTurnRight, QStringLiteral("右")));
    frameRow->addSpacing(12);
    frameRow->addWidget(new QLabel(QStringLiteral("出力枠 "), this));
    frameRow->addWidget(button(kCtlFourByThree, QStringLiteral("4:3")));
    frameRow->addWidget(button(kCtlWholePicture, QStringLiteral("全体")));
    frameRow->addStretch(1);
    left->addLayout(frameRow);
    // The preview takes all of the left column's spare height (stretch 1). It reports frame drags
    // through FrameEdited.
    m_preview = new CLedgerPreview(this);
    m_preview->setObjectName(QStringLiteral("ctl1012"));
    m_preview->setMinimumSize(240, 200);
    left->addWidget(m_preview, 1);

    // Middle: the controls above the grid, the grid, " Excel出力".
    auto* middle = new QVBoxLayout;
    auto* topRow = new QHBoxLayout;
    topRow->addWidget(check(kCtlAllowDateEdit, QStringLiteral("撮影日時編集許可")));
    topRow->addWidget(button(kCtlCommentCategory, QStringLiteral("コメント分類")));
    m_categoryLabel = new QLabel(this);
    m_categoryLabel->setObjectName(QStringLiteral("ctl1131"));
    topRow->addWidget(m_categoryLabel);
    topRow->addStretch(1);
    auto* hint = new QLabel(QStringLiteral("マウス右クリックでコメント一覧を表示"), this);
    hint->setObjectName(QStringLiteral("ctl1319"));
    topRow->addWidget(hint);
    middle->addLayout(topRow);
    // Six columns. SetCol selects the column that the following column setters apply to, here the
    // thumbnail and comment columns.
    m_grid = new CSpread7U(this);
    m_grid->setObjectName(QStringLiteral("ctl1016"));
    m_grid->SetCols(6);
    m_grid->SetCol(kColThumbnail);
    m_grid->SetColKind(SpreadCellKind::Picture);
    // A comment may run over several lines (a template adds one): a paste into it keeps its line breaks.
    m_grid->SetCol(kColComment);
    m_grid->SetColKeepsLines(true);
    // Header captions come from kHeaders, which is indexed from 0 while grid columns start at 1.
    for (int col = 1; col <= 6; ++col)
        SetSpreadCellText(*m_grid, col, kSpreadHeader, kHeaders[col - 1]);
    m_grid->SetColWidth(kColNumber, 6);
    m_grid->SetColWidth(kColWorkNumber, 6);
    // The thumbnail column is sized in pixels through Qt's 0-based call, kThumbnail width plus 4.
    // The other columns use the grid's own 1-based SetColWidth.
    m_grid->setColumnWidth(kColThumbnail - 1, kThumbWidth + 4);
    m_grid->SetColWidth(kColDate, 11);
    m_grid->SetColWidth(kColTime, 8);
    // Every row is as tall as a thumbnail plus 4 pixels, so each row's picture fits.
    m_grid->verticalHeader()->setDefaultSectionSize(kThumbHeight + 4);
    m_grid->setWordWrap(true);
    m_grid->SetEmptyAreaColor(kEmptyArea);
    m_grid->SetSetupFlag(10, false);
    m_grid->setMinimumWidth(520);
    // Mouse events on the cell area pass through this dialog's eventFilter first.
    m_grid->viewport()->installEventFilter(this);
    // A header click sorts (columns 1, 4, 5); it does not select the column.
    QHeaderView* header = m_grid->horizontalHeader();
    QObject::disconnect(header, SIGNAL(sectionPressed(int)), m_grid, nullptr);
    QObject::disconnect(header, SIGNAL(sectionEntered(int)), m_grid, nullptr);
    header->setHighlightSections(false);
    // Qt sections start at 0, so section + 1 is the grid column. OnHeaderClicked ignores all but
    // the number, date and time columns.
    connect(header, &QHeaderView::sectionClicked, this,
            [this](int section) { OnHeaderClicked(section + 1); });
    middle->addWidget(m_grid, 1);
    auto* bottomRow = new QHBoxLayout;
    bottomRow->addWidget(button(kCtlExcel, QStringLiteral(" Excel出力")));
    bottomRow->addStretch(1);
    middle->addLayout(bottomRow);

    // Right: numbering, help, moves, order, mouse sort, removal, close.
    auto* right = new QVBoxLayout;
    right->addWidget(button(kCtlNumbering, QStringLiteral("付番")));
    auto* help = new CHelpButton(
        {{398, QStringLiteral("写真の出力順編集(ソート)")}, {479, QStringLiteral("マウスでソート")}},
        QStringLiteral("写真の出力順編集の説明"), this, CHelpButton::Face::QuestionMark);
    help->setObjectName(QStringLiteral("ctl%1").arg(kCtlHelp));
    m_controls.insert(kCtlHelp, help);
    right->addWidget(help);
    right->addWidget(button(kCtlUp, QStringLiteral("↑")));
    right->addWidget(button(kCtlDown, QStringLiteral("↓")));
    right->addWidget(new QLabel(QStringLiteral("ソート："), this));
    auto* directions = new QGridLayout;
    directions->addWidget(button(kCtlDirection1, QString()), 0, 0);
    directions->addWidget(button(kCtlDirection2, QString()), 0, 1);
    directions->addWidget(button(kCtlDirection3, QString()), 1, 0);
    directions->addWidget(button(kCtlDirection4, QString()), 1, 1);
    right->addLayout(directions);
    right->addWidget(check(kCtlMouseSort, QStringLiteral("マウスでソート")));
    right->addWidget(button(kCtlRunLineSort, QStringLiteral("実行")));
    right->addWidget(button(kCtlContactWidth, QStringLiteral("設定")));
    right->addStretch(1);
    right->addWidget(button(kCtlRemove, QStringLiteral("位置図から写真を外す")));
    right->addWidget(button(kCtlClose, QStringLiteral("閉じる")));

    // The left column gets all spare width; the grid and the button column keep their own widths.
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(middle, 0);
    layout->addLayout(right, 0);
    // Every control in m_controls, the help button included, may shrink to any width the layout
    // gives it.
    for (QAbstractButton* b : m_controls)
        b->setMinimumWidth(0);
    resize(1280, 640);

    // The four direction buttons are created with empty text and get their captions here, in
    // kCtlDirection1 to kCtlDirection4 order.
    const QStringList captions = LedgerDirectionCaptions(false);
    for (int k = 0; k < 4; ++k)
        m_controls[kCtlDirection1 + k]->setText(captions[k]);

    // Every cell change reaches OnCellChanged, which reads the grid back unless the dialog is
    // writing cells itself.
    connect(m_grid, &CSpread7U::Change, this, &CReportLocPhotoDlg::OnCellChanged);
    // A move of the user's into the comment column opens the cell for typing, so that the template
    // menu of a right click and Ctrl+V work on the editor at once.
    connect(m_grid, &CSpread7U::LeaveCell, this, [this](int, int, int newCol, int newRow, bool*) {
        // The flag says only whether the cell being entered is a comment cell in a data row. The
        // currentCellChanged handler below reads it and clears it.
        m_editOnArrival = newCol == kColComment && newRow >= 1;
    });
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row, int col, int previousRow, int) {
        // Qt's 0-based rows become ledger rows from 1. With no previous cell, Qt's -1 becomes 0.
        OnCurrentCellChanged(row + 1, previousRow + 1);
        const bool edit = m_editOnArrival && col + 1 == kColComment;
        m_editOnArrival = false;
        // Edit mode opens only for a move made by the user, not while m_writingCells is set, and
        // only on an existing row that is not locked.
        if (edit && !m_writingCells && m_ledger.HasRow(row + 1) && !m_ledger.Row(row + 1).locked)
            m_grid->SetEditMode(true);
    });
    connect(m_grid, &CSpread7U::RightClick, this, [this](int kind, int col, int row, int x, int y) {
        // Only right clicks on cells open a menu. The viewport position is made global so the menu
        // appears under the pointer.
        if (kind == CSpread7U::kRightClickCells)
            OnRightClick(col, row, m_grid->viewport()->mapToGlobal(QPoint(x, y)));
    });
    connect(m_grid, &CSpread7U::KeyDown, this, &CReportLocPhotoDlg::OnKeyDown);
    // A refused over-long text is reported with the field's name, such as the comment or the
    // changed number of that row's photo.
    connect(m_grid, &CSpread7U::TextRefused, this,
            [this](int col, int row) { TellTextLimit(this, LedgerFieldName(col, row)); });
    // Scrolling loads the thumbnails of the rows that have come into view.
    connect(m_grid, &CSpread7U::TopLeftChange, this, [this] { LoadVisibleThumbnails(); });
    // A finished frame drag is stored through SetCurrentFrame, the same path the 4:3 and
    // whole-picture buttons take.
    connect(m_preview, &CLedgerPreview::FrameEdited, this, &CReportLocPhotoDlg::SetCurrentFrame);

    connect(m_controls[kCtlUp], &QAbstractButton::clicked, this, [this] { MoveCurrent(true); });
    connect(m_controls[kCtlDown], &QAbstractButton::clicked, this, [this] { MoveCurrent(false); });
    // Button k asks for direction k, from 0 to 3, matching the captions set above.
    for (int k = 0; k < 4; ++k)
        connect(m_controls[kCtlDirection1 + k], &QAbstractButton::clicked, this,
                [this, k] { OrderByDirection(k); });
    connect(m_controls[kCtlRemove], &QAbstractButton::clicked, this, &CReportLocPhotoDlg::RemoveCurrentPhoto);
    connect(m_controls[kCtlClose], &QAbstractButton::clicked, this, &CReportLocPhotoDlg::OnClose);
    connect(m_controls[kCtlCommentCategory], &QAbstractButton::clicked, this,
            &CReportLocPhotoDlg::ChooseCommentCategory);
    connect(m_controls[kCtlNumbering], &QAbstractButton::clicked, this,
            &CReportLocPhotoDlg::OpenNumberingDialog);
    connect(m_controls[kCtlTurnLeft], &QAbstractButton::clicked, this, [this] { TurnPhoto(true); });
    connect(m_controls[kCtlTurnRight], &QAbstractButton::clicked, this, [this] { TurnPhoto(false); });
    // The 4:3 shape is made from the frame as the preview now shows it, not from the stored one.
    connect(m_controls[kCtlFourByThree], &QAbstractButton::clicked, this, [this] {
        Rect2 frame = m_preview->Frame();
        MakeCropFrameFourByThree(frame);
        SetCurrentFrame(frame);
    });
    connect(m_controls[kCtlWholePicture], &QAbstractButton::clicked, this, [this] {
        // FullSize is the turned photo's size in frame pixels, so the whole-picture frame matches
        // the current rotation.
        const QSize size = m_preview->FullSize();
        SetCurrentFrame(WholePictureFrame(size.width(), size.height()));
    });
    connect(m_controls[kCtlRunLineSort], &QAbstractButton::clicked, this, &CReportLocPhotoDlg::SortAlongLine);
    connect(m_controls[kCtlExcel], &QAbstractButton::clicked, this, [this] {
        // The grid is read back first, so that edits not yet stored are exported as well.
        if (Bound()) {
            ReadGrid();
            m_host.ExportList(m_mapIndex, this);
        }
    });
    connect(m_controls[kCtlAllowRotation], &QAbstractButton::toggled, this, [this](bool on) {
        if (on)
            Inform(this, QStringLiteral("写真の回転は他の位置図と共有されています。\nご注意ください。"));
        // The dialog may have closed while the notice was up, so the controls are updated only if
        // it is still open.
        if (!WindowEnded(this))
            UpdateControls();
    });
    connect(m_controls[kCtlAllowDateEdit], &QAbstractButton::toggled, this, [this](bool on) {
        if (on)
            Inform(this, QStringLiteral("撮影日/撮影時刻は他の位置図と共有されています。\nご注意ください。"));
        if (WindowEnded(this))
            return;
        // The date lock, colours and controls follow the box only when the window has not ended
        // during the notice.
        ApplyDateLock();
        ApplyColours();
        UpdateControls();
    });
    connect(m_controls[kCtlMouseSort], &QAbstractButton::toggled, this, [this](bool on) {
        // OnClose clears this box while it is on, so this handler also tells the host that line
        // sorting has ended when the ledger closes.
        m_lineSwitch = on;
        UpdateControls();
        m_host.SortLineChanged();
    });
    connect(m_controls[kCtlContactWidth], &QAbstractButton::clicked, this,
            &CReportLocPhotoDlg::EditContactWidth);
}
}  // namespace app
