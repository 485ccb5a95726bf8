"""What a blind player hears of a menu item besides its text, played in the
program given: an item that opens a submenu says so, a submenu says its name
as it opens, and an item with a shortcut says the shortcut. The expectations
come after the program, as the menus' titles and items in order:
  --submenu <menu> <item> <first item of its submenu> <submenu>
  --shortcut <menu> <item> <shortcut>
the menu reached with F10 and the arrow keys, as a player without the
menus' access keys would."""
import re
import sys
import unittest

import screenreader as sr

PROGRAM = sys.argv.pop(1)
KIND, *NAMES = sys.argv[1:]
del sys.argv[1:]


class MenuItems(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        sr.require_screen_reader()

    @staticmethod
    def step(keys):
        """All that is said after `keys`, once the speech has paused."""
        position = sr.press(keys)
        sr.quiet()
        return sr.heard_since(position)

    def walk_to(self, menu, item):
        """Opens `menu` with F10 and the arrow keys and goes down to `item`."""
        heard = self.step("F10")
        for _ in range(8):
            if sr.said(heard, f"{menu} menu"):
                break
            heard = self.step("Right")
        else:
            self.fail(f"the {menu} menu was never named: last heard {heard!r}")
        for _ in range(12):
            if sr.said(heard, item):
                return heard
            heard = self.step("Down")
        self.fail(f"{item!r} not reached in the {menu} menu: last heard {heard!r}")

    def test_menu_item(self):
        with sr.Program(PROGRAM, re.compile(r"\w")):
            if KIND == "--submenu":
                menu, item, first, submenu = NAMES
                heard = self.walk_to(menu, item)
                self.assertTrue(sr.said(heard, sr.InOrder(item, "submenu")), heard)
                sr.heard_after("Right", sr.InOrder(first, f"{submenu} menu"))
            elif KIND == "--shortcut":
                menu, item, shortcut = NAMES
                heard = self.walk_to(menu, item)
                self.assertTrue(sr.said(heard, sr.InOrder(item, shortcut)), heard)
            else:
                self.fail(f"unknown check {KIND!r}")


if __name__ == "__main__":
    unittest.main()
