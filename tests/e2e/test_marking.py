"""Marking cards with the mouse and the keyboard, checked on the screen pixel for pixel."""

import unittest

from cardsheet import CARD_HEIGHT, CARD_WIDTH, INVERT, TURN
from harness import BACKDROP_POINT, BOARD_ORIGIN, PIXEL_WAIT, ProgramTestCase, processes


def board_point(x, y):
    """Client coordinates of a point given relative to the board's top-left corner."""
    return BOARD_ORIGIN[0] + x, BOARD_ORIGIN[1] + y


class ClickTest(ProgramTestCase):
    def test_click_right_after_start_turns_the_card_under_the_pointer(self):
        program = self.start_and_show()
        marks = {}
        # Board-relative release points and the card each one names.
        for point, card in [((40, 50), (1, 1)), ((467, 195), (12, 3)), ((0, 0), (0, 0)),
                            ((35, 48), (0, 0)), ((36, 49), (1, 1)), ((250, 100), (6, 2))]:
            program.click(*board_point(*point))
            marks[card] = TURN
            self.assertBoardShows(program, marks, f"after a click at board point {point}")

    def test_invert_then_click_shows_the_face_inverted(self):
        program = self.start_and_show()
        program.click_button("Invert")
        program.click_card(5, 2)
        self.assertBoardShows(program, {(5, 2): INVERT}, "Invert, then a click on card (5, 2)")
        # A second click, and a double click, invert the plain face again: no change.
        program.click_card(5, 2)
        program.xdotool("click", "--repeat", "2", "--delay", "40", "1")
        program.click_card(12, 0)
        self.assertBoardShows(program, {(5, 2): INVERT, (12, 0): INVERT},
                              "two more clicks and a double click on (5, 2), a click on (12, 0)")

    def test_mode_buttons_choose_what_the_next_clicks_do(self):
        program = self.start_and_show()
        marks = {}
        for buttons, card, mark in [(["Invert", "Turn"], (3, 1), TURN),
                                    (["Turn", "Invert"], (3, 1), INVERT),
                                    (["Show"], (3, 1), None),
                                    (["Invert", "Show", "Turn"], (4, 3), TURN),
                                    (["Show"], (4, 3), None)]:
            for caption in buttons:
                program.click_button(caption)
            program.click_card(*card)
            if mark:
                marks[card] = mark
            else:
                marks.pop(card, None)
            self.assertBoardShows(program, marks, f"{' then '.join(buttons)}, then card {card}")

    def test_again_shows_every_face_and_keeps_the_mode(self):
        program = self.start_and_show()
        for card in [(0, 0), (6, 1), (12, 3)]:
            program.click_card(*card)
        program.click_button("Invert")
        program.click_card(2, 2)
        self.assertBoardShows(program, {(0, 0): TURN, (6, 1): TURN, (12, 3): TURN,
                                        (2, 2): INVERT}, "three cards turned, one inverted")
        program.click_button("Again")
        self.assertBoardShows(program, {}, "Again")
        program.click_card(7, 3)
        self.assertBoardShows(program, {(7, 3): INVERT}, "a click after Again, in mode Invert")

    def test_right_and_middle_releases_mark_like_the_left_one(self):
        program = self.start_and_show()
        marks = {}
        for button, card in [(3, (1, 0)), (2, (2, 0)), (1, (3, 0))]:
            program.click_card(*card, button=button)
            marks[card] = TURN
            self.assertBoardShows(program, marks, f"mouse button {button} clicked on card {card}")


class CaptureTest(ProgramTestCase):
    """A left press on the board keeps the mouse until the release, wherever that happens."""

    def test_the_card_under_the_release_is_marked(self):
        # (press on the board, release relative to the board, card marked or None)
        cases = [
            ((2 * CARD_WIDTH + 5, 5), (5 * CARD_WIDTH + 20, 3 * CARD_HEIGHT + 20), (5, 3)),
            ((10, 2 * CARD_HEIGHT + 10), (-20, 2 * CARD_HEIGHT + 20), (0, 2)),  # truncates to 0
            ((100, 100), (-1, -1), (0, 0)),  # just above-left of the board, on the backdrop
            ((100, 100), (600, 100), None),  # right of the window: no card there
            ((100, 100), (100, 400), None),  # below the window
        ]
        for press, release, card in cases:
            with self.subTest(press=press, release=release):
                program = self.start_and_show()
                program.press(*board_point(*press))
                program.move(*board_point((press[0] + release[0]) // 2,
                                          (press[1] + release[1]) // 2))
                program.release(*board_point(*release))
                # Something visible must follow to know the release has been handled.
                program.click_card(11, 0)
                marks = {(11, 0): TURN}
                if card:
                    marks[card] = TURN
                self.assertBoardShows(program, marks, f"press at board {press}, release at "
                                                      f"board {release}, then a click on (11, 0)")

    def test_press_on_the_backdrop_then_release_where_a_card_was_marks_nothing(self):
        program = self.start_and_show()
        cx, cy = program.window.client_origin()
        # Pressed between the buttons and the board, the backdrop drags the window along: the
        # release, on the screen where card (6, 1) stood, still falls on the backdrop.
        card_x, card_y = board_point(6 * CARD_WIDTH + 18, CARD_HEIGHT + 24)
        pressed = (BACKDROP_POINT[0], 100)
        program.press(*pressed)
        program.xdotool("mousemove", str(cx + card_x), str(cy + card_y), "mouseup", "1")
        # The click aims by where the window stands: once it stands where the drag took it.
        moved_to = (cx + card_x - pressed[0], cy + card_y - pressed[1])
        if not processes.wait_until(lambda: program.window.client_origin() == moved_to,
                                    PIXEL_WAIT, interval=0.02):
            self.fail(f"the window did not follow the drag to {moved_to}; it stands at "
                      f"{program.window.client_origin()}")
        program.click_card(7, 1)
        self.assertBoardShows(program, {(7, 1): TURN},
                              "press on the backdrop, release over where (6, 1) was, click (7, 1)")


class KeyboardTest(ProgramTestCase):
    def test_enter_right_after_start_clicks_invert(self):
        program = self.start_and_show()
        program.key("Return")
        program.click_card(9, 2)
        self.assertBoardShows(program, {(9, 2): INVERT}, "Enter, then a click on card (9, 2)")


if __name__ == "__main__":
    unittest.main()
