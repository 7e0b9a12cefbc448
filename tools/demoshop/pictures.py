"""Small PNG pictures made at run time for the fixture shop (logos, thumbnails,
backgrounds): a coloured field with a frame and diagonal stripes, so that two
pictures of the same size still look different."""

import hashlib
import struct
import zlib


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def _rgb(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def make_png(width, height, color, accent=None):
    """RGB PNG of width x height pixels."""
    width = max(1, min(int(width), 2000))
    height = max(1, min(int(height), 2000))
    base = _rgb(color)
    mark = _rgb(accent) if accent else tuple(max(0, c - 60) for c in base)
    border = max(1, min(width, height) // 20)
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # filter: none
        for x in range(width):
            edge = x < border or y < border or x >= width - border or y >= height - border
            stripe = ((x + y) // max(4, border * 2)) % 4 == 0
            rows.extend(mark if edge or stripe else base)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header)
            + _chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + _chunk(b"IEND", b""))


class PictureStore:
    """Pictures by name, described in the fixture as {"w", "h", "color", "accent"}."""

    def __init__(self, specs):
        self._specs = dict(specs)
        self._cache = {}
        self._versions = {}

    def set_version(self, name, version):
        """A new version of a picture (another accent colour), so that its
        checksum changes as when the shop replaces it."""
        self._versions[name] = int(version)
        self._cache.pop(name, None)

    def has(self, name):
        return name in self._specs

    def names(self):
        return sorted(self._specs)

    def data(self, name):
        if name not in self._cache:
            spec = self._specs[name]
            accent = spec.get("accent")
            version = self._versions.get(name, 0)
            if version:
                accent = "#%02x%02x%02x" % (version * 37 % 256, version * 91 % 256, version * 53 % 256)
            self._cache[name] = make_png(spec.get("w", 64), spec.get("h", 64),
                                         spec.get("color", "#8899aa"), accent)
        return self._cache[name]

    def md5(self, name):
        return hashlib.md5(self.data(name)).hexdigest()
