#!/usr/bin/env python3
"""Writes the workbench's icons (src/shell/win32/res/*.ico): a letter on a
coloured square, 32x32, 32 bits per pixel. Run once after changing a design."""
import struct, os

FONT = {  # 5x7 glyphs
    'V': ["10001", "10001", "10001", "10001", "01010", "01010", "00100"],
    'P': ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    'S': ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    'E': ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    'M': ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
}
ICONS = {1: ('V', (0x20, 0x40, 0xa0)), 2: ('P', (0x20, 0x80, 0x30)), 3: ('E', (0x60, 0x60, 0x60)),
         4: ('M', (0xb0, 0x30, 0x30)), 5: ('S', (0x90, 0x60, 0x10)), 78: ('V', (0x20, 0x40, 0xa0))}

def icon(letter, rgb):
    n = 32
    px = [[(rgb[2], rgb[1], rgb[0], 255)] * n for _ in range(n)]
    for y in range(n):
        for x in range(n):
            if x in (0, n - 1) or y in (0, n - 1):
                px[y][x] = (0, 0, 0, 255)
    g = FONT[letter]
    for gy, row in enumerate(g):
        for gx, on in enumerate(row):
            if on == '1':
                for dy in range(3):
                    for dx in range(4):
                        px[5 + gy * 3 + dy][6 + gx * 4 + dx] = (255, 255, 255, 255)
    pixels = b''.join(bytes(p) for row in reversed(px) for p in row)
    mask = b'\0' * (n * 4)
    bih = struct.pack('<IiiHHIIiiII', 40, n, n * 2, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
    img = bih + pixels + mask
    return struct.pack('<HHH', 0, 1, 1) + struct.pack('<BBBBHHII', n, n, 0, 0, 1, 32, len(img), 22) + img

out = os.path.join(os.path.dirname(__file__), '..', 'src', 'shell', 'win32', 'res')
os.makedirs(out, exist_ok=True)
for num, (letter, rgb) in ICONS.items():
    with open(os.path.join(out, f'icon{num}.ico'), 'wb') as f:
        f.write(icon(letter, rgb))
