#pragma once

// The size of what assistive technology walks of a window: every interface under the one given.

#include <QAccessible>

// Every interface under the one given, itself included (40 levels at most).
inline int AccessibleTreeSize(QAccessibleInterface* iface, int depth = 0)
{
    if (iface == nullptr || depth > 40)
        return 0;
    int count = 1;
    for (int i = 0; i < iface->childCount(); ++i)
        count += AccessibleTreeSize(iface->child(i), depth + 1);
    return count;
}
