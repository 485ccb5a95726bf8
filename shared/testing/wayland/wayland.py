"""Helpers for tests that run a program as a Wayland client: a compositor of
the test's own (weston's X11 back end, nested in a private X server), the
compositor's own account of its surfaces, the pointer and keys a player
uses, and the pixels on the screen.

The compositor draws into one window of the X server, which covers the
server's screen from its top-left corner, so a point of the compositor's
output is the same point of the X screen: xdotool types and clicks there and
the compositor passes it on as Wayland input."""
import collections
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from playing import Started, send_keys, wait_until  # noqa: E402

SOCKET = "games-wayland"
OUTPUT = (1024, 768)


class View:
    """A surface as the compositor shows it: where it is, and inside it the
    part the client paints as opaque, which for Qt's windows is the window
    without its own title bar and border."""

    def __init__(self, header):
        self.header = header
        found = re.search(r"role ([^,]+), PID (\d+)", header)
        self.role = found.group(1) if found else ""
        self.pid = int(found.group(2)) if found else 0
        # weston 10 and 14: "top-level window 'Slider' of org.example.games.Slider, 0x5562...)";
        # weston 16: "'top-level window 'Slider' of org.example.games.Slider')".
        found = re.search(r"top-level window '(.*)' of ([^\s,']+)", header)
        self.title, self.app_id = (found.group(1), found.group(2)) if found else (None, None)
        self.left = self.top = self.right = self.bottom = None
        self.client = None

    @property
    def size(self):
        return (self.right - self.left, self.bottom - self.top)

    def inside(self):
        """left, top, right, bottom of what the window shows inside Qt's title
        bar and border, as the compositor has the client's opaque region."""
        if self.client is None:
            raise AssertionError(f"the compositor has no opaque region for {self!r}")
        return self.client

    def __repr__(self):
        return f"View({self.role!r}, {self.title!r}, {self.app_id!r}, {self.left},{self.top}-{self.right},{self.bottom})"


def parse_scene_graph(text):
    """The views of the shell's layers, top first, that show a client's surface."""
    views = []
    view = None
    for line in text.splitlines():
        stripped = line.strip()
        numbers = [int(n) for n in re.findall(r"-?\d+", stripped)][:4]
        if stripped.startswith("View "):
            view = View(stripped)
            if view.pid and view.role.startswith("xdg_"):
                views.append(view)
        elif view is None:
            continue
        elif stripped.startswith("position:") and view.left is None and len(numbers) == 4:
            view.left, view.top, view.right, view.bottom = numbers
        elif stripped.startswith("[opaque:") and view.client is None and len(numbers) == 4:
            view.client = tuple(numbers)
        elif stripped == "[fully opaque]" and view.left is not None:
            view.client = (view.left, view.top, view.right, view.bottom)
    return [v for v in views if v.left is not None]


def compositor_ready(text):
    """Whether the compositor shows its desktop and takes input: the shell's
    background is up, and no fade surface covers the output. weston 14 and
    later answer while they still fade in from black for most of a second,
    and the fade surface over everything takes the pointer's clicks."""
    return "background for output" in text and "fade surface" not in text


def _title_bar_marks(pixels, width, height):
    """The marks drawn on a title bar, right to left, each as the set of its
    pixels (x, y): the pixels that stand out from the bar's own colour, split
    where columns without any lie between them."""
    def at(x, y):
        i = (y * width + x) * 3
        return pixels[i:i + 3]
    background = collections.Counter(at(x, y) for y in range(height) for x in range(width)).most_common(1)[0][0]
    marked = {(x, y) for y in range(height) for x in range(width)
              if sum(abs(a - b) for a, b in zip(at(x, y), background)) > 60}
    columns = sorted({x for x, _ in marked}, reverse=True)
    marks, current, last = [], [], None
    for x in columns:
        # Strokes of one sign may leave a column or two blank between them.
        if last is not None and last - x > 3:
            marks.append(current)
            current = []
        current.append(x)
        last = x
    if current:
        marks.append(current)
    return [{(x, y) for x, y in marked if x in columns_of_mark} for columns_of_mark in map(set, marks)]


def _shape(mark):
    """What a title-bar mark draws: "close" (a cross, marked where its
    diagonals meet), "maximise" (a hollow box), "minimise" (a flat bar),
    or None."""
    xs, ys = [x for x, _ in mark], [y for _, y in mark]
    left, right, top, bottom = min(xs), max(xs), min(ys), max(ys)
    width, height = right - left + 1, bottom - top + 1
    if width >= 5 and height <= 3:
        return "minimise"
    if width < 5 or height < 5:
        return None
    middle = ((left + right) // 2, (top + bottom) // 2)
    edges = [(x, top) for x in range(left, right + 1)] + [(x, bottom) for x in range(left, right + 1)] + \
            [(left, y) for y in range(top, bottom + 1)] + [(right, y) for y in range(top, bottom + 1)]
    if all(p in mark for p in edges) and middle not in mark:
        return "maximise"
    near = lambda x, y: any((x + dx, y + dy) in mark for dx in (-1, 0, 1) for dy in (-1, 0, 1))  # noqa: E731
    if near(*middle) and all(near(x, y) for x in (left, right) for y in (top, bottom)) and \
            not near((left + right) // 2, top) and not near(left, (top + bottom) // 2):
        return "close"
    return None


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
            text = self._scene_graph_text(check=False)
            return text is not None and compositor_ready(text)
        wait_until(ready, timeout=20, step=0.1, what="weston to start and show its desktop")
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
        send_keys(*names, env=self.x_env, delay=40)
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
        return self.pixels(*view.inside())

    def title_bar(self, view):
        """left, top, right, bottom of Qt's own title bar of a window: above
        what the window shows, inside its side borders."""
        left, top, right, _ = view.inside()
        return (left, view.top, right, top)

    def title_buttons(self, view):
        """Where the buttons of Qt's title bar of a window are, as a player
        finds them: by what the bar shows, not by one Qt release's offsets.
        From the right end of the bar: close, then maximise and minimise
        where the window has them. A dict from those names to points."""
        left, top, right, bottom = self.title_bar(view)
        # The pointer off the buttons, since the compositor draws it into the picture.
        self.xdotool("mousemove", "--sync", str(left + 1), str(bottom - 2))
        time.sleep(0.2)
        # The middle half of the bar: its rounded corners show the desktop behind.
        band_top, band_bottom = top + (bottom - top) // 4, bottom - (bottom - top) // 4
        marks = _title_bar_marks(self.pixels(left, band_top, right, band_bottom), right - left,
                                 band_bottom - band_top)
        buttons = {}
        for name, mark in zip(("close", "maximise", "minimise"), marks):
            if _shape(mark) != name:
                break
            xs = [x for x, _ in mark]
            buttons[name] = (left + (min(xs) + max(xs)) // 2, (top + bottom) // 2)
        if "close" not in buttons:
            raise AssertionError(f"no close button on the title bar of {view!r}: its marks from the right are "
                                 + ", ".join(f"{_shape(m)} {min(x for x, _ in m)}-{max(x for x, _ in m)}"
                                             for m in marks[:4]))
        return buttons

    def title_button(self, view, name):
        """The middle of one button of a window's title bar (see title_buttons)."""
        buttons = self.title_buttons(view)
        if name not in buttons:
            raise AssertionError(f"no {name} button on the title bar of {view!r}, only {sorted(buttons)}")
        return buttons[name]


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

