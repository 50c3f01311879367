#!/usr/bin/env python3
"""A private X display with a window manager, for running the program away from the user's desktop.

Used by the end-to-end tests, the start-up benchmark and `scripts/run.sh --virtual`. It starts Xvfb
on the first free display from :90 upward, runs a window manager on it (openbox with its stock
configuration unless another is named: VELMORA_WM or the `wm` argument) and waits until the window
manager announces itself on the root window. `XConnection` reads the screen through libX11 (ctypes, no extra
Python packages): pixels of the root window, window geometry and the root window's structure events.

As a command:  xsession.py [--screenshot FILE.png] [--settle SECONDS] -- PROGRAM [ARGS...]
runs PROGRAM on a new virtual display, waits until its window is shown and its pixels have settled,
saves a screenshot of the whole screen (ImageMagick's import), closes the window as a user would
(Alt+F4) and exits with the program's exit code.
"""

import argparse
import ctypes
import ctypes.util
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SCREEN_WIDTH, SCREEN_HEIGHT = 1024, 768
FIRST_DISPLAY = 90
LAST_DISPLAY = 189


class XSessionError(RuntimeError):
    pass


def die_with_parent():
    """Child processes end with the Python process that started them, even if it is killed."""
    libc = ctypes.CDLL(ctypes.util.find_library("c") or "libc.so.6", use_errno=True)
    PR_SET_PDEATHSIG = 1
    libc.prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


def stop_process(process, grace=3.0):
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(grace)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def wait_until(predicate, timeout, interval=0.02):
    """Polls predicate until it returns something true; returns that value, or None on timeout."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() >= deadline:
            return None
        time.sleep(interval)


# How each supported window manager is started: all of them are EWMH window managers from Debian.
WINDOW_MANAGERS = {
    "openbox": ["openbox", "--sm-disable"],
    "icewm": ["icewm"],
    # Not installed by the project's scripts; there for trying the program under them by hand.
    "metacity": ["metacity", "--sm-disable", "--compositor=none"],
    "fluxbox": ["fluxbox"],
}


def window_manager():
    """The window manager the tests and tools run under: VELMORA_WM, else openbox."""
    return os.environ.get("VELMORA_WM") or "openbox"


class VirtualDisplay:
    """Xvfb plus a window manager (none with managed=False, for a compositor that runs in a
    window of its own). Use as a context manager; everything started is stopped on exit."""

    def __init__(self, width=SCREEN_WIDTH, height=SCREEN_HEIGHT, wm=None, managed=True):
        self.width, self.height = width, height
        self.managed = managed
        self.wm = wm or window_manager()
        if self.wm not in WINDOW_MANAGERS:
            raise XSessionError(f"unknown window manager {self.wm!r}; "
                                f"known: {', '.join(sorted(WINDOW_MANAGERS))}")
        self.name = None
        self._xvfb = None
        self._wm = None
        self._home = None

    def __enter__(self):
        try:
            self._start_xvfb()
            if self.managed:
                self._start_window_manager()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()

    def env(self, base=None):
        """An environment for a client of this display: X11 only, private runtime and config dirs."""
        env = dict(os.environ if base is None else base)
        env.pop("WAYLAND_DISPLAY", None)
        env["DISPLAY"] = self.name
        env["QT_QPA_PLATFORM"] = "xcb"
        env["XDG_RUNTIME_DIR"] = self._home
        env["XDG_CONFIG_HOME"] = os.path.join(self._home, "config")
        return env

    def close(self):
        stop_process(self._wm)
        stop_process(self._xvfb)
        self._wm = self._xvfb = None
        if self._home:
            shutil.rmtree(self._home, ignore_errors=True)
            self._home = None

    def _start_xvfb(self):
        if not shutil.which("Xvfb"):
            raise XSessionError("Xvfb is not installed (scripts/install-deps.sh installs it)")
        self._home = tempfile.mkdtemp(prefix="velmora-x-")
        os.chmod(self._home, 0o700)
        for number in range(FIRST_DISPLAY, LAST_DISPLAY + 1):
            if os.path.exists(f"/tmp/.X{number}-lock") or os.path.exists(f"/tmp/.X11-unix/X{number}"):
                continue
            if self._try_display(number):
                self.name = f":{number}"
                return
        raise XSessionError(f"no free X display between :{FIRST_DISPLAY} and :{LAST_DISPLAY}")

    def _try_display(self, number):
        """Starts Xvfb on :number; True once it accepts clients, False if the number was taken."""
        read_end, write_end = os.pipe()
        log = open(os.path.join(self._home, f"Xvfb-{number}.log"), "wb")
        try:
            self._xvfb = subprocess.Popen(
                ["Xvfb", f":{number}", "-screen", "0", f"{self.width}x{self.height}x24",
                 "-nolisten", "tcp", "-noreset", "-displayfd", str(write_end)],
                stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                pass_fds=(write_end,), preexec_fn=die_with_parent)
        finally:
            os.close(write_end)
            log.close()
        # Xvfb writes the display number to the pipe once it is ready; EOF means it gave up.
        with os.fdopen(read_end, "rb") as ready:
            answer = b""
            if select.select([ready], [], [], 15)[0]:
                answer = ready.readline().strip()
        if answer == str(number).encode():
            return True
        stop_process(self._xvfb)
        self._xvfb = None
        return False

    def _start_window_manager(self):
        command = WINDOW_MANAGERS[self.wm]
        if not shutil.which(command[0]):
            raise XSessionError(f"{self.wm} is not installed (scripts/install-deps.sh installs it)")
        env = self.env()
        # Each window manager gets an empty configuration of its own and takes its stock one.
        os.makedirs(env["XDG_CONFIG_HOME"], exist_ok=True)
        env["HOME"] = self._home
        log = open(os.path.join(self._home, "wm.log"), "wb")
        self._wm = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL, stdout=log,
                                    stderr=log, preexec_fn=die_with_parent)
        log.close()
        if not wait_until(self._wm_is_managing, timeout=10, interval=0.05):
            raise XSessionError(f"{self.wm} did not start managing {self.name}: "
                                + self._log_tail("wm.log"))

    def _wm_is_managing(self):
        if self._wm.poll() is not None:
            raise XSessionError(f"{self.wm} exited with {self._wm.returncode}: "
                                + self._log_tail("wm.log"))
        check = _xprop_window(self.name, "-root", "_NET_SUPPORTING_WM_CHECK")
        # The check window names itself too; a stale root property from a dead WM would not.
        return check is not None and _xprop_window(self.name, "-id", check,
                                                   "_NET_SUPPORTING_WM_CHECK") == check

    def _log_tail(self, name):
        try:
            with open(os.path.join(self._home, name), "rb") as log:
                return log.read()[-2000:].decode(errors="replace").strip() or "(no output)"
        except OSError:
            return "(no log)"


def _xprop_window(display, *args):
    """The window id a WINDOW-typed property holds, as an int, or None."""
    result = subprocess.run(["xprop", "-display", display, *map(str, args)],
                            capture_output=True, text=True)
    if result.returncode != 0 or "window id #" not in result.stdout:
        return None
    return int(result.stdout.rsplit("#", 1)[1].split()[0], 16)


# ---------------------------------------------------------------- libX11 through ctypes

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


class _XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("pad", ctypes.c_long * 24)]


CREATE_NOTIFY, DESTROY_NOTIFY, UNMAP_NOTIFY, MAP_NOTIFY = 16, 17, 18, 19
REPARENT_NOTIFY, CONFIGURE_NOTIFY = 21, 22
_EVENT_NAMES = {CREATE_NOTIFY: "create", DESTROY_NOTIFY: "destroy", UNMAP_NOTIFY: "unmap",
                MAP_NOTIFY: "map", REPARENT_NOTIFY: "reparent", CONFIGURE_NOTIFY: "configure"}
_SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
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

    def grab(self, x, y, width, height):
        """The screen's pixels in the rectangle, as packed RGB bytes, row by row."""
        image = self._x.XGetImage(self._display, self.root, x, y, width, height, _ALL_PLANES,
                                  _Z_PIXMAP)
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


# ---------------------------------------------------------------- the command

def _program_window(display, pid):
    result = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                            capture_output=True, text=True, env={**os.environ, "DISPLAY": display})
    windows = result.stdout.split()
    return int(windows[0]) if windows else None


def run_with_screenshot(argv, screenshot, settle, timeout=30):
    with VirtualDisplay() as display, XConnection(display.name) as x:
        env = display.env()
        program = subprocess.Popen(argv, env=env, preexec_fn=die_with_parent)
        try:
            shown = wait_until(lambda: program.poll() is not None or _program_window(display.name,
                                                                                     program.pid),
                               timeout, interval=0.1)
            if program.poll() is not None:
                print(f"{argv[0]} ended with exit code {program.returncode} before showing a "
                      "window", file=sys.stderr)
                return program.returncode or 1
            if not shown:
                print(f"{argv[0]} showed no window within {timeout} s", file=sys.stderr)
                return 1
            # The screen has settled once two grabs a little apart agree.
            previous = None
            deadline = time.monotonic() + timeout
            while time.monotonic() < deadline:
                time.sleep(settle)
                current = x.grab(0, 0, display.width, display.height)
                if current == previous:
                    break
                previous = current
            if screenshot:
                subprocess.run(["import", "-window", "root", screenshot], env=env, check=True)
                print(f"Screenshot saved to {screenshot}")
            subprocess.run(["xdotool", "key", "alt+F4"], env=env, check=True)
            try:
                return program.wait(10)
            except subprocess.TimeoutExpired:
                print(f"{argv[0]} did not end within 10 s of Alt+F4", file=sys.stderr)
                return 1
        finally:
            stop_process(program)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--screenshot", metavar="FILE.png")
    parser.add_argument("--settle", type=float, default=0.3,
                        help="seconds between the screen grabs that must agree (default 0.3)")
    parser.add_argument("program", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    argv = args.program[1:] if args.program[:1] == ["--"] else args.program
    if not argv:
        parser.error("no program given")
    try:
        return run_with_screenshot(argv, args.screenshot, args.settle)
    except XSessionError as error:
        print(f"xsession: {error}", file=sys.stderr)
        return 2


if __name__ == "__main__":
    sys.exit(main())
