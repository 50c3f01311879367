"""KDE's KWin as a nested Wayland compositor on a private X display, shaped like weston's session
(nested.NestedSession, as weston's), so that a test can take either.

With DISPLAY set, kwin_wayland uses its X11 windowed backend: its whole desktop is one window of a
bare Xvfb, whose pixels are KWin's screen, and xdotool on the Xvfb is real pointer and keyboard
input to KWin. KWin runs Xwayland for X11 clients, which needs no auth file.

/usr/bin/kwin_wayland carries a file capability (cap_sys_resource) that a sandbox's bounding set
may lack, and then exec fails with "Operation not permitted": the session runs a plain copy of
the binary, which has none.
"""

import os
import re
import shutil
import subprocess
import tempfile

import processes
import xclient
import xdisplay
from nested import NestedSession, log_tail

OUTPUT_WIDTH, OUTPUT_HEIGHT = 1280, 1024  # KWin's desktop
START_WAIT = 30  # seconds for KWin and its Xwayland to come up


class KWinError(RuntimeError):
    pass


class KWinSession(NestedSession):
    """Xvfb, kwin_wayland in it, and its Xwayland. Use as a context manager."""

    output_size = (OUTPUT_WIDTH, OUTPUT_HEIGHT)

    def __init__(self):
        self._xvfb = None
        self._kwin = None
        self._runtime = None
        self.x = None  # XConnection to the Xvfb
        self.socket = f"velmora-kwin-{os.getpid()}"
        self.xwayland_display = None
        self.origin = None  # KWin's desktop on the Xvfb's screen
        # Where the pointer rests between actions: off KWin's window, which then no longer shows
        # it, and from where KWin sees the next motion as the pointer entering.
        self.parking = None

    @property
    def name(self):
        return self._xvfb.name

    def start(self):
        for tool in ("kwin_wayland", "Xwayland", "dbus-run-session"):
            if not shutil.which(tool):
                raise KWinError(f"{tool} is not installed (scripts/install-deps.sh installs it)")
        # Room beside KWin's window to park the pointer where KWin does not see it.
        self._xvfb = xdisplay.VirtualDisplay(OUTPUT_WIDTH + 64, OUTPUT_HEIGHT + 64, managed=False)
        self._xvfb.__enter__()
        self._runtime = tempfile.mkdtemp(prefix="velmora-kwin-")
        os.chmod(self._runtime, 0o700)
        self.parking = (OUTPUT_WIDTH + 32, OUTPUT_HEIGHT + 32)
        subprocess.run(["xdotool", "mousemove", *map(str, self.parking)], env=self.input_env(),
                       check=True)
        binary = os.path.join(self._runtime, "kwin_wayland")
        shutil.copy(shutil.which("kwin_wayland"), binary)
        env = self.input_env()
        env.update(XDG_RUNTIME_DIR=self._runtime, HOME=self._runtime,
                   XDG_CONFIG_HOME=os.path.join(self._runtime, "config"))
        env.pop("WAYLAND_DISPLAY", None)
        self._log_path = os.path.join(self._runtime, "kwin.log")
        with open(self._log_path, "wb") as log:
            # A group of its own: stopping it ends the session bus and Xwayland too.
            self._kwin = subprocess.Popen(
                ["dbus-run-session", "--", binary, "--xwayland", "--socket", self.socket,
                 "--width", str(OUTPUT_WIDTH), "--height", str(OUTPUT_HEIGHT),
                 "--no-lockscreen"],
                env=env, stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                start_new_session=True, preexec_fn=processes.die_with_parent)

        def ready():
            if self._kwin.poll() is not None:
                raise KWinError(f"kwin_wayland exited with {self._kwin.returncode}: {self.log()}")
            socket = os.path.exists(os.path.join(self._runtime, self.socket))
            window = self._kwin_window()
            display = self._xwayland_display()
            return (window, display) if socket and window and display else None

        found = processes.wait_until(ready, START_WAIT, interval=0.05)
        if not found:
            raise KWinError(f"KWin did not come up within {START_WAIT} s: {self.log()}")
        window_id, self.xwayland_display = found
        if not processes.wait_until(self._xwayland_accepts, START_WAIT, interval=0.05):
            raise KWinError(f"KWin's Xwayland on {self.xwayland_display} accepts no client: "
                            f"{self.log()}")
        self.x = xclient.XConnection(self.name)
        info = subprocess.run(["xwininfo", "-display", self.name, "-id", str(window_id)],
                              capture_output=True, text=True, check=True).stdout
        self.origin = (int(re.search(r"Absolute upper-left X:\s+(-?\d+)", info).group(1)),
                       int(re.search(r"Absolute upper-left Y:\s+(-?\d+)", info).group(1)))

    def close(self):
        if self.x is not None:
            self.x.close()
            self.x = None
        processes.stop_process_group(self._kwin)
        self._kwin = None
        if self._xvfb is not None:
            self._xvfb.close()
            self._xvfb = None
        if self._runtime:
            shutil.rmtree(self._runtime, ignore_errors=True)
            self._runtime = None

    def log(self):
        return log_tail(self._log_path)

    def _kwin_window(self):
        """KWin's window on the Xvfb, once it has mapped it."""
        tree = subprocess.run(["xwininfo", "-display", self.name, "-root", "-children"],
                              capture_output=True, text=True).stdout
        found = re.search(r"(0x[0-9a-f]+) \"KDE Wayland Compositor", tree)
        return int(found.group(1), 16) if found else None

    def _xwayland_display(self):
        """The display of the Xwayland that KWin started: KWin names it on Xwayland's command
        line, and nowhere a client could read it sooner."""
        for pid in processes.group_members(self._kwin.pid):
            try:
                with open(f"/proc/{pid}/cmdline", "rb") as cmdline:
                    argv = cmdline.read().split(b"\0")
            except OSError:
                continue  # ended meanwhile
            if os.path.basename(argv[0]) == b"Xwayland" and argv[1:2] and \
                    argv[1].startswith(b":"):
                return argv[1].decode()
        return None

    def process_group(self):
        """The process group of KWin, its session bus and its Xwayland, while they run."""
        return self._kwin.pid if self._kwin else None

    def _xwayland_accepts(self):
        return subprocess.run(["xprop", "-display", self.xwayland_display, "-root",
                               "_NET_SUPPORTING_WM_CHECK"], capture_output=True,
                              text=True).stdout.count("window id #") == 1

