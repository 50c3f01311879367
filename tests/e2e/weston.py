"""weston, the reference Wayland compositor, on a private X display.

weston's X11 backend shows its whole desktop in one window of a bare Xvfb: the Xvfb's pixels are
weston's screen, and xdotool on the Xvfb is real pointer and keyboard input to weston, which hands
it to its clients (weston's headless backend has no input device at all). weston also runs
XWayland, so the same session serves the program natively on Wayland and as an X11 client.

A native Wayland window has no position a client can read, so the program's window is found on
the screen by its olive backdrop: the backdrop fills the client area inside a one-pixel black
outline, and nothing else on weston's desktop is olive.
"""

import os
import re
import shutil
import subprocess
import tempfile

import processes
import xclient
import xdisplay

OUTPUT_WIDTH, OUTPUT_HEIGHT = 1024, 768  # weston's desktop
START_WAIT = 30  # seconds for weston and its shell to come up
OLIVE = b"\x80\x80\x00"


class WestonError(RuntimeError):
    pass


class WestonSession(processes.Started):
    """Xvfb, weston in it, and XWayland. Use as a context manager."""

    def __init__(self):
        self._xvfb = None
        self._weston = None
        self._runtime = None
        self.x = None  # XConnection to the Xvfb
        self.socket = f"velmora-{os.getpid()}"
        self.xwayland_display = None
        self.origin = None  # weston's desktop on the Xvfb's screen
        # Where the pointer rests between actions: on weston's panel, which no window covers.
        # weston keeps drawing its pointer where it last saw it, even once it has left.
        self.parking = None

    @property
    def name(self):
        return self._xvfb.name

    def close(self):
        if self.x is not None:
            self.x.close()
            self.x = None
        processes.stop_process(self._weston)
        self._weston = None
        if self._xvfb is not None:
            self._xvfb.close()
            self._xvfb = None
        if self._runtime:
            shutil.rmtree(self._runtime, ignore_errors=True)
            self._runtime = None

    def start(self):
        for tool in ("weston", "Xwayland"):
            if not shutil.which(tool):
                raise WestonError(f"{tool} is not installed (scripts/install-deps.sh installs it)")
        # Room beside weston's window to park the pointer where weston does not see it.
        self._xvfb = xdisplay.VirtualDisplay(OUTPUT_WIDTH + 64, OUTPUT_HEIGHT + 64,
                                             managed=False)
        self._xvfb.__enter__()
        self._runtime = tempfile.mkdtemp(prefix="velmora-wl-")
        os.chmod(self._runtime, 0o700)
        subprocess.run(["xdotool", "mousemove", str(OUTPUT_WIDTH + 32), str(OUTPUT_HEIGHT + 32)],
                       env=self.input_env(), check=True)
        self._log_path = os.path.join(self._runtime, "weston.log")
        env = self.input_env()
        env["XDG_RUNTIME_DIR"] = self._runtime
        env.pop("WAYLAND_DISPLAY", None)
        self._weston = subprocess.Popen(
            ["weston", "--backend=x11-backend.so", "--use-pixman", "--xwayland",
             f"--socket={self.socket}", f"--width={OUTPUT_WIDTH}", f"--height={OUTPUT_HEIGHT}",
             "--idle-time=0", f"--log={self._log_path}"],
            env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL, preexec_fn=processes.die_with_parent)

        def ready():
            if self._weston.poll() is not None:
                raise WestonError(f"weston exited with {self._weston.returncode}: {self.log()}")
            log = self.log()
            window = re.search(r"x11 output \d+x\d+, window id (\d+)", log)
            display = re.search(r"xserver listening on display (:\d+)", log)
            shell = "weston-desktop-shell" in log
            socket = os.path.exists(os.path.join(self._runtime, self.socket))
            return (int(window.group(1)), display.group(1)) if window and display and shell \
                and socket else None

        found = processes.wait_until(ready, START_WAIT, interval=0.05)
        if not found:
            raise WestonError(f"weston did not come up within {START_WAIT} s: {self.log()}")
        window_id, self.xwayland_display = found
        self.x = xclient.XConnection(self.name)
        info = subprocess.run(["xwininfo", "-display", self.name, "-id", str(window_id)],
                              capture_output=True, text=True, check=True).stdout
        self.origin = (int(re.search(r"Absolute upper-left X:\s+(-?\d+)", info).group(1)),
                       int(re.search(r"Absolute upper-left Y:\s+(-?\d+)", info).group(1)))
        self.parking = (self.origin[0] + OUTPUT_WIDTH // 2, self.origin[1] + 8)

    def log(self):
        return log_tail(self._log_path)

    # Environments.

    def input_env(self):
        """For xdotool and the screen: the Xvfb weston runs in."""
        env = dict(os.environ)
        env.pop("WAYLAND_DISPLAY", None)
        env["DISPLAY"] = self._xvfb.name
        return env

    def _client_env(self):
        env = dict(os.environ)
        env["XDG_RUNTIME_DIR"] = self._runtime
        env["XDG_CONFIG_HOME"] = os.path.join(self._runtime, "config")
        env.pop("QT_QPA_PLATFORM", None)
        env.pop("DISPLAY", None)
        env["WAYLAND_DISPLAY"] = self.socket
        return env

    def wayland_env(self):
        """A Wayland session with no X display: the program falls back to native Wayland."""
        return self._client_env()

    def xwayland_env(self):
        """A Wayland session with XWayland, as desktops run it: the program chooses X11."""
        env = self._client_env()
        env["DISPLAY"] = self.xwayland_display
        return env

    # The screen, in weston's desktop coordinates.

    def grab(self, x, y, width, height):
        return self.x.grab(self.origin[0] + x, self.origin[1] + y, width, height)

    def client_area(self):
        """(x, y, width, height) of the program's client area on weston's desktop, or None while
        none is shown."""
        return find_client_area(self.grab(0, 0, OUTPUT_WIDTH, OUTPUT_HEIGHT), OUTPUT_WIDTH,
                                OUTPUT_HEIGHT)


class HeadlessWeston(processes.Started):
    """weston's headless backend with its software renderer: no input device and no window
    system under it, the screen read with weston's own screenshooter."""

    def __init__(self):
        self._weston = None
        self._runtime = None
        self.socket = f"velmora-hl-{os.getpid()}"

    def start(self):
        self._runtime = tempfile.mkdtemp(prefix="velmora-wlh-")
        os.chmod(self._runtime, 0o700)
        self._log_path = os.path.join(self._runtime, "weston.log")
        env = dict(os.environ, XDG_RUNTIME_DIR=self._runtime)
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
        # --debug lets weston-screenshooter in.
        self._weston = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", "--use-pixman", "--debug",
             f"--socket={self.socket}", f"--width={OUTPUT_WIDTH}",
             f"--height={OUTPUT_HEIGHT}", "--idle-time=0", f"--log={self._log_path}"],
            env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL, preexec_fn=processes.die_with_parent)

        def ready():
            if self._weston.poll() is not None:
                raise WestonError(f"weston exited with {self._weston.returncode}: "
                                  f"{self.log()}")
            return os.path.exists(os.path.join(self._runtime, self.socket)) and \
                "weston-desktop-shell" in self.log()

        if not processes.wait_until(ready, START_WAIT, interval=0.05):
            raise WestonError(f"weston did not come up within {START_WAIT} s: {self.log()}")

    def close(self):
        processes.stop_process(self._weston)
        self._weston = None
        if self._runtime:
            shutil.rmtree(self._runtime, ignore_errors=True)
            self._runtime = None

    def log(self):
        return log_tail(self._log_path)

    def wayland_env(self):
        env = dict(os.environ, XDG_RUNTIME_DIR=self._runtime, WAYLAND_DISPLAY=self.socket,
                   XDG_CONFIG_HOME=os.path.join(self._runtime, "config"))
        env.pop("DISPLAY", None)
        env.pop("QT_QPA_PLATFORM", None)
        return env

    def screen(self):
        """weston's whole desktop as packed RGB bytes, through weston-screenshooter."""
        shots = tempfile.mkdtemp(prefix="shot-", dir=self._runtime)
        try:
            subprocess.run(["weston-screenshooter"], cwd=shots, env=self.wayland_env(),
                           capture_output=True, check=True, timeout=30)
            names = [name for name in os.listdir(shots) if name.endswith(".png")]
            if len(names) != 1:
                raise WestonError(f"weston-screenshooter wrote {names}")
            rgb = subprocess.run(["convert", os.path.join(shots, names[0]), "-depth", "8",
                                  "rgb:-"], capture_output=True, check=True).stdout
        finally:
            shutil.rmtree(shots, ignore_errors=True)
        if len(rgb) != OUTPUT_WIDTH * OUTPUT_HEIGHT * 3:
            raise WestonError(f"the screenshot has {len(rgb)} bytes, not "
                              f"{OUTPUT_WIDTH} x {OUTPUT_HEIGHT} RGB")
        return rgb


def log_tail(path):
    """The end of weston's log, for a failure's message."""
    try:
        with open(path, "rb") as log:
            return log.read()[-4000:].decode(errors="replace")
    except OSError:
        return "(no log)"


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
