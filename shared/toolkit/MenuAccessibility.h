#pragma once

#include <QString>

class QAction;

namespace tk {

// Menu items as a screen reader hears them. Qt's own items give a screen
// reader the item's text alone: Orca says no menu's name, since it speaks
// no popup menu among an item's ancestors, cannot tell an item that opens a
// submenu (Qt's bridge has no role for it), and says no shortcut, since it
// reads that from the third ';'-field of the item's key binding, which Qt's
// items leave empty. The items here say:
//  - the menu's name on its first item ("Game menu"), the item a menu opens
//    on, so that the name is heard as the menu opens;
//  - "submenu" on an item that opens one, "menu" on a bar's item that drops
//    one down;
//  - the item's access key and shortcut in its key binding
//    ("<Alt>g;;" on the bar, "n;;<Control>n" in a menu).
// InstallDesktopBehaviour installs this.
void InstallMenuAccessibility();

// What the screen reader is told of an item besides its text (empty when
// nothing), and its key binding as a desktop's screen reader reads it.
QString MenuItemDescription(const QAction* action);
QString MenuItemKeyBinding(const QAction* action);

}  // namespace tk
