"""Snake on a real desktop: the menus and the status line as a screen reader
reads them, and a game started and steered from the keyboard alone."""
import sys
import time
import unittest

sys.path.insert(0, sys.argv.pop(2))
import desktop  # noqa: E402
import pyatspi  # noqa: E402

PROGRAM = sys.argv.pop(1)
TITLE = "Greedy snake (Simple version)"
DESCRIPTION_CHANGED = "object:property-change:accessible-description"
FIRST_STATUS = "Score:0  length:1 Prompt: Arrow keys:Control direction  Enter:Pause/Continue"
# Pixels per cell with the first style.
TILE = 10


class SnakeOnTheDesktop(unittest.TestCase):
    def setUp(self):
        self.program = desktop.PumpedProgram(PROGRAM, "Snake")
        self.window = self.program.window(TITLE)
        self.board = desktop.find(self.window, name="Snake board")

    def tearDown(self):
        self.program.stop()

    def start_from_the_keyboard(self):
        desktop.wait_until(lambda: "focused" in desktop.states(self.board), what="the board focused")
        desktop.key("alt+g")
        desktop.showing_menu(self.program, ["Start", "Style", "Resume", "Pause/Continue"], what="the Game menu")
        desktop.key("s")
        desktop.wait_until(lambda: self.board.description == FIRST_STATUS, what="the first status line")

    def paused_picture(self):
        """Pauses the game and waits until the snake stands still."""
        desktop.key("Return")
        before = desktop.screenshot_of(self.board)
        # The first ticks come every 500 ms: a paused game shows the same picture for longer.
        time.sleep(0.8)
        after = desktop.screenshot_of(self.board)
        self.assertIsNone(before.changed_box(after), "the game is paused")
        return after

    def box_changed_by_left(self, *keys_first):
        """Pauses the game, presses keys_first, turns left and lets the
        snake run until it moves; returns the box of the board that changed."""
        still = self.paused_picture()
        if keys_first:
            desktop.key(*keys_first)
        desktop.key("Left", "Return")
        desktop.wait_until(lambda: still.changed_box(desktop.screenshot_of(self.board)) is not None,
                           what="the snake to move")
        return still.changed_box(self.paused_picture())

    def test_menus_read_as_they_show(self):
        bar = desktop.find(self.window, role=pyatspi.ROLE_MENU_BAR)
        self.assertEqual([item.name for item in bar], ["Game", "Set up", "About", "Quit"])
        desktop.key("alt+s")
        desktop.showing_menu(self.program, ["Deceleration 100ms", "Speed 100ms", "Normal speed (500ms)",
                                            "Grid(Show/Hide)"], what="the Set up menu")
        desktop.key("Escape")

    def test_the_status_line_is_read_as_the_boards_description(self):
        self.assertIn("Arrow keys", self.board.description)
        with desktop.Events(DESCRIPTION_CHANGED) as events:
            self.start_from_the_keyboard()
            events.wait_for(lambda heard: ("Snake board", FIRST_STATUS) in heard,
                            what="the status line to be announced")
            # Once, though the line is drawn at every tick: a screen reader
            # would speak it again for every event.
            time.sleep(1.2)
            self.assertEqual([e for e in events.pump() if e[0] == "Snake board"], [("Snake board", FIRST_STATUS)])

    def test_started_and_steered_from_the_keyboard_alone(self):
        self.start_from_the_keyboard()
        # The new snake heads up, its two cells in one column: going on up
        # changes the picture in that column only, a turn reaches the next one.
        left, top, right, bottom = self.box_changed_by_left()
        self.assertGreater(right - left, TILE + 1, "the snake turned left")
        self.assertLessEqual(bottom - top, 2 * TILE + 2, "and went on in its row")

    def test_a_lone_alt_leaves_the_arrow_keys_to_the_snake(self):
        self.start_from_the_keyboard()
        left, _, right, _ = self.box_changed_by_left("alt")
        self.assertGreater(right - left, TILE + 1, "Left after a lone Alt turned the snake")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
