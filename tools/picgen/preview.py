"""Contact sheet of .pic files as one PNG, to look at pictures without running the game.

    python3 tools/picgen/preview.py out.png content/pictures/day1/*.pic
"""

import struct
import sys
import zlib

TILE = 136  # each picture is scaled to fit 128 x 128 inside its tile


def read_pic(path):
    pal, rows, grid = {}, [], False
    for line in open(path, encoding='utf-8').read().split('\n'):
        if grid:
            if line:
                rows.append(line)
        elif line.startswith('colour '):
            _, ch, hx = line.split()
            pal[ch] = tuple(int(hx[i:i + 2], 16) for i in (1, 3, 5))
        elif line.strip() == 'grid':
            grid = True
    return pal, rows


def write_png(path, w, h, pixels):
    raw = b''.join(b'\x00' + bytes(pixels[y * w * 3:(y + 1) * w * 3]) for y in range(h))

    def chunk(tag, data):
        return struct.pack('>I', len(data)) + tag + data + struct.pack('>I', zlib.crc32(tag + data) & 0xffffffff)

    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0)) +
                chunk(b'IDAT', zlib.compress(raw, 6)) + chunk(b'IEND', b''))


def main():
    out, files = sys.argv[1], sys.argv[2:]
    cols = min(6, len(files))
    rows_n = (len(files) + cols - 1) // cols
    w, h = cols * TILE, rows_n * TILE
    px = bytearray(w * h * 3)
    for i in range(w * h):
        px[i * 3:i * 3 + 3] = b'\xff\xff\xff'
    for k, f in enumerate(files):
        pal, rows = read_pic(f)
        n = len(rows)
        scale = max(1, 128 // n)
        ox, oy = (k % cols) * TILE + (TILE - n * scale) // 2, (k // cols) * TILE + (TILE - n * scale) // 2
        for y in range(n * scale):
            for x in range(n * scale):
                c = rows[y // scale][x // scale]
                rgb = pal.get(c) if c != '.' else ((230, 230, 230) if ((x // 4 + y // 4) % 2) else (250, 250, 250))
                i = ((oy + y) * w + ox + x) * 3
                px[i:i + 3] = bytes(rgb)
    write_png(out, w, h, px)


if __name__ == '__main__':
    main()
