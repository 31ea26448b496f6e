"""A small voxel canvas for the model descriptions, and the .vox writer.

Coordinates are the game's: x to the right, y up, z towards the back. Every shape paints the cells it covers
with a named colour of the model's palette (None clears them); later shapes paint over earlier ones.
"""
import math
import struct

MAX_SIDE = 40
MAX_COLOURS = 20
MAX_UNIT_FACES = 16384


class Model:
    def __init__(self, mid, name, size, palette):
        self.id, self.name = mid, name
        self.sx, self.sy, self.sz = size
        self.palette = dict(palette)  # colour name -> "#rrggbb"
        self.cells = {}

    def _canon(self, c):
        # Names that share a colour are one colour of the model.
        h = self.palette[c].lower()
        return next(n for n, v in self.palette.items() if v.lower() == h)

    # ---- shapes
    def _put(self, x, y, z, c):
        if 0 <= x < self.sx and 0 <= y < self.sy and 0 <= z < self.sz:
            if c is None:
                self.cells.pop((x, y, z), None)
            else:
                if c not in self.palette:
                    raise ValueError(f"model {self.id}: no colour {c}")
                self.cells[(x, y, z)] = self._canon(c)

    def box(self, x0, y0, z0, x1, y1, z1, c):
        """Every cell from (x0, y0, z0) to (x1, y1, z1), both included."""
        for x in range(min(x0, x1), max(x0, x1) + 1):
            for y in range(min(y0, y1), max(y0, y1) + 1):
                for z in range(min(z0, z1), max(z0, z1) + 1):
                    self._put(x, y, z, c)

    def floor(self, c):
        """The whole bottom layer (y = 0): a ground, a plate or a board under the model."""
        self.box(0, 0, 0, self.sx - 1, 0, self.sz - 1, c)

    def ell(self, cx, cy, cz, rx, ry, rz, c, where=None):
        """An ellipsoid of radii rx, ry, rz around a cell centre; `where` may keep only some cells."""
        for x in range(int(cx - rx) - 1, int(cx + rx) + 2):
            for y in range(int(cy - ry) - 1, int(cy + ry) + 2):
                for z in range(int(cz - rz) - 1, int(cz + rz) + 2):
                    d = ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 + ((z - cz) / rz) ** 2
                    if d <= 1.0 and (where is None or where(x, y, z)):
                        self._put(x, y, z, c)

    def ball(self, cx, cy, cz, r, c, where=None):
        self.ell(cx, cy, cz, r, r, r, c, where)

    def cyl(self, cx, cz, r, y0, y1, c, r1=None, axis="y"):
        """A cylinder (or a cone when r1 differs) along an axis; (cx, cz) is the centre across it."""
        r1 = r if r1 is None else r1
        lo, hi = min(y0, y1), max(y0, y1)
        for t in range(lo, hi + 1):
            k = 0.0 if hi == lo else (t - y0) / (y1 - y0)
            rad = r + (r1 - r) * k
            for a in range(int(cx - rad) - 1, int(cx + rad) + 2):
                for b in range(int(cz - rad) - 1, int(cz + rad) + 2):
                    if (a - cx) ** 2 + (b - cz) ** 2 <= rad * rad + 0.25:
                        if axis == "y":
                            self._put(a, t, b, c)
                        elif axis == "x":
                            self._put(t, a, b, c)
                        else:
                            self._put(a, b, t, c)

    def dot(self, x, y, z, c):
        self._put(x, y, z, c)

    def mirror_x(self):
        """Copies the left half onto the right half (x -> sx - 1 - x)."""
        for (x, y, z), c in list(self.cells.items()):
            if x < self.sx / 2:
                self.cells[(self.sx - 1 - x, y, z)] = c

    def recolour(self, test, c):
        """Paints the filled cells for which test(x, y, z) holds."""
        for k in list(self.cells):
            if test(*k):
                self.cells[k] = self._canon(c)

    # ---- checks and output
    def used_colours(self):
        return sorted(set(self.cells.values()), key=list(self.palette).index)

    def unit_faces(self):
        n = 0
        for (x, y, z) in self.cells:
            for d in ((1, 0, 0), (-1, 0, 0), (0, 1, 0), (0, -1, 0), (0, 0, 1), (0, 0, -1)):
                if (x + d[0], y + d[1], z + d[2]) not in self.cells:
                    n += 1
        return n

    def check(self):
        faults = []
        if max(self.sx, self.sy, self.sz) > MAX_SIDE:
            faults.append(f"more than {MAX_SIDE} cells on a side")
        colours = {self.palette[c].lower() for c in self.used_colours()}
        if len(colours) > MAX_COLOURS:
            faults.append(f"{len(colours)} colours")
        if self.unit_faces() > MAX_UNIT_FACES:
            faults.append(f"{self.unit_faces()} unit faces")
        if not self.cells:
            faults.append("no voxel")
        return faults

    def vox_bytes(self):
        names = self.used_colours()
        index = {c: i + 1 for i, c in enumerate(names)}

        def chunk(tag, content, children=b""):
            return tag + struct.pack("<II", len(content), len(children)) + content + children

        # File axes: x = x, y = the game's z, z (up) = the game's y.
        size = struct.pack("<iii", self.sx, self.sz, self.sy)
        xyzi = struct.pack("<I", len(self.cells))
        for (x, y, z) in sorted(self.cells, key=lambda k: (k[1], k[2], k[0])):
            xyzi += struct.pack("<BBBB", x, z, y, index[self.cells[(x, y, z)]])
        rgba = b""
        for i in range(256):
            if i < len(names):
                h = self.palette[names[i]].lstrip("#")
                rgba += bytes((int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16), 255))
            else:
                rgba += bytes((0, 0, 0, 255))
        children = chunk(b"PACK", struct.pack("<i", 1)) + chunk(b"SIZE", size) + chunk(b"XYZI", xyzi) + chunk(
            b"RGBA", rgba)
        return b"VOX " + struct.pack("<i", 150) + chunk(b"MAIN", b"", children)


def ring(cx, cz, r0, r1):
    """A test for cells whose distance from the vertical axis through (cx, cz) lies in [r0, r1]."""
    return lambda x, y, z: r0 <= math.hypot(x - cx, z - cz) <= r1


def sectors(cx, cz, n, every=2, which=0):
    """A test for cells in the slices which, which + every, ... of n equal slices of a turn around the vertical
    axis through (cx, cz); the slices count from the -x side."""
    return lambda x, y, z: int((math.atan2(z - cz, x - cx) + math.pi) / (2 * math.pi) * n) % every == which
