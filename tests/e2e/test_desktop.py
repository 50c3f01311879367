"""The program under one of the desktops people use (VELMORA_DESKTOP, see desktops.DESKTOPS):
start-up, the first drag in each view followed step by step, the frame of each view, and closing
by the window manager. The same checks run under every desktop; where the program cannot place its
window (natively on Wayland) the compositor moves it, and the same checks read where it stands
from pixels."""

import os
import sys
import unittest

import cardsheet
import desktops
import expectations
import harness
import processes
from expectations import FRAME_AROUND, FRAME_CLIENT_ONLY
from harness import BACKDROP_POINT, LAYOUTS, OUTER_CORNER, PIXEL_WAIT, screen_point
# Each drag's pointer steps; each axis keeps one direction, so that "ahead" is plain.
FULL_VIEW_STEPS = [(8, 6)] * 6
STRIP_STEPS = [(7, -5)] * 6
# How long a step waits for the window to follow before the drag takes it for one the compositor
# made before it took the drag; the next step then shows whether it did.
TAKE_WAIT = 1


class DesktopTestCase(harness.ProgramTestCase):
    """One desktop for the whole class, or one for each test where its expectations say so (on
    X11); each test starts its own program instance. What differs between the desktops, the
    tests ask the desktop's expectations (expectations.py)."""

    @classmethod
    def setUpClass(cls):
        cls.session_per_test = desktops.chosen_desktop().expect.desktop_per_test
        super().setUpClass()

    @classmethod
    def new_session(cls):
        return desktops.chosen_desktop()

    @property
    def expect(self):
        return self.session.expect

    def start_and_show(self):
        program = super().start_and_show()
        program.park()
        if self.expect.program_places:
            # The program places its window by the outer corner once the window manager has
            # said how large its frame is: until then a click may miss what it aims at.
            corner = screen_point(self.session.origin, OUTER_CORNER)
            self.wait_for(lambda: program.window.outer_corner() == corner, "as first shown",
                          lambda: f"the outer corner is {program.window.outer_corner()}, not "
                                  f"{corner}")
        self.wait_until_shown(program)
        return program

    def wait_until_shown(self, program):
        """Waits until the screen shows the new window where it stands, as a user waits before
        clicking, by what tells it on this desktop."""
        if self.expect.shown == expectations.SHOWN_AS_DRAWN:
            self.wait_until_drawn_on_screen(program)
        elif self.expect.shown == expectations.SHOWN_WHERE_PLACED:
            window, session = program.window, self.session

            def shown():
                area = session.client_area()
                return area is not None and area[:2] == window.client_origin()

            self.wait_for(shown, "as first shown",
                          lambda: f"the screen shows the client area at {session.client_area()}, "
                                  f"XWayland at {window.client_origin()}")

    def wait_until_drawn_on_screen(self, program):
        """A compositing window manager shows a new window a little after it has placed it, and
        mutter 48 drops a press on a window it does not show yet: as a user would, the test
        clicks once the screen shows the window, its title bar as the frame window holds it and
        the client area as the window draws itself.

        mutter 43 on Xvfb may go on showing the client area black, as the window was before its
        first paint, until mutter next paints its screen for something of its own (the pointer
        over its frame, a press, another window): the window's pixels in the X server are right
        (its frame window holds them too), a window mapped over part of it and taken away again
        brings them all back, and the window drawing itself again at each move the window
        manager reports, or once it is activated, does not. mutter has shown the window and
        takes a press: the test goes on then, saying so and keeping both pictures among the
        artifacts. A window that never drew itself, or a screen that shows anything else, still
        fails."""
        window = program.window

        def pictures():
            x, y, width, height = window.geometry()
            return self.x.grab(x, y, width, height), \
                self.x.grab(0, 0, width, height, window=window.id)

        def shown():
            screen, own = pictures()
            return screen == own and self.title_bar_shown(program)

        if processes.wait_until(shown, PIXEL_WAIT, interval=0.02):
            return
        screen, own = pictures()
        black = bytes(len(own))
        if screen == black and own != black and self.title_bar_shown(program):
            _, _, width, height = window.geometry()
            stem = os.path.join(harness.artifacts_dir(), self.id().rsplit(".", 1)[-1])
            cardsheet.Image(width, height, screen).to_ppm(stem + "-stale-screen.ppm")
            cardsheet.Image(width, height, own).to_ppm(stem + "-stale-window.ppm")
            sys.stderr.write(f"{self.session.label}: the screen shows the title bar, and the "
                             f"client area still black as before the program's first paint, "
                             f"its own pixels drawn (see {stem}-stale-*.ppm)\n")
            return
        self.fail(f"{self.session.label}, as first shown: the screen does not show the window "
                  f"at {window.geometry()}" +
                  ("" if self.title_bar_shown(program) else ", nor its title bar"))

    def title_bar_shown(self, program):
        """Whether the screen shows the title bar (by _NET_FRAME_EXTENTS) as the window
        manager's frame window holds it, but for a title bar's height at each end, where
        rounded corners let the desktop or a shadow through. True where there is none."""
        window = program.window
        x, y, width, _ = window.geometry()
        _, _, top, _ = window.frame_extents() or (0, 0, 0, 0)
        if top == 0 or window.frame_id() == window.id or width <= 2 * top:
            return True
        frame_x, frame_y, _, _ = window.frame_window()
        return self.x.grab(x + top, y - top, width - 2 * top, top) == \
            self.x.grab(x + top - frame_x, y - top - frame_y, width - 2 * top, top,
                        window=window.frame_id())

    def grab_client(self, program, x, y, width, height):
        """The window's own pixels where the screen may show another's faults (see
        expectations.py), else the screen's."""
        if self.expect.pixels_from_window:
            return self.x.grab(x, y, width, height, window=program.window.id)
        return super().grab_client(program, x, y, width, height)

    def wait_for(self, predicate, what, describe):
        super().wait_for(predicate, f"{self.session.label}, {what}", describe)

    # The window's frame.

    def frame(self, program):
        """What frames the client area: from X11 _NET_FRAME_EXTENTS (left, right, top, bottom)
        and what the window manager's frame window holds; over a flat desktop the rows above the
        client area that show neither the desktop nor a shadow."""
        window = program.window
        found = {}
        if self.expect.frame_from_x11:
            found["_NET_FRAME_EXTENTS"] = extents = window.frame_extents() or (0, 0, 0, 0)
            found["frame window"] = _frame_window_holds(window, extents)
        if self.expect.frame_from_pixels:
            found["rows above"] = desktops.rows_above(self.session, window)
        return found

    def first_frame(self, program):
        """The frame as first shown, once there is a title bar. The window manager draws it in
        its frame window, around the client area where the extents say, or (KWin 6 on Wayland,
        expectations.py) outside any X window, where only the screen shows it."""
        shapes = self.expect.first_frame_windows

        def titled():
            found = self.frame(program)
            if "frame window" in found and found["frame window"] not in shapes:
                return False
            if "_NET_FRAME_EXTENTS" in found and "rows above" in found:
                # Drawn whole: a compositor may draw a new frame a little after it says so.
                return found["_NET_FRAME_EXTENTS"][2] == found["rows above"] > 0
            return found.get("_NET_FRAME_EXTENTS", (0, 0, 1, 0))[2] > 0 and \
                found.get("rows above", 1) > 0

        self.wait_for(titled, "as first shown",
                      lambda: f"no title bar above the client area, or the frame window holds "
                              f"other than {' or '.join(shapes)}: {self.frame(program)}")
        return self.frame(program)

    def x11_frame(self, program):
        """The client area and the frame window as X11 says, for a failure's message."""
        if not self.expect.frame_from_x11:
            return ""
        return (f"; client area {program.window.geometry()}, frame window "
                f"{program.window.frame_window()}")

    def assertFrameless(self, program, what):
        """No title bar, and no band where one was: from X11 the window manager's frame window,
        if any is left, no larger than the client area (mutter, like metacity, leaves the framed
        view's _NET_FRAME_EXTENTS on the window it no longer frames); over a flat desktop no row
        above the client area other than the desktop (which alone tells under KWin 6.3 on
        Wayland, whose frame window is the client area's size framed or not)."""
        def frameless():
            window = program.window
            if self.expect.frame_from_pixels and desktops.rows_above(self.session, window):
                return False
            return not self.expect.frame_from_x11 or window.frame_window() == window.geometry()

        self.wait_for(frameless, what,
                      lambda: f"the window is framed: {self.frame(program)}"
                              f"{self.x11_frame(program)}")

    def assertFramedAsFirst(self, program, first, what):
        """The frame the window had when first shown: one title bar, not two and not none, held
        as then by the frame window."""
        self.wait_for(lambda: self.frame(program) == first, what,
                      lambda: f"the frame is {self.frame(program)}, not {first} as when first "
                              f"shown{self.x11_frame(program)}")

    # Dragging.

    def follow_drag(self, program, steps, what):
        """Presses the backdrop and moves the pointer step by step. After each step the window
        must catch up with the pointer, and is never seen ahead of it; at the end the pressed
        point lies under the pointer. The window may trail by what the desktop's expectations
        allow for the steps made before the compositor took the drag."""
        drag = SteppedDrag(self, program, what)
        drag.press()
        try:
            first, untaken = self.steps_until_taken(drag, steps)
            trail = drag.catch_up(first, self.expect.drag_trails(untaken))
            for number in range(first + 1, len(steps) + 1):
                drag.step(steps[number - 1])
                drag.catch_up(number, {trail})
        finally:
            drag.release()
        drag.assertPressedPointUnderPointer(trail)
        program.park()

    def steps_until_taken(self, drag, steps):
        """Makes the first steps of a drag, up to the one the window is to follow: the number of
        that step, and the pointer's way before it. A compositor moves the window from the first
        motion after it has taken the drag, which may come a step or more after the press: until
        the window has moved at all, each step but the last may be what the compositor waits
        for."""
        untaken = (0, 0)
        for number, step in enumerate(steps, 1):
            drag.step(step)
            if number == len(steps) or not self.maybe_untaken(drag, number, untaken):
                return number, untaken
            untaken = (untaken[0] + step[0], untaken[1] + step[1])
        raise ValueError("a drag of no steps")

    def maybe_untaken(self, drag, number, untaken):
        """Whether the compositor may not have taken the drag yet at this step: the window has
        not moved, nor caught up a while after the step."""
        return self.expect.compositor_moves and not drag.moved() and \
            not drag.caught_up_within(number, self.expect.drag_trails(untaken), TAKE_WAIT)

    # The checks.

    def test_start_up_and_the_first_drag_in_each_view(self):
        program = self.start_and_show()
        self.assertBoardShows(program, {}, f"{self.session.label}, as first shown")
        self.assertEqual(program.window.geometry()[2:], LAYOUTS["start"]["client"],
                         f"{self.session.label}: the client area as first shown")
        self.follow_drag(program, FULL_VIEW_STEPS, "the first drag of the full view")

        program.switch_view()
        self.follow_drag(program, STRIP_STEPS, "the first drag of the strip, right after Colaps")

    def test_the_frame_of_each_view(self):
        program = self.start_and_show()
        first = self.first_frame(program)
        program.switch_view()
        self.assertFrameless(program, "the strip")
        self.assertBoardShows(program, {}, f"{self.session.label}, the strip")
        program.switch_view()
        self.assertEqual(program.window.geometry()[2:], LAYOUTS["full"]["client"],
                         f"{self.session.label}: the client area after Expand")
        self.assertFramedAsFirst(program, first, "after Expand")

    def test_closing_by_the_window_manager_after_a_switch_there_and_back(self):
        program = self.start_and_show()
        program.switch_view()
        program.switch_view()
        desktops.close_by_window_manager(program)
        code = program.wait_for_exit()
        self.assertIsNotNone(code, f"{self.session.label}: the program still runs "
                                   f"{harness.PROGRAM_WAIT} s after the window manager closed "
                                   f"its window")
        self.assertEqual(code, 0, f"{self.session.label}: the exit code after the window manager "
                                  f"closed the window; stderr:\n{program.stderr()}")


class StopTest(unittest.TestCase):
    def test_stopping_the_desktop_leaves_none_of_its_processes_and_the_environment_as_it_was(self):
        # The desktops start helpers of their own (a session bus, an accessibility bus, a
        # settings daemon, Xwayland) that outlive the one process the test started.
        environment = dict(os.environ)
        session = desktops.chosen_desktop().__enter__()
        try:
            group = session.process_group()
            self.assertTrue(group, f"{session.label}: no process group to watch")
            running = processes.group_members(group, zombies=False)
            self.assertGreater(len(running), 1, f"{session.label}: one process alone, nothing to "
                                                f"leave behind")
        finally:
            session.close()
        left = {pid: _command(pid) for pid in processes.group_members(group, zombies=False)}
        self.assertEqual(left, {}, f"{session.label}: processes left running after it stopped")
        self.assertEqual(dict(os.environ), environment,
                         f"{session.label}: the test process's environment after it stopped")


class SteppedDrag:
    """A drag of the program's window by its backdrop, one pointer step at a time, and the
    client area's places seen on the way, for a failure's message."""

    def __init__(self, test, program, what):
        self.test, self.program = test, program
        self.what = f"{test.session.label}, {what}"
        self.window = program.window
        self.start = self.window.client_origin()
        self.pointer = screen_point(self.start)
        self.direction = (0, 0)
        self.seen = []  # (step, client area), each place once

    def press(self):
        self.program.xdotool("mousemove", *map(str, self.pointer), "mousedown", "1")

    def release(self):
        self.program.xdotool("mouseup", "1")

    def step(self, step):
        self.pointer = (self.pointer[0] + step[0], self.pointer[1] + step[1])
        self.direction = step
        self.program.xdotool("mousemove", *map(str, self.pointer))

    def moved(self):
        return self.window.client_origin() != self.start

    def _trail(self, number):
        """How far the window trails the pressed point under the pointer; fails if it is seen
        ahead of it along the step's direction."""
        at = self.window.client_origin()
        if not self.seen or self.seen[-1][1] != at:
            self.seen.append((number, at))
        want = (self.pointer[0] - BACKDROP_POINT[0], self.pointer[1] - BACKDROP_POINT[1])
        trail = (want[0] - at[0], want[1] - at[1])
        if trail[0] * self.direction[0] < 0 or trail[1] * self.direction[1] < 0:
            self.test.fail(f"{self.what}: at step {number} the client area stands at {at}, "
                           f"ahead of the pointer, which has taken the pressed point to {want}; "
                           f"(step, client area) seen: {self.seen}")
        return trail

    def caught_up_within(self, number, trails, timeout):
        return processes.wait_until(lambda: self._trail(number) in trails, timeout,
                                    interval=0.01)

    def catch_up(self, number, trails):
        """Waits until the window trails the pointer by one of `trails`, and returns by which."""
        if not self.caught_up_within(number, trails, PIXEL_WAIT):
            self.test.fail(f"{self.what}: after step {number} the client area stays at "
                           f"{self.window.client_origin()}, trailing the pointer by other than "
                           f"{sorted(trails)}; (step, client area) seen: {self.seen}")
        return self._trail(number)

    def assertPressedPointUnderPointer(self, trail):
        at = self.window.client_origin()
        pressed = screen_point(at, (BACKDROP_POINT[0] + trail[0], BACKDROP_POINT[1] + trail[1]))
        self.test.assertEqual(pressed, self.program.pointer(),
                              f"{self.what}: after the release the pressed point is not under "
                              f"the pointer (allowing for {trail}, the steps made before the "
                              f"compositor took the drag); (step, client area) seen: "
                              f"{self.seen}")


def _frame_window_holds(window, extents):
    """What the window manager's frame window holds: the client area with the frame the extents
    describe (and maybe shadows and resize borders besides), the client area alone, or neither
    (while the window manager changes it)."""
    left, right, top, bottom = extents
    x, y, width, height = window.geometry()
    fx, fy, fwidth, fheight = frame = window.frame_window()
    if frame == (x, y, width, height):
        return FRAME_CLIENT_ONLY
    if fx <= x - left and fy <= y - top and \
            fx + fwidth >= x + width + right and fy + fheight >= y + height + bottom:
        return FRAME_AROUND
    return f"neither: {frame}"


def _command(pid):
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as cmdline:
            return cmdline.read().replace(b"\0", b" ").decode(errors="replace").strip()
    except OSError:
        return "(ended)"


if __name__ == "__main__":
    unittest.main()
