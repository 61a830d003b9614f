#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace fe {

// How a message names a list that may run to thousands (photos outside the print area, files not
// imported, fields too long to save): the first few items and how many more, so that the box keeps to
// the screen whatever the list's length.

// The items a message names before it counts the rest.
inline constexpr qsizetype kNamedItems = 10;

// "ほか1,978件" for the items of `total` past the first `named`; an empty text when none is left.
QString MoreItemsText(qsizetype total, qsizetype named = kNamedItems);

// The first `named` items joined by `separator`, then, when more remain, the separator and
// MoreItemsText: "No.1、No.2、ほか1,986件".
QString NameFirstItems(const QStringList& items, QStringView separator, qsizetype named = kNamedItems);

}  // namespace fe
