"""The displays the end-to-end tests run the program on, each on a private Xvfb: a window manager
on it (`X11Session`), or a Wayland compositor nested in it (`NestedSession`: weston.py,
kwin_session.py, mutter_session.py), or weston with no X server at all (weston.HeadlessWeston).

`Session` starts and stops them all alike. It checks that the tools are installed, makes a runtime
folder, starts the Xvfb, parks the pointer, starts the session's server in a process group of its
own with its output in a log, waits until the server says it is ready, connects to the Xvfb and
reads where the server's desktop lies on it. Stopping it stops the whole process group, the Xvfb
and whatever else it started, and removes the runtime folder; the test process's environment is
never changed. A session states only its command line and how it says it is ready.

A nested compositor's X11 backend shows its whole desktop in one window of a bare Xvfb: the Xvfb's
pixels are the compositor's screen, and xdotool on the Xvfb is real pointer and keyboard input to
it. A native Wayland window has no position a client can read, so the program's window is found
on the screen by its olive backdrop: the backdrop fills the client area inside a one-pixel black
outline, and nothing else on the desktop is olive.
"""

import functools
import os
import re
import shutil
import subprocess
import sys
import tempfile

import expectations
import processes
import xclient
import xdisplay
from xdisplay import XSessionError

HERE = os.path.dirname(os.path.abspath(__file__))
OLIVE = b"\x80\x80\x00"


class Session(processes.Started):
    """A display and what runs on it. Use as a context manager."""

    kind = "session"  # names the runtime folder and the messages
    tools = ()  # the programs the session runs, which must be installed
    screen_size = (xdisplay.SCREEN_WIDTH, xdisplay.SCREEN_HEIGHT)  # the Xvfb's; None: no Xvfb
    window_manager = None  # of xdisplay.WINDOW_MANAGERS, on the Xvfb; None for a bare Xvfb
    start_wait = 30  # seconds for the server to come up
    native = False  # whether the program runs natively on Wayland rather than as an X11 client
    nested = False  # whether a Wayland compositor nested in the Xvfb runs the desktop
    flat_colour = None  # the colour of a flat desktop window beneath every other, if any
    family = None  # the window manager or compositor, as expectations.expectations names it
    release_program = None  # the program whose release the desktop's expectations depend on

    def __init__(self):
        self._display = None
        self._server = None
        self._runtime = None
        self.log_path = None  # what log() reads: the server's output unless it writes a log
        self.x = None  # XConnection to the Xvfb
        self.origin = (0, 0)  # where the desktop the program is on lies on the Xvfb's screen
        self.parking = None  # where the pointer rests between actions, if the screen draws it

    @property
    def name(self):
        """The Xvfb's display: the screen that input goes to and that is read in pixels."""
        return self._display.name

    @property
    def label(self):
        return self.kind

    @property
    def flat(self):
        """Whether a flat desktop lies beneath the program's window, against which a title bar
        or a band above it shows in pixels."""
        return self.flat_colour is not None

    @functools.cached_property
    def expect(self):
        """What the tests expect of this desktop (expectations.py)."""
        release = expectations.installed_release(self.release_program) \
            if self.release_program else None
        return expectations.expectations(self.family, release, nested=self.nested,
                                         native=self.native, flat=self.flat)

    # Starting and stopping.

    def start(self):
        for tool in self.tools:
            if not shutil.which(tool):
                raise XSessionError(f"{tool} is not installed "
                                    "(scripts/install-deps.sh installs it)")
        self._runtime = tempfile.mkdtemp(prefix=f"velmora-{self.kind}-")
        os.chmod(self._runtime, 0o700)
        output = self.log_path = os.path.join(self._runtime, "output.log")
        if self.screen_size:
            self._display = self.x_server().__enter__()
            self.park()
        argv = self.command()
        if argv:
            with open(output, "ab") as log:
                self._server = subprocess.Popen(
                    argv, env=self.server_env(), stdin=subprocess.DEVNULL, stdout=log,
                    stderr=log, start_new_session=True, preexec_fn=processes.die_with_parent)
        if not processes.wait_until(self._ready, self.start_wait, interval=0.05):
            raise XSessionError(f"{self.label} did not come up within {self.start_wait} s: "
                                f"{self.log()}")
        if self.screen_size:
            self.x = xclient.XConnection(self.name)
        self.started()

    def _ready(self):
        if self._server is not None and self._server.poll() is not None:
            raise XSessionError(f"{self.label} exited with {self._server.returncode}: "
                                f"{self.log()}")
        return self.ready()

    def close(self):
        self.stopping()
        if self.x is not None:
            self.x.close()
            self.x = None
        # A group of its own: stopping it ends what the server started too (a session bus,
        # Xwayland).
        processes.stop_process_group(self._server)
        self._server = None
        if self._display is not None:
            self._display.close()
            self._display = None
        if self._runtime:
            shutil.rmtree(self._runtime, ignore_errors=True)
            self._runtime = None

    def log(self):
        """The end of the server's log, for a failure's message."""
        try:
            with open(self.log_path, "rb") as log:
                return log.read()[-4000:].decode(errors="replace")
        except (OSError, TypeError):
            return "(no log)"

    def process_group(self):
        """The process group of the server and what it started, while they run."""
        return self._server.pid if self._server else None

    # What a session states.

    def x_server(self):
        """The X server, not yet started, with the window manager if the session has one: an
        Xvfb (xdisplay.VirtualDisplay). A session on another X server returns one shaped alike:
        `name`, `env()`, `wm_process_group()`, a context manager."""
        return xdisplay.VirtualDisplay(*self.screen_size, wm=self.window_manager,
                                       managed=self.window_manager is not None)

    def command(self):
        """The server's command line, or None where the Xvfb's window manager is all."""
        return None

    def ready(self):
        """Something true once the server is ready for clients."""
        return True

    def started(self):
        """What follows once the server is ready."""

    def stopping(self):
        """What goes before the server stops."""

    # Environments.

    def server_env(self):
        """The server's: on the Xvfb, with the runtime folder as its home."""
        env = self.input_env() if self.screen_size else \
            _without(os.environ, "DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY")
        env.update(XDG_RUNTIME_DIR=self._runtime, HOME=self._runtime,
                   XDG_CONFIG_HOME=os.path.join(self._runtime, "config"))
        return env

    def input_env(self):
        """For xdotool and the screen: the Xvfb."""
        env = _without(os.environ, "WAYLAND_DISPLAY", "XAUTHORITY")
        env["DISPLAY"] = self.name
        return env

    def park(self):
        """Puts the pointer where it rests between actions, if it has such a place."""
        if self.parking:
            subprocess.run(["xdotool", "mousemove", *map(str, self.parking)],
                           env=self.input_env(), check=True)

    # What the program needs of its display (harness.Program).

    @property
    def x_display(self):
        """The X display the program's windows are on, or None where it has none."""
        return self.name

    def program_env(self):
        """The program's environment."""
        return self._display.env()

    def tool_env(self):
        """For the tools that read the program's windows (xwininfo, xprop) on x_display."""
        return self.program_env()


class X11Session(Session):
    """Xvfb and a window manager (xdisplay.WINDOW_MANAGERS; VELMORA_WM, else openbox)."""

    kind = "x11"

    def __init__(self, wm=None):
        super().__init__()
        self.window_manager = wm or xdisplay.window_manager()
        self.family = self.window_manager
        manager = xdisplay.WINDOW_MANAGERS.get(self.window_manager)
        self.release_program = manager.program if manager else None

    @property
    def label(self):
        return f"{self.window_manager} on X11"

    @property
    def wm(self):
        return self.window_manager

    def process_group(self):
        return self._display.wm_process_group()


class WaylandSession(Session):
    """A Wayland compositor: its socket in the runtime folder, and its clients' environment."""

    def __init__(self, native=False):
        super().__init__()
        self.native = native
        self.socket = f"velmora-{self.kind}-{os.getpid()}"

    def _ready(self):
        return super()._ready() and os.path.exists(os.path.join(self._runtime, self.socket))

    def wayland_env(self):
        """A Wayland session with no X display: the program falls back to native Wayland."""
        env = _without(os.environ, "QT_QPA_PLATFORM", "DISPLAY", "XAUTHORITY")
        env.update(XDG_RUNTIME_DIR=self._runtime, WAYLAND_DISPLAY=self.socket,
                   XDG_CONFIG_HOME=os.path.join(self._runtime, "config"))
        return env


class NestedSession(WaylandSession):
    """A compositor nested in the Xvfb, with its XWayland. Its ready() sets xwayland_display (and
    xauthority, where its Xwayland asks clients for a cookie); output_window() names its window
    on the Xvfb. `flat_colour`: a flat desktop window of that colour lies beneath every other
    window (flat_desktop.py)."""

    output_size = (1024, 768)  # the compositor's desktop
    margin = 64  # room on the Xvfb beside the compositor's window, to park the pointer unseen
    nested = True
    title = "compositor"

    def __init__(self, native=False, flat_colour=None):
        super().__init__(native)
        self.flat_colour = flat_colour
        self.xwayland_display = None
        self.xauthority = None
        self._flat_desktop = None
        # Beside the compositor's window from the start: there it sees no pointer.
        self.parking = (self.output_size[0] + self.margin // 2,
                        self.output_size[1] + self.margin // 2)

    @property
    def screen_size(self):
        return (self.output_size[0] + self.margin, self.output_size[1] + self.margin)

    @property
    def label(self):
        return f"{self.title} natively" if self.native else f"{self.title}'s XWayland"

    def started(self):
        self.origin = self._window_origin(self.output_window())
        if self.flat_colour:
            self._show_flat_desktop()

    def stopping(self):
        if self._flat_desktop is not None:
            self._flat_desktop.stdin.close()
            processes.stop_process(self._flat_desktop)
            self._flat_desktop.stdout.close()
            self._flat_desktop = None

    def output_window(self):
        """The id of the compositor's window on the Xvfb."""
        raise NotImplementedError

    def root_child(self, name):
        """The id of the Xvfb's top-level window whose name begins with `name`, or None."""
        tree = subprocess.run(["xwininfo", "-display", self.name, "-root", "-children"],
                              capture_output=True, text=True).stdout
        found = re.search(rf"(0x[0-9a-f]+) \"{re.escape(name)}", tree)
        return int(found.group(1), 16) if found else None

    def _window_origin(self, window_id):
        info = subprocess.run(["xwininfo", "-display", self.name, "-id", str(window_id)],
                              capture_output=True, text=True, check=True).stdout
        values = [int(re.search(rf"{key}:\s+(-?\d+)", info).group(1))
                  for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")]
        if tuple(values[2:]) != self.output_size:
            raise XSessionError(f"{self.label}: its window on the Xvfb is {values[2]}x{values[3]}, "
                                f"not {self.output_size[0]}x{self.output_size[1]}:\n{info}")
        return tuple(values[:2])

    def _show_flat_desktop(self):
        """Maps the flat desktop window through Xwayland and waits until the screen shows it."""
        errors = os.path.join(self._runtime, "flat_desktop.log")
        with open(errors, "wb") as log:
            self._flat_desktop = subprocess.Popen(
                [sys.executable, "-B", os.path.join(HERE, "flat_desktop.py"),
                 self.flat_colour.hex()],
                env=self.xwayland_env(), stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                stderr=log, preexec_fn=processes.die_with_parent)
        if self._flat_desktop.stdout.readline().strip() != b"mapped":
            with open(errors, "rb") as log:
                raise XSessionError(f"{self.label}: the flat desktop window was not mapped: "
                                    + log.read().decode(errors="replace"))
        # Clear of the rounded corners mutter draws on its screen.
        if not processes.wait_until(lambda: self.grab(64, 64, 1, 1) == self.flat_colour,
                                    self.start_wait, interval=0.05):
            raise XSessionError(f"{self.label}: the flat desktop window never showed")

    # The program's display.

    @property
    def x_display(self):
        return None if self.native else self.xwayland_display

    def program_env(self):
        return self.wayland_env() if self.native else self.xwayland_env()

    def tool_env(self):
        return self.xwayland_env()

    def xwayland_env(self):
        """A Wayland session with XWayland, as desktops run it: the program chooses X11."""
        env = self.wayland_env()
        env["DISPLAY"] = self.xwayland_display
        if self.xauthority:
            env["XAUTHORITY"] = self.xauthority
        return env

    # The screen, in the compositor's desktop coordinates.

    def grab(self, x, y, width, height):
        return self.x.grab(self.origin[0] + x, self.origin[1] + y, width, height)

    def desktop_client_area(self):
        """(x, y, width, height) of the program's client area on the compositor's desktop, or
        None while none is shown."""
        width, height = self.output_size
        return find_client_area(self.grab(0, 0, width, height), width, height)

    def client_area(self):
        """(x, y, width, height) of the program's client area on the Xvfb's screen, or None."""
        area = self.desktop_client_area()
        if area is None:
            return None
        return (self.origin[0] + area[0], self.origin[1] + area[1], area[2], area[3])


def _without(env, *names):
    return {key: value for key, value in env.items() if key not in names}


def find_client_area(rgb, width, height):
    """(x, y, width, height) of the client area whose olive backdrop the RGB image shows, or None.
    The client area is the olive's bounding box and the black outline around it."""
    stride = width * 3
    top = bottom = left = right = None
    for y in range(height):
        row = rgb[y * stride:(y + 1) * stride]
        first = _aligned_find(row, 0)
        if first is None:
            continue
        last = _aligned_rfind(row)
        top = y if top is None else top
        bottom = y
        left = first if left is None else min(left, first)
        right = last if right is None else max(right, last)
    if top is None:
        return None
    return (left - 1, top - 1, right - left + 3, bottom - top + 3)


def crop(rgb, width, x, y, crop_width, crop_height):
    stride = width * 3
    return b"".join(rgb[(y + row) * stride + x * 3:(y + row) * stride + (x + crop_width) * 3]
                    for row in range(crop_height))


def _aligned_find(row, start):
    at = row.find(OLIVE, start)
    while at != -1 and at % 3:
        at = row.find(OLIVE, at + 1)
    return None if at == -1 else at // 3


def _aligned_rfind(row):
    at = row.rfind(OLIVE)
    while at != -1 and at % 3:
        at = row.rfind(OLIVE, 0, at + 2)
    return None if at == -1 else at // 3
