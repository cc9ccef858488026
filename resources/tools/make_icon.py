#!/usr/bin/env python3
"""Draws the application's icon, a spin button beside its value, and writes it as velmorin.ico.

Two images, 32 x 32 and 16 x 16, each 16 colours (4 bits per pixel) in the standard palette with
an AND mask for transparency, in the classic grey 3D look.

    make_icon.py [out.ico] [--preview preview.png]      (out.ico: resources/velmorin.ico)

The preview shows both images enlarged over a checked background, to look at.
"""
import os
import struct
import sys
import zlib

# The standard 16-colour palette, as (red, green, blue), in its usual order.
PALETTE = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]
BLACK, NAVY, FACE, SHADOW, WHITE = 0, 4, 7, 8, 15
CLEAR = None  # transparent: AND bit set, colour black

# Digits and the decimal point, '#' for ink.
GLYPHS_32 = {
    "1": ["..##", ".###", "####", "..##", "..##", "..##", "..##", "..##", "..##", "..##"],
    ".": ["..", "..", "..", "..", "..", "..", "..", "..", "##", "##"],
    "5": ["######", "######", "##....", "#####.", "######", "....##", "....##", "##..##", "######", ".####."],
}
GLYPHS_16 = {
    "5": ["####", "#...", "###.", "...#", "#..#", ".##."],
}


class Picture:
    def __init__(self, size):
        self.size = size
        self.pixels = [[CLEAR] * size for _ in range(size)]

    def fill(self, left, top, right, bottom, colour):
        """Fills the rectangle from (left, top) to (right, bottom), both inclusive."""
        for y in range(top, bottom + 1):
            for x in range(left, right + 1):
                self.pixels[y][x] = colour

    def ring(self, left, top, right, bottom, top_left, bottom_right):
        """One pixel wide frame: the top and left edges in one colour, the bottom and right in another."""
        for x in range(left, right + 1):
            self.pixels[top][x] = top_left
            self.pixels[bottom][x] = bottom_right
        for y in range(top, bottom + 1):
            self.pixels[y][left] = top_left
            self.pixels[y][right] = bottom_right
        self.pixels[top][right] = bottom_right
        self.pixels[bottom][left] = bottom_right

    def triangle(self, centre_x, apex_y, rows, pointing_up):
        """A solid black arrow head, 1, 3, 5, ... pixels wide from its apex."""
        for row in range(rows):
            y = apex_y + row if pointing_up else apex_y - row
            self.fill(centre_x - row, y, centre_x + row, y, BLACK)

    def text(self, left, top, glyphs, characters, colour, gap=1):
        x = left
        for character in characters:
            glyph = glyphs[character]
            for dy, line in enumerate(glyph):
                for dx, mark in enumerate(line):
                    if mark == "#":
                        self.pixels[top + dy][x + dx] = colour
            x += len(glyph[0]) + gap


def sunken_field(picture, left, top, right, bottom):
    """A white edit field pressed into the face, as the classic look draws it."""
    picture.ring(left, top, right, bottom, SHADOW, WHITE)
    picture.ring(left + 1, top + 1, right - 1, bottom - 1, BLACK, FACE)
    picture.fill(left + 2, top + 2, right - 2, bottom - 2, WHITE)


def raised_button(picture, left, top, right, bottom):
    picture.ring(left, top, right, bottom, FACE, BLACK)
    picture.ring(left + 1, top + 1, right - 1, bottom - 1, WHITE, SHADOW)
    picture.fill(left + 2, top + 2, right - 2, bottom - 2, FACE)


# Where each image's parts go: the field (left, top, right, bottom), the digits' top-left, the
# buttons' left edge, the arrows' rows and their distance from the outer edge of the pair.
LAYOUTS = [
    dict(size=32, field=(0, 5, 21, 26), digits=(4, 11, GLYPHS_32, "1.5"), buttons=21, arrow_rows=4, arrow_inset=3),
    dict(size=16, field=(0, 2, 10, 13), digits=(3, 5, GLYPHS_16, "5"), buttons=9, arrow_rows=2, arrow_inset=2),
]


def draw(size, field, digits, buttons, arrow_rows, arrow_inset):
    """The field with its value, and the up and down buttons stacked at its right edge."""
    picture = Picture(size)
    left, top, right, bottom = field
    sunken_field(picture, left, top, right, bottom)
    x, y, glyphs, text = digits
    picture.text(x, y, glyphs, text, NAVY)
    middle = (top + bottom + 1) // 2
    raised_button(picture, buttons, top, size - 1, middle - 1)
    raised_button(picture, buttons, middle, size - 1, bottom)
    centre = (buttons + size - 1) // 2
    picture.triangle(centre, top + arrow_inset, arrow_rows, pointing_up=True)
    picture.triangle(centre, bottom - arrow_inset, arrow_rows, pointing_up=False)
    return picture


def dib(picture):
    """BITMAPINFOHEADER, palette, colour bits and AND mask, rows bottom up, each padded to 4 bytes."""
    size = picture.size
    colour_row = (size * 4 + 31) // 32 * 4
    mask_row = (size + 31) // 32 * 4
    colours, mask = bytearray(), bytearray()
    for row in reversed(picture.pixels):
        line = bytearray(colour_row)
        bits = bytearray(mask_row)
        for x, colour in enumerate(row):
            if colour is None:
                bits[x // 8] |= 0x80 >> (x % 8)
                colour = BLACK
            line[x // 2] |= colour << (0 if x % 2 else 4)
        colours += line
        mask += bits
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 4, 0, len(colours) + len(mask), 0, 0, 0, 0)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in PALETTE)
    return header + palette + bytes(colours) + bytes(mask)


def ico(pictures):
    images = [dib(picture) for picture in pictures]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for picture, image in zip(pictures, images):
        out += struct.pack("<BBBBHHII", picture.size, picture.size, 16, 0, 1, 4, len(image), offset)
        offset += len(image)
    return out + b"".join(images)


def png(width, height, rgb_rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = b"".join(b"\0" + bytes(row) for row in rgb_rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def preview(pictures, scale=10):
    """Both images side by side, each pixel a scale x scale square; transparency shows as checks."""
    width = sum(p.size for p in pictures) * scale + scale * (len(pictures) + 1)
    height = max(p.size for p in pictures) * scale + 2 * scale
    rows = []
    for y in range(height):
        row = bytearray()
        for x in range(width):
            check = 0xE8 if (x // 8 + y // 8) % 2 else 0x9C
            row += bytes((check, check, check))
        rows.append(row)
    left = scale
    for picture in pictures:
        for py, line in enumerate(picture.pixels):
            for px, colour in enumerate(line):
                if colour is None:
                    continue
                for y in range(scale + py * scale, scale + (py + 1) * scale):
                    for x in range(left + px * scale, left + (px + 1) * scale):
                        rows[y][3 * x:3 * x + 3] = bytes(PALETTE[colour])
        left += (picture.size + 1) * scale
    return png(width, height, rows)


def main(arguments):
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "velmorin.ico")
    preview_path = None
    while arguments:
        argument = arguments.pop(0)
        if argument == "--preview":
            preview_path = arguments.pop(0)
        else:
            out = argument
    pictures = [draw(**layout) for layout in LAYOUTS]
    with open(out, "wb") as file:
        file.write(ico(pictures))
    if preview_path:
        with open(preview_path, "wb") as file:
            file.write(preview(pictures))


if __name__ == "__main__":
    main(sys.argv[1:])
