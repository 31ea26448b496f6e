"""A small pixel canvas for describing pixel pictures with shapes.

Cells hold palette characters ('.' is transparent). Every shape can be limited to cells that already hold
certain characters (`only=`) or that do not (`keep=`), which is how shading and details are laid over a body.
"""

import math


class Pic:
    def __init__(self, size, palette):
        self.n = size
        self.pal = dict(palette)  # char -> '#rrggbb'
        self.g = [['.'] * size for _ in range(size)]

    # --- painting -------------------------------------------------------------------------------------------
    def _put(self, x, y, ch, only=None, keep=None):
        if 0 <= x < self.n and 0 <= y < self.n:
            cur = self.g[y][x]
            if only is not None and cur not in only:
                return
            if keep is not None and cur in keep:
                return
            self.g[y][x] = ch

    def each(self, inside, ch, only=None, keep=None):
        for y in range(self.n):
            for x in range(self.n):
                if inside(x + 0.5, y + 0.5):
                    self._put(x, y, ch, only, keep)
        return self

    def fill(self, ch, only=None, keep=None):
        return self.each(lambda x, y: True, ch, only, keep)

    def rect(self, x0, y0, x1, y1, ch, only=None, keep=None):
        """Cells x0..x1-1, y0..y1-1."""
        return self.each(lambda x, y: x0 <= x < x1 and y0 <= y < y1, ch, only, keep)

    def circle(self, cx, cy, r, ch, only=None, keep=None):
        return self.each(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, ch, only, keep)

    def ellipse(self, cx, cy, rx, ry, ch, only=None, keep=None):
        return self.each(lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1, ch, only, keep)

    def ring(self, cx, cy, r0, r1, ch, only=None, keep=None):
        return self.each(lambda x, y: r0 * r0 <= (x - cx) ** 2 + (y - cy) ** 2 <= r1 * r1, ch, only, keep)

    def poly(self, pts, ch, only=None, keep=None):
        def inside(x, y):
            c = False
            j = len(pts) - 1
            for i in range(len(pts)):
                xi, yi = pts[i]
                xj, yj = pts[j]
                if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                    c = not c
                j = i
            return c
        return self.each(inside, ch, only, keep)

    def line(self, x0, y0, x1, y1, w, ch, only=None, keep=None):
        def inside(x, y):
            dx, dy = x1 - x0, y1 - y0
            l2 = dx * dx + dy * dy
            t = 0 if l2 == 0 else max(0, min(1, ((x - x0) * dx + (y - y0) * dy) / l2))
            return (x - x0 - dx * t) ** 2 + (y - y0 - dy * t) ** 2 <= (w / 2) ** 2
        return self.each(inside, ch, only, keep)

    def path(self, pts, w, ch, only=None, keep=None):
        for a, b in zip(pts, pts[1:]):
            self.line(a[0], a[1], b[0], b[1], w, ch, only, keep)
        return self

    def star(self, cx, cy, r_out, r_in, points, ch, rot=0, only=None, keep=None):
        pts = []
        for i in range(points * 2):
            a = -math.pi / 2 + rot + i * math.pi / points
            r = r_out if i % 2 == 0 else r_in
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        return self.poly(pts, ch, only, keep)

    def leaf(self, x0, y0, x1, y1, width, ch, bend=0.0, only=None, keep=None):
        """A pointed leaf from (x0, y0) to (x1, y1), widest in the middle; bend moves its middle sideways."""
        dx, dy = x1 - x0, y1 - y0
        ln = math.hypot(dx, dy) or 1
        nx, ny = -dy / ln, dx / ln
        left, right = [], []
        for i in range(13):
            t = i / 12
            cx = x0 + dx * t + nx * bend * math.sin(math.pi * t)
            cy = y0 + dy * t + ny * bend * math.sin(math.pi * t)
            w = width / 2 * math.sin(math.pi * t) ** 0.8
            left.append((cx + nx * w, cy + ny * w))
            right.append((cx - nx * w, cy - ny * w))
        return self.poly(left + right[::-1], ch, only, keep)

    def px(self, x, y, ch):
        self._put(x, y, ch)
        return self

    def rows(self, x0, y0, text, mapping=None):
        """Stamps hand-drawn rows; '.' in the stamp leaves the cell alone, ' ' makes it transparent."""
        for dy, row in enumerate(text.strip('\n').split('\n')):
            for dx, c in enumerate(row):
                if c == '.':
                    continue
                ch = '.' if c == ' ' else (mapping.get(c, c) if mapping else c)
                self._put(x0 + dx, y0 + dy, ch)
        return self

    # --- whole-picture operations -----------------------------------------------------------------------------
    def mirror_x(self):
        """Copies the left half onto the right half."""
        for y in range(self.n):
            for x in range(self.n // 2):
                self.g[y][self.n - 1 - x] = self.g[y][x]
        return self

    def outline(self, ch, diagonal=False, only_on='.'):
        """Puts ch on transparent cells that touch a painted cell."""
        add = []
        for y in range(self.n):
            for x in range(self.n):
                if self.g[y][x] not in only_on:
                    continue
                near = [(1, 0), (-1, 0), (0, 1), (0, -1)]
                if diagonal:
                    near += [(1, 1), (1, -1), (-1, 1), (-1, -1)]
                for dx, dy in near:
                    xx, yy = x + dx, y + dy
                    if 0 <= xx < self.n and 0 <= yy < self.n and self.g[yy][xx] not in ('.', ch) \
                            and self.g[yy][xx] not in only_on:
                        add.append((x, y))
                        break
        for x, y in add:
            self.g[y][x] = ch
        return self

    def edge(self, region, ch, dirs=((0, -1),)):
        """Marks cells of `region` whose neighbour in one of dirs lies outside the region (rim light or shade)."""
        add = []
        for y in range(self.n):
            for x in range(self.n):
                if self.g[y][x] not in region:
                    continue
                for dx, dy in dirs:
                    xx, yy = x + dx, y + dy
                    if not (0 <= xx < self.n and 0 <= yy < self.n) or self.g[yy][xx] not in region:
                        add.append((x, y))
                        break
        for x, y in add:
            self.g[y][x] = ch
        return self

    def gores(self, region, chars):
        """Splits each row's span of `region` cells into len(chars) equal bands (balloon or ball stripes)."""
        for y in range(self.n):
            xs = [x for x in range(self.n) if self.g[y][x] in region]
            if not xs:
                continue
            lo, hi = xs[0], xs[-1] + 1
            for x in xs:
                self.g[y][x] = chars[min(len(chars) - 1, int((x + 0.5 - lo) / (hi - lo) * len(chars)))]
        return self

    def replace(self, a, b):
        for y in range(self.n):
            for x in range(self.n):
                if self.g[y][x] == a:
                    self.g[y][x] = b
        return self

    def dither(self, a, b, only=None):
        """Checkerboard of a and b over cells holding `only` (a soft transition)."""
        for y in range(self.n):
            for x in range(self.n):
                if (only is None or self.g[y][x] in only) and (x + y) % 2 == 0:
                    self.g[y][x] = b
                elif only is None or self.g[y][x] in only:
                    self.g[y][x] = a
        return self

    # --- output -------------------------------------------------------------------------------------------------
    def text(self, pid, kind, title):
        used = sorted({c for row in self.g for c in row if c != '.'})
        missing = [c for c in used if c not in self.pal]
        if missing:
            raise ValueError(f'{title}: no colour for {missing}')
        lines = [f'# {title}', f'id {pid}', f'kind {kind}']
        for c in used:
            lines.append(f'colour {c} {self.pal[c]}')
        lines.append('grid')
        lines += [''.join(r) for r in self.g]
        return '\n'.join(lines) + '\n'
