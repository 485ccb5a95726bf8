"""Where the windows land on a real desktop: every window the programs
centre is centred by its outer frame, title bar included, within a pixel."""
import sys
import unittest

sys.path.insert(0, sys.argv.pop(1))
import desktop  # noqa: E402
import pyatspi  # noqa: E402

PROGRAMS = dict(arg.split("=", 1) for arg in sys.argv[1:])
del sys.argv[1:]


class CentredWindows(unittest.TestCase):
    def assert_centred(self, title):
        frame = desktop.settled_frame_geometry(desktop.x_window(title))
        x, y, width, height = frame
        screen_width, screen_height = desktop.SCREEN
        self.assertLessEqual(abs((x + width / 2) - screen_width / 2), 1, f"{title}: frame {frame}")
        self.assertLessEqual(abs((y + height / 2) - screen_height / 2), 1, f"{title}: frame {frame}")

    def main_window_title(self, program):
        return desktop.wait_until(
            lambda: next((w.name for w in program.windows() if "showing" in desktop.states(w)), None),
            what=f"{program.name}'s main window")

    def test_main_windows(self):
        for name in ("Lighting", "Snake", "Slider", "StackfallSimp", "Tallycard"):
            if name not in PROGRAMS:
                continue
            with self.subTest(name), desktop.Program(PROGRAMS[name], name) as program:
                self.assert_centred(self.main_window_title(program))

    def test_about_dialog_of_lighting(self):
        with desktop.Program(PROGRAMS["Lighting"], "Lighting") as program:
            self.main_window_title(program)
            # Clicked as a player does: the dialog is modal, so an accessible
            # action would wait for it to close.
            about = desktop.find(program.app, role=pyatspi.ROLE_MENU_ITEM, name="About")
            x, y, width, height = desktop.extents(about)
            desktop.click(x + width // 2, y + height // 2)
            program.window("About")
            self.assert_centred("About")

    def test_rules_window_of_tallycard(self):
        with desktop.Program(PROGRAMS["Tallycard"], "Tallycard") as program:
            table = self.main_window_title(program)
            desktop.wait_until(lambda: "active" in desktop.states(program.window(table)), what="an active table")
            desktop.key("F1")
            program.window("Rules of the game")
            self.assert_centred("Rules of the game")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
