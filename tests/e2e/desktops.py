"""The desktops people use, as the end-to-end tests run the program under them: a desktop's window
manager on a private Xvfb, or a desktop's compositor nested in one, with the program through its
XWayland or natively on Wayland. VELMORA_DESKTOP picks one from DESKTOPS by name.

On X11 the window manager's frame is read from the X display. A nested compositor draws frames
that no X display describes (natively on Wayland, or a band left where a title bar was): there a
flat-coloured desktop window lies beneath the program's (flat_desktop.py), so that a title bar or a
band shows against it in pixels. Positions are in the coordinates of the screen that xdotool
drives and the pixels are read from: the Xvfb.
"""

import os
import re
import subprocess
import sys

import harness
import kwin_session
import mutter_session
import processes
import xclient
import xdisplay

HERE = os.path.dirname(os.path.abspath(__file__))
DESKTOP_COLOUR = b"\xff\x00\xff"  # neither the program's olive nor its black


def desktop_or_shadow(pixel):
    """Whether a pixel shows the flat desktop, or the desktop under a window's drop shadow (which
    a compositing window manager draws around frames: at most half dark). A black band is not."""
    red, green, blue = pixel
    return green == 0 and red == blue and red >= DESKTOP_COLOUR[0] // 2


class Desktop(processes.Started):
    """What the tests need of a desktop. `native` when the program runs natively on Wayland,
    where it has no X11 window to read its geometry from."""

    native = False
    flat = False  # whether a flat desktop lies beneath the program's window: see rows_above()
    compositor_drags = False  # whether the compositor, not the program, moves the window
    # Whether the compositor anchors a drag where the pointer is when it takes the drag rather
    # than where it was pressed (the Wayland request names no point): a motion it sees before
    # then is not part of the drag, and the window trails the pointer by it.
    anchors_drag_late = False
    parking = None  # where the pointer rests between actions, if the desktop draws it

    def __init__(self):
        self.x = None  # XConnection to the screen

    def find_client_area(self):
        """(x, y, width, height) of the program's client area found by its olive backdrop, or
        None; only where the program has no X11 window."""
        raise NotImplementedError

    def process_groups(self):
        """The process groups of what the desktop started and stops with itself."""
        raise NotImplementedError

    def grab_client(self, window, x, y, width, height):
        """The program's pixels in a rectangle of its client area, as the screen shows them."""
        cx, cy = window.client_origin()
        return self.x.grab(cx + x, cy + y, width, height)


class X11Desktop(Desktop):
    """A desktop's window manager on Xvfb (xdisplay.WINDOW_MANAGERS)."""

    def __init__(self, wm):
        super().__init__()
        self.wm = wm
        self.name = f"{wm} on X11"
        self._display = None

    def start(self):
        self._display = xdisplay.VirtualDisplay(wm=self.wm).__enter__()
        self.x = xclient.XConnection(self._display.name)

    def close(self):
        if self.x is not None:
            self.x.close()
            self.x = None
        if self._display is not None:
            self._display.close()
            self._display = None

    def process_groups(self):
        return [self._display.wm_process_group()]

    def grab_client(self, window, x, y, width, height):
        """The window's own pixels. mutter always composites, and on Xvfb, with a software
        renderer, it now and then shows a new window late or not at all, and does not redraw a
        window it has taken the frame from where that window moves (any X client, the program or
        not): the screen would show the compositor's faults, not the program's."""
        return self.x.grab(x, y, width, height, window=window.id)

    @property
    def x_display(self):
        """The X display the program's window is on."""
        return self._display.name

    def program_env(self):
        return self._display.env()

    def input_env(self):
        return self._display.env()

    def x_origin(self):
        """Where the X display's origin lies on the screen."""
        return (0, 0)


class NestedDesktop(Desktop):
    """A desktop's Wayland compositor nested in an Xvfb (a session shaped like
    weston.WestonSession), with the program through its XWayland or natively."""

    flat = True
    # The compositor moves the window on a drag of its background, natively and through its
    # XWayland alike.
    compositor_drags = True

    def __init__(self, session_type, name, native, anchors_drag_late=False):
        super().__init__()
        self.anchors_drag_late = anchors_drag_late
        self._session_type = session_type
        self._session = None
        self._flat_desktop = None
        self.name = name
        self.native = native

    def start(self):
        self._session = self._session_type().__enter__()
        # mutter's Xwayland lets in only the clients that show its cookie: the tools that read
        # windows (xdotool, xwininfo, xprop) run with this environment.
        if getattr(self._session, "xauthority", None):
            os.environ["XAUTHORITY"] = self._session.xauthority
        self.x = self._session.x
        corner = getattr(self._session, "inner_corner", None)
        self.parking = corner() if corner else self._session.parking
        self._show_flat_desktop()

    def close(self):
        if self._flat_desktop is not None:
            self._flat_desktop.stdin.close()
            processes.stop_process(self._flat_desktop)
            self._flat_desktop.stdout.close()
            self._flat_desktop = None
        self.x = None
        if self._session is not None:
            self._session.close()
            self._session = None

    def _show_flat_desktop(self):
        """Maps the flat desktop window through Xwayland and waits until the screen shows it."""
        self._flat_desktop = subprocess.Popen(
            [sys.executable, "-B", os.path.join(HERE, "flat_desktop.py"), DESKTOP_COLOUR.hex()],
            env=self._session.xwayland_env(), stdin=subprocess.PIPE, stdout=subprocess.PIPE,
            preexec_fn=processes.die_with_parent)
        if self._flat_desktop.stdout.readline().strip() != b"mapped":
            raise xdisplay.XSessionError(f"{self.name}: the flat desktop window was not mapped")
        # Clear of the rounded corners mutter draws on its screen.
        x, y = self._session.origin[0] + 64, self._session.origin[1] + 64
        if not processes.wait_until(lambda: self.x.grab(x, y, 1, 1) == DESKTOP_COLOUR,
                                    harness.PROGRAM_WAIT, interval=0.05):
            raise xdisplay.XSessionError(f"{self.name}: the flat desktop window never showed")

    def process_groups(self):
        return [self._session.process_group()]

    @property
    def x_display(self):
        return None if self.native else self._session.xwayland_display

    def program_env(self):
        session = self._session
        return session.wayland_env() if self.native else session.xwayland_env()

    def input_env(self):
        return self._session.input_env()

    def x_origin(self):
        """Where Xwayland's origin lies on the screen: at the compositor's desktop's."""
        return self._session.origin

    def find_client_area(self):
        area = self._session.client_area()
        if area is None:
            return None
        ox, oy = self._session.origin
        return (ox + area[0], oy + area[1], area[2], area[3])


def _bare_mutter():
    """mutter without a background of its session's own: the desktop maps its flat one."""
    return mutter_session.MutterSession(background=False)


# Each desktop by name. mutter and KWin as X11 window managers are what GNOME and Plasma run on
# X11; on Wayland the program goes through XWayland unless asked to run natively.
DESKTOPS = {
    "wm:mutter": lambda: X11Desktop("mutter"),
    "wm:kwin": lambda: X11Desktop("kwin"),
    "wm:marco": lambda: X11Desktop("marco"),
    "wm:muffin": lambda: X11Desktop("muffin"),
    "kwin-xwayland": lambda: NestedDesktop(kwin_session.KWinSession, "KWin's XWayland", False),
    "kwin-wayland": lambda: NestedDesktop(kwin_session.KWinSession, "KWin natively", True,
                                          anchors_drag_late=True),
    "mutter-xwayland": lambda: NestedDesktop(_bare_mutter, "mutter's XWayland", False),
    "mutter-wayland": lambda: NestedDesktop(_bare_mutter, "mutter natively", True),
}


def chosen_desktop():
    """The desktop VELMORA_DESKTOP names, not yet started."""
    name = os.environ.get("VELMORA_DESKTOP")
    if name not in DESKTOPS:
        raise xdisplay.XSessionError(f"VELMORA_DESKTOP is {name!r}; "
                                     f"known: {', '.join(sorted(DESKTOPS))}")
    return DESKTOPS[name]()


class DesktopWindow:
    """The program's window on a desktop, in the screen's coordinates. An X11 window is read with
    xwininfo on its own display; a native Wayland window is found by its olive backdrop."""

    def __init__(self, desktop, window_id=None):
        self.desktop = desktop
        self.id = window_id
        self._x11 = harness.Window(desktop.x_display, window_id) if window_id else None

    def geometry(self):
        """(x, y, width, height) of the client area, or an empty one while none shows."""
        if self._x11 is None:
            return self.desktop.find_client_area() or (0, 0, 0, 0)
        ox, oy = self.desktop.x_origin()
        x, y, width, height = _across_reparenting(self._x11.geometry)
        return (ox + x, oy + y, width, height)

    def client_origin(self):
        return self.geometry()[:2]

    def frame_window(self):
        """(x, y, width, height) of the window manager's frame window, or of the window itself
        where it has none. Some draw shadows and resize borders inside the frame window too."""
        ox, oy = self.desktop.x_origin()
        x, y, width, height = _across_reparenting(
            lambda: self._x11.geometry(self._x11.frame_id()))
        return (ox + x, oy + y, width, height)

    def outer_corner(self):
        """The top-left corner of the window with its frame, by _NET_FRAME_EXTENTS."""
        x, y = self.client_origin()
        left, _, top, _ = self.frame_extents() or (0, 0, 0, 0)
        return (x - left, y - top)

    def frame_extents(self):
        """_NET_FRAME_EXTENTS (left, right, top, bottom), or None while the window has none."""
        out = subprocess.run(["xprop", "-display", self.desktop.x_display, "-id", str(self.id),
                              "_NET_FRAME_EXTENTS"], capture_output=True, text=True).stdout
        found = re.search(r"= (\d+), (\d+), (\d+), (\d+)", out)
        return tuple(map(int, found.groups())) if found else None

    def rows_above(self, limit=120):
        """How many rows right above the client area are neither the flat desktop nor a shadow on
        it, at three columns across it (the most of the three): the height of a title bar or of a
        band."""
        x, y, width, _ = self.geometry()
        most = 0
        for column in (x + width // 4, x + width // 2, x + 3 * width // 4):
            top = max(0, y - limit)
            pixels = self.desktop.x.grab(column, top, 1, y - top)
            rows = 0
            while rows < y - top and not desktop_or_shadow(
                    pixels[(y - top - 1 - rows) * 3:][:3]):
                rows += 1
            most = max(most, rows)
        return most


def _across_reparenting(read, attempts=20):
    """Reads a window's geometry with xwininfo, again if a window on its way to the root
    vanished meanwhile: a window manager that frames the window anew on a switch of view
    (mutter, marco, muffin) destroys the old frame while xwininfo walks up to it."""
    for attempt in range(attempts):
        try:
            return read()
        except AssertionError as error:  # xwininfo failed
            if "BadWindow" not in str(error).replace(" ", "") or attempt == attempts - 1:
                raise
    raise AssertionError("not reached")


class _ProgramDisplay:
    """What harness.Program needs of a display: a name for xprop and the program's environment."""

    def __init__(self, desktop):
        self.name = desktop.x_display
        self._env = desktop.program_env()

    def env(self):
        return dict(self._env)


class DesktopProgram(harness.Program):
    """The program on a desktop; input goes to the screen the desktop shows on."""

    def __init__(self, desktop):
        super().__init__(_ProgramDisplay(desktop), [harness.program_path()])
        self.desktop = desktop

    def xdotool(self, *args, check=True):
        result = subprocess.run(["xdotool", *args], capture_output=True, text=True,
                                env=self.desktop.input_env())
        if check and result.returncode != 0:
            raise AssertionError(f"xdotool {' '.join(args)} failed: {result.stderr.strip()}")
        return result.stdout

    def wait_for_window(self, timeout=harness.PROGRAM_WAIT):
        def shown():
            if self.process.poll() is not None:
                raise AssertionError(f"the program ended with exit code {self.process.returncode} "
                                     f"before showing a window; stderr:\n{self.stderr()}")
            if self.desktop.native:
                return self.desktop.find_client_area() and DesktopWindow(self.desktop)
            window_id = xdisplay.program_window(self.desktop.x_display, self.process.pid)
            return window_id and DesktopWindow(self.desktop, window_id)

        self.window = processes.wait_until(shown, timeout, interval=0.05)
        if self.window is None:
            raise AssertionError(f"the program showed no window on {self.desktop.name} within "
                                 f"{timeout} s; stderr:\n{self.stderr()}")
        return self.window

    def park(self):
        """Takes the pointer off the desktop where the desktop draws it into its screen."""
        if self.desktop.parking:
            self.xdotool("mousemove", *map(str, self.desktop.parking))

    def click(self, x, y, button=1):
        super().click(x, y, button)
        self.park()

    def close_by_window_manager(self):
        """Asks the window manager to close the window: on X11 as its close button does
        (_NET_CLOSE_WINDOW, which every EWMH window manager honours); natively on Wayland with
        Alt+F4, once the pointer rests on the window (a nested desktop takes keys while the
        pointer is over it)."""
        if not self.desktop.native:
            script = ("import sys, xclient\n"
                      "with xclient.XConnection(sys.argv[1]) as x:\n"
                      "    x.request_close(int(sys.argv[2]))\n")
            env = self.desktop.program_env()
            env["PYTHONPATH"] = os.path.join(harness.REPO, "scripts")
            subprocess.run([sys.executable, "-B", "-c", script, self.desktop.x_display,
                            str(self.window.id)], env=env, check=True)
            return
        x, y = self.window.client_origin()
        self.xdotool("mousemove", str(x + 65), str(y + 40), "key", "--clearmodifiers", "alt+F4")
