"""Writes the generated pixel pictures of content/pictures from the descriptions in pictures_*.py.

    python3 tools/picgen/picgen.py            # all generated pictures
    python3 tools/picgen/picgen.py 1101 1102  # only these ids

Each description is a function that paints a Pic; its decorator gives the picture id, kind, size, content day
(0 for a daily picture) and a file name. The .pic files are the sources the bundler reads; pictures drawn by hand
have no description here and are never touched.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import registry  # noqa: E402
import pictures_day1  # noqa: E402,F401
import pictures_days  # noqa: E402,F401
import pictures_daily  # noqa: E402,F401

ROOT = os.path.join(HERE, '..', '..', 'content', 'pictures')


def main():
    want = {int(a) for a in sys.argv[1:]}
    for entry in registry.ENTRIES:
        if want and entry.pid not in want:
            continue
        pic = entry.build()
        folder = 'daily' if entry.day == 0 else f'day{entry.day}'
        os.makedirs(os.path.join(ROOT, folder), exist_ok=True)
        path = os.path.join(ROOT, folder, f'{entry.pid}-{entry.name}.pic')
        with open(path, 'w', encoding='utf-8', newline='\n') as f:
            f.write(pic.text(entry.pid, entry.kind, entry.title))
        print(path)


if __name__ == '__main__':
    main()
