"""KDE's KWin as a nested Wayland compositor on a private X display (sessions.NestedSession).

With DISPLAY set, kwin_wayland uses its X11 windowed backend: its whole desktop is one window of a
bare Xvfb. KWin runs Xwayland for X11 clients, which needs no auth file. KWin itself listens on the
X display's sockets and holds its lock file; KWin 5.27 starts Xwayland at once, KWin 6.3 only when
the first X client connects (until then no Xwayland runs at all).

/usr/bin/kwin_wayland carries a file capability (cap_sys_resource) that a sandbox's bounding set
may lack, and then exec fails with "Operation not permitted": the session runs a plain copy of
the binary, which has none.
"""

import os
import re
import shutil
import subprocess

import processes
from sessions import NestedSession

OUTPUT_WIDTH, OUTPUT_HEIGHT = 1280, 1024  # KWin's desktop
X_LOCK_FOLDER = "/tmp"  # where an X server holds /tmp/.XN-lock for its display :N


class KWinSession(NestedSession):
    """Xvfb, kwin_wayland in it under a session bus of its own, and its Xwayland. The pointer
    rests off KWin's window, which then no longer shows it, and from where KWin sees the next
    motion as the pointer entering."""

    kind = "kwin"
    title = "KWin"
    family = "kwin"
    release_program = "kwin_wayland"
    tools = ("kwin_wayland", "Xwayland", "dbus-run-session")
    output_size = (OUTPUT_WIDTH, OUTPUT_HEIGHT)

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
        """The X display that KWin serves through its Xwayland: the one whose lock file
        (/tmp/.XN-lock, the owner's pid as text) names a process of the session. KWin makes the
        lock file and the sockets itself before any Xwayland runs, and KWin 6.3 starts Xwayland
        only once a client connects, so Xwayland's command line is not there to read."""
        members = set(processes.group_members(self.process_group()))
        for entry in os.listdir(X_LOCK_FOLDER):
            found = re.fullmatch(r"\.X(\d+)-lock", entry)
            if not found:
                continue
            try:
                with open(os.path.join(X_LOCK_FOLDER, entry), "rb") as lock:
                    owner = int(lock.read().strip() or 0)
            except (OSError, ValueError):
                continue  # being written, or removed meanwhile
            if owner in members:
                return f":{found.group(1)}"
        return None

    def _xwayland_accepts(self):
        """Whether KWin manages the display: the first client's connection is what starts a
        KWin 6.3 Xwayland, and KWin announces itself once it manages the Xwayland's windows."""
        return subprocess.run(["xprop", "-display", self.xwayland_display, "-root",
                               "_NET_SUPPORTING_WM_CHECK"], capture_output=True,
                              text=True).stdout.count("window id #") == 1
