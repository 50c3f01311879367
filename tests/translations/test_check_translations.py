"""The translations check, on small .ts files and sources made for each case: it must name every
kind of text that is not complete and current, and pass a file that is."""

import os
import shutil
import tempfile
import unittest

import check_translations

SOURCE = """\
const char* words[] = {QT_TRANSLATE_NOOP("Words", "Hello"), QT_TRANSLATE_NOOP("Words", "%1, %2")};
"""

# (what is wrong, source text, .ts messages as (source, translation element), expected problems)
CASES = [
    ("complete", SOURCE,
     [("Hello", "<translation>Olá</translation>"),
      ("%1, %2", "<translation>%1, %2</translation>")],
     []),
    ("unfinished", SOURCE,
     [("Hello", '<translation type="unfinished">Olá</translation>'),
      ("%1, %2", "<translation>%1, %2</translation>")],
     ['unfinished: Words "Hello"']),
    ("empty", SOURCE,
     [("Hello", "<translation></translation>"),
      ("%1, %2", "<translation>%1, %2</translation>")],
     ['untranslated: Words "Hello"']),
    ("a placeholder dropped", SOURCE,
     [("Hello", "<translation>Olá</translation>"),
      ("%1, %2", "<translation>%1</translation>")],
     ['placeholders differ: Words "%1, %2" is translated "%1"']),
    ("obsolete in the file", SOURCE,
     [("Hello", "<translation>Olá</translation>"),
      ("%1, %2", "<translation>%1, %2</translation>"),
      ("Bye", '<translation type="vanished">Tchau</translation>')],
     ['vanished: Words "Bye"']),
    ("new in the sources", SOURCE.replace('"Hello")', '"Hello"), QT_TRANSLATE_NOOP("Words", "New")'),
     [("Hello", "<translation>Olá</translation>"),
      ("%1, %2", "<translation>%1, %2</translation>")],
     ['new in the sources: Words "New"']),
    ("gone from the sources", SOURCE.replace('QT_TRANSLATE_NOOP("Words", "Hello"), ', ""),
     [("Hello", "<translation>Olá</translation>"),
      ("%1, %2", "<translation>%1, %2</translation>")],
     ['gone from the sources: Words "Hello"']),
]


def ts_file(entries):
    body = "".join(f"<message><source>{source}</source>{translation}</message>"
                   for source, translation in entries)
    return ('<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n'
            f'<TS version="2.1" language="pt_BR"><context><name>Words</name>{body}</context></TS>\n')


class CheckTranslationsTest(unittest.TestCase):
    def setUp(self):
        self.lupdate = os.environ.get("VELMORA_LUPDATE")
        if not self.lupdate:
            self.fail("VELMORA_LUPDATE is not set (ctest sets it)")
        self.dir = tempfile.mkdtemp(prefix="velmora-ts-test-")
        self.addCleanup(shutil.rmtree, self.dir, True)

    def test_each_kind_of_stale_text_is_named_and_a_complete_file_passes(self):
        for what, source, entries, expected in CASES:
            with self.subTest(what):
                source_path = os.path.join(self.dir, "Words.cpp")
                ts_path = os.path.join(self.dir, "pt_BR.ts")
                with open(source_path, "w", encoding="utf-8") as f:
                    f.write(source)
                with open(ts_path, "w", encoding="utf-8") as f:
                    f.write(ts_file(entries))
                with open(ts_path, "rb") as f:
                    before = f.read()
                problems = check_translations.check(self.lupdate, [ts_path], [source_path])
                self.assertEqual(problems, [f"pt_BR.ts: {problem}" for problem in expected])
                with open(ts_path, "rb") as f:
                    self.assertEqual(f.read(), before, "the check changed the file it checked")


if __name__ == "__main__":
    unittest.main()
