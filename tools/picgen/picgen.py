"""Writes the generated pixel pictures of content/pictures from the descriptions in pictures_*.py.

    python3 tools/picgen/picgen.py            # all generated pictures
    python3 tools/picgen/picgen.py 1101 1102  # only these ids
    python3 tools/picgen/picgen.py --check    # writes nothing: compares the files with the descriptions

Each description is a function that paints a Pic; its decorator gives the picture id, kind, size, content day
(0 for a daily picture) and a file name. The .pic files are the sources the bundler reads; pictures drawn by hand
have no description here and are never touched.

Every colour of every picture, generated or drawn by hand, must lie at least greys.MIN_GREY_DISTANCE (OKLab)
from its unpainted grey; a colour too close stops the run, naming a colour nearby that would do.
"""

import glob
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import greys  # noqa: E402
import registry  # noqa: E402
import pictures_day1  # noqa: E402,F401
import pictures_days  # noqa: E402,F401
import pictures_daily  # noqa: E402,F401

ROOT = os.path.join(HERE, '..', '..', 'content', 'pictures')


def grey_faults(name, colours):
    """Lines naming the colours of a picture that lie too close to their grey."""
    faults = []
    for ch, hex_colour in colours:
        rgb = greys.parse(hex_colour)
        d = greys.distance(rgb)
        if d < greys.MIN_GREY_DISTANCE:
            faults.append(f'{name}: colour {ch} {hex_colour} lies {d:.3f} from its grey '
                          f'{greys.text(greys.grey(rgb))} (at least {greys.MIN_GREY_DISTANCE}); '
                          f'try {greys.text(greys.suggest(rgb))}')
    return faults


def file_colours(path):
    with open(path, encoding='utf-8') as f:
        return [tuple(line.split()[1:3]) for line in f if line.startswith('colour ')]


def main():
    args = sys.argv[1:]
    check = '--check' in args
    want = {int(a) for a in args if a != '--check'}
    faults = []
    for entry in registry.ENTRIES:
        if want and entry.pid not in want:
            continue
        pic = entry.build()
        folder = 'daily' if entry.day == 0 else f'day{entry.day}'
        path = os.path.join(ROOT, folder, f'{entry.pid}-{entry.name}.pic')
        text = pic.text(entry.pid, entry.kind, entry.title)
        used = sorted({c for row in pic.g for c in row if c != '.'})
        colour_faults = grey_faults(f'{entry.pid} {entry.name}', [(c, pic.pal[c]) for c in used])
        faults += colour_faults
        if check:
            try:
                with open(path, encoding='utf-8') as f:
                    same = f.read() == text
            except OSError:
                same = False
            if not same:
                faults.append(f'{path}: differs from its description (run tools/picgen/picgen.py {entry.pid})')
            continue
        if colour_faults:
            continue
        os.makedirs(os.path.join(ROOT, folder), exist_ok=True)
        with open(path, 'w', encoding='utf-8', newline='\n') as f:
            f.write(text)
        print(path)
    if check and not want:
        # Pictures drawn by hand are held to the same rule.
        described = {f'{e.pid}-{e.name}.pic' for e in registry.ENTRIES}
        for path in sorted(glob.glob(os.path.join(ROOT, '*', '*.pic'))):
            if os.path.basename(path) not in described:
                faults += grey_faults(os.path.basename(path), file_colours(path))
    for line in faults:
        print(line, file=sys.stderr)
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
