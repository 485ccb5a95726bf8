"""A program as a Wayland client, in a weston of its own: it starts without a
word on standard error, paints, its menus, About box and further window
work, every button of Qt's title bar leaves it alive (maximising a window
of fixed size used to end the program with a protocol error), a modal box
keeps the window under it from the pointer, its game can be played, and
closing the main window ends it with status 0, time after time.

    wayland_test.py <Exe> <program path> <wayland helpers dir> <desktop helpers dir>"""
import sys
import time
import unittest

EXE = sys.argv.pop(1)
PROGRAM = sys.argv.pop(1)
sys.path.insert(0, sys.argv.pop(1))
sys.path.insert(0, sys.argv.pop(1))
import desktop  # noqa: E402
import pyatspi  # noqa: E402
import wayland  # noqa: E402
from playing import lighting_solution  # noqa: E402

# Title of the main window, the menus that open a submenu, the About entry.
PROGRAMS = {
    "Snake": ("Greedy snake (Simple version)", ["Game", "Set up"], "About"),
    "Slider": ("Slider", ["Game", "Solution"], "About"),
    "StackfallSimp": ("Stackfall (Simple version of Stackfall)", ["Game", "Set up"], "About"),
    "Tallycard": ("24 points card Game(Stand-alone)", [], "About(A)"),
    "Lighting": ("Lighting Grid Game", [], "About"),
}
TITLE, SUBMENUS, ABOUT = PROGRAMS[EXE]
ABOUT_TITLE = "About"
# How many times in a row a closed program must end by itself.
CLOSES = 8


def distinct_colours(pixels):
    return len({pixels[i:i + 3] for i in range(0, len(pixels), 3)})


class OnWayland(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.session = wayland.Session()

    @classmethod
    def tearDownClass(cls):
        cls.session.stop()

    def start(self):
        program = wayland.Program(self.session, PROGRAM)
        self.addCleanup(program.stop)
        view = program.toplevel(TITLE)
        return program, view

    def accessible_window(self, program, title):
        def find():
            desktop.pump()
            for app in desktop.pyatspi.Registry.getDesktop(0):
                try:
                    if app is None or app.get_process_id() != program.pid:
                        continue
                    for window in app:
                        if window is not None and window.name == title and "showing" in desktop.states(window):
                            return window
                except Exception:
                    pass
            return None
        return wayland.wait_until(find, timeout=20, what=f"the window {title!r} to reach the screen reader")

    def click_control(self, view, control):
        """Clicks the middle of a control of the window the view shows. A
        Wayland client knows no place on the screen: a screen reader has its
        controls where they are in the window, which the view places."""
        x, y, width, height = desktop.extents(control)
        left, top, _, _ = view.inside()
        self.session.click(left + x + width // 2, top + y + height // 2)

    def close_main_window(self, program, view):
        self.session.click(*self.session.title_button(view, "close"))
        if EXE == "Tallycard":
            # The close question, answered from the keyboard: OK is its default.
            wayland.wait_until(lambda: any(v.title == "Question" for v in self.session.views(program.pid)),
                               what="the close question")
            self.session.key("Return")

    def title_buttons_leave_it_alive(self, program, title):
        """Maximises the window with Qt's title bar, clicks into it, and
        checks that it is back at its own size and the program alive."""
        view = program.toplevel(title)
        self.session.click(*self.session.title_button(view, "maximise"))
        time.sleep(0.5)
        # A click into the window makes it commit again: a client that kept
        # its size in the maximised state is cut off by then.
        left, top, _, _ = view.inside()
        self.session.click(left + 2, top + 2)
        after = wayland.wait_until(lambda: next((v for v in self.session.views(program.pid) if v.title == title
                                                 and v.size == view.size), None),
                                   what=f"{title!r} back at its own size")
        self.assertTrue(program.alive(), program.stderr())
        return after

    def test_a_session_from_start_to_close(self):
        program, view = self.start()
        self.assertEqual(view.app_id, f"org.example.games.{EXE}")
        self.assertGreater(distinct_colours(self.session.client_pixels(view)), 2, "the window painted")
        window = self.accessible_window(program, TITLE)
        bar = desktop.find(window, role=pyatspi.ROLE_MENU_BAR)

        with self.subTest("menus"):
            for name in SUBMENUS:
                self.click_control(view, desktop.find(bar, name=name))
                wayland.wait_until(program.popups, what=f"the {name} menu")
                self.session.key("Escape")
                wayland.wait_until(lambda: not program.popups(), what=f"the {name} menu to close")

        with self.subTest("About, modal"):
            self.click_control(view, desktop.find(bar, name=ABOUT))
            about = program.toplevel(ABOUT_TITLE)
            # The compositor gives the window under the box the keyboard when
            # it is clicked, and it repaints for that: its controls, not its
            # pixels, show whether the click reached it.
            def controls():
                return [(a.name, desktop.states(a))
                        for a in desktop.find_all(window, role=pyatspi.ROLE_PUSH_BUTTON)]
            under = controls()
            # Lighting's first panel, or a place in the others' windows.
            self.session.click(view.left + 40, view.top + 90)
            time.sleep(0.5)
            self.assertEqual(controls(), under, "the window under the box took the click")
            program.toplevel(ABOUT_TITLE)
            about = self.title_buttons_leave_it_alive(program, ABOUT_TITLE)
            self.session.click(*self.session.title_button(about, "close"))
            program.gone(ABOUT_TITLE)

        with self.subTest("play"):
            # The keyboard back to the main window, as a player gives it:
            # a click on its title bar.
            left, top, _, bottom = self.session.title_bar(view)
            self.session.click(left + 57, (top + bottom) // 2)
            getattr(self, "play_" + EXE)(program, view, window)

        with self.subTest("maximise the main window"):
            view = self.title_buttons_leave_it_alive(program, TITLE)

        self.close_main_window(program, view)
        self.assertEqual(program.wait_end(10), 0)
        self.assertEqual(program.stderr(), "")

    def play_Snake(self, program, view, window):
        board = desktop.find(window, name="Snake board")
        before = board.description
        self.session.key("alt+g")
        wayland.wait_until(program.popups, what="the Game menu")
        self.session.key("s")
        wayland.wait_until(lambda: board.description != before, what="a game to start")

    def play_StackfallSimp(self, program, view, window):
        before = self.session.client_pixels(view)
        self.session.key("alt+g")
        wayland.wait_until(program.popups, what="the Game menu")
        self.session.key("s")
        wayland.wait_until(lambda: self.session.client_pixels(view) != before, what="a piece to fall")

    def play_Slider(self, program, view, window):
        # Solved with the progress window on, through to the first replay step.
        self.session.key("ctrl+n")
        self.session.key("ctrl+s")
        program.toplevel("Solving...")
        self.title_buttons_leave_it_alive(program, "Solving...")
        solved = self.session.client_pixels(program.toplevel(TITLE))
        wayland.wait_until(lambda: self.session.client_pixels(program.toplevel(TITLE)) != solved, timeout=30,
                           what="the first replay step")
        # The compositor may have put it over the main window's title bar.
        self.session.click(*self.session.title_button(program.toplevel("Solving..."), "close"))
        program.gone("Solving...")
        self.assertTrue(program.alive())

    def play_Tallycard(self, program, view, window):
        self.session.key("F1")
        program.toplevel("Rules of the game")
        # Again while it is open: to the front where the compositor lets a
        # client ask for that (weston 10 does not), and no complaint where not.
        self.session.key("F1")
        self.title_buttons_leave_it_alive(program, "Rules of the game")
        rules = program.toplevel("Rules of the game")
        self.session.click(*self.session.title_button(rules, "close"))
        program.gone("Rules of the game")
        self.click_control(view, desktop.find(window, role=pyatspi.ROLE_PUSH_BUTTON, name="Start Game"))
        wayland.wait_until(lambda: "Face-down card" not in
                           [c.name for c in desktop.find_all(window, role=pyatspi.ROLE_IMAGE)],
                           what="the cards to be dealt")
        self.click_control(view, desktop.find(window, role=pyatspi.ROLE_TEXT))
        self.session.key("1", "plus", "2")
        self.click_control(view, desktop.find(window, role=pyatspi.ROLE_PUSH_BUTTON, name="Calculate"))
        # The numbers typed are not the dealt cards (or make 3): a verdict either way.
        box = wayland.wait_until(lambda: next((v for v in self.session.views(program.pid)
                                               if v.role == "xdg_toplevel" and v.title != TITLE), None),
                                 what="the verdict")
        self.session.key("Return")
        program.gone(box.title)

    def play_Lighting(self, program, view, window):
        panels = {int(b.name.split()[1].rstrip(",")): b
                  for b in desktop.find_all(window, role=pyatspi.ROLE_PUSH_BUTTON)
                  if b.name.startswith("Panel ")}
        for n in lighting_solution():
            was = "checked" in desktop.states(panels[n])
            self.click_control(view, panels[n])
            wayland.wait_until(lambda: ("checked" in desktop.states(panels[n])) != was, what=f"panel {n} to switch")
        box = wayland.wait_until(lambda: next((v for v in self.session.views(program.pid)
                                               if v.role == "xdg_toplevel" and v.title != TITLE), None),
                                 what="the win message")
        self.assertTrue(all("checked" in desktop.states(p) for p in panels.values()))
        self.session.key("Return")
        program.gone(box.title)

    def test_minimising_leaves_it_alive(self):
        program, view = self.start()
        self.session.click(*self.session.title_button(view, "minimise"))
        time.sleep(1)
        self.assertTrue(program.alive(), program.stderr())
        self.assertEqual(program.stderr(), "")

    def test_closing_ends_the_program_every_time(self):
        for attempt in range(CLOSES):
            with self.subTest(attempt=attempt):
                program, view = self.start()
                # Painted and taking input, as a player finds it.
                self.session.xdotool("mousemove", str(view.left + 20), str(view.top + 60))
                self.close_main_window(program, view)
                self.assertEqual(program.wait_end(10), 0, program.stderr())
                self.assertEqual(program.stderr(), "")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
