#pragma once

// Finding the progress window of a run from a test. The outputs make their workbooks off the window's
// thread, which goes on answering meanwhile: a test acts on the progress window once it shows, not at the
// first event of the run.

#include <QApplication>
#include <QTimer>
#include <functional>

#include "app/progress/SubProgressDlg.h"

namespace progress_watch {

// The progress window of a run, when one is shown.
inline CSubProgressDlg* VisibleProgress()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* progress = qobject_cast<CSubProgressDlg*>(widget); progress && progress->isVisible())
            return progress;
    return nullptr;
}

// Calls `act` once, with the progress window of a run, as soon as the run shows it, looking every few
// milliseconds while `poll` lives.
inline void WhenProgressShows(QTimer& poll, const std::function<void(CSubProgressDlg&)>& act)
{
    QObject::connect(&poll, &QTimer::timeout, [&poll, act] {
        if (CSubProgressDlg* progress = VisibleProgress()) {
            poll.stop();
            act(*progress);
        }
    });
    poll.start(5);
}

}  // namespace progress_watch
