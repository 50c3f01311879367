"""KDE's KWin as a nested Wayland compositor on a private X display (sessions.NestedSession).

With DISPLAY set, kwin_wayland uses its X11 windowed backend: its whole desktop is one window of a
bare Xvfb. KWin runs Xwayland for X11 clients, which needs no auth file.

/usr/bin/kwin_wayland carries a file capability (cap_sys_resource) that a sandbox's bounding set
may lack, and then exec fails with "Operation not permitted": the session runs a plain copy of
the binary, which has none.
"""

import os
import shutil
import subprocess

import processes
from sessions import NestedSession

OUTPUT_WIDTH, OUTPUT_HEIGHT = 1280, 1024  # KWin's desktop


class KWinSession(NestedSession):
    """Xvfb, kwin_wayland in it under a session bus of its own, and its Xwayland. The pointer
    rests off KWin's window, which then no longer shows it, and from where KWin sees the next
    motion as the pointer entering."""

    kind = "kwin"
    title = "KWin"
    tools = ("kwin_wayland", "Xwayland", "dbus-run-session")
    output_size = (OUTPUT_WIDTH, OUTPUT_HEIGHT)

    @property
    def anchors_drag_late(self):
        """KWin takes a native window's drag where the pointer is by then."""
        return self.native

    def command(self):
        binary = os.path.join(self._runtime, "kwin_wayland")
        shutil.copy(shutil.which("kwin_wayland"), binary)
        return ["dbus-run-session", "--", binary, "--xwayland", "--socket", self.socket,
                "--width", str(OUTPUT_WIDTH), "--height", str(OUTPUT_HEIGHT), "--no-lockscreen"]

    def ready(self):
        if not self.output_window():
            return False
        self.xwayland_display = self._xwayland_display()
        return self.xwayland_display and self._xwayland_accepts()

    def output_window(self):
        return self.root_child("KDE Wayland Compositor")

    def _xwayland_display(self):
        """The display of the Xwayland that KWin started: KWin names it on Xwayland's command
        line, and nowhere a client could read it sooner."""
        for pid in processes.group_members(self.process_group()):
            try:
                with open(f"/proc/{pid}/cmdline", "rb") as cmdline:
                    argv = cmdline.read().split(b"\0")
            except OSError:
                continue  # ended meanwhile
            if os.path.basename(argv[0]) == b"Xwayland" and argv[1:2] and \
                    argv[1].startswith(b":"):
                return argv[1].decode()
        return None

    def _xwayland_accepts(self):
        return subprocess.run(["xprop", "-display", self.xwayland_display, "-root",
                               "_NET_SUPPORTING_WM_CHECK"], capture_output=True,
                              text=True).stdout.count("window id #") == 1
