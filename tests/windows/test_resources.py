"""The Windows program's own resources, read back from the built executable as Windows reads
them: the version record and the icon group MAINICON."""

import os
import struct
import unittest

import pefile

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))

# Portuguese (Brazil), Windows code page 1252.
STRING_TABLE = "041604E4"
TRANSLATION = (0x0416, 1252)


def program_path():
    path = os.environ.get("VELMORA_EXE")
    if not path or not os.path.isfile(path):
        raise AssertionError(f"the Windows program is not built: {path!r} (set VELMORA_EXE)")
    return path


def version_numbers(most, least):
    return (most >> 16, most & 0xFFFF, least >> 16, least & 0xFFFF)


def icon_directory(data):
    """The entries of an icon file's or icon group's directory: (width, height, colours,
    bits per pixel, size, id or offset)."""
    reserved, kind, count = struct.unpack_from("<HHH", data)
    if (reserved, kind) != (0, 1):
        raise AssertionError(f"not an icon directory: reserved {reserved}, type {kind}")
    group = len(data) == 6 + 14 * count  # a group's entries are 14 bytes, a file's 16
    size = 14 if group else 16
    entries = []
    for i in range(count):
        fields = struct.unpack_from("<BBBBHHIH" if group else "<BBBBHHII", data, 6 + i * size)
        width, height, colours, _, _, bits, length, where = fields
        entries.append((width or 256, height or 256, colours, bits, length, where))
    return entries


class VersionRecordTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.pe = pefile.PE(program_path())

    @classmethod
    def tearDownClass(cls):
        cls.pe.close()

    def test_fixed_part_gives_file_and_product_version_0_1_1_1(self):
        fixed = self.pe.VS_FIXEDFILEINFO[0]
        self.assertEqual(version_numbers(fixed.FileVersionMS, fixed.FileVersionLS), (0, 1, 1, 1))
        self.assertEqual(version_numbers(fixed.ProductVersionMS, fixed.ProductVersionLS),
                         (0, 1, 1, 1))

    def test_one_string_table_for_portuguese_brazil_with_the_programs_fields(self):
        tables = [table for info in self.pe.FileInfo[0] if info.Key == b"StringFileInfo"
                  for table in info.StringTable]
        self.assertEqual([table.LangID.decode().upper() for table in tables], [STRING_TABLE])
        fields = {key.decode(): value.decode() for key, value in tables[0].entries.items()}
        for name, value in [("ProductName", "Velmora"), ("InternalName", "Velmora"),
                            ("Comments", "Velmora"), ("FileVersion", "0.1.1.1"),
                            ("ProductVersion", "1.0.0.0")]:
            self.assertEqual(fields.get(name), value, f"the string field {name}")
        for name in ("CompanyName", "FileDescription", "LegalCopyright"):
            self.assertTrue(fields.get(name, "").strip(), f"the string field {name} is empty")

    def test_translation_names_portuguese_brazil_and_code_page_1252(self):
        translations = [var.entry[b"Translation"] for info in self.pe.FileInfo[0]
                        if info.Key == b"VarFileInfo" for var in info.Var]
        self.assertEqual(len(translations), 1)
        language, code_page = (int(part, 16) for part in translations[0].split())
        self.assertEqual((language, code_page), TRANSLATION)


class IconGroupTest(unittest.TestCase):
    def resources(self, pe, kind):
        """name or id -> data of each resource of `kind` (first language)."""
        found = {}
        for entry in pe.DIRECTORY_ENTRY_RESOURCE.entries:
            if entry.id != kind:
                continue
            for named in entry.directory.entries:
                key = str(named.name) if named.name is not None else named.id
                language = named.directory.entries[0]
                found[key] = pe.get_data(language.data.struct.OffsetToData,
                                         language.data.struct.Size)
        return found

    def test_mainicon_holds_the_16_and_32_pixel_16_colour_pictures_of_the_icon_file(self):
        with open(os.path.join(REPO, "assets", "velmora.ico"), "rb") as file:
            icon_file = file.read()
        pe = pefile.PE(program_path())
        self.addCleanup(pe.close)
        groups = self.resources(pe, pefile.RESOURCE_TYPE["RT_GROUP_ICON"])
        self.assertIn("MAINICON", groups, f"icon groups: {sorted(map(str, groups))}")
        group = icon_directory(groups["MAINICON"])
        self.assertEqual([(w, h, c, b) for w, h, c, b, _, _ in group],
                         [(16, 16, 16, 4), (32, 32, 16, 4)])
        # Each picture is the icon file's own, byte for byte.
        icons = self.resources(pe, pefile.RESOURCE_TYPE["RT_ICON"])
        for (width, _, _, _, length, icon_id), (_, _, _, _, file_length, offset) in zip(
                group, icon_directory(icon_file)):
            self.assertEqual(icons[icon_id], icon_file[offset:offset + file_length],
                             f"the {width}-pixel picture")
            self.assertEqual(length, file_length)


if __name__ == "__main__":
    unittest.main()
