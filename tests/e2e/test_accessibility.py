"""The window as a screen reader reads it through AT-SPI: the window, its buttons, and the board as a
table of 52 named cards that carry their marks, lie on their cards, can be pressed, and announce
every change of mark."""

import unittest

from cardsheet import BOARD_HEIGHT, BOARD_WIDTH, INVERT, TURN
from harness import BOARD_ORIGIN, LAYOUTS, ProgramTestCase, screen_point
from screenreader import (board_view, card_name, children, children_in_role, expected_board_view,
                          extents, listen)

FULL_CARD_HEIGHT = LAYOUTS["full"]["card_height"]
COMPACT_CARD_HEIGHT = LAYOUTS["compact"]["card_height"]

bus = None
reader = None


def setUpModule():
    global bus, reader
    bus, reader = listen()


class ScreenReaderTest(ProgramTestCase):
    def start(self):
        """Starts the program; returns it with its window's node and the board's table node."""
        program = self.start_and_show(bus.env())
        app = reader.application(program.process.pid)
        frames = children(app)
        self.assertEqual(len(frames), 1, f"the program shows {len(frames)} windows")
        frame = frames[0]
        tables = children_in_role(frame, reader.pyatspi.ROLE_TABLE)
        self.assertEqual(len(tables), 1, "the window holds one table")
        reader.pump()
        reader.events.clear()
        return program, frame, tables[0]

    def cell(self, table, column, row):
        return table.queryTable().getAccessibleAt(row, column)

    def press(self, node):
        action = node.queryAction()
        names = [action.getName(index) for index in range(action.nActions)]
        self.assertIn("Press", names, f"{node.name} offers no Press action")
        action.doAction(names.index("Press"))

    def assertBoardReads(self, program, table, marks, cell_height, what):
        expected = expected_board_view(program.window.client_origin(), marks, cell_height)
        actual = board_view(table, reader.pyatspi)
        wrong = [f"  read: {got}\n  want: {want}" for got, want in zip(actual, expected)
                 if got != want]
        self.assertEqual(len(actual), 52, f"{what}: the board has {len(actual)} cells")
        self.assertFalse(wrong, f"{what}: the screen reader reads {len(wrong)} cells wrong:\n"
                         + "\n".join(wrong[:8]))

    def test_the_window_its_buttons_and_the_board_read_as_a_screen_reader_meets_them(self):
        program, frame, table = self.start()
        self.assertEqual(frame.getRole(), reader.pyatspi.ROLE_FRAME)
        self.assertEqual(frame.name, "Velmora")
        buttons = sorted(node.name
                         for node in children_in_role(frame, reader.pyatspi.ROLE_PUSH_BUTTON))
        self.assertEqual(buttons, sorted(LAYOUTS["start"]["buttons"]))

        self.assertEqual(table.name, "Cards")
        grid = table.queryTable()
        self.assertEqual((grid.nRows, grid.nColumns, table.childCount), (4, 13, 52))
        self.assertEqual([grid.getRowDescription(row) for row in range(4)],
                         ["Clubs", "Spades", "Hearts", "Diamonds"])
        self.assertEqual(grid.getColumnDescription(0), "Ace")
        self.assertEqual(grid.getColumnDescription(12), "King")
        board = screen_point(program.window.client_origin(), BOARD_ORIGIN)
        self.assertEqual(extents(table, reader.pyatspi), (*board, BOARD_WIDTH, BOARD_HEIGHT))
        self.assertBoardReads(program, table, {}, FULL_CARD_HEIGHT, "right after start")
        # The cells come row by row, and a cell is the one at its row and column.
        for index in (0, 12, 13, 37, 51):
            node = table.getChildAtIndex(index)
            self.assertEqual(node.getRole(), reader.pyatspi.ROLE_TABLE_CELL)
            self.assertEqual(node.name, card_name(index % 13, index // 13))

    def test_pressing_a_cell_marks_the_card_like_a_click_and_the_change_is_spoken(self):
        program, _, table = self.start()
        # Right after start the mode is Turn.
        self.press(self.cell(table, 11, 2))
        heard = reader.wait_for_events([("Queen of hearts", "face down")], "pressing a cell")
        self.assertEqual(heard, [("Queen of hearts", "face down")], "only the pressed card")
        marks = {(11, 2): TURN}
        self.assertBoardShows(program, marks, "pressing the Queen of hearts")

        # Invert, then a mouse click, which shows the mode has been taken; then a press.
        program.click_button("Invert")
        program.click_card(0, 0)
        marks[(0, 0)] = INVERT
        self.assertBoardShows(program, marks, "Invert, then a click on the Ace of clubs")
        reader.wait_for_events([("Ace of clubs", "inverted")], "a click on the Ace of clubs")
        reader.events.clear()
        self.press(self.cell(table, 1, 1))
        marks[(1, 1)] = INVERT
        heard = reader.wait_for_events([("Two of spades", "inverted")], "pressing a cell")
        self.assertEqual(heard, [("Two of spades", "inverted")])
        self.assertBoardShows(program, marks, "pressing the Two of spades in mode Invert")
        self.assertBoardReads(program, table, marks, FULL_CARD_HEIGHT, "after three marks")

    def test_again_is_spoken_for_each_card_it_shows_again_and_the_tree_stays_true(self):
        program, _, table = self.start()
        marks = {}
        for card in [(0, 0), (6, 1), (12, 3)]:
            program.click_card(*card)
            marks[card] = TURN
        program.click_button("Invert")
        program.click_card(2, 2)
        marks[(2, 2)] = INVERT
        self.assertBoardShows(program, marks, "three turned cards and an inverted one")
        reader.wait_for_events([(card_name(*card), "face down" if mark == TURN else "inverted")
                                for card, mark in marks.items()], "marking four cards")
        self.assertBoardReads(program, table, marks, FULL_CARD_HEIGHT, "after marking four cards")

        reader.events.clear()
        program.click_button("Again")
        self.assertBoardShows(program, {}, "Again")
        spoken = [(card_name(*card), "face up") for card in marks]
        heard = reader.wait_for_events(spoken, "Again")
        self.assertEqual(sorted(heard), sorted(spoken), "Again speaks the cards it changed")
        self.assertBoardReads(program, table, {}, FULL_CARD_HEIGHT, "after Again")

    def test_both_views_read_true_and_a_press_in_the_compact_view_marks_its_strip(self):
        program, _, table = self.start()
        marks = {(0, 0): TURN, (7, 2): TURN}
        for card in marks:
            self.press(self.cell(table, *card))
        # Presses arrive over the bus, clicks from the X server: the mode changes only once the
        # presses have been heard to take effect.
        reader.wait_for_events([(card_name(*card), "face down") for card in marks], "two presses")
        program.click_button("Invert")
        program.click_card(12, 3)
        marks[(12, 3)] = INVERT
        self.assertBoardShows(program, marks, "two pressed cards and an inverted one")

        program.switch_view()
        self.assertBoardShows(program, marks, "in the compact view")
        self.assertBoardReads(program, table, marks, COMPACT_CARD_HEIGHT, "in the compact view")
        reader.pump()
        reader.events.clear()
        self.press(self.cell(table, 3, 1))  # the mode is still Invert
        marks[(3, 1)] = INVERT
        heard = reader.wait_for_events([("Four of spades", "inverted")], "a press in the strip")
        self.assertEqual(heard, [("Four of spades", "inverted")], "the switch itself says nothing")
        self.assertBoardShows(program, marks, "a press on a strip")

        program.click_button("Again")
        self.assertBoardShows(program, {}, "Again in the compact view")
        self.assertBoardReads(program, table, {}, COMPACT_CARD_HEIGHT,
                              "after Again in the compact view")
        program.switch_view()
        self.assertBoardShows(program, {}, "back in the full view")
        self.assertBoardReads(program, table, {}, FULL_CARD_HEIGHT, "back in the full view")

    def test_closing_with_the_screen_reader_attached_exits_cleanly(self):
        program, _, table = self.start()
        self.press(self.cell(table, 4, 0))
        reader.wait_for_events([("Five of clubs", "face down")], "pressing a cell")
        program.close_by_keys()
        self.assertEqual(program.wait_for_exit(), 0, program.stderr())


if __name__ == "__main__":
    unittest.main()
