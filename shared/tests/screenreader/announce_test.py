"""News given through the toolkit's announcement is said at once, as its
bare text, in the order given, and leaves the keyboard focus where it was."""
import re
import sys
import unittest

import screenreader as sr

PROGRAM = sys.argv.pop(1)


class Announcements(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        sr.require_screen_reader()

    def test_news_is_said_without_moving_the_focus(self):
        with sr.Program(PROGRAM, "Go push button"):
            heard = sr.heard_after("a", "Score: 1")
            self.assertNotIn("notification", heard.lower())
            self.assertNotIn("status bar", heard.lower())
            sr.heard_after("a", "Score: 2")
            # Both pieces of one pass in one utterance, in order.
            sr.heard_after("b", re.compile(r"Score: 3\.? Fail!"))
            # Space still reaches the button: the focus never moved.
            sr.heard_after("space", "Went")


if __name__ == "__main__":
    unittest.main()
