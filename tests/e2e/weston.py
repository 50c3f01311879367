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
from nested import NestedSession, crop, find_client_area, log_tail  # noqa: F401 (also weston's)

OUTPUT_WIDTH, OUTPUT_HEIGHT = 1024, 768  # weston's desktop
START_WAIT = 30  # seconds for weston and its shell to come up


class WestonError(RuntimeError):
    pass


class WestonSession(NestedSession):
    """Xvfb, weston in it, and XWayland. Use as a context manager."""

    output_size = (OUTPUT_WIDTH, OUTPUT_HEIGHT)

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
