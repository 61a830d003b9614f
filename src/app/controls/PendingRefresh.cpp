/*
 * Merges refresh requests into one posted event per turn. Request posts at most one event, event()
 * clears m_posted and calls Settle, and Settle runs the callback only while a request is still
 * pending.
 */
#include "app/controls/PendingRefresh.h"

#include <QCoreApplication>
#include <QEvent>
#include <utility>

namespace app {
namespace {

QEvent::Type RefreshEventType()
{
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

}  // namespace

PendingRefresh::PendingRefresh(Stage stage, std::function<void()> refresh)
    : m_priority(stage == Stage::List ? Qt::LowEventPriority : Qt::LowEventPriority - 1),
      m_refresh(std::move(refresh))
{
}

void PendingRefresh::Request()
{
    m_pending = true;
    if (m_posted)
        return;
    m_posted = true;
    QCoreApplication::postEvent(this, new QEvent(RefreshEventType()), m_priority);
}

void PendingRefresh::Settle()
{
    if (!m_pending)
        return;
    m_pending = false;
    m_refresh();
}

bool PendingRefresh::event(QEvent* event)
{
    if (event->type() != RefreshEventType())
        return QObject::event(event);
    m_posted = false;
    Settle();
    return true;
}

}  // namespace app
