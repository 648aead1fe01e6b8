#!/usr/bin/env python3
"""Draws the skin's pictures (icons, button states, the backup ring) into resources/skin/Image.

Standard library only: each picture is a stack of simple shapes, sampled 4 x 4 times per
pixel for soft edges, and written as PNG (or, for the loading picture the skin names as a
GIF, as a one-frame GIF). Run it again after changing a shape:
    python3 tools/skinimages/draw_skin_images.py [output folder]
"""
import math
import os
import struct
import sys
import zlib

SAMPLES = 4


# ---------------------------------------------------------------- shapes ------------------
# A shape answers whether a point lies inside it.

def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, inner, outer):
    return lambda x, y: inner * inner <= (x - cx) ** 2 + (y - cy) ** 2 <= outer * outer


def rect(left, top, right, bottom):
    return lambda x, y: left <= x <= right and top <= y <= bottom


def round_rect(left, top, right, bottom, r):
    def inside(x, y):
        if not (left <= x <= right and top <= y <= bottom):
            return False
        cx = min(max(x, left + r), right - r)
        cy = min(max(y, top + r), bottom - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def segment(x0, y0, x1, y1, width):
    """A line with round ends."""
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy or 1e-9
    half2 = (width / 2.0) ** 2

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2))
        px, py = x0 + t * dx, y0 + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= half2
    return inside


def polyline(points, width):
    parts = [segment(a[0], a[1], b[0], b[1], width) for a, b in zip(points, points[1:])]
    return lambda x, y: any(p(x, y) for p in parts)


def polygon(points):
    def inside(x, y):
        hit = False
        j = len(points) - 1
        for i, (xi, yi) in enumerate(points):
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                hit = not hit
            j = i
        return hit
    return inside


def arc(cx, cy, r, width, start, end):
    """A stroke along a circle from start to end degrees (clockwise, 0 = 3 o'clock)."""
    inner, outer = r - width / 2.0, r + width / 2.0

    def inside(x, y):
        d2 = (x - cx) ** 2 + (y - cy) ** 2
        if not inner * inner <= d2 <= outer * outer:
            return False
        angle = math.degrees(math.atan2(y - cy, x - cx)) % 360
        return (angle - start) % 360 <= (end - start) % 360
    return inside


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def minus(shape, cut):
    return lambda x, y: shape(x, y) and not cut(x, y)


# ---------------------------------------------------------------- pictures ----------------
# A picture is a size and layers of (shape, colour); a colour is (r, g, b, a) or a function
# of the point for gradients.

def render(size, layers):
    width, height = size
    pixels = []
    for py in range(height):
        row = []
        for px in range(width):
            r = g = b = a = 0.0
            for shape, colour in layers:
                hits = 0
                for sy in range(SAMPLES):
                    for sx in range(SAMPLES):
                        if shape(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES):
                            hits += 1
                if hits == 0:
                    continue
                cr, cg, cb, ca = colour(px + 0.5, py + 0.5) if callable(colour) else colour
                cover = hits / float(SAMPLES * SAMPLES) * ca / 255.0
                # "over", in premultiplied terms
                r = cr * cover + r * (1 - cover)
                g = cg * cover + g * (1 - cover)
                b = cb * cover + b * (1 - cover)
                a = 255 * cover + a * (1 - cover)
            if a > 0:
                row.append((round(r * 255 / a), round(g * 255 / a), round(b * 255 / a), round(a)))
            else:
                row.append((0, 0, 0, 0))
        pixels.append(row)
    return pixels


def write_png(path, pixels):
    height, width = len(pixels), len(pixels[0])
    raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as out:
        out.write(png)


def write_gif(path, pixels, background):
    """One frame, colours flattened onto the background, at most 255 colours plus clear."""
    height, width = len(pixels), len(pixels[0])
    palette, indexes = [], []
    for row in pixels:
        for (r, g, b, a) in row:
            if a == 0:
                indexes.append(0)
                continue
            k = a / 255.0
            colour = tuple(round(c * k + bg * (1 - k)) // 8 * 8 for c, bg in zip((r, g, b), background))
            if colour not in palette:
                palette.append(colour)
            indexes.append(palette.index(colour) + 1)
    colours = [(255, 255, 255)] + palette
    assert len(colours) <= 256, "too many colours for one GIF frame"
    colours += [(0, 0, 0)] * (256 - len(colours))
    # Codes stay 9 bits wide: a clear code before the table would grow.
    codes, bits, count = [], 9, 0
    clear, stop = 256, 257
    codes.append(clear)
    for index in indexes:
        if count == 254:
            codes.append(clear)
            count = 0
        codes.append(index)
        count += 1
    codes.append(stop)
    stream, acc, filled = bytearray(), 0, 0
    for code in codes:
        acc |= code << filled
        filled += bits
        while filled >= 8:
            stream.append(acc & 0xFF)
            acc >>= 8
            filled -= 8
    if filled:
        stream.append(acc & 0xFF)
    data = b"GIF89a" + struct.pack("<HHBBB", width, height, 0xF7, 0, 0)
    data += bytes(c for colour in colours for c in colour)
    data += b"\x21\xF9\x04\x01\x00\x00\x00\x00"  # colour 0 is transparent
    data += b"\x2C" + struct.pack("<HHHHB", 0, 0, width, height, 0) + b"\x08"
    for at in range(0, len(stream), 255):
        block = stream[at:at + 255]
        data += bytes([len(block)]) + bytes(block)
    data += b"\x00\x3B"
    with open(path, "wb") as out:
        out.write(data)


# ---------------------------------------------------------------- the skin's pictures -----

GREY = (153, 153, 153, 255)
DARK = (85, 85, 85, 255)
WHITE = (255, 255, 255, 255)
BLUE = (45, 125, 230, 255)
GREEN = (56, 170, 90, 255)
ORANGE = (240, 150, 40, 255)
RED = (225, 70, 60, 255)
YELLOW = (245, 190, 45, 255)
LIGHT = (232, 232, 232, 255)


def close_button(hover):
    cross = union(segment(13, 13, 23, 23, 2), segment(23, 13, 13, 23, 2))
    layers = [(rect(0, 0, 36, 36), (232, 72, 60, 255))] if hover else []
    return (36, 36), layers + [(cross, WHITE if hover else GREY)]


BUTTON_FILLS = {
    # kind: (normal, hot, pushed) fill, and the border (None for none)
    "primary": (((45, 125, 230, 255), (70, 145, 240, 255), (30, 100, 200, 255)), None),
    "plain": (((255, 255, 255, 255), (242, 247, 255, 255), (228, 236, 248, 255)), (200, 200, 200, 255)),
}


def button(kind, state):
    """A 20 x 20 button face with 4-pixel round corners, drawn as a nine-patch (corner 4)."""
    fills, border = BUTTON_FILLS[kind]
    fill = fills[("normal", "hot", "pushed").index(state)]
    outer = round_rect(0, 0, 20, 20, 4)
    if border is None:
        return (20, 20), [(outer, fill)]
    return (20, 20), [(outer, border), (round_rect(1, 1, 19, 19, 3), fill)]


def notice_icon(kind):
    c = circle(20, 20, 17)
    if kind == "success":
        return (40, 40), [(c, GREEN), (polyline([(11, 20), (17, 26), (29, 14)], 3.5), WHITE)]
    if kind == "inform":
        return (40, 40), [(c, BLUE), (circle(20, 12, 2.4), WHITE), (segment(20, 18, 20, 29, 4), WHITE)]
    if kind == "quoto":
        hook = union(arc(20, 15, 5.5, 3.5, 180, 90), segment(20, 20.5, 20, 24, 3.5))
        return (40, 40), [(c, ORANGE), (hook, WHITE), (circle(20, 29, 2.2), WHITE)]
    if kind == "wranning":
        triangle = polygon([(20, 3), (37, 35), (3, 35)])
        return (40, 40), [(triangle, YELLOW), (segment(20, 14, 20, 24, 3.5), WHITE), (circle(20, 29.5, 2.2), WHITE)]
    return (40, 40), [(c, RED), (union(segment(13, 13, 27, 27, 3.5), segment(27, 13, 13, 27, 3.5)), WHITE)]


def share_person(team):
    """A member's icon: one head and shoulders, or two for a group."""
    def person(cx, scale):
        return union(circle(cx, 8 * scale + 2, 4 * scale), minus(circle(cx, 20 * scale + 2, 8 * scale),
                                                                    rect(0, 20 * scale + 2, 24, 24)))
    if team:
        return (24, 24), [(person(16, 0.85), (150, 190, 240, 255)), (person(9, 0.9), BLUE)]
    return (24, 24), [(person(12, 1.0), BLUE)]


def loading_dots():
    layers = []
    for i in range(8):
        angle = math.radians(i * 45 - 90)
        alpha = 60 + i * 27
        layers.append((circle(20 + 13 * math.cos(angle), 20 + 13 * math.sin(angle), 3.2), BLUE[:3] + (alpha,)))
    return (40, 40), layers


RING = 112
CENTRE = RING / 2.0


def ring_gradient(x, y):
    """Teal at 12 o'clock, turning to blue clockwise."""
    t = ((math.degrees(math.atan2(y - CENTRE, x - CENTRE)) + 90) % 360) / 360.0
    return (round(40 + 10 * t), round(200 - 80 * t), round(180 + 60 * t), 255)


def backup_ring(kind):
    band = ring(CENTRE, CENTRE, 47, 55)
    if kind == "gray":
        return (RING, RING), [(band, LIGHT)]
    return (RING, RING), [(band, ring_gradient)]


def spinner(colour):
    """Two arrows chasing each other round a circle, in a 72-pixel box."""
    c, r = 36.0, 30.0
    layers = []
    for start in (20, 200):
        end = start + 140
        tip = math.radians(end)
        tx, ty = c + r * math.cos(tip), c + r * math.sin(tip)
        # the arrow head points along the turn (clockwise)
        dx, dy = -math.sin(tip), math.cos(tip)
        nx, ny = math.cos(tip), math.sin(tip)
        head = polygon([(tx + dx * 7, ty + dy * 7), (tx + nx * 6, ty + ny * 6), (tx - nx * 6, ty - ny * 6)])
        layers.append((union(arc(c, c, r, 4, start, end), head), colour))
    return (72, 72), layers


def state_icon(kind):
    disc = circle(14, 14, 14)
    if kind == "play":
        return (28, 28), [(disc, BLUE), (polygon([(11, 8), (21, 14), (11, 20)]), WHITE)]
    if kind == "play_gray":
        return (28, 28), [(disc, (190, 190, 190, 255)), (polygon([(11, 8), (21, 14), (11, 20)]), WHITE)]
    if kind == "pause":
        return (28, 28), [(disc, BLUE), (rect(9.5, 8, 12.5, 20), WHITE), (rect(15.5, 8, 18.5, 20), WHITE)]
    if kind == "finish":
        return (28, 28), [(disc, GREEN), (polyline([(8, 14), (12.5, 18.5), (20, 10)], 3), WHITE)]
    return (28, 28), [(disc, RED), (segment(14, 7.5, 14, 16, 3), WHITE), (circle(14, 20.5, 1.8), WHITE)]


# File icons: a page with a folded corner in the type's colour and a symbol, or a folder.

def page(size, colour, symbol):
    s = size / 32.0
    body = polygon([(6 * s, 2 * s), (20 * s, 2 * s), (27 * s, 9 * s), (27 * s, 30 * s), (6 * s, 30 * s)])
    fold = polygon([(20 * s, 2 * s), (27 * s, 9 * s), (20 * s, 9 * s)])
    return (size, size), [(body, colour), (fold, (255, 255, 255, 110))] + [(shape(s), WHITE) for shape in symbol]


def lines(s):
    return union(*[segment(10 * s, (14 + 4 * i) * s, 23 * s, (14 + 4 * i) * s, 1.6 * s) for i in range(3)])


def grid(s):
    cells = rect(10 * s, 13 * s, 23 * s, 26 * s)
    gaps = union(rect(10 * s, 17.6 * s, 23 * s, 18.4 * s), rect(10 * s, 21.6 * s, 23 * s, 22.4 * s),
                 rect(15.6 * s, 13 * s, 16.4 * s, 26 * s))
    return minus(cells, gaps)


def pie(s):
    return minus(circle(16.5 * s, 19.5 * s, 6.5 * s), polygon([(16.5 * s, 19.5 * s), (16.5 * s, 12 * s),
                                                              (24 * s, 12 * s), (24 * s, 19.5 * s)]))


def band(s):
    return rect(9 * s, 17 * s, 24 * s, 23 * s)


def mountain(s):
    return union(polygon([(9 * s, 26 * s), (14 * s, 18 * s), (18 * s, 23 * s), (20 * s, 20.5 * s), (24 * s, 26 * s)]),
                 circle(20.5 * s, 14.5 * s, 2 * s))


def zipper(s):
    return union(*[rect(15 * s, (4 + 3 * i) * s, 18 * s, (5.5 + 3 * i) * s) for i in range(6)],
                 round_rect(13.5 * s, 22 * s, 19.5 * s, 28 * s, 1.5 * s))


def note(s):
    return union(circle(13 * s, 24 * s, 3 * s), segment(15.5 * s, 24 * s, 15.5 * s, 13 * s, 1.8 * s),
                 segment(15.5 * s, 13 * s, 22 * s, 11.5 * s, 1.8 * s), circle(20 * s, 22.5 * s, 3 * s),
                 segment(22.5 * s, 22.5 * s, 22.5 * s, 11.5 * s, 1.8 * s))


def play(s):
    return polygon([(12 * s, 13 * s), (23 * s, 19.5 * s), (12 * s, 26 * s)])


def window(s):
    return minus(rect(9 * s, 13 * s, 24 * s, 26 * s), rect(10.5 * s, 17 * s, 22.5 * s, 24.5 * s))


def brackets(s):
    return union(polyline([(13 * s, 14 * s), (9 * s, 19.5 * s), (13 * s, 25 * s)], 1.8 * s),
                 polyline([(20 * s, 14 * s), (24 * s, 19.5 * s), (20 * s, 25 * s)], 1.8 * s))


FILE_TYPES = {
    "word": ((45, 110, 200, 255), [lines]),
    "excel": ((40, 150, 80, 255), [grid]),
    "ppt": ((225, 100, 45, 255), [pie]),
    "pdf": ((210, 50, 50, 255), [band]),
    "txt": ((140, 140, 150, 255), [lines]),
    "picture": ((60, 160, 200, 255), [mountain]),
    "zip": ((150, 110, 70, 255), [zipper]),
    "music": ((160, 80, 190, 255), [note]),
    "video": ((90, 90, 200, 255), [play]),
    "exe": ((80, 100, 120, 255), [window]),
    "html": ((230, 130, 30, 255), [brackets]),
}


def folder(size, extra):
    s = size / 32.0
    back = round_rect(2 * s, 5 * s, 30 * s, 27 * s, 2 * s)
    tab = round_rect(2 * s, 3 * s, 13 * s, 9 * s, 2 * s)
    front = round_rect(2 * s, 9 * s, 30 * s, 27 * s, 2 * s)
    layers = [(union(back, tab), (230, 170, 40, 255)), (front, (250, 200, 70, 255))]
    if extra == "pc":
        layers += [(minus(round_rect(10 * s, 12 * s, 22 * s, 21 * s, 1 * s), rect(11.5 * s, 13.5 * s, 20.5 * s, 19.5 * s)),
                    WHITE), (rect(14 * s, 21 * s, 18 * s, 24 * s), WHITE)]
    elif extra == "disk":
        layers += [(minus(round_rect(9 * s, 14 * s, 23 * s, 22 * s, 1.5 * s), rect(10.5 * s, 15.5 * s, 21.5 * s, 20.5 * s)),
                    WHITE), (circle(19 * s, 18 * s, 1.2 * s), WHITE)]
    return (size, size), layers


def grey_folder(size):
    (w, h), layers = folder(size, "")
    greys = [(190, 190, 190, 255), (215, 215, 215, 255)]
    return (w, h), [(shape, greys[i]) for i, (shape, _) in enumerate(layers)]


def backup_pc():
    screen = minus(round_rect(2, 3, 18, 14, 1.5), rect(3.5, 4.5, 16.5, 12.5))
    return (20, 20), [(screen, BLUE), (rect(8.5, 14, 11.5, 16.5), BLUE), (rect(6, 16.5, 14, 17.8), BLUE)]


def backup_disk():
    body = minus(round_rect(2, 5, 18, 15, 2), rect(3.5, 6.5, 16.5, 13.5))
    return (20, 20), [(body, GREY), (circle(14, 10, 1.3), BLUE), (rect(5, 9.4, 10, 10.6), GREY)]


def popup_check_box(selected):
    """The tree dialog's check box: a thin grey frame, or blue with a white tick."""
    frame = minus(round_rect(1, 1, 15, 15, 2), round_rect(2, 2, 14, 14, 1.5))
    if not selected:
        return (16, 16), [(round_rect(1, 1, 15, 15, 2), WHITE), (frame, (180, 180, 180, 255))]
    tick = polyline([(4.5, 8), (7, 10.5), (11.5, 5.5)], 1.6)
    return (16, 16), [(round_rect(1, 1, 15, 15, 2), BLUE), (tick, WHITE)]


def toolmenu_arrow():
    return (10, 10), [(polyline([(3.5, 2), (6.5, 5), (3.5, 8)], 1.4), GREY)]


def toolmenu_tree():
    bars = union(rect(1, 1, 9, 2.2), rect(1, 4.4, 9, 5.6), rect(1, 7.8, 9, 9))
    return (10, 10), [(bars, (0, 139, 232, 255))]


def input_frame():
    """The search field's frame: normal at the top (0-30), hot and focused below (40-70)."""
    normal = minus(round_rect(0, 0, 40, 30, 5), round_rect(1, 1, 39, 29, 4))
    hot = minus(round_rect(0, 40, 40, 70, 5), round_rect(1, 41, 39, 69, 4))
    return (40, 70), [(round_rect(1, 1, 39, 29, 4), WHITE), (normal, (200, 200, 200, 255)),
                      (round_rect(1, 41, 39, 69, 4), WHITE), (hot, (0, 139, 232, 255))]


def check_box(selected):
    """The options' 16 x 16 check box: an empty frame, or filled blue with a white tick."""
    frame = round_rect(0, 0, 16, 16, 3)
    if not selected:
        return (16, 16), [(frame, (170, 170, 170, 255)), (round_rect(1, 1, 15, 15, 2), WHITE)]
    tick = polyline([(4, 8.5), (7, 11.5), (12.5, 5)], 1.8)
    return (16, 16), [(frame, BLUE), (tick, WHITE)]


def person_delete():
    cross = union(segment(6, 6, 12, 12, 1.6), segment(12, 6, 6, 12, 1.6))
    return (18, 18), [(circle(9, 9, 8), (200, 200, 200, 255)), (cross, WHITE)]


# Tool icons: 20 x 20 symbols stacked in state rows 30 pixels apart (normal, hot, pushed).
TOOL_ROWS = (GREY, BLUE, (30, 100, 200, 255))


def tool_symbol(kind, dy):
    if kind == "sync":
        return union(arc(10, 10 + dy, 6, 2, 200, 340), arc(10, 10 + dy, 6, 2, 20, 160),
                     polygon([(14, 2 + dy), (18, 6 + dy), (13, 8 + dy)]))
    if kind == "cancelsync":
        return union(arc(10, 10 + dy, 6, 2, 0, 360), segment(5, 15 + dy, 15, 5 + dy, 2))
    if kind == "share":
        return union(circle(6, 10 + dy, 2.5), circle(14, 5 + dy, 2.5), circle(14, 15 + dy, 2.5),
                     segment(6, 10 + dy, 14, 5 + dy, 1.5), segment(6, 10 + dy, 14, 15 + dy, 1.5))
    if kind == "link":
        return union(ring(7, 13 + dy, 2, 4), ring(13, 7 + dy, 2, 4), segment(8, 12 + dy, 12, 8 + dy, 2))
    if kind == "view":
        return union(ring(10, 10 + dy, 2.5, 4.5), circle(10, 10 + dy, 1.5))
    if kind == "more":
        return union(circle(4, 10 + dy, 1.8), circle(10, 10 + dy, 1.8), circle(16, 10 + dy, 1.8))
    if kind == "delete":
        return union(rect(5, 6 + dy, 15, 17 + dy), rect(3, 4 + dy, 17, 5 + dy), rect(8, 2 + dy, 12, 4 + dy))
    if kind == "download":
        return union(segment(10, 3 + dy, 10, 12 + dy, 2), polygon([(5, 10 + dy), (15, 10 + dy), (10, 15 + dy)]),
                     rect(4, 16 + dy, 16, 17.5 + dy))
    if kind == "restore":
        return union(arc(10, 11 + dy, 6, 2, 270, 180), polygon([(1, 9 + dy), (8, 9 + dy), (4, 14 + dy)]))
    if kind == "message":
        return union(round_rect(2, 4 + dy, 18, 16 + dy, 2))
    return union(polygon([(3, 8 + dy), (12, 3 + dy), (12, 17 + dy), (3, 12 + dy)]), rect(13, 7 + dy, 17, 13 + dy))


def tool_strip(kind, rows):
    layers = [(tool_symbol(kind, 30 * i), TOOL_ROWS[i]) for i in range(rows)]
    return (20, 30 * rows - 10), layers


def version_badge():
    """The version mark of a row: a small rounded tag at y 26 below a large one."""
    return (26, 42), [(round_rect(1, 2, 25, 22, 4), BLUE), (round_rect(1, 27, 25, 41, 3), BLUE)]


def version_tag():
    """The version label of an older row: plain at the top (0-20), a light tag below (30-50)."""
    return (40, 50), [(round_rect(1, 31, 39, 49, 4), (227, 238, 253, 255))]


def space_icon(kind):
    """The picker's root icons: my files (one person) and team spaces (two people)."""
    colour = BLUE if kind == "myfiles" else (40, 160, 150, 255)
    people = [(10, 0)] if kind == "myfiles" else [(7, 0), (13, 0)]
    layers = [(round_rect(1, 1, 19, 19, 4), colour)]
    for cx, _ in people:
        layers.append((union(circle(cx, 7.5, 2.6), round_rect(cx - 4, 11, cx + 4, 16, 2.5)), WHITE))
    return (20, 20), layers


def progress_fore():
    """The filled part of a progress bar, stretched to the value."""
    return (100, 6), [(round_rect(0, 0, 100, 6, 3), BLUE)]


def sort_arrow(up):
    """A column's sort mark: normal at the top (0-6), hot and pushed below (16-22)."""
    def triangle(top, colour):
        tip, base = (top, top + 5) if up else (top + 5, top)
        return polygon([(0, base), (6, base), (3, tip)]), colour
    return (6, 22), [triangle(0.5, GREY), triangle(16.5, BLUE)]


def user_photo():
    """The default user picture: a grey disc with a white head and shoulders."""
    disc = circle(32, 32, 31)
    person = union(circle(32, 25, 11), minus(circle(32, 62, 21), rect(0, 0, 64, 40)))
    return (64, 64), [(disc, (200, 206, 214, 255)), (person, WHITE)]


def upgrade_background():
    """The upgrade notice's backdrop: a white card with a blue band and a soft edge."""
    shadow = round_rect(0, 0, 440, 300, 12)
    card = round_rect(6, 6, 434, 294, 8)
    band = minus(round_rect(6, 6, 434, 90, 8), rect(6, 80, 434, 90))
    arrow = union(polygon([(220, 24), (240, 46), (228, 46), (228, 66), (212, 66), (212, 46), (200, 46)]))
    return (440, 300), [(shadow, (0, 0, 0, 40)), (card, WHITE), (band, BLUE), (arrow, WHITE)]


# Transfer marks, 16 x 16: direction arrows, the two location links and the row buttons.
def transfer_mark(kind):
    if kind == "upload":
        shape = union(polygon([(8, 2), (14, 8), (10, 8), (10, 14), (6, 14), (6, 8), (2, 8)]))
        return (16, 16), [(shape, (0, 139, 232, 255))]
    if kind == "download":
        shape = union(polygon([(8, 14), (14, 8), (10, 8), (10, 2), (6, 2), (6, 8), (2, 8)]))
        return (16, 16), [(shape, (0, 153, 0, 255))]
    if kind == "locallist":
        shape = union(rect(1, 4, 7, 6), rect(1, 5, 15, 14))
        return (16, 16), [(shape, (246, 190, 60, 255)), (segment(5, 10, 11, 10, 1.5), WHITE)]
    if kind == "cloudpath":
        shape = union(circle(5, 10, 3.5), circle(9, 7, 4.5), circle(12, 10, 3.5), rect(5, 10, 12, 13.5))
        return (16, 16), [(shape, BLUE)]
    if kind == "pause":
        return (16, 16), [(union(rect(4, 3, 7, 13), rect(9, 3, 12, 13)), GREY)]
    if kind == "resume":
        return (16, 16), [(polygon([(4, 2), (13, 8), (4, 14)]), GREY)]
    return (16, 16), [(union(segment(4, 4, 12, 12, 1.8), segment(12, 4, 4, 12, 1.8)), GREY)]


def pictures():
    for kind in ("upload", "download"):
        yield "ic_oper_transfer_%s.png" % kind, transfer_mark(kind)
    for kind in ("locallist", "cloudpath"):
        yield "ic_transfer_open_%s.png" % kind, transfer_mark(kind)
    for kind in ("pause", "resume", "delete"):
        yield "ic_transfer_%s.png" % kind, transfer_mark(kind)
    for kind, rows in (("sync", 3), ("share", 3), ("link", 3), ("view", 3), ("more", 3), ("delete", 3),
                       ("download", 3), ("restore", 3)):
        yield "ic_toolmenu_%s.png" % kind, tool_strip(kind, rows)
    yield "ic_toolmenu_more_cancelsync.png", tool_strip("cancelsync", 2)
    yield "ic_top_sys_messege_new.png", tool_strip("message", 2)
    yield "ic_top_sys_messege_notice.png", tool_strip("notice", 2)
    yield "ic_popup_view_version - small.png", version_badge()
    yield "ic_popup_view_version.png", version_tag()
    yield "ic_pop_myfiles.png", space_icon("myfiles")
    yield "ic_pop_transto_teamspace.png", space_icon("teamspace")
    yield "ic_close.png", close_button(False)
    yield "ic_close_hover.png", close_button(True)
    for kind in ("primary", "plain"):
        for state in ("normal", "hot", "pushed"):
            yield "btn_%s_%s.png" % (kind, state), button(kind, state)
    for kind in ("success", "inform", "quoto", "wranning", "wrong"):
        yield "ic_diago_info_%s.png" % kind, notice_icon(kind)
    yield "ic_loading.gif", loading_dots()
    yield "ic_backup_circle_gray.png", backup_ring("gray")
    yield "ic_backup_circle_gradient.png", backup_ring("gradient")
    yield "ic_backup_circle_refresh.png", spinner(BLUE)
    yield "ic_backup_circle_refresh__gray.png", spinner((190, 190, 190, 255))
    for kind in ("play", "pause", "finish", "finish_erro", "play_gray"):
        yield "ic_backup_circle_state_%s.png" % kind, state_icon(kind)
    yield "ic_toolmenu_arrowright.png", toolmenu_arrow()
    yield "ic_toolmenu_menutree.png", toolmenu_tree()
    yield "ic_tab_head_arrowup.png", sort_arrow(True)
    yield "ic_tab_head_arrowdown.png", sort_arrow(False)
    # The my-shares page's type column mark lives in the older image folder beside Image.
    yield "../img/list_icon_ase.png", sort_arrow(True)
    yield "ic_input.png", input_frame()
    yield "ic_check_normal.png", check_box(False)
    yield "ic_check_selected.png", check_box(True)
    yield "ic_popup_share_persondelete.png", person_delete()
    yield "ic_progress_fore.png", progress_fore()
    yield "ic_popup_share_person.png", share_person(False)
    yield "ic_popup_share_team.png", share_person(True)
    yield "userPhoto.png", user_photo()
    yield "../img/upgradebg.png", upgrade_background()
    yield "icon/icon_folder.png", folder(24, "")
    yield "icon/icon_defualt.png", page(32, (150, 160, 175, 255), [lines])
    yield "icon/icon_defualt_large.png", page(72, (150, 160, 175, 255), [lines])
    yield "icon_folder.png", folder(20, "")
    yield "icon_folder_gray.png", grey_folder(20)
    yield "ic_backup_pc.png", backup_pc()
    yield "ic_backup_localdisk.png", backup_disk()
    yield "ic_popup_checkbox_unselect.png", popup_check_box(False)
    yield "ic_popup_checkbox_select.png", popup_check_box(True)
    for size in (32, 72):
        yield "icon/icon_folder%d.png" % size, folder(size, "")
        yield "icon/icon_folderpc%d.png" % size, folder(size, "pc")
        yield "icon/icon_folderdisk%d.png" % size, folder(size, "disk")
        for name, (colour, symbol) in FILE_TYPES.items():
            yield "icon/icon_%s%d.png" % (name, size), page(size, colour, symbol)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "resources", "skin", "Image")
    for name, (size, layers) in pictures():
        path = os.path.join(target, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        pixels = render(size, layers)
        if name.endswith(".gif"):
            write_gif(path, pixels, (255, 255, 255))
        else:
            write_png(path, pixels)
        print(path)


if __name__ == "__main__":
    main()
