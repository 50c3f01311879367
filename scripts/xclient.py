"""A client connection to an X display through libX11 (ctypes, no extra Python packages): pixels of
the root window, whether the pointer is free, and the root window's structure events."""

import ctypes
import ctypes.util

from xdisplay import XSessionError


class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
                ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]


_EVENT_HEAD = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
               ("display", ctypes.c_void_p), ("event", ctypes.c_ulong), ("window", ctypes.c_ulong)]


class _Geometry(ctypes.Structure):  # Create, Configure: x, y, width, height, border_width
    _fields_ = _EVENT_HEAD + [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                              ("height", ctypes.c_int), ("border_width", ctypes.c_int)]


class _Reparent(ctypes.Structure):
    _fields_ = _EVENT_HEAD + [("parent", ctypes.c_ulong), ("x", ctypes.c_int), ("y", ctypes.c_int)]


class _ClientMessage(ctypes.Structure):
    _fields_ = _EVENT_HEAD[:4] + [("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                                  ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("pad", ctypes.c_long * 24)]


CREATE_NOTIFY, DESTROY_NOTIFY, UNMAP_NOTIFY, MAP_NOTIFY = 16, 17, 18, 19
REPARENT_NOTIFY, CONFIGURE_NOTIFY = 21, 22
_CLIENT_MESSAGE = 33
_EVENT_NAMES = {CREATE_NOTIFY: "create", DESTROY_NOTIFY: "destroy", UNMAP_NOTIFY: "unmap",
                MAP_NOTIFY: "map", REPARENT_NOTIFY: "reparent", CONFIGURE_NOTIFY: "configure"}
_SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
_SUBSTRUCTURE_REDIRECT_MASK = 1 << 20
_Z_PIXMAP = 2
_ALL_PLANES = ctypes.c_ulong(0xFFFFFFFF)


def _libx11():
    lib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    lib.XOpenDisplay.restype = ctypes.c_void_p
    lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    lib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    lib.XDefaultRootWindow.restype = ctypes.c_ulong
    lib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    lib.XGetImage.restype = ctypes.POINTER(_XImage)
    lib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                              ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    lib.XDestroyImage.argtypes = [ctypes.POINTER(_XImage)]
    lib.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
    lib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    lib.XPending.argtypes = [ctypes.c_void_p]
    lib.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(_XEvent)]
    lib.XGrabPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_uint,
                                 ctypes.c_int, ctypes.c_int, ctypes.c_ulong, ctypes.c_ulong,
                                 ctypes.c_ulong]
    lib.XUngrabPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    lib.XInternAtom.restype = ctypes.c_ulong
    lib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    lib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.c_void_p]
    window, place, mask = (ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int),
                           ctypes.POINTER(ctypes.c_uint))
    lib.XQueryPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong, window, window, place, place,
                                  place, place, mask]
    return lib


class XConnection:
    """One client connection to a display, for reading pixels and structure events."""

    def __init__(self, display_name):
        self._x = _libx11()
        self._display = self._x.XOpenDisplay(display_name.encode())
        if not self._display:
            raise XSessionError(f"cannot open X display {display_name}")
        self.root = self._x.XDefaultRootWindow(self._display)

    def close(self):
        if self._display:
            self._x.XCloseDisplay(self._display)
            self._display = None

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def grab(self, x, y, width, height, window=None):
        """The screen's pixels in the rectangle, as packed RGB bytes, row by row; or a window's
        own, in its coordinates (under a compositing window manager: what the window drew,
        whether or not the compositor has shown it yet)."""
        image = self._x.XGetImage(self._display, window or self.root, x, y, width, height,
                                  _ALL_PLANES, _Z_PIXMAP)
        if not image:
            raise XSessionError(f"XGetImage failed for {width}x{height}+{x}+{y}")
        try:
            im = image.contents
            if im.bits_per_pixel != 32 or im.byte_order != 0:
                raise XSessionError(f"unexpected screen format: {im.bits_per_pixel} bpp, "
                                    f"byte order {im.byte_order}")
            shifts = [mask.bit_length() - 8 for mask in (im.red_mask, im.green_mask, im.blue_mask)]
            if shifts != [16, 8, 0]:
                raise XSessionError("unexpected colour masks on the screen")
            # Read before the image is freed: `im` is a view of its memory.
            stride = im.bytes_per_line
            raw = ctypes.string_at(im.data, stride * height)
        finally:
            self._x.XDestroyImage(image)
        rgb = bytearray(width * height * 3)
        row_bytes = width * 4
        for row in range(height):
            bgrx = raw[row * stride: row * stride + row_bytes]
            out = row * width * 3
            rgb[out: out + width * 3: 3] = bgrx[2::4]
            rgb[out + 1: out + width * 3: 3] = bgrx[1::4]
            rgb[out + 2: out + width * 3: 3] = bgrx[0::4]
        return bytes(rgb)

    def pointer(self):
        """Where the pointer is on the root window, and the top-level window it is over (0 for
        none), as the X server has it."""
        root, child = ctypes.c_ulong(), ctypes.c_ulong()
        x, y, local_x, local_y = (ctypes.c_int() for _ in range(4))
        buttons = ctypes.c_uint()
        self._x.XQueryPointer(self._display, self.root, ctypes.byref(root), ctypes.byref(child),
                              ctypes.byref(x), ctypes.byref(y), ctypes.byref(local_x),
                              ctypes.byref(local_y), ctypes.byref(buttons))
        return x.value, y.value, child.value

    def pointer_free(self):
        """Whether no client holds the pointer grabbed (a window manager does while the user moves
        a window by its frame): tried by grabbing it for a moment."""
        grab_success, grab_mode_async = 0, 1
        status = self._x.XGrabPointer(self._display, self.root, 0, 0, grab_mode_async,
                                      grab_mode_async, 0, 0, 0)
        if status == grab_success:
            self._x.XUngrabPointer(self._display, 0)
        self._x.XSync(self._display, 0)
        return status == grab_success

    def request_close(self, window):
        """Asks the window manager to close a window, as its close button does (EWMH
        _NET_CLOSE_WINDOW, sent to the root window)."""
        source_application = 1
        event = _XEvent()  # XSendEvent reads a whole XEvent
        message = ctypes.cast(ctypes.byref(event), ctypes.POINTER(_ClientMessage)).contents
        message.type, message.send_event, message.window = _CLIENT_MESSAGE, 1, window
        message.message_type = self._x.XInternAtom(self._display, b"_NET_CLOSE_WINDOW", 0)
        message.format = 32
        message.data[:2] = [0, source_application]  # time: now
        substructure = _SUBSTRUCTURE_NOTIFY_MASK | _SUBSTRUCTURE_REDIRECT_MASK
        if not self._x.XSendEvent(self._display, self.root, 0, substructure, ctypes.byref(event)):
            raise XSessionError(f"could not ask to close window {window:#x}")
        self._x.XSync(self._display, 0)

    def watch_root(self):
        """From now on, collect the creation, mapping and configuration of every top-level window."""
        self._x.XSelectInput(self._display, self.root, _SUBSTRUCTURE_NOTIFY_MASK)
        self._x.XSync(self._display, 0)

    def events(self):
        """Every structure event received so far, as dicts; does not block."""
        self._x.XSync(self._display, 0)
        events = []
        event = _XEvent()
        while self._x.XPending(self._display):
            self._x.XNextEvent(self._display, ctypes.byref(event))
            kind = event.type
            if kind not in _EVENT_NAMES:
                continue
            record = {"type": _EVENT_NAMES[kind]}
            if kind in (CREATE_NOTIFY, CONFIGURE_NOTIFY):
                g = ctypes.cast(ctypes.byref(event), ctypes.POINTER(_Geometry)).contents
                # Create's first window field is the parent, the second the new window.
                record.update(window=g.window, x=g.x, y=g.y, width=g.width, height=g.height,
                              border=g.border_width)
            elif kind == REPARENT_NOTIFY:
                r = ctypes.cast(ctypes.byref(event), ctypes.POINTER(_Reparent)).contents
                record.update(window=r.window, parent=r.parent, x=r.x, y=r.y)
            else:
                g = ctypes.cast(ctypes.byref(event), ctypes.POINTER(_Geometry)).contents
                record.update(window=g.window)
            events.append(record)
        return events
