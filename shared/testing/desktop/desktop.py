"""Helpers for tests that play a program on a real desktop: start it, find
its windows and controls as a screen reader does (AT-SPI), press keys and
read window placement through the X server."""
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from playing import Started, send_keys, wait_until  # noqa: E402

import pyatspi


class Program(Started):
    """A program started on this desktop; stopped when the test ends."""

    def __init__(self, path, name):
        self.name = name
        self.process = subprocess.Popen([path], stdout=subprocess.DEVNULL)
        try:
            self.app = wait_until(self._find_app, timeout=20, what=f"{name} to reach the screen reader")
        except AssertionError:
            self.stop()
            raise

    def _find_app(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            try:
                if app is not None and app.name == self.name and app.childCount > 0:
                    return app
            except Exception:
                pass
        return None


    def windows(self):
        return [w for w in self.app if w is not None]

    def window(self, title, timeout=10):
        def find():
            for w in self.windows():
                if w.name == title and states(w) >= {"showing"}:
                    return w
            return None
        return wait_until(find, timeout=timeout, what=f"window {title!r}")


def descendants(accessible):
    for child in accessible:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def find_all(root, role=None, name=None):
    """The controls below root of a role (pyatspi.ROLE_...) and name. Roles are
    compared as AT-SPI's numbers: their names are wording that one release of
    the accessibility library changes ("push button" became "button")."""
    if isinstance(role, str):
        raise TypeError(f"a role is one of pyatspi's ROLE_ values, not the name {role!r}")
    return [a for a in descendants(root)
            if (role is None or a.getRole() == role) and (name is None or a.name == name)]


def find(root, role=None, name=None):
    found = find_all(root, role, name)
    if not found:
        raise AssertionError(f"no {role or 'control'} named {name!r}")
    return found[0]


def states(accessible):
    return {pyatspi.stateToString(s) for s in accessible.getState().getStates()}


def do_action(accessible, action):
    actions = accessible.queryAction()
    for i in range(actions.nActions):
        if actions.getName(i) == action:
            actions.doAction(i)
            return
    raise AssertionError(f"{accessible.name!r} has no action {action!r}")


def text_of(accessible):
    try:
        text = accessible.queryText()
        return text.getText(0, text.characterCount)
    except NotImplementedError:
        return accessible.name


def click(x, y):
    """Clicks the left button at a point of the screen, as a player does."""
    subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y), "click", "1"], check=True)
    time.sleep(0.2)


def key(*names):
    """Types keys as a player does, to the window that has the focus."""
    send_keys(*names, delay=30)
    time.sleep(0.2)


def bind_key(keysym):
    """Binds a keysym to a key that has none, so that typing it later needs no
    remapping of the keyboard while the key is on its way: a program may read
    the key after a temporary mapping has already been undone."""
    table = subprocess.run(["xmodmap", "-pke"], capture_output=True, text=True, check=True).stdout
    for line in reversed(table.splitlines()):
        code, _, syms = line.partition("=")
        if not syms.strip():
            keycode = int(code.split()[1])
            subprocess.run(["xmodmap", "-e", f"keycode {keycode} = {keysym}"], check=True)
            return keycode
    raise AssertionError("no free key to bind")


SCREEN = (1280, 1024)


def x_window(title, timeout=10):
    """The X window id of the visible top-level window with that title."""
    def find():
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{re.escape(title)}$"],
                               capture_output=True, text=True).stdout.split()
        return found[0] if found else None
    return wait_until(find, timeout=timeout, what=f"X window {title!r}")


def client_geometry(window):
    info = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True, check=True).stdout
    values = {}
    for line in info.splitlines():
        line = line.strip()
        for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"):
            if line.startswith(key + ":"):
                values[key] = int(line.split(":")[1])
    return (values["Absolute upper-left X"], values["Absolute upper-left Y"], values["Width"], values["Height"])


def frame_extents(window):
    """left, right, top, bottom of the frame the window manager put around it."""
    def read():
        out = subprocess.run(["xprop", "-id", window, "_NET_FRAME_EXTENTS"], capture_output=True,
                             text=True).stdout
        if "=" not in out:
            return None
        return tuple(int(v) for v in out.split("=")[1].split(","))
    return wait_until(read, what="the frame extents")


def frame_geometry(window):
    """x, y, width, height of the window's outer frame on the screen."""
    x, y, width, height = client_geometry(window)
    left, right, top, bottom = frame_extents(window)
    return (x - left, y - top, width + left + right, height + top + bottom)


def settled_frame_geometry(window, quiet=0.5, timeout=10):
    """The frame geometry once it has stopped changing for a while."""
    end = time.monotonic() + timeout
    last = frame_geometry(window)
    stable_since = time.monotonic()
    while time.monotonic() < end:
        time.sleep(0.1)
        now = frame_geometry(window)
        if now != last:
            last, stable_since = now, time.monotonic()
        elif time.monotonic() - stable_since >= quiet:
            return now
    return last


def labels_of(window):
    """The texts of the labels in a window, in the order a screen reader finds them."""
    return [text_of(a) for a in find_all(window, role=pyatspi.ROLE_LABEL)]


def open_window(program, condition, what="the window"):
    """A showing window of the program for which condition(window) holds."""
    def find():
        for w in program.windows():
            try:
                if "showing" in states(w) and condition(w):
                    return w
            except Exception:
                # A window that closes while it is being read.
                pass
        return None
    return wait_until(find, what=what)


def message_box(program, text):
    """The open message box that shows this text."""
    return open_window(program, lambda w: text in labels_of(w), what=f"the message {text!r}")


def close_box(program, box, button="OK"):
    """Presses a box's button through the screen reader and waits until it has gone."""
    do_action(find(box, role=pyatspi.ROLE_PUSH_BUTTON, name=button), "Press")

    def gone():
        try:
            return box not in program.windows() or "showing" not in states(box)
        except Exception:
            return True
    wait_until(gone, what="the box to close")


def relation_targets(accessible, relation):
    """The accessibles that a relation (e.g. pyatspi.RELATION_LABELLED_BY) points to."""
    return [r.getTarget(i) for r in accessible.getRelationSet() if r.getRelationType() == relation
            for i in range(r.getNTargets())]


def keyboard_layout(layout):
    """Switches the X server's keyboard layout, as a player's desktop settings do."""
    subprocess.run(["setxkbmap", layout], check=True)


def pump():
    """Hands on the accessibility events that have come in. pyatspi learns of
    programs that start and end through events; without this a test that
    runs no main loop may look for a new program in a stale list."""
    from gi.repository import GLib
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


class PumpedProgram(Program):
    """A Program looked for while events are handed on, for a test that
    starts one program after another in the same desktop."""

    def _find_app(self):
        pump()
        return super()._find_app()

    def stop(self):
        # Closed as a player closes it, so that it leaves the accessibility
        # registry itself instead of leaving a dead entry to the next program.
        if self.process.poll() is None:
            for window in subprocess.run(["xdotool", "search", "--pid", str(self.process.pid)],
                                         capture_output=True, text=True).stdout.split():
                if subprocess.run(["xdotool", "windowactivate", "--sync", window],
                                  capture_output=True).returncode == 0:
                    send_keys("alt+F4")
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                pass
        super().stop()
        pump()


class Events:
    """Records the accessibility events of one kind (e.g.
    "object:property-change:accessible-description") from the moment it is
    made, as a screen reader hears them: (source name, source description)
    pairs, the description as read when the event came."""

    def __init__(self, kind):
        self.kind = kind
        self.heard = []
        pyatspi.Registry.registerEventListener(self._hear, kind)

    def _hear(self, event):
        try:
            self.heard.append((event.source.name, event.source.description))
        except Exception:
            # A control that has gone by the time its event is read.
            self.heard.append((None, None))

    def pump(self):
        pump()
        return self.heard

    def wait_for(self, condition, timeout=10.0, what="the event"):
        """Waits until condition(heard) holds for the events heard so far."""
        return wait_until(lambda: condition(self.pump()), timeout=timeout, what=what)

    def close(self):
        pyatspi.Registry.deregisterEventListener(self._hear, self.kind)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def extents(accessible):
    """x, y, width, height of a control on the screen."""
    box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return (box.x, box.y, box.width, box.height)


class Screenshot:
    """The screen's pixels in a rectangle, 3 bytes a pixel, row by row."""

    def __init__(self, x, y, width, height):
        self.width, self.height = width, height
        self.data = subprocess.run(["import", "-silent", "-window", "root", "-crop", f"{width}x{height}+{x}+{y}",
                                    "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
        if len(self.data) != width * height * 3:
            raise AssertionError(f"a screenshot of {width}x{height} came with {len(self.data)} bytes")

    def changed_box(self, other):
        """left, top, right, bottom (exclusive) of the pixels that differ from
        another screenshot of the same rectangle; None when none does."""
        box = None
        row_bytes = self.width * 3
        for y in range(self.height):
            a = self.data[y * row_bytes:(y + 1) * row_bytes]
            b = other.data[y * row_bytes:(y + 1) * row_bytes]
            if a == b:
                continue
            xs = [x for x in range(self.width) if a[x * 3:x * 3 + 3] != b[x * 3:x * 3 + 3]]
            left, right = xs[0], xs[-1] + 1
            box = (left, y, right, y + 1) if box is None else (
                min(box[0], left), box[1], max(box[2], right), y + 1)
        return box


def screenshot_of(accessible):
    """What a control shows on the screen now."""
    return Screenshot(*extents(accessible))


MENU_ENTRIES = (pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_MENU, pyatspi.ROLE_CHECK_MENU_ITEM,
                pyatspi.ROLE_RADIO_MENU_ITEM)


def showing_menu(program, items, what="the menu"):
    """The showing pop-up menu of the program whose items carry these names, in
    this order (separators left out)."""
    def find():
        for window in program.windows():
            for menu in find_all(window, role=pyatspi.ROLE_POPUP_MENU):
                try:
                    if "showing" in states(menu) and \
                            [a.name for a in menu if a is not None and a.getRole() in MENU_ENTRIES] == items:
                        return menu
                except Exception:
                    # A menu that closes while it is being read.
                    pass
        return None
    return wait_until(find, what=what)
