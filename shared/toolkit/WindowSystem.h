#pragma once

#include <QString>

class QApplication;
class QWidget;

namespace tk {

// The name under which the program's desktop entry is installed, without
// ".desktop": docks and task switchers match a window to its entry by it
// (the Wayland app id, and the desktop file named in X11's window hints).
QString DesktopEntryName(const QString& exe);

// Whether the program shows its windows as a Wayland client.
bool OnWayland();

// Whether the Wayland compositor offers the named global interface (for
// example "xdg_activation_v1"); false when not on Wayland or when the
// question cannot be asked. Asked once, then remembered.
bool CompositorOffers(const char* interfaceName);

// What the window system must know before the first window is made: the
// desktop entry's name. Called by CreateApplication.
void PrepareWindowSystem(const QString& exe);

// Window-system habits every program needs, installed on the application:
// on Wayland a window of fixed size that the compositor or Qt's own title
// bar maximises (or makes full-screen) takes the size it is given for that
// moment and is then put back to its own size, since a client that keeps
// its own size in a maximised state breaks the protocol and is cut off.
void InstallWindowSystem(QApplication& app);

// Brings a shown window to the front and gives it the keyboard. On Wayland
// only the compositor may do that, and only where it offers window
// activation; where it does not, the window stays where it is.
void BringToFront(QWidget* window);

}  // namespace tk
