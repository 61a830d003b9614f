/*
 * Helpers that read or write one property of one grid cell through the grid's single current
 * address. Each helper first sets that address (row, then column) and only then reads or writes,
 * so the pair must stay together. The grid keeps the last address after a helper returns. The
 * block colour helper also switches the grid's block mode on and back off around its one write.
 */
#include "app/controls/SpreadCells.h"

#include <algorithm>

#include "app/controls/BlankValues.h"
#include "app/controls/NumberRules.h"
#include "app/controls/Spread7U.h"
#include "fe/NumberText.h"

namespace app {
namespace {

void Address(CSpread7U& grid, int col, int row)
{
    // Every later Text, SetText, Value or Lock call on the grid acts on this address. It stays on
    // the grid after the helper returns, so the next call must address its own cell.
    grid.SetRow(row);
    grid.SetCol(col);
}

// The integer at the start of the text, 0 when there is none (as the C library's atoi reads).
int LeadingInt(const QString& text)
{
    // The value starts at 0, and that 0 is the result when ScanInt writes no value.
    int value = 0;
    fe::ScanInt(text, value);
    return value;
}

}  // namespace

QString IntToTextOrBlank(int value)
{
    // Only the sentinel gives an empty string; for example, 0 gives "0".
    return value == kBlankInt ? QString() : QString::number(value);
}

QString GetSpreadCellText(CSpread7U& grid, int col, int row)
{
    Address(grid, col, row);
    return grid.Text();
}

void SetSpreadCellText(CSpread7U& grid, int col, int row, const QString& text)
{
    Address(grid, col, row);
    grid.SetText(text);
}

void SetSpreadCellInt(CSpread7U& grid, int col, int row, int value, const QString& blankText)
{
    // For example, 42 gives "42", and kBlankInt gives blankText unchanged.
    SetSpreadCellText(grid, col, row, value == kBlankInt ? blankText : QString::number(value));
}

void SetSpreadCellReal(CSpread7U& grid, int col, int row, int decimals, const QString& blankText,
                       double value)
{
    // The comparison is exact, so only the sentinel itself gives the blank text, and values near
    // it are formatted.
    SetSpreadCellText(grid, col, row, value == kBlankReal ? blankText : FixedText(value, decimals));
}

void SetSpreadCellLatLong(CSpread7U& grid, int col, int row, const QString& blankText, double value,
                          double blankValue)
{
    // The blank value comes from the caller, so each column can have its own sentinel.
    SetSpreadCellText(grid, col, row, value == blankValue ? blankText : FixedText(value, 7));
}

void SetSpreadCellCheck(CSpread7U& grid, int col, int row, int value)
{
    Address(grid, col, row);
    // Only exactly 1 checks the cell; 2 or -1 both store "0". The write goes through Value, not
    // Text.
    grid.SetValue(value == 1 ? QStringLiteral("1") : QStringLiteral("0"));
}

int GetSpreadCellCheck(CSpread7U& grid, int col, int row)
{
    Address(grid, col, row);
    // "1" gives 1, and an empty or non-numeric value gives 0.
    return LeadingInt(grid.Value());
}

int GetSpreadFirstColumnInt(CSpread7U& grid, int row)
{
    // For example, "1,234" becomes "1234" and reads 1234. A cell holding only "," is empty after
    // the removal, so it gives kBlankInt.
    QString text = GetSpreadCellText(grid, 1, row);
    text.remove(QLatin1Char(','));
    return text.isEmpty() ? kBlankInt : LeadingInt(text);
}

void SetSpreadBlockBackColor(CSpread7U& grid, int col, int row, int col2, int row2, const QColor& color)
{
    Address(grid, col, row);
    grid.SetCol2(col2);
    grid.SetRow2(row2);
    // The colour applies to the whole block only while block mode is on. Switching it back off
    // makes later setters act on a single cell again.
    grid.SetBlockMode(true);
    grid.SetBackColor(color);
    grid.SetBlockMode(false);
}

void ClearSpreadUnlockedCells(CSpread7U& grid, int col, int row, int col2, int row2)
{
    // A reversed block returns before addressing, so the grid's address stays where it was.
    if (col > col2 || row > row2)
        return;
    for (int c = col; c <= col2; ++c) {
        for (int r = row; r <= row2; ++r) {
            Address(grid, c, r);
            // Locked cells keep their text. The grid is left addressed at (col2, row2).
            if (!grid.Lock())
                grid.SetText(QString());
        }
    }
}

}  // namespace app
