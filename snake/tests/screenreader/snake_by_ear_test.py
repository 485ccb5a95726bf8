"""A blind player of Snake: all it knows of the game is what Orca says, and
all it does is press keys. It slows the snake down from the menu, asks where
things stand and steers to the food until it has eaten three."""
import re
import sys
import time
import unittest

import screenreader as sr
from playing import send_keys

PROGRAM = sys.argv.pop(1)
# The board, as the game's description gives it: 38 columns by 27 rows.
COLUMNS, ROWS = 38, 27
FOODS = 3
OPPOSITE = {"left": "right", "right": "left", "up": "down", "down": "up"}
KEY = {"left": "Left", "right": "Right", "up": "Up", "down": "Down"}


def tap(key):
    """Presses `key` at once, without waiting for silence: the snake does not
    wait either. Returns the mark from just before the press."""
    position = sr.mark()
    send_keys(key, clear_modifiers=True)
    return position


def command(*keys):
    """Opens a menu or runs one of its commands."""
    for key in keys:
        sr.press(key)
        time.sleep(0.4)


class Where:
    """One answer to "where am I", read by its meaning: the head's column and
    row, its heading, the food's offset from the head (right and down
    positive) and the free cells straight ahead."""

    def __init__(self, said):
        text = sr.words(said)
        column = re.search(r"\bcolumn (\d+)\b", text)
        row = re.search(r"\brow (\d+)\b", text)
        heading = re.search(r"\bheading (left|right|up|down)\b", text)
        food = re.search(r"\bfood\b((?: \d+ (?:left|right|up|down)){0,2})", text)
        free = re.search(r"\b(\d+) free ahead\b", text)
        if not (column and row and heading and food and free):
            raise ValueError(said)
        self.column, self.row = int(column.group(1)), int(row.group(1))
        self.heading = heading.group(1)
        self.dx = self.dy = 0
        for count, way in re.findall(r"(\d+) (left|right|up|down)", food.group(1)):
            sign = -1 if way in ("left", "up") else 1
            if way in ("left", "right"):
                self.dx = sign * int(count)
            else:
                self.dy = sign * int(count)
        self.free = int(free.group(1))

    def room(self, way):
        """Cells between the head and the wall that way."""
        return {"left": self.column - 1, "right": COLUMNS - self.column, "up": self.row - 1,
                "down": ROWS - self.row}[way]


def ask_where(timeout=3.0):
    """Presses W and returns the answer; None when none came in time."""
    position = tap("w")
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        for line in reversed(_lines_since(position)):
            try:
                return Where(line)
            except ValueError:
                continue
        time.sleep(0.03)
    return None


def _lines_since(position):
    """What was said after `position`, one utterance a line."""
    with open(sr.SPEECH_FILE, encoding="utf-8", errors="replace") as speech:
        speech.seek(position)
        return speech.read().splitlines()


def eaten_since(position):
    """Foods eaten, from the highest score heard since `position` (5 each)."""
    scores = [int(s) for s in re.findall(r"\bscore (\d+)\b", sr.words(sr.heard_since(position)))]
    return max(scores, default=0) // 5


def choose(where):
    """The heading to take now, or None to go on as the snake goes."""
    wanted = []
    if where.dx:
        wanted.append("right" if where.dx > 0 else "left")
    if where.dy:
        wanted.append("down" if where.dy > 0 else "up")
    if where.heading in wanted and where.free > 0:
        return None
    turns = [way for way in wanted if way not in (where.heading, OPPOSITE[where.heading])]
    if not turns:
        # The food lies straight behind, or the way to it is blocked: turn
        # aside, to the side with the more room.
        turns = sorted((way for way in OPPOSITE if way not in (where.heading, OPPOSITE[where.heading])),
                       key=where.room, reverse=True)
    return turns[0]


class SnakeByEar(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        sr.require_screen_reader()

    def setUp(self):
        self.program = sr.Program(PROGRAM, "Greedy snake (Simple version)")

    def tearDown(self):
        self.program.stop()

    def test_eats_three_foods_by_ear(self):
        start = sr.mark()
        command("alt+g", "s")
        sr.wait_heard(start, "score 0", timeout=10, what="the first status line")
        # Paused while the menus are open, so that the snake does not run up
        # into the wall meanwhile: a new game runs at 500 ms a move, and each
        # Deceleration adds 100 ms.
        sr.heard_after("Return", "Paused")
        for _ in range(3):
            command("alt+s", "d")
        sr.quiet(0.5)
        begun = sr.mark()
        sr.heard_after("Return", "Continued")
        end = time.monotonic() + 150
        turned_at = None
        decided_at = None
        while eaten_since(begun) < FOODS:
            self.assertLess(time.monotonic(), end, f"ate {eaten_since(begun)} of {FOODS}; heard "
                            f"{sr.heard_since(begun)[-600:]!r}")
            self.assertNotIn("failed", sr.words(sr.heard_since(begun)), "the snake crashed")
            where = ask_where()
            if where is None:
                continue
            here = (where.column, where.row)
            # One decision per cell, and no second turn before the snake has
            # moved on: two turns in one move would reverse it into itself.
            if here == decided_at or here == turned_at:
                time.sleep(0.1)
                continue
            decided_at = here
            way = choose(where)
            if way is not None:
                tap(KEY[way])
                turned_at = here
        self.assertGreaterEqual(eaten_since(begun), FOODS)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
