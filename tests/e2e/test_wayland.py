"""The program on weston, the reference Wayland compositor: natively on Wayland, and as an X11
client of weston's XWayland, which is what it chooses on a Wayland desktop. The board must draw
exactly as on X11, clicks must mark, and closing must end the program with exit code 0."""

import os
import subprocess
import unittest

import cardsheet
import harness
import processes
import sessions
import weston
from cardsheet import INVERT, TURN
from harness import BOARD_ORIGIN, screen_point

# Where the close button lies, from the client area's top-right corner: Qt draws a native
# Wayland window's title bar itself, weston draws the frame of an X11 window.
QT_CLOSE_BUTTON = (-14, -15)
WESTON_CLOSE_BUTTON = (-13, -13)


def BLACK(pixel):
    return pixel == b"\x00\x00\x00"


def LIGHT(pixel):
    return min(pixel) >= 0xc0


def click_close(program, offset):
    x, y, width, _ = program.window.client_area()
    x, y = x + width + offset[0], y + offset[1]
    # Qt's title bar takes a press only where a motion over it has put the pointer; the
    # motion that enters the window does not count, a second one does.
    program.xdotool("mousemove", str(x), str(y), "mousemove", str(x + 1), str(y + 1),
                    "click", "1")


class WestonTestCase(harness.ProgramTestCase):
    """A weston of its own (in its own Xvfb) for each test, whose pointer grabs and window
    placement no earlier test has touched. The program's window is found on weston's desktop by
    its backdrop, in the Xvfb's coordinates (where xdotool and the screen grabs work)."""

    session_per_test = True
    by_backdrop = True
    native = False  # whether the program runs natively on Wayland, else through XWayland

    @classmethod
    def new_session(cls):
        return weston.WestonSession(native=cls.native)

    def drag_strip(self, program, what):
        """Drags the compact strip by its backdrop; it must follow the pointer, the pressed point
        staying under it."""
        before = program.window.client_origin()
        x, y = screen_point(before)
        program.point_at(x, y)
        program.xdotool("mousedown", "1")

        # A compositor moves the window only from the first motion after it has taken the drag,
        # which comes a little after the press: step until the window follows.
        def following():
            nonlocal x, y
            x, y = x + 1, y + 1
            program.xdotool("mousemove", str(x), str(y))
            return program.window.client_origin() != before

        if not processes.wait_until(following, harness.PIXEL_WAIT, interval=0.05):
            program.xdotool("mouseup", "1")
            self.fail(f"{what}: the window did not follow the pointer; the client area stays "
                      f"at {before}")
        # Towards the middle of weston's desktop, so that the strip stays on it.
        sx = 1 if before[0] < self.session.origin[0] + weston.OUTPUT_WIDTH // 3 else -1
        sy = 1 if before[1] < self.session.origin[1] + weston.OUTPUT_HEIGHT // 3 else -1
        moves = []
        for dx, dy in [(3 * sx, 2 * sy)] * 20 + [(-sx, 4 * sy)] * 10:
            x, y = x + dx, y + dy
            moves += ["mousemove", str(x), str(y)]
        program.xdotool(*moves, "mouseup", "1")
        want = (x - harness.BACKDROP_POINT[0], y - harness.BACKDROP_POINT[1])
        self.assertWindowAt(program, want, what)
        program.park()
        return want

    def assertWindowAt(self, program, origin, what):
        if not processes.wait_until(lambda: program.window.client_origin() == origin,
                                   harness.PIXEL_WAIT, interval=0.05):
            self.fail(f"{what}: the client area is at {program.window.client_origin()}, not at "
                      f"{origin}, where the pointer has taken the pressed point")

    def mark_and_close(self, program, close_button):
        self.assertBoardShows(program, {}, "right after start")
        program.click_card(3, 1)
        program.click_button("Invert")
        program.click_card(12, 0)
        self.assertBoardShows(program, {(3, 1): TURN, (12, 0): INVERT},
                              "a click on a card, Invert, a click on another")
        # Qt's own title bar now and then misses a click that comes straight from elsewhere on
        # the desktop; a user clicks again, and so does this test.
        def closed():
            if program.process.poll() is None and self.session.client_area() is not None:
                click_close(program, close_button)
            return program.process.poll() is not None

        if not processes.wait_until(closed, harness.PROGRAM_WAIT, interval=0.5):
            shot = os.path.join(harness.artifacts_dir(), self.id().rsplit(".", 1)[-1] + ".png")
            subprocess.run(["import", "-window", "root", shot], env=self.session.input_env())
            self.fail(f"the program did not end on clicks on its close button; screen in {shot}"
                      f"; stderr:\n{program.stderr()}")
        self.assertEqual(program.wait_for_exit(), 0, f"closing; stderr:\n{program.stderr()}")


class NativeWaylandTest(WestonTestCase):
    native = True

    def test_without_an_x_display_the_program_runs_natively_draws_marks_and_closes(self):
        program = self.start_and_show()
        self.mark_and_close(program, QT_CLOSE_BUTTON)

    def test_the_compact_strip_follows_a_background_drag(self):
        program = self.start_and_show()
        program.switch_view()
        for attempt in range(3):
            self.drag_strip(program, f"drag {attempt + 1}")
        self.assertBoardShows(program, {}, "after the drags")
        program.click_card(5, 2)
        self.assertBoardShows(program, {(5, 2): TURN}, "a click after the drags")


class XWaylandTest(WestonTestCase):
    def rows_above(self, shade, rows=40):
        """How many of the rows just above the client area are mostly of a shade: black, for a
        band where a title bar was; light, for weston's title bar."""
        x, y, width, _ = self.session.desktop_client_area()
        top = max(0, y - rows)
        above = self.session.grab(x, top, width, y - top)
        stride = width * 3
        return sum(sum(shade(above[row * stride + i:row * stride + i + 3])
                       for i in range(0, stride, 3)) * 2 > width
                   for row in range(y - top))

    def test_the_strip_has_no_band_and_the_full_view_gets_its_frame_back(self):
        program = self.start_and_show()
        for step in range(2):
            program.switch_view()
            # weston draws a one-pixel dark border around a window it does not decorate.
            self.assertLessEqual(self.rows_above(BLACK), 1,
                                 f"switch {2 * step + 1}: a band above the compact strip")
            self.assertBoardShows(program, {}, f"the strip after switch {2 * step + 1}")
            program.switch_view()
            # weston may draw the title bar a frame after the window has its size.
            self.wait_for(lambda: self.rows_above(LIGHT) >= 20, f"switch {2 * step + 2}",
                          lambda: f"no title bar above the full view: "
                                  f"{self.rows_above(LIGHT)} light rows above it")
        program.click_card(4, 3)
        self.assertBoardShows(program, {(4, 3): TURN}, "a click after four switches")

    def test_keys_reach_the_window_found_by_its_backdrop(self):
        # The focus starts on "Invert": Enter clicks it, and the next click inverts the card.
        # The Xvfb has no window manager to give weston's window the focus: keys go where the
        # pointer is, so it rests on weston's panel first.
        program = self.start_and_show()
        program.park()
        program.key("Return")
        program.click_card(9, 2)
        self.assertBoardShows(program, {(9, 2): INVERT}, "Enter, then a click on card (9, 2)")

    def test_on_a_wayland_desktop_the_program_is_an_x11_client_that_draws_marks_and_closes(self):
        program = self.start_and_show()
        self.assertIsNotNone(program.x11_window(), "the program has no window on XWayland")
        self.mark_and_close(program, WESTON_CLOSE_BUTTON)

    def test_the_compact_strip_follows_a_background_drag(self):
        program = self.start_and_show()
        program.switch_view()
        # weston's XWayland ignores a mapped window's own moves without a word; the program
        # hands the drag to weston from the first press, as under any XWayland.
        for attempt in range(4):
            self.drag_strip(program, f"drag {attempt + 1}")
        self.assertBoardShows(program, {}, "after the drags")
        program.click_card(5, 2)
        self.assertBoardShows(program, {(5, 2): TURN}, "a click after the drags")


class FirstPaintTest(unittest.TestCase):
    """weston's headless backend shows a window only as its first frame drew it: nothing there
    gives the window the focus, so nothing asks for a second frame."""

    def test_the_first_frame_on_a_headless_compositor_shows_the_whole_board(self):
        binary = harness.require_program()
        expected = cardsheet.board(harness.read_sheet(), {})
        with weston.HeadlessWeston() as compositor:
            program = subprocess.Popen([binary], env=compositor.wayland_env(),
                                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.PIPE, preexec_fn=processes.die_with_parent)
            try:
                board = None

                def drawn():
                    nonlocal board
                    if program.poll() is not None:
                        self.fail(f"the program ended with {program.returncode}: "
                                  f"{program.stderr.read().decode(errors='replace')}")
                    screen = compositor.screen()
                    area = sessions.find_client_area(screen, weston.OUTPUT_WIDTH,
                                                     weston.OUTPUT_HEIGHT)
                    if area is None:
                        return False
                    board = cardsheet.Image(cardsheet.BOARD_WIDTH, cardsheet.BOARD_HEIGHT,
                                            sessions.crop(screen, weston.OUTPUT_WIDTH,
                                                          *screen_point(area, BOARD_ORIGIN),
                                                          cardsheet.BOARD_WIDTH,
                                                          cardsheet.BOARD_HEIGHT))
                    return board.rgb == expected.rgb

                if not processes.wait_until(drawn, harness.PROGRAM_WAIT, interval=0.2):
                    detail = cardsheet.differences(expected, board) if board else "no window"
                    self.fail(f"the board on headless weston is not the card sheet:\n{detail}")
            finally:
                processes.stop_process(program)
                program.stderr.close()


if __name__ == "__main__":
    unittest.main()
