"""The window dragged by its backdrop from one monitor to another of twice the scale and back,
under GNOME on Wayland: mutter nested with two monitors side by side, the left at scale 1 and the
right at scale 2 (mutter_session.TwoMonitorMutterSession), the program through mutter's XWayland
and natively.

Each drag is followed step by step (test_drag.DragFollower): after every step the window's corner
has followed the pointer, never ahead of it, and after the release it stays there. mutter holds a
window's edge that comes within 32 pixels of a monitor's edge during a drag (edge resistance), so
the steps are planned to land no edge of the window near one.

Where the pressed point can stay under the pointer, it does: through XWayland (mutter scales no
X11 window in its default, physical layout) and natively in mutter's logical layout. Natively in
the physical layout mutter moves the window's corner with the pointer and scales the window about
that corner when it changes monitor, so the pointer keeps its offset from the corner in the
desktop's pixels, whatever the client does (see the README's table of desktops). There the window
must be drawn at the scale of the monitor it is on, at twice its size on the right one, and stand
where mutter puts it."""

import os
import subprocess
import unittest

import cardsheet
import harness
import mutter_session
import processes
from harness import BACKDROP_POINT, BOARD_ORIGIN, LAYOUTS, OUTER_CORNER, screen_point
from test_drag import DragFollower

CLEARANCE = 40  # pixels between any edge of the window and any monitor edge where a step lands
BLACK = b"\x00\x00\x00"


def plan_steps(start_left, target_left, widths, edges, monitors=None, stride=150):
    """Steps (dx, 0) of about `stride` pixels that take a window whose client area's left edge is
    at start_left to target_left, such that after no step does its left edge, or its right edge
    at any of `widths`, lie within CLEARANCE of a monitor edge. `monitors`, if given, as (left,
    right, the window's width there): after every step the window lies wholly on one of them.
    A step that would land elsewhere goes on to the next place that will do."""
    def fit(left):
        return all(abs(left + width - edge) >= CLEARANCE
                   for width in (0, *widths) for edge in edges) and \
            (monitors is None or any(start <= left and left + width <= end
                                     for start, end, width in monitors))

    if not fit(target_left):
        raise AssertionError(f"the drag's target {target_left} is too near the monitor edges "
                             f"{edges}")
    count = max(2, abs(target_left - start_left) // stride)
    lefts = [start_left + (target_left - start_left) * number // count
             for number in range(1, count + 1)]
    lefts = [left for left in lefts if fit(left)]
    return [(after - before, 0) for before, after in zip([start_left] + lefts, lefts)]


class ScreenWindow:
    """The program's client area read from mutter's screen by its backdrop, at any scale: the
    olive inside the black outline, which is as many pixels thick as the scale the window is
    drawn at. Where it stands is read from a frame that shows it whole, its view's size times
    the scale it is drawn at, not one in between while it changes scale."""

    def __init__(self, session, program):
        self.session, self.program = session, program

    def area(self):
        """(x, y, width, height, scale) in the Xvfb's coordinates, or None while none shows."""
        session = self.session
        found = session.desktop_client_area()  # as if the outline were one pixel thick
        if found is None:
            return None
        olive_x, olive_y = found[0] + 1, found[1] + 1
        # Left of the olive at the backdrop's first row, where no control lies.
        row = session.grab(max(0, olive_x - 4), olive_y, olive_x - max(0, olive_x - 4), 1)
        scale = 0
        while scale < len(row) // 3 and row[len(row) - 3 * (scale + 1):][:3] == BLACK:
            scale += 1
        scale = max(scale, 1)
        x, y = olive_x - scale, olive_y - scale
        width, height = found[2] - 2 + 2 * scale, found[3] - 2 + 2 * scale
        return (session.origin[0] + x, session.origin[1] + y, width, height, scale)

    def drawn_whole(self):
        """The area, once it is the program's view at the scale it is drawn at; else None."""
        area = self.area()
        if area is None:
            return None
        width, height = self.program.layout["client"]
        return area if area[2:4] == (width * area[4], height * area[4]) else None

    def client_origin(self):
        area = processes.wait_until(self.drawn_whole, harness.PIXEL_WAIT, interval=0.02)
        if area is None:
            raise AssertionError(f"the window is not drawn whole on {self.session.label}: "
                                 f"{self.area()}")
        return area[:2]


class MixedScaleTestCase(harness.ProgramTestCase):
    """A two-monitor mutter of its own for the class; each test starts its own program and
    drags its window from the left monitor to the right one and back."""

    by_backdrop = True
    native = False
    logical = False
    # Where each drag takes the client area's left edge, on mutter's desktop: well inside the
    # right monitor, then back on the left one.
    right_target = 1360
    left_target = 300

    @classmethod
    def new_session(cls):
        return mutter_session.TwoMonitorMutterSession(native=cls.native, logical=cls.logical,
                                                      rest_inside=True)

    def start(self, view):
        """The program, shown on the left monitor at scale 1, in `view` ("start" or
        "compact")."""
        program = self.start_and_show()
        self.screen = ScreenWindow(self.session, program)
        program.wait_for_client_size(LAYOUTS["start"]["client"], "at start-up",
                                     harness.PROGRAM_WAIT)
        if not self.native:
            # The program places its X11 window by the outer corner once mutter has framed it,
            # and mutter shows the move a frame later.
            window = program.window
            corner = screen_point(self.session.origin, OUTER_CORNER)
            self.wait_for(lambda: window.outer_corner() == corner and
                          self.screen.client_origin() == window.x11_origin(), "as first shown",
                          lambda: f"the outer corner is {window.outer_corner()}, not {corner}; "
                                  f"the screen shows the client area at "
                                  f"{self.screen.client_origin()}, XWayland at "
                                  f"{window.x11_origin()}")
        if view != program.view:
            program.switch_view()
        self.assertScale(program, 1, "on the left monitor")
        return program

    def assertScale(self, program, scale, where):
        """The window is drawn at `scale`: its client area is its view's size times the scale,
        and the board shows the card sheet with every pixel a block of scale x scale."""
        width, height = program.layout["client"]
        want = (width * scale, height * scale, scale)
        self.wait_for(lambda: (self.screen.area() or (0,) * 5)[2:] == want, where,
                      lambda: f"the client area is (x, y, width, height, outline) "
                              f"{self.screen.area()}, not {want[:2]} drawn at scale {scale}")
        compact = program.view == "compact"
        expected = (cardsheet.compact_board if compact else cardsheet.board)(self.sheet, {})
        shown = crisp = None

        def board_shown():
            nonlocal shown, crisp
            shown, crisp = self.read_board(expected.width, expected.height, scale)
            return shown.rgb == expected.rgb and crisp

        if processes.wait_until(board_shown, harness.PIXEL_WAIT, interval=0.05):
            return
        shot = os.path.join(harness.artifacts_dir(), self.id().rsplit(".", 1)[-1] + ".png")
        subprocess.run(["import", "-window", "root", shot], env=self.session.input_env())
        if shown.rgb != expected.rgb:
            self.fail(f"{where}: the board is not the card sheet at scale {scale} (screen in "
                      f"{shot}):\n"
                      f"{cardsheet.differences(expected, shown, program.layout['card_height'])}")
        self.fail(f"{where}: the board at scale {scale} is not crisp: not every pixel of the "
                  f"sheet is a block of {scale} x {scale} (screen in {shot})")

    def read_board(self, width, height, scale):
        """The board as the screen shows it at `scale`, one pixel of each scale x scale block,
        and whether every block is of one colour."""
        x, y = self.screen.client_origin()
        left = x - self.session.origin[0] + BOARD_ORIGIN[0] * scale
        top = y - self.session.origin[1] + BOARD_ORIGIN[1] * scale
        board = self.session.grab(left, top, width * scale, height * scale)
        stride = width * scale * 3

        def pixel(row, column):
            return board[row * stride + column * 3:][:3]

        shown = cardsheet.Image(width, height, b"".join(
            pixel(row * scale, column * scale) for row in range(height)
            for column in range(width)))
        crisp = all(pixel(row * scale + dy, column * scale + dx) ==
                    pixel(row * scale, column * scale)
                    for row in range(height) for column in range(width)
                    for dy in range(scale) for dx in range(scale))
        return shown, crisp

    def drag_there_and_back(self, program, right_scale):
        """Drags the window onto the right monitor, where it is drawn at right_scale, and back;
        after each drag it must be drawn whole at the scale of the monitor it is on."""
        follower = DragFollower(self, program.xdotool, self.screen.client_origin,
                                trembling=True,
                                requests=None if self.native else self.session.drag_requests)
        for target, scales, monitor, where in [
                (self.right_target, (1, right_scale), 1, "the right monitor"),
                (self.left_target, (right_scale, 1), 0, "the left monitor")]:
            self.drag_across(program, follower, target, scales,
                             f"the {program.view} view dragged onto {where}")
            self.park_on(program, monitor)
            self.assertScale(program, scales[1], f"the {program.view} view on {where}")
        self.assertIsNone(program.process.poll(), f"the program ended: {program.stderr()}")

    def park_on(self, program, monitor):
        """Puts the pointer to rest in the bottom-right corner of a monitor, clear of the
        window. On the monitor the window is on: mutter draws the pointer itself, and where
        the pointer leaves a monitor of the logical layout for another, that monitor's view may
        go on showing it where it was."""
        x, y, width, height = self.session.monitors[monitor]
        program.xdotool("mousemove", *map(str, screen_point(self.session.origin,
                                                            (x + width - 2, y + height - 2))))

    def drag_across(self, program, follower, target_left, scales, what):
        """Drags the window by the backdrop point so that its client area's left edge goes to
        target_left on mutter's desktop. `scales`: the window's scale where the drag begins and
        where it ends, on mutter's desktop. Natively every step leaves the window wholly on one
        monitor: across the boundary mutter draws it through both monitors' views, at two
        scales."""
        start = follower.origin()
        desktop_left = start[0] - self.session.origin[0]
        width = program.layout["client"][0]
        monitors = None
        if self.native:
            monitors = [(x, x + monitor_width, width * (1 if self.logical else scale))
                        for (x, _, monitor_width, _), scale in zip(self.session.monitors,
                                                                   self.session.scales)]
        steps = plan_steps(desktop_left, target_left, {width * scale for scale in scales},
                           self.session.vertical_edges(), monitors)
        pressed = (BACKDROP_POINT[0] * scales[0], BACKDROP_POINT[1] * scales[0])
        follower.drag(what, steps=steps, start_point=pressed)


class XWaylandTest(MixedScaleTestCase):
    """mutter's default layout; X11 windows keep their size in X pixels on both monitors."""

    def test_the_full_view_keeps_the_pressed_point_across_the_monitors(self):
        self.drag_there_and_back(self.start("start"), right_scale=1)

    def test_the_strip_keeps_the_pressed_point_across_the_monitors(self):
        self.drag_there_and_back(self.start("compact"), right_scale=1)


class NativeLogicalLayoutTest(MixedScaleTestCase):
    """mutter's logical layout: the desktop in logical pixels, the right monitor 640 x 512 of
    them; no window changes its size between the monitors."""

    native = True
    logical = True
    right_target = 1320  # of 1280 to 1920

    def test_the_strip_keeps_the_pressed_point_across_the_monitors(self):
        self.drag_there_and_back(self.start("compact"), right_scale=1)


class NativePhysicalLayoutTest(MixedScaleTestCase):
    """mutter's default, physical layout: the window is drawn twice as large on the right
    monitor. Its corner follows the pointer, which keeps the pressed point's offset from the
    corner in the desktop's pixels: on the right monitor half as far into the window, back on
    the left one twice as far (the strip has no frame: its client area's corner is the
    window's)."""

    native = True

    def test_the_strip_is_drawn_at_each_monitors_scale_where_mutter_puts_it(self):
        self.drag_there_and_back(self.start("compact"), right_scale=2)


if __name__ == "__main__":
    unittest.main()
