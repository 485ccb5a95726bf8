"""What every test that plays a program on a desktop needs, whichever
desktop it is: waiting for a condition, keys pressed as a player presses
them, and a program that is stopped when the test ends."""
import subprocess
import time


def wait_until(condition, timeout=10.0, step=0.05, what="the condition"):
    end = time.monotonic() + timeout
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > end:
            raise AssertionError(f"timed out waiting for {what}")
        time.sleep(step)


class Started:
    """A program this test started; asked to end, then killed if it will
    not, when the test is done with it."""

    process = None

    def stop(self):
        if self.process is not None and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()


# xdotool's names of the modifiers in a combination such as "alt+g", and
# the keys that hold them.
MODIFIER_KEYS = {"alt": "Alt_L", "ctrl": "Control_L", "control": "Control_L", "shift": "Shift_L",
                 "super": "Super_L", "meta": "Meta_L"}


def _keyboard(env):
    """Where the X server's keyboard has each keysym: the key codes that type
    it alone and those that type it with Shift, the lowest first."""
    table = subprocess.run(["xmodmap", "-pke"], env=env, capture_output=True, text=True, check=True).stdout
    alone, shifted = {}, {}
    for line in table.splitlines():
        code, _, symbols = line.partition("=")
        symbols = symbols.split()
        keycode = int(code.split()[1])
        if symbols and symbols[0] != "NoSymbol":
            alone.setdefault(symbols[0], keycode)
        if len(symbols) > 1 and symbols[1] != "NoSymbol":
            shifted.setdefault(symbols[1], keycode)
    return alone, shifted


def key_codes(combination, env=None, keyboard=None):
    """An xdotool key combination ("alt+g", "F2", "plus") as the key codes
    that type it ("64+42", "68", "50+21"). xdotool finds a keysym's key by
    the key's type, and with the keyboard data of Debian unstable (xkb-data
    2.48) it holds Alt for every function key: F2 reached the program as
    Alt+F2. A key code types the key with no modifier but those named. A
    keysym the keyboard lacks is left to xdotool."""
    alone, shifted = keyboard or _keyboard(env)

    def code(keycode):
        # Two digits at least: xdotool reads a single digit as the digit's keysym.
        return f"{keycode:02d}"

    codes = []
    for name in combination.split("+"):
        keysym = MODIFIER_KEYS.get(name.lower(), name)
        if keysym in alone:
            codes.append(code(alone[keysym]))
        elif keysym in shifted:
            if code(alone["Shift_L"]) not in codes:
                codes.append(code(alone["Shift_L"]))
            codes.append(code(shifted[keysym]))
        else:
            codes.append(name)
    return "+".join(codes)


def send_keys(*combinations, env=None, delay=None, clear_modifiers=False):
    """Presses key combinations (xdotool names) one after the other on the X
    server of env (this process's own by default), as a player does: with no
    modifier but those named. delay is xdotool's between two keys, in
    milliseconds; clear_modifiers lets go of any modifier held at the time,
    as xdotool's --clearmodifiers does."""
    command = ["xdotool", "key"]
    if delay is not None:
        command += ["--delay", str(delay)]
    if clear_modifiers:
        command.append("--clearmodifiers")
    keyboard = _keyboard(env)
    subprocess.run(command + [key_codes(c, keyboard=keyboard) for c in combinations], env=env, check=True)


def lighting_solution():
    """The panels (1 to 25) whose clicks turn every panel from white to black:
    the first row's clicks are tried, and every later row clicks under each
    panel the row above left white."""
    for first in range(32):
        black = [[False] * 5 for _ in range(5)]
        presses = []

        def press(row, col):
            presses.append(row * 5 + col + 1)
            for r, c in ((row, col), (row - 1, col), (row + 1, col), (row, col - 1), (row, col + 1)):
                if 0 <= r < 5 and 0 <= c < 5:
                    black[r][c] = not black[r][c]
        for col in range(5):
            if first >> col & 1:
                press(0, col)
        for row in range(1, 5):
            for col in range(5):
                if not black[row - 1][col]:
                    press(row, col)
        if all(all(row) for row in black):
            return presses
    raise AssertionError("no solution")
