"""The shared menu behaviour and About dialog as a blind player hears them,
played in StackfallSimp: F10 and Alt with a letter open the menus, each menu
says its name as it opens, the arrow keys go from menu to menu and each item
is said as it is highlighted (never the game in between), a lone Alt leaves
the arrow keys to the game, the About dialog's whole text is said in order
from its first focus, and its links are heard as links."""
import re
import sys
import unittest

import screenreader as sr

PROGRAM = sys.argv.pop(1)
GAME = "Playfield"
MENU_ITEMS = re.compile(r"Start|Resume|Deceleration|About|Exit")


class MenusAndAbout(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        sr.require_screen_reader()

    def test_menus_and_about(self):
        with sr.Program(PROGRAM, GAME):
            # F10 opens the first menu; the player hears where it is.
            sr.heard_after("F10", sr.InOrder("Start", "Game menu"))
            sr.heard_after("Right", sr.InOrder("Deceleration 100ms", "Set up menu"))
            # F10 again gives the keys back to the game.
            sr.heard_after("F10", GAME)
            sr.not_heard_after("Right", MENU_ITEMS)

            sr.heard_after("alt+g", sr.InOrder("Start", "Game menu"))
            sr.heard_after("Down", "Resume")
            # From menu to menu: the next menu's first item, not the game.
            heard = sr.heard_after("Right", "Deceleration 100ms")
            self.assertNotIn(GAME, heard)
            heard = sr.heard_after("Right", "About")
            self.assertNotIn(GAME, heard)
            heard = sr.heard_after("Left", "Deceleration 100ms")
            self.assertNotIn(GAME, heard)
            # Escape closes the menus and gives the keys back to the game.
            sr.heard_after("Escape", GAME)

            # A lone Alt does not take the arrow keys away from the game.
            sr.press("alt")
            sr.not_heard_after("Right", MENU_ITEMS)

            heard = sr.heard_after("alt+a", "whereabouts of the box", timeout=8)
            self.assertTrue(sr.said(heard, sr.InOrder(
                sr.Role("About", "dialog"), sr.Role("Close", "button"), "Stackfall (Simple version of Stackfall)",
                "(Ver 2.0)", "HomePage", "Email", "Game Control:", "left, right key move around the box",
                "whereabouts of the box")), heard)
            # The links as written, not only their words.
            self.assertRegex(heard, r"HomePage: https?://\S+.*Email: \S+@\S+")
            # Each link is heard as a link, never as a label.
            for link in (re.search(r"https?://\S+", heard).group(0), re.search(r"\S+@\S+", heard).group(0)):
                heard = sr.heard_after("Tab", link)
                self.assertTrue(sr.said(heard, sr.InOrder(link, "link")), heard)
                self.assertFalse(sr.said(heard, "label"), heard)
            sr.heard_after("Escape", GAME)


if __name__ == "__main__":
    unittest.main()
