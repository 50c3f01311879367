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
import harness
import processes
import sessions
from harness import BACKDROP_POINT, LAYOUTS, OUTER_CORNER, PIXEL_WAIT, screen_point
# Each drag's pointer steps; each axis keeps one direction, so that "ahead" is plain.
FULL_VIEW_STEPS = [(8, 6)] * 6
STRIP_STEPS = [(7, -5)] * 6


class DesktopTestCase(harness.ProgramTestCase):
    """One desktop for the whole class, or on X11 one for each test; each test starts its own
    program instance.

    On X11 what one test's switch of view did to the desktop must not decide the next test.
    mutter 48 as an X11 window manager, once any client has taken the decorations away from a
    mapped window (xprop on an xev window will do), never again shows a new window; and since it
    keeps its click-to-focus grab on a client window it framed after managing it, each press
    there goes to mutter, which finds no window shown under the pointer and drops the press: the
    later windows get no pointer input at all. mutter nested in the Xvfb as a Wayland compositor
    shows new windows of its XWayland after such a change, and its desktop takes longer to
    start."""

    @classmethod
    def setUpClass(cls):
        cls.session_per_test = isinstance(desktops.chosen_desktop(), sessions.X11Session)
        super().setUpClass()

    @classmethod
    def new_session(cls):
        return desktops.chosen_desktop()

    def start_and_show(self):
        program = super().start_and_show()
        program.park()
        session = self.session
        if not session.native:
            # The program places its window by the outer corner once the window manager has
            # said how large its frame is: until then a click may miss what it aims at.
            corner = screen_point(session.origin, OUTER_CORNER)
            self.wait_for(lambda: program.window.outer_corner() == corner, "as first shown",
                          lambda: f"the outer corner is {program.window.outer_corner()}, not "
                                  f"{corner}")
        if isinstance(session, sessions.X11Session):
            self.wait_until_shown(program)
        if session.flat and not session.native:
            # A compositor shows a window its XWayland has moved a frame later; a click aimed by
            # the X11 geometry meanwhile lands beside what it aims at.
            def shown_where_placed():
                area = session.client_area()
                return area is not None and area[:2] == program.window.client_origin()

            self.wait_for(shown_where_placed, "as first shown",
                          lambda: f"the screen shows the client area at "
                                  f"{session.client_area()}, XWayland at "
                                  f"{program.window.client_origin()}")
        return program

    def wait_until_shown(self, program):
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
        """On X11 the window's own pixels. mutter always composites, and on Xvfb, with a
        software renderer, once it has taken the frame from a window (any X client's, the
        program's or not) it lays out none of its windows anew: it does not redraw that window
        where it moves, nor show a new one. The screen would show the compositor's faults, not
        the program's."""
        if isinstance(self.session, sessions.X11Session):
            return self.x.grab(x, y, width, height, window=program.window.id)
        return super().grab_client(program, x, y, width, height)

    def wait_for(self, predicate, what, describe):
        super().wait_for(predicate, f"{self.session.label}, {what}", describe)

    # The window's frame.

    def frame(self, program):
        """What frames the client area: on X11 _NET_FRAME_EXTENTS (left, right, top, bottom) and
        what the window manager's frame window holds; over a flat desktop the rows above the
        client area that show neither the desktop nor a shadow."""
        window = program.window
        found = {}
        if not self.session.native:
            found["_NET_FRAME_EXTENTS"] = extents = window.frame_extents() or (0, 0, 0, 0)
            found["frame window"] = _frame_window_holds(window, extents)
        if self.session.flat:
            found["rows above"] = desktops.rows_above(self.session, window)
        return found

    def first_frame(self, program):
        """The frame as first shown, once there is a title bar. The window manager draws it in
        its frame window, around the client area where the extents say; or, where the screen
        shows it (over a flat desktop), it may draw it outside any X window: KWin 6.3 on Wayland
        gives an XWayland window a frame window of the client area's size and composites the
        title bar itself, where KWin 5.27 draws it in the frame window."""
        shapes = (FRAME_AROUND, FRAME_CLIENT_ONLY) if self.session.flat else (FRAME_AROUND,)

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
                      lambda: f"no title bar above the client area: {self.frame(program)}")
        return self.frame(program)

    def assertFrameless(self, program, what):
        """No title bar, and no band where one was: on X11 the window manager's frame window, if
        any is left, no larger than the client area (mutter, like metacity, leaves the framed
        view's _NET_FRAME_EXTENTS on the window it no longer frames); over a flat desktop no row
        above the client area other than the desktop (which alone tells under KWin 6.3 on
        Wayland, whose frame window is the client area's size framed or not)."""
        def frameless():
            window = program.window
            if self.session.flat and desktops.rows_above(self.session, window):
                return False
            return self.session.native or window.frame_window() == window.geometry()

        self.wait_for(frameless, what,
                      lambda: f"the window is framed: {self.frame(program)}; client area "
                              f"{program.window.geometry()}" +
                              ("" if self.session.native else
                               f", frame window {program.window.frame_window()}"))

    def assertFramedAsFirst(self, program, first, what):
        """The frame the window had when first shown: one title bar, not two and not none, held
        as then by the frame window."""
        self.wait_for(lambda: self.frame(program) == first, what,
                      lambda: f"the frame is {self.frame(program)}, not {first} as when first "
                              f"shown" + ("" if self.session.native else
                                          f"; client area {program.window.geometry()}, frame "
                                          f"window {program.window.frame_window()}"))

    # Dragging.

    def follow_drag(self, program, steps, what):
        """Presses the backdrop and moves the pointer step by step. After each step the window
        must catch up with the pointer, and is never seen ahead of it; at the end the pressed
        point lies under the pointer. A compositor that anchors the drag late may leave the
        window trailing by exactly the steps made before it took the drag."""
        window = program.window
        start = window.client_origin()
        x, y = screen_point(start)
        program.xdotool("mousemove", str(x), str(y), "mousedown", "1")
        seen = []
        before_taken = (0, 0)  # the steps made before the window first moved
        trail = None  # how far the window trails the pointer, once it has moved
        try:
            for number, (dx, dy) in enumerate(steps, 1):
                x, y = x + dx, y + dy
                program.xdotool("mousemove", str(x), str(y))
                want = (x - BACKDROP_POINT[0], y - BACKDROP_POINT[1])
                if trail is not None:
                    allowed = [trail]
                elif self.session.anchors_drag_late:
                    allowed = [(0, 0), before_taken]
                else:
                    allowed = [(0, 0)]

                def caught_up():
                    at = window.client_origin()
                    if not seen or seen[-1][1] != at:
                        seen.append((number, at))
                    if (at[0] - want[0]) * dx > 0 or (at[1] - want[1]) * dy > 0:
                        self.fail(f"{self.session.label}, {what}: at step {number} the client area "
                                  f"stands at {at}, ahead of the pointer, which has taken the "
                                  f"pressed point to {want}; (step, client area) seen: {seen}")
                    return (want[0] - at[0], want[1] - at[1]) in allowed

                # A compositor moves the window from the first motion after it has taken the
                # drag, which may come a step after the press: until the window has moved at
                # all, the next step may be what it waits for.
                if self.session.compositor_drags and number < len(steps) and \
                        window.client_origin() == start and \
                        not processes.wait_until(caught_up, 1, interval=0.01):
                    before_taken = (before_taken[0] + dx, before_taken[1] + dy)
                    continue
                if not processes.wait_until(caught_up, PIXEL_WAIT, interval=0.01):
                    self.fail(f"{self.session.label}, {what}: after step {number} the client area "
                              f"stays at {window.client_origin()}, not {want} under the pointer; "
                              f"(step, client area) seen: {seen}")
                at = window.client_origin()
                trail = (want[0] - at[0], want[1] - at[1])
        finally:
            program.xdotool("mouseup", "1")
        at = window.client_origin()
        trail = trail or (0, 0)
        pressed = screen_point(at, (BACKDROP_POINT[0] + trail[0], BACKDROP_POINT[1] + trail[1]))
        self.assertEqual(pressed, program.pointer(),
                         f"{self.session.label}, {what}: after the release the pressed point is "
                         f"not under the pointer (allowing for {trail}, the steps made before the "
                         f"compositor took the drag); (step, client area) seen: {seen}")
        program.park()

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


FRAME_AROUND = "around the client area and the extents"
FRAME_CLIENT_ONLY = "the client area alone"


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
