#!/usr/bin/env python3
"""Draws the main window's button glyphs and logos as XPM files (run from resources/)."""
import math

PALETTE = {'.': 'None', 'k': '#000000', 'b': '#0000FF', 'n': '#000080', 'r': '#FF0000',
           's': '#C0C0C0', 'g': '#808080', 'w': '#FFFFFF', 'y': '#FFFF00', 'G': '#008000'}


def write(name, rows):
    used = sorted({c for row in rows for c in row})
    lines = ['/* XPM */', 'static const char *%s[] = {' % name.replace('.', '_'),
             '"%d %d %d 1",' % (len(rows[0]), len(rows), len(used))]
    lines += ['"%s c %s",' % (c, PALETTE[c]) for c in used]
    lines += ['"%s",' % row for row in rows]
    lines[-1] = lines[-1].rstrip(',')
    lines.append('};')
    with open(name + '.xpm', 'w') as f:
        f.write('\n'.join(lines) + '\n')


def canvas(w, h):
    return [['.'] * w for _ in range(h)]


def rows(c):
    return [''.join(r) for r in c]


def disc(c, cx, cy, radius, fill, outline='k'):
    for y, row in enumerate(c):
        for x in range(len(row)):
            d = math.hypot(x - cx, y - cy)
            if d <= radius - 1:
                row[x] = fill
            elif d <= radius:
                row[x] = outline


def rect(c, x0, y0, x1, y1, colour, filled=True):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            if filled or y in (y0, y1) or x in (x0, x1):
                c[y][x] = colour


def wafer(size):
    c = canvas(size, size)
    r = size / 2 - 0.5
    disc(c, r, r, r, 's')
    pitch = max(3, size // 5)
    for y in range(size):
        for x in range(size):
            if c[y][x] != 's':
                continue
            if x % pitch == 1 or y % pitch == 1:
                c[y][x] = 'k'
            else:
                x0, y0 = x - (x - 1) % pitch, y - (y - 1) % pitch
                corners = [(x0, y0), (x0 + pitch, y0), (x0, y0 + pitch), (x0 + pitch, y0 + pitch)]
                if all(math.hypot(a - r, b - r) <= r - 1 for a, b in corners):
                    c[y][x] = 'b'
    return c


def calculate():
    c = canvas(16, 16)
    rect(c, 2, 0, 13, 15, 'k', filled=False)
    rect(c, 3, 1, 12, 14, 's')
    rect(c, 4, 2, 11, 4, 'G')
    for ky in (6, 9, 12):
        for kx in (4, 7, 10):
            rect(c, kx, ky, kx + 1, ky + 1, 'n')
    return c


def optimize():
    c = canvas(16, 16)
    disc(c, 7.5, 7.5, 7.5, 'w', 'r')
    disc(c, 7.5, 7.5, 4.5, 'w', 'r')
    disc(c, 7.5, 7.5, 1.5, 'r', 'r')
    return c


def save():
    c = canvas(16, 16)
    rect(c, 1, 1, 14, 14, 'n')
    rect(c, 4, 1, 11, 6, 'w')
    rect(c, 9, 2, 10, 5, 'n')
    rect(c, 3, 9, 12, 14, 's')
    return c


def log():
    c = canvas(16, 16)
    rect(c, 2, 0, 13, 15, 'k', filled=False)
    rect(c, 3, 1, 12, 14, 'w')
    for y in (3, 6, 9, 12):
        rect(c, 4, y, 11, y, 'g')
    return c


def help_glyph():
    art = ["................",
           ".....nnnnnn.....",
           "....nnnnnnnn....",
           "...nnn....nnn...",
           "...nnn....nnn...",
           "..........nnn...",
           ".........nnn....",
           "........nnn.....",
           ".......nnn......",
           ".......nnn......",
           ".......nnn......",
           "................",
           ".......nnn......",
           ".......nnn......",
           "................",
           "................"]
    return [list(r) for r in art]


def close_glyph():
    c = canvas(16, 16)
    rect(c, 3, 1, 12, 14, 'g')
    rect(c, 4, 2, 11, 14, 'y')
    rect(c, 5, 7, 5, 8, 'k')
    return c


def area_arrow():
    # An arrow pointing up at the chip-size inputs.
    c = canvas(11, 32)
    for y in range(6):
        rect(c, 5 - y, y + 2, 5 + y, y + 2, 'n')
    rect(c, 3, 8, 7, 29, 'n')
    return c


def maker():
    c = canvas(32, 32)
    disc(c, 15.5, 15.5, 15.5, 'n')
    for y in range(6, 26):
        for x in range(32):
            if abs(abs(x - 15.5) - (25 - y) * 0.45) < 1.6 and y < 26:
                c[y][x] = 'y'
    return c


if __name__ == '__main__':
    write('calculate', rows(calculate()))
    write('optimize', rows(optimize()))
    write('plot', rows(wafer(16)))
    write('save', rows(save()))
    write('log', rows(log()))
    write('help', rows(help_glyph()))
    write('close', rows(close_glyph()))
    write('area', rows(area_arrow()))
    write('vantle', rows(wafer(32)))
    write('wafer', rows(wafer(32)))
    write('maker', rows(maker()))
