"""GNOME's compositor for the tests: GNOME Shell (mutter) headless, on a
virtual monitor, in its unsafe mode, which lets the test ask it through its
own D-Bus Eval what a player sees: the windows with their app id, place and
state; the pointer and keys come from virtual input devices of the shell's
seat, as a remote desktop's would, and the pixels from the shell's own
screenshot."""
import json
import os
import subprocess
import time

import compositor
from compositor import View, wait_until
from playing import MODIFIER_KEYS

SOCKET = "games-gnome"

# A private system bus: the shell asks it for services that a test needs
# none of, and must not reach the machine's.
_SYSTEM_BUS = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path={path}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""

_PRELUDE = """
const Meta = imports.gi.Meta, Clutter = imports.gi.Clutter, GLib = imports.gi.GLib, Gio = imports.gi.Gio;
const shellMain = typeof Main !== 'undefined' ? Main : imports.ui.main;
function gamesSeat() { return global.stage.context ? global.stage.context.get_backend().get_default_seat()
                                                    : Clutter.get_default_backend().get_default_seat(); }
function gamesDevice(kind) {
    if (!global._gamesDevices) global._gamesDevices = {};
    if (!global._gamesDevices[kind])
        global._gamesDevices[kind] = gamesSeat().create_virtual_device(kind == 'pointer'
            ? Clutter.InputDeviceType.POINTER_DEVICE : Clutter.InputDeviceType.KEYBOARD_DEVICE);
    return global._gamesDevices[kind];
}
function gamesNow() { return GLib.get_monotonic_time(); }
function gamesWindow(ident) {
    return global.display.list_all_windows().find(w => String(w.get_id()) == ident);
}
"""

_LIST = """
const toplevels = [Meta.WindowType.NORMAL, Meta.WindowType.DIALOG, Meta.WindowType.MODAL_DIALOG,
                   Meta.WindowType.UTILITY];
function box(r) { return [r.x, r.y, r.x + r.width, r.y + r.height]; }
// What a player sees of a window: the shell maps a new window see-through
// and shrunk, and mutter may list it at the work area's corner before it
// places it; the window shows once its actor stands whole and opaque.
function seen(w) {
    const a = w.get_compositor_private();
    return !!a && a.is_mapped() && a.opacity == 255 && a.scale_x == 1 && a.scale_y == 1;
}
global.display.sort_windows_by_stacking(global.display.list_all_windows()).map(w => ({
    id: String(w.get_id()), title: w.get_title(), app: w.get_wm_class(), pid: w.get_pid(),
    popup: !toplevels.includes(w.get_window_type()), frame: box(w.get_frame_rect()),
    minimised: w.minimized, maximised: !!(w.maximized_horizontally || w.maximized_vertically),
    shown: !w.minimized && !w.is_hidden() && seen(w)}));
"""

ACTIONS = {
    "maximise": "w.maximize(Meta.MaximizeFlags.BOTH);",
    "minimise": "w.minimize();",
    "unminimise": "w.unminimize(); w.activate(global.get_current_time());",
    "activate": "w.activate(global.get_current_time());",
    "close": "w.delete(global.get_current_time());",
}



class Session:
    """GNOME Shell on a virtual monitor, with a system bus of its own;
    stopped when the test ends. Fails, not skips, when the shell is missing
    or cannot start."""

    def __init__(self):
        self.runtime_folder = compositor.Runtime("games-gnome-")
        self.runtime = self.runtime_folder.path
        self.processes = compositor.Processes()
        try:
            self._start()
        except BaseException:
            self.stop()
            raise

    def _start(self):
        shell = compositor.program_required("gnome-shell")
        import dbus
        self.bus = dbus.SessionBus()
        system_bus = self.runtime_folder.file("system_bus_socket")
        config = self.runtime_folder.file("system-bus.conf")
        with open(config, "w") as out:
            out.write(_SYSTEM_BUS.format(path=system_bus))
        self.processes.start(["dbus-daemon", "--nofork", "--config-file", config], stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
        wait_until(lambda: os.path.exists(system_bus), what="the private system bus")
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env.update(self.runtime_folder.env, DBUS_SYSTEM_BUS_ADDRESS=f"unix:path={system_bus}",
                   GSETTINGS_BACKEND="memory", XDG_CURRENT_DESKTOP="GNOME", XDG_SESSION_TYPE="wayland")
        # Where no GStreamer registry has been made yet (a new machine, and
        # every runtime folder here), the shell scans every GStreamer plugin
        # for its sounds and screencasts. The tests use neither: the shell
        # gets an empty registry of its own, never scanned.
        env.update(GST_REGISTRY=self.runtime_folder.file("gstreamer-registry.bin"), GST_REGISTRY_UPDATE="no")
        self.log = self.runtime_folder.file("shell.log")
        with open(self.log, "w") as log:
            self.shell = self.processes.start(
                [shell, "--headless", "--unsafe-mode", "--wayland", "--no-x11", "--wayland-display", SOCKET,
                 "--virtual-monitor", f"{compositor.OUTPUT[0]}x{compositor.OUTPUT[1]}"],
                env=env, stdout=log, stderr=subprocess.STDOUT)
        self.client_env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        self.client_env.update(self.runtime_folder.env, WAYLAND_DISPLAY=SOCKET, QT_QPA_PLATFORM="wayland",
                               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")

        def ready():
            if self.shell.poll() is not None:
                raise AssertionError(f"gnome-shell did not start ({self.shell.returncode}):\n"
                                     + compositor.log_tail(self.log))
            try:
                return self.eval("!shellMain.layoutManager._startingUp", timeout=2)
            except Exception:
                return False
        wait_until(ready, timeout=40, step=0.2, what="GNOME Shell to start")
        # A session starts in the overview, and with a notice that no screen
        # lock is there: a player's desktop shows neither over the windows.
        self.eval("shellMain.overview.hide(); shellMain.messageTray.bannerBlocked = true; "
                  "shellMain.messageTray._bannerBin && shellMain.messageTray._bannerBin.hide(); true")
        wait_until(lambda: self.eval("!shellMain.overview.visible && !shellMain.overview.animationInProgress"),
                   timeout=10, what="the overview to close")
        # A headless shell's seat has no keyboard and no pointer until they
        # are made, and a client takes only what the seat offered it: a
        # program started before the pointer is made gets its wl_pointer
        # after the first motion, and a press sent with that motion never
        # reaches it. A player's seat has both before the first program;
        # here they are made first, and the programs start once the seat
        # lists them (what the shell tells its clients from).
        self.eval("gamesDevice('keyboard'); gamesDevice('pointer'); true")
        wait_until(lambda: self.eval("const kinds = gamesSeat().list_devices().map(d => d.get_device_type()); "
                                     "kinds.includes(Clutter.InputDeviceType.POINTER_DEVICE) && "
                                     "kinds.includes(Clutter.InputDeviceType.KEYBOARD_DEVICE)"),
                   what="the shell's seat to have a pointer and a keyboard")
        # GNOME Shell 51 starts a new pointer at the screen's top-left corner,
        # where the hot corner's pressure barriers meet, and they hold one of
        # its coordinates at 0 through the first motions away (43 and 48
        # start it at 16,16). The tests use no hot corner: it is turned off,
        # and the pointer starts in the middle of the screen, as a player's.
        self.eval("new Gio.Settings({schema_id: 'org.gnome.desktop.interface'})"
                  ".set_boolean('enable-hot-corners', false); true")
        wait_until(lambda: self.eval("!shellMain.layoutManager.hotCorners.some(c => c)"),
                   what="the hot corner to go")
        self.move(compositor.OUTPUT[0] // 2, compositor.OUTPUT[1] // 2)

    def stop(self):
        self.processes.stop()
        self.runtime_folder.remove()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()

    def eval(self, code, timeout=10):
        """Runs JavaScript in the shell; the value of its last expression."""
        ok, value = self.bus.call_blocking("org.gnome.Shell", "/org/gnome/Shell", "org.gnome.Shell", "Eval", "s",
                                           (_PRELUDE + code,), timeout=timeout)
        if not ok:
            raise AssertionError(f"the shell could not run the test's script: {value}")
        return json.loads(value) if value else None

    def views(self, pid=None):
        """The clients' windows that show, top first."""
        views = []
        for w in reversed(self.eval(_LIST)):
            if not w["pid"] or not w["shown"] and not w["minimised"]:
                continue
            views.append(View(w["id"], w["title"], w["app"], w["pid"], w["popup"], w["frame"], w["frame"],
                              w["minimised"], w["maximised"]))
        return [v for v in views if pid is None or v.pid == pid]

    def window_command(self, view, command):
        done = self.eval(f"const w = gamesWindow({json.dumps(view.ident)}); if (w) {{ {ACTIONS[command]} }} !!w")
        if not done:
            raise AssertionError(f"the shell no longer has {view}")
        time.sleep(0.3)

    def _motion(self, x, y):
        self.eval(f"gamesDevice('pointer').notify_absolute_motion(gamesNow(), {x}, {y}); true")

    def _pointer(self):
        return tuple(self.eval("global.get_pointer()")[:2])

    def _pointer_at(self, x, y, timeout):
        try:
            wait_until(lambda: self._pointer() == (x, y), timeout=timeout, step=0.01)
            return True
        except AssertionError:
            return False

    def move(self, x, y):
        """Moves the pointer, and returns once the shell has it there, so
        that a button pressed next is pressed at that place."""
        self._motion(x, y)
        if not self._pointer_at(x, y, timeout=5):
            raise AssertionError(f"the shell's pointer did not reach {x},{y}: at {self._pointer()}")

    def click(self, x, y):
        self.move(x, y)
        for state in ("PRESSED", "RELEASED"):
            self.eval(f"gamesDevice('pointer').notify_button(gamesNow(), Clutter.BUTTON_PRIMARY,"
                      f" Clutter.ButtonState.{state}); true")
        time.sleep(0.3)

    def key(self, *names):
        """Presses keys as xdotool names them ("alt+g", "Return", "plus")."""
        for name in names:
            keys = [MODIFIER_KEYS.get(p.lower(), p) for p in name.split("+")]
            # One event at a time, some time apart, as a player's keys come:
            # sent together, with one time stamp, a menu opened by its
            # shortcut does not stay open.
            for key, state in [(k, "PRESSED") for k in keys] + [(k, "RELEASED") for k in reversed(keys)]:
                self.eval(f"""const v = Clutter[{json.dumps('KEY_' + key)}];
                    if (v === undefined) throw new Error('no key ' + {json.dumps(key)});
                    gamesDevice('keyboard').notify_keyval(gamesNow(), v, Clutter.KeyState.{state}); true""")
                time.sleep(0.04)
        time.sleep(0.3)

    def pixels(self, left, top, right, bottom):
        """The screen's pixels in a rectangle, 3 bytes a pixel, row by row."""
        width, height = right - left, bottom - top
        path = self.runtime_folder.file(f"shot-{time.monotonic_ns()}.png")
        ok, _ = self.bus.call_blocking("org.gnome.Shell", "/org/gnome/Shell/Screenshot", "org.gnome.Shell.Screenshot",
                                       "ScreenshotArea", "iiiibs", (left, top, width, height, False, path),
                                       timeout=10)
        if not ok:
            raise AssertionError("the shell took no screenshot")
        import gi
        gi.require_version("GdkPixbuf", "2.0")
        from gi.repository import GdkPixbuf
        picture = GdkPixbuf.Pixbuf.new_from_file(path)
        os.remove(path)
        channels, stride = picture.get_n_channels(), picture.get_rowstride()
        raw = picture.get_pixels()
        data = bytearray()
        for y in range(picture.get_height()):
            row = raw[y * stride:y * stride + picture.get_width() * channels]
            if channels == 3:
                data += row
            else:
                for x in range(0, len(row), channels):
                    data += row[x:x + 3]
        if len(data) != width * height * 3:
            raise AssertionError(f"a screenshot of {width}x{height} came with {len(data)} bytes")
        return bytes(data)

    def content_box(self, view, content_size):
        return compositor.inner_box(view, content_size)

    def content_pixels(self, view, content_size):
        return self.pixels(*self.content_box(view, content_size))
