"""Runs the built program on a private display (a session of sessions.py: Xvfb with openbox, or
VELMORA_WM, unless a test asks for another) and drives it as a user would.

Input goes through xdotool (XTEST, so the window manager sees it like real input), geometry comes
from xwininfo, or from the window's olive backdrop on the screen where no X11 window tells it, and
pixels from grabs of the root window. Every process started here is stopped when its test or test
class ends, whether it passed or not.

The program and the card sheet default to build/shell/velmora and assets/cards.bmp under the
repository; VELMORA_BIN and VELMORA_SHEET override them. Screens of failed pixel checks are saved
as PPM files under VELMORA_E2E_ARTIFACTS (default: a new temporary directory).
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(REPO, "scripts"))

import cardsheet  # noqa: E402
import processes  # noqa: E402
import sessions  # noqa: E402
import xclient  # noqa: E402
import xdisplay  # noqa: E402
from layout import (BACKDROP_POINT, BOARD_ORIGIN, BUTTON_LEFT, BUTTON_WIDTH,  # noqa: E402,F401
                    LAYOUTS, OUTER_CORNER, screen_point)

PROGRAM_WAIT = 30  # seconds for the program to show its window or to end; sanitizer builds are slow
PIXEL_WAIT = 10  # seconds for the screen to show what an action should have drawn


def program_path():
    return os.environ.get("VELMORA_BIN") or os.path.join(REPO, "build", "shell", "velmora")


def require_program():
    """The program, or a failure saying it is not built."""
    binary = program_path()
    if not os.access(binary, os.X_OK):
        raise AssertionError(f"the program is not built: {binary} (set VELMORA_BIN)")
    return binary


def sheet_path():
    return os.environ.get("VELMORA_SHEET") or os.path.join(REPO, "assets", "cards.bmp")


def read_sheet():
    sheet = cardsheet.read_bmp(sheet_path())
    if (sheet.width, sheet.height) != (468, 245):
        raise AssertionError(f"{sheet_path()} is {sheet.width} x {sheet.height}, not 468 x 245")
    return sheet


def artifacts_dir():
    path = os.environ.get("VELMORA_E2E_ARTIFACTS")
    if not path:
        path = tempfile.mkdtemp(prefix="velmora-e2e-")
        os.environ["VELMORA_E2E_ARTIFACTS"] = path
    os.makedirs(path, exist_ok=True)
    return path


class Window:
    """The program's top-level window on a session: its X11 window where it has one (`id`; None
    natively on Wayland), and where its client area lies on the screen. That is read from the
    X11 window with xwininfo, or (`by_backdrop`) found on the screen by the olive backdrop, where
    no X11 window tells it (natively on Wayland) or where the screen may show the window
    elsewhere than X11 says. The frame, its extents and the properties are the X11 window's."""

    def __init__(self, session, window_id=None, by_backdrop=False):
        if window_id is None and not by_backdrop:
            raise ValueError("a window with no X11 window is found by its backdrop")
        self.session, self.id, self.by_backdrop = session, window_id, by_backdrop
        self.display = session.x_display
        self._env, self._origin = session.tool_env(), session.origin

    def _x11_id(self, window_id=None):
        if window_id is not None:
            return window_id
        if self.id is None:
            raise AssertionError(f"the program's window on {self.session.label} has no X11 "
                                 f"window")
        return self.id

    def _info(self, window_id, *options):
        result = subprocess.run(["xwininfo", "-display", self.display, "-id", str(window_id),
                                 *options], capture_output=True, text=True, env=self._env)
        if result.returncode != 0:
            raise AssertionError(f"xwininfo failed for window {window_id:#x}: "
                                 f"{result.stderr.strip()}")
        return result.stdout

    def geometry(self, window_id=None):
        """(x, y, width, height) of the client area in screen coordinates (or of another X11
        window's inside). Found by the backdrop, an empty one while none shows (as while Wayland
        windows change their decorations)."""
        if window_id is None and self.by_backdrop:
            return self.session.client_area() or (0, 0, 0, 0)
        return self.x11_geometry(window_id)

    def x11_geometry(self, window_id=None):
        """(x, y, width, height) of the X11 window's inside (or of another's), as X11 says, in
        screen coordinates."""
        window_id = self._x11_id(window_id)
        return _across_reparenting(lambda: self._geometry(window_id))

    def _geometry(self, window_id):
        info = self._info(window_id)
        values = {key: int(re.search(rf"{key}:\s+(-?\d+)", info).group(1))
                  for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width",
                              "Height", "Border width")}
        border = values["Border width"]
        return (self._origin[0] + values["Absolute upper-left X"] - border,
                self._origin[1] + values["Absolute upper-left Y"] - border,
                values["Width"] + 2 * border, values["Height"] + 2 * border)

    def client_area(self):
        """(x, y, width, height) of the client area; fails while the screen shows none."""
        area = self.geometry()
        if area[2:] == (0, 0):
            raise AssertionError(f"the program's window is not on {self.session.label}'s "
                                 f"desktop")
        return area

    def client_origin(self):
        return self.geometry()[:2]

    def x11_origin(self):
        return self.x11_geometry()[:2]

    def frame_id(self):
        """The window manager's frame: the ancestor of the window that is a child of the root."""
        current = self._x11_id()
        for _ in range(16):
            tree = self._info(current, "-tree")
            root = int(re.search(r"Root window id: (0x[0-9a-f]+)", tree).group(1), 16)
            parent = int(re.search(r"Parent window id: (0x[0-9a-f]+)", tree).group(1), 16)
            if parent == root:
                return current
            current = parent
        raise AssertionError(f"window {self.id:#x} is nested too deep to find its frame")

    def frame_window(self):
        """(x, y, width, height) of the window manager's frame window, or of the window itself
        where it has none. Some draw shadows and resize borders inside the frame window too."""
        return _across_reparenting(lambda: self._geometry(self.frame_id()))

    def frame_extents(self):
        """_NET_FRAME_EXTENTS (left, right, top, bottom), or None while the window has none."""
        found = re.search(r"= (\d+), (\d+), (\d+), (\d+)", self.property("_NET_FRAME_EXTENTS"))
        return tuple(map(int, found.groups())) if found else None

    def outer_corner(self):
        """The top-left corner of the X11 window with its frame, by _NET_FRAME_EXTENTS."""
        x, y = self.x11_origin()
        left, _, top, _ = self.frame_extents() or (0, 0, 0, 0)
        return (x - left, y - top)

    def property(self, name):
        result = subprocess.run(["xprop", "-display", self.display, "-id", str(self._x11_id()),
                                 name], capture_output=True, text=True, env=self._env)
        return result.stdout.strip()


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


class Program:
    """One running instance of the program on a session (sessions.py), in its own empty working
    and home directories. Its window is read from its X display, or found on the screen by its
    backdrop (`by_backdrop`; always natively on Wayland). Between actions the pointer rests
    where `parking` says (the session's place unless given)."""

    def __init__(self, session, argv=None, extra_env=None, by_backdrop=False, parking=None):
        self.session = session
        self.by_backdrop = by_backdrop or session.native
        self.parking = parking or session.parking
        self.dir = tempfile.mkdtemp(prefix="velmora-run-")
        self.home = os.path.join(self.dir, "home")
        self.cwd = os.path.join(self.dir, "cwd")
        os.makedirs(self.home)
        os.makedirs(self.cwd)
        env = session.program_env()
        env["HOME"] = self.home
        env.update(extra_env or {})
        self._stderr = open(os.path.join(self.dir, "stderr.txt"), "w+b")
        self.process = subprocess.Popen(argv or [program_path()], cwd=self.cwd, env=env,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=self._stderr, preexec_fn=processes.die_with_parent)
        self.window = None
        self.view = "start"

    @property
    def layout(self):
        return LAYOUTS[self.view]

    def stderr(self):
        self._stderr.flush()
        self._stderr.seek(0)
        text = self._stderr.read().decode(errors="replace").strip()
        return text[-3000:] if text else "(nothing)"

    def x11_window(self):
        """The id of the program's X11 window, or None while it shows none."""
        return xdisplay.program_window(self.session.x_display, self.process.pid,
                                       self.session.tool_env())

    def wait_for_window(self, timeout=PROGRAM_WAIT):
        session = self.session

        def shown():
            if self.process.poll() is not None:
                raise AssertionError(f"the program ended with exit code {self.process.returncode} "
                                     f"before showing a window; stderr:\n{self.stderr()}")
            # Through XWayland a window found by its backdrop has its X11 window too.
            window_id = self.x11_window() if session.x_display else None
            if self.by_backdrop:
                return session.client_area() and (window_id or not session.x_display) and \
                    Window(session, window_id, by_backdrop=True)
            return window_id and Window(session, window_id)

        self.window = processes.wait_until(shown, timeout, interval=0.05)
        if self.window is None:
            raise AssertionError(f"the program showed no window on {session.label} within "
                                 f"{timeout} s; stderr:\n{self.stderr()}")
        return self.window

    def xdotool(self, *args, check=True):
        """xdotool on the screen the session shows."""
        result = subprocess.run(["xdotool", *args], capture_output=True, text=True,
                                env=self.session.input_env())
        if check and result.returncode != 0:
            raise AssertionError(f"xdotool {' '.join(args)} failed: {result.stderr.strip()}")
        return result.stdout

    def property(self, name):
        return self.window.property(name)

    # Input, at client coordinates of the program's window. The X server handles the XTEST
    # requests of one xdotool call in order, so a move always lands before the click after it.

    def _screen(self, x, y):
        return tuple(map(str, screen_point(self.window.client_origin(), (x, y))))

    def _parked(self):
        """What puts the pointer to rest, where the screen draws it: after a click, so that it
        covers nothing a later grab reads."""
        return ["mousemove", *map(str, self.parking)] if self.parking else []

    def park(self):
        if self.parking:
            self.xdotool(*self._parked())

    def point_at(self, x, y):
        """Puts the pointer on a screen point before a press there. weston 14 hands a press to
        the surface that had the pointer before the motion that came with it: the motion that
        enters a surface gives it the pointer only afterwards, so a press straight after it goes
        elsewhere (xev on weston's XWayland sees the same). There the pointer enters one pixel
        off, moves onto the point, and the press waits until weston has given the window the
        pointer (session.has_pointer), the pointer trembling by that pixel meanwhile, as a
        hand's does."""
        moves = ["mousemove", str(x), str(y)]
        if not self.session.expect.late_pointer_focus:
            self.xdotool(*moves)
            return
        moves = ["mousemove", str(int(x) - 1), str(int(y) - 1)] + moves
        point = (int(x), int(y))

        def entered():
            self.xdotool(*moves)
            return self.session.has_pointer(self, point)

        if not processes.wait_until(entered, PROGRAM_WAIT, interval=0.05):
            raise AssertionError(f"{self.session.label} never gave the program's window the "
                                 f"pointer at {point}")

    def click(self, x, y, button=1):
        self.point_at(*self._screen(x, y))
        self.xdotool("click", str(button), *self._parked())

    def press(self, x, y, button=1):
        self.point_at(*self._screen(x, y))
        self.xdotool("mousedown", str(button))

    def move(self, x, y):
        self.xdotool("mousemove", *self._screen(x, y))

    def release(self, x, y, button=1):
        self.xdotool("mousemove", *self._screen(x, y), "mouseup", str(button))

    def button_centre(self, caption):
        layout = self.layout
        return (BUTTON_LEFT + BUTTON_WIDTH // 2,
                layout["buttons"][caption] + layout["button_height"] // 2)

    def click_button(self, caption):
        self.click(*self.button_centre(caption))

    def click_card(self, column, row, button=1):
        height = self.layout["card_height"]
        self.click(BOARD_ORIGIN[0] + column * cardsheet.CARD_WIDTH + cardsheet.CARD_WIDTH // 2,
                   BOARD_ORIGIN[1] + row * height + height // 2, button)

    def switch_view(self, timeout=PIXEL_WAIT):
        """Clicks the view button and waits until the window has the other view's client size."""
        caption = self.layout["view_button"]
        self.click_button(caption)
        self.view = self.layout["switches_to"]
        self.wait_for_client_size(self.layout["client"], f"after clicking {caption}", timeout)

    def wait_for_client_size(self, size, what, timeout=PIXEL_WAIT):
        if not processes.wait_until(lambda: self.window.geometry()[2:] == size, timeout,
                                    interval=0.02):
            raise AssertionError(f"{what}: the client area is {self.window.geometry()[2:]}, "
                                 f"not {size}")

    def focused_window(self):
        """What has the keyboard focus on the program's X display: xdotool's answer, the id of
        a window first. Under a nested compositor that is its XWayland, not the Xvfb that input
        goes to."""
        if self.window.id is None:
            raise AssertionError(f"no X11 window tells which window has the keyboard focus on "
                                 f"{self.session.label}")
        return subprocess.run(["xdotool", "getwindowfocus"], capture_output=True, text=True,
                              env=self.session.tool_env()).stdout.strip()

    def close_by_keys(self):
        """Alt+F4, once the window manager names the window its active one: the keys are the
        window manager's, which closes the window it holds active. The keyboard focus alone,
        which the program may set itself, can come before the window manager has taken the
        window for its active one, and Alt+F4 then closes nothing."""
        def active():
            result = subprocess.run(["xprop", "-display", self.window.display, "-root",
                                     "_NET_ACTIVE_WINDOW"], capture_output=True, text=True,
                                    env=self.session.tool_env())
            found = result.stdout.strip().rsplit(" ", 1)[-1]
            return found.startswith("0x") and int(found, 16) == self.window.id

        if not processes.wait_until(active, PROGRAM_WAIT, interval=0.05):
            raise AssertionError(f"the window manager never made the window {self.window.id:#x} "
                                 f"its active one")
        self.key("alt+F4")

    def key(self, *keys):
        """Types keys into the window, once the window manager has given it the focus."""
        def focused():
            found = self.focused_window().split()
            return found and found[0].isdigit() and int(found[0]) == self.window.id

        if not processes.wait_until(focused, PROGRAM_WAIT, interval=0.05):
            raise AssertionError(f"the window {self.window.id:#x} never got the keyboard focus; "
                                 f"it is on {self.focused_window()}")
        self.xdotool("key", "--clearmodifiers", *keys)

    def pointer(self):
        """Where the pointer is on the screen."""
        values = dict(line.split("=") for line in
                      self.xdotool("getmouselocation", "--shell").split())
        return int(values["X"]), int(values["Y"])

    def wait_for_exit(self, timeout=PROGRAM_WAIT):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            return None

    def stop(self):
        processes.stop_process(self.process)
        self._stderr.close()
        shutil.rmtree(self.dir, ignore_errors=True)


class ProgramTestCase(unittest.TestCase):
    """A session for the whole class (an Xvfb with openbox, or VELMORA_WM, unless new_session
    says otherwise), or one for each test where `session_per_test`; each test starts its own
    program instance."""

    session_per_test = False
    built_here = True  # whether the program under test is the one built here, not an installed one
    by_backdrop = False  # whether the program's window is found by its backdrop
    parking = None  # where the pointer rests, if not where the session says

    @classmethod
    def new_session(cls):
        return sessions.X11Session()

    @classmethod
    def setUpClass(cls):
        if cls.built_here:
            require_program()
        cls.sheet = read_sheet()
        if not cls.session_per_test:
            cls._open_session(cls, cls.addClassCleanup)

    def setUp(self):
        if self.session_per_test:
            self._open_session(self, self.addCleanup)

    @staticmethod
    def _open_session(owner, cleanup):
        session = owner.new_session().__enter__()
        cleanup(session.close)
        owner.session, owner.x = session, session.x
        session.x.watch_root()

    def start_program(self, extra_env=None):
        self.x.events()  # forget what earlier instances did on screen
        program = Program(self.session, extra_env=extra_env, by_backdrop=self.by_backdrop,
                          parking=self.parking)
        if program.by_backdrop:
            # Cleanups run last first: the program stops, then its window must be gone from
            # the screen, so that the next test does not take it for its own.
            self.addCleanup(self.assertNoWindow)
        self.addCleanup(program.stop)
        return program

    def start_and_show(self, extra_env=None):
        program = self.start_program(extra_env)
        program.wait_for_window()
        return program

    def assertNoWindow(self):
        if not processes.wait_until(lambda: self.session.client_area() is None, PROGRAM_WAIT,
                                    interval=0.05):
            self.fail(f"a window of the program stays on {self.session.label} after it ended")

    def wait_for(self, predicate, what, describe):
        if not processes.wait_until(predicate, PIXEL_WAIT, interval=0.02):
            self.fail(f"{what}: {describe()}")

    def settled_events(self, quiet=0.5, limit=5.0):
        """The root window's structure events until none has come for `quiet` seconds."""
        log = []
        deadline = time.monotonic() + limit
        last = time.monotonic()
        while time.monotonic() < deadline and time.monotonic() - last < quiet:
            fresh = self.x.events()
            if fresh:
                log += fresh
                last = time.monotonic()
            time.sleep(0.02)
        return log

    # Pixels.

    def grab_client(self, program, x, y, width, height):
        """The program's pixels in a rectangle of its client area, as the screen shows them."""
        return self.x.grab(*screen_point(program.window.client_origin(), (x, y)), width, height)

    def grab_board(self, program):
        height = cardsheet.ROWS * program.layout["card_height"]
        rgb = self.grab_client(program, *BOARD_ORIGIN, cardsheet.BOARD_WIDTH, height)
        return cardsheet.Image(cardsheet.BOARD_WIDTH, height, rgb)

    def assertBoardShows(self, program, marks, what):
        """Waits until the board on screen equals the sheet painted with marks, in the program's
        current view, else fails."""
        compact = program.view == "compact"
        expected = (cardsheet.compact_board if compact else cardsheet.board)(self.sheet, marks)
        actual = None

        def matches():
            nonlocal actual
            if program.process.poll() is not None:
                self.fail(f"{what}: the program ended with exit code {program.process.returncode}"
                          f"; stderr:\n{program.stderr()}")
            actual = self.grab_board(program)
            return actual.rgb == expected.rgb

        if processes.wait_until(matches, PIXEL_WAIT, interval=0.05):
            return
        stem = os.path.join(artifacts_dir(), self.id().rsplit(".", 1)[-1])
        actual.to_ppm(stem + "-screen.ppm")
        expected.to_ppm(stem + "-expected.ppm")
        marked = ", ".join(f"{card}: {mark}" for card, mark in sorted(marks.items())) or "none"
        self.fail(f"{what}: the board on screen is not the card sheet with these marks ({marked}) "
                  f"after {PIXEL_WAIT} s.\n"
                  f"{cardsheet.differences(expected, actual, program.layout['card_height'])}\n"
                  f"Saved {stem}-screen.ppm and {stem}-expected.ppm.")
