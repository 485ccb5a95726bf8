"""What the tests of the programs under a full desktop's compositor (GNOME's,
KDE's) share: a private runtime folder and configuration, a window as the
compositor reports it, and a D-Bus object of the test's own that a
compositor's script answers to.

A session offers what the weston tier's session offers (views, click, key,
pixels), so that the weston tier's Program works on it unchanged, and adds
the compositor's own window commands: maximise, minimise, close."""
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
sys.path.insert(0, os.path.join(HERE, "..", "wayland"))
from playing import lighting_solution, wait_until  # noqa: E402,F401
import wayland  # noqa: E402,F401  (its Program runs on these sessions too)

OUTPUT = (1024, 768)


class View:
    """A window as the compositor shows it: its frame (left, top, right,
    bottom, everything the compositor counts as the window) and the part of
    it that the program fills (client_box), both on the screen."""

    def __init__(self, ident, title, app_id, pid, popup, frame, client, minimised=False, maximised=False):
        self.ident = ident
        self.title, self.app_id, self.pid = title, app_id, pid
        self.role = "xdg_popup" if popup else "xdg_toplevel"
        self.left, self.top, self.right, self.bottom = frame
        self.client_box = tuple(client)
        self.minimised, self.maximised = minimised, maximised

    @property
    def size(self):
        return (self.right - self.left, self.bottom - self.top)

    @property
    def client_size(self):
        return (self.client_box[2] - self.client_box[0], self.client_box[3] - self.client_box[1])

    def __repr__(self):
        state = " minimised" if self.minimised else " maximised" if self.maximised else ""
        return (f"View({self.role!r}, {self.title!r}, {self.app_id!r}, frame {self.left},{self.top}-{self.right},"
                f"{self.bottom}, client {self.client_box}{state})")


def inner_box(view, content_size):
    """The screen box of a window's content of content_size (the size the
    program gives its window, as its accessibility tree reports it). Where
    the program draws its own title bar (Qt does where the compositor leaves
    decorations to the client), that bar and its border sit inside what the
    compositor knows as the client: the border is the same on the left, the
    right and below, the title bar takes the rest at the top."""
    left, top, right, bottom = view.client_box
    extra_width = (right - left) - content_size[0]
    extra_height = (bottom - top) - content_size[1]
    if extra_width < 0 or extra_height < 0 or extra_width % 2:
        raise AssertionError(f"{view} cannot hold content of {content_size}")
    side = extra_width // 2
    if extra_height < side:
        raise AssertionError(f"{view} holds content of {content_size} with a border wider than its bottom")
    return (left + side, bottom - side - content_size[1], right - side, bottom - side)


class Runtime:
    """A runtime folder, home configuration and data of a session's own: what
    the compositor reads and writes of a user's settings stays out of the
    user's home and out of the next session."""

    def __init__(self, prefix):
        self.path = tempfile.mkdtemp(prefix=prefix)
        os.chmod(self.path, 0o700)
        self.env = {}
        for name, sub in (("XDG_CONFIG_HOME", "config"), ("XDG_DATA_HOME", "data"), ("XDG_CACHE_HOME", "cache"),
                          ("XDG_STATE_HOME", "state")):
            folder = os.path.join(self.path, sub)
            os.mkdir(folder)
            self.env[name] = folder
        self.env["XDG_RUNTIME_DIR"] = self.path

    def file(self, name):
        return os.path.join(self.path, name)

    def remove(self):
        shutil.rmtree(self.path, ignore_errors=True)


class Processes:
    """Processes a session started, ended in the reverse order, killed where
    they will not end; also on failure."""

    def __init__(self):
        self.started = []

    def start(self, args, **kwargs):
        process = subprocess.Popen(args, **kwargs)
        self.started.append(process)
        return process

    def stop(self):
        for process in reversed(self.started):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        self.started = []


def start_xvfb(processes, folder, size=(1280, 1024)):
    """A private X server; its display name."""
    display_file = os.path.join(folder, "display")
    with open(display_file, "w") as out:
        processes.start(["Xvfb", "-displayfd", str(out.fileno()), "-screen", "0", f"{size[0]}x{size[1]}x24",
                         "-nolisten", "tcp", "-noreset"], pass_fds=(out.fileno(),), stderr=subprocess.DEVNULL)
    return ":" + wait_until(lambda: open(display_file).read().strip(), what="Xvfb to start")


def program_required(name):
    """The path of a compositor's program; a clear failure where it is not
    installed (the tier is meant to run where it is asked for)."""
    path = shutil.which(name)
    if not path:
        raise AssertionError(f"{name} is not installed: this tier needs it")
    return path


def log_tail(path, lines=40):
    try:
        with open(path, errors="replace") as log:
            return "".join(log.readlines()[-lines:])
    except OSError:
        return "(no log)"


class Replies:
    """A D-Bus object of the test's own, on the session bus, that scripts
    run inside the compositor call with their findings (a compositor script
    cannot return a value to whoever loaded it)."""

    INTERFACE = "org.example.games.TestReplies"

    def __init__(self):
        import dbus
        import dbus.mainloop.glib
        import dbus.service
        dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
        self.bus = dbus.SessionBus()
        self.name = f"org.example.games.TestReplies.P{os.getpid()}"
        self._bus_name = dbus.service.BusName(self.name, self.bus)
        self.path = "/Replies"
        self.got = {}
        replies = self

        class Receiver(dbus.service.Object):
            @dbus.service.method(Replies.INTERFACE, in_signature="ss", out_signature="")
            def Report(self, token, text):
                replies.got[str(token)] = str(text)

        self._receiver = Receiver(self.bus, self.path)
        self._count = 0

    def token(self):
        self._count += 1
        return f"t{self._count}"

    def wait(self, token, timeout=10):
        from gi.repository import GLib
        context = GLib.MainContext.default()

        def arrived():
            while context.iteration(False):
                pass
            return token in self.got
        wait_until(arrived, timeout=timeout, step=0.01, what="the compositor's script to answer")
        return json.loads(self.got.pop(token))
