#pragma once

#include <QApplication>

#include "app/frame/CommandContext.h"

namespace app {

// The wait cursor for the length of a scope.
struct WaitCursor
{
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The frame's busy state for the length of a scope, undone on every way out.
struct BusyFrame
{
    explicit BusyFrame(CommandContext& context) : m_context(context) { m_context.LockUI(true); }
    ~BusyFrame() { m_context.LockUI(false); }
    BusyFrame(const BusyFrame&) = delete;
    BusyFrame& operator=(const BusyFrame&) = delete;

private:
    CommandContext& m_context;
};

}  // namespace app
