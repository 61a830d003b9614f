#pragma once

#include <QColor>

namespace app {

// The colours of the grids of the panes and dialogs, one set for all of them; each grid names the roles it
// gives them.
namespace GridPalette {

// Pale cyan: the area past the last row and column, and cells shown but not typed into.
inline const QColor kPaleCyan(219, 255, 255);
// Cream: cells the user types into, number columns, rows that take part.
inline const QColor kCream(255, 255, 207);
// Grey: missing values, fixed cells, rows out of play.
inline const QColor kGrey(225, 225, 225);
// Light grey: the thumbnail column.
inline const QColor kLightGrey(230, 230, 230);
// Yellow: the current row or number.
inline const QColor kYellow(255, 242, 0);
// White: the cells of the rows themselves.
inline const QColor kWhite(255, 255, 255);

}  // namespace GridPalette

}  // namespace app
