"""The desktops people use, as the end-to-end tests run the program under them: a desktop's window
manager on a private Xvfb, or a desktop's compositor nested in one, with the program through its
XWayland or natively on Wayland. VELMORA_DESKTOP picks one from DESKTOPS by name.

On X11 the window manager's frame is read from the X display. A nested compositor draws frames
that no X display describes (natively on Wayland, or a band left where a title bar was): there a
flat-coloured desktop window lies beneath the program's (flat_desktop.py), so that a title bar or a
band shows against it in pixels. Positions are in the coordinates of the screen that xdotool
drives and the pixels are read from: the Xvfb.
"""

import os
import subprocess
import sys

import expectations
import harness
import kwin_session
import mutter_session
import sessions
import xdisplay

DESKTOP_COLOUR = b"\xff\x00\xff"  # neither the program's olive nor its black


def desktop_or_shadow(pixel):
    """Whether a pixel shows the flat desktop, or the desktop under a window's drop shadow (which
    a compositing window manager draws around frames: at most half dark). A black band is not."""
    red, green, blue = pixel
    return green == 0 and red == blue and red >= DESKTOP_COLOUR[0] // 2


def _nested(session_type, native, **options):
    return lambda: session_type(native=native, flat_colour=DESKTOP_COLOUR, **options)


# Each desktop by name. mutter and KWin as X11 window managers are what GNOME and Plasma run on
# X11; on Wayland the program goes through XWayland unless asked to run natively. Over mutter's
# screen the pointer rests in a corner that no window covers.
DESKTOPS = {
    "wm:mutter": lambda: sessions.X11Session("mutter"),
    "wm:kwin": lambda: sessions.X11Session("kwin"),
    "wm:marco": lambda: sessions.X11Session("marco"),
    "wm:muffin": lambda: sessions.X11Session("muffin"),
    "kwin-xwayland": _nested(kwin_session.KWinSession, False),
    "kwin-wayland": _nested(kwin_session.KWinSession, True),
    "mutter-xwayland": _nested(mutter_session.MutterSession, False, rest_inside=True),
    "mutter-wayland": _nested(mutter_session.MutterSession, True, rest_inside=True),
}


def chosen_desktop():
    """The session of the desktop VELMORA_DESKTOP names, not yet started."""
    name = os.environ.get("VELMORA_DESKTOP")
    if name not in DESKTOPS:
        raise xdisplay.XSessionError(f"VELMORA_DESKTOP is {name!r}; "
                                     f"known: {', '.join(sorted(DESKTOPS))}")
    return DESKTOPS[name]()


def rows_above(session, window, limit=120):
    """How many rows right above the client area are neither the flat desktop nor a shadow on it,
    at three columns across it (the most of the three): the height of a title bar or of a
    band."""
    x, y, width, _ = window.geometry()
    most = 0
    for column in (x + width // 4, x + width // 2, x + 3 * width // 4):
        top = max(0, y - limit)
        pixels = session.x.grab(column, top, 1, y - top)
        rows = 0
        while rows < y - top and not desktop_or_shadow(pixels[(y - top - 1 - rows) * 3:][:3]):
            rows += 1
        most = max(most, rows)
    return most


def close_by_window_manager(program):
    """Asks the window manager to close the program's window: on X11 as its close button does
    (_NET_CLOSE_WINDOW, which every EWMH window manager honours); natively on Wayland with
    Alt+F4, once the pointer rests on the window (a nested desktop takes keys while the pointer
    is over it)."""
    session = program.session
    if session.expect.close_by == expectations.CLOSE_BY_REQUEST:
        script = ("import sys, xclient\n"
                  "with xclient.XConnection(sys.argv[1]) as x:\n"
                  "    x.request_close(int(sys.argv[2]))\n")
        env = session.tool_env()
        env["PYTHONPATH"] = os.path.join(harness.REPO, "scripts")
        subprocess.run([sys.executable, "-B", "-c", script, session.x_display,
                        str(program.window.id)], env=env, check=True)
        return
    x, y = harness.screen_point(program.window.client_origin())
    program.xdotool("mousemove", str(x), str(y), "key", "--clearmodifiers", "alt+F4")
