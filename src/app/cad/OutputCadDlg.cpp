/*
 * Lists the project's location maps with a tick each, lets the user choose which ones to write as
 * DXF drawings, and writes them. FillGrid builds one row per map in project order, so row n stands
 * for maps.maps[n-1]. ApplyLocks locks the tick of every map that IsCadEligible rejects, and
 * TickAll, AnyTicked and StoreTicks act only on unlocked ticks. StoreTicks copies the ticks into
 * each map's cadOutputFlag both before writing and when 閉じる is pressed. WriteTickedMapsDxf is then
 * called with the project rather than the grid.
 */
#include "app/cad/OutputCadDlg.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/AppTitle.h"
#include "app/FolderOpener.h"
#include "app/Prompts.h"
#include "app/controls/ExpStatic.h"
#include "app/controls/GridPalette.h"
#include "app/controls/SpreadCells.h"
#include "app/controls/Spread7U.h"
#include "cad/CadOutputRun.h"
#include "fe/StaticTables.h"
#include "model/Project.h"

namespace app {

namespace {

const QColor& kEmptyArea = GridPalette::kPaleCyan;
const QColor& kEligibleRow = GridPalette::kCream;
const QColor& kTickCell = GridPalette::kWhite;
const QColor& kOtherRow = GridPalette::kGrey;
const QColor kWarningText(128, 0, 0);

}  // namespace

COutputCadDlg::COutputCadDlg(Project& project, const MarkStyle* markStyle, QWidget* parent)
    : CKeyPolicyDialog(parent), m_project(project), m_markStyle(markStyle)
{
    setWindowTitle(QStringLiteral("写真位置CAD出力"));

    m_grid = new CSpread7U(this);
    m_grid->SetCols(4);
    const QStringList headers{QStringLiteral("No"), QStringLiteral("位置図名称"), QStringLiteral("出力"),
                              QStringLiteral("写真数")};
    for (int col = 1; col <= 4; ++col) {
        SetSpreadCellText(*m_grid, col, kSpreadHeader, headers[col - 1]);
    }
    // SetColKind acts on the column chosen by SetCol, so each pair of calls must stay together and
    // in this order.
    m_grid->SetCol(kColTick);
    m_grid->SetColKind(SpreadCellKind::Check);
    // The number, the name and the photo count are shown only: the tick is the one choice here.
    for (const int col : {kColNumber, kColName, kColPhotos}) {
        m_grid->SetCol(col);
        m_grid->SetColKind(SpreadCellKind::Display);
    }
    m_grid->SetColWidth(kColNumber, 4);
    m_grid->SetColWidth(kColName, 24);
    m_grid->SetColWidth(kColTick, 5);
    m_grid->SetColWidth(kColPhotos, 6);
    m_grid->SetEmptyAreaColor(kEmptyArea);

    m_fileKind = new QComboBox(this);
    // The only kind offered; the drawings are always written as that version.
    m_fileKind->addItem(fe::tables::DxfFilterLabel());
    m_fileKind->setCurrentIndex(0);
    m_fileKind->setAccessibleName(QStringLiteral("ファイルの種類"));

    m_warning = new CExpStatic(
        QStringLiteral("※ ケルヴォルVersion1で取り込まれた位置図ではCAD出力ができ\n　 ません。\n"
                       "　 位置図を取込しなおす必要があります。"),
        this);
    m_warning->textColor = kWarningText;
    m_warning->background = palette().brush(QPalette::Window);

    m_allOn = new QPushButton(QStringLiteral("全ON"), this);
    m_allOff = new QPushButton(QStringLiteral("全OFF"), this);
    m_write = new QPushButton(QStringLiteral("DXF出力"), this);
    m_close = new QPushButton(QStringLiteral("閉じる"), this);

    auto* tickButtons = new QHBoxLayout;
    tickButtons->addWidget(m_allOn);
    tickButtons->addWidget(m_allOff);
    tickButtons->addStretch();
    auto* output = new QHBoxLayout;
    output->addWidget(new QLabel(QStringLiteral("ファイルの種類"), this));
    output->addWidget(m_fileKind, 1);
    output->addWidget(m_write);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tickButtons);
    // The grid ends 4 pixels above the warning, or 8 pixels above the buttons without it.
    layout->addWidget(m_grid, 1);
    layout->addSpacing(4);
    layout->addWidget(m_warning);
    layout->addSpacing(4);
    layout->addLayout(output);
    layout->addLayout(bottom);

    connect(m_allOn, &QPushButton::clicked, this, [this] { TickAll(true); });
    connect(m_allOff, &QPushButton::clicked, this, [this] { TickAll(false); });
    connect(m_write, &QPushButton::clicked, this, &COutputCadDlg::WriteDxf);
    // Closing with this button stores the ticks, so the choices reach the project even when
    // nothing was written.
    connect(m_close, &QPushButton::clicked, this, [this] {
        StoreTicks();
        accept();
    });
    SetOkButton(m_close);

    // The warning's visibility is decided once, at opening, as is the grid's content.
    m_warning->setVisible(HasMapWithoutCadRegistration(m_project));
    FillGrid();
    resize(560, 400);
}

// Enter stays with the grid while it or one of its children has the focus, or while a cell is
// being edited.
bool COutputCadDlg::KeepsEnter(QWidget* focus) const
{
    return focus == m_grid || m_grid->isAncestorOf(focus) || m_grid->EditMode();
}

void COutputCadDlg::FillGrid()
{
    // A project with no maps gives zero rows.
    const int count = m_project.maps.Count();
    m_grid->SetRows(count);
    for (int row = 1; row <= count; ++row) {
        const LocationMap& map = m_project.maps.maps[static_cast<size_t>(row - 1)];
        const bool eligible = IsCadEligible(map);
        SetSpreadCellText(*m_grid, kColNumber, row, QString::number(row));
        SetSpreadCellText(*m_grid, kColName, row, map.name);
        // A map that cannot be written shows unticked whatever its stored flag. For example, an
        // ineligible map with cadOutputFlag 1 shows 0. StoreTicks leaves that flag alone later
        // because the row is locked.
        SetSpreadCellCheck(*m_grid, kColTick, row, eligible && map.cadOutputFlag != 0 ? 1 : 0);
        SetSpreadCellText(*m_grid, kColPhotos, row, QString::number(map.photos.Count()));
        // The whole row is coloured first, and then only the tick cell of an eligible map is
        // repainted white. Reversing the two calls would lose the white cell.
        SetSpreadBlockBackColor(*m_grid, kColNumber, row, kColPhotos, row,
                                eligible ? kEligibleRow : kOtherRow);
        if (eligible) {
            SetSpreadBlockBackColor(*m_grid, kColTick, row, kColTick, row, kTickCell);
        }
    }
    ApplyLocks();
}

void COutputCadDlg::ApplyLocks()
{
    // Each row's eligibility is checked again against the project, which assumes the grid still
    // has one row per map.
    for (int row = 1; row <= m_grid->Rows(); ++row) {
        m_grid->SetCol(kColTick);
        m_grid->SetRow(row);
        m_grid->SetLock(!IsCadEligible(m_project.maps.maps[static_cast<size_t>(row - 1)]));
    }
}

void COutputCadDlg::TickAll(bool on)
{
    for (int row = 1; row <= m_grid->Rows(); ++row) {
        m_grid->SetCol(kColTick);
        m_grid->SetRow(row);
        // Clearing reaches every row, locked ones included. Setting skips locked rows, so 全ON
        // ticks only the maps that can be written.
        if (!on || !m_grid->Lock()) {
            SetSpreadCellCheck(*m_grid, kColTick, row, on ? 1 : 0);
        }
    }
    ApplyLocks();
}

bool COutputCadDlg::AnyTicked() const
{
    for (int row = 1; row <= m_grid->Rows(); ++row) {
        m_grid->SetCol(kColTick);
        m_grid->SetRow(row);
        // A tick on a locked row never counts.
        if (!m_grid->Lock() && GetSpreadCellCheck(*m_grid, kColTick, row) != 0) {
            return true;
        }
    }
    return false;
}

void COutputCadDlg::StoreTicks()
{
    // The loop is bounded by both the row count and the map count, so it cannot index past the map
    // list. Locked rows keep the project's own flag.
    for (int row = 1; row <= m_grid->Rows() && row <= m_project.maps.Count(); ++row) {
        m_grid->SetCol(kColTick);
        m_grid->SetRow(row);
        if (!m_grid->Lock()) {
            m_project.maps.maps[static_cast<size_t>(row - 1)].cadOutputFlag =
                GetSpreadCellCheck(*m_grid, kColTick, row) != 0 ? 1 : 0;
        }
    }
}

void COutputCadDlg::WriteDxf()
{
    // Nothing is written unless some unlocked row is ticked.
    if (m_grid->Rows() == 0 || !AnyTicked()) {
        ShowMessage(this, QStringLiteral("出力可能な位置図が選択されていません。"), kProductName);
        return;
    }
    // The ticks go into the project first, because the writer is given the project and not the
    // grid.
    StoreTicks();
    // The dialog is disabled and shows a wait cursor while the writing runs. Both are undone
    // afterwards, even when some maps failed.
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const CadOutputRunResult result = WriteTickedMapsDxf(m_project, m_markStyle);
    QApplication::restoreOverrideCursor();
    if (result.HasFailures()) {
        ShowMessage(this, result.FailureMessage(), kProductName, PromptIcon::Error);
    }
    // The output folder is offered whenever at least one map was written, even alongside failures.
    // For example, with 3 maps ticked, 1 failing and 2 written, the error is shown first and then
    // the folder.
    if (result.written > 0) {
        ShowOutputFolder(this, m_project.CadFolder());
    }
    setEnabled(true);
}

}  // namespace app
