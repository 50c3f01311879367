"""`cmake --install` puts the program and its desktop integration where desktops look for them."""

import configparser
import gzip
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

    def test_menu_entry_and_metainfo_speak_brazilian_portuguese_and_keep_the_name(self):
        entry = configparser.ConfigParser(interpolation=None)
        entry.optionxform = str
        entry.read(self.installed("share", "applications", "velmora.desktop"), encoding="utf-8")
        section = entry["Desktop Entry"]
        self.assertEqual(section.get("Comment[pt_BR]"),
                         "Marque as cartas de um baralho viradas para cima, para baixo ou invertidas")
        self.assertEqual(section.get("GenericName[pt_BR]"), "Tabuleiro de cartas")
        self.assertNotIn("Name[pt_BR]", section, "the program's name is the same in every language")

        lang = "{http://www.w3.org/XML/1998/namespace}lang"
        root = ElementTree.parse(self.installed("share", "metainfo", METAINFO)).getroot()
        summaries = {element.get(lang): element.text for element in root.iter("summary")}
        self.assertEqual(set(summaries), {None, "pt-BR"})
        self.assertTrue(summaries["pt-BR"].startswith("Marque as cartas"), summaries["pt-BR"])
        paragraphs = [element for element in root.find("description").iter("p")]
        by_language = {None: 0, "pt-BR": 0}
        for paragraph in paragraphs:
            by_language[paragraph.get(lang)] += 1
        self.assertEqual(by_language, {None: 2, "pt-BR": 2}, "every paragraph is translated")

    def test_manual_page_is_installed_in_english_and_in_brazilian_portuguese(self):
        for folder, heading in [("man1", ".SH DESCRIPTION"),
                                (os.path.join("pt_BR", "man1"), ".SH DESCRIÇÃO")]:
            with self.subTest(folder=folder):
                path = self.installed("share", "man", folder, "velmora.1.gz")
                with gzip.open(path, "rt", encoding="utf-8") as page:
                    self.assertIn(heading, page.read().splitlines())

    def test_icon_is_installed_in_every_theme_size(self):
        for size in (16, 32, 48, 64, 128, 256):
            with self.subTest(size=size):
                path = self.installed("share", "icons", "hicolor", f"{size}x{size}", "apps",
                                      "velmora.png")
                self.assertEqual(png_size(path), (size, size), f"size of the {size} px icon")


if __name__ == "__main__":
    unittest.main()
