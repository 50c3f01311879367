"""The Windows program under Wine, read from the screen as a user sees it: where it starts, a
card marked by a click, the strip and the full view at the same outer corner, the drag of the
olive backdrop in both views, and closing. Runs on the display and in the Wine prefix that
scripts/windows.sh makes for the run (DISPLAY, WINEPREFIX)."""

import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "e2e"))

from cardsheet import TURN  # noqa: E402
from harness import PROGRAM_WAIT, Program  # noqa: E402
from layout import BACKDROP_POINT, LAYOUTS, OUTER_CORNER  # noqa: E402
from test_views import ViewTestCase  # noqa: E402


def windows_program():
    path = os.environ.get("VELMORA_EXE")
    if not path or not os.path.isfile(path):
        raise AssertionError(f"the Windows program is not built: {path!r} (set VELMORA_EXE)")
    if not os.environ.get("WINEPREFIX"):
        raise AssertionError("no WINEPREFIX: run the Windows tests through scripts/windows.sh")
    return path


class WindowsProgramTestCase(ViewTestCase):
    built_here = False  # the Linux program is not what runs here

    @classmethod
    def setUpClass(cls):
        windows_program()
        super().setUpClass()

    def start_windows_program(self, path):
        """Starts a Windows program under Wine on the session's display and waits for its
        window."""
        self.x.events()
        # Wine hands none of Linux's QT_ variables on: Qt takes its Windows platform.
        program = Program(self.session, ["wine", path])
        self.addCleanup(program.stop)
        program.wait_for_window()
        return program

    def start_and_show(self, extra_env=None):
        return self.start_windows_program(windows_program())

    def drag_step_by_step(self, program, steps, what):
        """Presses on the backdrop and moves the pointer step by step; after each step the window
        must stand where the step took it, the pressed point under the pointer."""
        cx, cy = program.window.client_origin()
        corner = self.outer(program)[:2]
        x, y = cx + BACKDROP_POINT[0], cy + BACKDROP_POINT[1]
        program.xdotool("mousemove", str(x), str(y), "mousedown", "1")
        try:
            for number, (dx, dy) in enumerate(steps, 1):
                x, y = x + dx, y + dy
                corner = corner[0] + dx, corner[1] + dy
                program.xdotool("mousemove", str(x), str(y))
                self.assertOuterCorner(program, corner, f"{what}, step {number}")
                cx, cy = program.window.client_origin()
                self.assertEqual((cx + BACKDROP_POINT[0], cy + BACKDROP_POINT[1]), (x, y),
                                 f"{what}, step {number}: the pressed point is not under the "
                                 "pointer")
        finally:
            program.xdotool("mouseup", "1")


class StartAndCloseTest(WindowsProgramTestCase):
    def test_starts_with_its_client_size_marks_a_card_and_closes_with_exit_code_0(self):
        program = self.start_and_show()
        program.wait_for_client_size(LAYOUTS["start"]["client"], "as first shown")
        self.assertBoardShows(program, {}, "as first shown")
        program.click_card(4, 2)
        self.assertBoardShows(program, {(4, 2): TURN}, "after a click on (4, 2)")
        self.x.request_close(program.window.frame_id())
        self.assertEqual(program.wait_for_exit(PROGRAM_WAIT), 0,
                         f"closing the window; stderr:\n{program.stderr()}")


class ViewsAndDragTest(WindowsProgramTestCase):
    """Under Wine the window manager frames the client area of a Windows window, not the frame
    Windows measures: the outer corner the program keeps shows on the screen as the corner of
    the frameless strip, and the framed window's client area keeps one offset below it."""

    def client_corner(self, program):
        return program.window.geometry()[:2]

    def test_views_keep_the_outer_corner_and_the_backdrop_drags_the_window(self):
        program = self.start_and_show()
        program.wait_for_client_size(LAYOUTS["start"]["client"], "as first shown")
        start_client = self.client_corner(program)

        program.switch_view()
        self.assertMappedAndFramed(program, False, "after Colaps")
        self.assertEqual(self.client_corner(program), OUTER_CORNER,
                         "the strip, frameless, stands at the outer corner the window had")
        frame_offset = (start_client[0] - OUTER_CORNER[0], start_client[1] - OUTER_CORNER[1])
        self.drag_step_by_step(program, [(5, 2)] * 10 + [(-3, -4)] * 5, "a drag of the strip")
        corner = self.client_corner(program)

        program.switch_view()
        self.assertMappedAndFramed(program, True, "after Expand")
        self.assertEqual(program.window.geometry()[2:], LAYOUTS["full"]["client"])
        self.assertEqual(self.client_corner(program),
                         (corner[0] + frame_offset[0], corner[1] + frame_offset[1]),
                         "after Expand the client area is not where the same outer corner puts it")
        self.drag_step_by_step(program, [(4, 3)] * 10 + [(-2, 5)] * 5, "a drag of the full view")
        client = self.client_corner(program)

        program.switch_view()
        self.assertEqual(self.client_corner(program),
                         (client[0] - frame_offset[0], client[1] - frame_offset[1]),
                         "after the second Colaps the strip is not at the outer corner")
        self.assertBoardShows(program, {}, "after the drags and switches")


if __name__ == "__main__":
    unittest.main()
