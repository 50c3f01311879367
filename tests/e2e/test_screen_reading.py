"""How the harness reads the program's window from pixels alone, on small made-up screens: the
client area found by its olive backdrop (sessions.find_client_area), and what counts as the flat
desktop or a shadow on it (desktops.desktop_or_shadow)."""

import unittest

import desktops
import sessions

GREY = b"\x60\x60\x60"
BLACK = b"\x00\x00\x00"


def screen(width, height, pixels, background=GREY):
    """A packed RGB screen of `background` with the {(x, y): rgb} pixels on it."""
    rgb = bytearray(background * (width * height))
    for (x, y), pixel in pixels.items():
        rgb[(y * width + x) * 3:(y * width + x + 1) * 3] = pixel
    return bytes(rgb)


def client_area(x, y, width, height):
    """The pixels of a client area: a one-pixel black outline around the olive backdrop."""
    return {(column, row): BLACK if row in (y, y + height - 1) or column in (x, x + width - 1)
            else sessions.OLIVE
            for row in range(y, y + height) for column in range(x, x + width)}


class FindClientAreaTest(unittest.TestCase):
    WIDTH, HEIGHT = 14, 8

    def test_the_client_area_is_the_olive_and_its_outline(self):
        area = client_area(3, 2, 6, 4)
        # Bytes that spell olive across two pixels are no olive pixel: a pixel ending in
        # 80 80 before one that begins with 00.
        straddling_before = {(0, 3): b"\x01\x80\x80", (1, 3): b"\x00\x05\x05"}
        straddling_after = {(11, 3): b"\x07\x80\x80", (12, 3): b"\x00\x01\x01"}
        straddling_below = {(5, 7): b"\x02\x80\x80", (6, 7): b"\x00\x09\x09"}
        for what, pixels in [
                ("alone", area),
                ("beside colours that spell olive across pixels, left of it",
                 {**area, **straddling_before}),
                ("right of it", {**area, **straddling_after}),
                ("in a row of its own", {**area, **straddling_below})]:
            with self.subTest(what):
                self.assertEqual(sessions.find_client_area(
                    screen(self.WIDTH, self.HEIGHT, pixels), self.WIDTH, self.HEIGHT),
                    (3, 2, 6, 4))

    def test_at_the_screen_s_edges(self):
        self.assertEqual(sessions.find_client_area(
            screen(6, 4, client_area(0, 0, 6, 4)), 6, 4), (0, 0, 6, 4))

    def test_none_without_olive(self):
        spelled = {(2, 2): b"\x01\x80\x80", (3, 2): b"\x00\x02\x02"}
        for what, pixels in [("no window", {}), ("olive spelled across pixels", spelled)]:
            with self.subTest(what):
                self.assertIsNone(sessions.find_client_area(
                    screen(self.WIDTH, self.HEIGHT, pixels), self.WIDTH, self.HEIGHT))


class DesktopOrShadowTest(unittest.TestCase):
    def test_the_desktop_and_a_shadow_on_it_but_nothing_else(self):
        colour = desktops.DESKTOP_COLOUR
        for pixel, wanted in [
                (colour, True),
                (bytes([colour[0] // 2, 0, colour[2] // 2]), True),  # a shadow at most half dark
                (bytes([colour[0] // 2 - 1, 0, colour[2] // 2 - 1]), False),  # darker: a band
                (BLACK, False),
                (sessions.OLIVE, False),
                (GREY, False),
                (bytes([colour[0], 1, colour[2]]), False),
                (bytes([colour[0], 0, colour[2] - 1]), False)]:
            with self.subTest(pixel=pixel.hex()):
                self.assertEqual(desktops.desktop_or_shadow(pixel), wanted)


if __name__ == "__main__":
    unittest.main()
