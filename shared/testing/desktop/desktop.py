"""Helpers for tests that play a program on a real desktop: start it, find
its windows and controls as a screen reader does (AT-SPI), press keys and
read window placement through the X server."""
import os
import re
import subprocess
import time

import pyatspi


def wait_until(condition, timeout=10.0, step=0.05, what="the condition"):
    end = time.monotonic() + timeout
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > end:
            raise AssertionError(f"timed out waiting for {what}")
        time.sleep(step)


class Program:
    """A program started on this desktop; stopped when the test ends."""

    def __init__(self, path, name):
        self.name = name
        self.process = subprocess.Popen([path], stdout=subprocess.DEVNULL)
        self.app = wait_until(self._find_app, timeout=20, what=f"{name} to reach the screen reader")

    def _find_app(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            try:
                if app is not None and app.name == self.name and app.childCount > 0:
                    return app
            except Exception:
                pass
        return None

    def stop(self):
        if self.process.poll() is None:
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
    return [a for a in descendants(root)
            if (role is None or a.getRoleName() == role) and (name is None or a.name == name)]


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


def key(*names):
    """Types keys as a player does, to the window that has the focus."""
    subprocess.run(["xdotool", "key", "--delay", "30", *names], check=True)
    time.sleep(0.2)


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
