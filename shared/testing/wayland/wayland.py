"""Helpers for tests that run a program as a Wayland client: a compositor of
the test's own (weston's X11 back end, nested in a private X server), the
compositor's own account of its surfaces, the pointer and keys a player
uses, and the pixels on the screen.

The compositor draws into one window of the X server, which covers the
server's screen from its top-left corner, so a point of the compositor's
output is the same point of the X screen: xdotool types and clicks there and
the compositor passes it on as Wayland input."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from playing import Started, wait_until  # noqa: E402

SOCKET = "games-wayland"
OUTPUT = (1024, 768)
# Qt 6.4's own title bar ("bradient"): its margins, and where its buttons sit,
# counted from the surface's right edge and top.
MARGIN_LEFT, MARGIN_TOP = 3, 30
BUTTON_CENTRE_Y = 15
CLOSE_X, MAXIMISE_X, MINIMISE_X = 17, 40, 63


class View:
    """A surface as the compositor shows it."""

    def __init__(self, header, position):
        self.header = header
        found = re.search(r"role ([^,]+), PID (\d+)", header)
        self.role = found.group(1) if found else ""
        self.pid = int(found.group(2)) if found else 0
        found = re.search(r"top-level window '(.*)' of (\S+?),", header)
        self.title, self.app_id = (found.group(1), found.group(2)) if found else (None, None)
        self.left, self.top, self.right, self.bottom = position

    @property
    def size(self):
        return (self.right - self.left, self.bottom - self.top)

    def __repr__(self):
        return f"View({self.role!r}, {self.title!r}, {self.app_id!r}, {self.left},{self.top}-{self.right},{self.bottom})"


def parse_scene_graph(text):
    """The views of the shell's layers, top first, that show a client's surface."""
    views = []
    header = None
    for line in text.splitlines():
        stripped = line.strip()
        if stripped.startswith("View "):
            header = stripped
        elif header and stripped.startswith("position:"):
            numbers = [int(n) for n in re.findall(r"-?\d+", stripped)]
            view = View(header, numbers[:4])
            if view.pid and view.role.startswith("xdg_"):
                views.append(view)
            header = None
    return views


class Session:
    """A private X server with weston nested in it; stopped when the test ends.
    Fails, not skips, when the compositor cannot start."""

    def __init__(self):
        self.runtime = tempfile.mkdtemp(prefix="games-wayland-")
        os.chmod(self.runtime, 0o700)
        self.processes = []
        try:
            self._start()
        except BaseException:
            self.stop()
            raise

    def _start(self):
        display_file = os.path.join(self.runtime, "display")
        with open(display_file, "w") as out:
            xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(out.fileno()), "-screen", "0", "1280x1024x24",
                                     "-nolisten", "tcp", "-noreset"], pass_fds=(out.fileno(),),
                                    stderr=subprocess.DEVNULL)
        self.processes.append(xvfb)
        number = wait_until(lambda: open(display_file).read().strip(), what="Xvfb to start")
        self.x_env = dict(os.environ, DISPLAY=f":{number}")
        self.x_env.pop("WAYLAND_DISPLAY", None)
        self.weston_log = os.path.join(self.runtime, "weston.log")
        weston_env = dict(self.x_env, XDG_RUNTIME_DIR=self.runtime)
        with open(self.weston_log, "w") as log:
            weston = subprocess.Popen(
                ["weston", "--backend=x11-backend.so", "--use-pixman", f"--socket={SOCKET}", "--idle-time=0",
                 "--debug", "--no-config", f"--width={OUTPUT[0]}", f"--height={OUTPUT[1]}"],
                env=weston_env, stdout=log, stderr=subprocess.STDOUT)
        self.processes.append(weston)
        self.client_env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        self.client_env.update(XDG_RUNTIME_DIR=self.runtime, WAYLAND_DISPLAY=SOCKET, QT_QPA_PLATFORM="wayland",
                               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")

        def ready():
            if weston.poll() is not None:
                raise AssertionError("weston did not start:\n" + open(self.weston_log).read())
            return self._scene_graph_text(check=False) is not None
        wait_until(ready, timeout=20, step=0.2, what="weston to start")
        # The first motion the X back end sees is taken as relative: one to
        # the corner first, so that every later one lands where it is sent.
        self.xdotool("mousemove", "0", "0")
        self.xdotool("mousemove", "1", "1")
        self.xdotool("mousemove", "0", "0")

    def stop(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        self.processes = []
        shutil.rmtree(self.runtime, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()

    def _scene_graph_text(self, check=True):
        try:
            result = subprocess.run(["weston-debug", "scene-graph"], env=self.client_env, capture_output=True,
                                    text=True, timeout=10)
        except subprocess.TimeoutExpired:
            result = None
        if result is None or result.returncode != 0 or "Output" not in result.stdout:
            if check:
                raise AssertionError("weston-debug scene-graph failed: " + (result.stderr if result else "timeout"))
            return None
        return result.stdout

    def views(self, pid=None):
        return [v for v in parse_scene_graph(self._scene_graph_text()) if pid is None or v.pid == pid]

    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], env=self.x_env, check=True)

    def click(self, x, y):
        self.xdotool("mousemove", "--sync", str(x), str(y))
        time.sleep(0.1)
        self.xdotool("click", "1")
        time.sleep(0.3)

    def key(self, *names):
        self.xdotool("key", "--delay", "40", *names)
        time.sleep(0.3)

    def pixels(self, left, top, right, bottom):
        """The screen's pixels in a rectangle, 3 bytes a pixel, row by row."""
        width, height = right - left, bottom - top
        data = subprocess.run(["import", "-silent", "-window", "root", "-crop", f"{width}x{height}+{left}+{top}",
                               "-depth", "8", "rgb:-"], env=self.x_env, capture_output=True, check=True).stdout
        if len(data) != width * height * 3:
            raise AssertionError(f"a screenshot of {width}x{height} came with {len(data)} bytes")
        return data

    def client_pixels(self, view):
        """What a window shows inside Qt's title bar and border."""
        return self.pixels(view.left + MARGIN_LEFT, view.top + MARGIN_TOP, view.right - MARGIN_LEFT,
                           view.bottom - MARGIN_LEFT)

    def title_button(self, view, offset):
        return (view.right - offset, view.top + BUTTON_CENTRE_Y)


class Program(Started):
    """A program started as a client of the session's compositor, its
    standard error kept; stopped when the test ends."""

    def __init__(self, session, path, extra_env=None):
        self.session = session
        self.stderr_path = os.path.join(session.runtime, f"stderr-{os.path.basename(path)}-{time.monotonic_ns()}")
        env = dict(session.client_env, **(extra_env or {}))
        with open(self.stderr_path, "w") as err:
            self.process = subprocess.Popen([path], env=env, stdout=subprocess.DEVNULL, stderr=err)

    @property
    def pid(self):
        return self.process.pid

    def stderr(self):
        with open(self.stderr_path) as err:
            return err.read()

    def alive(self):
        return self.process.poll() is None

    def toplevel(self, title, timeout=15):
        """The program's showing top-level surface with that title."""
        def find():
            if not self.alive():
                raise AssertionError(f"the program ended ({self.process.returncode}) waiting for {title!r}:\n"
                                     + self.stderr())
            return next((v for v in self.session.views(self.pid) if v.title == title and v.role == "xdg_toplevel"),
                        None)
        return wait_until(find, timeout=timeout, what=f"the window {title!r}")

    def gone(self, title, timeout=10):
        wait_until(lambda: not any(v.title == title for v in self.session.views(self.pid)), timeout=timeout,
                   what=f"the window {title!r} to close")

    def popups(self):
        return [v for v in self.session.views(self.pid) if v.role == "xdg_popup"]

    def wait_end(self, timeout=10):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"the program did not end within {timeout} s")

