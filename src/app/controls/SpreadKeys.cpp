/*
 * Turns a Qt key press into the integer key code the dialogs compare against, and a set of
 * modifiers into shift-state bits. Keys that are not mapped give 0, so a test against any real
 * code fails for them.
 */
#include "app/controls/SpreadKeys.h"

#include <QKeyEvent>

#include "app/controls/Spread7U.h"

namespace app {

// The key code of a key press in the numbering the dialogs test (letters and digits are their
// upper-case character codes).
int SpreadKeyCode(const QKeyEvent* event)
{
    const int key = event->key();
    // Qt's values for these keys equal the character codes of '0' to '9' and 'A' to 'Z', so the
    // key passes through unchanged.
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return key;
    // Qt numbers F1 to F12 consecutively; for example, F5 gives 112 + 4 = 116.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return 112 + (key - Qt::Key_F1);
    switch (key) {
        case Qt::Key_Backspace:
            return kKeyBack;
        case Qt::Key_Tab:
        // Shift+Tab arrives as Backtab and gets Tab's code. The Shift shows only in
        // SpreadShiftState.
        case Qt::Key_Backtab:
            return kKeyTab;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return kKeyReturn;
        case Qt::Key_Shift:
            return kKeyShift;
        case Qt::Key_Control:
            return kKeyControl;
        case Qt::Key_Alt:
            return 18;
        case Qt::Key_Escape:
            return kKeyEscape;
        case Qt::Key_Space:
            return 32;
        case Qt::Key_PageUp:
            return 33;
        case Qt::Key_PageDown:
            return 34;
        case Qt::Key_End:
            return 35;
        case Qt::Key_Home:
            return 36;
        case Qt::Key_Left:
            return 37;
        case Qt::Key_Up:
            return 38;
        case Qt::Key_Right:
            return 39;
        case Qt::Key_Down:
            return 40;
        case Qt::Key_Insert:
            return 45;
        case Qt::Key_Delete:
            return kKeyDelete;
        default:
            // Any other key, such as punctuation or F13, gives 0.
            return 0;
    }
}

int SpreadShiftState(Qt::KeyboardModifiers modifiers)
{
    // For example, Shift+Ctrl gives kShiftBit | kCtrlBit. Any other modifier adds no bit.
    return (modifiers & Qt::ShiftModifier ? kShiftBit : 0) |
           (modifiers & Qt::ControlModifier ? kCtrlBit : 0) | (modifiers & Qt::AltModifier ? kAltBit : 0);
}

}  // namespace app
