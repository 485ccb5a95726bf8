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
//    would swallow the game's arrow keys; Alt with a letter opens menus.
// Programs get this from CreateApplication; tests install it themselves.
void InstallDesktopBehaviour(QApplication& app);

}  // namespace tk
