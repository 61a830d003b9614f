#include "fe/PumpMessages.h"

#include <QCoreApplication>
#include <QThread>

void PumpMessages()
{
    // Only the application's thread has events to let through; the report's picture workers call the
    // same drawing code and must not touch them.
    const QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || app->thread() != QThread::currentThread())
        return;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}
