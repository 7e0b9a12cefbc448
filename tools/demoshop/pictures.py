"""The fixture shop's pictures. Product thumbnails, covers and backgrounds are
real photographs from a Debian wallpaper package with a free licence
(lomiri-wallpapers-16.04, installed by tools/install-deps.sh; credits in the
README), served as they are. The shop's logo is a picture drawn for the
fixture ("file": a PNG of the fixture folder). Where the package is missing, and for
documents and cliparts, small PNG pictures are made at run time: a coloured
field with a frame and diagonal stripes, so that two pictures of the same size
still look different. A month grid ({"month": [year offset, month]}) is drawn
as a calendar page of that month: a band in the accent colour, the seven
weekday columns with the weekend tinted and the days numbered in a small
pixel font, under the see-through window where the photo shows."""

import calendar
import datetime
import hashlib
import os
import struct
import zlib

# Digits 3 pixels wide and 5 high, row by row, a set bit is ink.
_DIGITS = {
    "0": (7, 5, 5, 5, 7), "1": (2, 6, 2, 2, 7), "2": (7, 1, 7, 4, 7), "3": (7, 1, 7, 1, 7),
    "4": (5, 5, 7, 1, 1), "5": (7, 4, 7, 1, 7), "6": (7, 4, 7, 5, 7), "7": (7, 1, 2, 2, 2),
    "8": (7, 5, 7, 5, 7), "9": (7, 5, 7, 1, 7),
}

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


def _mix(a, b, amount):
    return tuple(int(round(x + (y - x) * amount)) for x, y in zip(a, b))


def make_month_grid_png(width, height, color, accent, window, year, month):
    """RGBA PNG of a month's calendar page: see-through above window[3] (a
    fraction of the height), below it the month's band and its day grid
    (weeks from Monday)."""
    width = max(70, min(int(width), 2000))
    height = max(40, min(int(height), 2000))
    base = _rgb(color)
    ink = _rgb(accent) if accent else (51, 51, 51)
    text = (60, 60, 60)
    weekend = _mix(base, ink, 0.08)
    line = _mix(base, (0, 0, 0), 0.18)
    pixels = [[None] * width for _ in range(height)]
    top = int(window[3] * height) if window else 0
    for y in range(top, height):
        row = pixels[y]
        for x in range(width):
            row[x] = base
    margin = max(2, width // 30)
    left, right = margin, width - margin
    band_top = top + margin
    band_bottom = band_top + max(6, (height - top) // 7)
    for y in range(band_top, min(band_bottom, height)):
        for x in range(left, right):
            pixels[y][x] = ink
    weeks = calendar.Calendar(0).monthdayscalendar(year, month)
    head_top = band_bottom + margin // 2
    head_bottom = head_top + max(3, (height - top) // 18)
    grid_top = head_bottom + margin // 2
    grid_bottom = height - margin
    cell_w = (right - left) / 7.0
    cell_h = (grid_bottom - grid_top) / 6.0
    # Weekday heads: a short bar, the weekend in the accent colour.
    for col in range(7):
        x0 = int(left + col * cell_w + cell_w * 0.25)
        x1 = int(left + (col + 1) * cell_w - cell_w * 0.25)
        for y in range(head_top, min(head_bottom, height)):
            for x in range(x0, x1):
                pixels[y][x] = ink if col >= 5 else _mix(base, text, 0.55)
    # The weekend columns.
    for col in (5, 6):
        for y in range(grid_top, grid_bottom):
            for x in range(int(left + col * cell_w), int(left + (col + 1) * cell_w)):
                pixels[y][x] = weekend
    # Lines between the weeks.
    for week in range(7):
        y = int(grid_top + week * cell_h)
        if top <= y < height:
            for x in range(left, right):
                pixels[y][x] = line
    # The days, numbered in the cells' top-left corners.
    scale = max(1, int(min(cell_w / 9.0, cell_h / 7.0)))
    for week, days in enumerate(weeks):
        for col, day in enumerate(days):
            if not day:
                continue
            x = int(left + col * cell_w) + scale + 1
            y = int(grid_top + week * cell_h) + scale + 1
            colour = ink if col == 6 else text
            for digit in str(day):
                for r, bits in enumerate(_DIGITS[digit]):
                    for c in range(3):
                        if bits & (4 >> c):
                            for dy in range(scale):
                                for dx in range(scale):
                                    px, py = x + c * scale + dx, y + r * scale + dy
                                    if px < width and py < height:
                                        pixels[py][px] = colour
                x += 4 * scale
    rows = bytearray()
    for row in pixels:
        rows.append(0)  # filter: none
        for pixel in row:
            rows.extend(b"\0\0\0\0" if pixel is None else bytes(pixel) + b"\xff")
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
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
            if spec.get("month"):
                offset, month = spec["month"]
                self._cache[name] = make_month_grid_png(
                    spec.get("w", 64), spec.get("h", 64), spec.get("color", "#ffffff"), accent,
                    spec.get("window"), datetime.date.today().year + int(offset), int(month))
                return self._cache[name]
            self._cache[name] = make_png(spec.get("w", 64), spec.get("h", 64),
                                         spec.get("color", "#8899aa"), accent, spec.get("window"))
        return self._cache[name]

    def extension(self, name):
        """".jpg" for a photograph, else ".png"."""
        return ".jpg" if find_photo(self._specs.get(name, {}).get("photo")) else ".png"

    def md5(self, name):
        return hashlib.md5(self.data(name)).hexdigest()
