"""Snake as a blind player hears it with Orca: the status line when it
changes and not at every tick, pause and continue, and "failed!"."""
import sys
import time
import unittest

import screenreader as sr

PROGRAM = sys.argv.pop(1)
FIRST_STATUS = "Score:0 length:1 Prompt: Arrow keys:Control direction Enter:Pause/Continue"


def command(*keys):
    """Opens a menu or runs one of its commands; what the menus say is not
    this test's business."""
    for key in keys:
        sr.press(key)
        time.sleep(0.4)


class SnakeHeard(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        sr.require_screen_reader()

    def setUp(self):
        self.program = sr.Program(PROGRAM, "Greedy snake (Simple version)")

    def tearDown(self):
        self.program.stop()

    def test_status_pause_and_failure_are_heard(self):
        command("alt+g")
        sr.heard_after("s", FIRST_STATUS)
        # The line is drawn at every tick (500 ms) but said only when it changes.
        # Closing the menu has the window and the focused board read again,
        # description and all: that settles first.
        sr.quiet(1.0)
        since = sr.mark()
        time.sleep(1.6)
        self.assertNotIn("score", sr.heard_since(since).lower())

        sr.heard_after("Return", "Paused")
        sr.heard_after("Return", "Continued")
        command("alt+g")
        sr.heard_after("p", "Paused")
        command("alt+g")
        sr.heard_after("p", "Continued")

        # At full speed the snake runs up into the wall and fails.
        since = sr.mark()
        for _ in range(5):
            command("alt+s", "p")
        sr.wait_heard(since, "failed!", timeout=20, what="the snake running into the wall")

    def test_commands_say_what_they_did(self):
        command("alt+g")
        sr.heard_after("s", FIRST_STATUS)
        # A style chosen while paused sets the snake going again.
        sr.heard_after("Return", "Paused")
        command("alt+g", "y")
        sr.heard_after("2", "Continued")
        # Each speed command says the time a move now takes, the grid whether
        # it shows: heard while paused, so that the snake cannot reach the
        # wall however slowly the menus answer.
        sr.heard_after("Return", "Paused")
        command("alt+s")
        sr.heard_after("d", "600 ms")
        command("alt+s")
        sr.heard_after("p", "500 ms")
        command("alt+s")
        sr.heard_after("g", "grid hidden")
        command("alt+s")
        sr.heard_after("g", "grid shown")
        command("alt+s")
        sr.heard_after("d", "600 ms")
        command("alt+s")
        sr.heard_after("n", "500 ms")

        # Once failed nothing moves, whichever way Enter turns the timer.
        sr.heard_after("Return", "Continued")
        since = sr.mark()
        for _ in range(5):
            command("alt+s", "p")
        sr.wait_heard(since, "failed!", timeout=20, what="the snake running into the wall")
        for _ in range(2):
            heard = sr.heard_after("Return", "game over")
            self.assertFalse(sr.said(heard, "Continued") or sr.said(heard, "Paused"), heard)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
