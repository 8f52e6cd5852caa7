#!/usr/bin/env python3
"""Writes the game screens' vector art (assets/Art/UI, assets/Art/Intro, assets/Anim/Intro_N.json).

Flat colours with the levels' dark outline; shapes and paths only (no SVG text: labels are UI
texts). The outputs are committed; run this again after changing a drawing.
"""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
INK = "#3B3355"
CREAM = "#F7EEDC"
PAPER = "#FFF8EA"
GREEN = "#5DBB63"
ORANGE = "#F29C38"
YELLOW = "#FFC94D"
BLUE = "#4F8FE9"
RED = "#E94F4F"
GREY = "#B9B3C4"
LINE = f'stroke="{INK}" stroke-linecap="round" stroke-linejoin="round"'


def svg(w, h, body, scale=1.0):
    """A drawing in a w x h box; scale < 1 rasterises it smaller (stretched back when shown)."""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w * scale:g}" height="{h * scale:g}" viewBox="0 0 {w} {h}">\n'
            + "\n".join("  " + b for b in body) + "\n</svg>\n")


def write(rel, text):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def rounded(w, h, fill, r=None, sw=6, shadow=True):
    r = h / 2 if r is None else r
    body = []
    if shadow:
        body.append(f'<rect x="{sw}" y="{sw + 8}" width="{w - 2 * sw}" height="{h - 2 * sw - 8}" rx="{r}" fill="{INK}" opacity="0.25"/>')
    body.append(f'<rect x="{sw}" y="{sw}" width="{w - 2 * sw}" height="{h - 2 * sw - 8}" rx="{r}" fill="{fill}" stroke-width="{sw}" {LINE}/>')
    return body


def star_points(cx, cy, outer, inner):
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rad = outer if i % 2 == 0 else inner
        pts.append(f"{cx + rad * math.cos(a):.1f},{cy + rad * math.sin(a):.1f}")
    return " ".join(pts)


def ui():
    write("Art/UI/btn_green.svg", svg(480, 150, rounded(480, 150, GREEN)))
    write("Art/UI/btn_orange.svg", svg(480, 150, rounded(480, 150, ORANGE)))
    write("Art/UI/btn_grey.svg", svg(480, 150, rounded(480, 150, GREY)))
    write("Art/UI/btn_round.svg", svg(140, 140, [
        f'<circle cx="70" cy="76" r="60" fill="{INK}" opacity="0.25"/>',
        f'<circle cx="70" cy="68" r="60" fill="{PAPER}" stroke-width="6" {LINE}/>']))
    # A light bulb.
    write("Art/UI/icon_hint.svg", svg(80, 80, [
        f'<path d="M40 8 C22 8 12 22 12 35 C12 46 20 52 26 58 L54 58 C60 52 68 46 68 35 C68 22 58 8 40 8 Z" fill="{YELLOW}" stroke-width="5" {LINE}/>',
        f'<rect x="27" y="58" width="26" height="10" rx="3" fill="{GREY}" stroke-width="5" {LINE}/>',
        f'<path d="M32 74 L48 74" fill="none" stroke-width="5" {LINE}/>',
        f'<path d="M30 34 Q34 24 42 22" fill="none" stroke="#FFFFFF" stroke-width="5" stroke-linecap="round"/>']))
    # Four tiles: the level list.
    tiles = []
    for x, y, c in ((12, 12, BLUE), (44, 12, ORANGE), (12, 44, GREEN), (44, 44, RED)):
        tiles.append(f'<rect x="{x}" y="{y}" width="24" height="24" rx="5" fill="{c}" stroke-width="4" {LINE}/>')
    write("Art/UI/icon_list.svg", svg(80, 80, tiles))
    # A gear: the settings.
    teeth = []
    for i in range(8):
        a = i * 45
        teeth.append(f'<rect x="34" y="4" width="12" height="18" rx="3" fill="{GREY}" stroke-width="4" {LINE} transform="rotate({a} 40 40)"/>')
    write("Art/UI/icon_settings.svg", svg(80, 80, teeth + [
        f'<circle cx="40" cy="40" r="24" fill="{GREY}" stroke-width="5" {LINE}/>',
        f'<circle cx="40" cy="40" r="9" fill="{PAPER}" stroke-width="4" {LINE}/>']))
    write("Art/UI/tick.svg", svg(150, 150, [
        f'<circle cx="75" cy="75" r="66" fill="{GREEN}" stroke-width="7" {LINE}/>',
        f'<path d="M40 78 L65 103 L112 52" fill="none" stroke="#FFFFFF" stroke-width="16" stroke-linecap="round" stroke-linejoin="round"/>']))
    # A pointing hand whose fingertip is the upper left corner.
    write("Art/UI/hand.svg", svg(100, 100, [
        f'<path d="M6 6 L20 0 L52 40 L60 34 Q68 30 74 38 L78 44 Q86 40 92 48 L96 56 Q100 70 92 82 L80 96 Q70 100 56 96 L34 86 Q24 80 28 70 L36 64 L4 20 Z" '
        f'fill="#FFE2C4" stroke-width="5" {LINE}/>',
        f'<path d="M52 40 L60 52 M74 38 L78 50" fill="none" stroke-width="4" {LINE}/>']))
    write("Art/UI/star_empty.svg", svg(150, 150, [
        f'<polygon points="{star_points(75, 80, 66, 28)}" fill="#E9E2D6" stroke-width="6" {LINE}/>']))
    write("Art/UI/star_full.svg", svg(150, 150, [
        f'<polygon points="{star_points(75, 80, 66, 28)}" fill="{YELLOW}" stroke-width="6" {LINE}/>',
        f'<polygon points="{star_points(62, 66, 18, 8)}" fill="#FFFFFF" opacity="0.7"/>']))
    write("Art/UI/popup.svg", svg(900, 1000, rounded(900, 1000, PAPER, r=48), 0.5))
    write("Art/UI/popup_small.svg", svg(900, 700, rounded(900, 700, PAPER, r=48), 0.5))
    write("Art/UI/toggle_on.svg", svg(170, 90, [
        f'<rect x="5" y="5" width="160" height="80" rx="40" fill="{GREEN}" stroke-width="6" {LINE}/>',
        f'<circle cx="125" cy="45" r="30" fill="#FFFFFF" stroke-width="5" {LINE}/>']))
    write("Art/UI/toggle_off.svg", svg(170, 90, [
        f'<rect x="5" y="5" width="160" height="80" rx="40" fill="{GREY}" stroke-width="6" {LINE}/>',
        f'<circle cx="45" cy="45" r="30" fill="#FFFFFF" stroke-width="5" {LINE}/>']))
    write("Art/UI/country_bg.svg", svg(440, 160, rounded(440, 160, PAPER, r=28)))
    write("Art/UI/country_bg_select.svg", svg(440, 160, rounded(440, 160, "#FFE3A3", r=28)))
    write("Art/UI/dot.svg", svg(36, 36, [f'<circle cx="18" cy="18" r="13" fill="{GREY}" stroke-width="4" {LINE}/>']))
    write("Art/UI/dot_active.svg", svg(36, 36, [f'<circle cx="18" cy="18" r="14" fill="{ORANGE}" stroke-width="4" {LINE}/>']))
    # No network: a wifi fan with a cross.
    write("Art/UI/no_internet.svg", svg(240, 200, [
        f'<path d="M20 80 Q120 -10 220 80" fill="none" stroke-width="16" {LINE}/>',
        f'<path d="M55 115 Q120 55 185 115" fill="none" stroke-width="16" {LINE}/>',
        f'<path d="M90 150 Q120 125 150 150" fill="none" stroke-width="16" {LINE}/>',
        f'<circle cx="120" cy="180" r="12" fill="{INK}"/>',
        f'<path d="M30 20 L210 190" fill="none" stroke="{RED}" stroke-width="18" stroke-linecap="round"/>']))
    write("Art/UI/update.svg", svg(200, 200, [
        f'<circle cx="100" cy="100" r="86" fill="{BLUE}" stroke-width="8" {LINE}/>',
        f'<path d="M100 46 L100 132 M62 98 L100 138 L138 98" fill="none" stroke="#FFFFFF" stroke-width="18" stroke-linecap="round" stroke-linejoin="round"/>']))
    write("Art/UI/dim.svg", svg(8, 8, ['<rect width="8" height="8" fill="#000000"/>']))
    write("Art/UI/white.svg", svg(8, 8, ['<rect width="8" height="8" fill="#FFFFFF"/>']))
    # The splash and the loading cover: the paper with a pencil drawing one loop.
    cover = [f'<rect x="0" y="0" width="1080" height="1920" fill="{CREAM}"/>']
    for y in range(0, 1921, 96):
        cover.append(f'<polyline points="0,{y} 1080,{y}" fill="none" stroke="#EFE2C8" stroke-width="5"/>')
    loop = (f'<path d="M250 1000 C250 700 830 700 830 960 C830 1200 420 1200 430 980 C440 820 700 830 690 980" '
            f'fill="none" stroke="{INK}" stroke-width="22" stroke-linecap="round"/>')
    pencil = (f'<g transform="translate(690 980) rotate(-35)">'
              f'<rect x="-18" y="-250" width="36" height="200" fill="{YELLOW}" stroke-width="6" {LINE}/>'
              f'<rect x="-18" y="-290" width="36" height="40" fill="#FF8FA3" stroke-width="6" {LINE}/>'
              f'<polygon points="-18,-50 18,-50 0,0" fill="#F6DDBB" stroke-width="6" {LINE}/></g>')
    # Full-screen covers are rasterised at half size: a quarter of the memory, stretched to fit.
    write("Art/UI/splash.svg", svg(1080, 1920, cover + [loop, pencil], 0.5))
    # The loading cover's dots sit below the 300x250 ad shown over the screen centre meanwhile,
    # above the "Loading..." text (HUDCanvas/Loading/Text).
    write("Art/UI/loading.svg", svg(1080, 1920, cover + [
        f'<circle cx="420" cy="1410" r="26" fill="{ORANGE}" stroke-width="6" {LINE}/>',
        f'<circle cx="540" cy="1410" r="26" fill="{BLUE}" stroke-width="6" {LINE}/>',
        f'<circle cx="660" cy="1410" r="26" fill="{GREEN}" stroke-width="6" {LINE}/>'], 0.5))
    write("Art/UI/panel_bg.svg", svg(1080, 1920, cover, 0.5))


FLAGS = {
    # name: stripes (vertical or horizontal) or a drawing
    "flag_1": ("v", ["#2B4FA8", "#FFFFFF", "#E04848"]),
    "flag_2": ("h", ["#2A2A2A", "#D83A3A", "#F5C842"]),
    "flag_3": ("v", ["#3A9A55", "#FFFFFF", "#D83A3A"]),
    "flag_4": ("disc", ["#FFFFFF", "#D83A3A"]),
    "flag_5": ("h", ["#C83A3A", "#FFFFFF", "#2B4FA8"]),
    "flag_6": ("cross", ["#2E6DB4", "#F5C842"]),
}


def flags():
    for name, (kind, colours) in FLAGS.items():
        w, h = 150, 100
        body = []
        if kind == "v":
            for i, c in enumerate(colours):
                body.append(f'<rect x="{i * w / 3:.1f}" y="0" width="{w / 3 + 0.5:.1f}" height="{h}" fill="{c}"/>')
        elif kind == "h":
            for i, c in enumerate(colours):
                body.append(f'<rect x="0" y="{i * h / 3:.1f}" width="{w}" height="{h / 3 + 0.5:.1f}" fill="{c}"/>')
        elif kind == "disc":
            body.append(f'<rect x="0" y="0" width="{w}" height="{h}" fill="{colours[0]}"/>')
            body.append(f'<circle cx="{w / 2}" cy="{h / 2}" r="28" fill="{colours[1]}"/>')
        else:
            body.append(f'<rect x="0" y="0" width="{w}" height="{h}" fill="{colours[0]}"/>')
            body.append(f'<rect x="40" y="0" width="20" height="{h}" fill="{colours[1]}"/>')
            body.append(f'<rect x="0" y="40" width="{w}" height="20" fill="{colours[1]}"/>')
        body.append(f'<rect x="3" y="3" width="{w - 6}" height="{h - 6}" rx="8" fill="none" stroke-width="6" {LINE}/>')
        write(f"Art/UI/{name}.svg", svg(w, h, body))


def intro():
    """Three panels, each with a two-frame opening ("1") and a two-frame loop ("2")."""
    W, H = 900, 1000
    card = [f'<rect x="6" y="6" width="{W - 12}" height="{H - 12}" rx="48" fill="{PAPER}" stroke-width="8" {LINE}/>']

    def house(progress):
        # Panel 1: a house drawn in one stroke; progress 0..1 of the outline.
        pts = [(250, 760), (250, 480), (450, 300), (650, 480), (650, 760), (250, 760)]
        segs = []
        total = sum(math.dist(pts[i], pts[i + 1]) for i in range(len(pts) - 1))
        left = total * progress
        path = [f"M{pts[0][0]} {pts[0][1]}"]
        end = pts[0]
        for i in range(len(pts) - 1):
            a, b = pts[i], pts[i + 1]
            d = math.dist(a, b)
            if left <= 0:
                break
            t = min(1, left / d)
            end = (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)
            path.append(f"L{end[0]:.0f} {end[1]:.0f}")
            left -= d
        segs.append(f'<path d="{" ".join(pts_to_dash(pts))}" fill="none" stroke="{GREY}" stroke-width="10" stroke-dasharray="24 20" stroke-linecap="round"/>')
        segs.append(f'<path d="{" ".join(path)}" fill="none" stroke="{INK}" stroke-width="18" stroke-linecap="round" stroke-linejoin="round"/>')
        segs.append(pencil_at(end))
        return segs

    def pts_to_dash(pts):
        return [("M" if i == 0 else "L") + f"{x} {y}" for i, (x, y) in enumerate(pts)]

    def pencil_at(p):
        x, y = p
        return (f'<g transform="translate({x:.0f} {y:.0f}) rotate(-35)">'
                f'<rect x="-16" y="-190" width="32" height="150" fill="{YELLOW}" stroke-width="6" {LINE}/>'
                f'<rect x="-16" y="-222" width="32" height="32" fill="#FF8FA3" stroke-width="6" {LINE}/>'
                f'<polygon points="-16,-40 16,-40 0,0" fill="#F6DDBB" stroke-width="6" {LINE}/></g>')

    def hints(lit):
        # Panel 2: the stroke passes the glowing hint marks.
        marks = [(260, 640), (380, 420), (520, 560), (640, 360)]
        body = [f'<path d="M200 760 L260 640 L380 420 L520 560 L640 360 L700 300" fill="none" stroke="{GREY}" stroke-width="10" stroke-dasharray="24 20" stroke-linecap="round"/>']
        for i, (x, y) in enumerate(marks):
            r = 34 if i < lit else 26
            body.append(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{ORANGE if i < lit else YELLOW}" stroke-width="6" {LINE}/>')
        done = marks[:lit]
        if done:
            d = "M200 760 " + " ".join(f"L{x} {y}" for x, y in done)
            body.append(f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="18" stroke-linecap="round" stroke-linejoin="round"/>')
            body.append(pencil_at(done[-1]))
        return body

    def walls(state):
        # Panel 3: keep clear of the red walls; the solved picture earns a star.
        body = [f'<rect x="380" y="330" width="140" height="60" rx="10" fill="{RED}" stroke-width="6" {LINE}/>',
                f'<rect x="380" y="620" width="140" height="60" rx="10" fill="{RED}" stroke-width="6" {LINE}/>',
                f'<path d="M200 500 Q450 420 700 500" fill="none" stroke="{INK}" stroke-width="18" stroke-linecap="round"/>']
        if state >= 1:
            body.append(f'<circle cx="450" cy="820" r="70" fill="{GREEN}" stroke-width="7" {LINE}/>')
            body.append(f'<path d="M415 822 L440 848 L490 795" fill="none" stroke="#FFFFFF" stroke-width="16" stroke-linecap="round" stroke-linejoin="round"/>')
        if state >= 2:
            body.append(f'<polygon points="{star_points(230, 230, 50, 22)}" fill="{YELLOW}" stroke-width="6" {LINE}/>')
            body.append(f'<polygon points="{star_points(680, 240, 40, 18)}" fill="{YELLOW}" stroke-width="6" {LINE}/>')
        return body

    frames = {
        1: {"1": [house(0.35), house(0.75)], "2": [house(1.0), house(1.0) + [f'<polygon points="{star_points(450, 560, 60, 26)}" fill="{YELLOW}" stroke-width="6" {LINE}/>']]},
        2: {"1": [hints(1), hints(2)], "2": [hints(3), hints(4)]},
        3: {"1": [walls(0), walls(1)], "2": [walls(1), walls(2)]},
    }
    for n, anims in frames.items():
        data = {"animations": []}
        for anim, pics in anims.items():
            entries = []
            for i, body in enumerate(pics):
                name = f"panel{n}_{anim}_{i}"
                # Half-size rasters at 50 px a unit: shown at 900 x 1000 canvas units.
                write(f"Art/Intro/{name}.svg", svg(W, H, card + body, 0.5))
                write(f"Art/Intro/{name}.svg.meta.json", '{"pixelsPerUnit": 50}\n')
                entries.append({"sprite": f"Art/Intro/{name}", "duration": 0.7 if anim == "1" else 0.5})
            data["animations"].append({"name": anim, "frames": entries})
        write(f"Anim/Intro_{n}.json", json.dumps(data, indent=2) + "\n")


if __name__ == "__main__":
    ui()
    flags()
    intro()
    print("screen art written under", os.path.normpath(ROOT))
