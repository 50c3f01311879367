"""Closing the window ends the program cleanly and leaves nothing behind."""

import os
import unittest

from harness import PROGRAM_WAIT, ProgramTestCase


def files_under(path):
    found = []
    for folder, _, names in os.walk(path):
        found += [os.path.relpath(os.path.join(folder, name), path) for name in names]
    return sorted(found)


class ClosingTest(ProgramTestCase):
    def close_and_check(self, program, how):
        code = program.wait_for_exit()
        self.assertIsNotNone(code, f"the program still runs {PROGRAM_WAIT} s after {how}")
        self.assertEqual(code, 0, f"exit code after {how}; stderr:\n{program.stderr()}")
        # Under the sanitizers a leak of ours would be reported here (tests/lsan.supp).
        self.assertNotIn("LeakSanitizer", program.stderr(), f"a leak after {how}")
        self.assertEqual(files_under(program.cwd), [], "files written to the working directory")
        # Fontconfig may refresh its own cache in a fresh home; that is not the program's doing.
        written = [name for name in files_under(program.home)
                   if not name.startswith(os.path.join(".cache", "fontconfig"))]
        self.assertEqual(written, [], "files written to the home directory")

    def test_alt_f4_ends_the_program_with_exit_code_0(self):
        program = self.start_and_show()
        program.key("alt+F4")
        self.close_and_check(program, "Alt+F4")

    def test_closing_after_marking_cards_ends_with_exit_code_0(self):
        program = self.start_and_show()
        program.click_button("Invert")
        for card in [(0, 0), (12, 3)]:
            program.click_card(*card)
        program.click_button("Again")
        program.key("alt+F4")
        self.close_and_check(program, "marking cards, Again and Alt+F4")


if __name__ == "__main__":
    unittest.main()
