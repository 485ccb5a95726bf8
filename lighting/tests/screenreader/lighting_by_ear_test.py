"""A blind player of Lighting: all it knows of the game is what Orca says,
and all it does is press keys. It walks the grid with the arrow keys and
learns each panel's colour as Orca reads it, works out which panels to
switch, checks every switch's news against what it expects and wins."""
import re
import sys
import time
import unittest

import screenreader as sr

PROGRAM = sys.argv.pop(1)
# The grid, as the game's description gives it: 5 by 5 panels, numbered 1 to
# 25 row by row.
SIZE = 5
CELLS = SIZE * SIZE
STEP = {"Left": (0, -1), "Right": (0, 1), "Up": (-1, 0), "Down": (1, 0)}


def place(cell):
    return (cell - 1) // SIZE, (cell - 1) % SIZE


def switched_by(cell):
    """The panels a switch of `cell` changes: itself and its neighbours in
    the grid, none across an edge."""
    row, column = place(cell)
    return [r * SIZE + c + 1 for r, c in ((row, column), (row - 1, column), (row + 1, column),
                                           (row, column - 1), (row, column + 1))
            if 0 <= r < SIZE and 0 <= c < SIZE]


def solution(black):
    """The panels to switch once each so that every panel is black, from the
    grid `black` (cell -> bool): every choice of the first row's switches is
    tried, and each later row switches under every panel the row above left
    white. None when no choice gets there."""
    for first in range(1 << SIZE):
        grid = dict(black)
        presses = []

        def switch(cell):
            presses.append(cell)
            for n in switched_by(cell):
                grid[n] = not grid[n]
        for column in range(SIZE):
            if first >> column & 1:
                switch(column + 1)
        for row in range(1, SIZE):
            for column in range(SIZE):
                if not grid[(row - 1) * SIZE + column + 1]:
                    switch(row * SIZE + column + 1)
        if all(grid.values()):
            return presses
    return None


# A panel as Orca reads it when the focus comes to it: its name gives its
# number (the row and column follow), its description its colour.
PANEL = re.compile(r"\bpanel (\d+) row \d+ column \d+\b((?:(?!\bpanel \d+ row\b).)*?)\b(white|black)\b")
# What a switch says: the switched panel's new colour and the count.
SWITCHED = re.compile(r"\b(white|black) (\d+) of 25 panels black\b")


class Player:
    def __init__(self, heard_at_start):
        # Where the focus is, as last heard; None until a panel has been read.
        self.cell = None
        # What the player has heard of each panel's colour: True for black.
        self.black = {}
        self.hear_panels(heard_at_start)

    def hear_panels(self, text):
        """Notes each panel read in `text`; returns the last one, or None."""
        last = None
        for match in PANEL.finditer(sr.words(text)):
            last = int(match.group(1))
            self.black[last] = match.group(3) == "black"
        if last is not None:
            self.cell = last
        return last

    def arrow(self, key):
        """Moves the focus one panel with an arrow key and hears where it came."""
        row, column = place(self.cell)
        expected = (row + STEP[key][0]) * SIZE + column + STEP[key][1] + 1
        position = sr.press(key)
        end = time.monotonic() + 8
        while True:
            text = sr.heard_since(position)
            if self.hear_panels(text) == expected:
                return
            if time.monotonic() > end:
                raise AssertionError(f"after {key} from panel {self.cell}: expected panel {expected} read with its "
                                     f"colour, heard {text!r}")
            time.sleep(0.05)

    def go_to(self, cell):
        """Walks the focus to `cell`, rows first, reading every panel on the way."""
        while self.cell != cell:
            (row, column), (to_row, to_column) = place(self.cell), place(cell)
            if row != to_row:
                self.arrow("Down" if to_row > row else "Up")
            else:
                self.arrow("Right" if to_column > column else "Left")

    def look_at(self, cell):
        """Has Orca read `cell`: the focus goes there, or, when it is there
        already, goes to a neighbour and back."""
        if self.cell == cell:
            row, column = place(cell)
            away = next(key for key, (dr, dc) in STEP.items() if 0 <= row + dr < SIZE and 0 <= column + dc < SIZE)
            self.arrow(away)
        self.go_to(cell)

    def learn(self):
        """Reads every panel: the nearest one not yet heard next."""
        if self.cell is None:
            raise AssertionError("no panel was read when the window opened")
        while len(self.black) < CELLS:
            row, column = place(self.cell)
            unknown = [n for n in range(1, CELLS + 1) if n not in self.black]
            nearest = min(unknown, key=lambda n: (abs(place(n)[0] - row) + abs(place(n)[1] - column), n))
            self.look_at(nearest)

    def switch(self):
        """Presses Space on the focused panel; returns the colour it says
        the panel has now (True for black) and the count of black panels."""
        position = sr.press("space")
        end = time.monotonic() + 8
        while True:
            news = SWITCHED.findall(sr.words(sr.heard_since(position)))
            if news:
                colour, count = news[-1]
                return colour == "black", int(count), position
            if time.monotonic() > end:
                raise AssertionError(f"a switch of panel {self.cell}: heard {sr.heard_since(position)!r}")
            time.sleep(0.05)


class LightingByEar(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        sr.require_screen_reader()

    def setUp(self):
        start = sr.mark()
        self.program = sr.Program(PROGRAM, "Lighting Grid Game")
        self.player = Player(sr.heard_since(start))

    def tearDown(self):
        self.program.stop()

    def test_learns_the_grid_by_ear_and_wins(self):
        # The grid is learnt before the first switch: Orca 48 now and then
        # reads a panel that was switched while it had the focus in its old
        # colour when the focus comes back to it, while the switch's own news
        # is right. From then on the player goes by the news alone.
        player = self.player
        player.learn()
        heard = dict(player.black)
        presses = solution(heard)
        self.assertIsNotNone(presses, f"no way to all black from the grid heard: {heard}")
        print(f"heard black: {sorted(n for n in heard if heard[n])}; switching {presses}", flush=True)

        # Each switch's news is checked against the grid the player learnt;
        # the panels are taken in reading order, so the walk stays short.
        grid = dict(heard)
        presses = sorted(presses, key=lambda n: (place(n)[0], place(n)[1] if place(n)[0] % 2 == 0 else -place(n)[1]))
        for cell in presses:
            player.go_to(cell)
            for n in switched_by(cell):
                grid[n] = not grid[n]
            black, count, position = player.switch()
            self.assertEqual((black, count), (grid[cell], sum(grid.values())),
                             f"panel {cell}: heard {sr.heard_since(position)!r}")
        self.assertEqual(count, CELLS)
        sr.wait_heard(position, "You win!", what="the win")
        sr.heard_after("Return", "Lighting Grid Game")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
