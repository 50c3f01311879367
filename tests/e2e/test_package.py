"""The Debian package, as a user gets it: apt installs it, the menu entry starts the program, and
a purge takes every file of it away again.

This installs into the machine's own /usr, so it runs only where it may (as root, or with sudo
that asks no password, as in CI) and alone (ctest's RUN_SERIAL). It refuses to start where
velmora is already installed, or where any file the package would bring is already in place,
rather than replace or purge what is there.
"""

import configparser
import glob
import gzip
import os
import re
import shlex
import shutil
import subprocess
import tempfile
import unittest

import harness

DESKTOP = "/usr/share/applications/velmora.desktop"
PORTUGUESE_MANUAL = "/usr/share/man/pt_BR/man1/velmora.1.gz"
METAINFO = "/usr/share/metainfo/io.github.velmora.Velmora.metainfo.xml"


def privilege():
    """The prefix that runs a command as root, or None where nothing may."""
    if os.geteuid() == 0:
        return []
    if shutil.which("sudo") and subprocess.run(["sudo", "-n", "true"],
                                               capture_output=True).returncode == 0:
        return ["sudo", "-n"]
    return None


def run(command, what):
    result = subprocess.run(command, capture_output=True, text=True,
                            env={**os.environ, "DEBIAN_FRONTEND": "noninteractive"})
    if result.returncode != 0:
        raise AssertionError(f"{what} failed ({' '.join(command)}):\n{result.stdout}"
                             f"{result.stderr}")
    return result.stdout


def debian_release():
    """The number of the Debian release this machine runs (12, 13), or None elsewhere, as
    /etc/os-release tells it."""
    fields = {}
    try:
        with open("/etc/os-release", encoding="utf-8") as release:
            for line in release:
                name, _, value = line.strip().partition("=")
                fields[name] = value.strip('"')
    except FileNotFoundError:
        return None
    version = fields.get("VERSION_ID", "")
    return int(version) if fields.get("ID") == "debian" and version.isdigit() else None


def sorts_before(older, newer):
    return subprocess.run(["dpkg", "--compare-versions", older, "lt", newer]).returncode == 0


def package_state():
    """dpkg's status of velmora, "" when dpkg has never heard of it."""
    result = subprocess.run(["dpkg-query", "-W", "-f=${db:Status-Abbrev}", "velmora"],
                            capture_output=True, text=True)
    return result.stdout.strip() if result.returncode == 0 else ""


class PackageTest(harness.ProgramTestCase):
    """An Xvfb with openbox for each test; the program is the one the package installs."""

    session_per_test = True
    built_here = False

    @classmethod
    def setUpClass(cls):
        cls.root = privilege()
        if cls.root is None:
            raise unittest.SkipTest("installing a package needs root or sudo without a password")
        if package_state() not in ("", "un"):
            raise AssertionError(f"velmora is already on this machine (dpkg status "
                                 f"{package_state()!r}); this test installs and purges a package "
                                 "of its own, and will not replace or purge yours")
        build = os.environ.get("VELMORA_BUILD_DIR")
        if not build:
            raise AssertionError("VELMORA_BUILD_DIR is not set (ctest sets it)")
        cls.out = tempfile.mkdtemp(prefix="velmora-package-")
        cls.addClassCleanup(shutil.rmtree, cls.out, ignore_errors=True)
        run(["cpack", "-G", "DEB", "-B", cls.out, "--config",
             os.path.join(build, "CPackConfig.cmake")], "packing the build")
        debs = glob.glob(os.path.join(cls.out, "velmora_*_amd64.deb"))
        if len(debs) != 1:
            raise AssertionError(f"cpack made {debs or 'no package'} in {cls.out}")
        cls.deb = debs[0]
        super().setUpClass()

    def package_files(self):
        """Every path other than a directory that the package brings, from its own listing."""
        listing = run(["dpkg-deb", "--contents", self.deb], "listing the package")
        paths = []
        for line in listing.splitlines():
            mode, _, _, _, _, name = line.split(None, 5)
            if not mode.startswith("d"):
                paths.append(os.path.normpath("/" + name.split(" -> ")[0]))
        return paths

    def test_lintian_finds_no_error_or_warning(self):
        output = subprocess.run(["lintian", "--fail-on", "error,warning", self.deb],
                                capture_output=True, text=True)
        self.assertEqual(output.returncode, 0, f"lintian:\n{output.stdout}{output.stderr}")

    def test_version_names_the_release_and_upgrades_from_the_one_before(self):
        product = os.environ.get("VELMORA_VERSION")
        if not product:
            raise AssertionError("VELMORA_VERSION is not set (ctest sets it)")
        version = run(["dpkg-deb", "--field", self.deb, "Version"], "reading Version").strip()
        release = debian_release()
        if release is None:
            self.assertEqual(version, product, "the package's version off Debian's releases")
            return
        suffix = re.fullmatch(re.escape(product) + rf"\+deb{release}u([1-9][0-9]*)", version)
        self.assertIsNotNone(suffix, f"the package's version {version} on Debian {release} is "
                                     f"not {product}+deb{release}u<n>")
        build = int(suffix.group(1))
        major, minor, patch = (int(part) for part in product.split("."))
        # Older: the plain version, any build for the release before, a pre-release.
        for older in (product, f"{product}+deb{release - 1}u9", f"{product}~rc1"):
            with self.subTest(older=older):
                self.assertTrue(sorts_before(older, version), f"{older} sorts after {version}")
        # Newer: the next build for this release, the first for the next, the next versions.
        for newer in (f"{product}+deb{release}u{build + 1}", f"{product}+deb{release + 1}u1",
                      f"{major}.{minor}.{patch + 1}", f"{major}.{minor + 1}"):
            with self.subTest(newer=newer):
                self.assertTrue(sorts_before(version, newer), f"{newer} sorts before {version}")

    def test_holds_the_portuguese_manual_page_and_recommends_qts_translations(self):
        self.assertIn(PORTUGUESE_MANUAL, self.package_files())
        recommends = run(["dpkg-deb", "--field", self.deb, "Recommends"], "reading Recommends")
        self.assertIn("qt6-translations-l10n", [name.strip().split(" ")[0]
                                                for name in recommends.split(",")])

    def test_installs_starts_from_the_menu_and_purges_without_a_trace(self):
        in_place = [path for path in self.package_files() if os.path.lexists(path)]
        if in_place:
            self.fail(f"files of the package are already in place and would be replaced: "
                      f"{in_place}")

        # apt waits for the package lock, which apt on this machine may hold a moment.
        self.addCleanup(self.purge_if_installed)
        run([*self.root, "apt-get", "install", "-y", "-o", "DPkg::Lock::Timeout=300",
             self.deb], "apt-get install")
        self.assertEqual(package_state(), "ii", "dpkg's status of velmora after apt-get install")
        installed = run(["dpkg", "-L", "velmora"], "dpkg -L").split()

        self.check_menu_entry_starts_the_installed_program()
        for command in (["desktop-file-validate", DESKTOP],
                        ["appstreamcli", "validate", "--no-net", METAINFO]):
            run(command, f"{command[0]} on the installed file")
        self.assertIn(PORTUGUESE_MANUAL, installed)
        with gzip.open(PORTUGUESE_MANUAL, "rt", encoding="utf-8") as page:
            self.assertIn(".SH DESCRIÇÃO", page.read().splitlines())

        run([*self.root, "apt-get", "purge", "-y", "-o", "DPkg::Lock::Timeout=300", "velmora"],
            "apt-get purge")
        self.assertIn(package_state(), ("", "un"), "dpkg's status of velmora after the purge")
        left = []
        for path in installed:
            if not os.path.lexists(path):
                continue
            # A directory stays when other packages share it or hold something in it.
            shared = os.path.isdir(path) and not os.path.islink(path) and (
                os.listdir(path) or subprocess.run(["dpkg", "-S", path],
                                                   capture_output=True).returncode == 0)
            if not shared:
                left.append(path)
        self.assertEqual(left, [], "files of the package left after the purge")

    def check_menu_entry_starts_the_installed_program(self):
        entry = configparser.ConfigParser(interpolation=None)
        entry.optionxform = str
        entry.read(DESKTOP)
        # Field codes such as %f stand for what a launcher passes; there is none here.
        argv = [word for word in shlex.split(entry["Desktop Entry"]["Exec"])
                if not (len(word) == 2 and word.startswith("%"))]

        # A launcher's search path, so the program found is the one the package installed.
        program = harness.Program(self.session, argv, {"PATH": "/usr/bin:/bin"})
        self.addCleanup(program.stop)
        program.wait_for_window()
        self.assertEqual(os.readlink(f"/proc/{program.process.pid}/exe"), "/usr/bin/velmora",
                         f"the menu entry's Exec={' '.join(argv)} started another program")
        self.assertBoardShows(program, {}, "the installed program as first shown")

    def purge_if_installed(self):
        if package_state() not in ("", "un"):
            subprocess.run([*self.root, "apt-get", "purge", "-y", "-o",
                            "DPkg::Lock::Timeout=300", "velmora"], capture_output=True)


if __name__ == "__main__":
    unittest.main()
