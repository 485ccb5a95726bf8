"""A program under a full desktop's compositor (GNOME's or KDE's), as a
player meets it there: it starts as a native Wayland client with its app id,
paints its whole window (no part of it under a title bar), its menus,
About box and further windows work, the compositor's maximise, minimise and
close leave it alive and whole, a modal box keeps the window under it from
the pointer, its game can be played, and closing the main window ends it
with status 0 and nothing on standard error.

    compositor_test.py <gnome|kde> <Exe> <program path> <compositor helpers dir> <desktop helpers dir>"""
import importlib
import sys
import time
import unittest

DESKTOP = sys.argv.pop(1)
EXE = sys.argv.pop(1)
PROGRAM = sys.argv.pop(1)
sys.path.insert(0, sys.argv.pop(1))
sys.path.insert(0, sys.argv.pop(1))
import compositor  # noqa: E402
import desktop  # noqa: E402
import pyatspi  # noqa: E402
import wayland  # noqa: E402

compositors = importlib.import_module(DESKTOP)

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
PROGRESS_TITLE = "Solving..."
# How many times in a row a closed program must end by itself.
CLOSES = 3


def distinct_colours(pixels):
    return len({pixels[i:i + 3] for i in range(0, len(pixels), 3)})


def overlap(a, b):
    """Whether two boxes (left, top, right, bottom) share a pixel."""
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


class UnderCompositor(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.session = compositors.Session()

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

    def content(self, view, window):
        """The screen box of what the program draws in a window."""
        return self.session.content_box(view, desktop.extents(window)[2:])

    def click_control(self, view, window, control):
        """Clicks the middle of a control. A Wayland client knows no place on
        the screen: a screen reader has its controls where they are in the
        window, which the compositor's view places."""
        left, top, _, _ = self.content(view, window)
        x, y, width, height = desktop.extents(control)
        self.session.click(left + x + width // 2, top + y + height // 2)

    def assert_whole(self, program, view, window):
        """Every control of the window lies inside what the program shows of
        it: nothing is cut by a title bar or by the screen's edge."""
        box = self.content(view, window)
        self.assertTrue(0 <= box[0] and 0 <= box[1] and box[2] <= compositor.OUTPUT[0]
                        and box[3] <= compositor.OUTPUT[1], f"{view} off the screen")
        self.assertEqual(view.client_box[3], max(view.client_box[3], box[3]))
        width, height = box[2] - box[0], box[3] - box[1]
        for control in desktop.find_all(window):
            try:
                if "showing" not in desktop.states(control):
                    continue
                x, y, w, h = desktop.extents(control)
            except Exception:
                continue
            if w > 0 and h > 0:
                self.assertTrue(0 <= x and 0 <= y and x + w <= width and y + h <= height,
                                f"{control.name!r} ({x},{y} {w}x{h}) lies outside the window's {width}x{height}")
        self.assertGreater(distinct_colours(self.session.pixels(*box)), 2, f"{view} painted")
        # The lowest pixel rows of the content are the program's, not a
        # title bar's or border's: they change with what the program draws.
        return box

    def maximise_leaves_it_alive(self, program, title):
        """Maximises the window from the compositor, clicks into it, and checks
        that it is back at its own size (or never left it), whole, and the
        program alive."""
        view = program.toplevel(title)
        self.session.window_command(view, "maximise")
        time.sleep(0.5)
        # A click into the window makes it commit again: a client that kept
        # its size in the maximised state is cut off by then.
        self.session.click(view.client_box[0] + 4, view.client_box[3] - 4)
        after = wayland.wait_until(lambda: next((v for v in self.session.views(program.pid) if v.title == title
                                                 and v.size == view.size), None),
                                   what=f"{title!r} back at its own size")
        self.assertTrue(program.alive(), program.stderr())
        return after

    def close_main_window(self, program, view):
        self.session.window_command(view, "close")
        if EXE == "Tallycard":
            # The close question, answered from the keyboard: OK is its default.
            wayland.wait_until(lambda: any(v.title == "Question" for v in self.session.views(program.pid)),
                               what="the close question")
            self.session.key("Return")

    def test_a_session_from_start_to_close(self):
        program, view = self.start()
        self.assertEqual(view.app_id, f"org.example.games.{EXE}")
        window = self.accessible_window(program, TITLE)
        self.assert_whole(program, view, window)
        bar = desktop.find(window, role=pyatspi.ROLE_MENU_BAR)

        with self.subTest("menus"):
            for name in SUBMENUS:
                self.click_control(view, window, desktop.find(bar, name=name))
                wayland.wait_until(program.popups, what=f"the {name} menu")
                self.session.key("Escape")
                wayland.wait_until(lambda: not program.popups(), what=f"the {name} menu to close")

        with self.subTest("About, modal"):
            self.click_control(view, window, desktop.find(bar, name=ABOUT))
            program.toplevel(ABOUT_TITLE)
            self.assert_whole(program, program.toplevel(ABOUT_TITLE), self.accessible_window(program, ABOUT_TITLE))

            # What a click would change: a control's own state. Which window
            # has the keyboard is the compositor's to say (mutter 43 gives it
            # to the window clicked, box or no box).
            def controls():
                return [(a.name, desktop.states(a) - {"focused", "active"})
                        for a in desktop.find_all(window, role=pyatspi.ROLE_PUSH_BUTTON)]
            under = controls()
            # Lighting's first panel, or a place in the others' windows.
            left, top, _, _ = self.content(view, window)
            self.session.click(left + 40, top + 60)
            time.sleep(0.5)
            self.assertEqual(controls(), under, "the window under the box took the click")
            program.toplevel(ABOUT_TITLE)
            about = self.maximise_leaves_it_alive(program, ABOUT_TITLE)
            self.session.window_command(about, "close")
            program.gone(ABOUT_TITLE)

        with self.subTest("play"):
            # The keyboard back to the main window, as the compositor gives
            # it: a click on a title bar that the program draws itself
            # starts a move there.
            self.session.window_command(view, "activate")
            getattr(self, "play_" + EXE)(program, view, window)

        with self.subTest("maximise the main window"):
            view = self.maximise_leaves_it_alive(program, TITLE)
            self.assert_whole(program, view, window)

        self.close_main_window(program, view)
        self.assertEqual(program.wait_end(10), 0)
        self.assertEqual(program.stderr(), "")

    def content_pixels(self, program, window):
        return self.session.pixels(*self.content(program.toplevel(TITLE), window))

    def play_Snake(self, program, view, window):
        board = desktop.find(window, name="Snake board")
        before = board.description
        self.session.key("alt+g")
        wayland.wait_until(program.popups, what="the Game menu")
        self.session.key("s")
        wayland.wait_until(lambda: board.description != before, what="a game to start")

    def play_StackfallSimp(self, program, view, window):
        before = self.content_pixels(program, window)
        self.session.key("alt+g")
        wayland.wait_until(program.popups, what="the Game menu")
        self.session.key("s")
        wayland.wait_until(lambda: self.content_pixels(program, window) != before, what="a piece to fall")

    def play_Slider(self, program, view, window):
        # Solved with the progress window on, through to the first replay step.
        self.session.key("ctrl+n")
        self.session.key("ctrl+s")
        progress = program.toplevel(PROGRESS_TITLE)
        self.assert_whole(program, progress, self.accessible_window(program, PROGRESS_TITLE))
        # A Wayland client cannot place it beside the puzzle window: it is
        # the puzzle window's own, which the compositor keeps above it when
        # the puzzle window takes the keyboard.
        self.session.window_command(program.toplevel(TITLE), "activate")
        order = [v.title for v in self.session.views(program.pid) if v.role == "xdg_toplevel"]
        self.assertLess(order.index(PROGRESS_TITLE), order.index(TITLE), f"stacking, top first: {order}")
        self.maximise_leaves_it_alive(program, PROGRESS_TITLE)
        solved = self.content_pixels(program, window)
        wayland.wait_until(lambda: self.content_pixels(program, window) != solved, timeout=30,
                           what="the first replay step")
        self.session.window_command(program.toplevel(PROGRESS_TITLE), "close")
        program.gone(PROGRESS_TITLE)
        self.assertTrue(program.alive())

    def play_Tallycard(self, program, view, window):
        self.session.key("F1")
        program.toplevel("Rules of the game")
        # Again while it is open: to the front where the compositor lets a
        # client ask for that, and no complaint where not.
        self.session.key("F1")
        self.maximise_leaves_it_alive(program, "Rules of the game")
        self.session.window_command(program.toplevel("Rules of the game"), "close")
        program.gone("Rules of the game")
        self.click_control(view, window, desktop.find(window, role=pyatspi.ROLE_PUSH_BUTTON, name="Start Game"))
        wayland.wait_until(lambda: "Face-down card" not in [c.name for c in desktop.find_all(window, role=pyatspi.ROLE_IMAGE)],
                           what="the cards to be dealt")
        self.click_control(view, window, desktop.find(window, role=pyatspi.ROLE_TEXT))
        self.session.key("1", "plus", "2")
        self.click_control(view, window, desktop.find(window, role=pyatspi.ROLE_PUSH_BUTTON, name="Calculate"))
        # The numbers typed are not the dealt cards (or make 3): a verdict either way.
        box = wayland.wait_until(lambda: next((v for v in self.session.views(program.pid)
                                               if v.role == "xdg_toplevel" and v.title != TITLE), None),
                                 what="the verdict")
        self.session.key("Return")
        program.gone(box.title)

    def play_Lighting(self, program, view, window):
        panels = {int(b.name.split()[1].rstrip(",")): b for b in desktop.find_all(window, role=pyatspi.ROLE_PUSH_BUTTON)
                  if b.name.startswith("Panel ")}
        for n in compositor.lighting_solution():
            was = "checked" in desktop.states(panels[n])
            self.click_control(view, window, panels[n])
            wayland.wait_until(lambda: ("checked" in desktop.states(panels[n])) != was, what=f"panel {n} to switch")
        box = wayland.wait_until(lambda: next((v for v in self.session.views(program.pid)
                                               if v.role == "xdg_toplevel" and v.title != TITLE), None),
                                 what="the win message")
        self.assertTrue(all("checked" in desktop.states(p) for p in panels.values()))
        self.session.key("Return")
        program.gone(box.title)

    def test_minimising_leaves_it_alive(self):
        program, view = self.start()
        window = self.accessible_window(program, TITLE)
        self.session.window_command(view, "minimise")
        wayland.wait_until(lambda: program.toplevel(TITLE).minimised, what="the window to be minimised")
        time.sleep(0.5)
        self.assertTrue(program.alive(), program.stderr())
        self.session.window_command(program.toplevel(TITLE), "unminimise")
        view = wayland.wait_until(lambda: next((v for v in self.session.views(program.pid)
                                                if v.title == TITLE and not v.minimised), None),
                                  what="the window back from minimised")
        self.assert_whole(program, view, window)
        self.assertEqual(program.stderr(), "")

    def test_closing_ends_the_program_every_time(self):
        for attempt in range(CLOSES):
            with self.subTest(attempt=attempt):
                program, view = self.start()
                # Painted and taking input, as a player finds it.
                self.session.click(view.client_box[0] + 4, view.client_box[3] - 4)
                self.close_main_window(program, view)
                self.assertEqual(program.wait_end(10), 0, program.stderr())
                self.assertEqual(program.stderr(), "")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
