"""Writes the 82 voxel models of the game into content/bundles/single/model/<id>/<id>.vox.

    python3 tools/modelgen/modelgen.py [--check] [ids...]

The models are described in models_living.py and models_things.py with the shapes of voxel.py. Every model is
checked against the limits the game relies on (40 cells a side, 20 colours, 16,384 unit faces); a model outside
them stops the run. With --check nothing is written: the files on disk are compared with the descriptions.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import models_living  # noqa: E402
import models_things  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
TOTAL = 82


def all_models():
    found = {}

    def add(m):
        if m.id in found:
            raise SystemExit(f"model id {m.id} twice ({found[m.id].name}, {m.name})")
        found[m.id] = m

    for part in (models_living.animals, models_living.plants, models_living.characters, models_things.food,
                 models_things.vehicles, models_things.buildings, models_things.objects):
        part(add)
    missing = [i for i in range(1, TOTAL + 1) if i not in found]
    if missing:
        raise SystemExit(f"no model for ids {missing}")
    return found


def main(argv):
    check = "--check" in argv
    ids = {int(a) for a in argv if a.isdigit()}
    bad = 0
    for mid, m in sorted(all_models().items()):
        if ids and mid not in ids:
            continue
        faults = m.check()
        if faults:
            print(f"model {mid} ({m.name}): {', '.join(faults)}")
            bad += 1
            continue
        path = os.path.join(ROOT, "content", "bundles", "single", "model", str(mid), f"{mid}.vox")
        data = m.vox_bytes()
        if check:
            if not os.path.exists(path) or open(path, "rb").read() != data:
                print(f"model {mid} ({m.name}): {path} differs from its description")
                bad += 1
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        print(f"{mid:3d} {m.name:22s} {m.sx}x{m.sy}x{m.sz} {len(m.cells):6d} voxels {m.unit_faces():6d} faces "
              f"{len(m.used_colours()):2d} colours")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
