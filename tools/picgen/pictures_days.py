"""Pictures of content days 2 to 7."""

import math

from registry import picture, ANIMALS, FOOD, OBJECTS, SCENERY, PATTERNS, PLANTS, VEHICLES

# --- day 2 -------------------------------------------------------------------------------------------------------


@picture(1201, ANIMALS, 40, 2, 'fox', 'sleepy fox curled up',
         {'k': '#46251d', 'o': '#f07f2e', 'd': '#c95f22', 'w': '#ffe4c1', 'c': '#ffe1c2', 'g': '#9fd28a',
          'e': '#7fbf6a', 'n': '#391a10', 'y': '#fff7b0'})
def fox(p):
    p.fill('g').rect(0, 30, 40, 40, 'e')
    p.ellipse(22, 24, 14, 9, 'o')
    p.ellipse(30, 27, 9, 5, 'o').ellipse(33, 28, 5, 3, 'w')
    p.ellipse(22, 27, 10, 4, 'd', only='o')
    p.ellipse(12, 20, 8, 7, 'o')
    p.poly([(5, 17), (6, 8), (11, 14)], 'o').poly([(13, 14), (17, 8), (18, 16)], 'o')
    p.poly([(6.5, 15), (7, 11), (9.5, 14)], 'n').poly([(14.5, 14), (16.5, 11), (16.8, 15)], 'n')
    p.ellipse(9, 24, 6, 3.3, 'c', only='o')
    p.line(8, 20, 10.5, 20, 1, 'n').line(14, 20, 16.5, 20, 1, 'n')
    p.rect(3, 24, 5, 26, 'n')
    p.outline('k', only_on='ge')
    for x, y in ((33, 8), (29, 5), (36, 12)):
        p.px(x, y, 'y')


@picture(1202, FOOD, 32, 2, 'watermelon', 'slice of watermelon',
         {'k': '#2a3d22', 'g': '#3f9a45', 'l': '#9fdc7a', 'w': '#effdd6', 'r': '#ff5468', 'p': '#ff8c99',
          's': '#392608', 'b': '#fdcfd9'})
def watermelon(p):
    p.fill('b')
    p.each(lambda x, y: y >= 8 and (x - 16) ** 2 + (y - 8) ** 2 <= 15 ** 2, 'g')
    p.each(lambda x, y: y >= 8 and (x - 16) ** 2 + (y - 8) ** 2 <= 13.5 ** 2, 'l')
    p.each(lambda x, y: y >= 8 and (x - 16) ** 2 + (y - 8) ** 2 <= 12.3 ** 2, 'w')
    p.each(lambda x, y: y >= 8 and (x - 16) ** 2 + (y - 8) ** 2 <= 11.3 ** 2, 'r')
    p.rect(3, 8, 29, 10, 'p', only='r')
    for x, y in ((10, 12), (16, 13), (22, 12), (13, 16), (19, 16), (16, 19), (8, 10), (24, 10)):
        p.rect(x, y, x + 1, y + 2, 's')
    p.outline('k', only_on='b')


@picture(1203, OBJECTS, 24, 2, 'light-bulb', 'glowing light bulb',
         {'k': '#3e2f4c', 'y': '#ffe066', 'o': '#ffc23a', 'w': '#fef8cf', 'g': '#9da7ca', 'd': '#6c7495',
          'r': '#ff9f43', 'b': '#2e3452'})
def light_bulb(p):
    p.fill('b')
    for i in range(8):
        a = -math.pi / 2 + (i - 3.5) * 0.42
        p.line(12 + 8.5 * math.cos(a), 9 + 8.5 * math.sin(a), 12 + 11 * math.cos(a), 9 + 11 * math.sin(a), 1.2, 'o')
    p.circle(12, 9, 6.5, 'y').poly([(8, 13), (16, 13), (14.5, 17), (9.5, 17)], 'y')
    p.circle(10, 7, 2, 'w', only='y')
    p.path([(10, 16), (11, 12), (12, 14), (13, 12), (14, 16)], 0.9, 'r')
    p.rect(9, 17, 15, 19, 'g').rect(9, 19, 15, 21, 'd').rect(10, 21, 14, 22, 'g')
    p.outline('k', only_on='b')


@picture(1204, PLANTS, 24, 2, 'mushroom', 'spotted mushroom',
         {'k': '#432122', 'r': '#e8414a', 'd': '#b82b3a', 'w': '#fde4c2', 'c': '#fee5c1', 's': '#e0c9a7',
          'g': '#74c45c', 'l': '#4f9e47'})
def mushroom(p):
    p.ellipse(12, 11, 10.5, 8, 'r').rect(0, 11, 24, 24, '.', only='r')
    p.ellipse(12, 11, 10.5, 2.2, 'd')
    p.ellipse(14, 8, 8, 5.5, 'd', only='r').ellipse(11, 7, 8, 5, 'r', only='d')
    for cx, cy, r in ((8, 6, 1.8), (14, 4.5, 1.5), (17, 8.5, 1.6), (11, 9.5, 1.1), (5, 9.5, 1)):
        p.circle(cx, cy, r, 'w', only='rd')
    p.rect(9, 12, 15, 20, 'c').rect(13, 12, 15, 20, 's')
    p.ellipse(12, 21, 9, 2, 'g').ellipse(8, 21, 3, 1.3, 'l')
    p.outline('k')


@picture(1205, VEHICLES, 48, 2, 'rocket', 'rocket among the stars',
         {'n': '#1d2347', 'm': '#2a3266', 'y': '#ffe27a', 'w': '#fde4c2', 'g': '#c9dafe', 's': '#a3b3d7',
          'r': '#ff5a5f', 'd': '#c73e4a', 'b': '#6cc4f2', 'l': '#c0e9ff', 'o': '#ffa13d', 'k': '#141833'})
def rocket(p):
    p.fill('n').circle(8, 40, 20, 'm')
    for x, y in ((5, 5), (40, 8), (12, 20), (44, 30), (30, 4), (6, 33), (38, 42), (20, 44)):
        p.px(x, y, 'y')
    p.star(40, 18, 2.5, 1, 4, 'w').star(9, 12, 2, 0.8, 4, 'w')
    p.poly([(24, 38), (20, 46), (24, 43), (28, 46)], 'o').poly([(24, 38), (22, 43), (24, 41.5), (26, 43)], 'y')
    p.ellipse(24, 22, 7, 16, 'g').rect(16, 34, 32, 40, '.', only='g').rect(16, 34, 32, 40, 'n', only='.')
    p.fill('n', only='.')
    p.ellipse(24, 22, 7, 16, 'g', only='n').rect(17, 34, 31, 40, 'n', only='g')
    p.rect(24, 6, 31, 34, 's', only='g')
    p.ellipse(24, 10, 5.5, 5, 'r', only='gs').rect(17, 10, 31, 16, 'g', only='r').ellipse(24, 10, 5.5, 5, 'r', only='gs')
    p.rect(17, 12, 31, 40, 'g', only='r')
    p.ellipse(24, 10, 5.5, 5.2, 'r', only='g')
    p.circle(24, 21, 4, 'd').circle(24, 21, 3, 'b').circle(23, 20, 1.2, 'l')
    p.poly([(17, 26), (11, 35), (17, 34)], 'r').poly([(31, 26), (37, 35), (31, 34)], 'd')
    p.rect(20, 33, 28, 36, 'd')
    p.outline('k', only_on='nm')


@picture(1206, SCENERY, 56, 2, 'lighthouse', 'lighthouse on the cliffs',
         {'s': '#8fd3ff', 'l': '#c0e8fe', 'w': '#fde4c2', 'r': '#e84a4a', 'd': '#b63a42', 'g': '#d6d5fc',
          'y': '#ffe27a', 'k': '#383250', 'c': '#93775b', 'b': '#75583f', 'e': '#6cbf5a', 'f': '#4e9c48',
          'a': '#3d85d6', 'n': '#2b63b0', 'h': '#a8ddf5', 'u': '#fff3b0'})
def lighthouse(p):
    p.fill('s').rect(0, 0, 56, 14, 'l')
    for cx, cy in ((10, 10), (44, 16)):
        p.ellipse(cx, cy, 6, 2.2, 'w').ellipse(cx + 3, cy - 1, 3.5, 2.2, 'w')
    p.poly([(24, 10), (4, 4), (4, 9)], 'u').poly([(32, 10), (54, 5), (54, 11)], 'u')
    p.rect(0, 38, 56, 56, 'a').rect(0, 46, 56, 56, 'n')
    for x in range(0, 56, 7):
        p.rect(x, 40 + (x // 7) % 3 * 3, x + 3, 41 + (x // 7) % 3 * 3, 'h', only='an')
    p.poly([(8, 56), (14, 36), (24, 32), (40, 34), (48, 40), (52, 56)], 'c')
    p.poly([(14, 36), (24, 32), (40, 34), (44, 38), (16, 38)], 'e').poly([(14, 37), (20, 35), (18, 39)], 'f')
    p.poly([(30, 46), (40, 40), (46, 48), (48, 56), (30, 56)], 'b', only='c')
    p.poly([(23, 34), (25, 14), (31, 14), (33, 34)], 'w')
    for y0 in (16, 24):
        p.rect(20, y0, 36, y0 + 4, 'r', only='w')
    p.rect(29, 14, 36, 34, 'g', only='w').rect(29, 14, 36, 34, 'd', only='r')
    p.rect(23, 11, 33, 14, 'k').rect(24, 7, 32, 11, 'y').rect(26, 7, 27, 11, 'k').rect(29, 7, 30, 11, 'k')
    p.poly([(23, 7), (28, 3), (33, 7)], 'r')
    p.rect(26, 28, 30, 34, 'b')
    p.outline('k', only_on='sl')


@picture(1207, PATTERNS, 48, 2, 'snowflake', 'snowflake on a winter sky',
         {'a': '#2f4f8f', 'b': '#3d68b0', 'c': '#5a8fd6', 'w': '#fde4c2', 'i': '#c0e9ff', 'l': '#9bd4f5'})
def snowflake(p):
    for i, ch in enumerate('abc'):
        p.circle(24, 24, 34 - i * 9, ch)
    c = 24
    for k in range(6):
        a = k * math.pi / 3 - math.pi / 2
        ex, ey = c + 19 * math.cos(a), c + 19 * math.sin(a)
        p.line(c, c, ex, ey, 2.4, 'w')
        for t, ln in ((0.45, 6), (0.72, 4.5)):
            bx, by = c + 19 * t * math.cos(a), c + 19 * t * math.sin(a)
            for s in (-1, 1):
                b2 = a + s * math.pi / 3.2
                p.line(bx, by, bx + ln * math.cos(b2), by + ln * math.sin(b2), 1.8, 'i')
        p.circle(ex, ey, 1.8, 'l')
    p.star(c, c, 6, 3, 6, 'l', rot=math.pi / 6).circle(c, c, 2, 'w')
    for x, y in ((5, 6), (42, 5), (6, 42), (43, 40), (12, 25), (37, 26), (24, 3), (25, 45)):
        p.px(x, y, 'w')


# --- day 3 -------------------------------------------------------------------------------------------------------


@picture(1301, ANIMALS, 32, 3, 'bunny', 'bunny with a carrot',
         {'k': '#442d46', 'w': '#fde4c2', 'g': '#ddd6fe', 'p': '#ffb3c6', 'e': '#2e2744', 'o': '#ff9a3c',
          'l': '#5cb85c', 'y': '#fff3cb', 'c': '#d2f0c0'})
def bunny(p):
    p.fill('y').rect(0, 26, 32, 32, 'c')
    p.ellipse(11.5, 8, 2.8, 7.5, 'w').ellipse(20.5, 8, 2.8, 7.5, 'w')
    p.ellipse(11.5, 8.5, 1.2, 5.5, 'p').ellipse(20.5, 8.5, 1.2, 5.5, 'p')
    p.ellipse(16, 23, 10, 7.5, 'w').ellipse(16, 17, 8, 6.5, 'w')
    p.ellipse(16, 25, 7, 5, 'g', only='w')
    p.px(12, 16, 'e').px(20, 16, 'e').px(12, 15, 'e').px(20, 15, 'e')
    p.rect(15, 18, 17, 19, 'p').px(10, 19, 'p').px(22, 19, 'p')
    p.poly([(19, 21), (26, 28), (27, 26.5)], 'o').ellipse(27, 24, 1.5, 2.5, 'l').ellipse(25.5, 24.5, 1, 2, 'l')
    p.ellipse(11, 29, 3, 1.5, 'w').ellipse(21, 29, 3, 1.5, 'w')
    p.outline('k', only_on='yc')


@picture(1302, FOOD, 32, 3, 'donut', 'pink donut with sprinkles',
         {'k': '#4e2b2c', 'd': '#d99a5b', 'e': '#b87a42', 'p': '#ff8fb8', 'q': '#ff6fa0', 'w': '#fde4c2',
          'y': '#ffe066', 'b': '#6cc6ff', 'g': '#7ed67a', 'v': '#b48cf2', 's': '#bde8fc'})
def donut(p):
    p.fill('s')
    p.ellipse(16, 17, 13, 11, 'd').ellipse(16, 19, 13, 10, 'e', only='d').ellipse(16, 16, 13, 10, 'd', only='e')
    p.ellipse(16, 15.5, 11.5, 9, 'p')
    for x, y in ((5, 18), (9, 21), (14, 23), (20, 22), (25, 19), (27, 15)):
        p.circle(x, y, 1.8, 'p')
    p.ellipse(19, 18, 8, 4, 'q', only='p')
    p.ellipse(16, 16, 4, 3.2, 's')
    p.ellipse(16, 16.8, 4, 2.2, 'e', only='s')
    p.ellipse(16, 16, 4, 2.4, 's', only='e')
    cols = 'wybgvwybgv'
    pts = ((8, 11), (11, 8), (21, 8), (24, 11), (7, 16), (25, 16), (11, 20), (20, 21), (15, 8), (17, 22))
    for (x, y), c in zip(pts, cols):
        p.rect(x, y, x + 2, y + 1, c, only='pq')
    p.outline('k', only_on='s')


@picture(1303, OBJECTS, 32, 3, 'gift', 'gift box with a bow',
         {'k': '#352f4d', 'b': '#5aa9f0', 'd': '#3d86cf', 'r': '#ff5d73', 'q': '#d9405e', 'w': '#fde4c2',
          'y': '#ffd95a', 's': '#ffd1de'})
def gift(p):
    p.fill('s')
    p.rect(5, 14, 27, 29, 'b').rect(4, 10, 28, 15, 'b').rect(4, 14, 28, 15, 'd').rect(20, 15, 27, 29, 'd')
    p.rect(14, 10, 18, 29, 'r').rect(16, 10, 18, 29, 'q')
    p.ellipse(11, 7, 5, 3.2, 'r').ellipse(21, 7, 5, 3.2, 'r').ellipse(11, 7, 2.2, 1.3, 'q').ellipse(21, 7, 2.2, 1.3, 'q')
    p.rect(14, 6, 18, 10, 'r').rect(15, 7, 17, 9, 'q')
    for x, y in ((7, 18), (10, 24), (22, 20), (24, 26), (8, 12), (24, 12)):
        p.px(x, y, 'y')
    p.outline('k', only_on='s')


@picture(1304, PLANTS, 40, 3, 'rose', 'red rose',
         {'k': '#3f2032', 'r': '#e83a55', 'd': '#b02640', 'p': '#ff7088', 'g': '#5cb85c', 'l': '#3d8c45',
          'h': '#9fe08a', 'c': '#ffcfd6', 'q': '#7a1a30'})
def rose(p):
    p.fill('c')
    p.line(20, 18, 20, 38, 2, 'g').line(20, 30, 14, 26, 1.5, 'g')
    p.ellipse(13, 25, 4.5, 2.2, 'l').ellipse(27, 28, 5, 2.4, 'l').ellipse(26, 27.4, 3, 1, 'h')
    p.poly([(20, 33), (24, 31), (20, 32)], 'g')
    p.ellipse(20, 13, 10, 9, 'r')
    p.ellipse(13, 15, 4.5, 6, 'd').ellipse(27, 15, 4.5, 6, 'd')
    p.ellipse(20, 19, 8, 4, 'd', only='r')
    p.ellipse(20, 11, 6.5, 5.5, 'p')
    p.path([(16, 12), (18, 8), (23, 8), (25, 12), (21, 14), (18, 12), (20, 10), (22, 11)], 1, 'q')
    p.outline('k', only_on='c')


@picture(1305, VEHICLES, 48, 3, 'bicycle', 'bicycle with a flower basket',
         {'k': '#2d314f', 't': '#3d4160', 'g': '#bfcbf0', 'r': '#35b5a2', 'd': '#248a7c', 'b': '#c08a55',
          'e': '#9c6b3c', 'y': '#ffd23f', 'p': '#ff6f91', 'w': '#feebc6', 'l': '#6cbf5a', 's': '#b99d7f',
          'h': '#f5e3be'})
def bicycle(p):
    p.fill('w').rect(0, 40, 48, 48, 'h')
    for cx in (12, 36):
        p.ring(cx, 32, 7.2, 9.2, 't').ring(cx, 32, 6.2, 7.2, 'g')
        for k in range(6):
            a = k * math.pi / 6
            p.line(cx - 6 * math.cos(a), 32 - 6 * math.sin(a), cx + 6 * math.cos(a), 32 + 6 * math.sin(a), 0.6, 'g')
        p.circle(cx, 32, 1.5, 's')
    p.path([(12, 32), (20, 20), (33, 20), (24, 32), (12, 32)], 2, 'r')
    p.line(24, 32, 18, 16, 2, 'r').line(33, 20, 36, 32, 2, 'r').line(33, 20, 31, 13, 2, 'd')
    p.line(27, 12, 34, 12, 2, 't').rect(15, 14, 22, 16, 't')
    p.circle(24, 32, 2.5, 'd')
    p.rect(33, 13, 43, 20, 'b').rect(33, 15, 43, 16, 'e').rect(33, 18, 43, 19, 'e')
    for x, col in ((35, 'y'), (38, 'p'), (41, 'y')):
        p.circle(x, 11, 2, col).px(x, 11, 'p' if col == 'y' else 'y')
    p.px(36, 13, 'l').px(40, 13, 'l')
    p.outline('k', only_on='w')


@picture(1306, SCENERY, 64, 3, 'palm-beach', 'palm tree on a sunny beach',
         {'s': '#6fcaff', 'l': '#a9e2ff', 'u': '#fff2a8', 'y': '#ffd65a', 'w': '#fde4c2', 'a': '#2fa6d9',
          'b': '#1f86bf', 'f': '#c1f0fe', 'e': '#f2d49b', 'd': '#dcb57a', 't': '#a06a3c', 'q': '#7f4f2a',
          'g': '#4cb85a', 'h': '#318f45', 'c': '#7a4a2c', 'r': '#ff6b6b', 'o': '#ff9f43'})
def palm_beach(p):
    p.fill('s').rect(0, 0, 64, 18, 'l')
    p.circle(50, 13, 8, 'u').circle(50, 13, 6, 'y')
    for cx, cy in ((12, 10), (30, 16)):
        p.ellipse(cx, cy, 7, 2.5, 'w').ellipse(cx + 3, cy - 1.5, 4, 2.5, 'w')
    p.rect(0, 36, 64, 48, 'a').rect(0, 42, 64, 48, 'b')
    for x in range(2, 64, 9):
        p.rect(x, 38 + (x % 3), x + 4, 39 + (x % 3), 'f')
    p.ellipse(32, 58, 44, 14, 'e').ellipse(40, 60, 30, 8, 'd', only='e')
    p.path([(18, 56), (17, 44), (19, 32), (23, 22)], 3.2, 't')
    for t in range(4):
        y = 52 - t * 7
        p.line(16.5 + t * 0.6, y, 19.5 + t * 0.8, y - 1.5, 0.8, 'q', only='t')
    for ang, ln, bend in ((-165, 15, 3), (-130, 13, 2.5), (-95, 11, 1), (-55, 13, -2.5), (-15, 15, -3),
                          (25, 12, -2.5), (150, 12, 2.5)):
        a = math.radians(ang)
        ex, ey = 23 + ln * math.cos(a), 22 + ln * math.sin(a) + 3
        p.leaf(23, 22, ex, ey, 6, 'g', bend)
        p.leaf(23, 22, ex, ey, 1.6, 'h', bend)
    p.circle(21, 24, 2, 'c').circle(25, 24.5, 2, 'c')
    p.ellipse(44, 54, 6, 2.5, 'r').ellipse(44, 53, 6, 1.3, 'w', only='r')
    p.circle(50, 50, 3, 'B').gores('B', 'rwo')
    p.star(10, 58, 2.5, 1, 5, 'o')


@picture(1307, PATTERNS, 40, 3, 'rainbow-rings', 'rings of rainbow colours',
         {'r': '#ff5e5e', 'o': '#ffa447', 'y': '#ffdd55', 'g': '#6fd36f', 'b': '#58aef5', 'i': '#6f7fe8',
          'v': '#b07cf0', 'w': '#fce0c0', 'p': '#ffd1dc'})
def rainbow_rings(p):
    p.fill('w')
    for (cx, cy) in ((10, 10), (30, 10), (10, 30), (30, 30), (20, 20)):
        for i, ch in enumerate('rioygbv'[::-1] if (cx + cy) % 40 else 'roygbiv'):
            p.circle(cx, cy, 10 - i * 1.3, ch)
    p.circle(20, 20, 1.5, 'w')
    for x, y in ((0, 20), (20, 0), (39, 20), (20, 39)):
        p.circle(x + 0.5, y + 0.5, 3, 'p')


# --- day 4 -------------------------------------------------------------------------------------------------------


@picture(1401, ANIMALS, 40, 4, 'turtle', 'sea turtle',
         {'k': '#17423a', 'g': '#7ccf8a', 'd': '#4a9f68', 's': '#a8774a', 'h': '#cf9a5e', 't': '#e8c07a',
          'a': '#48b8e8', 'b': '#2f96cc', 'w': '#fde4c2', 'e': '#012f2d'})
def turtle(p):
    p.fill('a')
    for x, y in ((4, 6), (33, 4), (36, 33), (3, 35)):
        p.ring(x, y, 0.6, 1.8, 'b')
    p.ellipse(9, 13, 4.5, 2.8, 'g').ellipse(9, 27, 4.5, 2.8, 'g').ellipse(30, 12, 4, 2.5, 'g').ellipse(30, 28, 4, 2.5, 'g')
    p.ellipse(35, 20, 4.5, 3.5, 'g').px(36, 19, 'e')
    p.poly([(4, 20), (9, 18), (9, 22)], 'g')
    p.ellipse(19, 20, 12, 10, 's')
    for cx, cy in ((19, 20), (13, 15), (25, 15), (13, 25), (25, 25)):
        p.star(cx, cy, 4, 3.2, 6, 'h', only='s').star(cx, cy, 2.5, 2, 6, 't', only='hs')
    p.outline('k', only_on='ab')
    p.ellipse(15, 14, 2, 1, 'w', only='ht')


@picture(1402, FOOD, 40, 4, 'pizza', 'slice of pepperoni pizza',
         {'k': '#4c2b1d', 'c': '#e0a050', 'd': '#b8783a', 'y': '#ffd35c', 'o': '#ffb43c', 'r': '#d9383a',
          'q': '#a82a30', 'g': '#4caf50', 'w': '#feefc9', 'b': '#fed0d1'})
def pizza(p):
    p.fill('b')
    p.poly([(4, 8), (36, 8), (20, 37)], 'y')
    p.rect(3, 5, 37, 10, 'c').ellipse(20, 6, 17, 2.5, 'c').rect(3, 8, 37, 10, 'd')
    p.poly([(26, 10), (36, 10), (31, 19), (28, 22), (29, 14)], 'o', only='y')
    for cx, cy, r in ((14, 15, 3), (24, 15, 3), (19, 24, 2.6), (19, 32, 1.5), (29, 14, 1.4)):
        p.circle(cx, cy, r, 'r', only='yo').px(int(cx), int(cy) - 1, 'q')
    for x, y in ((10, 12), (18, 12), (22, 20), (16, 20), (27, 11)):
        p.rect(x, y, x + 2, y + 1, 'g', only='yo')
    p.poly([(11, 20), (13, 20), (12, 25)], 'y')
    p.ellipse(12, 26, 1.3, 1.6, 'y')
    p.outline('k', only_on='b')


@picture(1403, OBJECTS, 16, 4, 'key', 'golden key',
         {'k': '#4c391b', 'y': '#ffcf3f', 'o': '#e0a21f', 'w': '#fff6c4', 'b': '#c3dcfd'})
def key(p):
    p.fill('b')
    p.ring(5, 5, 1.6, 3.8, 'y').rect(8, 4, 15, 6, 'y')
    p.rect(11, 6, 13, 8, 'y').rect(13, 6, 14, 9, 'y')
    p.px(3, 3, 'w').px(9, 4, 'w')
    p.rect(4, 7, 7, 8, 'o', only='y').rect(8, 5, 15, 6, 'o', only='y')
    p.outline('k', only_on='b')


@picture(1404, PLANTS, 32, 4, 'potted-plant', 'leafy plant in a pot',
         {'k': '#243e27', 'g': '#5fbf5f', 'l': '#3f9a4a', 'h': '#a6e08f', 'p': '#f2a65a', 'q': '#d9854a',
          'w': '#fee2c2', 'c': '#fceac5', 's': '#f7e3be'})
def potted_plant(p):
    p.fill('c').rect(0, 27, 32, 32, 's')
    for ang, ln, bend in ((-160, 11, 2), (-125, 13, 1.5), (-90, 14, 0), (-55, 13, -1.5), (-20, 11, -2)):
        a = math.radians(ang)
        ex, ey = 16 + ln * math.cos(a), 18 + ln * math.sin(a)
        p.leaf(16, 18, ex, ey, 6, 'g', bend)
        p.leaf(16, 18, ex, ey, 1.2, 'l', bend)
    p.leaf(16, 18, 11, 6, 3, 'h', 1, only='g')
    p.poly([(9, 18), (23, 18), (21, 29), (11, 29)], 'p').rect(8, 17, 24, 20, 'q')
    p.rect(12, 22, 14, 26, 'w', only='p')
    p.outline('k', only_on='cs')


@picture(1405, VEHICLES, 56, 4, 'steam-train', 'little steam train',
         {'k': '#292b48', 's': '#bee6fc', 'w': '#fde4c2', 'g': '#9bd67a', 'e': '#6bb35a', 'r': '#e8474f',
          'd': '#b8333f', 'b': '#3d7fd9', 'n': '#2c5fa8', 'y': '#ffd04a', 't': '#474c6c', 'm': '#969abe',
          'c': '#8a5a3c', 'h': '#d8d7fe', 'l': '#c1e9ff'})
def steam_train(p):
    p.fill('s').rect(0, 0, 56, 10, 'l')
    p.circle(12, 10, 3, 'h').circle(16, 7, 3.8, 'h').circle(21, 5, 4.5, 'w').circle(27, 4, 3.5, 'w')
    p.rect(0, 40, 56, 56, 'g').rect(0, 47, 56, 56, 'e')
    p.rect(0, 43, 56, 45, 'c')
    for x in range(1, 56, 5):
        p.rect(x, 42, x + 3, 46, 'c')
    p.rect(0, 41, 56, 42, 'm')
    p.rect(6, 24, 30, 38, 'r').rect(24, 16, 36, 38, 'b').rect(23, 14, 37, 17, 'n')
    p.rect(27, 19, 33, 25, 'y').rect(29, 19, 31, 25, 'n')
    p.rect(9, 15, 14, 24, 't').rect(8, 13, 15, 15, 't')
    p.rect(6, 24, 30, 27, 'd').rect(2, 30, 8, 37, 'm')
    p.rect(38, 24, 54, 36, 'y').rect(38, 24, 54, 26, 'r').rect(40, 28, 44, 32, 'w').rect(48, 28, 52, 32, 'w')
    p.rect(35, 33, 39, 35, 't')
    for cx, r in ((12, 4), (22, 4), (31, 3), (42, 3), (50, 3)):
        p.circle(cx, 38, r, 't').circle(cx, 38, r - 1.8, 'm')
    p.circle(4, 27, 1.6, 'y')
    p.outline('k', only_on='sl')


@picture(1406, SCENERY, 64, 4, 'night-city', 'city lights under the moon',
         {'a': '#1b1f4a', 'b': '#262b63', 'c': '#35397a', 'm': '#fff4c2', 'y': '#ffd866', 'o': '#ffb347',
          't': '#4a4f8c', 'u': '#3a3f78', 'v': '#2c3066', 'w': '#fde4c2', 'r': '#ff6b8b', 'g': '#2a6b5a',
          'n': '#16193a', 'l': '#bfe3ff'})
def night_city(p):
    for i, ch in enumerate('aabbcc'):
        p.rect(0, i * 6, 64, i * 6 + 6, ch)
    p.rect(0, 36, 64, 64, 'c')
    p.circle(48, 12, 6, 'm').circle(51, 10, 5.5, 'c', only='m')
    for x, y in ((6, 5), (16, 10), (28, 4), (36, 14), (58, 22), (22, 20), (8, 26), (40, 3)):
        p.px(x, y, 'w')
    p.star(30, 12, 2, 0.8, 4, 'l')
    buildings = [(0, 30, 9, 'u'), (8, 22, 9, 't'), (16, 34, 8, 'v'), (23, 16, 11, 'u'), (33, 28, 9, 't'),
                 (41, 20, 9, 'v'), (49, 32, 7, 'u'), (55, 25, 9, 't')]
    for x0, top, w, ch in buildings:
        p.rect(x0, top, x0 + w, 64, ch)
        for wy in range(top + 2, 58, 4):
            for wx in range(x0 + 2, x0 + w - 1, 3):
                lit = (wx * 7 + wy * 3) % 5
                p.rect(wx, wy, wx + 1, wy + 2, 'y' if lit in (0, 2) else 'o' if lit == 3 else 'n')
    p.rect(27, 11, 29, 16, 'u').px(27, 10, 'r')
    p.rect(0, 58, 64, 64, 'g').rect(0, 60, 64, 64, 'n')
    for x in range(4, 64, 12):
        p.rect(x, 53, x + 1, 58, 'v').circle(x + 0.5, 53, 1.3, 'y')


@picture(1407, PATTERNS, 64, 4, 'mandala', 'sunny mandala',
         {'a': '#fde7c3', 'b': '#ffcf66', 'c': '#ff9f5a', 'd': '#ff6b6b', 'e': '#d94f8a', 'f': '#8a5ad6',
          'g': '#4f7fd1', 'h': '#3cb8a8', 'i': '#7fd38a', 'w': '#fde4c2', 'k': '#40305a'})
def mandala(p):
    c = 32
    p.fill('a')
    p.circle(c, c, 31, 'k').circle(c, c, 30, 'g')
    for k in range(16):
        a = k * math.pi / 8
        p.circle(c + 26 * math.cos(a), c + 26 * math.sin(a), 3.5, 'h', only='g')
        p.circle(c + 26 * math.cos(a), c + 26 * math.sin(a), 1.6, 'w', only='h')
    p.circle(c, c, 22, 'k').circle(c, c, 21, 'f')
    for k in range(12):
        a = k * math.pi / 6
        pts = [(c + 21 * math.cos(a - 0.22), c + 21 * math.sin(a - 0.22)), (c + 12 * math.cos(a), c + 12 * math.sin(a)),
               (c + 21 * math.cos(a + 0.22), c + 21 * math.sin(a + 0.22))]
        p.poly(pts, 'e', only='f')
        p.circle(c + 17.5 * math.cos(a + math.pi / 12), c + 17.5 * math.sin(a + math.pi / 12), 1.6, 'b', only='f')
    p.circle(c, c, 13, 'k').circle(c, c, 12, 'd')
    p.star(c, c, 12, 7, 8, 'c', only='d').star(c, c, 9, 5, 8, 'b', rot=math.pi / 8, only='dc')
    p.circle(c, c, 4.5, 'k').circle(c, c, 3.5, 'i').circle(c, c, 1.5, 'w')
    for x, y in ((4, 4), (59, 4), (4, 59), (59, 59)):
        p.star(x + 0.5, y + 0.5, 3.5, 1.5, 4, 'c')


# --- day 5 -------------------------------------------------------------------------------------------------------


@picture(1501, ANIMALS, 48, 5, 'butterfly', 'butterfly on a flower',
         {'k': '#2d2440', 'v': '#9a6cf0', 'p': '#ff7eb6', 'q': '#ffb3d4', 'y': '#ffd54a', 'b': '#5ab8f5',
          'w': '#fde4c2', 'n': '#3b2f5c', 's': '#c1e7ff', 'g': '#6cbf5a', 'o': '#ff9f43'})
def butterfly(p):
    p.fill('s')
    p.line(24, 38, 24, 48, 1.5, 'g').ellipse(20, 44, 4, 1.5, 'g')
    for k in range(5):
        a = k * 2 * math.pi / 5 - math.pi / 2
        p.circle(24 + 3 * math.cos(a), 39 + 3 * math.sin(a), 2.5, 'o')
    p.circle(24, 39, 1.8, 'y')
    p.ellipse(14, 15, 11, 10, 'v').ellipse(14.5, 30, 8, 7, 'p')
    p.ellipse(14, 15, 7, 6.5, 'p', only='v').ellipse(14, 15, 3.5, 3, 'y', only='p')
    p.ellipse(14.5, 30, 4.5, 4, 'q', only='p').circle(14.5, 30, 1.8, 'b', only='q')
    p.circle(6, 9, 1.5, 'w').circle(8, 22, 1.3, 'w')
    p.mirror_x()
    p.rect(22, 10, 26, 36, 'n').ellipse(24, 10, 2.2, 2.5, 'n')
    p.path([(23, 8), (20, 3), (18, 2)], 1, 'n').path([(25, 8), (28, 3), (30, 2)], 1, 'n')
    p.outline('k', only_on='s')


@picture(1502, FOOD, 40, 5, 'burger', 'cheese burger',
         {'k': '#4c2b1d', 'b': '#e8a04c', 'd': '#c47f35', 'w': '#fff3c8', 'g': '#6ccf4a', 'h': '#4caa38',
          'r': '#e8433a', 'y': '#ffd23f', 'm': '#7a4a30', 'n': '#5a3422', 'c': '#ffe3c3'})
def burger(p):
    p.fill('c')
    p.ellipse(20, 14, 16, 10, 'b').rect(3, 14, 37, 24, '.', only='b').rect(3, 14, 37, 24, 'c', only='.')
    p.ellipse(20, 14, 16, 10, 'b', only='c').rect(3, 14, 37, 26, 'c', only='b')
    p.ellipse(24, 12, 10, 5, 'd', only='b').ellipse(18, 10, 12, 5, 'b', only='d')
    for x, y in ((12, 8), (17, 6), (22, 8), (27, 7), (15, 11), (25, 11), (20, 10)):
        p.rect(x, y, x + 2, y + 1, 'w', only='bd')
    p.path([(4, 17), (8, 19), (12, 17), (16, 19), (20, 17), (24, 19), (28, 17), (32, 19), (36, 17)], 2.4, 'g')
    p.rect(4, 19, 36, 22, 'r').rect(4, 19, 36, 20, 'r')
    p.poly([(3, 22), (37, 22), (33, 26), (25, 24), (15, 27), (7, 24)], 'y')
    p.rect(4, 24, 36, 28, 'm').rect(4, 27, 36, 28, 'n')
    p.rect(4, 28, 36, 33, 'b').ellipse(20, 32, 16, 3, 'b').rect(4, 31, 36, 33, 'd', only='b')
    p.outline('k', only_on='c')


@picture(1503, OBJECTS, 48, 5, 'guitar', 'acoustic guitar',
         {'k': '#3f2110', 'o': '#e8934a', 'd': '#c0703a', 'l': '#f7b877', 'n': '#442516', 'b': '#6a4030',
          'g': '#cfdaff', 'w': '#fde4c2', 'y': '#ffe08a', 's': '#fce3c1', 'v': '#b48cf2'})
def guitar(p):
    p.fill('s')
    pts = lambda: None  # noqa: E731
    del pts
    cx, cy = 22, 30
    p.circle(cx - 3, cy + 4, 11, 'o').circle(cx + 5, cy - 4, 8.5, 'o').circle(cx + 1, cy, 9, 'o')
    p.circle(cx - 3, cy + 4, 8, 'l', only='o').circle(cx + 5, cy - 4, 5.5, 'l', only='o')
    p.circle(cx - 3, cy + 4, 11, 'd', only='l').circle(cx - 3, cy + 4, 10, 'o', only='d')
    p.replace('l', 'o')
    p.circle(cx + 1, cy, 3.5, 'n').circle(cx + 1, cy, 2.4, 'b')
    p.line(cx + 1, cy, 43, 7, 3.4, 'b')
    p.poly([(40, 2), (46, 5), (44.5, 10.5), (38.5, 7.5)], 'n')
    for x, y in ((40.5, 3.5), (44.5, 5.5), (39.5, 6.5), (43.5, 8.5)):
        p.px(int(x), int(y), 'y')
    p.rect(cx - 8, cy + 6, cx - 2, cy + 8, 'n')
    p.line(cx - 5, cy + 7, 42, 6, 0.5, 'g')
    p.outline('k', only_on='s')
    for x, y in ((6, 8), (10, 4), (34, 40), (40, 30)):
        p.rows(x, y, ".v.\nvvv\n.v.")


@picture(1504, PLANTS, 56, 5, 'cherry-blossom', 'cherry blossom branch',
         {'s': '#c0e3ff', 'l': '#fee5c3', 'b': '#6b4a3c', 'd': '#523224', 'p': '#ffb7d0', 'q': '#ff8fb5',
          'w': '#fdd3e5', 'y': '#ffd166', 'g': '#8fd48a', 'm': '#f7cfe0'})
def cherry_blossom(p):
    p.fill('s').rect(0, 0, 56, 20, 'l')
    p.path([(-2, 40), (14, 34), (26, 30), (40, 20), (58, 14)], 3.4, 'b')
    p.path([(14, 34), (20, 44), (30, 50)], 2.2, 'b').path([(26, 30), (28, 18), (24, 8)], 2, 'b')
    p.path([(40, 20), (46, 30), (52, 34)], 1.8, 'b')
    p.path([(-2, 41), (14, 35), (26, 31), (40, 21), (58, 15)], 1, 'd')
    flowers = ((12, 30), (22, 25), (30, 47), (20, 42), (26, 13), (23, 6), (36, 17), (45, 26), (52, 32), (50, 12),
               (7, 37), (33, 30), (42, 9))
    for i, (cx, cy) in enumerate(flowers):
        r = 3.6 if i % 3 else 4.2
        for k in range(5):
            a = k * 2 * math.pi / 5 - math.pi / 2 + i
            p.circle(cx + r * 0.62 * math.cos(a), cy + r * 0.62 * math.sin(a), r * 0.52, 'p')
        p.circle(cx, cy, r * 0.45, 'q').px(cx, cy, 'y')
    for cx, cy in ((17, 28), (38, 24), (48, 17)):
        p.ellipse(cx, cy, 2.2, 1.2, 'g')
    for x, y in ((8, 50), (40, 44), (48, 48), (4, 14), (34, 4)):
        p.ellipse(x, y, 1.6, 1, 'm')


@picture(1505, VEHICLES, 48, 5, 'airplane', 'airplane above the clouds',
         {'s': '#7cc8ff', 'l': '#b5e2ff', 'w': '#fde4c2', 'c': '#c0dffd', 'g': '#c7dcff', 'h': '#abbde0',
          'r': '#ff5d5d', 'd': '#c7434f', 'b': '#3d7fe0', 'y': '#ffd54a', 'k': '#2f3350'})
def airplane(p):
    p.fill('s').rect(0, 0, 48, 14, 'l')
    for cx, cy, r in ((6, 40, 7), (16, 43, 8), (28, 42, 7), (40, 40, 8), (48, 44, 6)):
        p.circle(cx, cy, r, 'w')
    p.rect(0, 42, 48, 48, 'w').ellipse(24, 44, 24, 2, 'c')
    p.ellipse(10, 12, 5, 1.8, 'w').ellipse(36, 8, 6, 2, 'w')
    p.poly([(20, 20), (30, 22), (22, 34), (16, 34)], 'h').poly([(20, 20), (28, 12), (33, 12), (28, 21)], 'h')
    p.ellipse(24, 22, 18, 4.5, 'g')
    p.poly([(6, 22), (3, 12), (8, 12), (13, 20)], 'r').poly([(4, 22), (2, 18), (9, 19)], 'd')
    p.ellipse(38, 21, 5, 3, 'b', only='g').rect(33, 22, 44, 27, 'g', only='b')
    for x in range(14, 34, 4):
        p.rect(x, 20, x + 2, 22, 'b')
    p.rect(8, 24, 40, 25, 'r', only='g')
    p.rect(10, 23, 40, 24, 'h', only='g')
    p.outline('k', only_on='slwc')


@picture(1506, SCENERY, 80, 5, 'snowy-cabin', 'snowy cabin in the pines',
         {'a': '#7a8fd6', 'b': '#96a8e6', 'c': '#b7c6f2', 'w': '#fde4c2', 'i': '#c8dcff', 'j': '#c3d4f9',
          'g': '#2f7a5c', 'h': '#245e48', 'r': '#a0522d', 'q': '#7c3e22', 'y': '#ffd866', 'o': '#ffad42',
          'd': '#5a3a2a', 'k': '#2c2846', 'm': '#faf3ca', 's': '#c5d6fa'})
def snowy_cabin(p):
    for i, ch in enumerate('aabbbccc'):
        p.rect(0, i * 6, 80, i * 6 + 6, ch)
    p.rect(0, 48, 80, 80, 'c')
    p.circle(64, 12, 6, 'm')
    for x, y in ((10, 8), (24, 4), (40, 12), (52, 6), (74, 20), (6, 30), (32, 24), (70, 36), (18, 38), (46, 30)):
        p.px(x, y, 'w')
    p.ellipse(20, 60, 40, 14, 'j').ellipse(64, 58, 30, 12, 'i').rect(0, 62, 80, 80, 'i')

    def pine(x, base, h, w):
        for t in range(3):
            top = base - h + t * h * 0.28
            p.poly([(x, top), (x - w * (0.55 + t * 0.2), top + h * 0.42), (x + w * (0.55 + t * 0.2), top + h * 0.42)], 'g')
            p.poly([(x, top), (x + w * (0.55 + t * 0.2), top + h * 0.42), (x, top + h * 0.42)], 'h', only='g')
            p.poly([(x, top), (x - w * 0.3, top + h * 0.13), (x + w * 0.3, top + h * 0.13)], 'w')
        p.rect(x - 1, base - 2, x + 1, base + 2, 'd')
    for x, base, h, w in ((8, 60, 26, 9), (70, 58, 28, 10), (16, 66, 22, 8), (58, 64, 20, 7), (76, 66, 18, 6)):
        pine(x, base, h, w)
    p.rect(26, 44, 54, 64, 'r')
    for y in range(46, 64, 3):
        p.rect(26, y, 54, y + 1, 'q')
    p.poly([(22, 45), (40, 30), (58, 45)], 'w').poly([(24, 46), (40, 33), (56, 46)], 'i', only='r')
    p.rect(22, 44, 58, 46, 'w')
    p.rect(46, 30, 50, 40, 'q').rect(45, 28, 51, 31, 'w')
    p.circle(48, 24, 2, 's').circle(50, 20, 2.5, 's').circle(53, 16, 3, 'i')
    p.rect(37, 52, 43, 64, 'd').px(41, 58, 'y')
    p.rect(29, 50, 35, 56, 'y').rect(45, 50, 51, 56, 'y')
    p.rect(31, 50, 33, 56, 'o').rect(47, 50, 49, 56, 'o')
    p.rect(29, 52, 35, 53, 'q').rect(45, 52, 51, 53, 'q')
    p.ellipse(40, 70, 6, 2, 'j')
    for x, y in ((4, 44), (30, 72), (66, 74), (12, 76), (52, 70)):
        p.px(x, y, 'j')


@picture(1507, PATTERNS, 56, 5, 'stained-glass', 'stained glass window',
         {'k': '#292845', 'r': '#e8505b', 'o': '#f59b42', 'y': '#ffd35c', 'g': '#55c27a', 'b': '#4a8fe0',
          'v': '#9a6cf0', 't': '#3cc4c4', 'p': '#ff8fb5', 'w': '#fdedc7'})
def stained_glass(p):
    c = 28
    p.fill('w')
    p.each(lambda x, y: y >= 16 and 4 <= x < 52 or (x - c) ** 2 + (y - 16) ** 2 <= 24 ** 2 and y < 16, 'b')
    cols = 'rvygotpb'
    for y in range(p.n):
        for x in range(p.n):
            if p.g[y][x] != 'b':
                continue
            a = math.atan2(y + 0.5 - 30, x + 0.5 - c)
            r = math.hypot(x + 0.5 - c, y + 0.5 - 30)
            seg = int((a + math.pi) / (2 * math.pi) * 12)
            ring = int(r / 7)
            p.g[y][x] = cols[(seg + ring * 3) % len(cols)]
    for k in range(12):
        a = -math.pi + k * 2 * math.pi / 12
        p.line(c, 30, c + 40 * math.cos(a), 30 + 40 * math.sin(a), 1, 'k', only=cols)
    for r in (7, 14, 21):
        p.ring(c, 30, r - 0.5, r + 0.5, 'k', only=cols)
    p.circle(c, 30, 3, 'y').circle(c, 30, 1.5, 'w')
    p.outline('k', only_on='w')
    p.rect(0, 54, 56, 56, 'k')


# --- day 6 -------------------------------------------------------------------------------------------------------


@picture(1601, ANIMALS, 56, 6, 'whale', 'happy whale spouting',
         {'a': '#4da8f0', 'b': '#2f80cc', 'n': '#1f5a99', 'w': '#fde4c2', 'c': '#bee6fc', 'l': '#7ec8f7',
          'p': '#ffb3c1', 'e': '#1b2540', 's': '#bde6fd', 'k': '#173a66', 'h': '#a6dcfa'})
def whale(p):
    p.fill('s').rect(0, 40, 56, 56, 'h')
    for x in range(0, 56, 10):
        p.ellipse(x + 5, 40, 6, 2, 's')
    p.ellipse(24, 30, 20, 13, 'b')
    p.poly([(40, 28), (52, 16), (54, 22), (48, 28), (54, 34), (52, 38)], 'b')
    p.ellipse(22, 36, 16, 6, 'c', only='b')
    for y in range(33, 42, 2):
        p.rect(8, y, 36, y + 1, 'l', only='c')
    p.ellipse(18, 26, 2, 2.2, 'e').px(17, 25, 'w')
    p.ellipse(12, 32, 2.5, 1.4, 'p')
    p.ellipse(30, 38, 5, 2, 'n')
    p.path([(22, 17), (22, 10)], 2, 'l')
    for a in (-0.9, -0.4, 0.4, 0.9):
        p.line(22, 10, 22 + 7 * math.sin(a), 10 - 6 * math.cos(a), 1.6, 'a')
        p.circle(22 + 7.5 * math.sin(a), 10 - 6.5 * math.cos(a), 1.4, 'l')
    p.outline('k', only_on='sh')


@picture(1602, FOOD, 48, 6, 'cake', 'layer cake with cherries',
         {'k': '#4c2a34', 'c': '#fde9c4', 'p': '#ffb3c6', 'q': '#ff8aa8', 'b': '#a0643c', 'd': '#7a4628',
          'w': '#fde4c2', 'r': '#e0314a', 'y': '#ffe066', 'g': '#6cc46a', 's': '#c0e6fe', 't': '#bee5fe',
          'm': '#fef5cc'})
def cake(p):
    p.fill('s').rect(0, 40, 48, 48, 't')
    p.ellipse(24, 42, 20, 4, 'w')
    p.rect(7, 18, 41, 40, 'c')
    p.rect(7, 25, 41, 28, 'p').rect(7, 33, 41, 36, 'p')
    p.rect(7, 28, 41, 33, 'b').rect(7, 36, 41, 40, 'b').rect(7, 31, 41, 33, 'd').rect(7, 38, 41, 40, 'd')
    p.rect(7, 18, 41, 25, 'm')
    p.ellipse(24, 18, 17, 3.5, 'q')
    for x in range(9, 41, 6):
        p.ellipse(x + 1, 21, 2, 3.5, 'q')
    for x, col in ((12, 'r'), (24, 'r'), (36, 'r')):
        p.circle(x, 13, 3, col).px(x - 1, 12, 'w').line(x, 10, x + 2, 6, 0.8, 'g')
    p.rect(22, 4, 26, 13, 'y').rect(23, 1, 25, 4, 'r', keep='s').rect(23, 1, 25, 4, 'r')
    p.circle(24, 12.5, 3, 'r').px(23, 12, 'w')
    p.rect(23, 5, 25, 10, 'w', only='y')
    p.outline('k', only_on='st')


@picture(1603, OBJECTS, 40, 6, 'lantern', 'paper lantern',
         {'k': '#3c1c28', 'r': '#e83e4f', 'd': '#b52a3f', 'o': '#ff8a5c', 'y': '#ffd54a', 'g': '#e8b23a',
          'n': '#2a2f5a', 'm': '#3a4078', 'w': '#fff3c4', 't': '#ff5b5b'})
def lantern(p):
    p.fill('n').circle(20, 20, 16, 'm')
    p.line(20, 0, 20, 6, 1, 'g')
    p.ellipse(20, 20, 13, 12, 'r')
    p.gores('r', 'drorrd')
    p.ellipse(20, 20, 4, 11, 'o', only='r')
    p.rect(13, 6, 27, 9, 'g').rect(13, 31, 27, 34, 'g')
    for x in range(15, 26, 2):
        p.line(x, 34, x, 39, 0.7, 't')
    p.rect(18, 17, 22, 23, 'y').rect(19, 18, 21, 22, 'w')
    p.outline('k', only_on='nm')


@picture(1604, PLANTS, 20, 6, 'clover', 'lucky four-leaf clover',
         {'k': '#24442a', 'g': '#5cc45c', 'l': '#3c9a45', 'h': '#a8e89a', 'b': '#effed8'})
def clover(p):
    p.fill('b')
    p.path([(10, 10), (11, 15), (13, 18.5)], 1.3, 'l')
    for k in range(4):
        a = math.radians(45 + 90 * k)
        ux, uy = math.cos(a), math.sin(a)
        cx, cy = 10 + ux * 4.6, 9.5 + uy * 4.6
        p.circle(cx, cy, 3.4, 'g')
        p.circle(cx + ux * 3.4, cy + uy * 3.4, 1.3, 'b', only='g')
        p.line(10 + ux, 9.5 + uy, cx + ux * 1.8, cy + uy * 1.8, 0.8, 'l', only='g')
        p.circle(cx - uy * 1.5, cy + ux * 1.5, 0.9, 'h', only='g')
    p.outline('k', only_on='b')


@picture(1605, VEHICLES, 48, 6, 'school-bus', 'yellow bus in town',
         {'k': '#272a47', 'y': '#ffcc33', 'o': '#e6a817', 'w': '#bfe6ff', 'h': '#c1e7ff', 't': '#3b3d5c',
          'g': '#9ba3c7', 'r': '#ff5b5b', 's': '#bde5fc', 'e': '#becef1', 'f': '#8fd07a', 'l': '#fce3c1'})
def school_bus(p):
    p.fill('s').rect(0, 38, 48, 48, 'e').rect(0, 37, 48, 38, 'f')
    p.rect(3, 14, 44, 35, 'y').rect(3, 31, 44, 35, 'o').rect(40, 20, 46, 35, 'y')
    p.rect(3, 13, 44, 15, 'o')
    for x in range(6, 34, 7):
        p.rect(x, 17, x + 5, 24, 'w').rect(x, 17, x + 2, 19, 'h')
    p.rect(35, 17, 40, 30, 'w').rect(41, 21, 45, 26, 'w')
    p.rect(3, 27, 40, 28, 't')
    p.rect(44, 28, 46, 30, 'l').rect(3, 29, 5, 31, 'r')
    for cx in (11, 35):
        p.circle(cx, 35, 4, 't').circle(cx, 35, 2, 'g')
    p.outline('k', only_on='s')


@picture(1606, SCENERY, 96, 6, 'castle', 'castle on the hill',
         {'s': '#9ad6ff', 'l': '#bde5fc', 'w': '#fde4c2', 'g': '#7ccf5e', 'e': '#5caf4a', 'f': '#3f8f3f',
          'c': '#dbd0f6', 'd': '#b3a9ce', 'n': '#8a80a8', 'r': '#e85a6a', 'q': '#b8405a', 'b': '#7a5236',
          'y': '#ffd75a', 'a': '#6cb8f0', 'p': '#ff9fc0', 'k': '#3b3356', 'u': '#fff2b0', 'h': '#a5e08a'})
def castle(p):
    s = 1.5
    p.fill('s').rect(0, 0, 96, 24, 'l')
    p.circle(80, 14, 8, 'u')
    for cx, cy in ((14, 14), (44, 8), (66, 26)):
        p.ellipse(cx, cy, 9, 3, 'w').ellipse(cx + 4, cy - 2, 5, 3, 'w')
    p.ellipse(20, 96, 50, 34, 'e').ellipse(80, 98, 46, 32, 'g').ellipse(48, 100, 60, 30, 'g')
    p.ellipse(30, 72, 8, 2, 'h', only='e').ellipse(74, 76, 10, 2, 'h', only='g')

    def tower(x0, top, w, roof):
        p.rect(x0, top, x0 + w, 78, 'c').rect(x0 + w - 3, top, x0 + w, 78, 'd')
        p.poly([(x0 - 2, top), (x0 + w / 2, top - w * 1.2), (x0 + w + 2, top)], roof)
        p.poly([(x0 + w / 2, top - w * 1.2), (x0 + w + 2, top), (x0 + w / 2, top)], 'q', only=roof)
        p.rect(x0 + w / 2 - 0.5, top - w * 1.2 - 5, x0 + w / 2 + 0.5, top - w * 1.2, 'b')
        p.poly([(x0 + w / 2 + 0.5, top - w * 1.2 - 5), (x0 + w / 2 + 5, top - w * 1.2 - 3.5),
                (x0 + w / 2 + 0.5, top - w * 1.2 - 2)], 'p')
        p.rect(x0 + w / 2 - 1.5, top + 6, x0 + w / 2 + 1.5, top + 11, 'a')
        p.ellipse(x0 + w / 2, top + 6, 1.5, 1.5, 'a')
    p.rect(24, 46, 72, 78, 'c')
    for x in range(24, 72, 6):
        p.rect(x, 42, x + 3, 46, 'c')
    p.rect(24, 70, 72, 78, 'd')
    for y in range(50, 70, 5):
        for x in range(26 + (y // 5 % 2) * 3, 70, 8):
            p.rect(x, y, x + 4, y + 1, 'n', only='c')
    tower(14, 38, 12, 'r')
    tower(70, 38, 12, 'r')
    tower(42, 26, 12, 'r')
    p.rect(40, 60, 56, 78, 'b').ellipse(48, 60, 8, 6, 'b')
    for x in range(42, 56, 3):
        p.rect(x, 56, x + 1, 78, 'k', only='b')
    p.rect(30, 52, 34, 58, 'y').rect(62, 52, 66, 58, 'y')
    p.poly([(40, 78), (56, 78), (62, 96), (34, 96)], 'd')
    p.poly([(42, 78), (54, 78), (58, 96), (38, 96)], 'c')
    for x, y in ((8, 84), (16, 90), (86, 86), (78, 92), (66, 88)):
        p.circle(x, y, 1.6, 'y').px(x, y, 'p')
    for x, y, r in ((4, 70, 5), (10, 74, 4), (90, 72, 5), (84, 76, 4)):
        p.circle(x, y, r, 'f')
    p.outline('k', only_on='slw')


@picture(1607, PATTERNS, 48, 6, 'zigzag-quilt', 'zigzag quilt',
         {'r': '#ff6b6b', 'o': '#ffa94d', 'y': '#ffd43b', 'g': '#69db7c', 'b': '#4dabf7', 'v': '#9775fa',
          'w': '#feebc6', 'n': '#364fc7'})
def zigzag_quilt(p):
    cols = 'roygbv'
    for y in range(48):
        for x in range(48):
            band = (y + abs((x % 12) - 6)) // 4
            p.g[y][x] = cols[band % 6] if band % 2 == 0 else 'w'
    for y in range(48):
        for x in range(48):
            if p.g[y][x] == 'w' and (x + y) % 12 == 0:
                p.g[y][x] = 'n'


# --- day 7 -------------------------------------------------------------------------------------------------------


@picture(1701, ANIMALS, 48, 7, 'panda', 'panda eating bamboo',
         {'k': '#1e1c38', 'w': '#fde4c2', 'g': '#cbd8fd', 'n': '#2c2a48', 'p': '#ffb3c6', 'b': '#7cc85a',
          'l': '#4f9e3e', 'h': '#b5e89a', 's': '#e3fbd8'})
def panda(p):
    p.fill('s')
    p.rect(34, 0, 38, 48, 'b').rect(36, 0, 38, 48, 'l')
    for y in (10, 22, 34):
        p.rect(34, y, 38, y + 1, 'l').ellipse(41, y - 2, 4, 1.5, 'b').ellipse(30, y + 3, 4, 1.5, 'h')
    p.ellipse(22, 37, 14, 11, 'w').ellipse(22, 40, 10, 7, 'g', only='w')
    p.circle(11, 11, 5, 'n').circle(31, 11, 5, 'n')
    p.ellipse(21, 21, 13, 11, 'w')
    p.ellipse(15.5, 21, 3.5, 4.5, 'n').ellipse(26.5, 21, 3.5, 4.5, 'n')
    p.circle(16, 20, 1.4, 'w').circle(26, 20, 1.4, 'w')
    p.ellipse(21, 26, 2.2, 1.4, 'n').px(21, 28, 'n').px(20, 29, 'n').px(22, 29, 'n')
    p.ellipse(11.5, 26, 2, 1.2, 'p').ellipse(30.5, 26, 2, 1.2, 'p')
    p.ellipse(10, 38, 5, 6, 'n').ellipse(33, 34, 5, 6, 'n')
    p.ellipse(13, 46, 5, 3, 'n').ellipse(30, 46, 5, 3, 'n')
    p.outline('k', only_on='s')


@picture(1702, FOOD, 40, 7, 'coffee', 'cup of cocoa with marshmallows',
         {'k': '#432317', 'c': '#ff8f6b', 'd': '#e06b4a', 'w': '#fde4c2', 'b': '#7a4a32', 'n': '#5a3322',
          'm': '#fdd2e3', 'q': '#ffe4c1', 's': '#e9d9ff', 'h': '#d8d8ff', 'p': '#ffb3c6'})
def coffee(p):
    p.fill('s')
    for x, y in ((14, 4), (20, 2), (25, 5)):
        p.path([(x, y + 8), (x - 1.5, y + 5), (x + 1, y + 2), (x, y)], 1.2, 'w')
    p.ellipse(20, 36, 16, 3, 'h')
    p.rect(6, 15, 30, 32, 'c').ellipse(18, 32, 12, 3, 'c')
    p.rect(24, 15, 30, 33, 'd', only='c')
    p.ring(31, 23, 3, 5.5, 'c')
    p.ellipse(18, 15, 12, 3, 'b').ellipse(18, 15.5, 10, 2, 'n')
    for x, y in ((12, 13), (17, 12), (22, 13), (15, 15)):
        p.rect(x, y, x + 3, y + 2, 'q').px(x + 2, y + 1, 'm')
    p.circle(12, 24, 2, 'w').circle(17, 26, 1.5, 'w').px(14, 21, 'p').px(20, 22, 'p')
    p.outline('k', only_on='s')


@picture(1703, OBJECTS, 40, 7, 'crown', 'jewelled crown',
         {'k': '#4a3318', 'y': '#ffd23f', 'o': '#e8a51f', 'w': '#fff6c0', 'r': '#e8404f', 'b': '#3d8ee8',
          'g': '#4cc46a', 'v': '#8d5ae8', 'p': '#e5d7fe', 'q': '#e0d6ff'})
def crown(p):
    p.fill('p')
    for x, y in ((5, 6), (33, 5), (6, 33), (34, 34), (20, 3)):
        p.star(x, y, 2.5, 1, 4, 'q')
    p.poly([(5, 30), (4, 12), (12, 20), (20, 8), (28, 20), (36, 12), (35, 30)], 'y')
    p.rect(5, 28, 35, 34, 'o').rect(5, 30, 35, 31, 'y', only='o')
    for x in (4, 20, 36):
        p.circle(x, 10 if x != 20 else 7, 2.2, 'w')
    p.poly([(20, 10), (25, 20), (20, 28), (15, 20)], 'o', only='y')
    p.circle(20, 20, 3, 'r').circle(11, 24, 2.2, 'b').circle(29, 24, 2.2, 'g')
    for x, col in ((10, 'v'), (15, 'r'), (20, 'b'), (25, 'r'), (30, 'v')):
        p.circle(x, 31.5, 1.4, col)
    p.px(19, 19, 'w').px(10, 23, 'w').px(28, 23, 'w')
    p.outline('k', only_on='pq')


@picture(1704, PLANTS, 64, 7, 'autumn-tree', 'tree in autumn',
         {'s': '#c0e4fe', 'l': '#bee5fe', 'r': '#e85a3a', 'o': '#f59b2e', 'y': '#ffd23f', 'd': '#b83a2e',
          'b': '#7a4a2c', 'n': '#5a3420', 'g': '#a8cf6a', 'e': '#8ab850', 'c': '#f7b26a', 'k': '#432612',
          'w': '#fde4c2'})
def autumn_tree(p):
    p.fill('s').rect(0, 0, 64, 20, 'l')
    p.ellipse(12, 10, 6, 2, 'w').ellipse(50, 14, 7, 2, 'w')
    p.ellipse(32, 66, 44, 14, 'g').ellipse(14, 60, 4, 1, 'e').ellipse(48, 58, 5, 1, 'e')
    p.poly([(28, 58), (30, 34), (34, 34), (37, 58)], 'b').rect(33, 36, 37, 58, 'n', only='b')
    p.path([(31, 40), (22, 30)], 2.5, 'b').path([(34, 38), (44, 28)], 2.5, 'b')
    for cx, cy, r, ch in ((32, 22, 14, 'o'), (20, 28, 10, 'r'), (44, 28, 10, 'o'), (26, 14, 9, 'y'),
                          (40, 15, 9, 'r'), (32, 30, 9, 'y'), (14, 20, 6, 'y'), (50, 20, 6, 'y')):
        p.circle(cx, cy, r, ch)
    for cx, cy, r in ((24, 22, 3), (38, 24, 3), (30, 12, 2.5), (46, 30, 2.5), (18, 30, 2.5)):
        p.circle(cx, cy, r, 'd', only='ory')
    for cx, cy in ((22, 10), (44, 12), (16, 24), (34, 18)):
        p.circle(cx, cy, 2, 'c', only='ory')
    p.outline('k', only_on='sl')
    for x, y, ch in ((12, 50, 'r'), (20, 56, 'o'), (46, 54, 'y'), (54, 48, 'r'), (8, 40, 'o'), (58, 38, 'y'),
                     (42, 60, 'r'), (24, 62, 'y')):
        p.rows(x, y, ".X.\nXXX", {'X': ch})


@picture(1705, VEHICLES, 56, 7, 'submarine', 'yellow submarine under the sea',
         {'a': '#2aa6c9', 'b': '#1c86ad', 'c': '#136a8c', 'y': '#ffd23f', 'o': '#f2a81d', 'w': '#c0edfd',
          'g': '#3fb87a', 'h': '#2a8f5c', 'r': '#ff7a6b', 'p': '#ff9fb5', 'k': '#143a4a', 'l': '#7fd8f0',
          's': '#e8c98a', 'n': '#9a7a4a'})
def submarine(p):
    for i, ch in enumerate('aabbbc'):
        p.rect(0, i * 10, 56, i * 10 + 10, ch)
    p.rect(0, 48, 56, 56, 's').ellipse(28, 49, 30, 3, 's').rect(0, 53, 56, 56, 'n')
    for x, h in ((6, 14), (10, 10), (46, 16), (50, 11)):
        p.path([(x, 50), (x - 1.5, 50 - h / 2), (x + 1, 50 - h)], 2, 'g')
        p.path([(x, 50), (x - 1.5, 50 - h / 2)], 1, 'h')
    p.ellipse(28, 28, 18, 9, 'y')
    p.rect(22, 13, 32, 20, 'y').rect(25, 8, 27, 13, 'o').rect(25, 8, 30, 10, 'o')
    p.poly([(44, 26), (52, 20), (52, 36), (44, 30)], 'o')
    p.ellipse(28, 33, 16, 3, 'o', only='y')
    for cx in (18, 27, 36):
        p.circle(cx, 27, 3.2, 'o').circle(cx, 27, 2.3, 'l').px(cx - 1, 26, 'w')
    p.outline('k', only_on='abc')
    for x, y, r in ((8, 8, 1.5), (12, 3, 1), (40, 10, 1.5), (44, 4, 1), (24, 4, 1)):
        p.ring(x, y, r - 0.7, r, 'w')
    p.ellipse(12, 40, 3.5, 2, 'r').poly([(15, 40), (18, 37.5), (18, 42.5)], 'r').px(10, 39, 'k')
    p.ellipse(46, 42, 3, 1.8, 'p').poly([(43, 42), (40, 40), (40, 44)], 'p').px(48, 41, 'k')


@picture(1706, SCENERY, 100, 7, 'moon-island', 'island under a full moon',
         {'a': '#141a44', 'b': '#1d2660', 'c': '#2a357a', 'd': '#3b4796', 'm': '#fff6cc', 'n': '#ffe89a',
          'w': '#fde4c2', 'l': '#9fb5ff', 'e': '#223070', 'f': '#2e3f8a', 'g': '#1f5c4a', 'h': '#164537',
          't': '#5c3a2c', 'u': '#442518', 's': '#c9b48a', 'y': '#ffd866', 'r': '#e8b5ff', 'k': '#0c102c',
          'o': '#ffb347'})
def moon_island(p):
    for i, ch in enumerate('aaabbbcccd'):
        p.rect(0, i * 6, 100, i * 6 + 6, ch)
    p.rect(0, 60, 100, 100, 'd')
    p.circle(70, 24, 13, 'n').circle(70, 24, 11.5, 'm')
    for cx, cy, r in ((66, 20, 2.5), (74, 28, 2), (72, 18, 1.3)):
        p.circle(cx, cy, r, 'n', only='m')
    stars = ((8, 6), (20, 14), (34, 4), (46, 18), (14, 30), (90, 8), (86, 40), (54, 36), (28, 42), (96, 26),
             (40, 50), (6, 48), (60, 6), (80, 50))
    for i, (x, y) in enumerate(stars):
        if i % 3 == 0:
            p.star(x + 0.5, y + 0.5, 2.5, 0.9, 4, 'w')
        else:
            p.px(x, y, 'l' if i % 2 else 'w')
    p.ellipse(20, 22, 10, 1.5, 'c').ellipse(84, 46, 12, 1.5, 'c')
    p.rect(0, 60, 100, 100, 'e').rect(0, 72, 100, 100, 'f')
    for y in range(62, 100, 4):
        p.rect(70 - (y - 60) // 3, y, 70 + (y - 60) // 3, y + 1, 'n')
    for x0 in range(0, 100, 13):
        p.rect(x0, 66 + x0 % 5 * 2, x0 + 6, 67 + x0 % 5 * 2, 'l', only='ef')
    p.ellipse(30, 68, 26, 8, 's').ellipse(30, 62, 20, 8, 'g').ellipse(22, 58, 10, 6, 'h', only='g')
    p.path([(30, 62), (28, 50), (31, 38), (36, 30)], 3, 't')
    p.path([(31, 62), (29.5, 50), (32, 38)], 1, 'u')
    for ang, ln, bend in ((-170, 17, 3), (-135, 15, 2.5), (-95, 12, 1), (-50, 15, -2.5), (-10, 16, -3),
                          (30, 13, -2.5), (160, 13, 2.5)):
        a = math.radians(ang)
        ex, ey = 36 + ln * math.cos(a), 30 + ln * math.sin(a) + 4
        p.leaf(36, 30, ex, ey, 7, 'g', bend)
        p.leaf(36, 30, ex, ey, 1.8, 'h', bend)
    p.rect(14, 60, 24, 64, 't').poly([(12, 60), (19, 54), (26, 60)], 'u').rect(18, 61, 20, 63, 'o')
    p.poly([(76, 74), (90, 74), (88, 78), (78, 78)], 'u').rect(82, 64, 83, 74, 's')
    p.poly([(83, 64), (89, 72), (83, 72)], 'r')
    for x, y in ((10, 86), (50, 90), (90, 92), (30, 96)):
        p.rect(x, y, x + 3, y + 1, 'l', only='f')
    p.circle(60, 44, 0.8, 'y')


@picture(1707, PATTERNS, 100, 7, 'kaleidoscope', 'kaleidoscope flower',
         {'a': '#1f2a5c', 'b': '#2f4aa8', 'c': '#4f86e8', 'd': '#7fd0f5', 'e': '#3cc4a8', 'f': '#8be07a',
          'g': '#ffe066', 'h': '#ffa94d', 'i': '#ff6b6b', 'j': '#e64980', 'k': '#9c5ae8', 'w': '#fde4c2',
          'n': '#141a3a', 'p': '#ffd1e8'})
def kaleidoscope(p):
    c = 50
    p.fill('a')
    for y in range(100):
        for x in range(100):
            dx, dy = x + 0.5 - c, y + 0.5 - c
            r = math.hypot(dx, dy)
            a = math.atan2(dy, dx)
            fold = abs(((a % (math.pi / 4)) - math.pi / 8))
            petal = r * (0.55 + 1.3 * fold)
            if r > 49:
                continue
            ring = int(petal / 6)
            p.g[y][x] = 'nbcdefghijkp'[ring % 12]
    for k in range(16):
        a = k * math.pi / 8
        p.circle(c + 40 * math.cos(a), c + 40 * math.sin(a), 3, 'w')
        p.circle(c + 40 * math.cos(a), c + 40 * math.sin(a), 1.6, 'j')
    p.ring(c, c, 46.5, 48.5, 'w')
    p.circle(c, c, 5, 'w').circle(c, c, 3, 'g')
