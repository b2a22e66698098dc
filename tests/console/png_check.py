#!/usr/bin/env python3
"""Checks screenshots written by the game's `screenshot` command.

  png_check.py pictures WIDTH HEIGHT FILE...
      each FILE is a PNG of that size that is not one flat colour, and each shows something
      different from the one before it

Prints one line saying what is wrong and exits 1 when a check fails.
"""
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path} is not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour = header[0], header[1], header[2], header[3]
    channels = {2: 3, 6: 4, 0: 1, 4: 2}.get(colour)
    if depth != 8 or channels is None:
        raise ValueError(f"{path}: unexpected pixel format (depth {depth}, colour {colour})")
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                nearest = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[i] = (line[i] + nearest) & 255
        rows.append(bytes(line))
        previous = line
    return width, height, channels, rows


def samples(rows, channels, step=7):
    for row in rows[::step]:
        for x in range(0, len(row) - channels + 1, channels * step):
            yield row[x:x + 3]


def check_picture(path, picture, width, height):
    w, h, channels, rows = picture
    if (w, h) != (width, height):
        return f"{path} is {w}x{h}, not {width}x{height}"
    colours = set(samples(rows, channels))
    if len(colours) < 16:
        return f"{path} is nearly blank ({len(colours)} colours)"
    return None


def check_differ(path_a, a, path_b, b):
    pairs = list(zip(samples(a[3], a[2]), samples(b[3], b[2])))
    changed = sum(1 for p, q in pairs if sum(abs(x - y) for x, y in zip(p, q)) > 24)
    if changed < len(pairs) // 50:
        return f"{path_a} and {path_b} show nearly the same picture"
    return None


def main(argv):
    if len(argv) >= 5 and argv[1] == "pictures":
        width, height = int(argv[2]), int(argv[3])
        previous = None
        for path in argv[4:]:
            current = read_png(path)
            problem = check_picture(path, current, width, height)
            if problem:
                print(problem)
                return 1
            if previous:
                problem = check_differ(previous[0], previous[1], path, current)
                if problem:
                    print(problem)
                    return 1
            previous = (path, current)
        return 0
    print(__doc__)
    return 2


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv))
    except (OSError, ValueError, zlib.error, TypeError) as e:
        print(f"cannot check: {e}")
        sys.exit(1)
