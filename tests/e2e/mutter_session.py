"""mutter, GNOME's compositor, as a nested Wayland compositor on a private X display
(sessions.NestedSession).

mutter's nested mode shows its whole desktop in one window of a bare Xvfb. mutter starts its
XWayland at once, on a display it chooses, with an authority file in its runtime directory; an X
client needs both, as on a GNOME desktop on Wayland. mutter's desktop is not one flat colour: a
flat grey window is kept beneath every other window unless the caller asks for another colour, so
that the program's olive backdrop is the only olive on the screen.
"""

import glob
import os
import re
import subprocess

from sessions import NestedSession

OUTPUT_WIDTH, OUTPUT_HEIGHT = 1280, 1024  # mutter's desktop
GREY = b"\x60\x60\x60"


class MutterSession(NestedSession):
    """Xvfb, mutter nested in it as a Wayland compositor under a session bus of its own, and
    mutter's XWayland. `rest_inside`: the pointer rests in a corner of mutter's screen that no
    window covers, rather than beside mutter's window (where mutter sees no pointer); mutter
    keeps drawing its pointer where it last saw it, so a pointer put to rest there leaves windows
    alone."""

    kind = "mutter"
    title = "mutter"
    family = "mutter"
    release_program = "mutter"
    tools = ("mutter", "Xwayland", "dbus-run-session")
    output_size = (OUTPUT_WIDTH, OUTPUT_HEIGHT)
    start_wait = 60  # a busy machine

    def __init__(self, native=False, flat_colour=GREY, rest_inside=False):
        super().__init__(native, flat_colour)
        self._rest_inside = rest_inside

    def command(self):
        return ["dbus-run-session", "--", "mutter", "--nested", "--wayland",
                f"--wayland-display={self.socket}"]

    def server_env(self):
        env = super().server_env()
        # window-ops: mutter logs each _NET_WM_MOVERESIZE it receives (drag_requests).
        env.update(MUTTER_DEBUG_DUMMY_MODE_SPECS=f"{OUTPUT_WIDTH}x{OUTPUT_HEIGHT}",
                   GSETTINGS_BACKEND="memory", MUTTER_DEBUG="window-ops")
        return env

    def drag_requests(self):
        """How many _NET_WM_MOVERESIZE requests mutter has received so far, as its log says
        ("Received _NET_WM_MOVERESIZE message on ...", mutter 43 and 48 alike). mutter decides
        whether to take one as it logs it."""
        try:
            with open(self.log_path, "rb") as log:
                return log.read().count(b"Received _NET_WM_MOVERESIZE")
        except OSError:
            return 0

    def ready(self):
        display = re.search(r"Using public X11 display (:\d+)", self.log())
        auth = glob.glob(os.path.join(self._runtime, ".mutter-Xwaylandauth.*"))
        if not (display and auth):
            return False
        self.xwayland_display, self.xauthority = display.group(1), auth[0]
        # mutter manages its XWayland display once it announces itself on the root.
        result = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                                env=self.xwayland_env(), capture_output=True, text=True)
        return result.returncode == 0 and "window id #" in result.stdout

    def output_window(self):
        return self.root_child("mutter")

    def started(self):
        super().started()
        if self._rest_inside:
            self.parking = (self.origin[0] + OUTPUT_WIDTH - 2, self.origin[1] + OUTPUT_HEIGHT - 2)


class TwoMonitorMutterSession(MutterSession):
    """mutter with two monitors side by side, each OUTPUT_WIDTH x OUTPUT_HEIGHT in its own
    pixels, the left at scale 1 and the right at scale 2: a laptop's screen beside an external
    one.

    mutter lays monitors out in one of two ways. In its default, physical layout the desktop is
    in the monitors' own pixels, and mutter's window on the Xvfb shows both one to one; a native
    Wayland window on the right monitor is drawn twice as large, X11 windows are not scaled. With
    `logical` (GNOME's experimental "scale-monitor-framebuffer", which its fractional scaling
    needs) the desktop is in logical pixels: the right monitor is OUTPUT_WIDTH / 2 x
    OUTPUT_HEIGHT / 2 of them, mutter's window on the Xvfb shows the desktop in logical pixels,
    and no window changes its size there."""

    kind = "mutter2"
    scales = (1, 2)

    def __init__(self, native=False, flat_colour=GREY, rest_inside=False, logical=False):
        self.logical = logical
        # The monitors as (x, y, width, height) on mutter's desktop.
        self.monitors = []
        x = 0
        for scale in self.scales:
            width, height = (OUTPUT_WIDTH // scale, OUTPUT_HEIGHT // scale) if logical else \
                (OUTPUT_WIDTH, OUTPUT_HEIGHT)
            self.monitors.append((x, 0, width, height))
            x += width
        self.output_size = (x, OUTPUT_HEIGHT)
        super().__init__(native, flat_colour, rest_inside)

    @property
    def title(self):
        return f"mutter with monitors at scales {self.scales}" + \
            (" laid out in logical pixels" if self.logical else "")

    def server_env(self):
        env = super().server_env()
        env.update(MUTTER_DEBUG_NUM_DUMMY_MONITORS=str(len(self.scales)),
                   MUTTER_DEBUG_DUMMY_MONITOR_SCALES=",".join(map(str, self.scales)))
        if self.logical:
            # mutter reads it at start-up; the memory backend starts empty, a keyfile does not.
            folder = os.path.join(env["XDG_CONFIG_HOME"], "glib-2.0", "settings")
            os.makedirs(folder, exist_ok=True)
            with open(os.path.join(folder, "keyfile"), "w", encoding="utf-8") as keyfile:
                keyfile.write("[org/gnome/mutter]\n"
                              "experimental-features=['scale-monitor-framebuffer']\n")
            # Had mutter not read it, its window on the Xvfb would not be output_size, and
            # started() would say so.
            env["GSETTINGS_BACKEND"] = "keyfile"
        return env

    def vertical_edges(self):
        """The desktop columns of the monitors' left and right edges, where mutter holds a
        window's edge that comes within 32 pixels of one during a drag."""
        return sorted({edge for x, _, width, _ in self.monitors for edge in (x, x + width)})

    def started(self):
        super().started()
        if self._rest_inside:
            # The left monitor's bottom-right corner: in the logical layout the desktop's is
            # on no monitor.
            x, y, width, height = self.monitors[0]
            self.parking = (self.origin[0] + x + width - 2, self.origin[1] + y + height - 2)
