"""Reads a screenshot in X's window-dump format (xwd) and tells what a rectangle of it holds.

    screen_check.py DUMP X Y WIDTH HEIGHT [--png OUT.png]

prints shell assignments: light=N, dark=N and total=N (pixels brighter than 200, darker than
100, all) and, when there are dark pixels, box="LEFT TOP RIGHT BOTTOM" around them in screen
coordinates; likewise green_box around clearly green pixels (the read-me's links). A sheet of
paper shown in the rectangle (the tallest block of rows whose white begins and ends in the
same columns, a quarter of its width or more apart) gives page_box around it and page_dark,
the dark pixels inside it. --png also
writes the rectangle as a PNG picture, for a person to look at.
"""
import struct
import sys
import zlib


def read_xwd(path):
    with open(path, "rb") as f:
        data = f.read()
    fields = struct.unpack(">25I", data[:100])
    header_size, _version, pixmap_format, _depth, width, height = fields[:6]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    masks = fields[14:17]
    ncolors = fields[19]
    if pixmap_format != 2 or bits_per_pixel not in (24, 32):
        sys.exit("screen_check: only true-colour ZPixmap dumps are read (format %d, %d bits)"
                 % (pixmap_format, bits_per_pixel))
    start = header_size + 12 * ncolors
    return data[start:], width, height, bytes_per_line, bits_per_pixel // 8, byte_order, masks


def channel(value, mask):
    shift = (mask & -mask).bit_length() - 1
    return ((value & mask) >> shift) * 255 // (mask >> shift)


def grow(box, x, y):
    if box is None:
        return (x, y, x + 1, y + 1)
    return (min(box[0], x), min(box[1], y), max(box[2], x + 1), max(box[3], y + 1))


def write_png(path, rows):
    """rows: lists of (r, g, b) of equal length."""
    height, width = len(rows), len(rows[0]) if rows else 0
    raw = b"".join(b"\0" + bytes(c for pixel in row for c in pixel) for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 6)))
        f.write(chunk(b"IEND", b""))


# Non-white this wide or wider parts a row's white into pieces: what lies beside a sheet (a
# desk, a shadow, a scroll bar) is that wide, and so is a picture on it; letters and the gaps
# between words are not.
PIECE_GAP = 16


def white_pieces(greys):
    """The pieces of white of a row, as (first white pixel, the one after the last)."""
    pieces = []
    start = end = None
    for i, grey in enumerate(greys):
        if grey < 245:
            continue
        if start is not None and i - end >= PIECE_GAP:
            pieces.append((start, end))
            start = None
        if start is None:
            start = i
        end = i + 1
    if start is not None:
        pieces.append((start, end))
    return pieces


def page_box(grey_rows, x0, y0, w):
    """The tallest block of rows with white beginning at one column and white ending at
    another, a quarter of w or more apart: a sheet's margins are white on every row, whatever
    its text, tables and pictures, while a tool bar's white boxes never line up so. A block
    starts at a row's widest piece of white, so that a desk or a scroll bar beside the sheet
    is no part of it."""
    best = current = None
    for y, greys in enumerate(grey_rows):
        pieces = [(x0 + a, x0 + b) for a, b in white_pieces(greys)]
        if current and any(abs(a - current[0]) <= 2 for a, _ in pieces) and \
                any(abs(b - current[2]) <= 2 for _, b in pieces):
            current = (current[0], current[1], current[2], y0 + y + 1)
        else:
            widest = max(pieces, key=lambda p: p[1] - p[0], default=(0, 0))
            current = (widest[0], y0 + y, widest[1], y0 + y + 1) if (widest[1] - widest[0]) * 4 >= w else None
        if current and (best is None or current[3] - current[1] > best[3] - best[1]):
            best = current
    return best


def main():
    args = sys.argv[1:]
    png = None
    if "--png" in args:
        at = args.index("--png")
        png = args[at + 1]
        del args[at:at + 2]
    path = args[0]
    x0, y0, w, h = (int(v) for v in args[1:5])
    pixels, width, height, stride, size, byte_order, masks = read_xwd(path)
    order = "little" if byte_order == 0 else "big"
    light = dark = total = 0
    box = green = None
    x0, y0 = max(x0, 0), max(y0, 0)
    w, h = min(x0 + w, width) - x0, min(y0 + h, height) - y0
    rgb_rows, grey_rows = [], []
    for y in range(y0, y0 + h):
        row = y * stride
        rgb_row, grey_row = [], []
        for x in range(x0, x0 + w):
            value = int.from_bytes(pixels[row + x * size:row + (x + 1) * size], order)
            r, g, b = (channel(value, m) for m in masks)
            grey = (r * 11 + g * 16 + b * 5) // 32
            rgb_row.append((r, g, b))
            grey_row.append(grey)
            total += 1
            if grey > 200:
                light += 1
            elif grey < 100:
                dark += 1
                box = grow(box, x, y)
            if g > r + 60 and g > b + 60:
                green = grow(green, x, y)
        rgb_rows.append(rgb_row)
        grey_rows.append(grey_row)
    print("light=%d\ndark=%d\ntotal=%d" % (light, dark, total))
    if box:
        print('box="%d %d %d %d"' % box)
    if green:
        print('green_box="%d %d %d %d"' % green)
    page = page_box(grey_rows, x0, y0, w)
    if page:
        page_dark = sum(1 for y in range(page[1], page[3]) for x in range(page[0], page[2])
                        if grey_rows[y - y0][x - x0] < 100)
        print('page_box="%d %d %d %d"\npage_dark=%d' % (page + (page_dark,)))
    if png:
        write_png(png, rgb_rows)


if __name__ == "__main__":
    main()
