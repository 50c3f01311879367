"""Closing the window ends the program cleanly and leaves nothing behind."""

import os
import unittest

from harness import PIXEL_WAIT, PROGRAM_WAIT, ProgramTestCase, processes, screen_point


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
        program.close_by_keys()
        self.close_and_check(program, "Alt+F4")

    def test_closing_after_marking_cards_ends_with_exit_code_0(self):
        program = self.start_and_show()
        program.click_button("Invert")
        for card in [(0, 0), (12, 3)]:
            program.click_card(*card)
        program.click_button("Again")
        program.close_by_keys()
        self.close_and_check(program, "marking cards, Again and Alt+F4")

    def drag_by(self, program, dx, dy):
        """Drags the backdrop by (dx, dy) in three steps and waits until the window followed.
        The pointer's steps are screen positions: client positions would move with the window."""
        before = program.window.geometry()[:2]
        sx, sy = screen_point(before)
        program.xdotool("mousemove", str(sx), str(sy), "mousedown", "1")
        for step in range(1, 4):
            program.xdotool("mousemove", str(sx + dx * step // 3), str(sy + dy * step // 3))
        program.xdotool("mouseup", "1")
        want = (before[0] + dx, before[1] + dy)
        moved = processes.wait_until(lambda: program.window.geometry()[:2] == want, PIXEL_WAIT,
                                    interval=0.02)
        self.assertTrue(moved, f"the drag left the window at {program.window.geometry()[:2]}, "
                               f"not {want}")

    # Every feature once, so that the sanitized program reaches all of its code before it
    # ends: whatever of ours it leaked would be reported at exit.
    def test_closing_after_every_feature_ends_with_exit_code_0(self):
        program = self.start_and_show()
        program.click_button("Invert")
        program.click_card(3, 1)
        self.drag_by(program, 30, 20)
        program.switch_view()
        program.click_card(7, 2)
        self.drag_by(program, -25, 15)
        program.click_button("Turn")
        program.click_card(12, 0)
        program.switch_view()
        program.click_button("Again")
        program.close_by_keys()
        self.close_and_check(program, "marking, dragging and switching views, then Alt+F4")


if __name__ == "__main__":
    unittest.main()
