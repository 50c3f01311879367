"""The card sheet as the tests see it, and the board the program should show for a set of marks.

The sheet is read straight from assets/cards.bmp with a small BMP reader of our own (uncompressed
1, 4, 8, 24 and 32 bits per pixel, bottom-up or top-down), so the expected pixels never come from
the code under test.
"""

import struct

CARD_WIDTH, CARD_HEIGHT = 36, 49
COLUMNS, ROWS = 13, 4
BOARD_WIDTH, BOARD_HEIGHT = COLUMNS * CARD_WIDTH, ROWS * CARD_HEIGHT  # 468 x 196
BACK_CELL = (9, 4)  # the red card back, in the extras row
COMPACT_CARD_HEIGHT = 20  # the compact view shows the top strip of every card

SHOW, TURN, INVERT = "show", "turn", "invert"


class Image:
    """Packed RGB pixels, row by row."""

    def __init__(self, width, height, rgb):
        if len(rgb) != width * height * 3:
            raise ValueError(f"{len(rgb)} bytes do not make a {width} x {height} RGB image")
        self.width, self.height, self.rgb = width, height, bytearray(rgb)

    def pixel(self, x, y):
        at = (y * self.width + x) * 3
        return tuple(self.rgb[at:at + 3])

    def crop(self, x, y, width, height):
        rows = (self.rgb[((y + r) * self.width + x) * 3:((y + r) * self.width + x + width) * 3]
                for r in range(height))
        return Image(width, height, b"".join(rows))

    def paste(self, image, x, y):
        for r in range(image.height):
            at = ((y + r) * self.width + x) * 3
            self.rgb[at:at + image.width * 3] = image.rgb[r * image.width * 3:
                                                          (r + 1) * image.width * 3]

    def inverted(self):
        return Image(self.width, self.height, bytes(255 - c for c in self.rgb))

    def to_ppm(self, path):
        with open(path, "wb") as out:
            out.write(b"P6\n%d %d\n255\n" % (self.width, self.height) + bytes(self.rgb))


def read_bmp(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:2] != b"BM" or len(data) < 54:
        raise ValueError(f"{path} is not a BMP file")
    pixel_offset, = struct.unpack_from("<I", data, 10)
    header_size, width, height, planes, bits, compression = struct.unpack_from("<IiiHHI", data, 14)
    if header_size < 40 or planes != 1 or compression != 0 or width <= 0 or height == 0:
        raise ValueError(f"{path}: unsupported BMP layout (header {header_size}, planes {planes}, "
                         f"compression {compression}, {width} x {height})")
    bottom_up = height > 0
    height = abs(height)
    palette = []
    if bits <= 8:
        colours, = struct.unpack_from("<I", data, 46)
        colours = colours or 1 << bits
        table = 14 + header_size
        palette = [tuple(data[table + 4 * i + 2 - k] for k in range(3)) for i in range(colours)]
    elif bits not in (24, 32):
        raise ValueError(f"{path}: {bits} bits per pixel not supported")
    stride = (width * bits + 31) // 32 * 4
    if pixel_offset + stride * height > len(data):
        raise ValueError(f"{path}: pixel array cut short")
    rgb = bytearray()
    for y in range(height):
        row = data[pixel_offset + (height - 1 - y if bottom_up else y) * stride:][:stride]
        for x in range(width):
            if bits >= 24:
                b, g, r = row[x * bits // 8: x * bits // 8 + 3]
                rgb += bytes((r, g, b))
            else:
                bit = x * bits
                index = (row[bit // 8] >> (8 - bits - bit % 8)) & ((1 << bits) - 1)
                rgb += bytes(palette[index])
    return Image(width, height, rgb)


def cell(sheet, column, row):
    return sheet.crop(column * CARD_WIDTH, row * CARD_HEIGHT, CARD_WIDTH, CARD_HEIGHT)


def board(sheet, marks=None):
    """The board image for the given marks ({(column, row): TURN or INVERT}; the rest face up)."""
    image = sheet.crop(0, 0, BOARD_WIDTH, BOARD_HEIGHT)
    for (column, row), mark in (marks or {}).items():
        if mark == TURN:
            picture = cell(sheet, *BACK_CELL)
        elif mark == INVERT:
            picture = cell(sheet, column, row).inverted()
        else:
            picture = cell(sheet, column, row)
        image.paste(picture, column * CARD_WIDTH, row * CARD_HEIGHT)
    return image


def compact_board(sheet, marks=None):
    """The compact strip for the given marks: the top 20 rows of every card of the full board."""
    full = board(sheet, marks)
    image = Image(BOARD_WIDTH, ROWS * COMPACT_CARD_HEIGHT, bytes(BOARD_WIDTH * ROWS * 60))
    for row in range(ROWS):
        image.paste(full.crop(0, row * CARD_HEIGHT, BOARD_WIDTH, COMPACT_CARD_HEIGHT), 0,
                    row * COMPACT_CARD_HEIGHT)
    return image


def differences(expected, actual, card_height=CARD_HEIGHT):
    """A readable account of where two equal-sized images differ, by card; '' when they agree."""
    if (expected.width, expected.height) != (actual.width, actual.height):
        return f"size {actual.width} x {actual.height}, expected {expected.width} x {expected.height}"
    if expected.rgb == actual.rgb:
        return ""
    cards = {}
    first = {}
    for i in range(0, len(expected.rgb), 3):
        if expected.rgb[i:i + 3] != actual.rgb[i:i + 3]:
            x, y = (i // 3) % expected.width, (i // 3) // expected.width
            key = (x // CARD_WIDTH, y // card_height)
            cards[key] = cards.get(key, 0) + 1
            first.setdefault(key, (x, y))
    lines = [f"{sum(cards.values())} pixels differ, in {len(cards)} card cell(s):"]
    for key in sorted(cards)[:8]:
        x, y = first[key]
        lines.append(f"  card {key}: {cards[key]} pixels, first at ({x}, {y}): "
                     f"{actual.pixel(x, y)} instead of {expected.pixel(x, y)}")
    if len(cards) > 8:
        lines.append(f"  ... and {len(cards) - 8} more cells")
    return "\n".join(lines)
