"""A private X display with a window manager, for running the program away from the user's desktop.

Used by the end-to-end tests, the benchmarks and `scripts/run.sh --virtual`. It starts Xvfb on the
first free display from :90 upward, runs a window manager on it (openbox with its stock
configuration unless another is named: VELMORA_WM or the `wm` argument) and waits until the window
manager announces itself on the root window.
"""

import os
import select
import shutil
import subprocess
import tempfile

from processes import Started, die_with_parent, stop_process, stop_process_group, wait_until

SCREEN_WIDTH, SCREEN_HEIGHT = 1024, 768
FIRST_DISPLAY = 90
LAST_DISPLAY = 189
WM_START_WAIT = 30  # seconds; the desktops' window managers take a few on a busy machine


class XSessionError(RuntimeError):
    pass


class WindowManager:
    """How to start one window manager: its command line and what it adds to the environment."""

    def __init__(self, *argv, env=None):
        self.argv = list(argv)
        self.env = dict(env or {})
        self.program = argv[0]
        self.own_group = False  # whether it runs in a process group of its own, see with_bus

    @classmethod
    def with_bus(cls, *argv, env=None):
        """One that needs a D-Bus session of its own (the desktops' window managers read their
        settings through it), started under dbus-run-session. It runs in a process group of its
        own, so that stopping it ends what it started too: the bus, and the accessibility bus
        and settings daemons the window manager starts on it."""
        manager = cls("dbus-run-session", "--", *argv, env=env)
        manager.program = argv[0]
        manager.own_group = True
        return manager


# How each supported window manager is started: all of them are EWMH window managers from Debian.
# The desktops' own (GNOME's mutter, KDE's KWin, MATE's marco, Cinnamon's muffin, Xfce's xfwm4)
# replace whatever manages the display and run without their session managers.
WINDOW_MANAGERS = {
    "openbox": WindowManager("openbox", "--sm-disable"),
    "icewm": WindowManager("icewm"),
    "metacity": WindowManager("metacity", "--sm-disable", "--compositor=none"),
    "mutter": WindowManager.with_bus("mutter", "--x11", "--replace", "--sm-disable"),
    # Breeze (kwin-style-breeze) draws KWin's frames; without it KWin draws none at all.
    "kwin": WindowManager.with_bus("kwin_x11", "--replace", env={"KWIN_COMPOSE": "N"}),
    "marco": WindowManager.with_bus("marco", "--sm-disable", "--no-composite", "--replace"),
    "muffin": WindowManager.with_bus("muffin", "--x11", "--replace", "--sm-disable"),
    # Not installed by the project's scripts; there for trying the program under them by hand.
    "xfwm4": WindowManager.with_bus("xfwm4", "--compositor=off"),
    "fluxbox": WindowManager("fluxbox"),
}


def window_manager():
    """The window manager the tests and tools run under: VELMORA_WM, else openbox."""
    return os.environ.get("VELMORA_WM") or "openbox"


class VirtualDisplay(Started):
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

    def start(self):
        self._start_xvfb()
        if self.managed:
            self._start_window_manager()

    def env(self, base=None):
        """An environment for a client of this display: X11 only, private runtime and config dirs."""
        env = dict(os.environ if base is None else base)
        env.pop("WAYLAND_DISPLAY", None)
        env["DISPLAY"] = self.name
        env["QT_QPA_PLATFORM"] = "xcb"
        env["XDG_RUNTIME_DIR"] = self._home
        env["XDG_CONFIG_HOME"] = os.path.join(self._home, "config")
        return env

    def wm_process_group(self):
        """The process group of the window manager and whatever it started, while it runs in one
        of its own."""
        return self._wm.pid if self._wm and WINDOW_MANAGERS[self.wm].own_group else None

    def close(self):
        if self._wm is not None and WINDOW_MANAGERS[self.wm].own_group:
            stop_process_group(self._wm)
        else:
            stop_process(self._wm)
        stop_process(self._xvfb)
        self._wm = self._xvfb = None
        if self._home:
            shutil.rmtree(self._home, ignore_errors=True)
            self._home = None

    server = "Xvfb"  # the X server this display runs

    def server_argv(self, number):
        """The X server's command line for display :number, apart from -displayfd."""
        return ["Xvfb", f":{number}", "-screen", "0", f"{self.width}x{self.height}x24",
                "-nolisten", "tcp", "-noreset"]

    def server_started(self):
        """What follows once the X server accepts clients, before the window manager starts."""

    def _start_xvfb(self):
        if not shutil.which(self.server):
            raise XSessionError(f"{self.server} is not installed "
                                "(scripts/install-deps.sh installs it)")
        self._home = tempfile.mkdtemp(prefix="velmora-x-")
        os.chmod(self._home, 0o700)
        for number in range(FIRST_DISPLAY, LAST_DISPLAY + 1):
            if os.path.exists(f"/tmp/.X{number}-lock") or os.path.exists(f"/tmp/.X11-unix/X{number}"):
                continue
            if self._try_display(number):
                self.name = f":{number}"
                self.server_started()
                return
        raise XSessionError(f"no free X display between :{FIRST_DISPLAY} and :{LAST_DISPLAY}")

    def _try_display(self, number):
        """Starts the X server on :number; True once it accepts clients, False if the number was
        taken."""
        read_end, write_end = os.pipe()
        log = open(os.path.join(self._home, f"{self.server}-{number}.log"), "wb")
        try:
            self._xvfb = subprocess.Popen(
                self.server_argv(number) + ["-displayfd", str(write_end)],
                stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                pass_fds=(write_end,), preexec_fn=die_with_parent)
        finally:
            os.close(write_end)
            log.close()
        # The server writes the display number to the pipe once it is ready; EOF means it gave up.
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
        manager = WINDOW_MANAGERS[self.wm]
        if not shutil.which(manager.program):
            raise XSessionError(f"{self.wm} is not installed (scripts/install-deps.sh installs it)")
        env = self.env()
        # Each window manager gets an empty configuration of its own and takes its stock one.
        os.makedirs(env["XDG_CONFIG_HOME"], exist_ok=True)
        env["HOME"] = self._home
        env.update(manager.env)
        log = open(os.path.join(self._home, "wm.log"), "wb")
        self._wm = subprocess.Popen(manager.argv, env=env, stdin=subprocess.DEVNULL, stdout=log,
                                    stderr=log, start_new_session=manager.own_group,
                                    preexec_fn=die_with_parent)
        log.close()
        if not wait_until(self._wm_is_managing, timeout=WM_START_WAIT, interval=0.05):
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


def program_window(display, pid, env=None):
    """The id of a visible top-level window that process `pid` owns on `display`, or None.
    `env` is what reaches the display (an XAUTHORITY, where it asks for one)."""
    result = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                            capture_output=True, text=True,
                            env={**(os.environ if env is None else env), "DISPLAY": display})
    windows = result.stdout.split()
    return int(windows[0]) if windows else None
