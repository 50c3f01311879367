"""What the end-to-end tests expect of a desktop: how its frame is read, who places and moves the
program's window, what a drag of the backdrop may trail by, how the screen is read, how the window
manager is asked to close the window. One `Expectations` for each session (`Session.expect`),
made here alone from what the desktop is and which release of it runs, so that a test asks it
rather than the session's type or flags.

Releases differ: Debian 12 runs mutter 43, KWin 5.27 and weston 10, Debian 13 mutter 48, KWin 6.3
and weston 14. Where an expectation depends on the release, `expectations` decides it from the
release the session reads (`installed_release`: the version of the Debian package that installed
the desktop's program).
"""

import dataclasses
import os
import re
import shutil
import subprocess

# What the window manager's frame window holds as the window is first shown.
FRAME_AROUND = "around the client area and the extents"
FRAME_CLIENT_ONLY = "the client area alone"

# What tells that the screen shows a newly placed window, before a click may aim at it.
SHOWN_AS_DRAWN = "the screen shows the window's own pixels where it stands"
SHOWN_WHERE_PLACED = "the screen shows the client area where its X11 window stands"

# How the window manager is asked to close the window.
CLOSE_BY_REQUEST = "_NET_CLOSE_WINDOW"
CLOSE_BY_KEYS = "Alt+F4 over the window"

# KWin from 6 on composites the title bar of an XWayland window itself, outside every X window,
# and gives it a frame window of the client area's size; KWin 5.27 draws it in the frame window.
KWIN_COMPOSITES_XWAYLAND_FRAMES = (6,)


@dataclasses.dataclass(frozen=True)
class Expectations:
    """What the tests expect of one desktop."""

    # Who places and moves the window.
    program_places: bool  # the program places its window by the outer corner, once framed
    compositor_moves: bool  # a drag of the backdrop is the compositor's move, not the program's
    # Whether the compositor anchors a drag where the pointer is when it takes the drag, rather
    # than where it was pressed (the Wayland request names no point): motions it sees before
    # then are not part of the drag, and the window trails the pointer by them.
    anchors_drag_late: bool
    # Whether the compositor gives a surface the pointer only some time after the motion that
    # brought the pointer over it, and says when it has (the session's has_pointer).
    late_pointer_focus: bool

    # How the frame is read.
    frame_from_x11: bool  # _NET_FRAME_EXTENTS and the window manager's frame window
    frame_from_pixels: bool  # the rows above the client area, over a flat desktop
    first_frame_windows: tuple  # what the frame window may hold as first shown (FRAME_*)

    # How the screen is read.
    pixels_from_window: bool  # the window's own pixels rather than the screen's
    shown: str  # what tells that the screen shows a new window (SHOWN_*), or None

    # The desktop.
    desktop_per_test: bool  # whether each test needs a desktop no earlier test has changed
    close_by: str  # CLOSE_BY_*

    def drag_trails(self, untaken):
        """The offsets (pointer's way less the window's) the window may keep during a drag once
        it follows, given the pointer's way before the compositor took the drag."""
        return {(0, 0), tuple(untaken)} if self.anchors_drag_late else {(0, 0)}


def expectations(family, release, *, nested, native, flat):
    """The expectations of the desktop whose window manager or compositor is `family` (the name
    xdisplay.WINDOW_MANAGERS or a nested session gives it: "mutter", "kwin", "weston", ...),
    `release` the version it reports as a tuple of numbers (None if unknown); `nested`: a
    Wayland compositor nested in the Xvfb rather than an X11 window manager; `native`: the
    program runs natively on Wayland; `flat`: a flat desktop lies beneath the program's window."""
    if not nested:
        # Every X11 window manager is met as mutter 48 needs, which does no harm elsewhere.
        # mutter 48 draws a new window a little after placing it, and drops a press on a window
        # it does not show yet: clicks wait until the screen shows the window. Once any client
        # has taken the decorations away from a mapped window (xprop on an xev window will do),
        # it never again shows a new window; and since it keeps its click-to-focus grab on a
        # client window it framed after managing it, each press there goes to mutter, which
        # finds no window shown under the pointer and drops it: what one test's switch of view
        # did must not decide the next, so each test has a window manager of its own (nested
        # in the Xvfb as a Wayland compositor mutter shows such windows, and takes longer to
        # start). mutter always composites, and on Xvfb, with a software renderer, once it has
        # taken the frame from a window it lays out none of its windows anew: the screen would
        # show mutter's faults, not the program's, so pixels are the window's own.
        return Expectations(program_places=True, compositor_moves=False, anchors_drag_late=False,
                            late_pointer_focus=False, frame_from_x11=True, frame_from_pixels=flat,
                            first_frame_windows=(FRAME_AROUND,), pixels_from_window=True,
                            shown=SHOWN_AS_DRAWN, desktop_per_test=True, close_by=CLOSE_BY_REQUEST)
    frames = (FRAME_AROUND,)
    if family == "kwin" and _at_least(family, release, KWIN_COMPOSITES_XWAYLAND_FRAMES):
        frames = (FRAME_CLIENT_ONLY,)
    # A compositor shows a window its XWayland has moved a frame later; a click aimed by the X11
    # geometry meanwhile lands beside what it aims at.
    shown = SHOWN_WHERE_PLACED if flat and not native else None
    return Expectations(program_places=not native, compositor_moves=True,
                        anchors_drag_late=family == "kwin" and native,
                        late_pointer_focus=family == "weston", frame_from_x11=not native,
                        frame_from_pixels=flat, first_frame_windows=frames,
                        pixels_from_window=False, shown=shown, desktop_per_test=False,
                        close_by=CLOSE_BY_KEYS if native else CLOSE_BY_REQUEST)


def _at_least(family, release, first):
    if release is None:
        raise AssertionError(f"which release of {family} runs is not known, and the tests expect "
                             f"releases before {'.'.join(map(str, first))} and after apart")
    return tuple(release) >= first


def parse_release(version):
    """The upstream release in a Debian package version ("4:5.27.5-3" is (5, 27, 5): no epoch,
    no Debian revision), or None where it names none."""
    found = re.match(r"(?:\d+:)?(\d+(?:\.\d+)*)", version.strip())
    return tuple(int(part) for part in found.group(1).split(".")) if found else None


def installed_release(program):
    """The release of the Debian package that installed `program` (on PATH), or None where it
    is not installed or dpkg knows no package of it. A program's own --version would do for
    some, but kwin_wayland carries a file capability that a sandbox may refuse to run."""
    path = shutil.which(program)
    if path is None or shutil.which("dpkg-query") is None:
        return None
    # PATH may find it through /bin, a link to /usr/bin where Debian's packages put it.
    for candidate in dict.fromkeys([path, os.path.realpath(path)]):
        owner = subprocess.run(["dpkg-query", "-S", candidate], capture_output=True, text=True)
        if owner.returncode == 0:
            break
    else:
        return None
    # "package: path", or "package:arch: path", or "one, other: path" for a shared folder.
    package = owner.stdout.splitlines()[0].split(": ", 1)[0].split(",")[0].split(":")[0]
    version = subprocess.run(["dpkg-query", "-W", "-f=${Version}", package],
                             capture_output=True, text=True)
    return parse_release(version.stdout) if version.returncode == 0 else None
