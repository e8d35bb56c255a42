#!/usr/bin/env python3
"""Writes the toolbar's pictures (src/shell/win32/res/bmpN.bmp): 64x64, 16
colours. Each button has a picture at rest (raised shading) and one while it
is held (sunken shading, the drawing shifted down and right). Run once after
changing a design; the .bmp files are checked in."""
import os
import struct

PALETTE = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
           (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
           (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
BLACK, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER, GRAY, RED, LIME, YELLOW, BLUE, \
    FUCHSIA, AQUA, WHITE = range(16)
N = 64
BEVEL = 4

GLYPHS = {  # 5x7
    'P': ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    'S': ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
}


class Canvas:
    def __init__(self, dx=0, dy=0):
        self.px = [[SILVER] * N for _ in range(N)]
        self.dx, self.dy = dx, dy  # offset of the drawing (pressed: 2, 2)

    def put(self, x, y, c):
        x, y = x + self.dx, y + self.dy
        if BEVEL <= x < N - BEVEL and BEVEL <= y < N - BEVEL:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(x, y, c)

    def frame(self, x0, y0, x1, y1, c, w=2):
        self.rect(x0, y0, x1, y0 + w - 1, c)
        self.rect(x0, y1 - w + 1, x1, y1, c)
        self.rect(x0, y0, x0 + w - 1, y1, c)
        self.rect(x1 - w + 1, y0, x1, y1, c)

    def line(self, x0, y0, x1, y1, w, c):
        dx, dy = x1 - x0, y1 - y0
        ll = dx * dx + dy * dy or 1
        for y in range(N):
            for x in range(N):
                t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / ll))
                ex, ey = x0 + t * dx - x, y0 + t * dy - y
                if ex * ex + ey * ey <= (w / 2.0) ** 2:
                    self.put(x, y, c)

    def poly(self, pts, c):
        for y in range(N):
            for x in range(N):
                inside = False
                j = len(pts) - 1
                for i in range(len(pts)):
                    (xi, yi), (xj, yj) = pts[i], pts[j]
                    if (yi > y + 0.5) != (yj > y + 0.5) and \
                            x + 0.5 < (xj - xi) * (y + 0.5 - yi) / (yj - yi) + xi:
                        inside = not inside
                    j = i
                if inside:
                    self.put(x, y, c)

    def outline(self, pts, w, c):
        for i in range(len(pts)):
            (x0, y0), (x1, y1) = pts[i], pts[(i + 1) % len(pts)]
            self.line(x0, y0, x1, y1, w, c)

    def disc(self, cx, cy, r, c):
        for y in range(N):
            for x in range(N):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.put(x, y, c)

    def glyph(self, ch, x0, y0, cell, c, shadow=BLACK):
        for gy, row in enumerate(GLYPHS[ch]):
            for gx, on in enumerate(row):
                if on == '1':
                    self.rect(x0 + gx * cell + 1, y0 + gy * cell + 1, x0 + gx * cell + cell,
                              y0 + gy * cell + cell, shadow)
        for gy, row in enumerate(GLYPHS[ch]):
            for gx, on in enumerate(row):
                if on == '1':
                    self.rect(x0 + gx * cell, y0 + gy * cell, x0 + gx * cell + cell - 1,
                              y0 + gy * cell + cell - 1, c)


def spark(c, cx, cy):
    c.line(cx - 9, cy, cx + 9, cy, 3, YELLOW)
    c.line(cx, cy - 9, cx, cy + 9, 3, YELLOW)
    c.line(cx - 6, cy - 6, cx + 6, cy + 6, 2, YELLOW)
    c.line(cx - 6, cy + 6, cx + 6, cy - 6, 2, YELLOW)
    c.disc(cx, cy, 3, WHITE)


def folder(c):
    c.poly([(8, 30), (22, 30), (26, 34), (52, 34), (52, 56), (8, 56)], OLIVE)
    c.outline([(8, 30), (22, 30), (26, 34), (52, 34), (52, 56), (8, 56)], 2, BLACK)
    c.poly([(14, 40), (58, 40), (52, 56), (8, 56)], YELLOW)
    c.outline([(14, 40), (58, 40), (52, 56), (8, 56)], 2, BLACK)


def page(c, x0, y0, x1, y1):
    fold = 8
    pts = [(x0, y0), (x1 - fold, y0), (x1, y0 + fold), (x1, y1), (x0, y1)]
    c.poly(pts, WHITE)
    c.outline(pts, 2, BLACK)
    c.line(x1 - fold, y0, x1 - fold, y0 + fold, 2, BLACK)
    c.line(x1 - fold, y0 + fold, x1, y0 + fold, 2, BLACK)


def new_project(c):
    c.glyph('P', 10, 14, 5, BLUE)
    spark(c, 45, 18)


def open_project(c):
    folder(c)
    c.glyph('P', 20, 8, 4, BLUE)


def new_system(c):
    c.glyph('S', 10, 14, 5, MAROON)
    spark(c, 45, 18)


def open_system(c):
    folder(c)
    c.glyph('S', 20, 8, 4, MAROON)


def new_file(c):
    page(c, 16, 9, 46, 55)


def debug(c):
    c.line(37, 37, 54, 54, 7, BLACK)
    c.line(38, 38, 53, 53, 3, OLIVE)
    c.disc(26, 26, 16, BLACK)
    c.disc(26, 26, 12, AQUA)
    c.line(18, 22, 22, 17, 3, WHITE)


def compile_(c):
    page(c, 7, 8, 30, 38)
    page(c, 34, 26, 57, 56)
    for y in (18, 24, 30):
        c.line(11, y, 24, y, 2, GRAY)
    for y in (36, 42, 48):
        c.line(38, y, 51, y, 2, GRAY)
    c.line(22, 44, 22, 50, 4, RED)
    c.line(22, 50, 34, 50, 4, RED)
    c.line(30, 14, 44, 14, 4, RED)
    c.line(44, 14, 44, 26, 4, RED)


def execute(c):
    bolt = [(36, 7), (15, 36), (29, 36), (22, 57), (49, 24), (34, 24), (44, 7)]
    c.poly(bolt, YELLOW)
    c.outline(bolt, 2, BLACK)


def shade(px, pressed):
    light, dark = (GRAY, WHITE) if pressed else (WHITE, GRAY)
    for i in range(BEVEL):
        for k in range(i, N - i):
            px[i][k] = light  # top
            px[k][i] = light  # left
            px[N - 1 - i][k] = dark  # bottom
            px[k][N - 1 - i] = dark  # right
    edge_tl, edge_br = (BLACK, SILVER) if pressed else (SILVER, BLACK)
    for k in range(N):
        px[0][k] = px[k][0] = edge_tl
        px[N - 1][k] = px[k][N - 1] = edge_br


def bmp(px):
    rows = b''
    for row in reversed(px):
        rows += bytes((row[x] << 4) | row[x + 1] for x in range(0, N, 2))
    pal = b''.join(struct.pack('<BBBB', b, g, r, 0) for r, g, b in PALETTE)
    info = struct.pack('<IiiHHIIiiII', 40, N, N, 1, 4, 0, len(rows), 2835, 2835, 16, 16)
    offset = 14 + len(info) + len(pal)
    head = struct.pack('<2sIHHI', b'BM', offset + len(rows), 0, 0, offset)
    return head + info + pal + rows


# (picture at rest, picture while held): what the button shows.
PICTURES = {(8, 9): new_project, (15, 16): open_project, (13, 14): new_system,
            (17, 18): open_system, (19, 20): new_file, (23, 24): debug, (21, 22): compile_,
            (10, 11): execute}

out = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'src', 'shell', 'win32', 'res')
for (up, down), draw in PICTURES.items():
    for num, pressed in ((up, False), (down, True)):
        c = Canvas(2, 2) if pressed else Canvas()
        draw(c)
        shade(c.px, pressed)
        with open(os.path.join(out, f'bmp{num}.bmp'), 'wb') as f:
            f.write(bmp(c.px))
