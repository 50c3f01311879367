"""The program as a screen reader meets it: a private session bus with the accessibility bus
switched on, as a desktop does for a screen reader, and the accessibility tree read through AT-SPI
with pyatspi.

pyatspi comes from Debian's python3-pyatspi, for Debian's own interpreter; the tests that use it
run under /usr/bin/python3 (tests/e2e/CMakeLists.txt). AT-SPI connects a process to the session
bus it finds first, so one bus serves a whole test module: listen() opens the bus before the first
use of `Reader` and closes it after the module's last test.
"""

import os
import select
import shutil
import subprocess
import tempfile
import unittest

import processes
from layout import BOARD_ORIGIN, CARD_WIDTH, COLUMNS, ROWS

RANKS = ["Ace", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine", "Ten", "Jack",
         "Queen", "King"]
SUITS = ["clubs", "spades", "hearts", "diamonds"]
MARK_WORDS = {"show": "face up", "turn": "face down", "invert": "inverted"}

BUS_WAIT = 15  # seconds for the bus and the accessibility bus to answer
TREE_WAIT = 30  # seconds for the program to appear in the tree; sanitizer builds are slow
EVENT_WAIT = 10  # seconds for an event to arrive after the action that causes it


def card_name(column, row):
    return f"{RANKS[column]} of {SUITS[row]}"


class AccessibilityBus(processes.Started):
    """A session bus of our own, with the accessibility bus switched on. Sets this process's
    DBUS_SESSION_BUS_ADDRESS while open; `env()` gives the same to the program."""

    def __init__(self):
        self.address = None
        self._daemon = None
        self._dir = None
        self._replaced = False  # whether DBUS_SESSION_BUS_ADDRESS is ours, and _saved the user's
        self._saved = None

    def start(self):
        if not shutil.which("dbus-daemon"):
            raise AssertionError("dbus-daemon is not installed (scripts/install-deps.sh installs it)")
        self._dir = tempfile.mkdtemp(prefix="velmora-bus-")
        log = open(os.path.join(self._dir, "dbus.log"), "wb")
        # The accessibility bus that this bus starts puts its socket in the runtime directory,
        # named after the display if any: a directory of its own keeps it apart from the
        # accessibility bus of any other test running at the same time.
        env = dict(os.environ)
        env["XDG_RUNTIME_DIR"] = self._dir
        self._daemon = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--print-address=1"],
            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=log, env=env,
            preexec_fn=processes.die_with_parent)
        log.close()
        ready = select.select([self._daemon.stdout], [], [], BUS_WAIT)[0]
        self.address = self._daemon.stdout.readline().decode().strip() if ready else ""
        if not self.address:
            raise AssertionError(f"dbus-daemon gave no address: {self._log()}")
        self._saved = os.environ.get("DBUS_SESSION_BUS_ADDRESS")
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = self.address
        self._replaced = True
        # What a desktop does when a screen reader starts; at-spi-bus-launcher is started on
        # demand by this very call.
        for flag in ("IsEnabled", "ScreenReaderEnabled"):
            result = subprocess.run(
                ["dbus-send", "--session", "--print-reply", f"--reply-timeout={BUS_WAIT * 1000}",
                 "--dest=org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties.Set",
                 "string:org.a11y.Status", f"string:{flag}", "variant:boolean:true"],
                capture_output=True, text=True, env=os.environ)
            if result.returncode != 0:
                raise AssertionError(f"switching on {flag} failed: {result.stderr.strip()}; "
                                     f"{self._log()}")

    def env(self):
        return {"DBUS_SESSION_BUS_ADDRESS": self.address}

    def close(self):
        # The accessibility bus and its registry leave with the session bus they were started on.
        if self._daemon is not None:
            processes.stop_process(self._daemon)
            self._daemon.stdout.close()
            self._daemon = None
        if self._replaced and self._saved is None:
            os.environ.pop("DBUS_SESSION_BUS_ADDRESS", None)
        elif self._replaced:
            os.environ["DBUS_SESSION_BUS_ADDRESS"] = self._saved
        self._replaced = False
        if self._dir:
            shutil.rmtree(self._dir, ignore_errors=True)
            self._dir = None

    def _log(self):
        try:
            with open(os.path.join(self._dir, "dbus.log"), "rb") as log:
                return log.read()[-2000:].decode(errors="replace").strip() or "(no output)"
        except OSError:
            return "(no log)"


def listen():
    """The accessibility bus and a reader on it, for the tests of the module whose
    setUpModule() calls this: both close after its last test, or at once if opening fails."""
    bus = AccessibilityBus().__enter__()
    unittest.addModuleCleanup(bus.close)
    reader = Reader()
    unittest.addModuleCleanup(reader.close)
    return bus, reader


class Reader:
    """An AT-SPI client that listens for the changes a screen reader speaks."""

    DESCRIPTION_CHANGED = "object:property-change:accessible-description"

    def __init__(self):
        import pyatspi  # only now: it connects to the bus that AccessibilityBus set up
        from gi.repository import GLib
        self.pyatspi = pyatspi
        self._context = GLib.MainContext.default()
        self.events = []
        pyatspi.Registry.registerEventListener(self._heard, self.DESCRIPTION_CHANGED)

    def close(self):
        self.pyatspi.Registry.deregisterEventListener(self._heard, self.DESCRIPTION_CHANGED)

    def _heard(self, event):
        # What a screen reader would say: the object's name and its new description.
        self.events.append((event.source.name, event.source.description))

    def role_words(self, role):
        """A role in the words of the installed at-spi2-core, as a screen reader says it in
        English."""
        from gi.repository import Atspi
        return Atspi.role_get_name(role)

    def pump(self):
        while self._context.pending():
            self._context.iteration(False)

    def application(self, pid):
        """The program's application node, once it shows its window."""
        def found():
            self.pump()
            desktop = self.pyatspi.Registry.getDesktop(0)
            for index in range(desktop.childCount):
                app = desktop.getChildAtIndex(index)
                try:
                    if app is not None and app.get_process_id() == pid and app.childCount > 0:
                        return app
                except Exception:  # an application that went away while we looked
                    continue
            return None

        app = processes.wait_until(found, TREE_WAIT, interval=0.1)
        if app is None:
            raise AssertionError(f"the program (pid {pid}) never appeared in the accessibility "
                                 f"tree within {TREE_WAIT} s")
        return app

    def wait_for_events(self, expected, what):
        """Waits until every (name, description) in expected has been heard; returns all heard."""
        def heard():
            self.pump()
            return all(item in self.events for item in expected)

        if not processes.wait_until(heard, EVENT_WAIT, interval=0.02):
            raise AssertionError(f"{what}: a screen reader heard {self.events}, "
                                 f"not all of {expected}")
        return list(self.events)


def children(node):
    return [node.getChildAtIndex(index) for index in range(node.childCount)]


def children_in_role(node, role):
    """The node's children of one AT-SPI role (pyatspi's ROLE_... values). Roles are compared as
    values, never by their names, which change between releases: at-spi2-core 2.46 names
    ROLE_PUSH_BUTTON "push button", 2.56 "button"."""
    return [child for child in children(node) if child.getRole() == role]


def extents(node, pyatspi):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return (box.x, box.y, box.width, box.height)


def board_view(table, pyatspi):
    """The board as a screen reader reads it: one line per cell, row by row."""
    grid = table.queryTable()
    lines = []
    for row in range(grid.nRows):
        for column in range(grid.nColumns):
            cell = grid.getAccessibleAt(row, column)
            lines.append(f"{cell.name}: {cell.description} at {extents(cell, pyatspi)}")
    return lines


def expected_board_view(client_origin, marks, cell_height):
    """What board_view should read: every card face up unless marked, at the view's cell size."""
    x0, y0 = client_origin[0] + BOARD_ORIGIN[0], client_origin[1] + BOARD_ORIGIN[1]
    lines = []
    for row in range(ROWS):
        for column in range(COLUMNS):
            mark = MARK_WORDS[marks.get((column, row), "show")]
            box = (x0 + CARD_WIDTH * column, y0 + cell_height * row, CARD_WIDTH, cell_height)
            lines.append(f"{card_name(column, row)}: {mark} at {box}")
    return lines
