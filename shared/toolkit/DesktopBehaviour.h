#pragma once

class QApplication;

namespace tk {

// What players on the original platform could count on and Qt does not give
// on every desktop by itself:
//  - Enter presses the push button that has the focus, as Space does (the
//    default buttons of dialogs keep their own handling);
//  - the shortcuts of a main window's menu work from every window of the
//    program that no modal box blocks, not only from the main window;
//  - a lone Alt press does not put the menu bar into its keyboard mode, which
//    would swallow the game's arrow keys; Alt with a letter opens menus;
//  - in an open menu the arrow keys go from menu to menu with the focus kept
//    in the menu bar, so that a screen reader follows the menus and does not
//    read the game between two of them, and one Escape gives the keys back
//    to the game; an open menu is named after its title;
//  - F10 opens the menu bar from the keyboard (the first menu at its first
//    item, or the first of a bar's plain commands, which the arrow keys walk
//    and Enter runs), and Esc or F10 gives the keys back to the game; menu
//    items tell a screen reader their menu, submenus and shortcuts (see
//    MenuAccessibility).
// Programs get this from CreateApplication; tests install it themselves.
void InstallDesktopBehaviour(QApplication& app);

// Whether the player's last press was of a mouse button rather than a key;
// false where the behaviour is not installed.
bool LastPressWasPointer();

}  // namespace tk
