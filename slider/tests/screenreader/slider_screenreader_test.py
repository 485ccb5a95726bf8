"""What a blind player hears in Slider: the board after a shuffle, each slide
as the tile that moved and where it went, the status line as it changes, and
the progress window with its result; with the keyboard where the player can
go on."""
import re
import sys
import time
import unittest

import screenreader as sr

PROGRAM = sys.argv.pop(1)

# Matched in the words heard (see sr.words).
CELLS = r"((?:\d|blank) (?:\d|blank) (?:\d|blank))"
BOARD = re.compile(rf"row 1 {CELLS} row 2 {CELLS} row 3 {CELLS}")
FOCUSED_TILE = re.compile(r"\btile (\d) button\b")


def board_heard(text):
    found = BOARD.search(sr.words(text))
    if not found:
        raise AssertionError(f"no board in {text!r}")
    return [0 if v == "blank" else int(v) for row in found.groups() for v in row.split()]


class SliderHeard(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        sr.require_screen_reader()

    def test_a_game_by_ear(self):
        with sr.Program(PROGRAM, "Slider"):
            heard = sr.heard_after("ctrl+n", "Move: 0")
            self.assertIn("New game", heard)
            board = board_heard(heard)
            self.assertEqual(sorted(board), list(range(9)))
            blank = board.index(0)

            # Tab through the tiles (named by their numbers) to one next to the blank.
            value = None
            for _ in range(9):
                heard = sr.heard_after("Tab", re.compile(r"Tile \d"))
                focused = FOCUSED_TILE.search(sr.words(heard))
                if focused and abs(board.index(int(focused.group(1))) - blank) in (1, 3):
                    cell = board.index(int(focused.group(1)))
                    if cell // 3 == blank // 3 or cell % 3 == blank % 3:
                        value = int(focused.group(1))
                        break
            self.assertIsNotNone(value, "Tab never reached a tile next to the blank")

            # The slide: the tile that moved, where it went, the count; and the
            # focus stays on that tile, so no other tile is heard.
            where = f"row {blank // 3 + 1}, column {blank % 3 + 1}"
            heard = sr.heard_after("space", "Move: 1")
            self.assertTrue(sr.said(heard, f"Tile {value} moved to {where}"), heard)
            others = [int(v) for v in FOCUSED_TILE.findall(sr.words(heard))]
            self.assertEqual(set(others) - {value}, set(), heard)

            # Next Move: the progress window takes the keyboard and is heard
            # as a dialog; its result, the solution and the first step are
            # heard before or after it.
            position = sr.press("ctrl+m")
            sr.wait_heard(position, sr.Role("Solving...", "dialog"), timeout=15, what="the progress window")
            heard = sr.wait_heard(position, re.compile(r"1/(\d+)"), timeout=15, what="the first step")
            self.assertTrue(sr.said(heard, sr.InOrder("Moves evaluated", "Solution found")), heard)
            steps = int(re.search(r"1/(\d+)", heard).group(1))
            self.assertGreaterEqual(steps, 3)
            # A second Ctrl+M, typed in the progress window, is not lost, and
            # its news comes without the window's title and captions again.
            heard = sr.heard_after("ctrl+m", f"2/{steps}", timeout=10)
            self.assertNotIn("solving", sr.words(heard), heard)
            # Esc there closes it and gives the keyboard back to the puzzle ...
            sr.heard_after("Escape", re.compile(r"\bTile \d"))
            # ... where Solve replays and Esc stops the replay.
            sr.heard_after("ctrl+s", f"3/{steps}", timeout=10)
            sr.press("Escape")
            time.sleep(2.5)  # longer than a replay step
            position = sr.mark()
            time.sleep(2.0)
            self.assertNotIn(f"4/{steps}", sr.heard_since(position))

            # A new solve shows the progress window again: what is heard is
            # this solve's news alone, nothing kept from the one before.
            sr.heard_after("ctrl+n", "Move: 0")
            position = sr.press("ctrl+s")
            sr.wait_heard(position, re.compile(r"Solution found: (\d+) steps?\b.*\b(?:2|\1)/\1\b"), timeout=20,
                          what="the new solve and its replay")
            # Longer than the new search takes: news said late is in too.
            time.sleep(2.0)
            heard = sr.heard_since(position)
            self.assertEqual(len(re.findall(r"\bsolution found\b", sr.words(heard))), 1, heard)
            self.assertEqual(len(re.findall(r"\bmoves evaluated\b", sr.words(heard))), 1, heard)
            before_result = heard[:heard.lower().index("solution found")]
            self.assertIsNone(re.search(r"\d+/\d+", before_result), heard)
            self.assertNotRegex(sr.words(before_result), r"\btile \d moved\b", heard)


if __name__ == "__main__":
    unittest.main()
