"""Slider on a real desktop: where the progress window lands beside the
puzzle, that it takes the keyboard and gives it back, that the window manager's
close acts as its button, and a game played through a screen reader alone."""
import os
import signal
import sys
import time
import unittest

sys.path.insert(0, sys.argv.pop(2))
import desktop  # noqa: E402
import pyatspi  # noqa: E402

PROGRAM = sys.argv.pop(1)

GOAL = (1, 2, 3, 4, 5, 6, 7, 8, 0)
# Five moves from the goal: long enough to step, replay and stop a replay.
FIVE_AWAY = (1, 5, 2, 4, 8, 3, 7, 0, 6)
# 31 moves from the goal, the most there are: the search takes long enough to be closed while it runs.
HARDEST = (8, 6, 7, 2, 5, 4, 3, 0, 1)


def neighbours(cell):
    row, column = divmod(cell, 3)
    return [r * 3 + c for r, c in ((row - 1, column), (row + 1, column), (row, column - 1), (row, column + 1))
            if 0 <= r < 3 and 0 <= c < 3]


def towards_goal():
    """For every board that can reach the goal: the cell to press for one move nearer, found breadth first."""
    step = {GOAL: None}
    frontier = [GOAL]
    while frontier:
        reached = []
        for board in frontier:
            blank = board.index(0)
            for cell in neighbours(blank):
                cells = list(board)
                cells[blank], cells[cell] = cells[cell], 0
                before = tuple(cells)
                if before not in step:
                    # From before, pressing the tile that stands where board has its blank undoes this move.
                    step[before] = blank
                    reached.append(before)
        frontier = reached
    return step


def play(board, press):
    cells = list(board)
    blank = cells.index(0)
    cells[blank], cells[press] = cells[press], 0
    return tuple(cells)


class SliderOnTheDesktop(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.step = towards_goal()

    def setUp(self):
        self.program = desktop.Program(PROGRAM, "Slider")
        self.puzzle = self.program.window("Slider")

    def tearDown(self):
        self.program.stop()

    def tiles(self):
        """The tile buttons by cell, as a screen reader finds them (their place is in their description)."""
        found = {}
        for button in desktop.find_all(self.puzzle, role=pyatspi.ROLE_PUSH_BUTTON):
            place = button.description.split(";")[0].split()
            if place[:1] == ["Row"]:
                found[(int(place[1].rstrip(",")) - 1) * 3 + int(place[3]) - 1] = button
        self.assertEqual(sorted(found), list(range(9)))
        return found

    def board(self):
        cells = [0] * 9
        for cell, button in self.tiles().items():
            if "showing" in desktop.states(button):
                self.assertTrue(button.name.startswith("Tile "), button.name)
                cells[cell] = int(button.name.split()[1])
        return tuple(cells)

    def status(self):
        return desktop.text_of(desktop.find(self.puzzle, role=pyatspi.ROLE_LABEL))

    def wait_for_status(self, text):
        desktop.wait_until(lambda: self.status() == text, what=f"the status {text!r} (it reads {self.status()!r})")

    def press(self, cells):
        """Slides tiles by their press actions, one after the other as a player hears them move."""
        tiles = self.tiles()
        for cell in cells:
            desktop.do_action(tiles[cell], "Press")
            # The tile that moved leaves its cell blank.
            desktop.wait_until(lambda: "showing" not in desktop.states(tiles[cell]),
                               what=f"the tile in cell {cell} to move")

    def presses_to(self, target):
        """The cells to press to take the board from what it is to target, by way of the goal."""
        presses, board = [], self.board()
        while board != GOAL:
            presses.append(self.step[board])
            board = play(board, presses[-1])
        way_back, board = [], target
        while board != GOAL:
            way_back.append(board.index(0))
            board = play(board, self.step[board])
        return presses + way_back[::-1]

    def set_board(self, target):
        self.press(self.presses_to(target))
        desktop.wait_until(lambda: self.board() == target, what=f"the board {target}")

    def progress_window(self):
        return self.program.window("Solving...")

    def progress_button(self):
        return desktop.find(self.progress_window(), role=pyatspi.ROLE_PUSH_BUTTON)

    def hidden(self, window):
        try:
            return "showing" not in desktop.states(window)
        except Exception:
            return True

    def close_from_the_window_manager(self, window):
        # Alt+F4 as the player types it on the window, which the player first brings to the front.
        desktop.subprocess.run(["xdotool", "windowactivate", "--sync", window], check=True)
        desktop.key("alt+F4")

    def menu_command(self, name):
        return desktop.find(self.puzzle, role=pyatspi.ROLE_MENU_ITEM, name=name)

    def test_progress_window_lands_beside_the_puzzle_at_its_first_show(self):
        puzzle = desktop.settled_frame_geometry(desktop.x_window("Slider"))
        desktop.key("ctrl+m")
        progress = desktop.x_window("Solving...")
        frame = desktop.settled_frame_geometry(progress)
        self.assertEqual(frame[:2], (puzzle[0] - 226, puzzle[1]), f"puzzle {puzzle}, progress {frame}")

        # And again at a later show, after the player moved the puzzle near the screen's left edge.
        desktop.do_action(self.progress_button(), "Press")
        desktop.wait_until(lambda: not desktop.subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--name", "^Solving\\.\\.\\.$"], capture_output=True).stdout,
            what="the progress window to hide")
        # The puzzle's own placement watch may still be running on a busy
        # machine and put it back once, as it would a player's early move:
        # the player moves it again.
        for _ in range(3):
            desktop.subprocess.run(["xdotool", "windowmove", "--sync", desktop.x_window("Slider"), "100", "200"],
                                   check=True)
            puzzle = desktop.settled_frame_geometry(desktop.x_window("Slider"))
            if puzzle[0] < 226:
                break
        self.assertLess(puzzle[0], 226)
        desktop.key("ctrl+n", "ctrl+m")
        frame = desktop.settled_frame_geometry(desktop.x_window("Solving..."))
        self.assertEqual(frame[:2], (0, puzzle[1]), f"puzzle {puzzle}, progress {frame}")

    def test_the_progress_window_takes_the_keyboard_and_gives_it_back(self):
        self.set_board(FIVE_AWAY)
        desktop.key("ctrl+m")
        self.wait_for_status("1/5")
        progress = self.progress_window()
        desktop.wait_until(lambda: "active" in desktop.states(progress), what="the progress window to be active")
        self.assertNotIn("active", desktop.states(self.puzzle))
        # The menu shortcuts work from it: a second Ctrl+M is not lost.
        desktop.key("ctrl+m")
        self.wait_for_status("2/5")

        # Esc there presses its button, and the keyboard goes back to the puzzle ...
        desktop.key("Escape")
        desktop.wait_until(lambda: self.hidden(progress), what="the progress window to hide")
        desktop.wait_until(lambda: "active" in desktop.states(self.puzzle), what="the puzzle to be active again")
        self.assertEqual(self.status(), "2/5")
        # ... where Esc stops a replay.
        desktop.key("ctrl+s")
        self.wait_for_status("3/5")
        desktop.key("Escape")
        time.sleep(2.5)  # longer than a replay step
        self.assertEqual(self.status(), "3/5")

        desktop.key("ctrl+n")
        self.wait_for_status("Move: 0")

    def test_esc_in_the_progress_window_still_presses_its_button(self):
        self.set_board(FIVE_AWAY)
        desktop.key("ctrl+m")
        self.wait_for_status("1/5")
        progress = self.progress_window()
        desktop.subprocess.run(["xdotool", "windowactivate", "--sync", desktop.x_window("Solving...")], check=True)
        desktop.wait_until(lambda: "active" in desktop.states(progress), what="the progress window to be active")
        desktop.key("Escape")
        desktop.wait_until(lambda: self.hidden(progress), what="the progress window to hide")
        self.assertEqual(self.status(), "1/5")

    def test_the_window_managers_close_acts_as_the_progress_windows_button(self):
        # A first solve leaves the progress window open, finished.
        desktop.key("ctrl+m")
        progress = self.progress_window()
        desktop.wait_until(lambda: self.progress_button().name == "Close", what="the first solve to end")
        self.set_board(HARDEST)
        # The search takes well under a second here, so the program is held
        # still while the player starts a solve and closes the progress window
        # at once: both reach it together, as on a machine where the search is
        # long.
        os.kill(self.program.process.pid, signal.SIGSTOP)
        try:
            desktop.key("ctrl+s")
            self.close_from_the_window_manager(desktop.x_window("Solving..."))
        finally:
            os.kill(self.program.process.pid, signal.SIGCONT)
        self.wait_for_status("Break requested.")
        self.assertTrue(self.hidden(progress))
        self.assertIn("enabled", desktop.states(self.menu_command("Solve")))
        time.sleep(2.5)  # longer than a replay step: no replay follows a break
        self.assertEqual(self.status(), "Break requested.")
        self.assertEqual(self.board(), HARDEST)

        # After the solve the close only hides the window, as its Close button does.
        self.set_board(FIVE_AWAY)
        desktop.key("ctrl+m")
        self.wait_for_status("1/5")
        progress = self.progress_window()
        self.assertEqual(self.progress_button().name, "Close")
        self.close_from_the_window_manager(desktop.x_window("Solving..."))
        desktop.wait_until(lambda: self.hidden(progress), what="the progress window to hide")
        self.assertEqual(self.status(), "1/5")
        self.assertIn("enabled", desktop.states(self.menu_command("Next Move")))

    def test_a_game_through_the_screen_reader_alone(self):
        buttons = desktop.find_all(self.puzzle, role=pyatspi.ROLE_PUSH_BUTTON)
        tiles = [b for b in buttons if "showing" in desktop.states(b)]
        self.assertEqual(sorted(b.name for b in tiles), [f"Tile {v}" for v in range(1, 9)])
        for tile in tiles:
            self.assertIn("focusable", desktop.states(tile))
        # The blank is no tile: hidden, and not named after a tile that once stood there.
        blank = [b for b in buttons if b not in tiles]
        self.assertEqual(len(blank), 1)
        self.assertNotIn("showing", desktop.states(blank[0]))

        presses = self.presses_to(GOAL)
        for count, cell in enumerate(presses, 1):
            self.press([cell])
            blank = [b for b in desktop.find_all(self.puzzle, role=pyatspi.ROLE_PUSH_BUTTON)
                     if "showing" not in desktop.states(b)]
            self.assertEqual(len(blank), 1)
            self.assertFalse(blank[0].name.startswith("Tile"), blank[0].name)
            if count < len(presses):
                self.wait_for_status(f"Move: {count}")
        self.wait_for_status(f"Position solved in {len(presses)} move(s).")
        self.assertEqual(self.board(), GOAL)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
