"""The background drag followed step by step where it has gone wrong before: GNOME on Wayland
(mutter nested in a private Xvfb, the program through mutter's XWayland, as it runs there by
default) and GNOME Flashback's metacity, which frames a window anew by mapping it again.

Under mutter the drags are also made as a quick hand makes them: a press and a burst of moves sent
at once, as soon as mutter has had the program's request to take the drag. At every step the
window may lag behind the pointer by the move the window system has not yet carried out, never
run ahead of it; once the window has caught up, the pressed point is under the pointer, and where
the pointer lets go the window stays."""

import unittest

import harness
import mutter_session
import processes
import sessions
from harness import BACKDROP_POINT, LAYOUTS, OUTER_CORNER, PROGRAM_WAIT, screen_point

STEPS = [(8, 6), (5, 3), (11, 2), (3, 9), (8, 6)]  # unequal, so that a doubled step shows
BURST = [(3, 2), (2, 3), (4, 1)] * 10  # pointer moves sent with no pause between them


class DragFollower:
    """Steps a pressed pointer and checks the window after each step; `origin()` reads where
    the client area stands on the screen the pointer moves on.

    `trembling`: while the window has not reached the pointer, the pointer trembles by a pixel
    back towards where it came from and returns, as a hand that holds still does. A window
    system that takes the drag over (mutter under XWayland) moves the window at the pointer's
    moves from the moment it took it, so a move that came before is carried out only at the
    next one.

    `requests`: where the program hands the drag to the window manager by a _NET_WM_MOVERESIZE
    request (under mutter's XWayland), what counts the requests mutter has received. mutter (from
    45 on) takes such a request only while a pointer holding the button is within 64 pixels of
    the point it names, and drops it otherwise. The program names where the pointer is when it
    asks, but its request reaches mutter only after mutter has passed the press on to XWayland
    and the program has answered it; moves that the test sends in the same breath as the press
    reach mutter first, faster than any hand, and may take the pointer beyond those 64 pixels.
    So the pointer moves on only once mutter has had the request, as a person's does: their
    first moves after a press come a frame or more after it."""

    def __init__(self, test, xdotool, origin, trembling=False, requests=None):
        self.test, self.xdotool, self.origin = test, xdotool, origin
        self.trembling = trembling
        self.requests = requests

    def press(self, x, y, what):
        """Presses at (x, y), and waits until mutter has had the program's request, if any."""
        before = self.requests() if self.requests else 0
        self.xdotool("mousemove", str(x), str(y), "mousedown", "1")
        if self.requests and not processes.wait_until(lambda: self.requests() > before,
                                                      PROGRAM_WAIT, interval=0.02):
            self.xdotool("mouseup", "1")
            self.test.fail(f"{what}: the press handed no drag to mutter "
                           f"(no _NET_WM_MOVERESIZE in its log)")

    def drag(self, what, steps=STEPS, start_point=BACKDROP_POINT):
        start = self.origin()
        x, y = screen_point(start, start_point)
        self.press(x, y, what)
        moved = (0, 0)
        try:
            for number, (dx, dy) in enumerate(steps, 1):
                x, y = x + dx, y + dy
                moved = (moved[0] + dx, moved[1] + dy)
                self.xdotool("mousemove", str(x), str(y))
                self._follow(start, moved, f"{what}, step {number}", self._tremble(x, y, moved))
        finally:
            self.xdotool("mouseup", "1")
        self._follow(start, moved, f"{what}, after the release")

    def burst(self, what, moves=BURST, start_point=BACKDROP_POINT):
        """Presses, and (once mutter has had the request, press()) moves the pointer through
        `moves` in one go, as a quick hand does, then holds it there until the window has
        followed, and lets go."""
        start = self.origin()
        x, y = screen_point(start, start_point)
        self.press(x, y, what)
        args = []
        moved = (0, 0)
        for dx, dy in moves:
            x, y = x + dx, y + dy
            moved = (moved[0] + dx, moved[1] + dy)
            args += ["mousemove", str(x), str(y)]
        try:
            self.xdotool(*args)
            self._follow(start, moved, f"{what}, held after a burst of {len(moves)} moves",
                         self._tremble(x, y, moved))
        finally:
            self.xdotool("mouseup", "1")
        self._follow(start, moved, f"{what}, after the release")

    def _tremble(self, x, y, moved):
        """What moves the pointer at (x, y) by a pixel back and returns it, if trembling."""
        if not self.trembling:
            return None
        back = (x - (moved[0] > 0) + (moved[0] < 0), y - (moved[1] > 0) + (moved[1] < 0))
        return lambda: self.xdotool("mousemove", *map(str, back), "mousemove", str(x), str(y))

    def _follow(self, start, moved, what, nudge=None):
        want = (start[0] + moved[0], start[1] + moved[1])
        seen = []

        def beyond(shift, pointer):
            return shift > pointer if pointer >= 0 else shift < pointer

        def caught_up():
            at = self.origin()
            shift = (at[0] - start[0], at[1] - start[1])
            if beyond(shift[0], moved[0]) or beyond(shift[1], moved[1]):
                self.test.fail(f"{what}: the window ran ahead of the pointer: moved {shift} for "
                               f"a pointer move of {moved}")
            seen.append(at)
            if at != want and nudge is not None:
                nudge()
            return at == want

        if not processes.wait_until(caught_up, harness.PIXEL_WAIT, interval=0.02):
            self.test.fail(f"{what}: the client area is at {seen[-1]}, not at {want}, where the "
                           f"pointer has taken the pressed point")


class MutterXWaylandDragTest(harness.ProgramTestCase):
    """A mutter of its own for each test; the program's window is found on mutter's desktop by
    its backdrop."""

    session_per_test = True
    by_backdrop = True

    @classmethod
    def new_session(cls):
        return mutter_session.MutterSession()

    def start(self):
        """Starts the program as an X11 client of mutter's XWayland, in its start-up view."""
        program = self.start_and_show()
        program.wait_for_client_size(LAYOUTS["start"]["client"], "at start-up", PROGRAM_WAIT)
        self.assertTrue(program.x11_window(),
                        "the program is not an X11 client of mutter's XWayland")
        return program

    def drag_in_each_view(self, quick):
        """The first drag after start-up, in the strip and after the return to the full view:
        followed step by step, or (`quick`) a press and a burst of moves."""
        program = self.start()
        follower = DragFollower(self, program.xdotool, program.window.client_origin,
                                trembling=True, requests=self.session.drag_requests)
        for number, where in enumerate(["after start-up", "of the strip",
                                        "after the return to the full view"]):
            if number:
                program.switch_view(PROGRAM_WAIT)
            if quick:
                follower.burst(f"the first quick drag {where}")
            else:
                follower.drag(f"the first drag {where}")
        self.assertIsNone(program.process.poll(), f"the program ended: {program.stderr()}")

    def test_first_drags_after_start_up_and_after_each_switch_keep_the_pressed_point(self):
        self.drag_in_each_view(quick=False)

    def test_first_quick_drags_after_start_up_and_after_a_switch_end_under_the_pointer(self):
        """A press and a burst of moves reach the program faster than mutter draws the window
        it moves: the window must still never run ahead, and end with the pressed point under
        the pointer."""
        self.drag_in_each_view(quick=True)


class MetacityReturnTest(harness.ProgramTestCase):
    """metacity gives the window its new frame by taking it out and mapping it again, and keeps
    the client corner where it was unless asked again."""

    session_per_test = True

    @classmethod
    def new_session(cls):
        return sessions.X11Session("metacity")

    def assertOuterCorner(self, program, corner, what):
        """The outer corner as every EWMH window manager describes it: the client corner less
        the frame extents it publishes (metacity's frame window is larger, for its shadows)."""
        self.wait_for(lambda: program.window.outer_corner() == corner, what,
                      lambda: f"the outer corner is {program.window.outer_corner()}, not {corner}")

    def test_the_return_from_the_strip_keeps_the_outer_corner_and_a_drag_at_once_follows(self):
        program = self.start_and_show()
        self.assertOuterCorner(program, OUTER_CORNER, "as first shown")
        program.switch_view()
        program.switch_view()
        # Pressed as soon as the full view has its size, where the window shows then: the
        # window moves by the pointer's displacement from where it belongs.
        pressed = screen_point(program.window.client_origin())
        x, y = pressed
        moves = []
        for _ in range(5):
            x, y = x - 18, y + 9
            moves += ["mousemove", str(x), str(y)]
        program.xdotool("mousemove", *map(str, pressed), "mousedown", "1", *moves, "mouseup", "1")
        dragged = (OUTER_CORNER[0] - 90, OUTER_CORNER[1] + 45)
        self.assertOuterCorner(program, dragged, "a drag of (-90, 45) begun right after the return")
        program.switch_view()
        program.switch_view()
        self.assertOuterCorner(program, dragged, "back in the full view after the drag")
        follower = DragFollower(self, program.xdotool, program.window.client_origin)
        follower.drag("a drag once the window stands", steps=[(-18, 9)] * 5)


if __name__ == "__main__":
    unittest.main()
