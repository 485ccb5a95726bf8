"""StackfallSimp as a blind player hears it with Orca: the score line when it
changes and not at every tick, pause and continue, and "Fail!"."""
import sys
import time
import unittest

import screenreader as sr

PROGRAM = sys.argv.pop(1)


def command(*keys):
    """Opens a menu or runs one of its commands; what the menus say is not
    this test's business."""
    for key in keys:
        sr.press(key)
        time.sleep(0.4)


class StackfallHeard(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        sr.require_screen_reader()

    def setUp(self):
        self.program = sr.Program(PROGRAM, "Stackfall (Simple version of Stackfall)")

    def tearDown(self):
        self.program.stop()

    def test_score_pause_and_failure_are_heard(self):
        command("alt+g")
        sr.heard_after("s", "Score:0")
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

        # At full speed the pieces pile up in the middle until one has no room.
        since = sr.mark()
        for _ in range(5):
            command("alt+s", "p")
        sr.wait_heard(since, "Fail!", timeout=30, what="the pile reaching the top")

    def test_resume_says_the_field_was_emptied(self):
        command("alt+g")
        sr.heard_after("s", "Score:0")
        command("alt+g")
        sr.heard_after("r", "field emptied")
        # Resume also sets a paused game going again.
        sr.heard_after("Return", "Paused")
        command("alt+g")
        sr.heard_after("r", sr.InOrder("field emptied", "Continued"))


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
