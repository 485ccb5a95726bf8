#pragma once

#include <functional>

class QWidget;

namespace tk {

// Places a top-level window now and once more when the window manager has
// put its frame around it. Until then a window knows only its client area,
// so a placement that is meant for the outer frame (centring, or a place
// beside another window) lands off by the frame's size. The second placement
// happens before the player can move the window, and only once.
void PlaceWhenFramed(QWidget* window, std::function<void()> place);

}  // namespace tk
