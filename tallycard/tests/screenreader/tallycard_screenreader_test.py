"""What a blind player hears in Tallycard: every deal with its four cards,
the expression box by its caption with the whole expression, the seconds on
demand, and the verdict, followed by the new deal after a success; the
refused-key warning in words an English voice can say; the rules, whole when
they open and line by line with the arrows."""
import re
import subprocess
import sys
import unittest

import screenreader as sr
from twenty_four import make_24

PROGRAM = sys.argv.pop(1)

RANKS = {"Ace": 1, "Two": 2, "Three": 3, "Four": 4, "Five": 5, "Six": 6, "Seven": 7, "Eight": 8, "Nine": 9,
         "Ten": 10, "Jack": 1, "Queen": 1, "King": 1}
# Chinese characters, which an English voice cannot say.
HAN = re.compile(r"[\u4e00-\u9fff]")
# Matched in the words heard (see sr.words).
DEALT = re.compile(r"cards dealt (\w+) of \w+ (\w+) of \w+ (\w+) of \w+ (\w+) of \w+")


def cards_heard(text):
    found = DEALT.search(sr.words(text))
    if not found:
        raise AssertionError(f"no deal heard in {text!r}")
    return [RANKS[rank.capitalize()] for rank in found.groups()]


def ends_in_a_number(expression):
    """A last character every voice says alike, where a deal allows one."""
    return expression[-1].isdigit()


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "60", text], check=True)
    sr.quiet()


def read_to_the_end(expression, then):
    """What the box's text must end in when heard whole: its last number, or
    its closing parenthesis, right before `then` (a pattern)."""
    last = re.search(r"(\d+)$", expression)
    return re.compile((re.escape(last.group(1)) if last else r"(\)|right paren)") + r"\W*" + then)


class TallycardHeard(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        sr.require_screen_reader()

    def test_deals_box_counter_and_verdict(self):
        with sr.Program(PROGRAM, "24 points card Game"):
            # F2 deals; the cards are heard left to right by rank and suit.
            for _ in range(20):
                values = cards_heard(sr.heard_after("F2", "Cards dealt"))
                expression = make_24(values, prefer=ends_in_a_number)
                if expression:
                    break
            self.assertIsNotNone(expression, "twenty deals without a way to 24")

            # A key the box refuses: its warning, shown in Chinese, is heard in
            # English, and OK goes back to the box.
            heard = sr.heard_after("a", "Please enter valid characters")
            self.assertNotRegex(heard, HAN, "Chinese sent to an English voice")
            sr.heard_after("Return", "Enter mathematical expression")

            # The whole expression is read back, down to its last character,
            # with the box's caption.
            type_text(expression)
            sr.heard_after("Tab", sr.Role("Calculate", "button"))
            heard = sr.heard_after("shift+Tab", "Enter mathematical expression")
            self.assertRegex(heard, read_to_the_end(expression, "selected"))
            # Unselected, as the player reads the line back with the screen reader's key for it.
            sr.press("End")
            heard = sr.heard_after("KP_Up", re.compile(re.escape(expression[:-1])))
            self.assertRegex(heard, read_to_the_end(expression, "$"))
            # The counter, on demand: the screen reader's where-am-I.
            heard = sr.heard_after("KP_Enter", "Use time(s):")
            self.assertRegex(sr.words(heard), r"use time s \d+")

            # Calculate: the verdict with its caption, and closing it deals anew.
            sr.heard_after("Return", sr.InOrder("Correct", "Success!"))
            values = cards_heard(sr.heard_after("Return", "Cards dealt"))
            self.assertEqual(len(values), 4)

            # The Start Game button deals too, and is renamed Resume as it
            # does; what is typed next goes into the box, where Enter
            # calculates it, instead of pressing the button again.
            sr.heard_after("Tab", "Calculate")
            sr.heard_after("Tab", sr.Role("Start Game", "button"))
            position = sr.press("space")
            cards_heard(sr.wait_heard(position, "Cards dealt"))
            sr.wait_heard(position, "Resume", what="the button's new name")
            sr.press("7")
            heard = sr.heard_after("Return", "Error")
            self.assertFalse(sr.said(heard, "Cards dealt"), heard)

    def test_rules_are_read_on_opening_and_line_by_line(self):
        with sr.Program(PROGRAM, "24 points card Game"):
            # Whole, down to the last line, as the window opens on its Close button.
            sr.heard_after("F1", sr.InOrder(sr.Role("Close", "button"), "send four cards", "JQKA counted as 1",
                                            "Congratulations"), timeout=10)
            # Then line by line in the text, with the arrow keys.
            sr.heard_after("Tab", "the system will send four cards")
            sr.heard_after("Down", "Require the user to use the number of poker shows")
            sr.heard_after("Down", "JQKA counted as 1")
            sr.heard_after("Up", "Require the user to use the number of poker shows")


if __name__ == "__main__":
    unittest.main()
