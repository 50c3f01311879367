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
        env.update(MUTTER_DEBUG_DUMMY_MODE_SPECS=f"{OUTPUT_WIDTH}x{OUTPUT_HEIGHT}",
                   GSETTINGS_BACKEND="memory")
        return env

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
