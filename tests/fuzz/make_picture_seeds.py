#!/usr/bin/env python3
"""Writes the seed corpus of the picture fuzz target: one small, sound Windows bitmap file of
every header layout, bit depth and compression the decoder reads. Run it from anywhere; it
replaces tests/fuzz/corpus/picture_data/."""
import pathlib
import struct

VGA = [0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
       0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF]


def bmp(width, height, bits, pixels, palette=(), compression=0, info_size=40, masks=(),
        colours_used=None):
    core = info_size == 12
    if core:
        header = struct.pack('<HHHH', width, height, 1, bits)
    else:
        used = len(palette) if colours_used is None else colours_used
        header = struct.pack('<iiHHIIiiII', width, height, 1, bits, compression, len(pixels),
                             3790, 3800, used, 0)
    mask_bytes = b''.join(struct.pack('<I', m) for m in masks)
    if info_size == 40:
        header += mask_bytes  # behind the header
    else:
        header += mask_bytes + bytes(info_size - 4 - len(header) - len(mask_bytes))
    table = b''.join(struct.pack('<BBB', c & 0xFF, (c >> 8) & 0xFF, c >> 16) +
                     (b'' if core else b'\0') for c in palette)
    pixels_at = 14 + 4 + len(header) + len(table)
    return (b'BM' + struct.pack('<IHHI', pixels_at + len(pixels), 0, 0, pixels_at) +
            struct.pack('<I', info_size) + header + table + pixels)


def rows(width, height, bits, value):
    stride = (width * bits + 31) // 32 * 4
    return bytes((value(i) & 0xFF) for i in range(stride * height))


SEEDS = {
    'one-bit-10x2': bmp(10, 2, 1, rows(10, 2, 1, lambda i: 0xA5 ^ i), [0, 0xFFFFFF]),
    'four-bit-3x2': bmp(3, 2, 4, rows(3, 2, 4, lambda i: 0x3A + i), VGA),
    'four-bit-top-down-3x2': bmp(3, -2, 4, rows(3, 2, 4, lambda i: 0x9F - i), VGA),
    'eight-bit-short-table-3x2': bmp(3, 2, 8, rows(3, 2, 8, lambda i: i % 3), VGA[:3]),
    'sixteen-bit-555-2x2': bmp(2, 2, 16, rows(2, 2, 16, lambda i: 0x1F << (i % 3))),
    'sixteen-bit-565-fields-2x2': bmp(2, 2, 16, rows(2, 2, 16, lambda i: 0xF8 >> (i % 4)),
                                      compression=3, masks=(0xF800, 0x07E0, 0x001F)),
    'twenty-four-bit-3x2': bmp(3, 2, 24, rows(3, 2, 24, lambda i: i * 17)),
    'thirty-two-bit-2x2': bmp(2, 2, 32, rows(2, 2, 32, lambda i: i * 31)),
    'thirty-two-bit-fields-2x1': bmp(2, 1, 32, rows(2, 1, 32, lambda i: i * 63), compression=3,
                                     masks=(0xFF, 0xFF00, 0xFF0000)),
    'header-52-fields-2x1': bmp(2, 1, 32, rows(2, 1, 32, lambda i: i * 63), compression=3,
                                info_size=52, masks=(0xFF0000, 0xFF00, 0xFF)),
    'header-56-alpha-2x1': bmp(2, 1, 32, rows(2, 1, 32, lambda i: i * 63), compression=3,
                               info_size=56, masks=(0xFF0000, 0xFF00, 0xFF, 0xFF000000)),
    'header-108-v4-2x1': bmp(2, 1, 16, rows(2, 1, 16, lambda i: i * 63), compression=3,
                             info_size=108, masks=(0x7C00, 0x03E0, 0x001F, 0x8000)),
    'header-124-v5-4-bit-3x2': bmp(3, 2, 4, rows(3, 2, 4, lambda i: 0x12 + i), VGA,
                                   info_size=124),
    'core-header-1-bit-9x1': bmp(9, 1, 1, rows(9, 1, 1, lambda i: 0x5A), [0, 0xFFFFFF],
                                 info_size=12),
    'core-header-4-bit-3x2': bmp(3, 2, 4, rows(3, 2, 4, lambda i: 0x3A + i), VGA, info_size=12),
    'core-header-8-bit-2x2': bmp(2, 2, 8, rows(2, 2, 8, lambda i: i * 40),
                                 [i * 0x010101 for i in range(256)], info_size=12),
    'core-header-24-bit-2x2': bmp(2, 2, 24, rows(2, 2, 24, lambda i: i * 9), info_size=12),
    # Encoded runs, an absolute run with its padding, end of line, end of bitmap.
    'rle8-5x2': bmp(5, 2, 8, bytes([2, 9, 0, 3, 10, 12, 14, 0, 0, 0, 5, 15, 0, 1]), VGA,
                    compression=1),
    'rle4-6x2': bmp(6, 2, 4, bytes([3, 0x9A, 0, 3, 0xC3, 0xF0, 0, 0, 6, 0xF0, 0, 1]), VGA,
                    compression=2),
}

if __name__ == '__main__':
    folder = pathlib.Path(__file__).resolve().parent / 'corpus' / 'picture_data'
    for old in folder.glob('*'):
        old.unlink()
    folder.mkdir(parents=True, exist_ok=True)
    for name, data in SEEDS.items():
        (folder / name).write_bytes(data)
