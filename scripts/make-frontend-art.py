#!/usr/bin/env python3
"""Draws the front end's full-screen pictures: the menu's and the loading screen's backdrops and
the story's four pictures, as flat cartoon SVG with ink outlines.

    scripts/make-frontend-art.py        (writes into assets/art/frontend and assets/art/story)

Each picture is 2560 x 1440: the 1920 x 1080 middle holds what matters, the margins carry the
sky, the streets and the skyline on, so the picture covers a 16:9 screen, a wider phone
(2400 x 1080 canvas units) and a 4:3 tablet (1920 x 1440) without being stretched. The random
skylines are seeded: the same script draws the same pictures.
"""
import math
import os
import random

INK = "#2b2233"
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "art")
# The picture's extent in the coordinates of its 1920 x 1080 middle.
X0, Y0, X1, Y1 = -320, -180, 2240, 1260


def write(folder, name, body, comment):
    path = os.path.join(ROOT, folder, name + ".svg")
    with open(path, "w") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="2560" height="1440" '
                f'viewBox="{X0} {Y0} {X1 - X0} {Y1 - Y0}">\n  <!-- {comment} -->\n{body}</svg>\n')


def sky(bands, top=Y0, bottom=1080):
    h = (bottom - top) / len(bands)
    return "".join(f'  <rect x="{X0}" y="{top + i * h:.0f}" width="{X1 - X0}" '
                   f'height="{Y1 - top - i * h:.0f}" fill="{c}"/>\n' for i, c in enumerate(bands))


def ground(y, fill, stroke=6):
    return (f'  <rect x="{X0 - 10}" y="{y}" width="{X1 - X0 + 20}" height="{Y1 - y + 10}" '
            f'fill="{fill}" stroke="{INK}" stroke-width="{stroke}"/>\n')


def stars(seed, n, ymax):
    random.seed(seed)
    return "".join(f'  <circle cx="{random.randint(X0, X1)}" cy="{random.randint(Y0, ymax)}" '
                   f'r="{random.choice([3, 4, 5])}" fill="#fff6d8"/>\n' for _ in range(n))


def skyline(seed, base, minh, maxh, cols, lit, winp=0.5, stroke=5, antennas=0.0):
    random.seed(seed)
    out = []
    x = X0 - 30
    while x < X1 + 30:
        bw = random.randint(120, 240)
        bh = random.randint(minh, maxh)
        top = base - bh
        out.append(f'  <rect x="{x}" y="{top}" width="{bw}" height="{bh + 600}" rx="6" '
                   f'fill="{random.choice(cols)}" stroke="{INK}" stroke-width="{stroke}"/>\n')
        if random.random() < antennas:
            out.append(f'  <rect x="{x + bw // 2 - 6}" y="{top - 50}" width="12" height="50" '
                       f'fill="{INK}"/><circle cx="{x + bw // 2}" cy="{top - 54}" r="8" '
                       f'fill="#ff5c5c" stroke="{INK}" stroke-width="3"/>\n')
        if lit:
            for wy in range(top + 28, base - 40, 54):
                for wx in range(x + 20, x + bw - 30, 44):
                    if random.random() < winp:
                        out.append(f'  <rect x="{wx}" y="{wy}" width="22" height="28" rx="3" '
                                   f'fill="{random.choice(lit)}" stroke="{INK}" '
                                   f'stroke-width="2.5"/>\n')
        x += bw + random.randint(6, 40)
    return "".join(out)


def water(seed, y, count, colour, opacity=1.0):
    random.seed(seed)
    out = [ground(y, "#1f3a66" if colour != "#4b66a3" else "#2d3f6e", 5)]
    for i in range(count):
        out.append(f'  <rect x="{random.randint(X0, X1 - 100)}" y="{y + 30 + (i % 6) * 40}" '
                   f'width="{random.randint(60, 160)}" height="8" rx="4" fill="{colour}" '
                   f'opacity="{opacity}"/>\n')
    return "".join(out)


def spy(x, y, s, back=False):
    """The agent standing in a trench coat and hat, feet at (x, y); `back`: seen from behind."""
    head = "#4a3426" if back else "#f2c29b"
    g = f'  <g transform="translate({x} {y}) scale({s})">\n'
    g += (f'    <path d="M-40 0 L-34 -150 Q0 -175 34 -150 L40 0 Z" fill="#3b3f52" stroke="{INK}" '
          f'stroke-width="6" stroke-linejoin="round"/>\n')
    g += (f'    <rect x="-30" y="-8" width="22" height="14" rx="4" fill="{INK}"/>'
          f'<rect x="8" y="-8" width="22" height="14" rx="4" fill="{INK}"/>\n')
    if back:
        g += f'    <path d="M0 -150 V-20" stroke="{INK}" stroke-width="4"/>\n'
    else:
        g += f'    <path d="M-6 -150 L0 -110 L6 -150" fill="#c94a3c" stroke="{INK}" stroke-width="3"/>\n'
    g += f'    <circle cx="0" cy="-180" r="30" fill="{head}" stroke="{INK}" stroke-width="6"/>\n'
    if not back:
        g += f'    <rect x="-26" y="-192" width="52" height="14" rx="6" fill="{INK}"/>\n'
    g += f'    <ellipse cx="0" cy="-200" rx="50" ry="10" fill="#2e2a38" stroke="{INK}" stroke-width="5"/>\n'
    g += (f'    <path d="M-28 -200 Q-26 -236 0 -236 Q26 -236 28 -200 Z" fill="#2e2a38" '
          f'stroke="{INK}" stroke-width="5"/>\n')
    g += '    <rect x="-28" y="-212" width="56" height="9" fill="#c94a3c"/>\n  </g>\n'
    return g


def person(x, y, s, shirt, skin="#f2c29b"):
    return (f'  <g transform="translate({x} {y}) scale({s})">\n'
            f'    <rect x="-22" y="-40" width="18" height="42" rx="6" fill="#3d3a4c" stroke="{INK}" stroke-width="4"/>'
            f'<rect x="4" y="-40" width="18" height="42" rx="6" fill="#3d3a4c" stroke="{INK}" stroke-width="4"/>\n'
            f'    <rect x="-28" y="-110" width="56" height="76" rx="18" fill="{shirt}" stroke="{INK}" stroke-width="5"/>\n'
            f'    <circle cx="0" cy="-134" r="24" fill="{skin}" stroke="{INK}" stroke-width="5"/>\n  </g>\n')


def moon(cx, cy, r):
    return (f'  <circle cx="{cx}" cy="{cy}" r="{r}" fill="#fff1c4" stroke="{INK}" stroke-width="7"/>\n'
            f'  <circle cx="{cx - r * 0.3:.0f}" cy="{cy - r * 0.2:.0f}" r="{r * 0.17:.0f}" fill="#f0dca6"/>'
            f'<circle cx="{cx + r * 0.35:.0f}" cy="{cy + r * 0.35:.0f}" r="{r * 0.12:.0f}" fill="#f0dca6"/>\n')


def cloud(cx, cy):
    return (f'  <g fill="#ffffff" stroke="{INK}" stroke-width="5"><ellipse cx="{cx}" cy="{cy}" rx="110" ry="44"/>'
            f'<ellipse cx="{cx - 50}" cy="{cy - 24}" rx="60" ry="44"/>'
            f'<ellipse cx="{cx + 50}" cy="{cy - 30}" rx="70" ry="50"/></g>\n')


def menu_background():
    b = sky(["#2a2452", "#3a2e66", "#553a78", "#7a4a80", "#a45c7c", "#d27a6e"], Y0, 900)
    b += moon(1640, 300, 80) + stars(4, 40, 420)
    b += skyline(5, 820, 260, 480, ["#4a3a6e"], None, stroke=4)
    b += skyline(6, 880, 180, 380, ["#3b2f5c", "#33294f", "#43356a"],
                 ["#ffd86b", "#ffc24a", "#ffe9a3"], 0.55, antennas=0.4)
    b += water(7, 900, 30, "#4b66a3")
    b += f'  <rect x="{X0 - 10}" y="880" width="{X1 - X0 + 20}" height="28" fill="#5b4a6e" stroke="{INK}" stroke-width="5"/>\n'
    write("frontend", "menu_background", b,
          "The menu's backdrop: Cindervale's skyline at dusk over the harbour, flat bands of sky.")


def loading_backdrop():
    b = sky(["#1f1b3a", "#1f1b3a", "#27224a"], Y0, 1080) + stars(9, 30, 600)
    random.seed(9)
    x = X0
    while x < X1:
        bw = random.randint(100, 200)
        bh = random.randint(120, 320)
        b += (f'  <rect x="{x}" y="{1080 - bh}" width="{bw}" height="{bh + 200}" fill="#2f2858" '
              f'stroke="#1a1630" stroke-width="4"/>\n')
        x += bw + random.randint(0, 30)
    write("frontend", "loading_backdrop", b,
          "The loading screen's backdrop: a night sky over a quiet skyline.")


def story1():
    b = sky(["#141232", "#1c1942", "#252052", "#2f2862", "#3a3070"], Y0, 760)
    b += moon(1450, 210, 110) + stars(1, 60, 520)
    b += skyline(11, 760, 200, 420, ["#2c2656", "#332c62", "#28224e"],
                 ["#ffd86b", "#ffc24a", "#ffe9a3"], 0.45)
    b += water(12, 760, 40, "#ffd86b", 0.45)
    b += (f'  <path d="M1700 760 L1720 560 H1780 L1800 760 Z" fill="#f4f0e8" stroke="{INK}" stroke-width="6"/>\n'
          f'  <rect x="1712" y="620" width="76" height="26" fill="#e8413c"/><rect x="1706" y="700" width="88" height="26" fill="#e8413c"/>\n'
          f'  <rect x="1716" y="520" width="68" height="44" rx="6" fill="#ffd14a" stroke="{INK}" stroke-width="6"/>\n'
          f'  <path d="M1784 530 L2240 380 L2240 700 L1784 556 Z" fill="#fff1a8" opacity="0.3"/>\n')
    b += (f'  <path d="M{X0 - 10} 880 H760 V{Y1 + 10} H{X0 - 10} Z" fill="#3b3450" stroke="{INK}" stroke-width="7"/>\n'
          f'  <rect x="{X0 - 10}" y="864" width="{790 - X0}" height="30" rx="6" fill="#52496b" stroke="{INK}" stroke-width="6"/>\n'
          f'  <rect x="120" y="790" width="90" height="80" rx="6" fill="#5b5276" stroke="{INK}" stroke-width="6"/>\n')
    b += spy(470, 868, 1.5, back=True)
    write("story", "story1", b,
          "Story, first picture: Cindervale's harbour at night; the agent watches the city from a rooftop.")


def truck(x):
    return (f'  <rect x="{x}" y="840" width="300" height="130" rx="12" fill="#54485e" stroke="{INK}" stroke-width="6"/>\n'
            f'  <rect x="{x + 300}" y="880" width="110" height="90" rx="10" fill="#6a5c74" stroke="{INK}" stroke-width="6"/>\n'
            f'  <rect x="{x + 330}" y="894" width="60" height="36" rx="5" fill="#b9d7ff" stroke="{INK}" stroke-width="4"/>\n'
            f'  <circle cx="{x + 70}" cy="978" r="30" fill="{INK}"/><circle cx="{x + 330}" cy="978" r="30" fill="{INK}"/>\n')


def story2():
    b = sky(["#2a1a2e", "#3a2036", "#4a2638", "#5e2e3a", "#74363c"], Y0, 900)
    b += skyline(22, 960, 240, 520, ["#3a2a40", "#44304a", "#32243a"], ["#ff8a5c", "#ffb26b"], 0.3)
    b += (f'  <rect x="700" y="120" width="520" height="1000" rx="10" fill="#2e2236" stroke="{INK}" stroke-width="8"/>\n'
          f'  <path d="M700 120 L960 30 L1220 120 Z" fill="#3e2e48" stroke="{INK}" stroke-width="8" stroke-linejoin="round"/>\n')
    for bx in (740, 1100):
        b += (f'  <path d="M{bx} 190 H{bx + 80} V520 L{bx + 40} 480 L{bx} 520 Z" fill="#c9302c" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>\n'
              f'  <path d="M{bx + 40} 260 Q{bx + 70} 300 {bx + 52} 340 Q{bx + 40} 320 {bx + 40} 300 Q{bx + 22} 330 {bx + 30} 360 Q{bx + 8} 320 {bx + 40} 260 Z" fill="{INK}"/>\n')
    b += f'  <rect x="860" y="240" width="200" height="160" rx="8" fill="#ffb26b" stroke="{INK}" stroke-width="6"/>\n'
    b += ('  <g transform="translate(960 400)"><path d="M-60 0 L-50 -90 Q0 -110 50 -90 L60 0 Z" fill="#1b1522"/>'
          '<circle cx="0" cy="-115" r="28" fill="#1b1522"/><rect x="-46" y="-150" width="92" height="12" rx="5" fill="#1b1522"/>'
          '<path d="M-30 -150 Q0 -190 30 -150 Z" fill="#1b1522"/></g>\n')
    for wy in range(460, 960, 90):
        for wx in (760, 860, 960, 1060, 1150):
            b += f'  <rect x="{wx}" y="{wy}" width="44" height="52" rx="4" fill="#ff8a5c" stroke="{INK}" stroke-width="3"/>\n'
    b += ground(960, "#3a3040")
    b += truck(140) + truck(1380)
    random.seed(5)
    for _ in range(16):
        cx = random.choice([260, 1500]) + random.randint(-90, 90)
        cy = random.randint(760, 850)
        b += (f'  <circle cx="{cx}" cy="{cy}" r="26" fill="#ffcf3f" stroke="{INK}" stroke-width="5"/>'
              f'<circle cx="{cx}" cy="{cy}" r="14" fill="none" stroke="#e3a418" stroke-width="4"/>\n')
    write("story", "story2", b,
          "Story, second picture: the syndicate's tower under red banners, coins pouring into its trucks.")


def story3():
    b = sky(["#6fb4e8", "#86c3ee", "#9dd0f2", "#b5dcf5", "#cce7f8"], Y0, 700)
    b += f'  <circle cx="300" cy="170" r="80" fill="#ffe36b" stroke="{INK}" stroke-width="6"/>\n'
    for cx, cy in [(700, 160), (1300, 120), (1650, 220), (-150, 80), (2100, 60)]:
        b += cloud(cx, cy)
    b += skyline(33, 700, 180, 380, ["#f4b860", "#e88c5c", "#8fc98a", "#c9a0dc", "#f2e08a"], ["#b9d7ff"], 0.6)
    b += ground(700, "#6b6878")
    b += f'  <rect x="{X0 - 10}" y="700" width="{X1 - X0 + 20}" height="40" fill="#a8a4b4" stroke="{INK}" stroke-width="5"/>\n'
    for i in range(X0, X1, 240):
        b += f'  <rect x="{i + 40}" y="890" width="120" height="16" rx="6" fill="#f4f0e8"/>\n'
    b += (f'  <rect x="180" y="800" width="420" height="120" rx="30" fill="#f4f6f8" stroke="{INK}" stroke-width="7"/>\n'
          f'  <path d="M270 800 L310 740 H470 L510 800 Z" fill="#2f5fd0" stroke="{INK}" stroke-width="7" stroke-linejoin="round"/>\n'
          f'  <rect x="365" y="716" width="50" height="26" rx="6" fill="#e8413c" stroke="{INK}" stroke-width="5"/>\n'
          f'  <rect x="180" y="840" width="420" height="30" fill="#2f5fd0"/>\n'
          f'  <circle cx="270" cy="924" r="38" fill="{INK}"/><circle cx="510" cy="924" r="38" fill="{INK}"/>'
          f'<circle cx="270" cy="924" r="14" fill="#a8a4b4"/><circle cx="510" cy="924" r="14" fill="#a8a4b4"/>\n'
          f'  <path d="M390 716 L300 600 L480 600 Z" fill="#ff6b6b" opacity="0.3"/>\n')
    b += (f'  <rect x="1300" y="740" width="480" height="190" rx="20" fill="#2f3a2a" stroke="{INK}" stroke-width="7"/>\n'
          f'  <rect x="1300" y="800" width="480" height="36" fill="#ffd14a"/>\n'
          f'  <rect x="1660" y="760" width="100" height="60" rx="8" fill="#b9d7ff" stroke="{INK}" stroke-width="5"/>\n'
          f'  <circle cx="1400" cy="934" r="40" fill="{INK}"/><circle cx="1680" cy="934" r="40" fill="{INK}"/>\n')
    b += (person(800, 980, 1.4, "#e88c5c") + person(930, 990, 1.3, "#8fc98a") +
          person(1080, 975, 1.4, "#c9a0dc") + person(1210, 985, 1.3, "#3a9bff") +
          person(-120, 1000, 1.4, "#f2e08a") + person(2000, 990, 1.4, "#e88c5c"))
    b += person(660, 1000, 1.5, "#2f5fd0")
    b += f'  <rect x="620" y="786" width="80" height="22" rx="8" fill="#1c2c6a" stroke="{INK}" stroke-width="4"/>\n'
    write("story", "story3", b,
          "Story, third picture: the streets by day: a police car, the bomb squad's van and the people of the city.")


def story4():
    b = sky(["#ff9a6b", "#ffae7a", "#ffc08a", "#ffd39c", "#ffe4b0"], Y0, 800)
    b += f'  <circle cx="960" cy="360" r="170" fill="#fff1a8" stroke="{INK}" stroke-width="7"/>\n'
    b += skyline(44, 800, 220, 440, ["#8a4a6e", "#7a3e62", "#944f74"], ["#ffe9a3"], 0.25)
    b += ground(800, "#5e3456")
    b += (f'  <path d="M{X0 - 10} 940 H{X1 + 10} V{Y1 + 10} H{X0 - 10} Z" fill="#3b2a44" stroke="{INK}" stroke-width="7"/>\n'
          f'  <rect x="{X0 - 10}" y="924" width="{X1 - X0 + 20}" height="30" rx="6" fill="#54405e" stroke="{INK}" stroke-width="6"/>\n')
    b += spy(960, 930, 1.6, back=True)
    write("story", "story4", b, "Story, last picture: dawn over Cindervale; the agent faces the city, ready.")


if __name__ == "__main__":
    menu_background()
    loading_backdrop()
    story1()
    story2()
    story3()
    story4()
