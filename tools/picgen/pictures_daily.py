"""The twelve pictures of the daily calendar (ids 100000 + calendar day)."""

import math

from registry import picture, ANIMALS, FOOD, OBJECTS, SCENERY, PLANTS


@picture(100001, ANIMALS, 24, 0, 'chick', 'little chick',
         {'k': '#4a3a1a', 'y': '#ffdd4a', 'o': '#f5b82e', 'r': '#ff8a3d', 'e': '#392608', 'p': '#ffb3a8',
          'w': '#fff3c0', 'g': '#bfe89a', 'l': '#8fcf6a'})
def chick(p):
    p.fill('w').rect(0, 19, 24, 24, 'g').rect(0, 22, 24, 24, 'l')
    p.ellipse(12, 14, 8, 6.5, 'y').circle(12, 8, 5.5, 'y')
    p.ellipse(16, 15, 4, 3, 'o', only='y')
    p.poly([(11, 2), (12, 0.5), (13.5, 2.5)], 'o')
    p.px(10, 7, 'e').px(14, 7, 'e').px(9, 9, 'p').px(15, 9, 'p')
    p.poly([(11, 9), (13.5, 9), (12.2, 11)], 'r')
    p.rect(9, 20, 10, 22, 'r').rect(14, 20, 15, 22, 'r')
    p.outline('k', only_on='wgl')


@picture(100002, FOOD, 16, 0, 'cherries', 'pair of cherries',
         {'k': '#4a1a24', 'r': '#e8334a', 'd': '#b3223a', 'w': '#fde4c2', 'g': '#5cb84a', 's': '#6b4a2a',
          'b': '#ffcfd6'})
def cherries(p):
    p.fill('b')
    p.path([(5, 11), (8, 4), (10, 2)], 0.9, 's').path([(11, 12), (10, 5), (10, 2)], 0.9, 's')
    p.ellipse(12, 2.5, 2.5, 1.2, 'g')
    p.circle(4.5, 11, 3, 'r').circle(11, 12, 3, 'r')
    p.circle(5.5, 12, 2, 'd', only='r').circle(12, 13, 2, 'd', only='r')
    p.px(3, 10, 'w').px(10, 11, 'w')
    p.outline('k', only_on='b')


@picture(100003, OBJECTS, 32, 0, 'balloons', 'bunch of party balloons',
         {'k': '#342f4d', 'r': '#ff5e6c', 'b': '#5ab0f0', 'y': '#ffd35a', 'g': '#7ed67a', 'w': '#fde4c2',
          's': '#c2defd', 'l': '#969cc0'})
def balloons(p):
    p.fill('s')
    for (x0, y0) in ((9, 10), (16, 7), (23, 11), (13, 15), (20, 16)):
        p.line(x0, y0 + 6, 16, 29, 0.6, 'l')
    for (cx, cy, col) in ((9, 10, 'b'), (23, 11, 'g'), (16, 7, 'r'), (13, 15, 'y'), (20, 16, 'r')):
        p.ellipse(cx, cy, 4.5, 5.5, col)
        p.poly([(cx - 1, cy + 5.8), (cx + 1, cy + 5.8), (cx, cy + 4.5)], col)
        p.ellipse(cx - 1.6, cy - 2, 1, 1.6, 'w')
    p.outline('k', only_on='s')


@picture(100004, PLANTS, 24, 0, 'daisy', 'white daisy',
         {'k': '#3c3b18', 'w': '#fde4c2', 'g': '#d0d9ff', 'y': '#ffd23f', 'o': '#f2a81d', 'l': '#5cb85c',
          'h': '#3d8c45', 'b': '#bee6fd'})
def daisy(p):
    p.fill('b')
    p.path([(12, 12), (12, 20), (10, 23)], 1.4, 'l').ellipse(8, 19, 3, 1.4, 'h').ellipse(16, 18, 3, 1.4, 'l')
    for k in range(10):
        a = k * math.pi / 5
        p.ellipse(12 + 5 * math.cos(a), 9 + 5 * math.sin(a), 2.2, 2.2, 'w' if k % 2 else 'g')
    p.circle(12, 9, 3, 'y').circle(13, 10, 1.6, 'o', only='y')
    p.outline('k', only_on='b')


@picture(100005, ANIMALS, 32, 0, 'frog', 'smiling frog',
         {'k': '#1f3a22', 'g': '#6ccf5a', 'd': '#4aa548', 'l': '#b8ef9a', 'w': '#fde4c2', 'e': '#2f1d00',
          'p': '#ff9fb0', 'a': '#8fd3f5', 'b': '#5ab8e8', 'n': '#3f9f6a'})
def frog(p):
    p.fill('a').rect(0, 24, 32, 32, 'b')
    p.ellipse(16, 27, 13, 4, 'n')
    p.ellipse(16, 19, 11, 8, 'g')
    p.circle(10, 11, 4, 'g').circle(22, 11, 4, 'g')
    p.circle(10, 11, 2.6, 'w').circle(22, 11, 2.6, 'w').rect(10, 10, 12, 12, 'e').rect(21, 10, 23, 12, 'e')
    p.ellipse(16, 23, 7, 3.5, 'l', only='g')
    p.path([(10, 18), (13, 20), (19, 20), (22, 18)], 1, 'd')
    p.ellipse(8, 18, 1.6, 1, 'p').ellipse(24, 18, 1.6, 1, 'p')
    p.ellipse(7, 26, 3.5, 1.8, 'd').ellipse(25, 26, 3.5, 1.8, 'd')
    p.outline('k', only_on='ab')


@picture(100006, FOOD, 24, 0, 'lemon', 'lemon and its slice',
         {'k': '#4a4020', 'y': '#ffe14a', 'o': '#f2c21d', 'w': '#fef8cf', 'l': '#fff08a', 'g': '#6cbf4a',
          'b': '#e4fddb'})
def lemon(p):
    p.fill('b')
    p.ellipse(9, 10, 7.5, 5.5, 'y').circle(2, 10, 1.3, 'y').circle(16.5, 10, 1.3, 'y')
    p.ellipse(11, 12, 5, 2.5, 'o', only='y').px(6, 8, 'w')
    p.ellipse(12, 4, 2.5, 1.2, 'g')
    p.circle(17, 17, 5.5, 'y').circle(17, 17, 4.5, 'w').circle(17, 17, 3.8, 'l')
    for k in range(6):
        a = k * math.pi / 3
        p.line(17, 17, 17 + 3.8 * math.cos(a), 17 + 3.8 * math.sin(a), 0.6, 'w', only='l')
    p.outline('k', only_on='b')


@picture(100007, OBJECTS, 32, 0, 'alarm-clock', 'red alarm clock',
         {'k': '#312744', 'r': '#ff5a5a', 'd': '#cc3d4a', 'w': '#fde4c2', 'g': '#c9d9fd', 'y': '#ffd04a',
          'n': '#3a415f', 'b': '#fcd7be'})
def alarm_clock(p):
    p.fill('b')
    p.circle(8, 6, 4, 'y').circle(24, 6, 4, 'y').rect(7, 5, 10, 8, 'b', only='y').rect(22, 5, 25, 8, 'b', only='y')
    p.line(9, 25, 6, 29, 1.6, 'n').line(23, 25, 26, 29, 1.6, 'n')
    p.circle(16, 17, 11, 'r').circle(18, 19, 10, 'd', only='r').circle(15, 16, 10, 'r', only='d')
    p.circle(16, 17, 8.5, 'w').circle(17, 18, 7.5, 'g', only='w').circle(15.5, 16.5, 7.5, 'w', only='g')
    for k in range(12):
        a = k * math.pi / 6
        p.px(int(16 + 7 * math.cos(a)), int(17 + 7 * math.sin(a)), 'n')
    p.line(16, 17, 16, 11.5, 1, 'n').line(16, 17, 20, 19, 1, 'n').px(16, 17, 'r')
    p.rect(15, 3, 17, 6, 'n')
    p.outline('k', only_on='b')


@picture(100008, SCENERY, 40, 0, 'rainbow', 'rainbow over the meadow',
         {'s': '#bfe6ff', 'w': '#fde4c2', 'r': '#ff6b6b', 'o': '#ffa94d', 'y': '#ffe066', 'g': '#69db7c',
          'b': '#4dabf7', 'v': '#9775fa', 'm': '#8fd86a', 'n': '#6cbf50', 'p': '#ff9fc0', 'l': '#fde4c2'})
def rainbow(p):
    p.fill('s')
    for i, ch in enumerate('roygbv'):
        p.circle(20, 30, 17 - i * 2, ch)
    p.circle(20, 30, 5, 's')
    p.rect(0, 30, 40, 40, 'm').ellipse(10, 31, 14, 3, 'm').ellipse(32, 32, 12, 3, 'n')
    for cx, cy in ((5, 28), (35, 28)):
        p.circle(cx, cy, 4, 'w').circle(cx + 3.5, cy + 1, 3, 'w').circle(cx - 3.5, cy + 1, 3, 'w')
    for x, y in ((6, 35), (14, 37), (25, 36), (33, 38), (19, 34)):
        p.px(x, y, 'p').px(x, y - 1, 'y')


@picture(100009, ANIMALS, 24, 0, 'ladybug', 'ladybug on a leaf',
         {'k': '#301e01', 'r': '#ff4040', 'd': '#c92d38', 'n': '#292744', 'w': '#fde4c2', 'g': '#7ccf5a',
          'l': '#4e9e44', 'b': '#edffd9'})
def ladybug(p):
    p.fill('b')
    p.leaf(2, 22, 22, 2, 12, 'g', 2).line(3, 21, 21, 3, 0.8, 'l', only='g')
    p.circle(12, 13, 6.5, 'r').circle(12, 7, 3, 'n')
    p.line(12, 8.5, 12, 19.5, 0.8, 'n', only='r')
    p.circle(13.5, 14.5, 5, 'd', only='r').circle(11.5, 12.5, 5, 'r', only='d')
    for x, y in ((9, 11), (15, 11), (9, 16), (15, 16), (12, 18)):
        p.circle(x + 0.5, y + 0.5, 1.1, 'n', only='rd')
    p.px(11, 6, 'w').px(13, 6, 'w').px(9, 9, 'w')
    p.path([(11, 5), (9, 2)], 0.7, 'n').path([(13, 5), (15, 2)], 0.7, 'n')
    p.outline('k', only_on='b')


@picture(100010, FOOD, 28, 0, 'bananas', 'bunch of bananas',
         {'k': '#4a3a1a', 'y': '#ffe04a', 'o': '#f2bf2a', 'w': '#fff6b0', 'b': '#7a5a2a', 'g': '#9ccf4a',
          'c': '#fde5c1'})
def bananas(p):
    p.fill('c')
    for ex, ey in ((17, 25), (22, 21), (25, 14)):
        p.leaf(5, 5, ex, ey, 8, 'y', 4)
        p.leaf(6, 6, ex, ey, 3, 'o', 5.5, only='y')
        p.circle(ex, ey, 1.2, 'b')
    p.leaf(6, 6, 24, 14, 1.5, 'w', 2.5, only='y')
    p.rect(3, 2, 7, 7, 'g').rect(3, 1, 5, 3, 'b')
    p.outline('k', only_on='c')


@picture(100011, OBJECTS, 32, 0, 'kite', 'kite in the wind',
         {'k': '#2f3350', 'r': '#ff5d6c', 'y': '#ffd35a', 'b': '#4da3ff', 'g': '#6fd36f', 's': '#a9dcff',
          'w': '#fde4c2', 'l': '#676c8e', 'p': '#ff9fc0'})
def kite(p):
    p.fill('s')
    p.ellipse(6, 26, 5, 1.8, 'w').ellipse(26, 6, 4, 1.5, 'w')
    p.path([(17, 24), (14, 27), (18, 29), (15, 31)], 0.7, 'l')
    quads = (((16, 2), (26, 12), (16, 12)), ((16, 2), (6, 12), (16, 12)), ((6, 12), (16, 24), (16, 12)),
             ((26, 12), (16, 24), (16, 12)))
    for pts, ch in zip(quads, 'rybg'):
        p.poly(list(pts), ch)
    p.line(16, 2, 16, 24, 0.8, 'w').line(6, 12, 26, 12, 0.8, 'w')
    p.poly([(13, 27), (15, 26), (14, 28.5)], 'p').poly([(17, 29), (19, 28), (18, 30.5)], 'y')
    p.outline('k', only_on='s')


@picture(100012, PLANTS, 40, 0, 'pine-tree', 'decorated pine tree',
         {'k': '#1b3b29', 'g': '#3fa55a', 'd': '#2a7d45', 'l': '#7ed67a', 'b': '#7a4a2c', 'y': '#ffd23f',
          'r': '#ff5d5d', 'u': '#5ab0f0', 'p': '#ff9fc0', 's': '#ffe3c2', 'w': '#fde4c2'})
def pine_tree(p):
    p.fill('s')
    for i, (top, half) in enumerate(((6, 7), (12, 10), (19, 13))):
        p.poly([(20, top), (20 - half, top + 11), (20 + half, top + 11)], 'g')
        p.poly([(20, top), (20 + half, top + 11), (20, top + 11)], 'd', only='g')
    p.path([(12, 16), (28, 13)], 1, 'l', only='gd').path([(10, 24), (30, 20)], 1, 'l', only='gd')
    p.path([(8, 29), (32, 27)], 1, 'l', only='gd')
    p.rect(18, 30, 22, 36, 'b')
    for (x, y), ch in zip(((16, 11), (23, 16), (14, 20), (25, 23), (19, 25), (12, 27), (28, 28), (21, 19)), 'rupyrupy'):
        p.circle(x + 0.5, y + 0.5, 1.2, ch)
    p.star(20, 5, 3.5, 1.5, 5, 'y')
    p.rect(13, 34, 18, 38, 'r').rect(15, 34, 16, 38, 'y').rect(23, 35, 27, 38, 'u').rect(23, 36, 27, 37, 'w')
    p.outline('k', only_on='s')
