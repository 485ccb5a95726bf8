/*
 * Turns a Qt key event into the number the games compare with, looking at the key alone and
 * ignoring the event's modifiers.
 */
#include "Keys.h"

#include <QKeyEvent>

namespace tk {

int VirtualKeyOf(const QKeyEvent* event) {
    const int key = event->key();
    switch (key) {
        case Qt::Key_Backspace: return VK_BACK;
        case Qt::Key_Tab: return VK_TAB;
        // Qt tells the main Enter key from the keypad's; both become 13 here.
        case Qt::Key_Return:
        case Qt::Key_Enter: return VK_RETURN;
        case Qt::Key_Escape: return VK_ESCAPE;
        case Qt::Key_Space: return VK_SPACE;
        case Qt::Key_Left: return VK_LEFT;
        case Qt::Key_Up: return VK_UP;
        case Qt::Key_Right: return VK_RIGHT;
        case Qt::Key_Down: return VK_DOWN;
        case Qt::Key_F1: return VK_F1;
        case Qt::Key_F2: return VK_F2;
        default: break;
    }
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return key;  // Qt's codes for these are their upper-case ASCII values
    // No code in VirtualKey is 0, so F3, for example, cannot be mistaken for a handled key.
    return 0;
}

}  // namespace tk
