"""Lighting on a real desktop: the panels as a screen reader sees them, a
win played through their press actions alone, and play from the keyboard."""
import sys
import unittest

sys.path.insert(0, sys.argv.pop(2))
import desktop  # noqa: E402
import pyatspi  # noqa: E402

PROGRAM = sys.argv.pop(1)


def solution():
    """The panels to press once each to turn an all-white grid all black,
    found by elimination over GF(2)."""
    rows = []
    for cell in range(25):
        r, c = divmod(cell, 5)
        mask = 0
        for dr, dc in ((0, 0), (1, 0), (-1, 0), (0, 1), (0, -1)):
            if 0 <= r + dr < 5 and 0 <= c + dc < 5:
                mask |= 1 << ((r + dr) * 5 + c + dc)
        rows.append(mask)
    # Column j of the system is the effect of pressing panel j; the row
    # vectors here are symmetric, so the matrix is its own transpose.
    equations = [(rows[i], 1) for i in range(25)]
    pivots = []
    for bit in range(25):
        pivot = next((k for k in range(len(pivots), 25) if equations[k][0] >> bit & 1), None)
        if pivot is None:
            continue
        row = len(pivots)
        equations[row], equations[pivot] = equations[pivot], equations[row]
        for k in range(25):
            if k != row and equations[k][0] >> bit & 1:
                equations[k] = (equations[k][0] ^ equations[row][0], equations[k][1] ^ equations[row][1])
        pivots.append(bit)
    presses = 0
    for row, bit in enumerate(pivots):
        if equations[row][1]:
            presses |= 1 << bit
    return [cell + 1 for cell in range(25) if presses >> cell & 1]


class LightingOnTheDesktop(unittest.TestCase):
    def setUp(self):
        self.program = desktop.Program(PROGRAM, "Lighting")
        self.window = self.program.window("Lighting Grid Game")

    def tearDown(self):
        self.program.stop()

    def panels(self):
        found = {}
        for button in desktop.find_all(self.window, role=pyatspi.ROLE_PUSH_BUTTON):
            if button.name.startswith("Panel "):
                found[int(button.name.split()[1].rstrip(","))] = button
        return found

    def black(self):
        return {n for n, p in self.panels().items() if "checked" in desktop.states(p)}

    def test_panels_are_focusable_buttons_named_by_place(self):
        panels = self.panels()
        self.assertEqual(sorted(panels), list(range(1, 26)))
        self.assertEqual(panels[7].name, "Panel 7, row 2, column 2")
        for panel in panels.values():
            self.assertIn("focusable", desktop.states(panel))
            self.assertNotIn("checked", desktop.states(panel))

    def test_a_win_through_press_actions_alone(self):
        presses = solution()
        panels = self.panels()
        for n in presses:
            desktop.do_action(panels[n], "Press")
        box = desktop.wait_until(
            lambda: next((w for w in self.program.windows() if desktop.find_all(w, name="You win!")
                          or "You win!" in [desktop.text_of(a)
                                            for a in desktop.find_all(w, role=pyatspi.ROLE_LABEL)]),
                         None), what="the win message")
        self.assertEqual(self.black(), set(range(1, 26)))
        desktop.do_action(desktop.find(box, role=pyatspi.ROLE_PUSH_BUTTON, name="OK"), "Press")
        desktop.wait_until(lambda: box not in self.program.windows() or
                           "showing" not in desktop.states(box), what="the message to close")

    def test_play_from_the_keyboard(self):
        # The first panel has the focus when the window opens.
        desktop.wait_until(lambda: "focused" in desktop.states(self.panels()[1]), what="panel 1 focused")
        desktop.key("Right", "Down", "space")
        desktop.wait_until(lambda: self.black() == {2, 6, 7, 8, 12}, what="panel 7 and its neighbours black")
        desktop.key("Tab", "space")
        desktop.wait_until(lambda: self.black() == {2, 6, 7, 8, 12} ^ {3, 7, 8, 9, 13},
                           what="panel 8 and its neighbours switched")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
