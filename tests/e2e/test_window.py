"""The window as it first appears: place, size, title, icon and the board's pixels."""

import re
import unittest

from harness import LAYOUTS, OUTER_CORNER, ProgramTestCase

CLIENT_SIZE = LAYOUTS["start"]["client"]
STORED_OUTER_SIZE = (551, 243)


class FirstShowTest(ProgramTestCase):
    def test_window_is_first_shown_at_its_place_already_laid_out(self):
        program = self.start_program()
        window = program.wait_for_window()
        log = self.settled_events()

        client = window.geometry()
        frame_id = window.frame_id()
        frame = window.geometry(frame_id)
        self.assertEqual(client[2:], CLIENT_SIZE, "client size once the window has settled")
        self.assertEqual(frame[:2], OUTER_CORNER,
                         f"outer top-left corner once settled (client at {client[:2]})")
        extra_width, extra_height = frame[2] - client[2], frame[3] - client[3]

        # Replay what the window manager's frame went through: its geometry when first mapped and
        # every change after that must already be the final one.
        history = [event for event in log if event["window"] == frame_id]
        maps = [i for i, event in enumerate(history) if event["type"] == "map"]
        self.assertTrue(maps, f"no map of the frame {frame_id:#x} was seen; log: {log}")
        self.assertEqual(len(maps), 1, f"the frame was mapped {len(maps)} times: {history}")
        self.assertNotIn("unmap", [event["type"] for event in history[maps[0]:]],
                         "the window was hidden again after it was first shown")
        shapes = [event for event in history[:maps[0]] if "width" in event][-1:]
        shapes += [event for event in history[maps[0]:] if "width" in event]
        self.assertTrue(shapes, "no geometry of the frame was seen")

        def described(event):
            outer = (event["width"] + 2 * event["border"], event["height"] + 2 * event["border"])
            inner = (outer[0] - extra_width, outer[1] - extra_height)
            return (event["x"], event["y"]), outer, inner

        seen = [described(event) for event in shapes]
        story = "; ".join(f"outer corner {pos}, outer size {outer}, client {inner}"
                          for pos, outer, inner in seen)
        for pos, outer, inner in seen:
            self.assertNotIn(STORED_OUTER_SIZE, (outer, inner),
                             f"the window was shown at the stored outer size 551 x 243: {story}")
        self.assertEqual(seen[0], seen[-1], f"the window moved or resized after it was first "
                                            f"shown: {story}")
        self.assertEqual(seen[0][0], OUTER_CORNER, f"first shown at: {story}")
        self.assertEqual(seen[0][2], CLIENT_SIZE, f"first shown with: {story}")

        mapped_bare = [event for event in log
                       if event["type"] == "map" and event["window"] == window.id]
        self.assertFalse(mapped_bare, "the window was shown before the window manager framed it")

    def test_title_reads_velmora(self):
        program = self.start_and_show()
        for name in ("_NET_WM_NAME", "WM_NAME"):
            with self.subTest(property=name):
                value = program.property(name)
                self.assertRegex(value, r'= "Velmora"$', f"window title property {name}")

    def test_window_carries_the_16_and_32_pixel_application_icon(self):
        program = self.start_and_show()
        icons = program.property("_NET_WM_ICON")
        sizes = {(int(w), int(h)) for w, h in re.findall(r"Icon \((\d+) x (\d+)\)", icons)}
        if not {(16, 16), (32, 32)} <= sizes:
            self.fail(f"the window's icon (_NET_WM_ICON) comes in the sizes {sorted(sizes)}, "
                      "without 16 x 16 and 32 x 32")

    def test_board_shows_the_suit_rows_of_the_card_sheet(self):
        program = self.start_and_show()
        self.assertBoardShows(program, {}, "right after start")


if __name__ == "__main__":
    unittest.main()
