#!/usr/bin/env python3
"""Draws Mikazuki's pictures and writes them in the forms the .rc file expects.

  mikazuki_tray.ico  the tray icon: the mascot with a raised index finger
  mikazuki.ico       the windows' icon: the mascot, head and shoulders
  banner.bmp         200 x 40, 8 bits per pixel with a palette: the About window's banner
  banner_large.bmp   the same drawing at 1.5 times the scale, 300 x 60, for screens above 96 dpi

Each icon holds 16, 20, 24, 32, 40, 48, 64 and 256 px images of its picture: below 32 px
drawn for their size (closer in, no fine lines, a plainer face) and stored with 24 bits per
pixel, 32 to 64 px with a 256-colour palette, 256 px as a PNG with its alpha.

Every shape is a signed distance function (negative inside, in drawing units), so edges
are anti-aliased from the distance itself. Only the standard library is used and the
output is the same byte for byte on every run.

  draw_resources.py OUTDIR               write the four files
  draw_resources.py OUTDIR --preview N   also write PNG previews enlarged N times
"""

import argparse
import concurrent.futures
import math
import os
import struct
import zlib

# ---------------------------------------------------------------------------
# Shapes: (distance function, bounding box (x0, y0, x1, y1)) in drawing units.

INF = 1e9


def circle(cx, cy, r):
    return (lambda x, y: math.hypot(x - cx, y - cy) - r, (cx - r, cy - r, cx + r, cy + r))


def ellipse(cx, cy, rx, ry, angle=0.0):
    ca, sa = math.cos(math.radians(angle)), math.sin(math.radians(angle))

    def d(x, y):
        px, py = x - cx, y - cy
        px, py = px * ca + py * sa, -px * sa + py * ca
        k0 = math.hypot(px / rx, py / ry)
        if k0 == 0.0:
            return -min(rx, ry)
        k1 = math.hypot(px / (rx * rx), py / (ry * ry))
        return k0 * (k0 - 1.0) / k1

    r = max(rx, ry)
    return (d, (cx - r, cy - r, cx + r, cy + r))


def nearest_squared(segments, x, y):
    """The squared distance from (x, y) to the nearest of the segments."""
    best = INF
    for (ax, ay), (bx, by) in segments:
        ex, ey = bx - ax, by - ay
        wx, wy = x - ax, y - ay
        ee = ex * ex + ey * ey
        t = 0.0 if ee == 0.0 else max(0.0, min(1.0, (wx * ex + wy * ey) / ee))
        qx, qy = wx - ex * t, wy - ey * t
        best = min(best, qx * qx + qy * qy)
    return best


def polygon(points):
    pts = [(p[0], p[1]) for p in points]
    edges = [(pts[i], pts[i - 1]) for i in range(len(pts))]

    def d(x, y):
        inside = False
        for (ax, ay), (bx, by) in edges:
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                inside = not inside
        dist = math.sqrt(nearest_squared(edges, x, y))
        return -dist if inside else dist

    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    return (d, (min(xs), min(ys), max(xs), max(ys)))


def polyline(points, r):
    """A stroke of radius r along the points, with round ends and joints."""
    pts = [(p[0], p[1]) for p in points]

    segments = list(zip(pts, pts[1:]))

    def d(x, y):
        return math.sqrt(nearest_squared(segments, x, y)) - r

    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    return (d, (min(xs) - r, min(ys) - r, max(xs) + r, max(ys) + r))


def union(*shapes):
    fns = [s[0] for s in shapes]
    box = (min(s[1][0] for s in shapes), min(s[1][1] for s in shapes),
           max(s[1][2] for s in shapes), max(s[1][3] for s in shapes))
    return (lambda x, y: min(f(x, y) for f in fns), box)


def intersect(a, b):
    fa, fb = a[0], b[0]
    box = (max(a[1][0], b[1][0]), max(a[1][1], b[1][1]),
           min(a[1][2], b[1][2]), min(a[1][3], b[1][3]))
    return (lambda x, y: max(fa(x, y), fb(x, y)), box)


def subtract(a, b):
    fa, fb = a[0], b[0]
    return (lambda x, y: max(fa(x, y), -fb(x, y)), a[1])


def grow(s, amount):
    f = s[0]
    x0, y0, x1, y1 = s[1]
    return (lambda x, y: f(x, y) - amount, (x0 - amount, y0 - amount, x1 + amount, y1 + amount))


def crescent(cx, cy, r, dx, dy, r_cut):
    return subtract(circle(cx, cy, r), circle(cx + dx, cy + dy, r_cut))


def spline(points, closed=True, steps=10):
    """A Catmull-Rom curve through the points. A point written (x, y, 0) is a corner:
    the curve stops turning there, which makes the sharp tips of hair strands."""
    n = len(points)
    out = []
    last = n if closed else n - 1
    for i in range(last):
        p0 = points[(i - 1) % n] if closed or i > 0 else points[i]
        p1 = points[i]
        p2 = points[(i + 1) % n]
        p3 = points[(i + 2) % n] if closed or i + 2 < n else p2
        t1 = (0.0, 0.0) if len(p1) > 2 else ((p2[0] - p0[0]) / 2, (p2[1] - p0[1]) / 2)
        t2 = (0.0, 0.0) if len(p2) > 2 else ((p3[0] - p1[0]) / 2, (p3[1] - p1[1]) / 2)
        for k in range(steps):
            t = k / steps
            h00 = 2 * t ** 3 - 3 * t ** 2 + 1
            h10 = t ** 3 - 2 * t ** 2 + t
            h01 = -2 * t ** 3 + 3 * t ** 2
            h11 = t ** 3 - t ** 2
            out.append((h00 * p1[0] + h10 * t1[0] + h01 * p2[0] + h11 * t2[0],
                        h00 * p1[1] + h10 * t1[1] + h01 * p2[1] + h11 * t2[1]))
    if not closed:
        out.append((points[-1][0], points[-1][1]))
    return out


def blob(points, steps=10):
    return polygon(spline(points, True, steps))


def arc_points(cx, cy, r, a0, a1, steps=16):
    """Points on a circle from angle a0 to a1 (degrees, y down, 0 = +x)."""
    return [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * k / steps)),
             cy + r * math.sin(math.radians(a0 + (a1 - a0) * k / steps))) for k in range(steps + 1)]


# ---------------------------------------------------------------------------
# Canvas: premultiplied RGBA floats, painted through a view that maps drawing
# units to pixels (pixel = unit * scale + offset).


def rgb(hex_text):
    v = int(hex_text.lstrip('#'), 16)
    return ((v >> 16) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def vertical(top_colour, bottom_colour, y0, y1):
    """A fill whose colour runs from top to bottom between y0 and y1."""
    ta, tb = rgb(top_colour), rgb(bottom_colour)
    return lambda x, y: mix(ta, tb, max(0.0, min(1.0, (y - y0) / (y1 - y0))))


# Side in pixels of the blocks paint() decides at once where a shape is far from its edge.
BLOCK = 8

# The sides of every icon group's images: what Windows asks for at 100 to 250 % (the small
# icon 16 to 40, the large 32 to 64) and Explorer's biggest view.
ICON_SIDES = (16, 20, 24, 32, 40, 48, 64, 256)
# Below it an image is drawn for its size; from it on it is stored as PNG.
SMALL_SIDE = 32
PNG_SIDE = 256


class Canvas:
    def __init__(self, width, height, scale=1.0, ox=0.0, oy=0.0, line=1.0):
        self.width, self.height = width, height
        self.scale, self.ox, self.oy = scale, ox, oy
        self.line = line  # outline width in pixels
        # An icon below 32 px is drawn for its size: no fine lines, a plainer face.
        self.small = False
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(width * height)]

    def paint(self, shape, colour, opacity=1.0, soft=1.0):
        """Composites the shape over the canvas; soft widens the edge ramp (in pixels)."""
        f, (x0, y0, x1, y1) = shape
        s = self.scale
        pad = soft + 1.0
        i0 = max(0, int(math.floor(x0 * s + self.ox - pad)))
        i1 = min(self.width, int(math.ceil(x1 * s + self.ox + pad)))
        j0 = max(0, int(math.floor(y0 * s + self.oy - pad)))
        j1 = min(self.height, int(math.ceil(y1 * s + self.oy + pad)))
        fixed = None if callable(colour) else (rgb(colour) if isinstance(colour, str) else colour)
        # A block whose middle lies farther from the edge than its pixels reach (twice over:
        # the distances of ellipses and combined shapes are estimates) is wholly outside or
        # wholly inside, and one evaluation decides all its pixels.
        reach = 2.0 * (BLOCK * 0.75 + soft / 2.0)
        for bj in range(j0, j1, BLOCK):
            je = min(j1, bj + BLOCK)
            for bi in range(i0, i1, BLOCK):
                ie = min(i1, bi + BLOCK)
                middle = f(((bi + ie) / 2.0 - self.ox) / s, ((bj + je) / 2.0 - self.oy) / s) * s
                if middle > reach:
                    continue
                whole = middle < -reach
                for j in range(bj, je):
                    v = (j + 0.5 - self.oy) / s
                    for i in range(bi, ie):
                        u = (i + 0.5 - self.ox) / s
                        cover = 1.0 if whole else 0.5 - f(u, v) * s / soft
                        if cover <= 0.0:
                            continue
                        a = min(1.0, cover) * opacity
                        c = fixed if fixed is not None else colour(u, v)
                        p = self.px[j * self.width + i]
                        k = 1.0 - a
                        p[0] = c[0] * a + p[0] * k
                        p[1] = c[1] * a + p[1] * k
                        p[2] = c[2] * a + p[2] * k
                        p[3] = a + p[3] * k

    def draw(self, shape, fill, line_colour=None, width=None):
        """Fills the shape, then strokes its edge (centred on it) in the line colour."""
        self.paint(shape, fill)
        if line_colour is not None:
            w = (self.line if width is None else width) / self.scale
            f, (x0, y0, x1, y1) = shape
            edge = (lambda x, y: abs(f(x, y)) - w / 2, (x0 - w, y0 - w, x1 + w, y1 + w))
            self.paint(edge, line_colour)

    def units(self, amount, least_pixels):
        """amount drawing units, but at least least_pixels on this canvas."""
        return max(amount, least_pixels / self.scale)

    def pixel(self, i, j):
        """The straight (not premultiplied) colour as 8-bit RGB, and the alpha."""
        r, g, b, a = self.px[j * self.width + i]
        if a <= 0.0:
            return (0, 0, 0), 0.0
        return tuple(max(0, min(255, int(round(c / a * 255)))) for c in (r, g, b)), a


# ---------------------------------------------------------------------------
# The mascot, in a 64 x 64 unit box: a girl with long night-blue hair, a golden
# crescent-moon hair ornament and amber eyes, in a sailor-collared top.

HAIR = '#343c86'
HAIR_DARK = '#1f2458'
HAIR_LIGHT = '#6f7fd6'
HAIR_LINE = '#131638'
SKIN = '#ffe7d6'
SKIN_SHADE = '#f3bfa6'
SKIN_LINE = '#7b4636'
BLUSH = '#ff8f9c'
EYE_LINE = '#251a34'
IRIS_TOP = '#8c3e0e'
IRIS_BOTTOM = '#ffc247'
PUPIL = '#3b1606'
WHITE = '#ffffff'
CLOTH = '#f7f5fc'
CLOTH_SHADE = '#c8c4df'
CLOTH_LINE = '#3d3a5c'
COLLAR = '#27357a'
RIBBON = '#e8475a'
RIBBON_LINE = '#7c1a2a'
MOON = '#ffd84a'
MOON_SHADE = '#f0a81c'
MOON_LINE = '#8a5410'
MOUTH = '#b8323e'
TONGUE = '#ff8a8a'

HEAD_X = 29.0  # the face's middle line


def draw_back_hair(cv):
    back = blob([(HEAD_X, 4.5), (HEAD_X + 17, 9), (HEAD_X + 21, 24), (HEAD_X + 21, 40),
                 (HEAD_X + 24, 56), (HEAD_X + 25, 66, 0), (HEAD_X - 25, 66, 0),
                 (HEAD_X - 24, 56), (HEAD_X - 21, 40), (HEAD_X - 21, 24), (HEAD_X - 17, 9)])
    cv.draw(back, HAIR_DARK, HAIR_LINE)


def draw_body(cv):
    x = HEAD_X
    neck = polygon([(x - 5, 38), (x + 5, 38), (x + 5.5, 50), (x - 5.5, 50)])
    cv.draw(neck, SKIN, SKIN_LINE)
    # The chin's shadow on the neck.
    if not cv.small:
        cv.paint(intersect(neck, ellipse(x, 40.5, 7, 4)), SKIN_SHADE)
    body = blob([(x - 6, 47.5), (x + 6, 47.5), (x + 16, 50.5), (x + 23, 56), (x + 26, 66, 0),
                 (x - 26, 66, 0), (x - 23, 56), (x - 16, 50.5)])
    cv.draw(body, CLOTH, CLOTH_LINE)
    # A soft shade under the arms' line, then the sailor collar's V.
    cv.paint(intersect(body, ellipse(x, 68, 30, 9)), CLOTH_SHADE, 0.6)
    collar = polygon([(x - 16, 50.2), (x - 6.5, 47.6), (x, 57.5), (x + 6.5, 47.6), (x + 16, 50.2),
                      (x + 9, 56), (x, 64), (x - 9, 56)])
    cv.draw(intersect(collar, grow(body, -0.3)), COLLAR, CLOTH_LINE)
    if not cv.small:
        cv.paint(intersect(polyline([(x - 12.5, 52.5), (x - 5, 59.5)], 0.45), collar), WHITE, 0.9)
        cv.paint(intersect(polyline([(x + 12.5, 52.5), (x + 5, 59.5)], 0.45), collar), WHITE, 0.9)
    # The ribbon knot where the collar meets.
    left = polygon([(x - 0.5, 57.5), (x - 6, 55), (x - 6.5, 60.5)])
    right = polygon([(x + 0.5, 57.5), (x + 6, 55), (x + 6.5, 60.5)])
    cv.draw(left, RIBBON, RIBBON_LINE)
    cv.draw(right, RIBBON, RIBBON_LINE)
    cv.draw(circle(x, 57.6, 1.6), RIBBON, RIBBON_LINE)


def face_shape():
    x = HEAD_X
    return blob([(x, 9), (x + 11, 12), (x + 15.5, 24), (x + 14.5, 32), (x + 10, 39.5),
                 (x, 44.5, 0), (x - 10, 39.5), (x - 14.5, 32), (x - 15.5, 24), (x - 11, 12)])


def draw_face(cv, large):
    x = HEAD_X
    face = face_shape()
    cv.draw(face, SKIN, SKIN_LINE)
    # The shade the bangs cast on the forehead.
    cv.paint(intersect(face, ellipse(x, 20, 17, 9.5)), SKIN_SHADE, 0.7)
    for side in (-1, 1):
        ex = x + side * 6.3
        draw_eye(cv, ex, 31.2, side, large)
        cv.paint(ellipse(x + side * 9.2, 36.3, 2.8, 1.3), BLUSH, 0.55)
    if large:
        cv.paint(polyline([(x + 0.4, 35.2), (x + 0.9, 36.2)], 0.35), SKIN_LINE, 0.6)
        mouth = blob([(x - 2, 39.2), (x, 39.6), (x + 2, 39.2), (x + 1.2, 41.1), (x - 1.2, 41.1)], 6)
        cv.draw(mouth, MOUTH, SKIN_LINE, 0.6)
        cv.paint(intersect(mouth, ellipse(x, 41.3, 1.7, 0.9)), TONGUE)
    else:
        cv.paint(polyline(arc_points(x, 38.2, 1.8, 30, 150, 6), cv.units(0.5, 0.4) if cv.small else 0.5),
                 MOUTH)


def draw_eye(cv, ex, ey, side, large):
    """One eye; side is -1 for the eye on the viewer's left, +1 for the other."""
    if cv.small:
        draw_small_eye(cv, ex, ey, side)
        return
    white = ellipse(ex, ey + 0.2, 3.3, 3.8)
    cv.paint(white, WHITE)
    iris = ellipse(ex - side * 0.2, ey + 0.5, 2.6, 3.5)
    cv.paint(iris, vertical(IRIS_TOP, IRIS_BOTTOM, ey - 3.0, ey + 3.5))
    cv.paint(ellipse(ex - side * 0.2, ey + 0.3, 1.2, 1.8), PUPIL)
    cv.paint(subtract(ellipse(ex - side * 0.2, ey + 0.5, 2.6, 3.5),
                      ellipse(ex - side * 0.2, ey + 1.4, 2.7, 3.6)), IRIS_TOP, 0.8)
    # Upper lash line with a flick at the outer corner, and a faint lower line.
    lash = spline([(ex - side * 3.5, ey - 1.5), (ex - side * 0.6, ey - 3.5),
                   (ex + side * 2.6, ey - 3.3), (ex + side * 4.1, ey - 1.6)], False, 6)
    cv.paint(polyline(lash, 0.85 if large else 0.75), EYE_LINE)
    cv.paint(polyline([(ex + side * 3.4, ey - 2.3), (ex + side * 4.6, ey - 3.0)], 0.45), EYE_LINE)
    if large:
        cv.paint(polyline([(ex - side * 1.6, ey + 4.0), (ex + side * 1.8, ey + 3.8)], 0.3),
                 SKIN_LINE, 0.7)
    cv.paint(circle(ex - side * 0.9 - 0.6, ey - 1.0, 1.05 if large else 1.2), WHITE)
    if large:
        cv.paint(circle(ex + 0.9, ey + 1.9, 0.45), WHITE, 0.9)


def draw_small_eye(cv, ex, ey, side):
    """The eye of an icon of a few pixels: a dark lash line at least half a pixel thick
    over one amber iris with its pupil, and one highlight."""
    cv.paint(ellipse(ex, ey + 0.2, 3.3, 3.8), WHITE)
    cv.paint(ellipse(ex - side * 0.2, ey + 0.6, 2.7, 3.4), vertical(IRIS_TOP, IRIS_BOTTOM, ey - 2, ey + 4))
    cv.paint(ellipse(ex - side * 0.2, ey + 0.4, 1.4, 2.0), PUPIL)
    lash = spline([(ex - side * 3.6, ey - 1.4), (ex - side * 0.6, ey - 3.6),
                   (ex + side * 2.8, ey - 3.3), (ex + side * 4.2, ey - 1.4)], False, 6)
    cv.paint(polyline(lash, cv.units(0.9, 0.3)), EYE_LINE)
    cv.paint(circle(ex - side * 0.9 - 0.6, ey - 0.9, 1.3), WHITE)


def draw_front_hair(cv):
    x = HEAD_X
    # Bangs: the top of the head down to the brows, ending in pointed strands.
    bangs = blob([(x - 16.5, 35.5, 0), (x - 18, 22), (x - 13, 9.5), (x, 4.5), (x + 13, 9.5),
                  (x + 18, 22), (x + 16.5, 35.5, 0), (x + 13.8, 23.5), (x + 11.8, 29.5, 0),
                  (x + 9.2, 21.5), (x + 5.8, 25.2, 0), (x + 3.2, 20.0), (x - 0.3, 28.2, 0),
                  (x - 3.4, 20.0), (x - 6.2, 25.2, 0), (x - 9.4, 21.5), (x - 12.0, 29.5, 0),
                  (x - 14.0, 23.5)], 8)
    hair_fill = vertical(HAIR_LIGHT, HAIR, 2, 16)
    cv.draw(bangs, hair_fill, HAIR_LINE)
    # Side locks in front of the ears, down past the chin.
    for side in (-1, 1):
        lock = blob([(x + side * 13.5, 22), (x + side * 16.8, 30), (x + side * 17.3, 42),
                     (x + side * 16.0, 49.5, 0), (x + side * 14.4, 41), (x + side * 13.3, 31)], 8)
        cv.draw(lock, HAIR, HAIR_LINE)
    # The ring of light on the crown, and a few strand lines.
    if cv.small:
        return
    ring = subtract(ellipse(x, 15.5, 14.5, 8.5), ellipse(x, 17.4, 13.5, 8.2))
    cv.paint(intersect(ring, grow(bangs, -0.6)), '#a9b6ff', 0.8)
    for sx, sy, tx, ty in ((x - 7, 12, x - 8.5, 20.5), (x + 6, 11, x + 7.5, 19.5),
                           (x - 1, 9, x - 1.5, 17.5)):
        cv.paint(intersect(polyline([(sx, sy), (tx, ty)], 0.35), bangs), HAIR_LINE, 0.45)


def draw_moon_ornament(cv, cx, cy, r):
    moon = crescent(cx, cy, r, r * 0.55, -r * 0.35, r * 0.85)
    cv.draw(moon, vertical(MOON, MOON_SHADE, cy - r, cy + r), MOON_LINE)
    cv.paint(intersect(circle(cx - r * 0.45, cy - r * 0.15, r * 0.28), moon), '#fff6c4', 0.9)


def draw_hand(cv):
    """Her raised left hand beside the face, index finger up."""
    hx, hy = 51.5, 46.0
    sleeve = blob([(hx - 6.5, 51.5), (hx + 5.5, 51), (hx + 8, 66, 0), (hx - 5, 66, 0)])
    cv.draw(sleeve, CLOTH, CLOTH_LINE)
    cuff = polygon([(hx - 6.3, 51.2), (hx + 5.6, 50.8), (hx + 6.0, 53.6), (hx - 5.9, 54.0)])
    cv.draw(cuff, COLLAR, CLOTH_LINE)
    finger = polyline([(hx - 0.5, 43.0), (hx - 0.5, 31.0)], 1.8)
    cv.draw(finger, SKIN, SKIN_LINE)
    fist = blob([(hx - 5.6, 41.2), (hx + 1.5, 39.8), (hx + 5.7, 42.2), (hx + 5.9, 48.8),
                 (hx + 1.5, 52.0), (hx - 4.4, 52.0), (hx - 6.2, 47)], 8)
    cv.draw(fist, SKIN, SKIN_LINE)
    # Folded fingers and the thumb lying over them.
    for k in range(0 if cv.small else 2):
        y = 44.4 + k * 2.7
        cv.paint(polyline([(hx + 1.4, y), (hx + 5.4, y + 0.3)], 0.3), SKIN_LINE, 0.8)
    thumb = polyline([(hx - 4.4, 48.2), (hx - 0.7, 46.0), (hx + 1.8, 46.2)], 1.35)
    cv.draw(thumb, SKIN, SKIN_LINE)


def draw_mascot(cv, finger):
    draw_back_hair(cv)
    draw_body(cv)
    draw_face(cv, cv.scale >= 0.9)
    draw_front_hair(cv)
    draw_moon_ornament(cv, HEAD_X - 13.5, 12.0, 6.2)
    if finger:
        draw_hand(cv)


# ---------------------------------------------------------------------------
# The banner: night sky, the mascot's portrait, stars and the title.

X_HEIGHT = 0.4

# Strokes of the title's letters in a box one unit high (y from 0 at the top to
# 1 on the baseline); each letter is (advance width, strokes, dots).
LETTERS = {
    'M': (0.9, [[(0.0, 1.0), (0.06, 0.0), (0.45, 0.7), (0.84, 0.0), (0.9, 1.0)]], []),
    'i': (0.0, [[(0.0, X_HEIGHT + 0.02), (0.0, 1.0)]], [(0.0, 0.14)]),
    'k': (0.46, [[(0.0, 0.0), (0.0, 1.0)], [(0.44, X_HEIGHT), (0.04, 0.74)],
                 [(0.17, 0.62), (0.48, 1.0)]], []),
    'a': (0.56, [arc_points(0.27, 0.7, 0.29, 0, 360, 24), [(0.56, X_HEIGHT), (0.56, 1.0)]], []),
    'z': (0.48, [[(0.02, X_HEIGHT), (0.48, X_HEIGHT), (0.0, 1.0), (0.5, 1.0)]], []),
    'u': (0.52, [[(0.0, X_HEIGHT)] + arc_points(0.26, 0.74, 0.26, 180, 0, 12) + [(0.52, X_HEIGHT)],
                 [(0.52, X_HEIGHT), (0.52, 1.0)]], []),
}
LETTER_GAP = 0.2
SLANT = 0.14


def title_shape(text, x, y, size, weight):
    """The title as one shape: text drawn from its top-left corner at (x, y), letters
    `size` units tall, strokes `weight` units thick, leaning right."""
    parts = []
    dots = []
    pen = 0.0
    for ch in text:
        width, strokes, letter_dots = LETTERS[ch]

        def place(p):
            return (x + (pen + p[0] + (1.0 - p[1]) * SLANT) * size, y + p[1] * size)

        for stroke in strokes:
            parts.append(polyline([place(p) for p in stroke], weight / 2))
        for d in letter_dots:
            dots.append(place(d))
        pen += width + LETTER_GAP
    return union(*parts), dots


def draw_star(cv, cx, cy, r, colour, opacity=1.0):
    """A four-pointed twinkle."""
    t = r * 0.22
    star = polygon([(cx, cy - r), (cx + t, cy - t), (cx + r, cy), (cx + t, cy + t), (cx, cy + r),
                    (cx - t, cy + t), (cx - r, cy), (cx - t, cy - t)])
    cv.paint(star, colour, opacity)
    cv.paint(circle(cx, cy, r * 0.3), '#ffffff', opacity)


def draw_banner(cv):
    """The banner in its 200 x 40 units, at the canvas's scale; the glows' softness is in
    pixels, so it grows with the scale too."""
    s = cv.scale
    w, h = cv.width / s, cv.height / s

    def sky(u, v):
        return mix(mix(rgb('#0f1538'), rgb('#3a2a72'), u / w), rgb('#1a1f4f'), v / h * 0.5)

    cv.paint(polygon([(0, 0), (w, 0), (w, h), (0, h)]), sky)
    # A crescent moon with a faint glow at the right end.
    cv.paint(circle(188, 18, 16), '#ffe9a0', 0.18, soft=8 * s)
    cv.paint(crescent(188, 18, 10, 4.5, -3.0, 8.8), vertical('#fff3c0', '#ffc850', 8, 28))
    for sx, sy, r, o in ((49, 7, 3.2, 0.95), (97, 36, 2.6, 0.8), (146, 5, 2.8, 0.9),
                         (176, 35, 2.4, 0.8), (128, 37, 1.8, 0.6), (48, 32, 2.0, 0.7)):
        draw_star(cv, sx, sy, r, '#fff8dc', o)
    for sx, sy in ((70, 37), (84, 4), (110, 3), (141, 35), (166, 4), (196, 36), (57, 20), (186, 32)):
        cv.paint(circle(sx, sy, 0.6), '#e4e6ff', 0.85)

    # The portrait: the mascot's head and shoulders, framed by a soft halo.
    cv.paint(circle(22, 21, 20), '#8a7fe0', 0.25, soft=6 * s)
    portrait = Canvas(cv.width, cv.height, 0.78 * s, (22 - HEAD_X * 0.78) * s, -1.5 * s, 0.8 * s)
    draw_mascot(portrait, False)
    for idx, p in enumerate(portrait.px):
        a = p[3]
        if a > 0.0:
            q = cv.px[idx]
            k = 1.0 - a
            for c in range(4):
                q[c] = p[c] + q[c] * k

    # The title, with a glow, a dark edge and a gold face.
    shape, dots = title_shape('Mikazuki', 52, 7.5, 24.5, 3.4)
    cv.paint(grow(shape, 2.5), '#ffd86b', 0.35, soft=5 * s)
    cv.paint(grow(shape, 1.1), '#1b1340')
    cv.paint(shape, vertical('#fffbe6', '#ffc53d', 7.5, 32))
    for dx, dy in dots:
        moon = crescent(dx, dy, 3.2, 1.8, -1.2, 2.7)
        cv.paint(grow(moon, 1.0), '#1b1340')
        cv.paint(moon, '#ffe27a')


# ---------------------------------------------------------------------------
# File formats.


def icon_image(cv, bits):
    """One image of an .ico, 24 or 8 bits per pixel (a palette of 255 colours and black), with
    its 1-bit AND mask; bottom row first. A transparent pixel is black in the colour bitmap,
    so that it leaves the screen as it is."""
    w, h = cv.width, cv.height
    pixels = [cv.pixel(i, j) for j in range(h) for i in range(w)]
    opaque = [a >= 0.5 for _, a in pixels]
    if bits == 8:
        counts = {}
        for (colour, _), shown in zip(pixels, opaque):
            if shown:
                counts[colour] = counts.get(colour, 0) + 1
        palette, nearest = palette_of(counts, 255)
        palette = [(0, 0, 0)] + palette
        table = palette_table(palette)
    else:
        table = b''
    colour_row = (w * bits // 8 + 3) // 4 * 4
    and_row = ((w + 31) // 32) * 4
    xor = bytearray()
    mask = bytearray()
    for j in range(h - 1, -1, -1):
        row = bytearray()
        bits_row = bytearray(and_row)
        for i in range(w):
            colour, _ = pixels[j * w + i]
            if not opaque[j * w + i]:
                row += bytes(bits // 8)
                bits_row[i // 8] |= 0x80 >> (i % 8)
            elif bits == 8:
                row.append(1 + nearest[colour])
            else:
                row += bytes((colour[2], colour[1], colour[0]))
        row += b'\0' * (colour_row - len(row))
        xor += row
        mask += bits_row
    header = struct.pack('<IiiHHIIiiII', 40, w, h * 2, 1, bits, 0, len(xor) + len(mask), 0, 0,
                         256 if bits == 8 else 0, 0)
    return header + table + xor + mask


def icon_bits(side):
    """Bits per pixel of an icon image of the side: a 256-colour palette costs 1 KB, more than
    it saves below SMALL_SIDE; from PNG_SIDE on the image is a 32-bit PNG."""
    if side >= PNG_SIDE:
        return 32
    return 24 if side < SMALL_SIDE else 8


def icon_file(canvases):
    """An .ico of the canvases in their order: each below PNG_SIDE as icon_image(), the others
    as a PNG with its alpha (which Windows takes from Vista on, and which keeps 256 px small)."""
    images = []
    for cv in canvases:
        bits = icon_bits(cv.width)
        images.append((bits, png_image(cv) if bits == 32 else icon_image(cv, bits)))
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for cv, (bits, image) in zip(canvases, images):
        out += struct.pack('<BBBBHHII', cv.width % 256, cv.height % 256, 0, 0, 1, bits,
                           len(image), offset)
        offset += len(image)
    return out + b''.join(image for _, image in images)


def median_cut(colours, count):
    """A palette of at most `count` colours for the given {colour: pixel count}."""
    boxes = [sorted(colours.items())]
    while len(boxes) < count:
        # Split the box with the widest channel range (weighted by its pixels).
        best, best_score, best_axis = None, 0, 0
        for n, box in enumerate(boxes):
            if len(box) < 2:
                continue
            for axis in range(3):
                values = [c[axis] for c, _ in box]
                score = (max(values) - min(values)) * sum(k for _, k in box)
                if score > best_score:
                    best, best_score, best_axis = n, score, axis
        if best is None:
            break
        box = sorted(boxes[best], key=lambda e: (e[0][best_axis], e[0]))
        total = sum(k for _, k in box)
        run, cut = 0, 1
        for n, (_, k) in enumerate(box):
            run += k
            if run * 2 >= total:
                cut = max(1, min(len(box) - 1, n + 1))
                break
        boxes[best:best + 1] = [box[:cut], box[cut:]]
    palette = []
    for box in boxes:
        total = sum(k for _, k in box)
        palette.append(tuple(int(round(sum(c[a] * k for c, k in box) / total)) for a in range(3)))
    return palette


def nearest_entries(colours, palette):
    """{colour: index of the closest palette entry}."""
    return {c: min(range(len(palette)),
                   key=lambda n: sum((c[a] - palette[n][a]) ** 2 for a in range(3)))
            for c in colours}


def palette_of(counts, size):
    """A palette of at most `size` entries for the {colour: pixel count}, and {colour: index}."""
    if len(counts) <= size:
        palette = sorted(counts)
        return palette, nearest_entries(counts, palette)
    palette = median_cut(counts, size)
    # One pass of moving each entry to the mean of the colours it stands for
    # pulls in the rare colours (eye details) that the boxes averaged away.
    nearest = nearest_entries(counts, palette)
    sums = [[0, 0, 0, 0] for _ in palette]
    for colour, k in counts.items():
        acc = sums[nearest[colour]]
        for a in range(3):
            acc[a] += colour[a] * k
        acc[3] += k
    palette = [tuple(int(round(acc[a] / acc[3])) for a in range(3)) if acc[3] else old
               for acc, old in zip(sums, palette)]
    return palette, nearest_entries(counts, palette)


def palette_table(palette):
    """The palette as a BITMAPINFO's 256 RGBQUADs."""
    table = b''.join(bytes((b, g, r, 0)) for r, g, b in palette)
    return table + b'\0' * (4 * 256 - len(table))


def bitmap_file(cv):
    """An 8-bit palette .bmp of the canvas (opaque), bottom row first."""
    w, h = cv.width, cv.height
    pixels = [cv.pixel(i, j)[0] for j in range(h) for i in range(w)]
    counts = {}
    for p in pixels:
        counts[p] = counts.get(p, 0) + 1
    palette, nearest = palette_of(counts, 256)
    row_size = (w + 3) // 4 * 4
    data = bytearray()
    for j in range(h - 1, -1, -1):
        row = bytes(nearest[pixels[j * w + i]] for i in range(w))
        data += row + b'\0' * (row_size - w)
    table = palette_table(palette)
    offset = 14 + 40 + len(table)
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 8, 0, len(data), 2835, 2835, 256, 0)
    head = struct.pack('<2sIHHI', b'BM', offset + len(data), 0, 0, offset)
    return head + info + table + data


def png_chunk(kind, body):
    return (struct.pack('>I', len(body)) + kind + body +
            struct.pack('>I', zlib.crc32(kind + body) & 0xffffffff))


def png_bytes(width, height, colour_type, rows):
    """A PNG of 8-bit channels from its scanlines, each unfiltered: the pictures' flat
    colours deflate better so than with any of PNG's filters."""
    raw = b''.join(b'\0' + bytes(row) for row in rows)
    ihdr = struct.pack('>IIBBBBB', width, height, 8, colour_type, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + png_chunk(b'IHDR', ihdr) +
            png_chunk(b'IDAT', zlib.compress(raw, 9)) + png_chunk(b'IEND', b''))


def png_image(cv):
    """The canvas as an RGBA PNG, its straight colours with their alpha."""
    rows = []
    for j in range(cv.height):
        row = bytearray()
        for i in range(cv.width):
            (r, g, b), a = cv.pixel(i, j)
            alpha = int(round(a * 255))
            row += bytes((r, g, b, alpha)) if alpha else b'\0\0\0\0'
        rows.append(row)
    return png_bytes(cv.width, cv.height, 6, rows)


def png_file(cv, zoom, backdrop):
    """A preview of the canvas over a backdrop colour, each pixel a zoom x zoom block."""
    back = rgb(backdrop)
    rows = []
    for j in range(cv.height):
        line = bytearray()
        for i in range(cv.width):
            (r, g, b), a = cv.pixel(i, j)
            if a < 0.5:
                r, g, b = (int(c * 255) for c in back)
            line += bytes((r, g, b)) * zoom
        rows.extend([line] * zoom)
    return png_bytes(cv.width * zoom, cv.height * zoom, 2, rows)


# ---------------------------------------------------------------------------


def outline(side):
    """The outline's width in pixels for an icon of the side: 0.9 px at 64, thicker above and
    not thinner than 0.75 px below."""
    return min(2.4, max(0.75, 0.9 * side / 64.0))


def tray_icon(side):
    """The mascot with her raised finger; below SMALL_SIDE closer in, to the head and the hand."""
    left, top, span = (9.0, 3.0, 51.0) if side < SMALL_SIDE else (0.0, 0.0, 64.0)
    scale = side / span
    cv = Canvas(side, side, scale, -left * scale, -top * scale, outline(side))
    cv.small = side < SMALL_SIDE
    draw_mascot(cv, True)
    return cv


def window_icon(side):
    """The mascot's head and shoulders; below SMALL_SIDE her head alone."""
    if side < SMALL_SIDE:
        span, top = 42.0, 4.0
    else:
        span, top = 52.0, 1.2 * 52.0 / 32.0
    scale = side / span
    cv = Canvas(side, side, scale, side / 2.0 - HEAD_X * scale, -top * scale, outline(side))
    cv.small = side < SMALL_SIDE
    draw_mascot(cv, False)
    return cv


def draw_picture(picture):
    """One picture by its name and side: ('tray', side), ('window', side) or ('banner', scale)."""
    kind, size = picture
    if kind == 'tray':
        return tray_icon(size)
    if kind == 'window':
        return window_icon(size)
    cv = Canvas(int(200 * size), int(40 * size), size)
    draw_banner(cv)
    return cv


def picture_area(picture):
    kind, size = picture
    return 200 * 40 * size * size if kind == 'banner' else size * size


def make_pictures():
    """The two icon groups' images and both banners, drawn side by side in worker processes
    (each picture alone: the same bytes as drawn one after the other)."""
    pictures = [('tray', side) for side in ICON_SIDES] + [('window', side) for side in ICON_SIDES]
    # The banner at 1.5 times the scale (the 144 dpi size) is drawn afresh: screens above 96 dpi
    # get sharp edges, not enlarged pixels. Twice the scale would take 14 KB more of the exe.
    pictures += [('banner', 1.0), ('banner', 1.5)]
    # The biggest first, so that they do not wait for a free worker.
    order = sorted(range(len(pictures)), key=lambda n: -picture_area(pictures[n]))
    try:
        with concurrent.futures.ProcessPoolExecutor() as pool:
            drawn = dict(zip(order, pool.map(draw_picture, [pictures[n] for n in order])))
    except (OSError, NotImplementedError):
        # No worker processes here (a system without the semaphores they need): one by one.
        drawn = {n: draw_picture(pictures[n]) for n in order}
    canvases = [drawn[n] for n in range(len(pictures))]
    count = len(ICON_SIDES)
    return canvases[:count], canvases[count:2 * count], canvases[-2], canvases[-1]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('outdir')
    parser.add_argument('--preview', type=int, metavar='ZOOM', default=0,
                        help='also write PNG previews enlarged ZOOM times')
    args = parser.parse_args()
    tray, window, banner, banner_large = make_pictures()
    os.makedirs(args.outdir, exist_ok=True)
    outputs = {
        'mikazuki_tray.ico': icon_file(tray),
        'mikazuki.ico': icon_file(window),
        'banner.bmp': bitmap_file(banner),
        'banner_large.bmp': bitmap_file(banner_large),
    }
    for name, data in outputs.items():
        with open(os.path.join(args.outdir, name), 'wb') as f:
            f.write(data)
    if args.preview:
        previews = [('tray_%d' % cv.width, cv) for cv in tray]
        previews += [('window_%d' % cv.width, cv) for cv in window]
        previews += [('banner', banner), ('banner_large', banner_large)]
        for name, cv in previews:
            for backdrop, tag in (('#f0f0f0', 'light'), ('#202020', 'dark')):
                with open(os.path.join(args.outdir, 'preview_%s_%s.png' % (name, tag)), 'wb') as f:
                    f.write(png_file(cv, args.preview, backdrop))


if __name__ == '__main__':
    main()
