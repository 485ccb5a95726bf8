#pragma once

#include <QPoint>

#include <functional>

class QMargins;
class QWidget;

namespace tk {

// Places a top-level window now and once more when the window manager has
// put its frame around it. Until then a window knows only its client area,
// so a placement that is meant for the outer frame (centring, or a place
// beside another window) lands off by the frame's size. The second placement
// happens before the player can move the window.
//
// place returns where it put the frame's top-left corner. After the second
// placement the frame is watched, for up to ten seconds from the first
// show, until the window system has reported it where it was put for half a
// second, and placed again, every tenth of a second, while it is elsewhere.
// Then the window is the player's. On Wayland the compositor places windows
// and nothing is done.
void PlaceWhenFramed(QWidget* window, std::function<QPoint()> place);

// Whether margins reported around a window are a frame's. While a window
// manager builds its frame, the frame window can be smaller than the client
// for a moment, and the margins then come out negative.
bool IsFrame(const QMargins& margins);

// Whether the window manager's frame around the window is known: its
// margins are a frame's as IsFrame has it.
bool FrameKnown(const QWidget* window);

}  // namespace tk
