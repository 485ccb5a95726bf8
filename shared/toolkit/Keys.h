#pragma once

class QKeyEvent;

namespace tk {

// Virtual-key codes of the original platform that the games look at.
enum VirtualKey {
    VK_BACK = 8,
    VK_TAB = 9,
    VK_RETURN = 13,
    VK_ESCAPE = 27,
    VK_SPACE = 32,
    VK_LEFT = 37,
    VK_UP = 38,
    VK_RIGHT = 39,
    VK_DOWN = 40,
    VK_F1 = 112,
    VK_F2 = 113,
};

// The virtual-key code of a key-down event: letters as upper-case ASCII,
// digits as ASCII, the keys above by their codes; 0 for anything else.
int VirtualKeyOf(const QKeyEvent* event);

}  // namespace tk
