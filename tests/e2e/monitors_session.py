"""Two monitors side by side on X11: Xorg with the dummy video driver (xorg-dummy.conf beside this
file), its two outputs DUMMY0 and DUMMY1 at 1280 x 1024 each, DUMMY1 right of DUMMY0, and a window
manager (openbox unless named). Xvfb cannot make two monitors: its RandR monitors cannot be set.

Xorg runs as root without a VT. The second output gets its mode from xrandr once the server is up,
and can be turned off again while programs run (`turn_off`). Per-monitor scale on X11 comes only
from QT_SCREEN_SCALE_FACTORS in the program's environment, as KDE writes it: `factors` is that
value ("1;2" by position, or "DUMMY0=1;DUMMY1=2" by name), or None for one scale everywhere.
"""

import os
import re
import subprocess

import sessions
import xdisplay
from xdisplay import XSessionError

HERE = os.path.dirname(os.path.abspath(__file__))
CONFIG = os.path.join(HERE, "xorg-dummy.conf")
MONITOR_SIZE = (1280, 1024)
OUTPUTS = ("DUMMY0", "DUMMY1")
# A 1280 x 1024 mode for the second output, which the dummy driver offers on its first only.
MODE = ("m1280", "108.00", "1280", "1328", "1440", "1688", "1024", "1025", "1028", "1066",
        "+hsync", "+vsync")


class DummyXorg(xdisplay.VirtualDisplay):
    """Xorg with the dummy driver and two outputs side by side, shaped as VirtualDisplay: a
    window manager on it, `env()` for its clients."""

    server = "Xorg"

    def server_argv(self, number):
        return ["Xorg", f":{number}", "-config", CONFIG, "-noreset", "-nolisten", "tcp",
                "-novtswitch", "-sharevts",
                "-logfile", os.path.join(self._home, f"Xorg-{number}.log")]

    def server_started(self):
        first, second = OUTPUTS
        width, height = MONITOR_SIZE
        self.xrandr("--output", first, "--mode", f"{width}x{height}", "--pos", "0x0")
        self.xrandr("--newmode", *MODE)
        self.xrandr("--addmode", second, MODE[0])
        self.turn_on(second)

    def xrandr(self, *args):
        result = subprocess.run(["xrandr", "-display", self.name, *args], capture_output=True,
                                text=True)
        if result.returncode != 0:
            raise XSessionError(f"xrandr {' '.join(args)} failed: {result.stderr.strip()}")
        return result.stdout

    def turn_on(self, output):
        self.xrandr("--output", output, "--mode", MODE[0], "--right-of", OUTPUTS[0])

    def turn_off(self, output):
        self.xrandr("--output", output, "--off")

    def monitors(self):
        """{name: (x, y, width, height)} of the monitors RandR reports."""
        found = re.findall(r"(\d+)/\d+x(\d+)/\d+\+(-?\d+)\+(-?\d+)\s+(\S+)",
                           self.xrandr("--listmonitors"))
        return {name: (int(x), int(y), int(w), int(h)) for w, h, x, y, name in found}


class TwoMonitorSession(sessions.X11Session):
    """The two monitors with a window manager; the program's environment carries `factors` as
    QT_SCREEN_SCALE_FACTORS."""

    kind = "monitors"
    tools = ("Xorg", "xrandr")
    screen_size = (2 * MONITOR_SIZE[0], MONITOR_SIZE[1])

    def __init__(self, factors=None, wm=None):
        super().__init__(wm)
        self.factors = factors

    @property
    def label(self):
        scale = f", scale factors {self.factors}" if self.factors else ""
        return f"{self.window_manager} on two X11 monitors{scale}"

    def x_server(self):
        return DummyXorg(wm=self.window_manager)

    def program_env(self):
        env = super().program_env()
        env.pop("QT_SCALE_FACTOR", None)
        if self.factors:
            env["QT_SCREEN_SCALE_FACTORS"] = self.factors
        else:
            env.pop("QT_SCREEN_SCALE_FACTORS", None)
        return env

    def scales(self):
        """The scale of each monitor, left to right, as the program is told."""
        if not self.factors:
            return [1, 1]
        values = [part.split("=")[-1] for part in self.factors.split(";")]
        return [float(value) if "." in value else int(value) for value in values]

    def monitors(self):
        return self._display.monitors()

    def turn_off(self, output):
        self._display.turn_off(output)
