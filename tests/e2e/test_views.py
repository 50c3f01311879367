"""The compact strip and the full view, and moving the window by its background, on a real window
manager (VELMORA_WM, openbox by default): geometry from xwininfo, input from xdotool, pixels from
the screen."""

import unittest

from cardsheet import BOARD_HEIGHT, BOARD_WIDTH, INVERT, TURN
from harness import (BACKDROP_POINT, BOARD_ORIGIN, BUTTON_LEFT, BUTTON_WIDTH, LAYOUTS,
                     OUTER_CORNER, PIXEL_WAIT, ProgramTestCase, processes, screen_point)


class ViewTestCase(ProgramTestCase):
    def outer(self, program):
        """(x, y, width, height) of the window with whatever frame the window manager gives it."""
        return program.window.geometry(program.window.frame_id())

    def assertOuterCorner(self, program, corner, what):
        self.wait_for(lambda: self.outer(program)[:2] == corner, what,
                      lambda: f"the outer corner is {self.outer(program)[:2]}, not {corner}")

    def assertMappedAndFramed(self, program, framed, what):
        client, outer = program.window.geometry(), self.outer(program)
        if framed:
            self.assertGreater(outer[3], client[3], f"{what}: no caption bar above the client area "
                                                    f"(client {client}, outer {outer})")
        else:
            self.assertEqual(outer, client, f"{what}: the window manager still frames the window")
        state = program.property("WM_STATE")
        self.assertIn("Normal", state, f"{what}: the window is not in the normal state: {state}")


class ViewSwitchTest(ViewTestCase):
    def test_switch_keeps_the_outer_corner_and_gives_each_view_its_frame_and_size(self):
        program = self.start_and_show()
        self.assertOuterCorner(program, OUTER_CORNER, "as first shown")
        self.x.events()
        frame = program.window.frame_id()
        for view in ["compact", "full", "compact", "full"]:
            program.switch_view()
            self.assertEqual(program.view, view)
            what = f"switched to the {view} view"
            self.assertOuterCorner(program, OUTER_CORNER, what)
            self.assertEqual(program.window.geometry()[2:], LAYOUTS[view]["client"], what)
            self.assertMappedAndFramed(program, view == "full", what)
        unmapped = [e for e in self.x.events() if e["type"] == "unmap" and e["window"] == frame]
        self.assertFalse(unmapped, "the window was withdrawn during a switch")

    def test_marks_show_in_both_views_and_survive_ten_switches(self):
        program = self.start_and_show()
        marks = {}
        program.click_card(2, 1)
        marks[(2, 1)] = TURN
        program.click_button("Invert")
        program.click_card(11, 3)
        marks[(11, 3)] = INVERT
        for step in range(10):
            program.switch_view()
            self.assertBoardShows(program, marks, f"after switch {step + 1} to {program.view}")
            # A mark made in this view, in the mode still chosen: Invert.
            card = (step, step % 4)
            program.click_card(*card)
            marks[card] = INVERT
            self.assertBoardShows(program, marks, f"after marking {card} in the {program.view} view")
        program.click_button("Again")
        self.assertBoardShows(program, {}, f"after Again in the {program.view} view")

    def test_keyboard_reaches_the_view_button_and_switches(self):
        program = self.start_and_show()
        # The focus starts on "Invert"; the view button comes fifth in the Tab order.
        program.key("Tab", "Tab", "Tab", "Tab", "space")
        program.view = "compact"
        program.wait_for_client_size(LAYOUTS["compact"]["client"], "Tab x 4, then Space")
        program.key("Return")
        program.view = "full"
        program.wait_for_client_size(LAYOUTS["full"]["client"], "then Enter on the view button")


class DragTest(ViewTestCase):
    def drag(self, program, moves, start=BACKDROP_POINT, burst=False):
        """Presses on the backdrop, moves the pointer by each displacement in turn, with no pause,
        and releases; returns the pointer's total displacement. Unless `burst`, the release comes
        once the window has followed, as a hand lets go; a burst releases at once."""
        cx, cy = program.window.client_origin()
        before = self.outer(program)[:2]
        x, y = screen_point((cx, cy), start)
        args = ["mousemove", str(x), str(y), "mousedown", "1"]
        for dx, dy in moves:
            x, y = x + dx, y + dy
            args += ["mousemove", str(x), str(y)]
        moved = x - cx - start[0], y - cy - start[1]
        if burst:
            program.xdotool(*args, "mouseup", "1")
            return moved
        program.xdotool(*args)
        processes.wait_until(lambda: self.outer(program)[:2] == (before[0] + moved[0],
                                                                before[1] + moved[1]),
                            PIXEL_WAIT)
        program.xdotool("mouseup", "1")
        return moved

    def assertFollowed(self, program, before, moved, what, start=BACKDROP_POINT):
        """The window moved by the pointer's displacement and the pressed point is under it."""
        want = (before[0] + moved[0], before[1] + moved[1])
        self.assertOuterCorner(program, want, what)
        self.assertEqual(screen_point(program.window.client_origin(), start), program.pointer(),
                         f"{what}: the pressed point is not under the pointer")

    def test_compact_strip_follows_a_slow_and_a_fast_drag(self):
        program = self.start_and_show()
        program.switch_view()
        before = self.outer(program)[:2]
        moved = self.drag(program, [(3, 2)] * 20 + [(-1, 4)] * 10)
        self.assertFollowed(program, before, moved, "a drag of 30 moves")

        before = self.outer(program)[:2]
        moved = self.drag(program, [(1, 0), (0, 1), (2, -1), (-1, 1)] * 60, burst=True)
        self.assertFollowed(program, before, moved, "a burst of 240 moves with no pause")
        self.assertBoardShows(program, {}, "after the drags")

    def test_drag_right_after_a_switch_and_after_a_caption_move(self):
        program = self.start_and_show()
        program.switch_view()
        moved = self.drag(program, [(5, 5)] * 8)
        self.assertFollowed(program, OUTER_CORNER, moved, "a drag right after the switch")

        program.switch_view()
        corner = self.outer(program)[:2]
        # The user moves the full window by its caption bar.
        frame_x, frame_y = corner
        title = (frame_x + 200, frame_y + (program.window.geometry()[1] - frame_y) // 2)
        # Step by step, as a hand moves, until the window manager has taken up the move.
        program.xdotool("mousemove", str(title[0]), str(title[1]), "mousedown", "1")
        for step in range(1, 61):
            program.xdotool("mousemove", str(title[0] + 3 * step), str(title[1] + 2 * step))
            if self.outer(program)[:2] != corner:
                break
        program.xdotool("mouseup", "1")
        self.assertNotEqual(self.outer(program)[:2], corner, "the caption drag moved nothing")
        self.wait_for(self.x.pointer_free, "a caption drag",
                      lambda: "the window manager never let the pointer go")
        before = self.outer(program)[:2]
        moved = self.drag(program, [(-4, 3)] * 12)
        self.assertFollowed(program, before, moved, "a background drag after a caption move")

    def test_after_a_drag_past_the_screen_edge_the_next_drag_follows_from_where_it_stands(self):
        program = self.start_and_show()
        program.switch_view()
        # To the screen's top-left corner: the press point goes there, so the window's top-left
        # part leaves the screen. The window may follow, or the window manager may keep the
        # window on the screen; either way the program must know where it stands.
        x, y = screen_point(program.window.client_origin())
        steps = []
        for step in range(1, 21):
            steps += ["mousemove", str(x * (20 - step) // 20), str(y * (20 - step) // 20)]
        program.xdotool("mousemove", str(x), str(y), "mousedown", "1", *steps, "mouseup", "1")
        self.wait_for(self.x.pointer_free, "the drag off the screen", lambda: "pointer grabbed")
        before = self.outer(program)[:2]
        moved = self.drag(program, [(30, 20)] * 10)
        self.assertFollowed(program, before, moved, "a drag from where the window stands")

    def test_drag_across_the_board_and_buttons_marks_and_clicks_nothing(self):
        program = self.start_and_show()
        before = self.outer(program)[:2]
        # From the backdrop over the board, then back over the buttons, released there.
        moved = self.drag(program, [(20, 5)] * 10 + [(-30, 2)] * 12)
        self.assertFollowed(program, before, moved, "a drag across the board and the buttons")
        program.click_card(7, 1)  # still in the Turn mode: no button was clicked
        self.assertBoardShows(program, {(7, 1): TURN}, "after the drag, a click on (7, 1)")

    def test_right_press_drags_nothing(self):
        program = self.start_and_show()
        before = self.outer(program)[:2]
        x, y = screen_point(program.window.client_origin())
        program.xdotool("mousemove", str(x), str(y), "mousedown", "3",
                        "mousemove", str(x + 1), str(y + 110), "mouseup", "3")
        program.click_card(0, 0)  # a later event, so the moves have all been handled
        self.assertBoardShows(program, {(0, 0): TURN}, "after a right drag and a click")
        self.assertEqual(self.outer(program)[:2], before, "a right-button drag moved the window")


def covered(x, y):
    """Whether the board or a button lies above the backdrop at client point (x, y), as laid out
    at start-up."""
    layout = LAYOUTS["start"]
    left, top = BOARD_ORIGIN
    if left <= x < left + BOARD_WIDTH and top <= y < top + BOARD_HEIGHT:
        return True
    return BUTTON_LEFT <= x < BUTTON_LEFT + BUTTON_WIDTH and any(
        top <= y < top + layout["button_height"] for top in layout["buttons"].values())


class ResizeTest(ViewTestCase):
    def test_backdrop_outline_follows_the_edges_of_a_resized_window(self):
        program = self.start_and_show()
        # Larger, smaller but still larger than the board, smaller than the board.
        for size in [(700, 300), (600, 230), (300, 120)]:
            program.xdotool("windowsize", str(program.window.id), *map(str, size))
            program.wait_for_client_size(size, f"resized to {size}")
            width, height = size
            edge = [(width - 1, y) for y in range(height)] + [(x, height - 1) for x in range(width)]
            edge = [point for point in edge if not covered(*point)]
            inside = (BACKDROP_POINT[0], height - 2)  # between the buttons and the board

            def outlined():
                cx, cy = program.window.client_origin()
                right = self.x.grab(cx + width - 1, cy, 1, height)
                bottom = self.x.grab(cx, cy + height - 1, width, 1)
                pixels = {}
                for y in range(height):
                    pixels[(width - 1, y)] = right[y * 3:y * 3 + 3]
                for x in range(width):
                    pixels[(x, height - 1)] = bottom[x * 3:x * 3 + 3]
                olive = self.x.grab(cx + inside[0], cy + inside[1], 1, 1)
                return all(pixels[p] == bytes(3) for p in edge) and olive == bytes([128, 128, 0])

            self.wait_for(outlined, f"resized to {size}",
                          lambda: "the black line does not run along the new right and bottom "
                                  "edges, or the backdrop is not olive inside")


if __name__ == "__main__":
    unittest.main()
