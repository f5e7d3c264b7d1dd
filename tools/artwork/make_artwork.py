#!/usr/bin/python3
"""Draws the viewer's icon and its two bitmaps and writes them into resources/.

Run with Debian's own interpreter (python3-pil, fonts-liberation2):
    /usr/bin/python3 tools/artwork/make_artwork.py
The output is deterministic; the files are committed so a build needs no PIL.
The .ico and .bmp bytes are written here rather than by PIL so their layout is
exactly the one the resource script and the reader expect. The same icon
design also goes to resources/icons/hicolor/ for desktops: PNGs in the sizes
they ask for and an SVG whose gradients are the limit of the drawn discs.
"""
import math
import os
import struct

from PIL import Image, ImageDraw, ImageFilter, ImageFont

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "resources")
FONTS = "/usr/share/fonts/truetype/liberation2"
PIXELS_PER_METRE = 3780

FRAME_SIZE = (525, 530)
FRAME_VIEW = (14, 53, 509, 415)  # black centre, inclusive, from the top left
MASK_SIZE = (507, 512)
MASK_VIEW = (14, 52, 493, 402)  # white rounded rectangle, inclusive
MASK_RADIUS = 22
SUPERSAMPLE = 4
BOND_COLOUR = (90, 90, 96)


def font(name, size):
    return ImageFont.truetype(os.path.join(FONTS, name), size)


def info_header(width, height, image_bytes, ppm):
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, image_bytes, ppm, ppm, 0, 0)


def bgr_rows_bottom_up(image):
    """24-bit BGR rows, bottom row first, each padded to a multiple of 4 bytes."""
    width, height = image.size
    raw = image.convert("RGB").tobytes()
    stride = (width * 3 + 3) & ~3
    padding = b"\0" * (stride - width * 3)
    rows = []
    for y in range(height - 1, -1, -1):
        row = bytearray(raw[y * width * 3:(y + 1) * width * 3])
        row[0::3], row[2::3] = row[2::3], row[0::3]
        rows.append(bytes(row) + padding)
    return b"".join(rows)


def write_bmp(path, image):
    width, height = image.size
    pixels = bgr_rows_bottom_up(image)
    header = info_header(width, height, len(pixels), PIXELS_PER_METRE)
    offset = 14 + len(header)
    with open(path, "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset))
        f.write(header + pixels)


def write_ico(path, image):
    """One 48x48 24-bit image with its 1-bit AND mask (set where transparent)."""
    width, height = image.size
    rgba = image.convert("RGBA")
    opaque = [rgba.getpixel((x, y))[3] >= 128 for y in range(height) for x in range(width)]
    colour = Image.new("RGB", image.size)
    colour.paste(rgba, mask=Image.eval(rgba.getchannel("A"), lambda a: 255 if a >= 128 else 0))
    xor_bytes = bgr_rows_bottom_up(colour)
    mask_stride = ((width + 31) // 32) * 4
    and_bytes = bytearray()
    for y in range(height - 1, -1, -1):
        row = bytearray(mask_stride)
        for x in range(width):
            if not opaque[y * width + x]:
                row[x // 8] |= 0x80 >> (x % 8)
        and_bytes += row
    body = info_header(width, height * 2, len(xor_bytes) + len(and_bytes), 0) + xor_bytes + bytes(and_bytes)
    assert len(body) == 7336
    with open(path, "wb") as f:
        f.write(struct.pack("<HHH", 0, 1, 1))
        f.write(struct.pack("<BBBBHHII", width, height, 0, 0, 1, 24, len(body), 6 + 16))
        f.write(body)


def write_theme_png(path, image):
    """A hicolor theme icon keeps its smooth alpha; only the .ico needs a 1-bit mask."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    image.convert("RGBA").save(path, "PNG", optimize=True)


def ball_colour(rgb, t):
    """The colour at fraction t of the way from the highlight (0) to the rim (1)."""
    shade = 0.35 + 0.65 * (1 - t) ** 0.6
    return tuple(min(255, int(v * shade + 255 * max(0.0, 0.55 - t) * 0.9)) for v in rgb)


def shaded_ball(draw, cx, cy, r, rgb):
    """A lit sphere: concentric discs that brighten towards an upper-left highlight."""
    steps = max(8, int(r))
    for i in range(steps, 0, -1):
        t = i / steps
        c = ball_colour(rgb, t)
        ox = cx - r * 0.35 * (1 - t)
        oy = cy - r * 0.35 * (1 - t)
        rr = r * t
        draw.ellipse((ox - rr, oy - rr, ox + rr, oy + rr), fill=c + (255,))


def draw_molecule(draw, atoms, bonds, scale, bond_width, outline=0.0):
    """outline: the width, in the atoms' units, of a dark ring drawn round each ball."""
    for a, b in bonds:
        (x1, y1, _, _), (x2, y2, _, _) = atoms[a], atoms[b]
        draw.line((x1 * scale, y1 * scale, x2 * scale, y2 * scale), fill=BOND_COLOUR + (255,),
                  width=int(bond_width * scale))
    for x, y, r, rgb in sorted(atoms, key=lambda atom: atom[2]):
        if outline:
            ring = (r + outline) * scale
            draw.ellipse((x * scale - ring, y * scale - ring, x * scale + ring, y * scale + ring),
                         fill=OUTLINE_COLOUR + (255,))
        shaded_ball(draw, x * scale, y * scale, r * scale, rgb)


# A water-like molecule with a carbon arm: reads as ball-and-stick at 48 px.
ICON_ATOMS = [
    (24, 24, 9, (214, 40, 40)),     # red centre
    (7.5, 9, 6, (235, 235, 240)),   # white
    (40.5, 9, 6, (235, 235, 240)),  # white
    (24, 41.5, 6, (60, 110, 220)),  # blue
]
ICON_BONDS = [(0, 1), (0, 2), (0, 3)]


ICON_BOND_WIDTH = 4.5
HICOLOR_SIZES = (16, 24, 32, 48, 64, 128, 256)

# At 16 px a white ball is two pixels across and its shaded rim blurs away, so
# on a light panel only the red and blue atoms would show: the small icon is
# drawn for its size: each ball ringed by one dark pixel, the white atoms
# moved in from the corners so that their rings fit.
SMALL_ICON_SIZE = 16
OUTLINE_COLOUR = (52, 52, 60)
SMALL_ICON_ATOMS = [
    (24, 23, 8.5, (214, 40, 40)),
    (10, 10, 5.5, (235, 235, 240)),
    (38, 10, 5.5, (235, 235, 240)),
    (24, 39.5, 5.0, (60, 110, 220)),
]


def make_icon(size=48):
    """The icon drawn at size x size; the design is laid out on a 48-unit grid."""
    big = Image.new("RGBA", (size * SUPERSAMPLE, size * SUPERSAMPLE), (0, 0, 0, 0))
    if size <= SMALL_ICON_SIZE:
        draw_molecule(ImageDraw.Draw(big), SMALL_ICON_ATOMS, ICON_BONDS, SUPERSAMPLE * size / 48,
                      ICON_BOND_WIDTH, outline=48 / size)
    else:
        draw_molecule(ImageDraw.Draw(big), ICON_ATOMS, ICON_BONDS, SUPERSAMPLE * size / 48,
                      ICON_BOND_WIDTH)
    return big.resize((size, size), Image.LANCZOS)


def svg_colour(rgb):
    return "#%02x%02x%02x" % rgb


def make_icon_svg():
    """The icon as SVG: each ball's discs become a radial gradient whose focus is the highlight."""
    stops = sorted(set([i / 20 for i in range(21)] + [0.55]))
    defs, shapes = [], []
    for a, b in ICON_BONDS:
        (x1, y1, _, _), (x2, y2, _, _) = ICON_ATOMS[a], ICON_ATOMS[b]
        shapes.append('  <line x1="%g" y1="%g" x2="%g" y2="%g" stroke="%s" stroke-width="%g"/>'
                      % (x1, y1, x2, y2, svg_colour(BOND_COLOUR), ICON_BOND_WIDTH))
    for n, (x, y, r, rgb) in enumerate(sorted(ICON_ATOMS, key=lambda atom: atom[2])):
        defs.append('    <radialGradient id="ball%d" gradientUnits="userSpaceOnUse" '
                    'cx="%g" cy="%g" r="%g" fx="%g" fy="%g">' % (n, x, y, r, x - 0.35 * r, y - 0.35 * r))
        defs += ['      <stop offset="%g" stop-color="%s"/>' % (t, svg_colour(ball_colour(rgb, t)))
                 for t in stops]
        defs.append("    </radialGradient>")
        shapes.append('  <circle cx="%g" cy="%g" r="%g" fill="url(#ball%d)"/>' % (x, y, r, n))
    return "\n".join(['<?xml version="1.0" encoding="UTF-8"?>',
                      "<!-- Generated by tools/artwork/make_artwork.py; edit the generator, not this file. -->",
                      '<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48" viewBox="0 0 48 48">',
                      "  <defs>"] + defs + ["  </defs>"] + shapes + ["</svg>", ""])


def centred_text(draw, y, text, fnt, fill, width):
    left, _, right, _ = draw.textbbox((0, 0), text, font=fnt)
    draw.text(((width - (right - left)) / 2 - left, y), text, font=fnt, fill=fill)


def make_frame():
    width, height = FRAME_SIZE
    img = Image.new("RGB", FRAME_SIZE, (28, 44, 86))
    draw = ImageDraw.Draw(img)
    for y in range(height):  # a vertical gradient behind everything
        t = y / (height - 1)
        draw.line((0, y, width, y), fill=(int(24 + 30 * t), int(40 + 26 * t), int(92 - 20 * t)))
    left, top, right, bottom = FRAME_VIEW
    draw.rectangle((3, 3, width - 4, top - 5), fill=(18, 30, 66), outline=(196, 168, 92), width=2)
    title = font("LiberationSerif-Bold.ttf", 34)
    centred_text(draw, 5, "Kelvarin", title, (240, 222, 160), width)
    small = ImageDraw.Draw(img)
    for cx in (36, width - 37):  # tiny molecules either side of the title
        atoms = [(cx, 24, 8, (214, 40, 40)), (cx - 12, 15, 5, (235, 235, 240)), (cx + 12, 15, 5, (235, 235, 240))]
        draw_molecule(small, atoms, [(0, 1), (0, 2)], 1, 3)
    draw.rectangle((left - 3, top - 3, right + 3, bottom + 3), fill=(196, 168, 92))
    draw.rectangle((left - 1, top - 1, right + 1, bottom + 1), fill=(110, 90, 44))
    draw.rectangle((left, top, right, bottom), fill=(0, 0, 0))
    panel = (left, bottom + 10, right, height - 8)
    draw.rounded_rectangle(panel, radius=10, fill=(238, 230, 206), outline=(196, 168, 92), width=2)
    heading = font("LiberationSans-Bold.ttf", 17)
    body = font("LiberationSans-Regular.ttf", 15)
    x0 = panel[0] + 16
    y = panel[1] + 8
    draw.text((x0, y), "Directions", font=heading, fill=(60, 40, 16))
    y += 24
    for line in ("Pick a molecule from the Molecule menu.",
                 "Turn it with the arrow keys.",
                 "Zoom in and out with the left and right mouse buttons."):
        draw.ellipse((x0, y + 6, x0 + 6, y + 12), fill=(214, 40, 40))
        draw.text((x0 + 14, y), line, font=body, fill=(30, 30, 40))
        y += 20
    return img


def make_mask():
    s = SUPERSAMPLE
    big = Image.new("L", (MASK_SIZE[0] * s, MASK_SIZE[1] * s), 0)
    left, top, right, bottom = MASK_VIEW
    ImageDraw.Draw(big).rounded_rectangle(
        (left * s, top * s, (right + 1) * s - 1, (bottom + 1) * s - 1), radius=MASK_RADIUS * s, fill=255)
    return big.reduce(s).convert("RGB")


def main():
    write_ico(os.path.join(OUT, "kelvarin.ico"), make_icon())
    hicolor = os.path.join(OUT, "icons", "hicolor")
    for size in HICOLOR_SIZES:
        write_theme_png(os.path.join(hicolor, "%dx%d" % (size, size), "apps", "kelvarin.png"), make_icon(size))
    scalable = os.path.join(hicolor, "scalable", "apps")
    os.makedirs(scalable, exist_ok=True)
    with open(os.path.join(scalable, "kelvarin.svg"), "w") as f:
        f.write(make_icon_svg())
    write_bmp(os.path.join(OUT, "frame.bmp"), make_frame())
    write_bmp(os.path.join(OUT, "frame_mask.bmp"), make_mask())


if __name__ == "__main__":
    main()
