"""StackfallSimp on a real desktop: the menus and the score line as a screen
reader reads them, a game started and played from the keyboard alone, and a
lone Alt that leaves the arrow keys to the piece."""
import sys
import time
import unittest

sys.path.insert(0, sys.argv.pop(2))
import desktop  # noqa: E402
import pyatspi  # noqa: E402

PROGRAM = sys.argv.pop(1)
TITLE = "Stackfall (Simple version of Stackfall)"
DESCRIPTION_CHANGED = "object:property-change:accessible-description"


class StackfallOnTheDesktop(unittest.TestCase):
    def setUp(self):
        self.program = desktop.PumpedProgram(PROGRAM, "StackfallSimp")
        self.window = self.program.window(TITLE)
        self.playfield = desktop.find(self.window, name="Playfield")

    def tearDown(self):
        self.program.stop()

    def start_from_the_keyboard(self):
        desktop.wait_until(lambda: "focused" in desktop.states(self.playfield), what="the playfield focused")
        desktop.key("alt+g")
        desktop.showing_menu(self.program, ["Start", "Resume", "Pause/Continue"], what="the Game menu")
        desktop.key("s")
        desktop.wait_until(lambda: self.playfield.description == "Score:0", what="the score line of a new game")

    def paused_picture(self):
        """Pauses the game and waits until the falling piece stands still."""
        desktop.key("Return")
        before = desktop.screenshot_of(self.playfield)
        # The tick is 500 ms: a paused game shows the same picture for longer.
        time.sleep(0.8)
        after = desktop.screenshot_of(self.playfield)
        self.assertIsNone(before.changed_box(after), "the game is paused")
        return after

    def test_menus_read_as_they_show(self):
        bar = desktop.find(self.window, role=pyatspi.ROLE_MENU_BAR)
        self.assertEqual([item.name for item in bar], ["Game", "Set up", "About", "Exit"])
        desktop.key("alt+s")
        desktop.showing_menu(self.program, ["Deceleration 100ms", "Speed 100ms", "Normal speed (500ms)",
                                            "Grid(Show/Hide)"], what="the Set up menu")
        desktop.key("Escape")

    def test_the_score_line_is_read_as_the_playfields_description(self):
        # Before the first game the playfield tells how it is played.
        self.assertIn("Left and Right", self.playfield.description)
        with desktop.Events(DESCRIPTION_CHANGED) as events:
            self.start_from_the_keyboard()
            events.wait_for(lambda heard: ("Playfield", "Score:0") in heard, what="the score line to be announced")
            # Once: a screen reader would speak it again for every event.
            time.sleep(1)
            self.assertEqual([e for e in events.pump() if e[0] == "Playfield"], [("Playfield", "Score:0")])

    def test_started_and_played_from_the_keyboard_alone(self):
        self.start_from_the_keyboard()
        still = self.paused_picture()
        desktop.key("Left")
        moved = desktop.screenshot_of(self.playfield)
        self.assertIsNotNone(still.changed_box(moved), "Left moves the piece")
        desktop.key("Right")
        self.assertIsNone(still.changed_box(desktop.screenshot_of(self.playfield)), "Right moves it back")
        desktop.key("Down")
        self.assertIsNotNone(still.changed_box(desktop.screenshot_of(self.playfield)), "Down moves it down")
        # Enter continues the game: the piece falls again.
        desktop.key("Return")
        desktop.wait_until(lambda: still.changed_box(desktop.screenshot_of(self.playfield)) is not None,
                           what="the piece to fall")

    def test_a_lone_alt_leaves_the_arrow_keys_to_the_piece(self):
        self.start_from_the_keyboard()
        still = self.paused_picture()
        desktop.key("alt")
        desktop.key("Left")
        self.assertIsNotNone(still.changed_box(desktop.screenshot_of(self.playfield)),
                             "Left after a lone Alt moves the piece")
        desktop.key("Right")
        self.assertIsNone(still.changed_box(desktop.screenshot_of(self.playfield)), "Right moves it back")
        # Alt with a letter still opens the menus.
        desktop.key("alt+g")
        desktop.showing_menu(self.program, ["Start", "Resume", "Pause/Continue"], what="the Game menu")
        desktop.key("Escape")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
