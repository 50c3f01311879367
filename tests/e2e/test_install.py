"""`cmake --install` puts the program and its desktop integration where desktops look for them."""

import configparser
import os
import shutil
import struct
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

METAINFO = "io.github.velmora.Velmora.metainfo.xml"


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        raise AssertionError(f"{path} is not a PNG file")
    return struct.unpack(">II", head[16:24])


class InstallTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        build = os.environ.get("VELMORA_BUILD_DIR")
        if not build:
            raise AssertionError("VELMORA_BUILD_DIR is not set (ctest sets it)")
        cls.prefix = tempfile.mkdtemp(prefix="velmora-install-")
        result = subprocess.run(["cmake", "--install", build, "--prefix", cls.prefix],
                                capture_output=True, text=True)
        if result.returncode != 0:
            shutil.rmtree(cls.prefix, ignore_errors=True)
            raise AssertionError(f"cmake --install failed:\n{result.stdout}\n{result.stderr}")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.prefix, ignore_errors=True)

    def installed(self, *parts):
        path = os.path.join(self.prefix, *parts)
        if not os.path.isfile(path):
            self.fail(f"cmake --install put no {os.path.join(*parts)} under the prefix")
        return path

    def validate(self, command, path):
        result = subprocess.run([*command, path], capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, f"{command[0]} rejects {os.path.basename(path)}:\n"
                                               f"{result.stdout}{result.stderr}")

    def test_program_is_installed_and_executable(self):
        if not os.access(self.installed("bin", "velmora"), os.X_OK):
            self.fail("bin/velmora is installed without execute permission")

    def test_menu_entry_is_valid_and_starts_the_installed_program(self):
        path = self.installed("share", "applications", "velmora.desktop")
        self.validate(["desktop-file-validate"], path)
        entry = configparser.ConfigParser(interpolation=None)
        entry.optionxform = str
        entry.read(path)
        section = entry["Desktop Entry"]
        for key, value in [("Name", "Velmora"), ("Exec", "velmora"), ("Icon", "velmora"),
                           ("Categories", "Game;CardGame;"), ("Type", "Application")]:
            self.assertEqual(section.get(key), value, f"{key} in velmora.desktop")
        self.installed("bin", section["Exec"].split()[0])

    def test_metainfo_is_valid_and_names_this_version_and_the_menu_entry(self):
        path = self.installed("share", "metainfo", METAINFO)
        self.validate(["appstreamcli", "validate", "--no-net"], path)
        root = ElementTree.parse(path).getroot()
        self.assertEqual(root.findtext("id") + ".metainfo.xml", METAINFO,
                         "the metainfo file is not named after its component id")
        self.assertEqual(root.findtext("name"), "Velmora")
        versions = [release.get("version") for release in root.iter("release")]
        self.assertEqual(versions[:1], [os.environ.get("VELMORA_VERSION", "1.0.0")],
                         "newest release in the metainfo against the product version")
        launchable = root.findtext("launchable")
        self.installed("share", "applications", launchable)

    def test_icon_is_installed_in_every_theme_size(self):
        for size in (16, 32, 48, 64, 128, 256):
            with self.subTest(size=size):
                path = self.installed("share", "icons", "hicolor", f"{size}x{size}", "apps",
                                      "velmora.png")
                self.assertEqual(png_size(path), (size, size), f"size of the {size} px icon")


if __name__ == "__main__":
    unittest.main()
