"""Tallycard on a real desktop: the main menu's keys work from the rules
window, Enter presses the button that has the focus, text composed with dead
keys passes the key filter, and a game played through a screen reader alone."""
import sys
import unittest

import pyatspi

sys.path.insert(0, sys.argv.pop(2))
import desktop  # noqa: E402

PROGRAM = sys.argv.pop(1)

# The refused-key warning as a screen reader finds it: the box shows it in
# Chinese, which an English voice cannot say, and gives the reader English.
WARNING = "System notice. Please enter valid characters!"
RANKS = {"Ace": 1, "Two": 2, "Three": 3, "Four": 4, "Five": 5, "Six": 6, "Seven": 7, "Eight": 8, "Nine": 9,
         "Ten": 10, "Jack": 1, "Queen": 1, "King": 1}
SUITS = {"hearts", "spades", "diamonds", "clubs"}


class TallycardOnTheDesktop(unittest.TestCase):
    def setUp(self):
        self.program = desktop.Program(PROGRAM, "Tallycard")
        self.table = desktop.wait_until(lambda: next(
            (w for w in self.program.windows() if desktop.find_all(w, name="Calculate")), None),
            what="the card table")
        # Keys go to the window that has the focus: wait until the table has it.
        desktop.wait_until(lambda: "active" in desktop.states(self.table), what="the card table to be active")

    def tearDown(self):
        self.program.stop()
        desktop.keyboard_layout("us")

    def cards(self):
        """The cards left to right, as a screen reader finds them."""
        found = {}
        for card in desktop.find_all(self.table, role=pyatspi.ROLE_IMAGE):
            place = card.description.split(",")[0]
            if place.startswith("Card ") and place.endswith(" from the left"):
                found[int(place.split()[1])] = card
        self.assertEqual(sorted(found), [1, 2, 3, 4])
        return [found[i] for i in range(1, 5)]

    def card_names(self):
        return [card.name for card in self.cards()]

    def dealt(self):
        return "Face-down card" not in self.card_names()

    def box(self):
        return desktop.find(self.table, role=pyatspi.ROLE_TEXT)

    def test_main_menu_keys_work_from_the_rules_window(self):
        self.assertEqual(self.card_names(), ["Face-down card"] * 4)
        desktop.key("F1")
        rules = self.program.window("Rules of the game")
        desktop.wait_until(lambda: "active" in desktop.states(rules), what="the rules window to be active")
        desktop.key("F2")
        desktop.wait_until(self.dealt, what="the cards to be dealt")
        self.assertIn("active", desktop.states(rules))

    def test_enter_presses_the_focused_button(self):
        desktop.key("F2")
        desktop.wait_until(self.dealt, what="the cards to be dealt")
        calculate = desktop.find(self.table, role=pyatspi.ROLE_PUSH_BUTTON, name="Calculate")
        for _ in range(8):
            if "focused" in desktop.states(calculate):
                break
            desktop.key("Tab")
        self.assertIn("focused", desktop.states(calculate))
        desktop.key("Return")
        box = desktop.message_box(self.program, "Please enter a mathematical expression!")
        desktop.close_box(self.program, box)

    def test_dead_keys_and_characters_beyond_the_bmp_pass_the_key_filter(self):
        desktop.keyboard_layout("de")
        desktop.key("F2")
        desktop.wait_until(self.dealt, what="the cards to be dealt")
        box = self.box()
        for what, keys in (("a circumflex", ["dead_circumflex", "space"]), ("an e acute", ["dead_acute", "e"])):
            with self.subTest(what):
                desktop.key(*keys)
                desktop.close_box(self.program, desktop.message_box(self.program, WARNING))
                self.assertEqual(desktop.text_of(box), "")

        # An emoji is one character, so one warning. A second one would open
        # before the digit typed after it could reach the box.
        desktop.bind_key("U1F600")
        desktop.key("U1F600")
        desktop.close_box(self.program, desktop.message_box(self.program, WARNING))
        desktop.key("1")
        desktop.wait_until(lambda: desktop.text_of(box) == "1", what="the digit in the box")
        self.assertFalse([w for w in self.program.windows() if "showing" in desktop.states(w)
                          and WARNING in desktop.labels_of(w)])

    def test_cards_box_and_counter_as_a_screen_reader_finds_them(self):
        box = self.box()
        captions = desktop.relation_targets(box, pyatspi.RELATION_LABELLED_BY)
        self.assertEqual([c.name for c in captions], ["Enter mathematical expression:"])
        self.assertEqual([t.name for t in desktop.relation_targets(captions[0], pyatspi.RELATION_LABEL_FOR)],
                         [box.name])
        self.assertEqual(box.name, "Enter mathematical expression:")

        caption = desktop.find(self.table, role=pyatspi.ROLE_LABEL, name="Use time(s):")
        counters = desktop.relation_targets(caption, pyatspi.RELATION_LABEL_FOR)
        self.assertEqual(len(counters), 1)
        counter = counters[0]
        self.assertEqual(desktop.text_of(counter), "0")
        self.assertEqual([c.name for c in desktop.relation_targets(counter, pyatspi.RELATION_LABELLED_BY)],
                         ["Use time(s):"])

        desktop.key("F2")
        desktop.wait_until(self.dealt, what="the cards to be dealt")
        for card in self.cards():
            rank, of, suit = card.name.split()
            self.assertIn(rank, RANKS)
            self.assertEqual(of, "of")
            self.assertIn(suit, SUITS)
            self.assertTrue(card.description.endswith(f", counts as {RANKS[rank]}"), card.description)
        desktop.wait_until(lambda: desktop.text_of(counter) not in ("", "0"), what="the counter to count")
        self.assertGreaterEqual(int(desktop.text_of(counter)), 1)

    def test_a_game_through_the_screen_reader_alone(self):
        desktop.do_action(desktop.find(self.table, role=pyatspi.ROLE_PUSH_BUTTON, name="Start Game"), "Press")
        desktop.wait_until(self.dealt, what="the cards to be dealt")
        values = [RANKS[name.split()[0]] for name in self.card_names()]
        expression = "+".join(str(v) for v in values)
        box = self.box()
        box.queryEditableText().insertText(0, expression, len(expression))
        desktop.wait_until(lambda: desktop.text_of(box) == expression, what="the expression in the box")

        # The press answers while the verdict is still open.
        desktop.do_action(desktop.find(self.table, role=pyatspi.ROLE_PUSH_BUTTON, name="Calculate"), "Press")
        total = sum(values)
        verdict = "Success!" if total == 24 else f"The expression you entered the calculation results{total}!"
        desktop.close_box(self.program, desktop.message_box(self.program, verdict))
        self.assertEqual(desktop.text_of(box), "" if total == 24 else expression)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
