"""Writes 8-bit RGBA PNG files for the drawing tools of this folder."""
import struct
import zlib


def write_png(path, width, height, pixels):
    """`pixels` holds the rows from the top down, each a filter byte (0) and width RGBA quads."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(pixels, 9)) +
                  chunk(b"IEND", b""))
