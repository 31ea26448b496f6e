"""Pictures of content day 1 (the pictures of a new installation)."""

from registry import picture, ANIMALS, FOOD, OBJECTS, SCENERY, PATTERNS, PLANTS, VEHICLES


@picture(1101, ANIMALS, 24, 1, 'cat', 'ginger cat face',
         {'k': '#4f3043', 'a': '#f4a259', 'b': '#fde2c0', 'c': '#d9772b', 'e': '#5fae6e', 'n': '#f07891',
          'p': '#f7b8c4', 'w': '#fde4c2'})
def cat(p):
    p.poly([(3, 12), (4.5, 2.5), (11, 7)], 'a').poly([(21, 12), (19.5, 2.5), (13, 7)], 'a')
    p.poly([(5, 9), (5.5, 5), (8.5, 7.5)], 'p').poly([(19, 9), (18.5, 5), (15.5, 7.5)], 'p')
    p.ellipse(12, 14, 9.5, 7.8, 'a')
    p.ellipse(12, 17.6, 4.6, 3.2, 'b')
    p.rect(11, 6, 13, 9, 'c').rect(8, 7, 10, 9, 'c', only='a').rect(14, 7, 16, 9, 'c', only='a')
    p.rect(3, 15, 6, 16, 'c', only='a').rect(18, 15, 21, 16, 'c', only='a')
    for x in (7, 15):
        p.rect(x, 12, x + 3, 15, 'e').rect(x + 1, 12, x + 2, 15, 'k').px(x, 12, 'w')
    p.rect(11, 16, 13, 17, 'n').px(12, 17, 'k').px(11, 17, 'k')
    p.rect(10, 19, 11, 20, 'k').rect(13, 19, 14, 20, 'k').rect(11, 20, 13, 21, 'k')
    p.rect(6, 17, 8, 18, 'p', only='a').rect(16, 17, 18, 18, 'p', only='a')
    p.outline('k')


@picture(1102, FOOD, 20, 1, 'apple', 'shiny red apple',
         {'k': '#5a2330', 'r': '#e8413c', 'd': '#b82a32', 'h': '#ff8a7a', 'w': '#fde4c2', 's': '#7b4a2c',
          'g': '#62b545', 'l': '#3f8f3a'})
def apple(p):
    p.circle(7.2, 11.5, 6, 'r').circle(12.8, 11.5, 6, 'r').ellipse(10, 14, 7.5, 4.5, 'r')
    p.rect(9, 5, 11, 7, '.')
    p.ellipse(14, 14, 4, 4.5, 'd', only='r').ellipse(10, 17.3, 5, 1.8, 'd', only='r')
    p.ellipse(6.5, 10, 1.8, 2.6, 'h', only='r').px(6, 9, 'w')
    p.line(10, 7, 10.8, 2.5, 1.3, 's')
    p.ellipse(14, 4, 3, 1.6, 'g').line(11.5, 4.6, 15.5, 3.4, 1, 'l')
    p.outline('k')


@picture(1103, PLANTS, 32, 1, 'sunflower', 'sunflower in the sun',
         {'k': '#4f391d', 'y': '#ffd23f', 'o': '#f6a824', 'b': '#7a4b26', 'c': '#5a341b', 'd': '#a8683a',
          'g': '#5fb547', 'l': '#3e8e3c', 's': '#bfe6ff'})
def sunflower(p):
    import math
    p.rect(15, 16, 17, 31, 'g').rect(16, 16, 17, 31, 'l')
    p.ellipse(11, 24, 4.5, 2, 'g').ellipse(21, 21, 4.5, 2, 'g')
    p.line(8, 24, 15, 24, 1, 'l').line(17, 21, 24, 21, 1, 'l')
    for i in range(12):
        a = i * math.pi / 6
        cx, cy = 16 + 8 * math.cos(a), 11 + 8 * math.sin(a)
        p.ellipse(cx, cy, 3.3, 3.3, 'y' if i % 2 else 'o')
    p.circle(16, 11, 6, 'b')
    p.ring(16, 11, 4, 6, 'c', only='b')
    for x, y in ((14, 9), (17, 10), (15, 12), (18, 13), (13, 12), (16, 8)):
        p.px(x, y, 'd')
    p.outline('k')


@picture(1104, VEHICLES, 32, 1, 'car', 'little red car',
         {'k': '#2e2c4a', 'r': '#e8473f', 'd': '#b3323a', 'w': '#a9dcf5', 'h': '#bde6fd', 'g': '#494d6d',
          't': '#969abe', 'y': '#ffd35a', 'c': '#ff9a6b', 's': '#d6d6fd'})
def car(p):
    p.poly([(6, 16), (10, 9), (21, 9), (25, 16)], 'r')
    p.poly([(9.5, 15), (12, 10.5), (15.2, 10.5), (15.2, 15)], 'w').poly([(16.8, 15), (16.8, 10.5), (20, 10.5), (22.5, 15)], 'w')
    p.line(12.5, 11.5, 11, 14, 1, 'h')
    p.rect(2, 15, 30, 22, 'r').rect(3, 14, 29, 15, 'r')
    p.rect(2, 20, 30, 22, 'd')
    p.rect(2, 16, 4, 18, 'y').rect(28, 16, 30, 18, 'c')
    p.rect(15, 17, 18, 18, 's')
    for cx in (9, 23):
        p.circle(cx, 22, 4, 'g').circle(cx, 22, 2, 't').px(cx, 22, 'k')
    p.outline('k')


@picture(1105, SCENERY, 40, 1, 'cottage', 'cottage with an apple tree',
         {'k': '#3d2d4a', 's': '#9fd8f5', 'c': '#fde4c2', 'g': '#7cc560', 'e': '#5ba84a', 'w': '#f8e6c0',
          'r': '#d9544d', 'q': '#b53d3f', 'd': '#8a5a3c', 'y': '#ffe08a', 't': '#3f8f3a', 'f': '#57ad45',
          'a': '#ef5a4d', 'p': '#c9a77a', 'u': '#fff4a8'})
def cottage(p):
    p.rect(0, 0, 40, 29, 's')
    p.circle(33, 6, 3.5, 'u')
    p.ellipse(8, 7, 5, 2.2, 'c').ellipse(11, 6, 3, 2.2, 'c').ellipse(22, 10, 4, 1.8, 'c')
    p.rect(0, 28, 40, 40, 'g').ellipse(30, 30, 16, 3, 'g').ellipse(6, 30, 12, 2.5, 'g')
    p.rect(0, 34, 40, 40, 'e', only='g')
    p.poly([(15, 36), (17, 31), (20, 31), (22, 36)], 'p')
    p.rect(8, 20, 27, 31, 'w')
    p.poly([(5, 21), (17.5, 10), (30, 21)], 'r').poly([(5, 21), (17.5, 10), (17.5, 12), (7.5, 21)], 'q')
    p.rect(22, 10, 25, 16, 'd', keep='r').rect(22, 10, 25, 16, 'd', only='r')
    p.rect(16, 24, 20, 31, 'd').px(19, 27, 'y')
    p.rect(10, 23, 14, 27, 'y').rect(11, 24, 13, 26, 'y').rect(11, 25, 13, 26, 'k', only='y')
    p.rect(21, 23, 25, 27, 'y')
    p.rect(33, 22, 35, 33, 'd')
    p.circle(34, 17, 6.5, 'f').circle(31, 20, 4, 'f').circle(37, 20, 4, 'f')
    p.circle(35, 19, 4, 't', only='f')
    for x, y in ((32, 15), (36, 17), (33, 20), (37, 21), (30, 18)):
        p.px(x, y, 'a')
    p.outline('k')


@picture(1106, PATTERNS, 32, 1, 'heart-tiles', 'tiles of hearts',
         {'b': '#fdd1df', 'r': '#ff5d8f', 'd': '#d93a6c', 'y': '#ffd166', 'v': '#b28dff', 'w': '#fde4c2',
          'l': '#fcd1e0'})
def heart_tiles(p):
    p.fill('b')
    for ty in range(4):
        for tx in range(4):
            x0, y0 = tx * 8, ty * 8
            if (tx + ty) % 2 == 0:
                p.rect(x0, y0, x0 + 8, y0 + 8, 'l')
            col = ['r', 'v', 'y', 'r'][(tx + 2 * ty) % 4]
            p.rows(x0 + 1, y0 + 1, """
.HH.HH.
HHHHHHH
HHHHHHH
.HHHHH.
..HHH..
...H...
""", {'H': col})
            p.px(x0 + 2, y0 + 2, 'w')


@picture(1107, ANIMALS, 32, 1, 'goldfish', 'goldfish among bubbles',
         {'k': '#3b3352', 'o': '#ff8c2a', 'y': '#ffc15a', 'r': '#e85d2a', 'w': '#fde4c2', 'b': '#bfe9ff',
          'a': '#8fd3f5', 'e': '#2b2947'})
def goldfish(p):
    p.ellipse(14, 16, 9, 6.5, 'o')
    p.poly([(22, 16), (30, 8), (28, 16), (30, 24)], 'r')
    p.poly([(11, 10.5), (15, 5), (19, 10.5)], 'r').poly([(12, 21), (15, 26), (17, 21)], 'r')
    p.ellipse(12, 18, 6, 2.6, 'y', only='o')
    p.line(16, 11, 16, 21, 1, 'r', only='o').line(19, 12, 19, 20, 1, 'r', only='o')
    p.circle(9, 14, 2, 'w').rect(8, 14, 10, 16, 'e').px(9, 14, 'w')
    p.outline('k')
    for cx, cy, r in ((5, 6, 2.2), (8, 2.5, 1.5), (26, 27, 1.8), (3, 26, 1.2)):
        p.ring(cx, cy, r - 0.9, r, 'a').px(int(cx - 0.5), int(cy - 0.5), 'w')


@picture(1108, FOOD, 24, 1, 'strawberry', 'ripe strawberry',
         {'k': '#5b1f2a', 'r': '#ef3e4a', 'd': '#c22a3c', 'h': '#ff8585', 'y': '#ffe27a', 'g': '#5cb84a',
          'l': '#3c8c3a'})
def strawberry(p):
    p.poly([(3, 9), (21, 9), (19, 16), (12, 22.5), (5, 16)], 'r')
    p.ellipse(12, 10, 9, 4, 'r')
    p.poly([(14, 10), (21, 9), (19, 16), (12, 22.5)], 'd', only='r')
    p.ellipse(7, 10, 2, 1.5, 'h', only='r')
    for i, (x, y) in enumerate(((6, 12), (9, 11), (12, 13), (15, 11), (18, 12), (8, 15), (11, 17), (14, 16),
                                (16, 14), (10, 19), (13, 20), (6, 14.5), (17, 17))):
        p.px(x, int(y), 'y')
    p.star(12, 6, 6.5, 2.5, 5, 'g', rot=3.14159 / 5)
    p.rect(11, 1, 13, 5, 'l')
    p.outline('k')


@picture(1109, PLANTS, 24, 1, 'cactus', 'cactus in a clay pot',
         {'k': '#3c3b19', 'g': '#6cbf5a', 'd': '#4a9a48', 'h': '#a5e08a', 'p': '#ff7aa8', 'y': '#ffe066',
          'c': '#d9774a', 'b': '#b35a3a', 'w': '#fef2cb'})
def cactus(p):
    p.rect(9, 4, 15, 17, 'g').ellipse(12, 4.5, 3, 2.5, 'g')
    p.rect(4, 8, 7, 13, 'g').rect(4, 12, 10, 14, 'g').ellipse(5.5, 8, 1.5, 1.6, 'g')
    p.rect(17, 6, 20, 11, 'g').rect(14, 10, 20, 12, 'g').ellipse(18.5, 6, 1.5, 1.6, 'g')
    p.rect(13, 5, 15, 17, 'd', only='g').rect(10, 5, 11, 16, 'h', only='g')
    for x, y in ((12, 8), (12, 12), (6, 10), (18, 8), (12, 15)):
        p.px(x, y, 'w')
    p.circle(12, 2, 1.6, 'p').px(12, 2, 'y')
    p.rect(6, 17, 18, 19, 'b').poly([(7, 19), (17, 19), (16, 23), (8, 23)], 'c')
    p.rect(8, 20, 16, 21, 'b', only='c')
    p.outline('k')


@picture(1110, VEHICLES, 40, 1, 'sailboat', 'sailboat on the waves',
         {'k': '#2d3350', 's': '#bfe8ff', 'l': '#bfeafe', 'w': '#fde4c2', 'v': '#fee4c2', 'r': '#ff6b5e',
          'b': '#3c7dd9', 'a': '#2a5fb3', 'c': '#8fd3f0', 'm': '#7a5236', 'h': '#c0392b', 'y': '#ffd45c',
          'g': '#ced6fc'})
def sailboat(p):
    p.rect(0, 0, 40, 40, 's').rect(0, 0, 40, 8, 'l')
    p.circle(32, 8, 4, 'y')
    p.ellipse(8, 10, 4, 1.5, 'w').ellipse(10, 9, 2.5, 1.5, 'w')
    p.rect(19, 5, 21, 29, 'm')
    p.poly([(21, 6), (33, 26), (21, 26)], 'v').poly([(18.5, 9), (18.5, 26), (8, 26)], 'w')
    p.line(21, 6, 33, 26, 1, 'g').line(18.5, 9, 8, 26, 1, 'g')
    p.poly([(21, 3), (27, 5), (21, 7)], 'r')
    p.poly([(6, 27), (35, 27), (31, 33), (10, 33)], 'r').rect(8, 27, 33, 29, 'h', only='r')
    p.outline('k')
    p.rect(0, 31, 40, 40, 'b', only='.s')
    p.rect(0, 35, 40, 40, 'a', only='b')
    for x0 in range(-2, 40, 8):
        p.ellipse(x0 + 4, 31.5, 3.5, 1.2, 'c', only='ks').ellipse(x0 + 2, 36, 2.5, 0.9, 'c', only='ab')


@picture(1111, OBJECTS, 24, 1, 'umbrella', 'umbrella in the rain',
         {'k': '#2c304d', 'r': '#ff5e6c', 'y': '#ffd35a', 'b': '#5ab0f0', 'w': '#fde4c2', 'g': '#8893b6',
          'd': '#8fd0f5'})
def umbrella(p):
    p.ellipse(12, 12, 10.5, 8, 'r')
    p.rect(0, 12, 24, 24, '.')
    for i, col in enumerate('rywyr'):
        x0 = 1.5 + i * 4.2
        p.poly([(12, 4), (x0, 12), (x0 + 4.2, 12)], col, only='r')
    for x in range(2, 23, 4):
        p.ellipse(x + 2, 12, 2.1, 1.2, '.', only='ryw')
    p.rect(11, 12, 13, 20, 'g').ellipse(9.5, 20, 2.5, 2.5, 'g').ellipse(9.5, 19.5, 1.2, 1.2, '.')
    p.rect(8, 17, 12, 19, '.', only='g')
    p.rect(11, 2, 13, 4, 'g')
    p.outline('k')
    for x, y in ((2, 17), (20, 15), (17, 21), (4, 22), (22, 22)):
        p.px(x, y, 'd').px(x, y - 1, 'd')


@picture(1112, SCENERY, 48, 1, 'sunset-mountains', 'mountains at sunset',
         {'a': '#ff9966', 'b': '#ffb37a', 'c': '#ffd08a', 'd': '#ffe7a8', 's': '#fff3c4', 'm': '#7a5c9e',
          'n': '#5b4785', 'o': '#a27ab8', 'w': '#fed7ef', 'p': '#3f3566', 'q': '#2c2750', 'g': '#4e7a6a',
          'h': '#315a4f', 'r': '#ff7a7a'})
def sunset_mountains(p):
    bands = ['a', 'a', 'r', 'b', 'b', 'c', 'c', 'd']
    for i, ch in enumerate(bands):
        p.rect(0, i * 3, 48, i * 3 + 3, ch)
    p.rect(0, 24, 48, 48, 'd')
    p.circle(33, 22, 7, 's')
    p.poly([(-2, 34), (12, 14), (20, 24), (28, 17), (40, 30), (50, 22), (50, 40), (-2, 40)], 'm')
    p.poly([(12, 14), (8.5, 19), (10, 19.5), (12, 18), (14, 20), (15.5, 19)], 'w')
    p.poly([(28, 17), (25, 21), (27, 22), (28.5, 20.5), (30.5, 22), (32, 20.5)], 'w')
    p.poly([(12, 14), (20, 24), (14, 34), (8, 34)], 'o', only='m')
    p.poly([(-2, 40), (8, 31), (18, 36), (30, 29), (42, 35), (50, 31), (50, 48), (-2, 48)], 'n')
    p.poly([(-2, 48), (-2, 41), (10, 38), (22, 42), (34, 37), (50, 41), (50, 48)], 'p')
    for x in (4, 9, 40, 45):
        p.poly([(x, 36), (x - 2.5, 44), (x + 2.5, 44)], 'g').rect(x, 43, x + 1, 46, 'h')
    p.rect(0, 45, 48, 48, 'q')


@picture(1113, ANIMALS, 40, 1, 'owl', 'owl on a branch',
         {'k': '#472521', 'b': '#a0704b', 'd': '#7a5137', 'l': '#e8c9a0', 'w': '#fde4c2', 'y': '#ffc93c',
          'e': '#392608', 'o': '#f29c38', 'g': '#6b4a32', 'f': '#7cc46a', 'h': '#c7e9b0', 's': '#c1e0fd'})
def owl(p):
    p.fill('s')
    p.ellipse(20, 22, 12, 13, 'b')
    p.poly([(9, 6), (13, 14), (9, 14)], 'b').poly([(31, 6), (27, 14), (31, 14)], 'b')
    p.ellipse(20, 27, 7.5, 7.5, 'l')
    for x, y in ((17, 24), (20, 25), (23, 24), (15, 28), (18, 29), (22, 29), (25, 28), (20, 32)):
        p.rows(x - 1, y, "d.d\n.d.")
    p.ellipse(9.5, 24, 3, 8, 'd').ellipse(30.5, 24, 3, 8, 'd')
    for cx in (14.5, 25.5):
        p.circle(cx, 16, 5, 'w').circle(cx, 16, 3.2, 'y').circle(cx, 16, 1.8, 'e').px(int(cx), 15, 'w')
    p.poly([(18.5, 19), (21.5, 19), (20, 23)], 'o')
    p.outline('k', only_on='s')
    p.rect(2, 35, 38, 38, 'g').rect(2, 35, 38, 36, 'd')
    for x in (15, 18, 22, 25):
        p.rect(x, 34, x + 2, 36, 'o')
    p.ellipse(35, 33, 3, 1.5, 'f').ellipse(5, 33.5, 3, 1.5, 'f').px(35, 33, 'h')


@picture(1114, FOOD, 32, 1, 'cupcake', 'strawberry cupcake',
         {'k': '#4d2d3e', 'p': '#ffb3cf', 'q': '#ff85ad', 'w': '#fcd2e4', 'c': '#e0425f', 'g': '#5db85a',
          'b': '#7ecbf2', 'd': '#56a8d9', 'y': '#ffe066', 'v': '#b28dff', 'o': '#ff9f43'})
def cupcake(p):
    p.poly([(7, 18), (25, 18), (22, 30), (10, 30)], 'b')
    for x in (9, 13, 17, 21):
        p.poly([(x, 18), (x + 2, 18), (x + 1.4, 30), (x + 0.6, 30)], 'd', only='b')
    p.ellipse(16, 17, 10, 4, 'p').ellipse(16, 13.5, 8, 4, 'p').ellipse(16, 10, 5.5, 3.2, 'p')
    p.ellipse(13, 12.5, 3, 1.3, 'w', only='p').ellipse(11, 16.3, 3, 1.1, 'w', only='p')
    p.ellipse(20, 15.5, 4, 1.5, 'q', only='p').ellipse(21, 12, 2.5, 1.1, 'q', only='p')
    for (x, y), col in zip(((10, 15), (14, 18), (19, 17), (22, 14), (17, 12), (12, 11)), 'yvoyvo'):
        p.px(x, y, col)
    p.circle(16, 5.5, 3, 'c').px(15, 4, 'w')
    p.line(16, 2.5, 18, 0.6, 1, 'g')
    p.outline('k')


@picture(1115, PLANTS, 32, 1, 'tulips', 'three tulips',
         {'k': '#3e2a46', 'r': '#ff5470', 'd': '#d13a5a', 'y': '#ffd23f', 'o': '#f5a623', 'v': '#b07cf0',
          'u': '#8a5ad6', 'g': '#5cb85c', 'l': '#3e8f44', 'h': '#9ee08c', 's': '#fde9c4', 'p': '#e8a87c',
          'q': '#c9875c'})
def tulips(p):
    p.fill('s')
    for cx, top, col, dark in ((9, 9, 'r', 'd'), (16, 5, 'y', 'o'), (23, 10, 'v', 'u')):
        p.line(cx, top + 5, cx, 26, 1.6, 'g')
        p.ellipse(cx, top + 3.5, 4, 4.5, col)
        p.poly([(cx - 4, top + 1), (cx - 4, top - 3), (cx - 1.5, top + 0.5)], col)
        p.poly([(cx + 4, top + 1), (cx + 4, top - 3), (cx + 1.5, top + 0.5)], col)
        p.poly([(cx - 1.5, top), (cx, top - 3.5), (cx + 1.5, top)], col)
        p.ellipse(cx + 1.8, top + 4, 1.8, 3.5, dark, only=col)
    p.poly([(5, 26), (3, 16), (9, 22)], 'l').poly([(27, 26), (29, 15), (23, 22)], 'l')
    p.poly([(12, 26), (13, 17), (16, 23)], 'h')
    p.outline('k', only_on='s')
    p.poly([(6, 24), (26, 24), (24, 31), (8, 31)], 'p').rect(6, 24, 26, 26, 'q')


@picture(1116, VEHICLES, 48, 1, 'hot-air-balloon', 'hot air balloon over the hills',
         {'s': '#b8e4ff', 'l': '#bee6fd', 'w': '#fde4c2', 'r': '#ff6161', 'y': '#ffd24c', 'b': '#4da3ff',
          'g': '#7ccf6a', 'e': '#59ad55', 'k': '#3d3452', 'c': '#c08a55', 'd': '#8f6038', 'o': '#ff9f40',
          'v': '#a77bf0', 'h': '#bfe8a8'})
def hot_air_balloon(p):
    p.rect(0, 0, 48, 48, 's').rect(0, 0, 48, 10, 'l')
    p.ellipse(9, 8, 5, 2, 'w').ellipse(12, 7, 3, 2, 'w').ellipse(38, 14, 5, 1.8, 'w').ellipse(41, 13, 3, 1.8, 'w')
    p.ellipse(30, 48, 26, 9, 'g').ellipse(6, 50, 16, 9, 'e').ellipse(38, 46, 6, 1.5, 'h', only='g')
    p.ellipse(22, 17, 12, 12.5, 'r')
    p.poly([(12, 23), (32, 23), (24.5, 32), (19.5, 32)], 'r')
    p.gores('r', 'rybvyr')
    p.ellipse(16, 12, 1.5, 3.5, 'w', only='y')
    p.line(19.5, 32, 20, 38, 0.8, 'd').line(24.5, 32, 24, 38, 0.8, 'd')
    p.rect(19, 37, 26, 42, 'c').rect(19, 37, 26, 38, 'd')
    p.outline('k', only_on='slwgeh')


@picture(1117, OBJECTS, 32, 1, 'teapot', 'flowery teapot',
         {'k': '#342f4d', 'b': '#6fb7e8', 'd': '#4a8fc6', 'w': '#fde4c2', 'r': '#ff7a8a', 'y': '#ffd45c',
          'g': '#7cc46a', 'c': '#ffe8c5', 'v': '#c0dffc'})
def teapot(p):
    p.fill('c')
    p.ellipse(15, 19, 10, 8, 'b')
    p.rect(6, 25, 24, 28, 'd')
    p.ring(26, 17, 2.6, 4.4, 'b')
    p.rect(20, 12, 25, 22, 'c', only='b').ellipse(15, 19, 10, 8, 'b')
    p.poly([(5, 17), (1, 10), (3, 9.5), (7, 15)], 'b')
    p.ellipse(15, 11, 6, 2, 'd').circle(15, 8, 1.8, 'd')
    p.ellipse(15, 19, 10, 8, 'b', only='c')
    p.ellipse(11, 16, 2, 3, 'v', only='b')
    for cx, cy, col in ((13, 20, 'r'), (19, 22, 'y'), (17, 17, 'r')):
        for dx, dy in ((-1, 0), (1, 0), (0, -1), (0, 1)):
            p.px(cx + dx, cy + dy, col)
        p.px(cx, cy, 'w')
    p.px(15, 22, 'g').px(16, 21, 'g').px(20, 19, 'g')
    p.outline('k', only_on='c')


@picture(1118, PATTERNS, 40, 1, 'star-quilt', 'patchwork star quilt',
         {'n': '#2e4a7d', 'b': '#4f7fd1', 'l': '#a7c7f7', 'y': '#ffcd4f', 'o': '#f59b2e', 'w': '#feecc7',
          'r': '#e8505b', 'p': '#f7a1a8', 't': '#5bc0be', 'e': '#3a9997'})
def star_quilt(p):
    p.fill('w')
    for ty in range(2):
        for tx in range(2):
            x0, y0 = tx * 20, ty * 20
            bg, pt, dk = (('l', 'y', 'o'), ('p', 't', 'e'), ('p', 't', 'e'), ('l', 'y', 'o'))[tx + 2 * ty]
            p.rect(x0, y0, x0 + 20, y0 + 20, bg)
            p.rect(x0 + 1, y0 + 1, x0 + 19, y0 + 19, 'w')
            p.rect(x0 + 6, y0 + 6, x0 + 14, y0 + 14, pt)
            cx, cy = x0 + 10, y0 + 10
            for pts in (((cx - 4, cy - 4), (cx, cy - 9), (cx + 4, cy - 4)), ((cx - 4, cy + 4), (cx, cy + 9), (cx + 4, cy + 4)),
                        ((cx - 4, cy - 4), (cx - 9, cy), (cx - 4, cy + 4)), ((cx + 4, cy - 4), (cx + 9, cy), (cx + 4, cy + 4))):
                p.poly(list(pts), dk)
            p.poly([(cx, cy - 4), (cx + 4, cy), (cx, cy + 4), (cx - 4, cy)], 'r' if bg == 'l' else 'n')
            for dx, dy in ((1, 1), (17, 1), (1, 17), (17, 17)):
                p.rect(x0 + dx, y0 + dy, x0 + dx + 2, y0 + dy + 2, 'b')


@picture(1119, ANIMALS, 32, 1, 'penguin', 'penguin with a scarf',
         {'k': '#1b233e', 'n': '#2f3a56', 'w': '#fde4c2', 'g': '#c2defd', 'o': '#ff9f2e', 'r': '#e8475a',
          'd': '#b8324a', 's': '#bee1fc', 'p': '#ffb3c1'})
def penguin(p):
    p.fill('s')
    p.ellipse(16, 18, 9.5, 11, 'n')
    p.ellipse(16, 11, 7, 6.5, 'n')
    p.ellipse(16, 21, 6.5, 8, 'w').ellipse(13.5, 11.5, 3, 3.2, 'w').ellipse(18.5, 11.5, 3, 3.2, 'w')
    p.ellipse(16, 24, 5.5, 4, 'g', only='w')
    p.px(13, 11, 'k').px(19, 11, 'k').px(13, 10, 'w')
    p.poly([(14.5, 13), (17.5, 13), (16, 15.5)], 'o')
    p.px(11, 13, 'p').px(21, 13, 'p')
    p.ellipse(6.5, 19, 2, 6, 'n').ellipse(25.5, 19, 2, 6, 'n')
    p.rect(9, 15, 23, 18, 'r').rect(19, 17, 22, 24, 'r').rect(19, 22, 22, 24, 'd').rect(9, 17, 23, 18, 'd', only='r')
    p.ellipse(12.5, 29.5, 3, 1.2, 'o').ellipse(19.5, 29.5, 3, 1.2, 'o')
    p.outline('k', only_on='s')


@picture(1120, FOOD, 28, 1, 'ice-cream', 'ice cream cone with three scoops',
         {'k': '#4e2e1f', 'c': '#e8a85c', 'd': '#c4843e', 'p': '#ff9fc4', 'm': '#7ddcb5', 'h': '#8a5a3c',
          'w': '#fde4c2', 'r': '#e23b4f', 'y': '#ffe680', 'v': '#b48cf2'})
def ice_cream(p):
    p.poly([(8, 17), (20, 17), (14, 27)], 'c')
    for i in range(-3, 6):
        p.line(8 + i * 3, 17, 14 + i * 3 - 6, 27, 0.8, 'd', only='c')
        p.line(8 + i * 3 - 3, 17, 14 + i * 3 + 3, 27, 0.8, 'd', only='c')
    p.circle(9.5, 14.5, 4.5, 'm').circle(18.5, 14.5, 4.5, 'h').circle(14, 8.5, 5, 'p')
    p.ellipse(14, 17.2, 7, 1.5, 'p', only='mh')
    p.px(12, 6, 'w').px(7, 13, 'w').px(16, 13, 'w')
    for (x, y), col in zip(((15, 9), (12, 10), (17, 7)), 'yvy'):
        p.px(x, y, col)
    p.circle(14, 3, 1.8, 'r').px(14, 2, 'w').line(14, 1.2, 15.5, 0, 0.7, 'h')
    p.outline('k')
