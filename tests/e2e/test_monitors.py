"""Two monitors side by side on X11 (Xorg with the dummy driver, openbox; monitors_session.py):
at one scale, and with per-monitor scale factors "1;2" and "2;1" as KDE gives them to Qt.

Everything is measured in the X server's pixels, where the pointer and the window live. On a
monitor of scale s every pixel of the window is a block of s x s, its client area is the view's
size times s, and the pressed point is under the pointer when the pointer lies in the pressed
pixel's block. While the program drags the window, the window is on the monitor that holds the
pointer, so its size follows the pointer from monitor to monitor and nothing else."""

import os
import unittest

import cardsheet
import harness
import monitors_session
import processes
from harness import BACKDROP_POINT, BOARD_ORIGIN, LAYOUTS

BOUNDARY = monitors_session.MONITOR_SIZE[0]  # where DUMMY1 begins


class MonitorTestCase(harness.ProgramTestCase):
    factors = None  # QT_SCREEN_SCALE_FACTORS for the program; None: one scale

    @classmethod
    def new_session(cls):
        return monitors_session.TwoMonitorSession(cls.factors)

    def scale_at(self, x):
        """The scale of the monitor that holds screen column x."""
        return self.session.scales()[0 if x < BOUNDARY else 1]

    def outer(self, program):
        return program.window.frame_window()

    def scale_of(self, program):
        """The scale the window is drawn at, from its client width."""
        width = program.window.geometry()[2]
        return width / program.layout["client"][0]

    # The pressed point.

    def misses(self, program, pointer, point):
        """What is wrong with the window for a pointer at `pointer` that holds client `point`
        of the window, or None: the window has the size of the pointer's monitor, and the
        pointer lies in the block of pixels of the pressed point."""
        scale = self.scale_at(pointer[0])
        width, height = program.layout["client"]
        x, y, actual_width, actual_height = program.window.geometry()
        want = (round(width * scale), round(height * scale))
        if (actual_width, actual_height) != want:
            return f"the client area is {actual_width} x {actual_height}, not {want[0]} x " \
                   f"{want[1]} (scale {scale})"
        left, top = x + round(point[0] * scale), y + round(point[1] * scale)
        if not (left <= pointer[0] < left + scale and top <= pointer[1] < top + scale):
            return f"the pressed point lies at ({left}, {top}) at scale {scale}, the pointer at " \
                   f"{pointer}: off by ({pointer[0] - left}, {pointer[1] - top})"
        return None

    def assertPressedPointUnder(self, program, pointer, what, point=BACKDROP_POINT):
        problem = None

        def holds():
            nonlocal problem
            problem = self.misses(program, pointer, point)
            return problem is None

        if not processes.wait_until(holds, harness.PIXEL_WAIT, interval=0.02):
            self.fail(f"{what}: {problem}")

    def switch_view(self, program):
        """Clicks the view button where the window's scale puts it and waits until the window
        has the other view's size at that scale."""
        scale = self.scale_of(program)
        x, y, _, _ = program.window.geometry()
        bx, by = program.button_centre(program.layout["view_button"])
        program.xdotool("mousemove", str(x + round(bx * scale)), str(y + round(by * scale)),
                        "click", "1")
        program.view = program.layout["switches_to"]
        size = tuple(round(n * scale) for n in program.layout["client"])
        self.wait_for(lambda: program.window.geometry()[2:] == size,
                      f"switched to the {program.view} view at scale {scale}",
                      lambda: f"the client area is {program.window.geometry()[2:]}, not {size}")

    def screen_point(self, program, point=BACKDROP_POINT):
        """Where a client point of the window lies on the screen, at the window's scale."""
        x, y, _, _ = program.window.geometry()
        scale = self.scale_of(program)
        return (x + round(point[0] * scale), y + round(point[1] * scale))

    def press(self, program, point=BACKDROP_POINT):
        """Presses the left button on a client point; returns the pointer's position."""
        pointer = self.screen_point(program, point)
        program.xdotool("mousemove", *map(str, pointer), "mousedown", "1")
        return pointer

    def drag_along(self, program, path, what, point=BACKDROP_POINT):
        """Presses on the backdrop, takes the pointer through the screen columns of `path` (the
        row stays) one step at a time and checks the pressed point after each; releases."""
        pointer = self.press(program, point)
        try:
            for number, x in enumerate(path, 1):
                pointer = (x, pointer[1])
                program.xdotool("mousemove", *map(str, pointer))
                self.assertPressedPointUnder(program, pointer, f"{what}, step {number}, the "
                                             f"pointer at {pointer}", point)
        finally:
            program.xdotool("mouseup", "1")
        self.assertPressedPointUnder(program, pointer, f"{what}, after the release", point)
        return pointer

    def drag_to(self, program, x, what):
        """Drags the window by its backdrop until the pointer is at screen column x, in strides
        of 100 pixels."""
        start = self.screen_point(program)[0]
        stride = 100 if x > start else -100
        path = list(range(start + stride, x, stride)) + [x]
        return self.drag_along(program, path, what)

    def crossing(self, start, end):
        """Screen columns from start to end (exclusive), in steps of 5 pixels, and of 1 pixel
        near the boundary and near where the window's middle crosses it."""
        step = 1 if end > start else -1
        columns = []
        x = start
        while (x - end) * step < 0:
            columns.append(x)
            near = min(abs(x - BOUNDARY), abs(x - BOUNDARY + 209), abs(x - BOUNDARY + 418))
            x += step if near <= 12 else 5 * step
        return columns


class OneScaleTest(MonitorTestCase):
    def test_a_drag_across_the_boundary_keeps_the_pressed_point_at_every_step(self):
        program = self.start_and_show()
        self.switch_view(program)
        pointer = self.drag_to(program, BOUNDARY - 80, "to the boundary")
        pointer = self.drag_along(program, self.crossing(pointer[0], BOUNDARY + 150),
                                  "the strip across to the right")
        self.drag_along(program, self.crossing(pointer[0], BOUNDARY - 150),
                        "the strip back to the left")

    def test_the_view_switch_on_the_second_monitor_keeps_the_outer_corner(self):
        program = self.start_and_show()
        self.drag_to(program, BOUNDARY + 300, "onto the second monitor")
        corner = self.outer(program)[:2]
        self.assertGreaterEqual(corner[0], BOUNDARY, "the window is not on the second monitor")
        for view in ["compact", "full", "compact"]:
            self.switch_view(program)
            self.wait_for(lambda: self.outer(program)[:2] == corner, f"switched to the {view} "
                          f"view", lambda: f"the outer corner is {self.outer(program)[:2]}, "
                          f"not {corner}")
        self.assertBoardShows(program, {}, "after the switches")


class MixedScaleTests:
    """The tests for one set of per-monitor factors (`factors`), mixed into a test case."""

    def test_the_size_follows_the_monitor_in_both_views_and_back(self):
        program = self.start_and_show()
        first, second = self.session.scales()
        self.assertPressedPointUnder(program, self.screen_point(program), "as first shown")
        self.drag_to(program, BOUNDARY + 200, "onto the second monitor")
        self.switch_view(program)
        self.assertEqual(self.scale_of(program), second, "the strip on the second monitor")
        self.drag_to(program, BOUNDARY - 300, "the strip back onto the first monitor")
        self.assertEqual(self.scale_of(program), first, "the strip back on the first monitor")
        self.switch_view(program)
        self.assertEqual(program.window.geometry()[2:],
                         tuple(round(n * first) for n in LAYOUTS["full"]["client"]),
                         "the full view back on the first monitor")

    def test_a_drag_across_follows_the_pointer_at_every_step_both_ways(self):
        program = self.start_and_show()
        for view in ["start", "compact"]:
            if view != program.view:
                self.switch_view(program)
            pointer = self.drag_to(program, BOUNDARY - 480, f"the {view} view near the boundary")
            pointer = self.drag_along(program, self.crossing(pointer[0], BOUNDARY + 60),
                                      f"the {view} view across to the right")
            self.drag_along(program, self.crossing(pointer[0], BOUNDARY - 60),
                            f"the {view} view back to the left")

    def test_cards_are_crisp_on_the_monitor_of_scale_2(self):
        program = self.start_and_show()
        doubled = 0 if self.session.scales()[0] == 2 else 1
        if doubled:
            self.drag_to(program, BOUNDARY + 200, "onto the monitor of scale 2")
        for view in ["start", "compact"]:
            if view != program.view:
                self.switch_view(program)
            self.assertBoardDoubled(program, f"the {view} view on the monitor of scale 2")

    def test_the_view_switch_on_the_monitor_of_scale_2_keeps_the_outer_corner(self):
        program = self.start_and_show()
        # Wholly on the monitor in both views: openbox keeps a window that grows across the
        # edge of its monitor on it.
        if self.session.scales()[1] == 2:
            self.drag_to(program, BOUNDARY + 200, "onto the monitor of scale 2")
        else:
            self.drag_to(program, 200, "to the left edge of the monitor of scale 2")
        corner = self.outer(program)[:2]
        for view in ["compact", "full", "compact", "full"]:
            self.switch_view(program)
            self.wait_for(lambda: self.outer(program)[:2] == corner, f"switched to the {view} "
                          f"view", lambda: f"the outer corner is {self.outer(program)[:2]}, "
                          f"not {corner}")
            self.assertEqual(self.scale_of(program), 2, f"the {view} view")
        self.assertBoardDoubled(program, "after the switches")

    def assertBoardDoubled(self, program, what):
        """The board on screen is the card sheet with every pixel a 2 x 2 block."""
        compact = program.view == "compact"
        expected = (cardsheet.compact_board if compact else cardsheet.board)(self.sheet, {})
        actual = None

        def matches():
            nonlocal actual
            x, y, _, _ = program.window.geometry()
            rgb = self.x.grab(x + 2 * BOARD_ORIGIN[0], y + 2 * BOARD_ORIGIN[1],
                              2 * expected.width, 2 * expected.height)
            actual = cardsheet.Image(2 * expected.width, 2 * expected.height, rgb)
            return actual.rgb == doubled(expected).rgb

        if processes.wait_until(matches, harness.PIXEL_WAIT, interval=0.05):
            return
        stem = os.path.join(harness.artifacts_dir(), self.id().rsplit(".", 1)[-1])
        actual.to_ppm(stem + "-screen.ppm")
        doubled(expected).to_ppm(stem + "-expected.ppm")
        self.fail(f"{what}: the board on screen is not the card sheet at twice its size, each "
                  f"pixel a 2 x 2 block. Saved {stem}-screen.ppm and {stem}-expected.ppm.")


def doubled(image):
    """The image at twice its size, each pixel a 2 x 2 block."""
    rows = []
    for y in range(image.height):
        row = image.rgb[y * image.width * 3:(y + 1) * image.width * 3]
        wide = b"".join(bytes(row[i:i + 3]) * 2 for i in range(0, len(row), 3))
        rows += [wide, wide]
    return cardsheet.Image(2 * image.width, 2 * image.height, b"".join(rows))


class ScaleOneTwoTest(MixedScaleTests, MonitorTestCase):
    factors = "1;2"


class ScaleTwoOneTest(MixedScaleTests, MonitorTestCase):
    factors = "DUMMY0=2;DUMMY1=1"


class MonitorRemovedTest(MonitorTestCase):
    """The second output is turned off with the strip on it: the strip ends wholly on the first
    monitor, moved the least distance, at the first monitor's scale."""

    session_per_test = True

    def check_turned_off(self):
        program = self.start_and_show()
        self.switch_view(program)
        self.drag_to(program, BOUNDARY + 100, "the strip onto the second monitor")
        self.session.turn_off("DUMMY1")
        width, height = (round(n * self.session.scales()[0]) for n in LAYOUTS["compact"]["client"])

        def placed():
            x, y, w, h = program.window.geometry()
            return (w, h) == (width, height) and x + w == BOUNDARY and 0 <= y and \
                y + h <= monitors_session.MONITOR_SIZE[1]

        self.wait_for(placed, "the second monitor turned off",
                      lambda: f"the strip is at {program.window.geometry()}, not {width} x "
                              f"{height} with its right edge on {BOUNDARY}")
        start = self.screen_point(program)[0]
        self.drag_along(program, [start - 10, start - 20], "a drag on the monitor that remains")

    def test_the_strip_moves_onto_the_monitor_that_remains(self):
        self.check_turned_off()


class MonitorRemovedMixedTest(MonitorRemovedTest):
    factors = "1;2"


if __name__ == "__main__":
    unittest.main()
