"""Runs the built program on a private X display with openbox and drives it as a user would.

Input goes through xdotool (XTEST, so the window manager sees it like real input), geometry comes
from xwininfo and pixels from grabs of the root window. Every process started here is stopped when
its test or test class ends, whether it passed or not.

The program and the card sheet default to build/shell/velmora and assets/cards.bmp under the
repository; VELMORA_BIN and VELMORA_SHEET override them. Screens of failed pixel checks are saved
as PPM files under VELMORA_E2E_ARTIFACTS (default: a new temporary directory).
"""

import json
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
import xclient  # noqa: E402
import xdisplay  # noqa: E402

# The layouts of the window in client coordinates: as first shown, and after each switch of view.
# The shell tests take theirs from the same file.
with open(os.path.join(REPO, "tests", "view_layout.json"), encoding="utf-8") as _file:
    _LAYOUT = json.load(_file)
BOARD_ORIGIN = (_LAYOUT["board"]["left"], _LAYOUT["board"]["top"])
BUTTON_LEFT, BUTTON_WIDTH = _LAYOUT["button_left"], _LAYOUT["button_width"]
LAYOUTS = {name: {"buttons": view["buttons"], "button_height": view["button_height"],
                  "client": tuple(view["client"]), "card_height": view["card_height"]}
           for name, view in _LAYOUT["views"].items()}
# For tests that only ever see the window as first shown.
BUTTONS = LAYOUTS["start"]["buttons"]
BUTTON_HEIGHT = LAYOUTS["start"]["button_height"]

PROGRAM_WAIT = 30  # seconds for the program to show its window or to end; sanitizer builds are slow
PIXEL_WAIT = 10  # seconds for the screen to show what an action should have drawn


def program_path():
    return os.environ.get("VELMORA_BIN") or os.path.join(REPO, "build", "shell", "velmora")


def sheet_path():
    return os.environ.get("VELMORA_SHEET") or os.path.join(REPO, "assets", "cards.bmp")


def artifacts_dir():
    path = os.environ.get("VELMORA_E2E_ARTIFACTS")
    if not path:
        path = tempfile.mkdtemp(prefix="velmora-e2e-")
        os.environ["VELMORA_E2E_ARTIFACTS"] = path
    os.makedirs(path, exist_ok=True)
    return path


class Window:
    """Where a top-level window and its frame lie on the screen, read with xwininfo."""

    def __init__(self, display, window_id):
        self.display, self.id = display, window_id

    def _info(self, window_id, *options):
        result = subprocess.run(["xwininfo", "-display", self.display, "-id", str(window_id),
                                 *options], capture_output=True, text=True)
        if result.returncode != 0:
            raise AssertionError(f"xwininfo failed for window {window_id:#x}: "
                                 f"{result.stderr.strip()}")
        return result.stdout

    def geometry(self, window_id=None):
        """(x, y, width, height) of the window's inside, in screen coordinates."""
        info = self._info(self.id if window_id is None else window_id)
        values = {key: int(re.search(rf"{key}:\s+(-?\d+)", info).group(1))
                  for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width",
                              "Height", "Border width")}
        border = values["Border width"]
        return (values["Absolute upper-left X"] - border, values["Absolute upper-left Y"] - border,
                values["Width"] + 2 * border, values["Height"] + 2 * border)

    def frame_id(self):
        """The window manager's frame: the ancestor of the window that is a child of the root."""
        current = self.id
        for _ in range(16):
            tree = self._info(current, "-tree")
            root = int(re.search(r"Root window id: (0x[0-9a-f]+)", tree).group(1), 16)
            parent = int(re.search(r"Parent window id: (0x[0-9a-f]+)", tree).group(1), 16)
            if parent == root:
                return current
            current = parent
        raise AssertionError(f"window {self.id:#x} is nested too deep to find its frame")

    def client_origin(self):
        x, y, _, _ = self.geometry()
        return x, y


class Program:
    """One running instance of the program, in its own empty working and home directories."""

    def __init__(self, display, argv, extra_env=None):
        self.display = display
        self.dir = tempfile.mkdtemp(prefix="velmora-run-")
        self.home = os.path.join(self.dir, "home")
        self.cwd = os.path.join(self.dir, "cwd")
        os.makedirs(self.home)
        os.makedirs(self.cwd)
        env = display.env()
        env["HOME"] = self.home
        env.update(extra_env or {})
        self._stderr = open(os.path.join(self.dir, "stderr.txt"), "w+b")
        self.process = subprocess.Popen(argv, cwd=self.cwd, env=env, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=self._stderr,
                                        preexec_fn=processes.die_with_parent)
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

    def wait_for_window(self, timeout=PROGRAM_WAIT):
        def shown():
            if self.process.poll() is not None:
                raise AssertionError(f"the program ended with exit code {self.process.returncode} "
                                     f"before showing a window; stderr:\n{self.stderr()}")
            return xdisplay.program_window(self.display.name, self.process.pid)

        window_id = processes.wait_until(shown, timeout, interval=0.05)
        if window_id is None:
            raise AssertionError(f"the program showed no window within {timeout} s; "
                                 f"stderr:\n{self.stderr()}")
        self.window = Window(self.display.name, window_id)
        return self.window

    def xdotool(self, *args, check=True):
        result = subprocess.run(["xdotool", *args], capture_output=True, text=True,
                                env=self.display.env())
        if check and result.returncode != 0:
            raise AssertionError(f"xdotool {' '.join(args)} failed: {result.stderr.strip()}")
        return result.stdout

    def property(self, name):
        result = subprocess.run(["xprop", "-display", self.display.name, "-id",
                                 str(self.window.id), name], capture_output=True, text=True)
        return result.stdout.strip()

    # Input, at client coordinates of the program's window. The X server handles the XTEST
    # requests of one xdotool call in order, so a move always lands before the click after it.

    def _screen(self, x, y):
        cx, cy = self.window.client_origin()
        return str(cx + x), str(cy + y)

    def click(self, x, y, button=1):
        self.xdotool("mousemove", *self._screen(x, y), "click", str(button))

    def press(self, x, y, button=1):
        self.xdotool("mousemove", *self._screen(x, y), "mousedown", str(button))

    def move(self, x, y):
        self.xdotool("mousemove", *self._screen(x, y))

    def release(self, x, y, button=1):
        self.xdotool("mousemove", *self._screen(x, y), "mouseup", str(button))

    def click_button(self, caption):
        layout = self.layout
        top = layout["buttons"][caption]
        self.click(BUTTON_LEFT + BUTTON_WIDTH // 2, top + layout["button_height"] // 2)

    def click_card(self, column, row, button=1):
        height = self.layout["card_height"]
        self.click(BOARD_ORIGIN[0] + column * cardsheet.CARD_WIDTH + cardsheet.CARD_WIDTH // 2,
                   BOARD_ORIGIN[1] + row * height + height // 2, button)

    def switch_view(self):
        """Clicks the view button and waits until the window has the other view's client size."""
        caption = "Expand" if self.view == "compact" else "Colaps"
        self.click_button(caption)
        self.view = "full" if self.view == "compact" else "compact"
        self.wait_for_client_size(self.layout["client"], f"after clicking {caption}")

    def wait_for_client_size(self, size, what):
        if not processes.wait_until(lambda: self.window.geometry()[2:] == size, PIXEL_WAIT,
                                   interval=0.02):
            raise AssertionError(f"{what}: the client area is {self.window.geometry()[2:]}, "
                                 f"not {size}")

    def key(self, *keys):
        """Types keys into the window, once the window manager has given it the focus."""
        def focused():
            found = self.xdotool("getwindowfocus", check=False).split()
            return found and int(found[0]) == self.window.id

        if not processes.wait_until(focused, PROGRAM_WAIT, interval=0.05):
            raise AssertionError(f"the window never got the keyboard focus; it is on "
                                 f"{self.xdotool('getwindowfocus', check=False).strip()}")
        self.xdotool("key", "--clearmodifiers", *keys)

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
    """One Xvfb + openbox for the whole class; each test starts its own program instance."""

    @classmethod
    def setUpClass(cls):
        binary = program_path()
        if not os.access(binary, os.X_OK):
            raise AssertionError(f"the program is not built: {binary} (set VELMORA_BIN)")
        cls.sheet = cardsheet.read_bmp(sheet_path())
        if (cls.sheet.width, cls.sheet.height) != (468, 245):
            raise AssertionError(f"{sheet_path()} is {cls.sheet.width} x {cls.sheet.height}, "
                                 "not 468 x 245")
        cls.display = xdisplay.VirtualDisplay()
        cls.display.__enter__()
        try:
            cls.x = xclient.XConnection(cls.display.name)
            cls.x.watch_root()
        except BaseException:
            cls.display.close()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.x.close()
        cls.display.close()

    def start_program(self, extra_env=None):
        self.x.events()  # forget what earlier instances did on screen
        program = Program(self.display, [program_path()], extra_env)
        self.addCleanup(program.stop)
        return program

    def start_and_show(self, extra_env=None):
        program = self.start_program(extra_env)
        program.wait_for_window()
        return program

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

    def grab_board(self, program):
        cx, cy = program.window.client_origin()
        height = cardsheet.ROWS * program.layout["card_height"]
        rgb = self.x.grab(cx + BOARD_ORIGIN[0], cy + BOARD_ORIGIN[1], cardsheet.BOARD_WIDTH,
                          height)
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
