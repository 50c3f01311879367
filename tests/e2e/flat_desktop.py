"""A flat-coloured desktop beneath every window, as an X11 client of a compositor's Xwayland.

The nested desktops draw their own backgrounds, which are not one flat colour (KWin's is black,
like the program's outline): over a flat colour a title bar or a band above the program's window
shows. The window is of the desktop type, so the compositor keeps it below every other window,
gives it no frame and no focus on its own. The X server fills it with its background pixel,
so the client has nothing to draw.

Run as `python3 flat_desktop.py RRGGBB` with DISPLAY naming the Xwayland display: it prints
"mapped" once the server has mapped the window and keeps it until its standard input closes.
"""

import ctypes
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "scripts"))

import xclient  # noqa: E402

_PROP_MODE_REPLACE = 0
_XA_ATOM = 4


def main():
    colour = int(sys.argv[1], 16)
    x = xclient._libx11()
    x.XDisplayWidth.argtypes = x.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x.XCreateSimpleWindow.restype = ctypes.c_ulong
    x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                      ctypes.c_uint, ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong,
                                      ctypes.c_ulong]
    x.XInternAtom.restype = ctypes.c_ulong
    x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                  ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                  ctypes.c_void_p, ctypes.c_int]
    x.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    display = x.XOpenDisplay(None)
    if not display:
        sys.exit(f"flat_desktop: cannot open display {os.environ.get('DISPLAY')}")
    root = x.XDefaultRootWindow(display)
    width, height = x.XDisplayWidth(display, 0), x.XDisplayHeight(display, 0)
    window = x.XCreateSimpleWindow(display, root, 0, 0, width, height, 0, colour, colour)
    kind = ctypes.c_ulong(x.XInternAtom(display, b"_NET_WM_WINDOW_TYPE_DESKTOP", 0))
    x.XChangeProperty(display, window, x.XInternAtom(display, b"_NET_WM_WINDOW_TYPE", 0),
                      _XA_ATOM, 32, _PROP_MODE_REPLACE, ctypes.byref(kind), 1)
    x.XMapWindow(display, window)
    x.XSync(display, 0)
    print("mapped", flush=True)
    sys.stdin.read()
    x.XCloseDisplay(display)


if __name__ == "__main__":
    main()
