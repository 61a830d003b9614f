#include "fe/ListedItems.h"

#include <QLocale>
#include <algorithm>

namespace fe {

QString MoreItemsText(qsizetype total, qsizetype named)
{
    const qsizetype more = total - std::max<qsizetype>(named, 0);
    if (more <= 0)
        return QString();
    // The count is grouped as Japanese text groups it, whatever locale the process runs in.
    return QStringLiteral("ほか%1件").arg(QLocale(QLocale::Japanese, QLocale::Japan).toString(more));
}

QString NameFirstItems(const QStringList& items, QStringView separator, qsizetype named)
{
    const qsizetype shown = std::clamp<qsizetype>(named, 0, items.size());
    QString text = items.mid(0, shown).join(separator);
    if (const QString more = MoreItemsText(items.size(), shown); !more.isEmpty()) {
        if (shown > 0)
            text += separator;
        text += more;
    }
    return text;
}

}  // namespace fe
