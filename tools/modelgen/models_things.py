"""Food, vehicles, buildings and objects."""
import math

from voxel import Model, ring, sectors

EYE = "#1d1d24"


def food(add):
    def fruit(mid, name, skin, light, r=9, stem="#6b4a2e", leaf="#5fb04a", size=(22, 24, 22), squash=1.0):
        m = Model(mid, name, size, {"skin": skin, "light": light, "stem": stem, "leaf": leaf})
        c = size[0] // 2
        m.ell(c, r * squash, c, r, r * squash, r, "skin")
        m.recolour(lambda x, y, z: x < c - 2 and y > r * squash and z < c - 2, "light")
        top = int(2 * r * squash)
        m.box(c, top - 1, c, c, top + 2, c, "stem")
        m.ell(c + 2, top + 1, c, 2.5, 1, 1.5, "leaf")
        return m
    add(fruit(40, "red apple", "#e0383e", "#f2767a"))
    add(fruit(41, "green pear", "#a6cf4a", "#d2ea8c", squash=1.15, size=(22, 26, 22)))
    add(fruit(42, "orange", "#f7941d", "#fbbf6a", leaf="#3f8f3f"))
    add(fruit(43, "plum", "#7b3c8f", "#a869bd", r=8))

    def strawberry():
        m = Model(44, "strawberry", (20, 24, 20), {"berry": "#e8313f", "seed": "#ffe27a", "leaf": "#4fae4a"})
        m.cyl(10, 10, 2, 1, 16, "berry", r1=8.5)
        m.ell(10, 16, 10, 8.5, 3, 8.5, "berry")
        m.recolour(lambda x, y, z: (x * 3 + y * 5 + z * 7) % 9 == 0, "seed")
        for a in range(6):
            t = a * math.pi / 3
            m.ell(10 + 3.5 * math.cos(t), 19, 10 + 3.5 * math.sin(t), 2.5, 1, 2.5, "leaf")
        m.box(10, 19, 10, 10, 22, 10, "leaf")
        return m
    add(strawberry())

    def cake():
        m = Model(45, "birthday cake", (28, 28, 28), {"sponge": "#f4d7a1", "cream": "#fff6ec", "berry": "#e8313f",
                                                       "plate": "#9fc7e8", "candle": "#7fc8f8", "flame": "#ffb02e"})
        m.cyl(14, 14, 13, 0, 1, "plate")
        m.cyl(14, 14, 11, 2, 9, "sponge")
        m.cyl(14, 14, 11, 10, 11, "cream")
        m.cyl(14, 14, 8, 12, 17, "sponge")
        m.cyl(14, 14, 8, 18, 19, "cream")
        for a in range(8):
            t = a * math.pi / 4
            m.ball(14 + 9.5 * math.cos(t), 12, 14 + 9.5 * math.sin(t), 1.3, "berry")
        m.box(13, 20, 13, 14, 24, 14, "candle")
        m.box(13, 25, 13, 14, 26, 14, "flame")
        return m
    add(cake())

    def donut():
        m = Model(46, "pink donut", (26, 12, 26), {"dough": "#d9a066", "icing": "#f58fb7", "sprinkle": "#5ad1e6",
                                                    "sprinkle2": "#ffe45a"})
        for x in range(26):
            for y in range(12):
                for z in range(26):
                    d = math.hypot(x - 12.5, z - 12.5)
                    if (d - 8.5) ** 2 + (y - 5) ** 2 <= 4.6 ** 2:
                        m.dot(x, y, z, "dough" if y < 6 else "icing")
        m.recolour(lambda x, y, z: y >= 6 and (x * 7 + z * 11) % 13 == 0, "sprinkle")
        m.recolour(lambda x, y, z: y >= 6 and (x * 5 + z * 3) % 17 == 0, "sprinkle2")
        return m
    add(donut())

    def burger():
        m = Model(47, "burger", (26, 22, 26), {"bun": "#e0a04a", "seed": "#fbeed2", "patty": "#6b3d22",
                                                "cheese": "#f7c531", "lettuce": "#6cc24a", "tomato": "#e4412f"})
        m.cyl(13, 13, 11, 0, 3, "bun")
        m.cyl(13, 13, 11.5, 4, 6, "patty")
        m.box(2, 7, 2, 23, 7, 23, "cheese")
        m.recolour(lambda x, y, z: y == 7 and math.hypot(x - 12.5, z - 12.5) > 13, "cheese")
        m.cyl(13, 13, 11, 8, 8, "tomato")
        m.cyl(13, 13, 12, 9, 9, "lettuce")
        m.ell(13, 10, 13, 11, 9, 11, "bun", where=lambda x, y, z: y >= 10)
        m.recolour(lambda x, y, z: y > 14 and (x * 5 + z * 3 + y) % 11 == 0, "seed")
        for k in [k for k in m.cells if m.cells[k] == "cheese" and math.hypot(k[0] - 12.5, k[2] - 12.5) > 12.5]:
            del m.cells[k]
        return m
    add(burger())

    def icecream():
        m = Model(48, "ice cream cone", (18, 34, 18), {"cone": "#d9a35a", "grid": "#b07a35", "vanilla": "#fff1d6",
                                                        "berry": "#f58fb7", "cherry": "#d81f3a"})
        m.cyl(9, 9, 1, 0, 17, "cone", r1=7)
        m.recolour(lambda x, y, z: (x + y) % 4 == 0 or (z + y) % 4 == 0, "grid")
        m.ball(9, 20, 9, 7, "vanilla")
        m.ball(9, 27, 9, 5.5, "berry")
        m.ball(9, 33, 9, 1.5, "cherry")
        return m
    add(icecream())

    def melon():
        m = Model(49, "watermelon slice", (30, 18, 10), {"rind": "#3e8f3e", "pale": "#c8eba0", "flesh": "#f0485a",
                                                          "seed": "#2a2226"})
        for x in range(30):
            for y in range(18):
                d = math.hypot(x - 14.5, y)
                if d <= 14.5:
                    m.box(x, y, 0, x, y, 9, "rind" if d > 13 else "pale" if d > 11.5 else "flesh")
        m.recolour(lambda x, y, z: (z in (0, 9)) and 3 < y < 10 and (x * 3 + y * 5) % 13 == 0 and
                   math.hypot(x - 14.5, y) < 10, "seed")
        return m
    add(melon())

    def mushroom():
        m = Model(50, "spotted mushroom", (24, 24, 24), {"cap": "#e23b3b", "spot": "#fff7ee", "stalk": "#f1e4cc",
                                                          "grass": "#6cb84a"})
        m.cyl(12, 12, 11, 0, 0, "grass")
        m.cyl(12, 12, 4, 1, 11, "stalk", r1=3.5)
        m.ell(12, 12, 12, 11, 9, 11, "cap", where=lambda x, y, z: y >= 12)
        m.recolour(lambda x, y, z: y > 13 and ((x - 5) % 7 < 2 and (z - 3) % 6 < 2), "spot")
        return m
    add(mushroom())

    def carrot():
        m = Model(51, "carrot", (14, 32, 14), {"carrot": "#f28322", "line": "#d96a12", "leaf": "#4fae4a",
                                                "leaf2": "#7ccf5a"})
        m.cyl(7, 7, 0.8, 0, 22, "carrot", r1=5.5)
        m.recolour(lambda x, y, z: y % 5 == 0, "line")
        for dx, c in ((-2, "leaf"), (0, "leaf2"), (2, "leaf")):
            m.box(7 + dx, 23, 7, 7 + dx, 31 - abs(dx), 7, c)
        return m
    add(carrot())

    def cupcake():
        m = Model(52, "cupcake", (22, 26, 22), {"case": "#6fb7e9", "stripe": "#4a93c9", "frosting": "#f7a8cf",
                                                 "cherry": "#d81f3a", "sprinkle": "#fff1a8"})
        m.cyl(11, 11, 7, 0, 10, "case", r1=9)
        m.recolour(lambda x, y, z: int(math.atan2(z - 11, x - 11) * 4) % 2 == 0, "stripe")
        for i, (y0, r) in enumerate(((11, 9.5), (14, 8), (17, 6), (20, 3.5))):
            m.cyl(11, 11, r, y0, y0 + 2, "frosting")
        m.recolour(lambda x, y, z: y > 10 and (x * 5 + z * 7 + y * 3) % 19 == 0, "sprinkle")
        m.ball(11, 24, 11, 2, "cherry")
        return m
    add(cupcake())

    def sushi():
        m = Model(53, "salmon sushi", (26, 12, 14), {"rice": "#f8f6f0", "salmon": "#ff8a5c", "line": "#ffc3a5",
                                                      "nori": "#22302a", "plate": "#3a3a44"})
        m.floor("plate")
        m.ell(13, 3, 7, 10, 3.5, 5, "rice", where=lambda x, y, z: y >= 1)
        m.ell(13, 6, 7, 11, 2.5, 5.5, "salmon", where=lambda x, y, z: y >= 6)
        m.recolour(lambda x, y, z: y >= 6 and (x + z) % 5 == 0, "line")
        m.box(12, 1, 1, 14, 8, 13, "nori")
        m.recolour(lambda x, y, z: m.cells.get((x, y, z)) == "nori" and 2 < z < 12 and y < 8 and 1 < y, "nori")
        return m
    add(sushi())


def vehicles(add):
    def car(mid, name, body, size=(20, 16, 34), roof=True, extra=None):
        m = Model(mid, name, size, {"body": body, "window": "#a9dcf5", "tyre": "#26262c", "hub": "#c9ced6",
                                     "light": "#fff3a0", "red": "#e8313f"})
        sx, sy, sz = size
        m.box(1, 3, 2, sx - 2, 8, sz - 3, "body")
        if roof:
            m.box(3, 9, 9, sx - 4, 13, sz - 10, "body")
            m.box(3, 10, 9, sx - 4, 12, sz - 10, "window")
            m.box(4, 10, 8, sx - 5, 12, sz - 9, "window")
        for z in (7, sz - 8):
            m.cyl(z, 3, 3, 0, sx - 1, "tyre", axis="x")
            m.cyl(z, 3, 1.3, 0, sx - 1, "hub", axis="x")
        m.box(2, 6, 2, 4, 7, 2, "light")
        m.box(sx - 5, 6, 2, sx - 3, 7, 2, "light")
        m.box(2, 6, sz - 3, 4, 7, sz - 3, "red")
        m.box(sx - 5, 6, sz - 3, sx - 3, 7, sz - 3, "red")
        if extra:
            extra(m)
        return m

    def swap_yz(m):
        # cylinders along x used (z, y) as the across-axis centre; wheels lie at those coordinates
        return m
    add(car(54, "red car", "#e23b3b"))

    def truck_extra(m):
        m.palette["box"] = "#f0f0ea"
        m.box(1, 4, 14, 18, 15, 35, "box")
    add(car(55, "delivery truck", "#3a7bd5", size=(20, 17, 38), roof=True, extra=truck_extra))

    def bus():
        m = car(56, "yellow school bus", "#f7c531", size=(20, 18, 40), roof=False)
        m.box(1, 9, 2, 18, 15, 37, "body")
        for z in range(5, 36, 5):
            m.box(1, 10, z, 18, 13, z + 2, "window")
        m.box(1, 10, 2, 18, 13, 2, "window")
        return m
    add(bus())

    def train():
        m = Model(57, "steam engine", (18, 26, 38), {"body": "#2f6f4f", "boiler": "#2b2b33", "red": "#d8343f",
                                                      "gold": "#f2c24a", "wheel": "#26262c", "window": "#a9dcf5",
                                                      "smoke": "#e4e8ee"})
        m.box(2, 3, 2, 15, 5, 35, "red")
        m.cyl(9, 12, 6, 2, 22, "boiler", axis="z")
        m.recolour(lambda x, y, z: z in (8, 15), "gold")
        m.box(2, 6, 23, 15, 19, 35, "body")
        m.box(2, 13, 25, 15, 16, 28, "window")
        m.box(1, 20, 22, 16, 21, 36, "red")
        m.cyl(9, 6, 2, 19, 25, "boiler", r1=3)
        for z in (6, 14, 24, 32):
            m.cyl(z, 3, 3, 0, 17, "wheel", axis="x")
        m.ball(9, 23, 3, 2.5, "smoke")
        m.box(5, 8, 0, 12, 10, 1, "red")
        return m
    add(train())

    def boat():
        m = Model(58, "sailing boat", (16, 36, 34), {"hull": "#8a5a36", "stripe": "#f4f1ea", "sail": "#fbfbf6",
                                                      "red": "#e8313f", "mast": "#5a3a22", "water": "#5bb8e8"})
        m.floor("water")
        for y in range(1, 8):
            w = 3 + y * 0.7
            for z in range(3 + max(0, 4 - y), 31 - max(0, 3 - y)):
                taper = min(1.0, (z - 2) / 8.0)
                m.box(int(8 - w * taper), y, z, int(7 + w * taper), y, z, "hull")
        m.recolour(lambda x, y, z: y == 6, "stripe")
        m.box(7, 8, 16, 8, 34, 17, "mast")
        for y in range(10, 33):
            for z in range(18, 18 + int((33 - y) * 0.55)):
                m.box(7, y, z, 8, y, z, "sail")
        for y in range(12, 30):
            for z in range(16 - int((30 - y) * 0.4), 16):
                m.box(7, y, z, 8, y, z, "sail" if y % 6 else "red")
        m.box(7, 35, 16, 8, 35, 19, "red")
        return m
    add(boat())

    def plane():
        m = Model(59, "propeller plane", (36, 16, 30), {"body": "#f4f4f0", "wing": "#e8313f", "window": "#a9dcf5",
                                                         "prop": "#2b2b33", "stripe": "#3a7bd5"})
        m.cyl(18, 7, 3.5, 2, 27, "body", axis="z", r1=2)
        m.box(1, 6, 9, 34, 7, 15, "wing")
        m.box(11, 9, 25, 24, 9, 28, "wing")
        m.box(18, 9, 24, 18, 14, 28, "wing")
        m.box(16, 9, 8, 20, 10, 11, "window")
        m.recolour(lambda x, y, z: m.cells.get((x, y, z)) == "body" and z % 6 == 0, "stripe")
        m.box(17, 1, 0, 18, 13, 1, "prop")
        m.box(12, 7, 0, 23, 8, 1, "prop")
        return m
    add(plane())

    def rocket():
        m = Model(60, "space rocket", (22, 38, 22), {"body": "#eef1f4", "red": "#e8313f", "window": "#5ab6ee",
                                                      "rim": "#9aa7b4", "flame": "#ffb02e", "flame2": "#ff6a2b"})
        m.cyl(11, 11, 6, 4, 26, "body")
        m.cyl(11, 11, 6, 27, 36, "red", r1=0.5)
        m.cyl(11, 4, 2.5, 19, 19, "rim", axis="z")
        m.cyl(11, 19, 2.5, 4, 4, "window", axis="z")
        m.cyl(11, 19, 2, 4, 4, "window", axis="z")
        for dx, dz in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            for t in range(6, 10):
                m.box(11 + dx * t, 4, 11 + dz * t, 11 + dx * t, 4 + 2 * (10 - t), 11 + dz * t, "red")
        m.cyl(11, 11, 3.5, 2, 3, "flame")
        m.cyl(11, 11, 2, 0, 1, "flame2")
        return m
    add(rocket())

    def submarine():
        m = Model(61, "yellow submarine", (16, 22, 38), {"body": "#f7c531", "dark": "#d99c1a", "window": "#5ab6ee",
                                                          "prop": "#6b7785", "bubble": "#d6f1fb"})
        m.ell(8, 8, 19, 7, 7, 16, "body")
        m.box(5, 14, 14, 10, 18, 22, "body")
        m.box(7, 19, 17, 8, 21, 18, "dark")
        for z in (9, 16, 23):
            m.cyl(z, 8, 2, 0, 15, "window", axis="x")
        m.box(8, 4, 35, 8, 12, 37, "prop")
        m.ball(8, 20, 3, 1.5, "bubble")
        m.recolour(lambda x, y, z: y == 1, "dark")
        return m
    add(submarine())

    def tractor():
        m = Model(62, "farm tractor", (22, 24, 30), {"body": "#3f9e4a", "wheel": "#26262c", "hub": "#f7c531",
                                                      "window": "#a9dcf5", "pipe": "#4a4a52"})
        m.box(4, 5, 3, 17, 11, 18, "body")
        m.box(4, 5, 18, 17, 21, 27, "body")
        m.box(5, 13, 18, 16, 19, 26, "window")
        m.box(4, 20, 17, 17, 21, 28, "body")
        m.cyl(22, 7, 7, 0, 21, "wheel", axis="x")
        m.cyl(22, 7, 3, 0, 21, "hub", axis="x")
        m.cyl(7, 4, 4, 1, 20, "wheel", axis="x")
        m.cyl(7, 4, 1.8, 1, 20, "hub", axis="x")
        m.box(8, 12, 6, 9, 18, 7, "pipe")
        return m
    add(tractor())

    def helicopter():
        m = Model(63, "rescue helicopter", (30, 20, 36), {"body": "#e8313f", "window": "#a9dcf5", "rotor": "#3a3a44",
                                                           "skid": "#6b7785", "white": "#f4f4f0"})
        m.ell(15, 9, 12, 6, 6, 8, "body")
        m.ell(15, 10, 6, 4, 4, 3, "window", where=lambda x, y, z: z < 7)
        m.box(14, 9, 19, 16, 11, 32, "body")
        m.box(14, 8, 31, 16, 15, 33, "white")
        m.box(15, 16, 11, 15, 16, 13, "rotor")
        m.box(1, 17, 11, 28, 17, 13, "rotor")
        m.box(14, 17, 0, 16, 17, 24, "rotor")
        for x in (10, 20):
            m.box(x, 0, 5, x, 0, 20, "skid")
            m.box(x, 1, 9, x, 3, 9, "skid")
            m.box(x, 1, 16, x, 3, 16, "skid")
        m.recolour(lambda x, y, z: m.cells.get((x, y, z)) == "body" and y == 9, "white")
        return m
    add(helicopter())

    def balloon():
        m = Model(64, "hot air balloon", (26, 38, 26), {"red": "#e8313f", "yellow": "#f7c531", "blue": "#3a7bd5",
                                                         "basket": "#a0703f", "rope": "#5a3a22"})
        m.ell(13, 24, 13, 12, 13, 12, "red")
        m.cyl(13, 13, 5, 9, 14, "red", r1=9)
        m.recolour(sectors(13, 13, 12, every=3, which=1), "yellow")
        m.recolour(sectors(13, 13, 12, every=3, which=2), "blue")
        for x, z in ((10, 10), (16, 10), (10, 16), (16, 16)):
            m.box(x, 5, z, x, 9, z, "rope")
        m.box(9, 0, 9, 17, 4, 17, "basket")
        return m
    add(balloon())


def buildings(add):
    def house(mid, name, wall, roof, size=(28, 30, 26), door="#7a4e2d", chimney=True):
        m = Model(mid, name, size, {"wall": wall, "roof": roof, "door": door, "window": "#a9dcf5",
                                     "frame": "#fbfbf6", "grass": "#6cb84a", "brick": "#a0503a"})
        sx, sy, sz = size
        m.floor("grass")
        m.box(3, 1, 4, sx - 4, 14, sz - 5, "wall")
        for y in range(15, 15 + (sz - 6) // 2 + 1):
            k = y - 15
            m.box(2, y, 3 + k, sx - 3, y, sz - 4 - k, "roof")
        m.box(sx // 2 - 2, 1, 4, sx // 2 + 1, 8, 4, "door")
        for wx in (6, sx - 9):
            m.box(wx - 1, 8, 4, wx + 3, 12, 4, "frame")
            m.box(wx, 9, 4, wx + 2, 11, 4, "window")
        if chimney:
            m.box(sx - 9, 18, 14, sx - 7, 25, 16, "brick")
        return m
    add(house(65, "cottage", "#f5e6c8", "#c8503a"))
    add(house(66, "blue house", "#9fc7e8", "#3f4f6e", door="#e8313f"))

    def barn():
        m = house(67, "red barn", "#c8383a", "#5a5a62", size=(30, 28, 28), door="#f4f1ea", chimney=False)
        m.recolour(lambda x, y, z: m.cells.get((x, y, z)) == "wall" and (x in (3, 26) or y in (1, 14)), "frame")
        return m
    add(barn())

    def tower(mid, name, stone, roof, size=(22, 40, 22)):
        m = Model(mid, name, size, {"stone": stone, "dark": "#8c8c92", "roof": roof, "window": "#33343d",
                                     "flag": "#e8313f"})
        m.cyl(11, 11, 8, 0, 26, "stone")
        m.recolour(lambda x, y, z: (y % 4 == 0) or ((x + z + (y // 4) * 2) % 5 == 0 and y % 4 == 2), "dark")
        m.cyl(11, 11, 9.5, 27, 29, "stone")
        for a in range(8):
            t = a * math.pi / 4
            m.box(int(11 + 9 * math.cos(t)), 30, int(11 + 9 * math.sin(t)), int(11 + 9 * math.cos(t)), 31,
                  int(11 + 9 * math.sin(t)), "stone")
        m.cyl(11, 11, 7, 30, 36, "roof", r1=0.5)
        m.box(11, 37, 11, 11, 39, 11, "flag")
        m.box(10, 10, 2, 12, 14, 3, "window")
        m.box(10, 19, 2, 12, 23, 3, "window")
        return m
    add(tower(68, "stone tower", "#b6b3ab", "#3f5a9e"))

    def castle():
        m = Model(69, "castle", (40, 34, 40), {"stone": "#c2beb4", "dark": "#8f8b84", "roof": "#3f5a9e",
                                                "door": "#6b4226", "flag": "#e8313f", "grass": "#6cb84a",
                                                "water": "#5bb8e8"})
        m.floor("grass")
        m.recolour(lambda x, y, z: y == 0 and (x < 3 or z < 3 or x > 36 or z > 36), "water")
        m.box(6, 1, 6, 33, 14, 33, "stone")
        m.box(9, 1, 9, 30, 14, 30, None)
        m.box(9, 1, 9, 30, 2, 30, "grass")
        for x in range(6, 34, 3):
            for z in (6, 33):
                m.box(x, 15, z, x, 16, z, "stone")
        for z in range(6, 34, 3):
            for x in (6, 33):
                m.box(x, 15, z, x, 16, z, "stone")
        for cx, cz in ((7, 7), (32, 7), (7, 32), (32, 32)):
            m.cyl(cx, cz, 4, 1, 21, "stone")
            m.cyl(cx, cz, 5, 22, 28, "roof", r1=0.5)
        m.box(15, 1, 15, 24, 24, 24, "stone")
        m.box(14, 25, 14, 25, 26, 25, "dark")
        m.cyl(19.5, 19.5, 3, 27, 31, "roof", r1=0.5)
        m.box(19, 32, 19, 20, 33, 19, "flag")
        m.recolour(lambda x, y, z: m.cells.get((x, y, z)) == "stone" and y % 5 == 0, "dark")
        m.box(17, 1, 6, 22, 9, 6, "door")
        return m
    add(castle())

    def lighthouse():
        m = Model(70, "lighthouse", (22, 40, 22), {"white": "#f4f4f0", "red": "#e23b3b", "glass": "#ffe27a",
                                                    "cap": "#2b2b33", "rock": "#7d7a74"})
        m.cyl(11, 11, 10, 0, 2, "rock")
        m.cyl(11, 11, 7, 3, 28, "white", r1=4.5)
        m.recolour(lambda x, y, z: (y // 5) % 2 == 1 and 3 <= y <= 28, "red")
        m.cyl(11, 11, 6, 29, 29, "cap")
        m.cyl(11, 11, 4, 30, 34, "glass")
        m.cyl(11, 11, 5, 35, 38, "cap", r1=0.5)
        return m
    add(lighthouse())

    def windmill():
        m = Model(71, "windmill", (30, 38, 22), {"wall": "#f0e2c4", "roof": "#a0503a", "sail": "#f8f6f0",
                                                 "frame": "#6b4226", "door": "#6b4226", "grass": "#6cb84a"})
        m.floor("grass")
        m.cyl(15, 12, 7, 1, 24, "wall", r1=5)
        m.cyl(15, 12, 6, 25, 30, "roof", r1=1)
        m.box(14, 1, 5, 16, 5, 5, "door")
        for t in range(1, 14):
            for sx, sy in ((1, 1), (-1, -1), (1, -1), (-1, 1)):
                x, y = 15 + sx * t, 24 + sy * t
                m.box(x, y, 3, x, y, 3, "frame")
                if t > 3:
                    m.box(x + (sy if sx == sy else 0), y - (sx if sx != sy else 0), 3, x, y, 3, "sail")
        m.box(15, 24, 2, 15, 24, 4, "frame")
        return m
    add(windmill())

    def igloo():
        m = Model(72, "igloo", (28, 16, 28), {"ice": "#eef6fb", "line": "#bcd6e8", "door": "#3b4a5a",
                                               "snow": "#ffffff"})
        m.floor("snow")
        m.ell(14, 0, 15, 12, 13, 12, "ice", where=lambda x, y, z: y >= 1)
        m.recolour(lambda x, y, z: y % 3 == 0 or (x + z + (y // 3) * 3) % 6 == 0, "line")
        m.ell(14, 0, 4, 5, 7, 4, "ice", where=lambda x, y, z: y >= 1)
        m.box(12, 1, 0, 16, 4, 4, "door")
        return m
    add(igloo())

    def hut():
        m = Model(73, "straw hut", (24, 26, 24), {"wall": "#c99a5b", "straw": "#e8c25a", "dark": "#b8913a",
                                                   "door": "#5a3a22", "sand": "#f0d58a"})
        m.floor("sand")
        m.cyl(12, 12, 8, 1, 11, "wall")
        m.cyl(12, 12, 11, 12, 24, "straw", r1=0.5)
        m.recolour(lambda x, y, z: y > 11 and y % 3 == 0, "dark")
        m.box(10, 1, 3, 14, 8, 4, "door")
        return m
    add(hut())

    def skyscraper():
        m = Model(74, "skyscraper", (20, 40, 20), {"wall": "#5f6b7a", "glass": "#8ecbf0", "top": "#3a4350",
                                                    "light": "#ff4a4a"})
        m.box(2, 0, 2, 17, 30, 17, "wall")
        m.box(4, 31, 4, 15, 35, 15, "wall")
        m.box(8, 36, 8, 11, 37, 11, "top")
        m.box(9, 38, 9, 10, 39, 10, "light")
        m.recolour(lambda x, y, z: y % 3 != 0 and (x % 3 != 2) and (z % 3 != 2) and y < 35, "glass")
        return m
    add(skyscraper())

    def temple():
        m = Model(75, "pagoda", (30, 38, 30), {"wall": "#e84a3a", "roof": "#2f4c3e", "gold": "#f5c242",
                                                "stone": "#c2beb4"})
        m.box(0, 0, 0, 29, 2, 29, "stone")
        y = 3
        for w in (10, 8, 6, 4):
            m.box(15 - w, y, 15 - w, 14 + w, y + 4, 14 + w, "wall")
            m.box(13 - w, y + 5, 13 - w, 16 + w, y + 5, 16 + w, "roof")
            m.box(14 - w, y + 6, 14 - w, 15 + w, y + 6, 15 + w, "roof")
            y += 7
        m.box(14, y, 14, 15, y + 4, 15, "gold")
        return m
    add(temple())

    def tent():
        m = Model(76, "circus tent", (30, 30, 30), {"red": "#e23b3b", "white": "#f8f6f0", "flag": "#f7c531",
                                                     "pole": "#6b4226", "grass": "#6cb84a"})
        m.floor("grass")
        m.cyl(15, 15, 13, 1, 12, "red")
        m.cyl(15, 15, 14, 13, 25, "red", r1=0.5)
        m.recolour(sectors(15, 15, 16), "white")
        m.box(15, 26, 15, 15, 28, 15, "pole")
        m.box(16, 27, 15, 18, 28, 15, "flag")
        m.box(13, 1, 1, 17, 8, 2, None)
        return m
    add(tent())


def objects(add):
    def teapot():
        m = Model(77, "teapot", (30, 22, 20), {"pot": "#5ab0a8", "lid": "#3f8f88", "knob": "#f5c242",
                                               "white": "#f4f4f0"})
        m.ell(15, 8, 10, 9, 8, 8, "pot")
        m.recolour(lambda x, y, z: y == 8, "white")
        m.cyl(15, 10, 5, 15, 17, "lid")
        m.ball(15, 19, 10, 1.5, "knob")
        for t in range(8):
            m.box(24 + t // 2, 5 + t, 9, 25 + t // 2, 6 + t, 11, "pot")
        m.box(3, 12, 9, 4, 13, 11, "pot")
        m.box(2, 5, 9, 3, 12, 11, "pot")
        m.box(3, 4, 9, 5, 5, 11, "pot")
        return m
    add(teapot())

    def lamp():
        m = Model(78, "desk lamp", (22, 34, 22), {"base": "#3a3a44", "arm": "#c9ced6", "shade": "#f7c531",
                                                  "bulb": "#fff7cc"})
        m.cyl(11, 11, 7, 0, 2, "base")
        m.cyl(11, 11, 1.2, 3, 20, "arm")
        m.cyl(11, 11, 4, 21, 32, "shade", r1=9)
        m.cyl(11, 11, 2, 21, 23, "bulb")
        m.cells = {k: v for k, v in m.cells.items() if not (v == "shade" and ((k[0] - 11) ** 2 + (k[2] - 11) ** 2) <
                                                           (4 + (k[1] - 21) * 5 / 11 - 1.2) ** 2 and k[1] < 32)}
        return m
    add(lamp())

    def pawn():
        m = Model(79, "chess pawn", (18, 30, 18), {"piece": "#3a3a44", "shine": "#6b6b78", "board": "#f0e2c4",
                                                   "square": "#8a5a36"})
        m.floor("board")
        m.recolour(lambda x, y, z: (x // 6 + z // 6) % 2 == 1, "square")
        m.cyl(9, 9, 7.5, 1, 3, "piece")
        m.cyl(9, 9, 5, 4, 18, "piece", r1=2.5)
        m.cyl(9, 9, 4.5, 19, 20, "piece")
        m.ball(9, 24, 9, 4.5, "piece")
        m.recolour(lambda x, y, z: m.cells.get((x, y, z)) == "piece" and x < 7 and z < 7 and y > 4, "shine")
        return m
    add(pawn())

    def gift():
        m = Model(80, "gift box", (24, 26, 24), {"box": "#3a7bd5", "ribbon": "#e8313f", "dot": "#f7c531"})
        m.box(2, 0, 2, 21, 15, 21, "box")
        m.box(1, 16, 1, 22, 18, 22, "box")
        m.recolour(lambda x, y, z: 10 <= x <= 13 or 10 <= z <= 13, "ribbon")
        m.recolour(lambda x, y, z: m.cells.get((x, y, z)) == "box" and (x * 3 + y * 5 + z * 7) % 13 == 0, "dot")
        m.ell(8, 21, 12, 4, 3, 1.5, "ribbon")
        m.ell(16, 21, 12, 4, 3, 1.5, "ribbon")
        m.ball(12, 20, 12, 1.8, "ribbon")
        return m
    add(gift())

    def heart():
        m = Model(81, "heart", (28, 26, 10), {"red": "#e8313f", "light": "#f57a86", "dark": "#b81f2e"})
        for x in range(28):
            for y in range(26):
                u, v = (x - 13.5) / 12.0, (y - 12.0) / 12.0
                if (u * u + v * v - 1) ** 3 - u * u * v ** 3 <= 0:
                    depth = int(4 * (1 - min(1.0, abs(u))))
                    m.box(x, y, 5 - depth - 1, x, y, 4 + depth, "red")
        m.recolour(lambda x, y, z: x < 10 and y > 14 and z < 3, "light")
        m.recolour(lambda x, y, z: z > 7, "dark")
        return m
    add(heart())

    def trophy():
        m = Model(82, "gold trophy", (26, 34, 18), {"gold": "#f5c242", "shine": "#fde08a", "base": "#5a3a22",
                                                    "plate": "#d9d4c8"})
        m.box(5, 0, 3, 20, 4, 14, "base")
        m.box(9, 2, 2, 16, 3, 2, "plate")
        m.cyl(12.5, 8.5, 2, 5, 14, "gold")
        m.cyl(12.5, 8.5, 4, 15, 17, "gold", r1=7)
        m.ell(12.5, 22, 8.5, 8, 9, 7, "gold", where=lambda x, y, z: y >= 18)
        m.ell(12.5, 30, 8.5, 6, 3, 5, None)
        for hx in (3, 22):
            m.box(hx, 20, 8, hx + 1, 27, 9, "gold")
        m.recolour(lambda x, y, z: m.cells.get((x, y, z)) == "gold" and x < 10 and z < 5 and y > 18, "shine")
        return m
    add(trophy())
