#pragma once

#include <QCoreApplication>

// Lets the event loop take one turn: the refreshes that the view and the panes queued for it run, and
// what they queue in turn too. Timers are left alone, so that a tile timer never adds a render.
inline void SettleEvents()
{
    for (int turn = 0; turn < 3; ++turn)
        QCoreApplication::sendPostedEvents();
}
