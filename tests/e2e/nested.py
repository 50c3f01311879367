"""What a Wayland compositor nested in a private Xvfb offers the end-to-end tests, whichever
compositor it is (weston, KWin, mutter): the environments of its clients and of the input tools,
and its screen.

The compositor's X11 backend shows its whole desktop in one window of a bare Xvfb: the Xvfb's
pixels are the compositor's screen, and xdotool on the Xvfb is real pointer and keyboard input to
it. A native Wayland window has no position a client can read, so the program's window is found
on the screen by its olive backdrop: the backdrop fills the client area inside a one-pixel black
outline, and nothing else on the desktop is olive.
"""

import os

import processes

OLIVE = b"\x80\x80\x00"


class NestedSession(processes.Started):
    """A compositor's session. Its start() sets _xvfb (the Xvfb it runs in), _runtime (its
    XDG_RUNTIME_DIR), socket, xwayland_display, x (an XConnection to the Xvfb) and origin (its
    desktop on the Xvfb's screen); output_size is the size of its desktop."""

    output_size = (1024, 768)
    xauthority = None  # the cookie file its Xwayland asks of clients, if it asks one

    # Environments.

    def input_env(self):
        """For xdotool and the screen: the Xvfb the compositor runs in."""
        env = dict(os.environ)
        env.pop("WAYLAND_DISPLAY", None)
        env.pop("XAUTHORITY", None)
        env["DISPLAY"] = self._xvfb.name
        return env

    def _client_env(self):
        env = dict(os.environ)
        env["XDG_RUNTIME_DIR"] = self._runtime
        env["XDG_CONFIG_HOME"] = os.path.join(self._runtime, "config")
        env.pop("QT_QPA_PLATFORM", None)
        env.pop("DISPLAY", None)
        env.pop("XAUTHORITY", None)
        env["WAYLAND_DISPLAY"] = self.socket
        return env

    def wayland_env(self):
        """A Wayland session with no X display: the program falls back to native Wayland."""
        return self._client_env()

    def xwayland_env(self):
        """A Wayland session with XWayland, as desktops run it: the program chooses X11."""
        env = self._client_env()
        env["DISPLAY"] = self.xwayland_display
        if self.xauthority:
            env["XAUTHORITY"] = self.xauthority
        return env

    # The screen, in the compositor's desktop coordinates.

    def grab(self, x, y, width, height):
        return self.x.grab(self.origin[0] + x, self.origin[1] + y, width, height)

    def client_area(self):
        """(x, y, width, height) of the program's client area on the desktop, or None while
        none is shown."""
        width, height = self.output_size
        return find_client_area(self.grab(0, 0, width, height), width, height)


def log_tail(path):
    """The end of a compositor's log, for a failure's message."""
    try:
        with open(path, "rb") as log:
            return log.read()[-4000:].decode(errors="replace")
    except OSError:
        return "(no log)"


def find_client_area(rgb, width, height):
    """(x, y, width, height) of the client area whose olive backdrop the RGB image shows, or None.
    The client area is the olive's bounding box and the black outline around it."""
    stride = width * 3
    top = bottom = left = right = None
    for y in range(height):
        row = rgb[y * stride:(y + 1) * stride]
        first = _aligned_find(row, 0)
        if first is None:
            continue
        last = _aligned_rfind(row)
        top = y if top is None else top
        bottom = y
        left = first if left is None else min(left, first)
        right = last if right is None else max(right, last)
    if top is None:
        return None
    return (left - 1, top - 1, right - left + 3, bottom - top + 3)


def crop(rgb, width, x, y, crop_width, crop_height):
    stride = width * 3
    return b"".join(rgb[(y + row) * stride + x * 3:(y + row) * stride + (x + crop_width) * 3]
                    for row in range(crop_height))


def _aligned_find(row, start):
    at = row.find(OLIVE, start)
    while at != -1 and at % 3:
        at = row.find(OLIVE, at + 1)
    return None if at == -1 else at // 3


def _aligned_rfind(row):
    at = row.rfind(OLIVE)
    while at != -1 and at % 3:
        at = row.rfind(OLIVE, 0, at + 2)
    return None if at == -1 else at // 3
