#!/usr/bin/env python3
"""Writes the spin-button glyphs and the hand cursor of the controls.

Run once from this folder; the files it writes are committed.
"""
import struct

# The 16-colour palette the glyphs use; index 3 is the olive drawn transparent.
PALETTE16 = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (128, 128, 128),
    (192, 192, 192), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, OLIVE = 0, 3


def info_header(width, height, bits, image_size, colours):
    return struct.pack('<IiiHHIIiiII', 40, width, height, 1, bits, 0, image_size, 0, 0, colours, 0)


def palette_bytes(colours):
    return b''.join(struct.pack('<BBBB', b, g, r, 0) for r, g, b in colours)


def triangle(widths):
    """9 x 6 rows of palette indices: a blank row, the centred rows, a blank row."""
    rows = [[OLIVE] * 9]
    for w in widths:
        left = (9 - w) // 2
        rows.append([BLACK if left <= x < left + w else OLIVE for x in range(9)])
    rows.append([OLIVE] * 9)
    return rows


def bmp4(rows):
    width, height = len(rows[0]), len(rows)
    stride = ((width * 4 + 31) // 32) * 4
    pixels = b''
    for row in reversed(rows):  # bottom-up
        packed = bytearray(stride)
        for x, index in enumerate(row):
            packed[x // 2] |= index << (4 if x % 2 == 0 else 0)
        pixels += bytes(packed)
    offset = 14 + 40 + 16 * 4
    header = struct.pack('<2sIHHI', b'BM', offset + len(pixels), 0, 0, offset)
    return header + info_header(width, height, 4, len(pixels), 16) + palette_bytes(PALETTE16) + pixels


# '#' black, 'o' white, anything else transparent; the fingertip is at (5, 0).
HAND = [
    "    ##",
    "   #oo#",
    "   #oo#",
    "   #oo#",
    "   #oo###",
    "   #oo#oo###",
    "   #oo#oo#oo##",
    "   #oo#oo#oo#o#",
    "## #oooooooooo#",
    "#oo#oooooooooo#",
    "#ooooooooooooo#",
    " #oooooooooooo#",
    " #oooooooooooo#",
    "  #ooooooooooo#",
    "  #oooooooooo#",
    "   #ooooooooo#",
    "   #ooooooooo#",
    "    #oooooooo#",
    "    #oooooooo#",
    "    ##########",
]


def cur1(art, hot_x, hot_y, size=32):
    """A one-image, two-colour cursor file: XOR bitmap and AND mask, bottom-up."""
    stride = size // 8
    xor_rows, and_rows = [], []
    for y in range(size):
        line = art[y] if y < len(art) else ''
        xor_bits, and_bits = bytearray(stride), bytearray(stride)
        for x in range(size):
            ch = line[x] if x < len(line) else ' '
            bit = 0x80 >> (x % 8)
            if ch == 'o':
                xor_bits[x // 8] |= bit      # palette index 1, white
            elif ch != '#':
                and_bits[x // 8] |= bit      # transparent
        xor_rows.append(bytes(xor_bits))
        and_rows.append(bytes(and_bits))
    image = (info_header(size, size * 2, 1, 2 * stride * size, 2)
             + palette_bytes([(0, 0, 0), (255, 255, 255)])
             + b''.join(reversed(xor_rows)) + b''.join(reversed(and_rows)))
    directory = struct.pack('<HHH', 0, 2, 1)
    entry = struct.pack('<BBBBHHII', size, size, 2, 0, hot_x, hot_y, len(image), 6 + 16)
    return directory + entry + image


if __name__ == '__main__':
    with open('orvspinup.bmp', 'wb') as f:
        f.write(bmp4(triangle([1, 3, 5, 7])))
    with open('orvspindown.bmp', 'wb') as f:
        f.write(bmp4(triangle([7, 5, 3, 1])))
    with open('hand.cur', 'wb') as f:
        f.write(cur1(HAND, 5, 0))
