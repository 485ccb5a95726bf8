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
        with sr.Program(PROGRAM, sr.Role("Go", "button")):
            # The window's first news too, which the screen reader was once
            # given twice.
            self.assert_heard_bare("a", "Score: 1")
            # Both pieces of one pass together, in order.
            self.assert_heard_bare("b", "Score: 2. Fail!")
            # Space still reaches the button: the focus never moved.
            sr.heard_after("space", "Went")

    def assert_heard_bare(self, key, news):
        """After `key`, `news` is heard once, as its text alone: neither as a
        notification nor inside a status bar."""
        position = sr.press(key)
        sr.wait_heard(position, news, what=f"after {key}")
        sr.quiet()
        heard = sr.heard_since(position)
        for role_words in ("notification", "status bar"):
            self.assertNotIn(role_words, heard.lower())
        self.assertEqual(len(re.findall(r"Score", heard)), 1, heard)


if __name__ == "__main__":
    unittest.main()
