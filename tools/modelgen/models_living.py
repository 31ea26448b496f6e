"""Animals, plants and characters."""
from voxel import Model, ring, sectors

EYE = "#1d1d24"
WHITE = "#f6f4ee"


def quadruped(mid, name, body, belly, ears="pointy", snout=None, tail="thin", legs=None, spots=None, size=(24, 22, 30),
              extra=None):
    sx, sy, sz = size
    pal = {"body": body, "belly": belly, "eye": EYE, "white": WHITE, "legs": legs or body, "nose": "#e58a9a"}
    if snout:
        pal["snout"] = snout
    if spots:
        pal["spots"] = spots
    m = Model(mid, name, size, pal)
    cx = sx // 2
    m.ell(cx, 9, sz // 2 + 2, 7, 6, 9, "body")
    m.ell(cx, 6, sz // 2 + 2, 5, 3, 7, "belly", where=lambda x, y, z: y <= 6)
    for lx in (cx - 4, cx + 4):
        for lz in (sz // 2 - 4, sz // 2 + 8):
            m.cyl(lx, lz, 1.6, 0, 6, "legs")
    hz = sz // 2 - 7
    m.ball(cx, 14, hz, 6, "body")
    if snout:
        m.ell(cx, 12, hz - 5, 3, 2, 2, "snout")
        m.dot(cx - 1, 13, hz - 7, "nose")
        m.dot(cx + 1, 13, hz - 7, "nose")
    else:
        m.dot(cx, 13, hz - 6, "nose")
    for ex in (cx - 3, cx + 3):
        m.box(ex, 15, hz - 6, ex, 16, hz - 5, "eye")
        m.dot(ex, 16, hz - 6, "white")
    if ears == "pointy":
        for ex in (cx - 4, cx + 4):
            m.cyl(ex, hz, 2, 18, 21, "body", r1=0.4)
    elif ears == "round":
        for ex in (cx - 5, cx + 5):
            m.ball(ex, 19, hz, 2.2, "body")
    elif ears == "long":
        for ex in (cx - 3, cx + 3):
            m.box(ex - 1, 18, hz, ex + 1, sy - 1, hz + 1, "body")
            m.box(ex, 19, hz, ex, sy - 2, hz, "nose")
    elif ears == "floppy":
        for ex in (cx - 6, cx + 6):
            m.ell(ex, 13, hz, 1.5, 4, 2.5, "legs")
    if tail == "thin":
        m.box(cx, 11, sz - 4, cx, 15, sz - 2, "body")
    elif tail == "bushy":
        m.ell(cx, 12, sz - 4, 2.5, 3, 4, "body")
        m.ball(cx, 13, sz - 2, 1.6, "white")
    elif tail == "puff":
        m.ball(cx, 11, sz - 6, 2.5, "white")
    elif tail == "curl":
        m.ball(cx, 12, sz - 6, 1.8, "nose")
    if spots:
        m.recolour(lambda x, y, z: y > 7 and (x * 7 + z * 3 + y * 5) % 11 == 0 and z > hz + 5, "spots")
        m.recolour(lambda x, y, z: y > 9 and (x // 3 + z // 4) % 3 == 0 and z > hz + 6, "spots")
    if extra:
        extra(m, cx, hz)
    return m


def bird(mid, name, body, belly, beak, size=(20, 24, 18), wings=None, crest=None, feet="#f2a33a", upright=False):
    pal = {"body": body, "belly": belly, "beak": beak, "eye": EYE, "white": WHITE, "feet": feet,
           "wing": wings or body}
    if crest:
        pal["crest"] = crest
    m = Model(mid, name, size, pal)
    cx, cz = size[0] // 2, size[2] // 2
    m.ell(cx, 9, cz, 7, 8 if upright else 7, 6, "body")
    m.ell(cx, 8, cz - 2, 5, 6, 4, "belly", where=lambda x, y, z: z <= cz - 2)
    m.ball(cx, 17, cz - 1, 5, "body")
    m.box(cx - 1, 16, cz - 7, cx + 1, 17, cz - 6, "beak")
    for ex in (cx - 2, cx + 2):
        m.box(ex, 18, cz - 5, ex, 19, cz - 5, "eye")
    for wx in (cx - 7, cx + 7):
        m.ell(wx, 10, cz + 1, 1.5, 5, 4, "wing")
    for fx in (cx - 3, cx + 3):
        m.box(fx - 1, 0, cz - 3, fx + 1, 1, cz, "feet")
    if crest:
        m.cyl(cx, cz, 1.5, 21, size[1] - 1, "crest", r1=0.5)
    return m


def tree(mid, name, trunk, leaves, fruit=None, kind="round", size=(28, 36, 28), ground="#5f9e46"):
    pal = {"trunk": trunk, "leaves": leaves, "shade": shade(leaves), "ground": ground}
    if fruit:
        pal["fruit"] = fruit
    m = Model(mid, name, size, pal)
    cx, cz = size[0] // 2, size[2] // 2
    m.cyl(cx, cz, size[0] / 2 - 1, 0, 1, "ground")
    if kind == "round":
        m.cyl(cx, cz, 2.5, 2, 18, "trunk")
        m.ball(cx, 23, cz, 11, "leaves")
        m.ball(cx - 6, 19, cz + 3, 6, "leaves")
        m.ball(cx + 6, 20, cz - 3, 6, "leaves")
        m.recolour(lambda x, y, z: y < 19 and (x + z) % 2 == 0 and m.cells.get((x, y, z)) == "leaves", "shade")
    elif kind == "pine":
        m.cyl(cx, cz, 2, 2, 8, "trunk")
        for i, (y0, r) in enumerate(((7, 12), (14, 9.5), (21, 7), (27, 4.5))):
            m.cyl(cx, cz, r, y0, y0 + 7, "leaves" if i % 2 == 0 else "shade", r1=1)
    elif kind == "palm":
        m.cyl(cx, cz, 1.8, 2, 26, "trunk")
        for dx, dz in ((1, 0), (-1, 0), (0, 1), (0, -1), (1, 1), (-1, -1), (1, -1), (-1, 1)):
            for t in range(1, 12):
                y = 27 - (t * t) // 14
                m.box(cx + dx * t - 1, y, cz + dz * t - 1, cx + dx * t + 1, y, cz + dz * t + 1,
                      "leaves" if t % 3 else "shade")
    if fruit:
        for (x, y, z) in list(m.cells):
            if m.cells[(x, y, z)] in ("leaves", "shade") and (x * 13 + y * 7 + z * 5) % 23 == 0:
                m.cells[(x, y, z)] = "fruit"
    return m


def shade(hexcol, k=0.78):
    h = hexcol.lstrip("#")
    return "#" + "".join(f"{int(int(h[i:i + 2], 16) * k):02x}" for i in (0, 2, 4))


def figure(mid, name, skin, shirt, trousers, hair=None, hat=None, extra=None, size=(22, 36, 16), shoes="#3b2f2a"):
    pal = {"skin": skin, "shirt": shirt, "trousers": trousers, "eye": EYE, "shoes": shoes, "mouth": "#b5473f"}
    if hair:
        pal["hair"] = hair
    m = Model(mid, name, size, pal)
    cx, cz = size[0] // 2, size[2] // 2
    for lx in (cx - 3, cx + 2):
        m.box(lx, 0, cz - 2, lx + 1, 1, cz + 1, "shoes")
        m.box(lx, 2, cz - 1, lx + 1, 10, cz + 1, "trousers")
    m.box(cx - 5, 11, cz - 3, cx + 4, 21, cz + 2, "shirt")
    for ax in (cx - 7, cx + 5):
        m.box(ax, 12, cz - 1, ax + 1, 20, cz + 1, "shirt")
        m.box(ax, 10, cz - 1, ax + 1, 11, cz + 1, "skin")
    m.box(cx - 4, 22, cz - 4, cx + 3, 29, cz + 3, "skin")
    m.box(cx - 3, 26, cz - 4, cx - 2, 26, cz - 4, "eye")
    m.box(cx + 1, 26, cz - 4, cx + 2, 26, cz - 4, "eye")
    m.box(cx - 1, 24, cz - 4, cx, 24, cz - 4, "mouth")
    if hair:
        m.box(cx - 4, 29, cz - 4, cx + 3, 30, cz + 3, "hair")
        m.box(cx - 4, 23, cz + 3, cx + 3, 29, cz + 3, "hair")
    if hat:
        hat(m, cx, cz)
    if extra:
        extra(m, cx, cz)
    return m


def animals(add):
    add(quadruped(1, "ginger cat", "#f0a04b", "#fbe3c0", ears="pointy", tail="thin", legs="#f0a04b"))
    add(quadruped(2, "puppy", "#c98c5a", "#f3dcc2", ears="floppy", snout="#e9cfb1", tail="thin", legs="#8a5a36"))
    add(quadruped(3, "pink pig", "#f4a7b5", "#f9c9d2", ears="pointy", snout="#ef8fa1", tail="curl"))
    add(quadruped(4, "dairy cow", "#f7f5ef", "#ece6da", ears="floppy", snout="#f2b8b8", tail="thin",
                  legs="#f7f5ef", spots="#2e2a2a", size=(26, 22, 32)))
    add(quadruped(5, "brown bear", "#7a5032", "#b3855d", ears="round", snout="#c9a27a", tail="puff", size=(26, 24, 30)))
    add(quadruped(6, "white rabbit", "#f4f1ea", "#e4ded2", ears="long", tail="puff", size=(22, 30, 28)))
    add(quadruped(7, "red fox", "#e0662a", "#f7efe4", ears="pointy", snout="#f7efe4", tail="bushy", legs="#3a2a24"))

    def frog_extra(m, cx, hz):
        for ex in (cx - 3, cx + 3):
            m.ball(ex, 19, hz - 1, 2.2, "white")
            m.dot(ex, 19, hz - 3, "eye")
    add(quadruped(8, "green frog", "#5cb85c", "#d8ef9a", ears=None, tail=None, legs="#3f8f3f", size=(24, 22, 28),
                  extra=frog_extra))
    add(bird(9, "yellow chick", "#ffd93b", "#ffe98a", "#f28a2e"))
    add(bird(10, "penguin", "#2c3140", "#f4f2ee", "#f2a33a", upright=True, size=(20, 26, 18)))
    add(bird(11, "owl", "#8b6a4c", "#e3cfa8", "#e0a030", wings="#6b4f36", crest="#6b4f36"))
    add(bird(12, "parrot", "#3fbf5f", "#f5d046", "#f08a24", wings="#2f76d2", crest="#e8423c", size=(20, 26, 18)))

    def fish():
        m = Model(13, "goldfish", (12, 22, 30), {"body": "#ff8c2b", "fin": "#ffc15a", "eye": EYE, "white": WHITE,
                                                  "water": "#bde7f2"})
        m.ell(6, 11, 13, 4, 7, 9, "body")
        m.ell(6, 11, 25, 1.5, 6, 4, "fin")
        m.ell(6, 18, 13, 1, 3, 4, "fin")
        for ex in (2, 9):
            m.box(ex, 13, 7, ex, 14, 8, "white")
            m.dot(ex, 13, 7, "eye")
        m.box(0, 0, 4, 11, 1, 26, "water")
        return m
    add(fish())

    def turtle():
        m = Model(14, "turtle", (24, 14, 30), {"shell": "#5c8a3a", "plate": "#a7c45a", "skin": "#9bcf6e", "eye": EYE})
        m.ell(12, 5, 15, 9, 6, 11, "shell", where=lambda x, y, z: y >= 3)
        m.recolour(lambda x, y, z: (x // 4 + z // 4) % 2 == 0 and y > 6, "plate")
        m.ball(12, 5, 3, 3.5, "skin")
        for ex in (10, 14):
            m.dot(ex, 6, 0, "eye")
        for lx, lz in ((5, 8), (19, 8), (5, 22), (19, 22)):
            m.cyl(lx, lz, 2, 0, 3, "skin")
        return m
    add(turtle())

    def elephant_extra(m, cx, hz):
        m.cyl(cx, hz - 6, 1.5, 3, 12, "body")
        for ex in (cx - 7, cx + 7):
            m.ell(ex, 14, hz + 1, 1, 5, 4, "belly")
    add(quadruped(15, "grey elephant", "#9aa3ad", "#c3c9d0", ears=None, tail="thin", size=(28, 26, 32),
                  extra=elephant_extra))
    add(quadruped(16, "little mouse", "#b9b2ab", "#e8e2dc", ears="round", tail="thin", legs="#e58a9a"))

    def sheep_extra(m, cx, hz):
        m.recolour(lambda x, y, z: z > hz + 4 and y >= 6, "white")
    add(quadruped(17, "woolly sheep", "#3a3330", "#f4f1ea", ears="floppy", tail="puff", legs="#3a3330",
                  extra=sheep_extra))


def plants(add):
    add(tree(18, "apple tree", "#7a4e2d", "#5fae3e", fruit="#e23b3b"))
    add(tree(19, "pine tree", "#6b4226", "#2f7d46", kind="pine", size=(26, 36, 26), ground="#e9f2f5"))
    add(tree(20, "palm tree", "#a8733f", "#3ba84a", kind="palm", size=(28, 32, 28), ground="#f0d58a"))
    add(tree(21, "orange tree", "#7a4e2d", "#4f9e3a", fruit="#f59a23", size=(26, 34, 26)))

    def cactus():
        m = Model(22, "cactus in a pot", (20, 32, 20), {"cactus": "#4e9e57", "light": "#79c27d", "pot": "#d0683f",
                                                         "soil": "#5a3a22", "flower": "#ff6fa8"})
        m.cyl(10, 10, 6, 0, 7, "pot", r1=7)
        m.cyl(10, 10, 6, 7, 7, "soil")
        m.cyl(10, 10, 3, 8, 26, "cactus")
        m.box(4, 15, 9, 7, 16, 11, "cactus")
        m.box(4, 16, 9, 5, 22, 11, "cactus")
        m.box(13, 12, 9, 16, 13, 11, "cactus")
        m.box(15, 13, 9, 16, 19, 11, "cactus")
        m.recolour(lambda x, y, z: (x + y) % 3 == 0 and y > 8, "light")
        m.ball(10, 28, 10, 2, "flower")
        return m
    add(cactus())

    def flower(mid, name, petal, centre, size=(22, 32, 22)):
        m = Model(mid, name, size, {"petal": petal, "centre": centre, "stem": "#4a9a3c", "leaf": "#6cc25a",
                                     "pot": "#c96a4a", "soil": "#5a3a22"})
        m.cyl(11, 11, 5, 0, 6, "pot", r1=6)
        m.cyl(11, 11, 5, 6, 6, "soil")
        m.cyl(11, 11, 1, 7, 22, "stem")
        m.ell(7, 13, 11, 3, 1, 1.5, "leaf")
        m.ell(15, 16, 11, 3, 1, 1.5, "leaf")
        return m

    m = flower(23, "sunflower", "#ffcf2b", "#7a4a1e")
    m.cyl(11, 24, 7, 10, 11, "petal", axis="z")
    m.cyl(11, 24, 3.5, 9, 9, "centre", axis="z")
    add(m)

    m = flower(24, "red tulip", "#e8344e", "#f7d23e")
    m.ell(11, 25, 11, 4, 5, 4, "petal")
    m.box(9, 29, 9, 13, 31, 13, None)
    m.recolour(lambda x, y, z: y == 29 and m.cells.get((x, y, z)) == "petal" and (x + z) % 2 == 0, "centre")
    add(m)

    def bonsai():
        m = Model(25, "bonsai", (28, 24, 20), {"pot": "#2f4c6e", "trunk": "#6b4a2e", "leaves": "#3d8b4a",
                                                "light": "#69b35b", "moss": "#7fa14a"})
        m.box(4, 0, 4, 23, 4, 15, "pot")
        m.box(5, 5, 5, 22, 5, 14, "moss")
        for t in range(6, 15):
            x = 12 + (t - 6) // 2 - (2 if t > 11 else 0)
            m.box(x, t, 9, x + 2, t, 11, "trunk")
        m.ell(9, 16, 10, 6, 3, 5, "leaves")
        m.ell(18, 19, 10, 6, 3, 5, "leaves")
        m.ell(12, 21, 10, 4, 2, 4, "light")
        return m
    add(bonsai())

    def bush():
        m = Model(26, "berry bush", (26, 16, 22), {"leaves": "#4a9a44", "dark": "#357a35", "berry": "#4b5fd1",
                                                    "ground": "#a0784a"})
        m.floor("ground")
        for cx, cy, r in ((8, 6, 6), (17, 6, 6), (13, 10, 5.5)):
            m.ball(cx, cy, 11, r, "leaves")
        m.recolour(lambda x, y, z: y < 5, "dark")
        m.recolour(lambda x, y, z: (x * 5 + y * 3 + z * 7) % 17 == 0 and y > 2, "berry")
        return m
    add(bush())

    def pumpkin():
        m = Model(27, "pumpkin", (26, 22, 26), {"pumpkin": "#f28a1e", "rib": "#d96d12", "stem": "#5b7d2a",
                                                 "leaf": "#7db341"})
        m.ell(13, 9, 13, 12, 9, 12, "pumpkin")
        m.recolour(sectors(13, 13, 10), "rib")
        m.cyl(13, 13, 1.8, 17, 21, "stem")
        m.ell(16, 18, 13, 3, 1, 2, "leaf")
        return m
    add(pumpkin())


def characters(add):
    def robot():
        m = Model(28, "robot", (24, 34, 16), {"metal": "#a9b6c4", "dark": "#5a6878", "eye": "#39d5ff",
                                               "light": "#ff5a5a", "panel": "#f2c94c"})
        for lx in (7, 14):
            m.box(lx, 0, 5, lx + 2, 9, 9, "dark")
        m.box(5, 10, 3, 18, 21, 12, "metal")
        m.box(9, 14, 2, 14, 18, 2, "panel")
        for ax in (2, 20):
            m.box(ax, 12, 6, ax + 1, 20, 9, "dark")
        m.box(7, 22, 4, 16, 29, 11, "metal")
        m.box(9, 26, 3, 10, 27, 3, "eye")
        m.box(13, 26, 3, 14, 27, 3, "eye")
        m.box(11, 30, 7, 12, 32, 8, "dark")
        m.ball(11.5, 33, 7.5, 1, "light")
        return m
    add(robot())

    def snowman():
        m = Model(29, "snowman", (24, 36, 24), {"snow": "#f4f8fb", "shadow": "#d5e2ec", "coal": "#26262c",
                                                 "carrot": "#f07a22", "scarf": "#d9313a", "hat": "#2b2b33"})
        m.ball(12, 7, 12, 7.5, "snow")
        m.ball(12, 18, 12, 5.5, "snow")
        m.ball(12, 26, 12, 4.5, "snow")
        m.recolour(lambda x, y, z: z > 15 and y < 10, "shadow")
        m.cyl(12, 12, 5, 22, 22, "scarf")
        m.box(11, 26, 4, 12, 26, 7, "carrot")
        m.dot(10, 28, 8, "coal")
        m.dot(14, 28, 8, "coal")
        for y in (15, 18, 21):
            m.dot(12, y, 6, "coal")
        m.cyl(12, 12, 5, 30, 30, "hat")
        m.cyl(12, 12, 3, 31, 35, "hat")
        return m
    add(snowman())

    def ghost():
        m = Model(30, "friendly ghost", (22, 28, 20), {"ghost": "#f3f0fb", "shade": "#d9d2ef", "eye": EYE,
                                                        "cheek": "#f5a8c5"})
        m.ell(11, 15, 10, 9, 12, 8, "ghost", where=lambda x, y, z: y > 3 or (x + z) % 3 != 0)
        m.recolour(lambda x, y, z: y < 8, "shade")
        m.box(7, 17, 2, 8, 19, 3, "eye")
        m.box(13, 17, 2, 14, 19, 3, "eye")
        m.box(5, 15, 3, 6, 15, 3, "cheek")
        m.box(15, 15, 3, 16, 15, 3, "cheek")
        return m
    add(ghost())

    def knight_hat(m, cx, cz):
        m.palette["steel"] = "#b8c2cc"
        m.palette["plume"] = "#d8343f"
        m.box(cx - 5, 22, cz - 5, cx + 4, 31, cz + 4, "steel")
        m.box(cx - 4, 25, cz - 5, cx + 3, 26, cz - 5, "eye")
        m.box(cx - 1, 32, cz - 2, cx, 34, cz + 3, "plume")
    add(figure(31, "knight", "#f1c7a5", "#b8c2cc", "#7d8893", hat=knight_hat))

    def wizard_hat(m, cx, cz):
        m.palette["hat"] = "#3f3a9e"
        m.palette["star"] = "#ffd84a"
        m.palette["beard"] = "#ecebe6"
        m.cyl(cx - 0.5, cz - 0.5, 6, 30, 30, "hat")
        m.cyl(cx - 0.5, cz - 0.5, 4.5, 31, 38, "hat", r1=0.5)
        m.dot(cx, 33, cz - 4, "star")
        m.box(cx - 3, 19, cz - 5, cx + 2, 23, cz - 5, "beard")
    add(figure(32, "wizard", "#f1c7a5", "#4b45b5", "#3f3a9e", hat=wizard_hat, size=(22, 40, 16)))

    def helmet(m, cx, cz):
        m.palette["helmet"] = "#f3f5f7"
        m.palette["visor"] = "#3a7bd5"
        m.box(cx - 5, 21, cz - 5, cx + 4, 31, cz + 4, "helmet")
        m.box(cx - 4, 24, cz - 5, cx + 3, 28, cz - 5, "visor")
        m.box(cx - 3, 13, cz + 3, cx + 2, 20, cz + 5, "helmet")
    add(figure(33, "astronaut", "#f1c7a5", "#eef1f4", "#dfe4ea", hat=helmet, shoes="#8a96a3"))

    def pirate_hat(m, cx, cz):
        m.palette["hat"] = "#2a2a30"
        m.palette["skull"] = "#f4f1ea"
        m.box(cx - 6, 30, cz - 3, cx + 5, 31, cz + 2, "hat")
        m.box(cx - 4, 32, cz - 2, cx + 3, 33, cz + 1, "hat")
        m.dot(cx, 32, cz - 3, "skull")
        m.box(cx + 1, 26, cz - 4, cx + 2, 26, cz - 4, "hat")
    add(figure(34, "pirate", "#e8b890", "#f4f1ea", "#3b5a8a", hair="#3a2618", hat=pirate_hat, size=(22, 36, 16)))

    def clown_hat(m, cx, cz):
        m.palette["nose"] = "#ef2f3a"
        m.palette["wig"] = "#ff8a1f"
        m.box(cx - 1, 25, cz - 5, cx, 25, cz - 5, "nose")
        m.ball(cx - 5, 28, cz, 2.5, "wig")
        m.ball(cx + 4, 28, cz, 2.5, "wig")
        m.recolour(lambda x, y, z: 11 <= y <= 21 and (x + y) % 4 == 0, "nose")
    add(figure(35, "clown", "#fbe0cf", "#4fb0e8", "#f6d13a", hat=clown_hat))

    def ninja_mask(m, cx, cz):
        m.palette["mask"] = "#22222a"
        m.palette["band"] = "#d8343f"
        m.recolour(lambda x, y, z: y >= 22 and not (y == 26 and z == cz - 4), "mask")
        m.box(cx - 4, 28, cz - 4, cx + 3, 28, cz + 3, "band")
        m.box(cx - 1, 27, cz + 4, cx, 28, cz + 6, "band")
    add(figure(36, "ninja", "#f1c7a5", "#2c2c34", "#2c2c34", hat=ninja_mask, shoes="#1b1b20"))

    def alien():
        m = Model(37, "little alien", (24, 30, 18), {"skin": "#7fd36a", "dark": "#4fa34a", "eye": EYE,
                                                      "suit": "#8a5ad6", "antenna": "#ffd84a"})
        m.cyl(12, 9, 4, 0, 12, "suit", r1=5)
        m.ell(12, 19, 9, 8, 6, 6, "skin")
        m.ell(8, 20, 3, 2, 2.5, 1, "eye")
        m.ell(16, 20, 3, 2, 2.5, 1, "eye")
        m.recolour(lambda x, y, z: y < 16 and m.cells.get((x, y, z)) == "skin", "dark")
        for ax in (7, 17):
            m.box(ax, 25, 9, ax, 28, 9, "dark")
            m.dot(ax, 29, 9, "antenna")
        return m
    add(alien())

    def crown(m, cx, cz):
        m.palette["gold"] = "#f5c242"
        m.palette["gem"] = "#e8407a"
        m.box(cx - 4, 31, cz - 4, cx + 3, 31, cz + 3, "gold")
        for x in (cx - 4, cx - 1, cx + 2):
            m.box(x, 32, cz - 4, x + 1, 33, cz - 4, "gold")
        m.dot(cx, 31, cz - 4, "gem")
        m.box(cx - 5, 2, cz - 4, cx + 4, 13, cz + 3, "shirt")
    add(figure(38, "princess", "#f6d2b8", "#f28cc0", "#f28cc0", hair="#f0c64a", hat=crown, size=(22, 36, 16)))

    def chef_hat(m, cx, cz):
        m.palette["hat"] = "#fbfbf8"
        m.box(cx - 4, 30, cz - 4, cx + 3, 31, cz + 3, "hat")
        m.ball(cx - 0.5, 34, cz - 0.5, 4.5, "hat")
        m.box(cx - 3, 12, cz - 4, cx + 2, 19, cz - 4, "hat")
    add(figure(39, "chef", "#f1c7a5", "#f4f4f0", "#2f3440", hat=chef_hat, size=(22, 39, 16)))
