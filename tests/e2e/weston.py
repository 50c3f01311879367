"""weston, the reference Wayland compositor: nested in a private Xvfb through its X11 backend
(WestonSession), or on its headless backend with no window system under it (HeadlessWeston).

weston's headless backend has no input device at all; nested, xdotool on the Xvfb is real pointer
and keyboard input to weston, which hands it to its clients. weston also runs XWayland, so the
same session serves the program natively on Wayland and as an X11 client.
"""

import os
import re
import shutil
import subprocess
import tempfile

import xclient
from sessions import NestedSession, WaylandSession, XSessionError

OUTPUT_WIDTH, OUTPUT_HEIGHT = 1024, 768  # weston's desktop


def _weston(session, backend, *options):
    """weston's command line, its log in the session's runtime folder (which log() reads)."""
    session.log_path = os.path.join(session._runtime, "weston.log")
    return ["weston", f"--backend={backend}", "--use-pixman", f"--socket={session.socket}",
            f"--width={OUTPUT_WIDTH}", f"--height={OUTPUT_HEIGHT}", "--idle-time=0",
            f"--log={session.log_path}", *options]


class WestonSession(NestedSession):
    """Xvfb, weston in it, and XWayland."""

    kind = "weston"
    title = "weston"
    family = "weston"
    release_program = "weston"
    tools = ("weston", "Xwayland")
    output_size = (OUTPUT_WIDTH, OUTPUT_HEIGHT)

    def command(self):
        options = ["--xwayland"]
        if self.native:
            # weston's protocol log says which client each pointer event went to
            # (has_pointer).
            options.append("--logger-scopes=log,proto")
        return _weston(self, "x11-backend.so", *options)

    def has_pointer(self, program, point):
        """Whether weston has given the pointer, at `point` on the Xvfb's screen, to the
        program's window. Through XWayland, the X server's pointer is there, over one of its
        windows: XWayland moves it only at the pointer events weston sends it, and puts it over
        no window when weston takes the pointer away. Natively, the last pointer focus weston
        gave or took in its protocol log concerns the program's client, and gave it."""
        if not self.native:
            with xclient.XConnection(self.x_display) as x:
                left, top, window = x.pointer()
            return (left + self.origin[0], top + self.origin[1]) == tuple(point) and window != 0
        log = self.whole_log()
        # The program's client is the one with a top-level window: weston's own clients (its
        # shell, its keyboard) have none.
        programs = set(re.findall(r"client (0x[0-9a-f]+)[^\n]* rq [^\n]*xdg_toplevel@", log))
        focus = re.findall(r"client (0x[0-9a-f]+)[^\n]* ev wl_pointer@\d+\.(enter|leave)\(",
                           log)
        return bool(focus) and focus[-1][1] == "enter" and focus[-1][0] in programs

    def whole_log(self):
        """All of weston's log: with its protocol log, log() holds only the last messages."""
        try:
            with open(self.log_path, "rb") as log:
                return log.read().decode(errors="replace")
        except (OSError, TypeError):
            return ""

    def ready(self):
        log = self.whole_log()
        window = re.search(r"x11 output \d+x\d+, window id (\d+)", log)
        display = re.search(r"xserver listening on display (:\d+)", log)
        if not (window and display and "weston-desktop-shell" in log):
            return False
        self._window, self.xwayland_display = int(window.group(1)), display.group(1)
        return True

    def output_window(self):
        return self._window

    def started(self):
        super().started()
        # On weston's panel, which no window covers. weston keeps drawing its pointer where it
        # last saw it, even once it has left.
        self.parking = (self.origin[0] + OUTPUT_WIDTH // 2, self.origin[1] + 8)


class HeadlessWeston(WaylandSession):
    """weston's headless backend with its software renderer: no input device and no window
    system under it, the screen read with weston's own screenshooter."""

    kind = "weston-headless"
    tools = ("weston", "weston-screenshooter", "convert")
    screen_size = None

    def command(self):
        # --debug lets weston-screenshooter in.
        return _weston(self, "headless-backend.so", "--debug")

    def ready(self):
        return "weston-desktop-shell" in self.log()

    def screen(self):
        """weston's whole desktop as packed RGB bytes, through weston-screenshooter."""
        shots = tempfile.mkdtemp(prefix="shot-", dir=self._runtime)
        try:
            subprocess.run(["weston-screenshooter"], cwd=shots, env=self.wayland_env(),
                           capture_output=True, check=True, timeout=30)
            names = [name for name in os.listdir(shots) if name.endswith(".png")]
            if len(names) != 1:
                raise XSessionError(f"weston-screenshooter wrote {names}")
            rgb = subprocess.run(["convert", os.path.join(shots, names[0]), "-depth", "8",
                                  "rgb:-"], capture_output=True, check=True).stdout
        finally:
            shutil.rmtree(shots, ignore_errors=True)
        if len(rgb) != OUTPUT_WIDTH * OUTPUT_HEIGHT * 3:
            raise XSessionError(f"the screenshot has {len(rgb)} bytes, not "
                                f"{OUTPUT_WIDTH} x {OUTPUT_HEIGHT} RGB")
        return rgb
