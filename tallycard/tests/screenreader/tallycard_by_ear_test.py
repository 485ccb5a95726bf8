"""A blind player of Tallycard: all it knows of the game is what Orca says, and
all it does is press keys. It reads the rules to learn what the cards count
for, deals with the Start Game button, works out an expression of the four
cards it heard that makes 24 (dealing again with F2 while it finds none),
types it and calculates, until it hears that it succeeded."""
import re
import subprocess
import sys
import time
import unittest

import screenreader as sr
from twenty_four import make_24

PROGRAM = sys.argv.pop(1)
RANKS = {"ace": 1, "two": 2, "three": 3, "four": 4, "five": 5, "six": 6, "seven": 7, "eight": 8, "nine": 9,
         "ten": 10, "jack": 11, "queen": 12, "king": 13}
# A card as heard, in words (see sr.words): its rank, then its suit.
CARD = re.compile(r"\b(" + "|".join(RANKS) + r") of (?:hearts|spades|diamonds|clubs)\b")
DEALS = 30


def court_rule(rules):
    """From the rules as heard: the ranks that count other than by their
    number (their initials, "JQKA"), and what they count for."""
    found = re.search(r"\b([jqka]+) counted as (\d+)\b", sr.words(rules))
    if not found:
        raise AssertionError(f"the rules did not say what the court cards count for: {rules!r}")
    initials, value = found.groups()
    return {rank: int(value) for rank in RANKS if rank[0] in initials}


def cards_heard(position, counts, timeout=10.0):
    """The values of the four cards dealt after `position`, left to right,
    once all four have been said."""
    end = time.monotonic() + timeout
    while True:
        heard = sr.heard_since(position)
        ranks = CARD.findall(sr.words(heard))
        if len(ranks) >= 4:
            return [counts.get(rank, RANKS[rank]) for rank in ranks[-4:]]
        if time.monotonic() > end:
            raise AssertionError(f"no four cards heard after the deal: {heard!r}")
        time.sleep(0.05)


class TallycardByEar(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        sr.require_screen_reader()

    def setUp(self):
        self.program = sr.Program(PROGRAM, "24 points card Game")

    def tearDown(self):
        self.program.stop()

    def test_answers_a_deal_by_ear(self):
        # The rules first, as a new player would; the window opens on its
        # Close button, which closes it again.
        rules = sr.heard_after("F1", "counted as", timeout=10)
        counts = court_rule(rules)
        self.assertTrue(sr.said(rules, sr.Role("Close", "button")), rules)
        sr.heard_after("space", "Enter mathematical expression")

        # To the deal button by Tab, then the deal.
        for _ in range(4):
            position = sr.press("Tab")
            time.sleep(0.3)
            sr.quiet()
            if sr.said(sr.heard_since(position), sr.Role("Start Game", "button")):
                break
        else:
            self.fail("Tab never reached the Start Game button")
        values = cards_heard(sr.press("space"), counts)

        for _ in range(DEALS):
            expression = make_24(values)
            if expression:
                break
            values = cards_heard(sr.press("F2"), counts)
        self.assertIsNotNone(expression, f"{DEALS} deals without a way to 24")

        # Typed straight after the deal: the caret is in the box.
        sr.quiet()
        subprocess.run(["xdotool", "type", "--delay", "60", expression], check=True)
        heard = sr.heard_after("Return", "Success")
        self.assertFalse(sr.said(heard, "wrong"), heard)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
