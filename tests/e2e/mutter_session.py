"""mutter, GNOME's compositor, as a nested Wayland compositor on a private X display.

mutter's nested mode shows its whole desktop in one window of a bare Xvfb, like weston's X11
backend: the Xvfb's pixels are mutter's screen, and xdotool on the Xvfb is real pointer and
keyboard input to mutter. mutter starts its XWayland at once, on a display it chooses, with an
authority file in its runtime directory; an X client needs both, as on a GNOME desktop on Wayland.

The session offers what WestonSession offers (name, x, origin, parking, log, and the
environments and screen of nested.NestedSession), so a test module can take either. mutter's
desktop is not one flat colour: a flat grey window of the session's own is kept beneath every
other window, so that the program's olive backdrop is the only olive on the screen.
"""

import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile

import processes
import xclient
import xdisplay
from nested import NestedSession, log_tail

HERE = os.path.dirname(os.path.abspath(__file__))
OUTPUT_WIDTH, OUTPUT_HEIGHT = 1280, 1024  # mutter's desktop
START_WAIT = 60  # seconds for mutter and its XWayland to come up on a busy machine
MARGIN = 64  # room on the Xvfb beside mutter's window, to park the pointer where mutter sees none


class MutterError(RuntimeError):
    pass


class MutterSession(NestedSession):
    """Xvfb, mutter nested in it as a Wayland compositor, and mutter's XWayland. Use as a
    context manager."""

    output_size = (OUTPUT_WIDTH, OUTPUT_HEIGHT)

    def __init__(self, background=True):
        """`background`: map a flat grey window over mutter's desktop, on which the program's
        window is found by its colours; without it the caller maps a flat desktop of its own."""
        self._with_background = background
        self._xvfb = None
        self._mutter = None
        self._background = None
        self._runtime = None
        self._log_path = None
        self.x = None  # XConnection to the Xvfb
        self.socket = f"velmora-mutter-{os.getpid()}"
        self.xwayland_display = None
        self.xauthority = None
        self.origin = None  # mutter's desktop on the Xvfb's screen
        self.parking = None  # where the pointer rests between actions: outside mutter's window

    @property
    def name(self):
        return self._xvfb.name

    def start(self):
        for tool in ("mutter", "Xwayland", "dbus-run-session"):
            if not shutil.which(tool):
                raise MutterError(f"{tool} is not installed (scripts/install-deps.sh installs it)")
        self._xvfb = xdisplay.VirtualDisplay(OUTPUT_WIDTH + MARGIN, OUTPUT_HEIGHT + MARGIN,
                                             managed=False)
        self._xvfb.__enter__()
        self._runtime = tempfile.mkdtemp(prefix="velmora-mutter-")
        os.chmod(self._runtime, 0o700)
        # mutter sees the pointer only inside its window: park it beside that from the start.
        self.parking = (OUTPUT_WIDTH + MARGIN // 2, OUTPUT_HEIGHT + MARGIN // 2)
        subprocess.run(["xdotool", "mousemove", *map(str, self.parking)], env=self.input_env(),
                       check=True)
        self._log_path = os.path.join(self._runtime, "mutter.log")
        env = self.input_env()
        env.update(XDG_RUNTIME_DIR=self._runtime, HOME=self._runtime,
                   XDG_CONFIG_HOME=os.path.join(self._runtime, "config"),
                   MUTTER_DEBUG_DUMMY_MODE_SPECS=f"{OUTPUT_WIDTH}x{OUTPUT_HEIGHT}",
                   GSETTINGS_BACKEND="memory")
        env.pop("WAYLAND_DISPLAY", None)
        env.pop("XAUTHORITY", None)
        with open(self._log_path, "wb") as log:
            self._mutter = subprocess.Popen(
                ["dbus-run-session", "--", "mutter", "--nested", "--wayland",
                 f"--wayland-display={self.socket}"],
                env=env, stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                start_new_session=True, preexec_fn=processes.die_with_parent)

        def ready():
            if self._mutter.poll() is not None:
                raise MutterError(f"mutter exited with {self._mutter.returncode}: {self.log()}")
            display = re.search(r"Using public X11 display (:\d+)", self.log())
            auth = glob.glob(os.path.join(self._runtime, ".mutter-Xwaylandauth.*"))
            socket = os.path.exists(os.path.join(self._runtime, self.socket))
            if not (display and auth and socket):
                return None
            self.xwayland_display, self.xauthority = display.group(1), auth[0]
            return self._xwayland_managed()

        if not processes.wait_until(ready, START_WAIT, interval=0.1):
            raise MutterError(f"mutter did not come up within {START_WAIT} s: {self.log()}")
        self.x = xclient.XConnection(self.name)
        self.origin = self._output_origin()
        if self._with_background:
            self._map_background()

    def close(self):
        if self.x is not None:
            self.x.close()
            self.x = None
        if self._background is not None:
            self._background.stdin.close()
            processes.stop_process(self._background)
            self._background.stdout.close()
            self._background.stderr.close()
            self._background = None
        # A group of its own: stopping it ends the session bus and Xwayland too.
        processes.stop_process_group(self._mutter)
        self._mutter = None
        if self._xvfb is not None:
            self._xvfb.close()
            self._xvfb = None
        if self._runtime:
            shutil.rmtree(self._runtime, ignore_errors=True)
            self._runtime = None

    def log(self):
        return log_tail(self._log_path)

    def process_group(self):
        """The process group of mutter, its session bus and its Xwayland, while they run."""
        return self._mutter.pid if self._mutter else None

    def inner_corner(self):
        """A point of mutter's screen that no window covers, on the Xvfb: mutter keeps drawing
        its pointer where it last saw it, so a pointer put to rest here leaves windows alone."""
        return (self.origin[0] + OUTPUT_WIDTH - 2, self.origin[1] + OUTPUT_HEIGHT - 2)

    # Starting up.

    def _xwayland_managed(self):
        """Whether mutter manages its XWayland display yet (it announces itself on the root)."""
        env = self.xwayland_env()
        result = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env,
                                capture_output=True, text=True)
        return result.returncode == 0 and "window id #" in result.stdout

    def _output_origin(self):
        info = subprocess.run(["xwininfo", "-display", self.name, "-root", "-children"],
                              capture_output=True, text=True, check=True).stdout
        found = re.search(r"0x[0-9a-f]+ \"mutter\": .*?\s(\d+)x(\d+)\+(-?\d+)\+(-?\d+)", info)
        if not found or (int(found.group(1)), int(found.group(2))) != (OUTPUT_WIDTH,
                                                                        OUTPUT_HEIGHT):
            raise MutterError(f"no {OUTPUT_WIDTH}x{OUTPUT_HEIGHT} window of mutter on the Xvfb:\n"
                              f"{info}")
        return int(found.group(3)), int(found.group(4))

    def _map_background(self):
        # A window of the desktop's type, of one grey, kept below everything else.
        self._background = subprocess.Popen(
            [sys.executable, "-B", os.path.join(HERE, "flat_desktop.py"), "606060"],
            env=self.xwayland_env(), stdin=subprocess.PIPE, stdout=subprocess.PIPE,
            stderr=subprocess.PIPE, preexec_fn=processes.die_with_parent)
        if self._background.stdout.readline().strip() != b"mapped":
            raise MutterError("the background window could not be mapped: "
                              + self._background.stderr.read().decode(errors="replace"))
        grey = bytes([0x60, 0x60, 0x60])
        if not processes.wait_until(lambda: self.grab(OUTPUT_WIDTH // 2, OUTPUT_HEIGHT // 2, 1, 1)
                                    == grey, START_WAIT, interval=0.1):
            raise MutterError("mutter does not show the background window")
