"""The background drag followed step by step where it has gone wrong before: GNOME on Wayland
(mutter nested in a private Xvfb, the program through mutter's XWayland, as it runs there by
default) and GNOME Flashback's metacity, which frames a window anew by mapping it again.

Under mutter the drags are also made as a quick hand makes them: a press and a burst of moves sent
at once. At every step the window may lag behind the pointer by the move the window system has not
yet carried out, never run ahead of it; once the window has caught up, the pressed point is under
the pointer, and where the pointer lets go the window stays."""

import os
import subprocess
import unittest

import harness
import mutter_session
import processes
import xdisplay

BACKDROP_POINT = (65, 40)  # left of the board, right of the buttons, in both views
OUTER_CORNER = (185, 105)
STEPS = [(8, 6), (5, 3), (11, 2), (3, 9), (8, 6)]  # unequal, so that a doubled step shows
BURST = [(3, 2), (2, 3), (4, 1)] * 10  # pointer moves sent with no pause between them


class _SessionDisplay:
    """What harness.Program needs of a display: its name and the program's environment."""

    def __init__(self, name, env):
        self.name, self._env = name, env

    def env(self):
        return dict(self._env)


class DragFollower:
    """Steps a pressed pointer and checks the window after each step; `origin()` reads where
    the client area stands on the screen the pointer moves on.

    `trembling`: while the window has not reached the pointer, the pointer trembles by a pixel
    back towards where it came from and returns, as a hand that holds still does. A window
    system that takes the drag over (mutter under XWayland) moves the window at the pointer's
    moves from the moment it took it, so a move that came before is carried out only at the
    next one."""

    def __init__(self, test, xdotool, origin, trembling=False):
        self.test, self.xdotool, self.origin = test, xdotool, origin
        self.trembling = trembling

    def drag(self, what, steps=STEPS, start_point=BACKDROP_POINT):
        start = self.origin()
        x, y = start[0] + start_point[0], start[1] + start_point[1]
        self.xdotool("mousemove", str(x), str(y), "mousedown", "1")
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
        """Presses and moves the pointer through `moves` in one go, as a quick hand does, then
        holds it there until the window has followed, and lets go."""
        start = self.origin()
        x, y = start[0] + start_point[0], start[1] + start_point[1]
        args = ["mousemove", str(x), str(y), "mousedown", "1"]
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


class MutterXWaylandDragTest(unittest.TestCase):
    def setUp(self):
        binary = harness.program_path()
        if not os.access(binary, os.X_OK):
            raise AssertionError(f"the program is not built: {binary} (set VELMORA_BIN)")
        self.session = mutter_session.MutterSession().__enter__()
        self.addCleanup(self.session.close)

    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], env=self.session.input_env(), check=True,
                       capture_output=True)

    def origin(self):
        area = self.session.client_area()
        if area is None:
            self.fail("the program's window is not on mutter's desktop")
        return area[:2]

    def wait_for_client_size(self, size, what):
        if not processes.wait_until(lambda: (self.session.client_area() or (0, 0, 0, 0))[2:]
                                    == size, harness.PROGRAM_WAIT, interval=0.05):
            self.fail(f"{what}: no client area of {size} on mutter's desktop; it is "
                      f"{self.session.client_area()}")

    def click(self, x, y):
        ox, oy = self.origin()
        self.xdotool("mousemove", str(ox + x), str(oy + y), "click", "1",
                     "mousemove", *map(str, self.session.parking))

    def switch_view(self):
        """Clicks the view button of the view shown and waits for the other view's size."""
        caption = "Expand" if self.view == "compact" else "Colaps"
        layout = harness.LAYOUTS[self.view]
        self.click(harness.BUTTON_LEFT + harness.BUTTON_WIDTH // 2,
                   layout["buttons"][caption] + layout["button_height"] // 2)
        self.view = "full" if self.view == "compact" else "compact"
        self.wait_for_client_size(harness.LAYOUTS[self.view]["client"],
                                  f"after clicking {caption}")

    def start_program(self):
        """Starts the program as an X11 client of mutter's XWayland, in its start-up view."""
        env = self.session.xwayland_env()
        program = harness.Program(_SessionDisplay(self.session.xwayland_display, env),
                                  [harness.program_path()])
        self.addCleanup(program.stop)
        self.view = "start"
        self.wait_for_client_size(harness.LAYOUTS["start"]["client"], "at start-up")
        windows = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid",
                                  str(program.process.pid)], env=env, capture_output=True,
                                 text=True).stdout.split()
        self.assertTrue(windows, "the program is not an X11 client of mutter's XWayland")
        return program

    def test_first_drags_after_start_up_and_after_each_switch_keep_the_pressed_point(self):
        program = self.start_program()
        follower = DragFollower(self, self.xdotool, self.origin, trembling=True)
        follower.drag("the first drag after start-up")
        self.switch_view()
        follower.drag("the first drag of the strip")
        self.switch_view()
        follower.drag("the first drag after the return to the full view")
        self.assertIsNone(program.process.poll(), f"the program ended: {program.stderr()}")

    def test_first_quick_drags_after_start_up_and_after_a_switch_end_under_the_pointer(self):
        """A press and a burst of moves reach the program faster than mutter draws the window
        it moves: the window must still never run ahead, and end with the pressed point under
        the pointer."""
        program = self.start_program()
        follower = DragFollower(self, self.xdotool, self.origin, trembling=True)
        follower.burst("the first quick drag after start-up")
        self.switch_view()
        follower.burst("the first quick drag of the strip")
        self.switch_view()
        follower.burst("the first quick drag after the return to the full view")
        self.assertIsNone(program.process.poll(), f"the program ended: {program.stderr()}")


class MetacityReturnTest(unittest.TestCase):
    """metacity gives the window its new frame by taking it out and mapping it again, and keeps
    the client corner where it was unless asked again."""

    def setUp(self):
        binary = harness.program_path()
        if not os.access(binary, os.X_OK):
            raise AssertionError(f"the program is not built: {binary} (set VELMORA_BIN)")
        self.display = xdisplay.VirtualDisplay(wm="metacity").__enter__()
        self.addCleanup(self.display.close)

    def outer(self, program):
        """The outer corner as every EWMH window manager describes it: the client corner less
        the frame extents it publishes (metacity's frame window is larger, for its shadows)."""
        client = program.window.client_origin()
        extents = program.property("_NET_FRAME_EXTENTS")
        if "=" not in extents:
            return client
        left, _, top, _ = (int(value) for value in extents.split("=")[1].split(","))
        return client[0] - left, client[1] - top

    def assertOuterCorner(self, program, corner, what):
        if not processes.wait_until(lambda: self.outer(program) == corner, harness.PIXEL_WAIT):
            self.fail(f"{what}: the outer corner is {self.outer(program)}, not {corner}")

    def test_the_return_from_the_strip_keeps_the_outer_corner_and_a_drag_at_once_follows(self):
        program = harness.Program(self.display, [harness.program_path()])
        self.addCleanup(program.stop)
        program.wait_for_window()
        self.assertOuterCorner(program, OUTER_CORNER, "as first shown")
        program.switch_view()
        program.switch_view()
        # Pressed as soon as the full view has its size, where the window shows then: the
        # window moves by the pointer's displacement from where it belongs.
        cx, cy = program.window.client_origin()
        x, y = cx + BACKDROP_POINT[0], cy + BACKDROP_POINT[1]
        moves = []
        for _ in range(5):
            x, y = x - 18, y + 9
            moves += ["mousemove", str(x), str(y)]
        program.xdotool("mousemove", str(cx + BACKDROP_POINT[0]), str(cy + BACKDROP_POINT[1]),
                        "mousedown", "1", *moves, "mouseup", "1")
        dragged = (OUTER_CORNER[0] - 90, OUTER_CORNER[1] + 45)
        self.assertOuterCorner(program, dragged, "a drag of (-90, 45) begun right after the return")
        program.switch_view()
        program.switch_view()
        self.assertOuterCorner(program, dragged, "back in the full view after the drag")
        follower = DragFollower(self, program.xdotool, program.window.client_origin)
        follower.drag("a drag once the window stands", steps=[(-18, 9)] * 5)

if __name__ == "__main__":
    unittest.main()
