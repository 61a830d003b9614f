#pragma once

class QWidget;

namespace app {

// The end of a window that may have started nested event loops of its own (a question, a picker, a help
// picture) which are still on the stack when it is closed, deleted with its project or with the program:
// the window is hidden at once, the menus and modal dialogs it opened close (their loops return), and it is
// deleted only once the event loop is back at the level it was opened at, so that no code still below those
// loops (after the question, in the event handler that asked it) meets a deleted window or dialog.
//
// `openedAtLevel` is QThread::loopLevel() when the window was made. Until the window is deleted,
// WindowEnded answers true for it and for every widget in it.
void EndWindow(QWidget* window, int openedAtLevel);

// The window of `widget` has ended (EndWindow): code that ran a nested loop from it returns without
// touching the window's state or the project, which may be another project by now.
bool WindowEnded(const QWidget* widget);

// The event loop level of the calling thread (QThread::loopLevel), for EndWindow.
int CurrentLoopLevel();

}  // namespace app
