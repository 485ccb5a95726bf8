"""Lighting as a blind player hears it with Orca: each switch with the
panel's new colour and the count of black panels, the commands on the bar
from the keyboard, the rules read when their box opens, and the win."""
import re
import subprocess
import sys
import time
import unittest

import screenreader as sr

PROGRAM = sys.argv.pop(1)
# Pressed once each on an all-white grid, these panels turn it all black.
SOLUTION = [2, 3, 5, 7, 8, 9, 13, 14, 15, 16, 17, 19, 20, 21, 22]


class LightingHeard(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        sr.require_screen_reader()

    def setUp(self):
        self.program = sr.Program(PROGRAM, "Lighting Grid Game")
        # The first panel has the focus when the window opens.
        self.cell = 1

    def tearDown(self):
        self.program.stop()

    def walk_to(self, cell):
        """Moves the focus with the arrow keys, without waiting for speech."""
        rows = (cell - 1) // 5 - (self.cell - 1) // 5
        columns = (cell - 1) % 5 - (self.cell - 1) % 5
        keys = ["Down" if rows > 0 else "Up"] * abs(rows) + ["Right" if columns > 0 else "Left"] * abs(columns)
        for key in keys:
            sr.send_keys(key, clear_modifiers=True)
            time.sleep(0.1)
        self.cell = cell

    def click_rule(self):
        """Clicks "Rule", the first command on the bar, just below the
        window's top left corner."""
        window = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Lighting Grid Game$"],
                                check=True, capture_output=True, text=True).stdout.split()[0]
        info = subprocess.run(["xwininfo", "-id", window], check=True, capture_output=True, text=True).stdout
        corner = {key: int(value) for key, value in re.findall(r"Absolute upper-left (X|Y):\s+(-?\d+)", info)}
        x, y = corner["X"] + 12, corner["Y"] + 8
        subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], check=True)

    def test_played_and_commanded_from_the_keyboard(self):
        sr.heard_after("space", "black, 3 of 25 panels black")
        sr.heard_after("Right", "Panel 2, row 1, column 2")
        self.cell = 2
        sr.heard_after("space", "white, 3 of 25 panels black")

        # F10 walks the commands on the bar; Esc goes back to the panel.
        sr.heard_after("F10", "Rule")
        sr.heard_after("Right", "Resume")
        sr.heard_after("Right", "About")
        sr.heard_after("Escape", "Panel 2, row 1, column 2")
        sr.heard_after("F10", "Rule")
        sr.heard_after("Right", "Resume")
        sr.heard_after("Return", "0 of 25 panels black")

        # The rules are read as their box opens, by access key and from the bar.
        rules = "Rules of the game. Click on a grid, it will be surrounded by four grid of colors"
        sr.heard_after("alt+r", rules)
        sr.heard_after("Return", "Panel 2, row 1, column 2")
        sr.heard_after("F10", "Rule")
        sr.heard_after("Return", rules)
        sr.heard_after("Escape", "Panel 2, row 1, column 2")
        # Opened by a click on its command, the box says its text as well.
        sr.quiet(0.5)
        position = sr.mark()
        self.click_rule()
        sr.wait_heard(position, rules, what="after a click on Rule")
        sr.heard_after("Return", "Panel 2, row 1, column 2")
        sr.heard_after("alt+a", "About")
        sr.heard_after("Escape", "Panel 2, row 1, column 2")

        # The win: every switch but the last one is only checked by it.
        for cell in SOLUTION[:-1]:
            self.walk_to(cell)
            sr.heard_after("space", "panels black")
        self.walk_to(SOLUTION[-1])
        # The box with its caption and the count, in either order: Orca 43
        # says the news first, Orca 48 the box.
        position = sr.press("space")
        sr.wait_heard(position, sr.InOrder("Lighting", "You win!"), what="the win")
        sr.wait_heard(position, "25 of 25 panels black", what="the win")
        sr.heard_after("Return", "Lighting Grid Game")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
