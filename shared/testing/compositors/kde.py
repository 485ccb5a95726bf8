"""KDE's compositor for the tests: KWin as a Wayland compositor in a
window of a private X server (its X11 windowed mode), with KDE's own
window frame (Breeze) as real Plasma has it. Keys, clicks and pixels go
through the X server as in the weston tier; windows, their app id,
geometry and state come from KWin's scripting interface, whose scripts
answer to the test over D-Bus."""
import json
import os
import subprocess
import time

import compositor
import wayland
from compositor import View, wait_until

SOCKET = "games-kde"

# Each window in the stacking order, bottom first, as a plain object.
_LIST = """
function box(g) { return [g.x, g.y, g.x + g.width, g.y + g.height]; }
var all = workspace.stackingOrder !== undefined ? workspace.stackingOrder : workspace.clientList();
var out = [];
for (var i = 0; i < all.length; ++i) {
    var w = all[i];
    if (w.deleted || !w.pid) continue;
    out.push({id: w.internalId.toString(), title: w.caption, app: w.desktopFileName || w.resourceClass,
              pid: w.pid, popup: !!w.popupWindow, frame: box(w.frameGeometry), client: box(w.clientGeometry),
              minimised: !!w.minimized, border: !w.noBorder});
}
REPLY(out);
"""

_ACT = """
var all = workspace.stackingOrder !== undefined ? workspace.stackingOrder : workspace.clientList();
var done = false;
for (var i = 0; i < all.length; ++i) {
    var w = all[i];
    if (w.internalId.toString() != IDENT) continue;
    ACTION
    done = true;
}
REPLY(done);
"""

ACTIONS = {
    "maximise": "w.setMaximize(true, true);",
    "minimise": "w.minimized = true;",
    "unminimise": "w.minimized = false; if (workspace.activeWindow !== undefined) workspace.activeWindow = w;"
                  " else workspace.activeClient = w;",
    "activate": "if (workspace.activeWindow !== undefined) workspace.activeWindow = w; else workspace.activeClient = w;",
    "close": "w.closeWindow();",
}


class Session(wayland.Session):
    """A private X server with KWin in it; stopped when the test ends.
    Fails, not skips, when KWin is missing or cannot start."""

    def _start(self):
        kwin = compositor.program_required("kwin_wayland")
        self.runtime_env = {"XDG_RUNTIME_DIR": self.runtime}
        for name, sub in (("XDG_CONFIG_HOME", "config"), ("XDG_DATA_HOME", "data"), ("XDG_CACHE_HOME", "cache")):
            os.mkdir(os.path.join(self.runtime, sub))
            self.runtime_env[name] = os.path.join(self.runtime, sub)
        self.replies = compositor.Replies()
        processes = compositor.Processes()
        processes.started = self.processes
        display = compositor.start_xvfb(processes, self.runtime)
        self.x_env = dict(os.environ, DISPLAY=display)
        self.x_env.pop("WAYLAND_DISPLAY", None)
        self.log = os.path.join(self.runtime, "kwin.log")
        with open(self.log, "w") as log:
            self.kwin = processes.start(
                [kwin, "--x11-display", display, "--no-lockscreen", "--no-global-shortcuts", "--no-kactivities",
                 "--socket", SOCKET, "--width", str(compositor.OUTPUT[0]), "--height", str(compositor.OUTPUT[1])],
                env=dict(self.x_env, **self.runtime_env), stdout=log, stderr=subprocess.STDOUT)
        self.client_env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        self.client_env.update(self.runtime_env, WAYLAND_DISPLAY=SOCKET, QT_QPA_PLATFORM="wayland",
                               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        self._scripts = 0

        def ready():
            if self.kwin.poll() is not None:
                raise AssertionError(f"kwin_wayland did not start ({self.kwin.returncode}):\n"
                                     + compositor.log_tail(self.log))
            if not os.path.exists(os.path.join(self.runtime, SOCKET)):
                return False
            try:
                self.run_script("REPLY(1);", timeout=2)
                return True
            except Exception:
                return False
        wait_until(ready, timeout=30, step=0.2, what="KWin to start")
        # The first motion the X back end sees may be taken as relative.
        self.xdotool("mousemove", "0", "0")
        self.xdotool("mousemove", "1", "1")
        self.xdotool("mousemove", "0", "0")

    def run_script(self, body, timeout=10):
        """Runs a script inside KWin; what it gives REPLY(value)."""
        import dbus
        token = self.replies.token()
        self._scripts += 1
        name = f"games-test-{self._scripts}"
        path = os.path.join(self.runtime, name + ".js")
        reply = (f'function REPLY(value) {{ callDBus("{self.replies.name}", "{self.replies.path}", '
                 f'"{compositor.Replies.INTERFACE}", "Report", "{token}", JSON.stringify(value)); }}\n')
        with open(path, "w") as script:
            script.write(reply + body)
        bus = self.replies.bus
        number = int(bus.call_blocking("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting", "loadScript", "ss",
                                       (path, name), timeout=5))
        try:
            for object_path in (f"/Scripting/Script{number}", f"/{number}"):
                try:
                    bus.call_blocking("org.kde.KWin", object_path, "org.kde.kwin.Script", "run", "", (), timeout=5)
                    break
                except dbus.exceptions.DBusException:
                    if object_path.startswith("/Scripting"):
                        continue
                    raise
            return self.replies.wait(token, timeout)
        finally:
            bus.call_blocking("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting", "unloadScript", "s", (name,),
                              timeout=5)

    def views(self, pid=None):
        """The clients' windows, top first."""
        views = [View(w["id"], w["title"], w["app"], w["pid"], w["popup"], w["frame"], w["client"], w["minimised"])
                 for w in reversed(self.run_script(_LIST))]
        return [v for v in views if pid is None or v.pid == pid]

    def click(self, x, y):
        # xdotool's wait for the pointer to move waits out its own time
        # when the pointer is already there.
        if (x, y) == getattr(self, "_pointer", None):
            self.xdotool("mousemove", "--sync", str(x + 1), str(y))
        self._pointer = (x, y)
        super().click(x, y)

    def window_command(self, view, command):
        done = self.run_script(_ACT.replace("IDENT", json.dumps(view.ident)).replace("ACTION", ACTIONS[command]))
        if not done:
            raise AssertionError(f"KWin no longer has {view}")
        time.sleep(0.3)

    def content_box(self, view, content_size):
        return compositor.inner_box(view, content_size)

    def content_pixels(self, view, content_size):
        return self.pixels(*self.content_box(view, content_size))

