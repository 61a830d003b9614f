/*
 * Edits the fixed item names of up to four presets in two 4-by-5 grids, one for the cover and one
 * for the position map, with one column per preset. FillGrids copies the texts into rows 2 to 5
 * under a locked label row 1. StoreGrids writes the same cells back into the FixedItemNames it was
 * given by reference. Both run on the PresetCount() first presets. The store happens on OK and
 * after every Delete-key clear, so a cancelled dialog keeps those clears.
 */
#include "app/controls/GridPalette.h"
#include "app/ledger/OutputItemEditDlg.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "app/controls/SpreadCells.h"
#include "app/controls/Spread7U.h"
#include "model/FixedItemNames.h"

namespace app {
namespace {

// One column per preset, and the label row plus four text rows.
constexpr int kColumns = 4;
constexpr int kRows = 5;

}  // namespace

COutputItemEditDlg::COutputItemEditDlg(FixedItemNames& names, QWidget* parent)
    : CKeyPolicyDialog(parent), m_names(names)
{
    setWindowTitle(QStringLiteral("定型項目名編集"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("表紙　定型項目名"), this));
    m_cover = MakeGrid();
    m_cover->setObjectName(QStringLiteral("ctl1109"));
    layout->addWidget(m_cover);
    layout->addWidget(new QLabel(QStringLiteral("写真位置図　定型項目名"), this));
    m_map = MakeGrid();
    m_map->setObjectName(QStringLiteral("ctl1110"));
    layout->addWidget(m_map);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    connect(buttons, &QDialogButtonBox::accepted, this, &COutputItemEditDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &COutputItemEditDlg::reject);
    layout->addWidget(buttons);
    SetOkButton(buttons->button(QDialogButtonBox::Ok));
    SetCancelButton(buttons->button(QDialogButtonBox::Cancel));
    FillGrids();
}

CSpread7U* COutputItemEditDlg::MakeGrid()
{
    auto* grid = new CSpread7U(this);
    grid->SetCols(kColumns);
    grid->SetRows(kRows);
    grid->SetEmptyAreaColor(GridPalette::kPaleCyan);
    grid->SetLockedBackColor(GridPalette::kCream);
    for (int col = 1; col <= kColumns; ++col) {
        SetSpreadCellText(*grid, col, kSpreadHeader, QString::number(col));
        grid->SetColWidth(col, 14);
    }
    // Row 1 names what the preset's first text is; it is not one of the presets' texts.
    for (int col = 1; col <= kColumns; ++col) {
        grid->SetCol(col);
        grid->SetRow(1);
        grid->SetLock(true);
    }
    grid->verticalHeader()->setVisible(false);
    // The minimum size fits four columns and five rows, measured from the first column and row,
    // plus a 4-pixel margin.
    grid->setMinimumSize(4 * grid->columnWidth(0) + 4, grid->horizontalHeader()->height() + kRows * grid->rowHeight(0) + 4);
    connect(grid, &CSpread7U::KeyDown, this, [this, grid](int* keyCode, int) {
        // Delete outside the cell editor clears the selection, and the key code is zeroed as
        // handled.
        if (*keyCode == kKeyDelete && !grid->EditMode()) {
            ClearSelection(*grid);
            *keyCode = 0;
        }
    });
    return grid;
}

int COutputItemEditDlg::PresetCount() const
{
    const int lists = int(std::min(m_names.headerLabels.size(), m_names.itemNames.size()));
    // The smaller of count, the four columns and the shorter list, never below zero. For example,
    // count 6 with lists of 5 and 3 gives 3.
    return std::max(0, std::min({int(m_names.count), kColumns, lists}));
}

void COutputItemEditDlg::FillGrids()
{
    const int n = PresetCount();
    for (int i = 1; i <= n; ++i) {
        const ReportHeader& labels = m_names.headerLabels[size_t(i - 1)];
        const MapItemTexts& items = m_names.itemNames[size_t(i - 1)];
        SetSpreadCellText(*m_cover, i, 1, QStringLiteral("タイトル"));
        SetSpreadCellText(*m_map, i, 1, QStringLiteral("位置図名称"));
        for (int row = 2; row <= kRows; ++row) {
            // Cover rows 2 to 5 hold header texts 1 to 4, while map rows hold item texts 0 to 3.
            // StoreGrids uses the same indices, so header text 0 is never shown or overwritten.
            SetSpreadCellText(*m_cover, i, row, labels.texts[size_t(row - 1)]);
            SetSpreadCellText(*m_map, i, row, items.texts[size_t(row - 2)]);
        }
    }
}

void COutputItemEditDlg::StoreGrids()
{
    const int n = PresetCount();
    for (int t = 1; t <= n; ++t) {
        ReportHeader& labels = m_names.headerLabels[size_t(t - 1)];
        MapItemTexts& items = m_names.itemNames[size_t(t - 1)];
        for (int row = 2; row <= kRows; ++row) {
            labels.texts[size_t(row - 1)] = GetSpreadCellText(*m_cover, t, row);
            items.texts[size_t(row - 2)] = GetSpreadCellText(*m_map, t, row);
        }
    }
}

// The selection's corners may come in either order; min and max turn them into top-left and
// bottom-right.
void COutputItemEditDlg::ClearSelection(CSpread7U& grid)
{
    const CSpread7U::Block block = grid.SelectedBlock();
    ClearSpreadUnlockedCells(grid, std::min(block.col, block.col2), std::min(block.row, block.row2),
                             std::max(block.col, block.col2), std::max(block.row, block.row2));
    StoreGrids();
}

// Each grid leaves edit mode first, so that text still in a cell editor is in the cell when
// StoreGrids reads it.
void COutputItemEditDlg::accept()
{
    if (m_cover->EditMode())
        m_cover->SetEditMode(false);
    if (m_map->EditMode())
        m_map->SetEditMode(false);
    StoreGrids();
    CKeyPolicyDialog::accept();
}

}  // namespace app
