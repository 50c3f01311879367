"""The desktops' expectations (expectations.py) without any desktop: the release a session reads
from Debian's package database, and that every desktop's expectations are ones the harness can
carry out, at each release the tests meet."""

import os
import stat
import tempfile
import textwrap
import unittest
from unittest import mock

import desktops
import expectations
from expectations import CLOSE_BY_KEYS, FRAME_AROUND, FRAME_CLIENT_ONLY, SHOWN_WHERE_PLACED

# The releases of the desktops' programs on Debian 12 and on Debian 13.
RELEASES = {
    "Debian 12": {"mutter": (43, 8), "kwin": (5, 27, 5), "weston": (10, 0, 1)},
    "Debian 13": {"mutter": (48, 4), "kwin": (6, 3, 6), "weston": (14, 0, 2)},
}


class ReleaseTest(unittest.TestCase):
    def test_the_release_is_the_upstream_part_of_a_debian_version(self):
        for version, release in [
                ("43.8-0+deb12u1", (43, 8)),
                ("4:5.27.5-3", (5, 27, 5)),  # an epoch is no part of the release
                ("4:6.3.6-1", (6, 3, 6)),
                ("2:24.1.6-1", (24, 1, 6)),
                ("10.0.1-1", (10, 0, 1)),
                ("14.0.2-1\n", (14, 0, 2)),
                ("3.6.1-10", (3, 6, 1)),
                ("", None),
                ("unknown", None)]:
            with self.subTest(version=version):
                self.assertEqual(expectations.parse_release(version), release)

    def test_releases_compare_by_number(self):
        self.assertLess(expectations.parse_release("9.1-1"),
                        expectations.parse_release("10.0-1"))
        self.assertLess(expectations.parse_release("5.27.11-1"),
                        expectations.parse_release("6.0-1"))


class InstalledReleaseTest(unittest.TestCase):
    """installed_release against a dpkg-query that answers as dpkg does, on a PATH of its own."""

    def setUp(self):
        folder = tempfile.TemporaryDirectory(prefix="velmora-dpkg-")
        self.addCleanup(folder.cleanup)
        self.bin = os.path.join(folder.name, "usr", "bin")
        os.makedirs(self.bin)
        # /bin a link to /usr/bin, as on Debian: a package names its files under /usr.
        os.symlink(os.path.join("usr", "bin"), os.path.join(folder.name, "bin"))
        self.linked_bin = os.path.join(folder.name, "bin")
        self._executable("tool", "#!/bin/sh\n")

    def _executable(self, name, text):
        path = os.path.join(self.bin, name)
        with open(path, "w", encoding="utf-8") as file:
            file.write(text)
        os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)

    def _dpkg_query(self, owner_line, version):
        """A dpkg-query that says `owner_line` of the tool under /usr/bin alone, and `version`
        of the package named first in it."""
        real = os.path.join(os.path.realpath(self.bin), "tool")
        self._executable("dpkg-query", textwrap.dedent(f"""\
            #!/bin/sh
            if [ "$1" = -S ]; then
              [ "$2" = "{real}" ] || {{ echo "no path found matching $2" >&2; exit 1; }}
              echo "{owner_line.format(path=real)}"
            elif [ "$1" = -W ] && [ "$3" = "{owner_line.split(':')[0].split(',')[0]}" ]; then
              printf '%s' "{version}"
            else
              exit 1
            fi
            """))

    def test_the_release_of_the_package_that_installed_the_program(self):
        for owner_line, version, release in [
                ("tool-pkg: {path}", "4:5.27.5-3", (5, 27, 5)),
                ("tool-pkg:amd64: {path}", "43.8-0+deb12u1", (43, 8)),
                ("tool-pkg, other-pkg: {path}", "14.0.2-1", (14, 0, 2))]:
            for path in (self.bin, self.linked_bin):
                with self.subTest(owner_line=owner_line, path=path), \
                        mock.patch.dict(os.environ, {"PATH": f"{path}:{self.bin}"}):
                    self._dpkg_query(owner_line, version)
                    self.assertEqual(expectations.installed_release("tool"), release)

    def test_none_where_the_program_or_its_package_is_unknown(self):
        self._dpkg_query("tool-pkg: {path}", "1.0-1")
        with mock.patch.dict(os.environ, {"PATH": self.bin}):
            self.assertIsNone(expectations.installed_release("missing-tool"))
        self._executable("dpkg-query", "#!/bin/sh\necho 'no path found' >&2\nexit 1\n")
        with mock.patch.dict(os.environ, {"PATH": self.bin}):
            self.assertIsNone(expectations.installed_release("tool"))


class DesktopExpectationsTest(unittest.TestCase):
    """Every desktop's expectations, at each release, ask only what the harness can do there."""

    def each(self):
        for release_name, releases in RELEASES.items():
            for name, make in desktops.DESKTOPS.items():
                session = make()
                # An X11 window manager's expectations need no release at all.
                release = releases.get(session.family) if session.nested else None
                expect = expectations.expectations(session.family, release,
                                                   nested=session.nested, native=session.native,
                                                   flat=session.flat)
                yield f"{name} on {release_name}", session, expect

    def test_the_frame_is_read_where_the_program_s_window_can_be_read(self):
        for name, session, expect in self.each():
            with self.subTest(name):
                self.assertTrue(expect.frame_from_x11 or expect.frame_from_pixels,
                                "nothing reads the frame")
                self.assertEqual(expect.frame_from_pixels, session.flat,
                                 "the frame is read from pixels exactly over a flat desktop")
                if session.native:
                    # No X11 window: no extents, no frame window, no pixels of its own, no
                    # place of its own choosing, no _NET_CLOSE_WINDOW to send.
                    self.assertFalse(expect.frame_from_x11 or expect.pixels_from_window or
                                     expect.program_places)
                    self.assertEqual(expect.close_by, CLOSE_BY_KEYS)
                self.assertTrue(expect.first_frame_windows)
                self.assertLessEqual(set(expect.first_frame_windows),
                                     {FRAME_AROUND, FRAME_CLIENT_ONLY})
                if FRAME_CLIENT_ONLY in expect.first_frame_windows:
                    self.assertTrue(expect.frame_from_pixels,
                                    "a title bar outside every X window shows only in pixels")

    def test_what_tells_the_window_is_shown_can_be_read_there(self):
        for name, session, expect in self.each():
            with self.subTest(name):
                if expect.shown == SHOWN_WHERE_PLACED:
                    self.assertTrue(session.flat and not session.native,
                                    "the screen's place and the X11 window's are both read")
                if expect.pixels_from_window:
                    self.assertFalse(session.native)

    def test_a_drag_may_trail_only_by_what_the_compositor_missed(self):
        untaken = (16, 12)
        for name, session, expect in self.each():
            with self.subTest(name):
                trails = expect.drag_trails(untaken)
                self.assertIn((0, 0), trails, "a window that keeps the pressed point")
                self.assertLessEqual(trails, {(0, 0), untaken})
                if untaken in trails:
                    self.assertTrue(expect.compositor_moves,
                                    "only a compositor's move misses a step")
                self.assertEqual(expect.drag_trails((0, 0)), {(0, 0)})

    def test_a_release_dependent_desktop_of_unknown_release_says_so(self):
        with self.assertRaisesRegex(AssertionError, "which release of kwin"):
            expectations.expectations("kwin", None, nested=True, native=False, flat=True)

    def test_the_frame_window_of_kwin_s_xwayland_windows_follows_its_release(self):
        # KWin 6 composites the title bar outside the frame window, KWin 5 draws it there.
        shapes = {name: expectations.expectations("kwin", releases["kwin"], nested=True,
                                                  native=False, flat=True).first_frame_windows
                  for name, releases in RELEASES.items()}
        self.assertEqual(shapes, {"Debian 12": (FRAME_AROUND,), "Debian 13": (FRAME_CLIENT_ONLY,)})


if __name__ == "__main__":
    unittest.main()
