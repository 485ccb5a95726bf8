"""A blind player of Slider: all it knows of the puzzle is what Orca says, and
all it does is press keys. It shuffles and hears the board, works out its
moves as a player who knows the puzzle does, walks the keyboard focus to each
tile it wants with the arrow keys, slides it with Space, and goes on until it
hears the puzzle solved by its own moves."""
import re
import sys
import time
import unittest
from collections import deque

import screenreader as sr

PROGRAM = sys.argv.pop(1)
GOAL = (1, 2, 3, 4, 5, 6, 7, 8, 0)
ARROWS = {"Up": (-1, 0), "Down": (1, 0), "Left": (0, -1), "Right": (0, 1)}

# Matched in the words heard (see sr.words).
CELL = r"(\d|blank)"
BOARD = re.compile(rf"\brow 1 {CELL} {CELL} {CELL} row 2 {CELL} {CELL} {CELL} row 3 {CELL} {CELL} {CELL}\b")
_ROLES = "|".join(sr.ROLE_WORDS)
# A tile that takes the focus: its name, Orca's role words, then its place.
FOCUS = re.compile(rf"\btile (\d) (?:(?:{_ROLES}) )*row (\d) column (\d)\b")
SOLVED = re.compile(r"\bposition solved in (\d+) move")


def place(cell):
    return f"row {cell // 3 + 1} column {cell % 3 + 1}"


def neighbours(cell):
    row, column = divmod(cell, 3)
    for step_row, step_column in ARROWS.values():
        r, c = row + step_row, column + step_column
        if 0 <= r < 3 and 0 <= c < 3:
            yield r * 3 + c


def _distances():
    """Moves to the goal from every board that can reach it."""
    distance = {GOAL: 0}
    queue = deque([GOAL])
    while queue:
        board = queue.popleft()
        blank = board.index(0)
        for cell in neighbours(blank):
            nxt = list(board)
            nxt[blank], nxt[cell] = nxt[cell], 0
            nxt = tuple(nxt)
            if nxt not in distance:
                distance[nxt] = distance[board] + 1
                queue.append(nxt)
    return distance


def slid(board, cell):
    """The board after the tile in `cell` slides into the blank."""
    after = list(board)
    blank = board.index(0)
    after[blank], after[cell] = after[cell], 0
    return tuple(after)


def arrow_target(board, cell, key):
    """Where the focus goes from `cell` with `key`, as the game says its
    arrows go: to the next tile that way, over the blank; None at the edge."""
    row, column = divmod(cell, 3)
    step_row, step_column = ARROWS[key]
    while True:
        row, column = row + step_row, column + step_column
        if not (0 <= row < 3 and 0 <= column < 3):
            return None
        if board[row * 3 + column]:
            return row * 3 + column


def arrow_path(board, start, goal):
    """The fewest arrow keys that take the focus from `start` to `goal`."""
    paths = {start: []}
    queue = deque([start])
    while queue:
        cell = queue.popleft()
        if cell == goal:
            return paths[cell]
        for key in ARROWS:
            target = arrow_target(board, cell, key)
            if target is not None and target not in paths:
                paths[target] = paths[cell] + [key]
                queue.append(target)
    raise AssertionError(f"no way with the arrows from cell {start} to cell {goal} on {board}")


def wait_words(position, pattern, timeout=5.0, what="the screen reader"):
    """Waits until `pattern` is found in the words said after `position`;
    returns its last match."""
    end = time.monotonic() + timeout
    while True:
        found = list(pattern.finditer(sr.words(sr.heard_since(position))))
        if found:
            return found[-1]
        if time.monotonic() > end:
            raise AssertionError(f"{what}: expected {pattern.pattern!r}, heard {sr.heard_since(position)!r}")
        time.sleep(0.05)


class SliderByEar(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        sr.require_screen_reader()
        cls.distance = _distances()

    def setUp(self):
        self.program = sr.Program(PROGRAM, "Slider")

    def tearDown(self):
        self.program.stop()

    def hear_board(self):
        """A new game, until its board is not the goal; returns the board heard."""
        for _ in range(3):
            position = sr.press("ctrl+n")
            found = wait_words(position, BOARD, what="the new board")
            wait_words(position, re.compile(r"\bmove 0\b"), what="the move count")
            board = tuple(0 if v == "blank" else int(v) for v in found.groups())
            self.assertEqual(sorted(board), list(range(9)), found.group(0))
            self.assertIn(board, self.distance, f"{board} cannot reach the goal")
            if board != GOAL:
                return board
        self.fail("every new game was the goal")

    def check_focus(self, board, heard):
        """The cell of the focused tile, as heard; it must be where the player
        heard that tile go."""
        tile, row, column = map(int, heard.groups())
        cell = (row - 1) * 3 + column - 1
        self.assertEqual(board[cell], tile, f"heard tile {tile} at {place(cell)} on {board}")
        return cell

    def test_solves_a_shuffled_board_by_its_own_moves(self):
        board = self.hear_board()
        position = sr.press("Tab")
        focus = self.check_focus(board, wait_words(position, FOCUS, what="the focus after Tab"))

        moves = 0
        deadline = time.monotonic() + 150
        while board != GOAL:
            self.assertLess(time.monotonic(), deadline, f"{moves} moves made; the board is {board}")
            blank = board.index(0)
            # Of the tiles beside the blank that bring the goal a move
            # nearer, the one the fewest arrow keys away.
            nearer = [cell for cell in neighbours(blank)
                      if self.distance[slid(board, cell)] == self.distance[board] - 1]
            cell = min(nearer, key=lambda c: len(arrow_path(board, focus, c)))
            for key in arrow_path(board, focus, cell):
                target = arrow_target(board, focus, key)
                position = sr.press(key)
                expected = re.compile(rf"\btile {board[target]} (?:(?:{_ROLES}) )*{place(target)}\b")
                wait_words(position, expected, what=f"the focus after {key}")
                focus = target
            tile = board[cell]
            position = sr.press("space")
            wait_words(position, re.compile(rf"\btile {tile} moved to {place(blank)}\b"),
                       what=f"the slide of tile {tile}")
            board = slid(board, cell)
            moves += 1
            if board != GOAL:
                wait_words(position, re.compile(rf"\bmove {moves}\b"), what=f"the count after move {moves}")
            # The focus goes with the tile.
            focus = blank

        solved = wait_words(position, SOLVED, what="the end of the game")
        self.assertEqual(int(solved.group(1)), moves)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
