"""Frames every model in its gallery thumbnail: writes content/tables/modeldis.tsv from the shipped .vox files.

    python3 tools/modelgen/modeldis.py [--check]

The thumbnail camera stands at (0, 0, distance) looking along +z with a 30 degree view and a square picture. The
show model is its mesh (each voxel a unit box, the grid centred on the origin) turned by the default model view and
moved by (x, y). For each model the tool takes the nearest whole distance at which the turned model, centred in the
picture, spans at most FILL of it on its longer side, then the x and y that centre it at that distance. With --check
nothing is written: the table on disk is compared with what the models give.
"""
import math
import os
import struct
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
MODELS = os.path.join(ROOT, "content", "bundles", "single", "model")
TABLE = os.path.join(ROOT, "content", "tables", "modeldis.tsv")
TOTAL = 82

FIELD_OF_VIEW = 30.0  # degrees, vertical; the picture is square
TURN = (-22.748, 42.686, -19.628)  # the default model view, Euler degrees applied z, then x, then y
FILL = 0.9  # share of the picture the longer side of the model takes: a 5 % margin on each side


def read_vox(data):
    """Size and voxels of the first model of a .vox file, in file axes (z up)."""
    if data[:4] != b"VOX " or data[8:12] != b"MAIN":
        raise ValueError("not a .vox file")
    size, voxels = None, None
    at = 20
    while at + 12 <= len(data):
        cid = data[at:at + 4]
        n, children = struct.unpack_from("<II", data, at + 4)
        body = data[at + 12:at + 12 + n]
        if cid == b"SIZE" and size is None:
            size = struct.unpack_from("<III", body)
        elif cid == b"XYZI" and voxels is None:
            count = struct.unpack_from("<I", body)[0]
            voxels = [tuple(body[4 + 4 * i:7 + 4 * i]) for i in range(count)]
        at += 12 + n + children
    if size is None or voxels is None:
        raise ValueError("no SIZE and XYZI chunks")
    return size, voxels


def hull_candidates(size, voxels):
    """Box corners of the voxels in model space that can be extreme in any view: a corner on the convex hull is
    the lowest or highest on each of its three grid lines, so only corners that are that on all three are kept."""
    sx, sy, sz = size
    corners = set()
    for fx, fy, fz in voxels:
        # Model axes: x is the file's x, y (up) the file's z, z the file's y.
        x, y, z = fx, fz, fy
        for dx in (0, 1):
            for dy in (0, 1):
                for dz in (0, 1):
                    corners.add((x + dx, y + dy, z + dz))
    keep = corners
    for axis in range(3):
        ends = {}
        for c in keep:
            line = c[:axis] + c[axis + 1:]
            lo, hi = ends.get(line, (c[axis], c[axis]))
            ends[line] = (min(lo, c[axis]), max(hi, c[axis]))
        keep = {c for c in keep if c[axis] in ends[c[:axis] + c[axis + 1:]]}
    hx, hy, hz = sx / 2.0, sz / 2.0, sy / 2.0
    return [(x - hx, y - hy, z - hz) for x, y, z in keep]


def quat_mul(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return (aw * bx + ax * bw + ay * bz - az * by, aw * by + ay * bw + az * bx - ax * bz,
            aw * bz + az * bw + ax * by - ay * bx, aw * bw - ax * bx - ay * by - az * bz)


def angle_axis(deg, axis):
    h = math.radians(deg) / 2.0
    s = math.sin(h)
    return (axis[0] * s, axis[1] * s, axis[2] * s, math.cos(h))


def turned(points):
    ex, ey, ez = TURN
    q = quat_mul(quat_mul(angle_axis(ey, (0, 1, 0)), angle_axis(ex, (1, 0, 0))), angle_axis(ez, (0, 0, 1)))
    qx, qy, qz, qw = q
    out = []
    for v in points:
        # v + 2w (u x v) + 2 u x (u x v), u the vector part of q
        tx = 2 * (qy * v[2] - qz * v[1])
        ty = 2 * (qz * v[0] - qx * v[2])
        tz = 2 * (qx * v[1] - qy * v[0])
        out.append((v[0] + qw * tx + (qy * tz - qz * ty), v[1] + qw * ty + (qz * tx - qx * tz),
                    v[2] + qw * tz + (qx * ty - qy * tx)))
    return out


def span(points, axis, offset, distance):
    """Lowest and highest projected coordinate on one picture axis, in units of the half view."""
    t = math.tan(math.radians(FIELD_OF_VIEW / 2.0))
    vals = [(p[axis] + offset) / ((p[2] - distance) * t) for p in points]
    return min(vals), max(vals)


def centring_offset(points, axis, distance):
    lo, hi = -100.0, 100.0
    for _ in range(60):
        mid = (lo + hi) / 2.0
        a, b = span(points, axis, mid, distance)
        if a + b < 0:
            lo = mid
        else:
            hi = mid
    return (lo + hi) / 2.0


def fits(points, distance, x, y):
    for axis, off in ((0, x), (1, y)):
        a, b = span(points, axis, off, distance)
        if a < -FILL - 1e-9 or b > FILL + 1e-9:
            return False
    return True


def frame(points):
    """(distance, y, x) of one model: the nearest whole distance at which it fits, centred, within FILL."""
    nearest = math.ceil(max(-p[2] for p in points)) + 1  # the camera stays in front of the model
    for far in range(nearest, 1000):
        d = -far
        x = round(centring_offset(points, 0, d), 2)
        y = round(centring_offset(points, 1, d), 2)
        if fits(points, d, x, y):
            return d, y, x
    raise SystemExit("a model does not fit at any distance")


def number(v):
    text = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if text in ("", "-0") else text


def table():
    lines = ["model\tdistance\ty\tx"]
    for mid in range(1, TOTAL + 1):
        path = os.path.join(MODELS, str(mid), f"{mid}.vox")
        with open(path, "rb") as f:
            size, voxels = read_vox(f.read())
        d, y, x = frame(turned(hull_candidates(size, voxels)))
        lines.append(f"{mid}\t{d}\t{number(y)}\t{number(x)}")
    return "\n".join(lines) + "\n"


def main(argv):
    text = table()
    if "--check" in argv:
        with open(TABLE) as f:
            if f.read() != text:
                print(f"{TABLE} differs from what the models give")
                return 1
        return 0
    with open(TABLE, "w") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
