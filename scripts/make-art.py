#!/usr/bin/env python3
"""Draws the families of sprites that share one plan: the people (each look with its walking
step), and per building kind its ruin, its night light and its minimap icon.

One flat cartoon style: flat colours, a dark outline (#2b2233), a soft drop shadow; no text, no
gradients. People are seen from above facing left (-x), the way they walk in the game.

    python3 scripts/make-art.py        # writes into assets/art/
"""

import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "art")
INK = "#2b2233"
SKIN = "#f2c29b"


def write(name, body, w=64, h=64, comment=""):
    path = os.path.join(ROOT, name + ".svg")
    with open(path, "w") as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
                % (w, h, w, h))
        if comment:
            f.write("  <!-- %s -->\n" % comment)
        for line in body:
            f.write("  " + line + "\n")
        f.write("</svg>\n")


def hands(step, colour=SKIN):
    # Hands swing with the walk: level when standing, one ahead and one behind on the step.
    a, b = (14, 50) if not step else (10, 54)
    xa, xb = (20, 20) if not step else (16, 26)
    return ['<ellipse cx="%d" cy="%d" rx="6" ry="5" fill="%s" stroke="%s" stroke-width="2.5"/>' % (xa, a, colour, INK),
            '<ellipse cx="%d" cy="%d" rx="6" ry="5" fill="%s" stroke="%s" stroke-width="2.5"/>' % (xb, b, colour, INK)]


SHADOW = '<ellipse cx="35" cy="37" rx="24" ry="20" fill="#000000" opacity="0.18"/>'


def civilian(i, step):
    shirt, hair, extra = [("#e85d5d", "#5a3a22", "none"), ("#9b6bd6", "#e0a43a", "skirt"),
                          ("#f2b134", "#2b2233", "pack")][i]
    body = [SHADOW]
    if extra == "skirt":
        body.append('<circle cx="33" cy="32" r="21" fill="%s" stroke="%s" stroke-width="3"/>' % (shirt, INK))
    else:
        body.append('<ellipse cx="34" cy="32" rx="15" ry="23" fill="%s" stroke="%s" stroke-width="3"/>' % (shirt, INK))
    if extra == "pack":
        body.append('<rect x="40" y="20" width="14" height="24" rx="5" fill="#4f86c6" stroke="%s" stroke-width="2.5"/>' % INK)
    body += hands(step)
    body.append('<circle cx="31" cy="32" r="11" fill="%s" stroke="%s" stroke-width="3"/>' % (SKIN, INK))
    if extra == "skirt":  # long hair in a ponytail behind
        body.append('<path d="M28 21 A11 11 0 0 1 28 43 Q40 42 42 32 Q40 22 28 21 Z" fill="%s" stroke="%s" stroke-width="2"/>' % (hair, INK))
        body.append('<ellipse cx="46" cy="32" rx="6" ry="4" fill="%s" stroke="%s" stroke-width="2"/>' % (hair, INK))
    else:
        body.append('<path d="M29 21 A11 11 0 0 1 29 43 Q40 42 42 32 Q40 22 29 21 Z" fill="%s" stroke="%s" stroke-width="2"/>' % (hair, INK))
    return body


def police(step):
    body = [SHADOW,
            '<ellipse cx="34" cy="32" rx="17" ry="24" fill="#2f5fb3" stroke="%s" stroke-width="3"/>' % INK,
            # white belt across the shoulders and a radio on one of them
            '<path d="M40 10 L40 54" stroke="#f4f6f8" stroke-width="4"/>',
            '<rect x="42" y="12" width="7" height="10" rx="2" fill="#1d2b4f" stroke="%s" stroke-width="2"/>' % INK]
    body += hands(step)
    body += [
        # the peaked cap: a round crown with its visor sticking out in front
        '<path d="M22 22 Q12 32 22 42 L24 40 Q18 32 24 24 Z" fill="#111a33" stroke="%s" stroke-width="2.5"/>' % INK,
        '<circle cx="32" cy="32" r="11" fill="#1d2b4f" stroke="%s" stroke-width="3"/>' % INK,
        '<path d="M23 27 A11 11 0 0 1 23 37" fill="none" stroke="#f4f6f8" stroke-width="3"/>',
        '<path d="M28 29 L31 32 L28 35 L25 32 Z" fill="#ffd23f" stroke="%s" stroke-width="1.5"/>' % INK,
    ]
    return body


def ptu(step):
    body = ['<rect x="10" y="9" width="50" height="50" rx="12" fill="#000000" opacity="0.18"/>',
            # armour: square shoulders, hazard stripes
            '<rect x="14" y="6" width="42" height="52" rx="10" fill="#4b5a2f" stroke="%s" stroke-width="3"/>' % INK,
            '<path d="M46 8 L46 56" stroke="#ffcc33" stroke-width="5"/>',
            '<path d="M52 10 L52 54" stroke="#ffcc33" stroke-width="3"/>']
    body += hands(step, "#2f3a1e")
    body += [
        # the big round helmet with its yellow visor in front
        '<circle cx="32" cy="32" r="14" fill="#2f3a1e" stroke="%s" stroke-width="3"/>' % INK,
        '<path d="M20 24 A14 14 0 0 0 20 40 L25 38 A9 9 0 0 1 25 26 Z" fill="#ffcc33" stroke="%s" stroke-width="2"/>' % INK,
        '<circle cx="36" cy="32" r="3" fill="#6b7a45"/>',
    ]
    return body


def spy(step):
    body = [SHADOW,
            '<ellipse cx="35" cy="32" rx="16" ry="24" fill="#262626" stroke="%s" stroke-width="3"/>' % INK,
            '<rect x="42" y="20" width="11" height="22" rx="4" fill="#8a5a3a" stroke="%s" stroke-width="2"/>' % INK]
    body += hands(step)
    body += [
        '<path d="M20 32 L13 28 L13 36 Z" fill="#d62839" stroke="%s" stroke-width="1.5"/>' % INK,
        # the wide-brimmed hat hides the head
        '<circle cx="32" cy="32" r="15" fill="#1a1a1a" stroke="%s" stroke-width="3"/>' % INK,
        '<circle cx="33" cy="32" r="9" fill="#333333" stroke="#111111" stroke-width="2"/>',
        '<path d="M25 27 A9 9 0 0 1 25 37" fill="none" stroke="#d62839" stroke-width="3"/>',
    ]
    return body


def people():
    for i in range(3):
        write("people/civilian%d" % i, civilian(i, False), comment="Civilian look %d from above, facing left." % i)
        write("people/civilian%d_step" % i, civilian(i, True), comment="Civilian look %d mid-step." % i)
    write("people/police", police(False), comment="Police officer: blue uniform, peaked cap with its visor ahead, white belt, radio.")
    write("people/police_step", police(True), comment="Police officer mid-step.")
    write("people/ptu", ptu(False), comment="Bomb squad: square armour with hazard stripes, a round helmet with a yellow visor.")
    write("people/ptu_step", ptu(True), comment="Bomb squad member mid-step.")
    write("people/spy", spy(False), comment="The spy: black coat, a wide hat with a red band, a red tie ahead, a satchel of bombs.")
    write("people/spy_step", spy(True), comment="The spy mid-step.")


# The kinds' own colours: roof, its darker edge, and the minimap colour.
KINDS = {
    "supermarket": ("#f29a3b", "#b86a1c"), "shop": ("#ef6f6c", "#b84a48"),
    "policestation": ("#3d6fd1", "#274a91"), "bookshop": ("#a8744f", "#744e33"),
    "park": ("#7ccf63", "#4f8a3b"), "hospital": ("#f4f6f8", "#c9ced6"),
    "highbuilding": ("#8e9aaf", "#5f6a80"), "signaltower": ("#d8d2c4", "#a39c8c"),
    "library": ("#8e6cc9", "#5f4591"), "factory": ("#b36a4e", "#7d4632"),
}


def ruin(kind, roof, edge):
    # Scorched ground inside the broken stumps of the walls, a heap of rubble in the kind's
    # colours, a few beams and a wisp of smoke: clearly a ruin, not a dark slab.
    body = ['<rect x="6" y="6" width="116" height="116" rx="10" fill="#4a4248"/>',
            '<path d="M6 30 V16 Q6 6 16 6 H44 M70 6 H112 Q122 6 122 16 V52 M122 84 V112 Q122 122 112 122 H84 M50 122 H16 Q6 122 6 112 V72"'
            ' fill="none" stroke="%s" stroke-width="10" stroke-linecap="round"/>' % edge,
            '<path d="M6 30 V16 Q6 6 16 6 H44 M70 6 H112 Q122 6 122 16 V52 M122 84 V112 Q122 122 112 122 H84 M50 122 H16 Q6 122 6 112 V72"'
            ' fill="none" stroke="%s" stroke-width="3" stroke-linecap="round"/>' % INK,
            '<path d="M22 96 L34 62 L52 74 L64 44 L84 66 L100 58 L108 98 Q64 114 22 96 Z" fill="%s" stroke="%s" stroke-width="3"/>' % (roof, INK),
            '<path d="M34 92 L44 78 L58 88 L70 70 L86 86 L96 80 L98 100 Q60 108 34 92 Z" fill="%s" stroke="%s" stroke-width="2.5"/>' % (edge, INK),
            '<rect x="30" y="40" width="44" height="7" rx="2" fill="#6b4f3a" stroke="%s" stroke-width="2" transform="rotate(-24 52 44)"/>' % INK,
            '<rect x="62" y="30" width="36" height="6" rx="2" fill="#6b4f3a" stroke="%s" stroke-width="2" transform="rotate(30 80 33)"/>' % INK,
            '<circle cx="88" cy="34" r="9" fill="#9a9a9a" opacity="0.6"/>',
            '<circle cx="98" cy="24" r="6" fill="#b5b5b5" opacity="0.5"/>',
            '<path d="M46 100 L52 96 L56 102 Z M74 98 L80 92 L84 100 Z" fill="#2b2233"/>']
    write("buildings/%s_ruin" % kind, body, 128, 128, comment="The ruin of a %s: broken walls, rubble, beams, smoke." % kind)


LIGHT_WINDOWS = {
    "supermarket": [(14, 20, 100, 16)], "shop": [(44, 30, 36, 30)],
    "policestation": [(16, 16, 24, 16), (88, 16, 24, 16), (16, 92, 24, 16), (88, 92, 24, 16)],
    "bookshop": [(24, 24, 80, 12), (24, 88, 80, 12)], "park": [(28, 28, 8, 8), (92, 92, 8, 8), (92, 28, 8, 8)],
    "hospital": [(20, 20, 20, 20), (88, 20, 20, 20), (20, 88, 20, 20), (88, 88, 20, 20)],
    "highbuilding": [(x, y, 12, 12) for x in (22, 46, 70, 94) for y in (22, 58, 94)],
    "signaltower": [(56, 56, 16, 16)], "library": [(18, 84, 92, 12), (30, 24, 12, 40), (86, 24, 12, 40)],
    "factory": [(16, 16, 28, 12), (52, 16, 28, 12), (88, 16, 28, 12)],
}


def light(kind):
    # Lit windows in the kind's own layout; drawn additively and faint over the roof at night.
    body = []
    for x, y, w, h in LIGHT_WINDOWS[kind]:
        body.append('<rect x="%d" y="%d" width="%d" height="%d" rx="3" fill="#ffd97a" opacity="0.55"/>' % (x - 4, y - 4, w + 8, h + 8))
        body.append('<rect x="%d" y="%d" width="%d" height="%d" rx="2" fill="#fff1b8"/>' % (x, y, w, h))
    write("buildings/%s_light" % kind, body, 128, 128, comment="Night light of a %s: its windows lit." % kind)


ICON_MARKS = {
    "supermarket": '<path d="M9 12 H12 L14 21 H23 L25 14 H13" fill="none" stroke="%s" stroke-width="2.5" stroke-linejoin="round"/>',
    "shop": '<path d="M8 14 H24 V24 H8 Z M8 14 L10 9 H22 L24 14" fill="none" stroke="%s" stroke-width="2.5" stroke-linejoin="round"/>',
    "policestation": '<path d="M16 7 L18.5 13 L25 13 L20 17 L22 24 L16 20 L10 24 L12 17 L7 13 L13.5 13 Z" fill="#ffffff" stroke="%s" stroke-width="1.5"/>',
    "bookshop": '<path d="M8 10 Q12 8 16 11 Q20 8 24 10 V23 Q20 21 16 24 Q12 21 8 23 Z M16 11 V24" fill="#ffffff" stroke="%s" stroke-width="2"/>',
    "park": '<circle cx="16" cy="13" r="7" fill="#ffffff" stroke="%s" stroke-width="2"/><path d="M16 20 V26" stroke="%s" stroke-width="3"/>',
    "hospital": '<path d="M13 7 H19 V13 H25 V19 H19 V25 H13 V19 H7 V13 H13 Z" fill="#e63946" stroke="%s" stroke-width="1.5"/>',
    "highbuilding": '<path d="M10 25 V7 H22 V25 M14 11 H18 M14 15 H18 M14 19 H18" fill="none" stroke="%s" stroke-width="2.5"/>',
    "signaltower": '<path d="M16 8 L10 25 M16 8 L22 25 M12 19 H20" fill="none" stroke="%s" stroke-width="2.5"/><circle cx="16" cy="8" r="3" fill="#ff6b6b" stroke="%s" stroke-width="1.5"/>',
    "library": '<path d="M7 12 L16 7 L25 12 Z M9 13 V22 M14 13 V22 M18 13 V22 M23 13 V22 M7 24 H25" fill="none" stroke="%s" stroke-width="2.2"/>',
    "factory": '<path d="M7 25 V14 L13 18 V14 L19 18 V8 H24 V25 Z" fill="#ffffff" stroke="%s" stroke-width="2"/>',
}


def icon(kind, colour):
    mark = ICON_MARKS[kind].replace("%s", INK)
    body = ['<rect x="2" y="2" width="28" height="28" rx="7" fill="%s" stroke="%s" stroke-width="2.5"/>' % (colour, INK), mark]
    write("icons/%s" % kind, body, 32, 32, comment="Minimap mark of a %s." % kind)


MINIMAP = {"supermarket": "#f29a3b", "shop": "#ef6f6c", "policestation": "#3d6fd1",
           "bookshop": "#a8744f", "park": "#7ccf63", "hospital": "#f4f6f8",
           "highbuilding": "#8e9aaf", "signaltower": "#ff9b9b", "library": "#8e6cc9",
           "factory": "#b36a4e"}


def main():
    people()
    for kind, (roof, edge) in KINDS.items():
        ruin(kind, roof, edge)
        light(kind)
        icon(kind, MINIMAP[kind])


if __name__ == "__main__":
    main()
