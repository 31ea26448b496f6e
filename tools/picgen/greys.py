"""How far a colour lies from its unpainted grey, and a colour nearby that lies far enough.

The board shows an unpainted cell in grey by the grey rule of "gray.png" (v = 0.3 r + 0.59 g + 0.11 b in single
precision, on the 0..1 channel values) and a painted cell in its true colour. The two must be easy to tell apart,
or unpainted cells pass for painted ones. The distance is the Euclidean distance in the OKLab colour space
(perceptually uniform, lightness 0..1); a dark navy #2e3145 and its grey #323232 lie 0.036 apart and were taken
for one another in play.
"""

import math
import struct

# The least OKLab distance between a palette colour and its grey.
MIN_GREY_DISTANCE = 0.05


def _f32(x):
    return struct.unpack('f', struct.pack('f', x))[0]


def parse(hex_colour):
    h = hex_colour.lstrip('#')
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def text(rgb):
    return '#%02x%02x%02x' % rgb


def grey(rgb):
    """The grey of the grey rule, as the 8-bit image holds it."""
    r, g, b = (_f32(c / 255.0) for c in rgb)
    v = _f32(_f32(_f32(_f32(0.3) * r) + _f32(_f32(0.59) * g)) + _f32(_f32(0.11) * b))
    v = min(255, max(0, int(v * 255.0 + 0.5)))
    return (v, v, v)


def _linear(c):
    c /= 255.0
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def _encoded(c):
    c = 12.92 * c if c <= 0.0031308 else 1.055 * c ** (1 / 2.4) - 0.055
    return c * 255.0


def oklab(rgb):
    r, g, b = (_linear(c) for c in rgb)
    l = (0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b) ** (1 / 3)
    m = (0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b) ** (1 / 3)
    s = (0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b) ** (1 / 3)
    return (0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
            1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
            0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s)


def _from_oklab(lab):
    """The 8-bit colour of an OKLab point, or None outside the sRGB gamut."""
    L, a, b = lab
    l = (L + 0.3963377774 * a + 0.2158037573 * b) ** 3
    m = (L - 0.1055613458 * a - 0.0638541728 * b) ** 3
    s = (L - 0.0894841775 * a - 1.2914855480 * b) ** 3
    lin = (4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s,
           -1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s,
           -0.0041960863 * l - 0.7034186147 * m + 1.7076147010 * s)
    if any(c < -1e-4 or c > 1 + 1e-4 for c in lin):
        return None
    return tuple(min(255, max(0, int(_encoded(min(1.0, max(0.0, c))) + 0.5))) for c in lin)


def distance(rgb):
    """OKLab distance between a colour and its grey."""
    return math.dist(oklab(rgb), oklab(grey(rgb)))


def suggest(rgb, least=MIN_GREY_DISTANCE):
    """The colour of the same lightness and hue (a warm one for a neutral colour) with the least added
    colourfulness that lies `least` or more from its grey; lightness gives way where the gamut ends."""
    if distance(rgb) >= least:
        return rgb
    L, a, b = oklab(rgb)
    chroma = math.hypot(a, b)
    hue = math.atan2(b, a) if chroma > 0.01 else math.radians(75)
    for dl in [0.0] + [d * s for d in (0.01 * i for i in range(1, 40)) for s in (-1, 1)]:
        l = min(0.99, max(0.05, L + dl))
        c = chroma
        while c < 0.4:
            c += 0.002
            out = _from_oklab((l, c * math.cos(hue), c * math.sin(hue)))
            if out is None:
                break
            if distance(out) >= least + 0.002:
                return out
    raise ValueError(f'no colour near {text(rgb)} lies {least} from its grey')
