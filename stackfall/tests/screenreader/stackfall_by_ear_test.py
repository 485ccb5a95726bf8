"""A blind player of StackfallSimp: all it knows of the game is what Orca
says, and all it does is press keys. For each piece it asks what falls and
how high the stack stands, picks a turn and a column that keep the stack
flat, steers the piece there by what it hears and drops it, until a row is
removed."""
import re
import sys
import time
import unittest

import screenreader as sr
from playing import send_keys

PROGRAM = sys.argv.pop(1)
# The field, as the game's description gives it: 14 columns by 18 rows.
COLUMNS = 14

# The pieces by the names the game says, as cells (row down, column right).
FIXED = {
    "bar upright": {(0, 0), (1, 0), (2, 0)},
    "bar lying": {(0, 0), (0, 1), (0, 2)},
    "square": {(0, 0), (0, 1), (1, 0), (1, 1)},
    "t pointing up": {(0, 1), (1, 0), (1, 1), (1, 2)},
    "t pointing down": {(0, 0), (0, 1), (0, 2), (1, 1)},
    "t pointing left": {(0, 1), (1, 0), (1, 1), (2, 1)},
    "t pointing right": {(0, 0), (1, 0), (2, 0), (1, 1)},
    "s lying": {(0, 1), (0, 2), (1, 0), (1, 1)},
    "s upright": {(0, 0), (1, 0), (1, 1), (2, 1)},
    "z lying": {(0, 0), (0, 1), (1, 1), (1, 2)},
    "z upright": {(0, 1), (1, 0), (1, 1), (2, 0)},
}
SHAPE = re.compile(r"\b(?:(bar (?:upright|lying)|square|t pointing (?:up|down|left|right)|[sz] (?:upright|lying))"
                   r"|([lj]) (upright|lying) foot (?:at )?(top|bottom|up|down) (?:at )?(left|right))\b")


def normal(cells):
    top = min(r for r, _ in cells)
    left = min(c for _, c in cells)
    return frozenset((r - top, c - left) for r, c in cells)


def turned(cells):
    """A quarter turn clockwise, as Up turns a piece."""
    bottom = max(r for r, _ in cells)
    return normal({(c, bottom - r) for r, c in cells})


def shape_of(match):
    fixed, _, stem, end, side = match.groups()
    if fixed:
        return normal(FIXED[fixed])
    # A stem of three with a foot on one end.
    if stem == "upright":
        cells = {(0, 1), (1, 1), (2, 1), (0 if end == "top" else 2, 0 if side == "left" else 2)}
    else:
        cells = {(1, 0), (1, 1), (1, 2), (0 if end == "up" else 2, 0 if side == "left" else 2)}
    return normal(cells)


class Piece:
    """One description of the falling piece: its cells, its first column and
    its lowest row (columns from 1 at the left, rows from 1 at the floor),
    and the lowest row it would land on."""

    def __init__(self, said):
        text = sr.words(said)
        shape = SHAPE.search(text)
        columns = re.search(r"\bcolumns? (\d+)", text)
        rows = re.search(r"\brows? (\d+)(?: to \d+)? lands on rows? (\d+)", text)
        if not (shape and columns and rows):
            raise ValueError(said)
        self.cells = shape_of(shape)
        self.column = int(columns.group(1))
        self.row, self.lands = int(rows.group(1)), int(rows.group(2))


def lines_since(position):
    """What was said after `position`, one utterance a line."""
    with open(sr.SPEECH_FILE, encoding="utf-8", errors="replace") as speech:
        speech.seek(position)
        return speech.read().splitlines()


def answer(position, read, timeout=3.0):
    """The last utterance since `position` that `read` understands, read by
    it; None when none comes in time."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        for line in reversed(lines_since(position)):
            try:
                return read(line)
            except ValueError:
                continue
        time.sleep(0.03)
    return None


def tap(*keys):
    position = sr.mark()
    send_keys(*keys, clear_modifiers=True)
    return position


def heights(said):
    found = re.search(r"\bheights((?: \d+){%d})\b" % COLUMNS, sr.words(said))
    if not found:
        raise ValueError(said)
    return [int(h) for h in found.group(1).split()]


def heights_of(stack):
    """Each column's height in `stack`, a set of (level, column) cells
    counted from 0 at the floor and the left wall."""
    return [max((level + 1 for level, c in stack if c == column), default=0) for column in range(COLUMNS)]


def dropped(stack, cells, first):
    """`stack` with `cells` dropped with their left column over column
    `first` (from 0)."""
    height = max(r for r, _ in cells) + 1
    tops = heights_of(stack)
    # Falling from above, it stops on the first column top it meets.
    base = max(tops[first + c] - (height - 1 - r) for r, c in cells)
    return stack | {(base + height - 1 - r, first + c) for r, c in cells}


def worth(stack):
    """How bad a stack is for the next row to be removed: high, with holes,
    ragged and far from filling its lowest open row is bad; a full row is good."""
    tops = heights_of(stack)
    full = [level for level in range(max(tops, default=0)) if all((level, c) in stack for c in range(COLUMNS))]
    holes = sum(1 for c in range(COLUMNS) for level in range(tops[c]) if (level, c) not in stack)
    ragged = sum(abs(a - b) for a, b in zip(tops, tops[1:]))
    lowest_open = min(level for level in range(len(full) + 1) if level not in full)
    filled = sum(1 for c in range(COLUMNS) if (lowest_open, c) in stack)
    return 0.51 * sum(tops) - 5 * len(full) + 2 * holes + 0.5 * ragged - 0.6 * filled


def plan(cells, stack):
    """The turns (0 to 3) and first column (from 1) that leave the best stack."""
    best = None
    shape = cells
    for turns in range(4):
        width = max(c for _, c in shape) + 1
        for first in range(COLUMNS - width + 1):
            score = worth(dropped(stack, shape, first))
            if best is None or score < best[0]:
                best = (score, turns, first + 1, shape)
        shape = turned(shape)
    return best[1:]


class StackfallByEar(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        sr.require_screen_reader()

    def setUp(self):
        self.program = sr.Program(PROGRAM, "Stackfall (Simple version of Stackfall)")

    def tearDown(self):
        self.program.stop()

    def ask(self, key, read):
        for _ in range(3):
            result = answer(tap(key), read)
            if result is not None:
                return result
        self.fail(f"no answer to {key}; heard {sr.heard_since(self.begun)[-400:]!r}")

    def test_removes_a_row_by_ear(self):
        start = sr.mark()
        # Start, then three times Deceleration: 800 ms a row.
        for key in ["alt+g", "s"] + ["alt+s", "d"] * 3:
            sr.press(key)
            time.sleep(0.4)
        sr.wait_heard(start, "score 0", timeout=10, what="the first score line")
        sr.quiet(0.5)
        self.begun = sr.mark()
        end = time.monotonic() + 150
        stack = set()
        while True:
            heard = sr.words(sr.heard_since(self.begun))
            if re.search(r"\brows? removed\b", heard) and re.search(r"\bscore [1-9]", heard):
                break
            self.assertNotIn("fail", heard, "the stack reached the top")
            self.assertLess(time.monotonic(), end, f"no row removed; heard {heard[-600:]!r}")
            piece = self.ask("p", Piece)
            tops = self.ask("h", heights)
            if heights_of(stack) != tops:
                # Something went otherwise than planned: the heights are all
                # there is to go on, solid below the top of each column.
                stack = {(level, c) for c in range(COLUMNS) for level in range(tops[c])}
            turns, column, wanted = plan(piece.cells, stack)
            for _ in range(turns):
                piece = answer(tap("Up"), Piece) or self.ask("p", Piece)
            if piece.cells != wanted:
                # The turn was refused: plan again with the piece as it is.
                continue
            while piece.column != column:
                before = piece.column
                piece = answer(tap("Left" if piece.column > column else "Right"), Piece) or self.ask("p", Piece)
                if piece.column == before:
                    break
            # Down to the landing row and one more, which settles it at once.
            since = tap(*["Down"] * (piece.row - piece.lands + 1))
            sr.wait_heard(since, "landed", timeout=5, what="the piece landing")
            stack = dropped(stack, piece.cells, piece.column - 1)
        self.assertIn("removed", sr.words(sr.heard_since(self.begun)))


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
