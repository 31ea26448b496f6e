"""The list of generated pictures, filled by the @picture decorator."""

from pixel import Pic

# Picture kinds (rows of the "picturekind" table).
ANIMALS, FOOD, OBJECTS, SCENERY, PATTERNS, PLANTS, VEHICLES = 1, 2, 3, 4, 5, 6, 7


class Entry:
    def __init__(self, pid, kind, size, day, name, title, palette, paint):
        self.pid, self.kind, self.size, self.day, self.name, self.title = pid, kind, size, day, name, title
        self.palette, self.paint = palette, paint

    def build(self):
        p = Pic(self.size, self.palette)
        self.paint(p)
        return p


ENTRIES = []


def picture(pid, kind, size, day, name, title, palette):
    def wrap(fn):
        ENTRIES.append(Entry(pid, kind, size, day, name, title, palette, fn))
        return fn
    return wrap
