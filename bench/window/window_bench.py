#!/usr/bin/env python3
"""The view switch and the window drag on a real window system, measured from outside.

The program runs on a private Xvfb display with a window manager (openbox, or VELMORA_WM).
- Switch: the time from the click on the view button (an xdotool click) to the first moment at
  which the client area has the new view's size, the outer corner is back where it was and the
  board on the screen shows the new view's pixels, polled every few milliseconds.
- Drag: a press on the compact strip's backdrop, a burst of pointer moves with no pause and a
  release; the window manager's moves of the window are counted from the ConfigureNotify events
  of its frame on the root window, and set beside the pointer moves sent.

It prints figures beside the targets and never fails on them; it fails only when something
cannot be measured at all.

    bench/window/window_bench.py --program build/shell/velmora --sheet assets/cards.bmp
"""

import argparse
import ctypes
import ctypes.util
import os
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(REPO, "tests", "e2e"))

import cardsheet  # noqa: E402
import harness  # noqa: E402
from harness import (BOARD_ORIGIN, LAYOUTS, OUTER_CORNER, Program, processes,  # noqa: E402
                     screen_point, sessions)

POLL_INTERVAL = 0.002
TIMEOUT = 20
MOVES_TARGET = 1.0  # window-manager moves per pointer event, at most


class Clicker:
    """Clicks the left button through XTEST from this process: an xdotool process would add its
    own start-up (about 100 ms here) to every figure."""

    def __init__(self, display_name):
        self._x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        self._xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")
        self._x.XOpenDisplay.restype = ctypes.c_void_p
        self._x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self._x.XFlush.argtypes = [ctypes.c_void_p]
        self._x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self._xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                    ctypes.c_ulong]
        self._display = self._x.XOpenDisplay(display_name.encode())
        if not self._display:
            raise SystemExit(f"cannot open X display {display_name}")

    def click(self):
        for press in (1, 0):
            self._xtst.XTestFakeButtonEvent(self._display, 1, press, 0)
        self._x.XFlush(self._display)

    def close(self):
        self._x.XCloseDisplay(self._display)


def frame_corner(window):
    return window.geometry(window.frame_id())[:2]


def time_switch(x, clicker, program, sheet, origins):
    """Seconds from the click on the view button to the new view complete on the screen.

    Only the screen is polled (one grab of the board, one of the client area's bottom-right
    pixel), at the client origin the view must have: the outer corner stays put, so that origin
    is known beforehand. The geometry is checked once it shows, outside the timing."""
    target = program.layout["switches_to"]
    expected = (cardsheet.compact_board if target == "compact" else cardsheet.board)(sheet, {})
    height = cardsheet.ROWS * LAYOUTS[target]["card_height"]
    ox, oy = origins[target]
    width, client_height = LAYOUTS[target]["client"]

    def complete():
        corner = x.grab(ox + width - 1, oy + client_height - 1, 1, 1)
        return corner == bytes(3) and x.grab(*screen_point((ox, oy), BOARD_ORIGIN),
                                             cardsheet.BOARD_WIDTH, height) == bytes(expected.rgb)

    button = program.button_centre(program.layout["view_button"])
    program.xdotool("mousemove", *map(str, screen_point(program.window.client_origin(), button)))
    started = time.monotonic()
    clicker.click()
    if not processes.wait_until(complete, TIMEOUT, POLL_INTERVAL):
        raise SystemExit(f"the switch to the {target} view never completed on the screen")
    elapsed = time.monotonic() - started
    program.view = target
    geometry = program.window.geometry()
    if geometry != (ox, oy, width, client_height):
        # The window manager changed the window after it showed the view; say so, go on.
        print(f"note: the {target} view then stood at {geometry}, not "
              f"{(ox, oy, width, client_height)}")
    return elapsed


def count_drag_moves(x, program, pointer_moves):
    """The window manager's moves of the frame during a burst of pointer moves on the backdrop."""
    frame = program.window.frame_id()
    start = screen_point(program.window.client_origin())
    args = ["mousemove", *map(str, start), "mousedown", "1"]
    for step in range(1, pointer_moves + 1):
        args += ["mousemove", str(start[0] + step % 7 + step // 10), str(start[1] + step // 20)]
    end = (start[0] + pointer_moves % 7 + pointer_moves // 10, start[1] + pointer_moves // 20)
    x.events()  # forget what came before the press
    program.xdotool(*args, "mouseup", "1")
    want = (end[0] - harness.BACKDROP_POINT[0], end[1] - harness.BACKDROP_POINT[1])
    if not processes.wait_until(lambda: program.window.client_origin() == want, TIMEOUT):
        raise SystemExit(f"the window did not follow the drag to client origin {want}: it is "
                         f"at {program.window.client_origin()}")
    moves = [e for e in x.events() if e["type"] == "configure" and e["window"] == frame]
    return len(moves)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--sheet", required=True)
    parser.add_argument("--switches", type=int, default=20)
    parser.add_argument("--pointer-moves", type=int, default=200)
    args = parser.parse_args()
    sheet = cardsheet.read_bmp(args.sheet)
    program_path = os.path.abspath(args.program)

    with sessions.X11Session() as session:
        x = session.x
        x.watch_root()
        clicker = Clicker(session.name)
        program = Program(session, [program_path])
        try:
            program.wait_for_window()
            if not processes.wait_until(lambda: frame_corner(program.window) == OUTER_CORNER,
                                       TIMEOUT):
                raise SystemExit("the window never stood at its start position")
            corner = frame_corner(program.window)
            # The full view's client area starts at the frame's margins inside the corner, the
            # compact view's at the corner itself.
            origins = {"full": program.window.client_origin(), "compact": corner}
            times = {"compact": [], "full": []}
            for _ in range(args.switches):
                target = "full" if program.view == "compact" else "compact"
                times[target].append(time_switch(x, clicker, program, sheet, origins))
            if program.view != "compact":
                time_switch(x, clicker, program, sheet, origins)
            moves = count_drag_moves(x, program, args.pointer_moves)
        finally:
            program.stop()
            clicker.close()

    print(f"window manager: {session.wm}")
    for target, values in times.items():
        ms = sorted(v * 1000 for v in values)
        print(f"switch to the {target:7} view: median {statistics.median(ms):6.1f} ms, "
              f"max {ms[-1]:6.1f} ms over {len(ms)} switches (click to final geometry and pixels)")
    ratio = moves / args.pointer_moves
    print(f"drag: {moves} window-manager moves for {args.pointer_moves} pointer moves: "
          f"{ratio:.2f} per pointer event (target at most {MOVES_TARGET:.2f})")
    return 0


if __name__ == "__main__":
    harness.PROGRAM_WAIT = TIMEOUT
    sys.exit(main())
