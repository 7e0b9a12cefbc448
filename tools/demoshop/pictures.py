"""The fixture shop's pictures. Product thumbnails, covers and backgrounds are
real photographs from a Debian wallpaper package with a free licence
(lomiri-wallpapers-16.04, installed by tools/install-deps.sh; credits in the
README), served as they are. The shop's logo is a picture drawn for the
fixture ("file": a PNG of the fixture folder). Where the package is missing, and for
documents, month grids and cliparts, small PNG pictures are made at run time:
a coloured field with a frame and diagonal stripes, so that two pictures of
the same size still look different."""

import hashlib
import os
import struct
import zlib

PHOTO_FOLDERS = ["/usr/share/backgrounds"]
FIXTURE_FOLDER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixture")


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def _rgb(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def make_png(width, height, color, accent=None, window=None):
    """RGB PNG of width x height pixels; with window [left, top, right,
    bottom] (fractions of the sides), an RGBA PNG that is see-through there,
    as the shop's calendar grids and page designs are over the photos."""
    width = max(1, min(int(width), 2000))
    height = max(1, min(int(height), 2000))
    base = _rgb(color)
    mark = _rgb(accent) if accent else tuple(max(0, c - 60) for c in base)
    border = max(1, min(width, height) // 20)
    rows = bytearray()
    if window:
        left, top = int(window[0] * width), int(window[1] * height)
        right, bottom = int(window[2] * width), int(window[3] * height)
    for y in range(height):
        rows.append(0)  # filter: none
        for x in range(width):
            if window:
                if left <= x < right and top <= y < bottom:
                    rows.extend(b"\0\0\0\0")
                    continue
                stripe = ((x + y) // max(4, border * 2)) % 4 == 0 and y > bottom
                rows.extend(bytes(mark if stripe else base) + b"\xff")
                continue
            edge = x < border or y < border or x >= width - border or y >= height - border
            stripe = ((x + y) // max(4, border * 2)) % 4 == 0
            rows.extend(mark if edge or stripe else base)
    header = struct.pack(">IIBBBBB", width, height, 8, 6 if window else 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header)
            + _chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + _chunk(b"IEND", b""))


def find_photo(file_name, folders=None):
    """Path of a photograph of the wallpaper package, or None."""
    if not file_name or os.path.basename(file_name) != file_name:
        return None
    for folder in folders or PHOTO_FOLDERS:
        path = os.path.join(folder, file_name)
        if os.path.isfile(path):
            return path
    return None


def find_drawn(file_name):
    """Path of a picture drawn for the fixture (the shop's logo), or None."""
    if not file_name or os.path.basename(file_name) != file_name:
        return None
    path = os.path.join(FIXTURE_FOLDER, file_name)
    return path if os.path.isfile(path) else None


class PictureStore:
    """Pictures by name, described in the fixture as {"w", "h", "color",
    "accent"} and optionally {"photo": file name of a photograph}."""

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
            drawn = find_drawn(spec.get("file"))
            if drawn is not None:
                with open(drawn, "rb") as handle:
                    # A replaced picture: bytes after the PNG's end change
                    # its checksum, not what it shows.
                    self._cache[name] = handle.read() + b"\0" * self._versions.get(name, 0)
                return self._cache[name]
            photo = find_photo(spec.get("photo"))
            if photo is not None:
                with open(photo, "rb") as handle:
                    data = handle.read()
                # A replaced picture: bytes after the end of the JPEG change
                # its checksum, not what it shows.
                self._cache[name] = data + b"\0" * self._versions.get(name, 0)
                return self._cache[name]
            accent = spec.get("accent")
            version = self._versions.get(name, 0)
            if version:
                accent = "#%02x%02x%02x" % (version * 37 % 256, version * 91 % 256, version * 53 % 256)
            self._cache[name] = make_png(spec.get("w", 64), spec.get("h", 64),
                                         spec.get("color", "#8899aa"), accent, spec.get("window"))
        return self._cache[name]

    def extension(self, name):
        """".jpg" for a photograph, else ".png"."""
        return ".jpg" if find_photo(self._specs.get(name, {}).get("photo")) else ".png"

    def md5(self, name):
        return hashlib.md5(self.data(name)).hexdigest()
