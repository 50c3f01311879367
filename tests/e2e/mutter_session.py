"""mutter, GNOME's compositor, as a nested Wayland compositor on a private X display.

mutter's nested mode shows its whole desktop in one window of a bare Xvfb, like weston's X11
backend: the Xvfb's pixels are mutter's screen, and xdotool on the Xvfb is real pointer and
keyboard input to mutter. mutter starts its XWayland at once, on a display it chooses, with an
authority file in its runtime directory; an X client needs both, as on a GNOME desktop on Wayland.

The session offers what WestonSession offers (name, x, origin, parking, input_env, wayland_env,
xwayland_env, grab, client_area, log), so a test module can take either. mutter's desktop is not
one flat colour: a flat grey window of the session's own is kept beneath every other window, so
that the program's olive backdrop is the only olive on the screen.
"""

import glob
import os
import re
import shutil
import subprocess
import tempfile

import processes
import weston
import xclient
import xdisplay

OUTPUT_WIDTH, OUTPUT_HEIGHT = 1280, 1024  # mutter's desktop
START_WAIT = 60  # seconds for mutter and its XWayland to come up on a busy machine
MARGIN = 64  # room on the Xvfb beside mutter's window, to park the pointer where mutter sees none

# A window as large as the desktop, of one grey, kept below everything else. Written in Python
# over libX11 so that nothing beyond the session's own packages is needed.
_BACKGROUND = r"""
import ctypes, ctypes.util, sys
x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XCreateSimpleWindow.restype = ctypes.c_ulong
x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                  ctypes.c_uint, ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong,
                                  ctypes.c_ulong]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong,
                              ctypes.c_int, ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
x.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
d = x.XOpenDisplay(None)
if not d:
    sys.exit("cannot open the display")
width, height = int(sys.argv[1]), int(sys.argv[2])
w = x.XCreateSimpleWindow(d, x.XDefaultRootWindow(d), 0, 0, width, height, 0, 0, 0x606060)
atom = lambda name: x.XInternAtom(d, name, 0)
# A desktop window: the window manager keeps it below all others, undecorated and unfocused.
kind = (ctypes.c_ulong * 1)(atom(b"_NET_WM_WINDOW_TYPE_DESKTOP"))
x.XChangeProperty(d, w, atom(b"_NET_WM_WINDOW_TYPE"), 4, 32, 0, kind, 1)
x.XMapWindow(d, w)
x.XSync(d, 0)
print("mapped", flush=True)
sys.stdin.read()  # the window lives as long as this process
"""


class MutterError(RuntimeError):
    pass


class MutterSession(processes.Started):
    """Xvfb, mutter nested in it as a Wayland compositor, and mutter's XWayland. Use as a
    context manager."""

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
        return weston.log_tail(self._log_path)

    def process_group(self):
        """The process group of mutter, its session bus and its Xwayland, while they run."""
        return self._mutter.pid if self._mutter else None

    def inner_corner(self):
        """A point of mutter's screen that no window covers, on the Xvfb: mutter keeps drawing
        its pointer where it last saw it, so a pointer put to rest here leaves windows alone."""
        return (self.origin[0] + OUTPUT_WIDTH - 2, self.origin[1] + OUTPUT_HEIGHT - 2)

    # Environments.

    def input_env(self):
        """For xdotool and the screen: the Xvfb mutter runs in."""
        env = dict(os.environ)
        env.pop("WAYLAND_DISPLAY", None)
        env.pop("XAUTHORITY", None)
        env["DISPLAY"] = self._xvfb.name
        return env

    def _client_env(self):
        env = dict(os.environ)
        env["XDG_RUNTIME_DIR"] = self._runtime
        env["XDG_CONFIG_HOME"] = os.path.join(self._runtime, "config")
        env.pop("QT_QPA_PLATFORM", None)
        env.pop("DISPLAY", None)
        env.pop("XAUTHORITY", None)
        env["WAYLAND_DISPLAY"] = self.socket
        return env

    def wayland_env(self):
        """A Wayland session with no X display: the program falls back to native Wayland."""
        return self._client_env()

    def xwayland_env(self):
        """GNOME on Wayland as it runs: the program chooses X11, through mutter's XWayland."""
        env = self._client_env()
        env["DISPLAY"] = self.xwayland_display
        env["XAUTHORITY"] = self.xauthority
        return env

    # The screen, in mutter's desktop coordinates.

    def grab(self, x, y, width, height):
        return self.x.grab(self.origin[0] + x, self.origin[1] + y, width, height)

    def client_area(self):
        """(x, y, width, height) of the program's client area on mutter's desktop, or None while
        none is shown."""
        return weston.find_client_area(self.grab(0, 0, OUTPUT_WIDTH, OUTPUT_HEIGHT),
                                       OUTPUT_WIDTH, OUTPUT_HEIGHT)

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
        self._background = subprocess.Popen(
            ["python3", "-c", _BACKGROUND, str(OUTPUT_WIDTH), str(OUTPUT_HEIGHT)],
            env=self.xwayland_env(), stdin=subprocess.PIPE, stdout=subprocess.PIPE,
            stderr=subprocess.PIPE, preexec_fn=processes.die_with_parent)
        if self._background.stdout.readline().strip() != b"mapped":
            raise MutterError("the background window could not be mapped: "
                              + self._background.stderr.read().decode(errors="replace"))
        grey = bytes([0x60, 0x60, 0x60])
        if not processes.wait_until(lambda: self.grab(OUTPUT_WIDTH // 2, OUTPUT_HEIGHT // 2, 1, 1)
                                    == grey, START_WAIT, interval=0.1):
            raise MutterError("mutter does not show the background window")
