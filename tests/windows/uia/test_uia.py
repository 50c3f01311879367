"""The Windows program under Wine, read through UI Automation as a Windows screen reader (Narrator,
NVDA, JAWS) reads it: the window, its buttons and the table of cards with each card's name and
mark, a press on a card, and the focus and the changes it meets as events. A client of our own,
uia_reader.exe, speaks UI Automation to the program; this drives it line by line, gives the keys
and clicks a user gives, and checks what it heard.

Where Wine answers a call, the answer must be right. Where it refuses one (its HRESULT), the
check says so as a known limit ("limit: Wine refuses ...") and goes on with what Wine can do: a
press that Wine cannot make through a pattern is made as a click, a change that arrives by no
event Wine delivers is read back from the element. Runs on the display and in the Wine prefix
that scripts/windows.sh makes for the run; without UI Automation at all (Wine 8) it is skipped.
"""

import json
import os
import queue
import subprocess
import sys
import tempfile
import threading
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(HERE)), "e2e"))

# First: through the harness it puts the scripts' folder on the path.
from test_program import WindowsProgramTestCase  # noqa: E402
from cardsheet import INVERT, TURN  # noqa: E402
from layout import BOARD_ORIGIN, CARD_WIDTH, COLUMNS, LAYOUTS, ROWS  # noqa: E402
from screenreader import EVENT_WAIT, MARK_WORDS, card_name  # noqa: E402
import processes  # noqa: E402

TITLE = "Velmora"
TABLE = "Cards"
REPLY_WAIT = 60  # seconds for one answer; a fresh Wine prefix starts its services slowly
# The properties that Qt fills from a cell's description or value: where Wine answers one, it
# must carry the mark.
MARK_PROPERTIES = ["FullDescription", "Value", "LegacyIAccessibleDescription",
                   "LegacyIAccessibleValue"]
UNSUPPORTED = "Wine refuses UI Automation"


def reader_path():
    path = os.environ.get("VELMORA_UIA_READER")
    if not path or not os.path.isfile(path):
        raise AssertionError(f"the UI Automation client is not built: {path!r} "
                             "(set VELMORA_UIA_READER)")
    return path


def qt_at_least(major, minor):
    found = tuple(int(part) for part in os.environ.get("VELMORA_QT_VERSION", "0.0").split(".")[:2])
    return found >= (major, minor)


def failed(hr):
    return int(hr, 16) & 0x80000000 != 0


class Reader:
    """uia_reader.exe under Wine: one command a line in, "heard:", "limit:" and one "reply:" line
    out for each; those lines go to the test's output as they come, and what Wine refused is
    kept."""

    def __init__(self, session):
        self.log = tempfile.TemporaryFile(mode="w+b")
        self.limits = []
        self.process = subprocess.Popen(
            ["wine", reader_path()], env=session.program_env(), stdin=subprocess.PIPE,
            stdout=subprocess.PIPE, stderr=self.log, text=True, encoding="utf-8", bufsize=1,
            preexec_fn=processes.die_with_parent)
        # Read on a thread of its own, so that a reader that stops answering fails the test in
        # time instead of holding it.
        self.lines = queue.Queue()
        self._reading = threading.Thread(target=self._read_lines, daemon=True)
        self._reading.start()
        self.started = self._reply()

    def _read_lines(self):
        for line in self.process.stdout:
            self.lines.put(line.rstrip("\r\n"))
        self.lines.put(None)

    def _reply(self):
        while True:
            try:
                line = self.lines.get(timeout=REPLY_WAIT)
            except queue.Empty:
                raise AssertionError(f"uia_reader.exe gave no answer within {REPLY_WAIT} s")
            if line is None:
                self.log.seek(0)
                raise AssertionError("uia_reader.exe ended without answering; its errors:\n"
                                     + self.log.read().decode(errors="replace")[-3000:])
            kind, _, text = line.partition(": ")
            if kind == "reply":
                return json.loads(text)
            if kind == "limit":
                self.limits.append(text)
            print(line, file=sys.stderr)

    def ask(self, command):
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()
        reply = self._reply()
        if "error" in reply:
            raise AssertionError(f"uia_reader.exe, {command!r}: {reply['error']}")
        return reply

    def refused(self, what):
        return any(limit.startswith(f"Wine refuses {what} ") for limit in self.limits)

    def close(self):
        if self.process.poll() is None:
            try:
                self.ask("quit")
            except (AssertionError, OSError, ValueError):
                pass
        processes.stop_process(self.process)
        self._reading.join(REPLY_WAIT)
        for stream in (self.process.stdin, self.process.stdout, self.log):
            stream.close()


class UiaTestCase(WindowsProgramTestCase):
    def start_reading(self):
        """The program, shown at its size, and a reader on its window."""
        program = self.start_and_show()
        program.wait_for_client_size(LAYOUTS["start"]["client"], "as first shown")
        reader = Reader(self.session)
        self.addCleanup(reader.close)
        if failed(reader.started["automation_hr"]):
            self.skipTest(f"{UNSUPPORTED}: no CUIAutomation object "
                          f"(hr={reader.started['automation_hr']})")
        window = reader.ask(f"window {TITLE}")
        self.assertFalse(failed(window["hr"]), f"ElementFromHandle on the window: {window}")
        self.assertEqual((window["name"], window["type"]), (TITLE, "window"))
        return program, reader

    def mark_of(self, cell):
        """The mark a screen reader hears on a cell: every property that Qt fills from the
        cell's state and that Wine answers must carry the same one; at least one must."""
        marks = {name: cell["properties"][name]["value"] for name in MARK_PROPERTIES
                 if not failed(cell["properties"][name]["hr"])
                 and cell["properties"][name]["value"]}
        self.assertTrue(marks, f"{cell['name']}: no property that carries the mark answers: "
                        f"{cell['properties']}")
        self.assertEqual(len(set(marks.values())), 1,
                         f"{cell['name']}: the properties disagree on the mark: {marks}")
        return next(iter(marks.values()))

    def wait_for_mark(self, reader, name, mark):
        """Waits until the cell reads with that mark through UI Automation."""
        seen = []

        def reads():
            seen.append(self.mark_of(reader.ask(f"read {name}")))
            return seen[-1] == MARK_WORDS[mark]

        if not processes.wait_until(reads, EVENT_WAIT, interval=0.05):
            self.fail(f"{name} reads {seen[-1]!r} through UI Automation, not "
                      f"{MARK_WORDS[mark]!r}")

    def wait_for_event(self, reader, matches, what):
        """Waits for the first event that `matches`; the others are passed over."""
        passed = []
        deadline = time.monotonic() + EVENT_WAIT
        while True:
            left = deadline - time.monotonic()
            event = reader.ask(f"event {max(left, 0):.2f}")
            if event["kind"] is None:
                self.fail(f"{what}: no such event within {EVENT_WAIT} s; arrived: {passed}")
            if matches(event):
                return event
            passed.append(event)


class ReadingTest(UiaTestCase):
    def test_the_window_reads_with_its_five_buttons_and_the_table_of_cards(self):
        _, reader = self.start_reading()
        elements = reader.ask("elements")["elements"]
        buttons = sorted(element["name"] for element in elements if element["type"] == "button")
        self.assertEqual(buttons, sorted(LAYOUTS["start"]["buttons"]))
        tables = [element for element in elements if element["type"] == "table"]
        self.assertEqual([table["name"] for table in tables], [TABLE])
        self.assertEqual(sum(element["type"] == "data item" for element in elements),
                         ROWS * COLUMNS)

    def test_the_table_has_four_rows_of_thirteen_named_cards_where_the_board_shows_them(self):
        program, reader = self.start_reading()
        table = reader.ask(f"table {TABLE}")
        self.assertFalse(failed(table["children_hr"]), "walking the table's children")
        grid = table["grid"]
        if not failed(grid["hr"]):
            self.assertEqual((grid["rows"], grid["columns"]), (ROWS, COLUMNS), "the Grid pattern")
        cells = table["cells"]
        self.assertEqual(len(cells), ROWS * COLUMNS, [cell["name"] for cell in cells])
        # Where each card lies says its row and column, as the board shows it.
        cx, cy = program.window.client_origin()
        height = LAYOUTS["start"]["card_height"]
        by_place = {}
        for cell in cells:
            self.assertEqual(cell["type"], "data item", cell["name"])
            left, top, right, bottom = cell["rect"]
            self.assertEqual((right - left, bottom - top), (CARD_WIDTH, height), cell["name"])
            column, column_off = divmod(left - cx - BOARD_ORIGIN[0], CARD_WIDTH)
            row, row_off = divmod(top - cy - BOARD_ORIGIN[1], height)
            self.assertEqual((column_off, row_off), (0, 0),
                             f"{cell['name']} lies at {cell['rect']}, off the board's cells")
            by_place[(column, row)] = cell["name"]
        self.assertEqual(by_place, {(column, row): card_name(column, row)
                                    for column in range(COLUMNS) for row in range(ROWS)})

    def test_every_card_reads_with_its_mark(self):
        program, reader = self.start_reading()
        marked = {(4, 0): TURN, (11, 2): INVERT}
        program.click_card(4, 0)  # the mode is Turn right after start
        program.click_button("Invert")
        program.click_card(11, 2)
        self.assertBoardShows(program, marked, "after the clicks")
        cells = {cell["name"]: cell for cell in reader.ask(f"table {TABLE}")["cells"]}
        heard = {(column, row): self.mark_of(cells[card_name(column, row)])
                 for column in range(COLUMNS) for row in range(ROWS)}
        self.assertEqual(heard, {(column, row): MARK_WORDS[marked.get((column, row), "show")]
                                 for column in range(COLUMNS) for row in range(ROWS)})


class PressTest(UiaTestCase):
    def test_a_press_marks_the_card_as_a_click_would(self):
        program, reader = self.start_reading()
        name = card_name(4, 0)
        press = reader.ask(f"press {name}")
        if not press["pressed"]:
            # No pattern Wine makes can press it: a screen reader user clicks it instead.
            self.assertTrue(reader.refused("the Invoke pattern")
                            and reader.refused("the LegacyIAccessible pattern"), press)
            program.click_card(4, 0)
        self.wait_for_mark(reader, name, TURN)
        self.assertBoardShows(program, {(4, 0): TURN}, f"after a press on {name}")


class EventsTest(UiaTestCase):
    def listen(self, reader):
        registered = reader.ask("listen")
        if failed(registered["focus changed events"]):
            self.skipTest(f"Wine refuses focus changed events "
                          f"(hr={registered['focus changed events']})")
        return registered

    def wait_for_focus(self, reader, name, description, what):
        event = self.wait_for_event(
            reader, lambda event: event["kind"] == "focus" and event["name"] == name, what)
        if description is not None:
            self.assertEqual(event["description"], description, f"{what}: {event}")

    def test_the_focus_moving_over_the_cards_and_a_mark_given_by_key_arrive_as_events(self):
        program, reader = self.start_reading()
        registered = self.listen(reader)
        program.key(*["Tab"] * len(LAYOUTS["start"]["buttons"]))
        self.wait_for_focus(reader, card_name(0, 0), MARK_WORDS["show"], "Tab onto the board")
        program.key("Right")
        self.wait_for_focus(reader, card_name(1, 0), MARK_WORDS["show"], "Right")
        program.key("space")  # the mode is Turn right after start
        name = card_name(1, 0)
        if qt_at_least(6, 8):
            # Qt 6.8 gives the new mark of the focused card as an announcement.
            if failed(registered["notification events"]):
                self.wait_for_mark(reader, name, TURN)
            else:
                self.wait_for_event(
                    reader, lambda event: event["kind"] == "notification"
                    and event["detail"] == f"{name}, {MARK_WORDS[TURN]}", "Space")
        else:
            # With Qt 6.4 the focus arrives on the card anew, which reads with its new mark.
            self.wait_for_focus(reader, name, MARK_WORDS[TURN], "Space")

    def test_the_view_buttons_new_caption_arrives_as_an_event(self):
        program, reader = self.start_reading()
        self.listen(reader)
        old = LAYOUTS["start"]["view_button"]
        new = LAYOUTS[LAYOUTS["start"]["switches_to"]]["view_button"]
        focused = None
        for _ in LAYOUTS["start"]["buttons"]:
            program.key("Tab")
            focused = self.wait_for_event(reader, lambda event: event["kind"] == "focus",
                                          "Tab")["name"]
            if focused == old:
                break
        self.assertEqual(focused, old, "Tab never reached the view button")
        program.key("space")
        program.wait_for_client_size(LAYOUTS["compact"]["client"], "after Space on " + old)
        # On Windows the focus arrives on the button anew, under its new caption: Qt tells UI
        # Automation of no new name of a button.
        self.wait_for_focus(reader, new, None, f"Space on {old}")
        # And the buttons now read with the new caption.
        seen = []

        def captions_read_new():
            seen.append(sorted(element["name"] for element in reader.ask("elements")["elements"]
                               if element["type"] == "button"))
            return seen[-1] == sorted(LAYOUTS["compact"]["buttons"])

        if not processes.wait_until(captions_read_new, EVENT_WAIT, interval=0.05):
            self.fail(f"after Space on {old} the buttons read {seen[-1]}")


if __name__ == "__main__":
    unittest.main()
