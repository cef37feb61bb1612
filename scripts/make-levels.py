#!/usr/bin/env python3
"""Lays out the campaign's cities and writes assets/levels/level*.json.

A city is a grid of lots at a fixed pitch with streets between them: each lot holds one building
on its paved block, or is a little park (lawn, trees, benches, hiding crops). Streets get
crossings at the junctions, parked cars in the wider ones, stalls on some corners. Everything is
drawn from one seed per level, so running this again writes the same files.

The scale (docs/city.md): buildings 1.6 to 2.4 units across, lots 4.6 units apart, streets about
two units of asphalt between blocks with half a unit of pavement around each building.

    python3 scripts/make-levels.py            # writes assets/levels/
"""

import json
import os
import random
import sys

PITCH = 4.6        # lot centre to lot centre
MARGIN = 0.7       # from the map's edge to the first street's middle line
PAVEMENT = 0.5     # paved strip around a building
KIND_HP = {"Supermarket": 1200, "Shop": 700, "PoliceStation": 1500, "Bookshop": 600,
           "Park": 1000, "Hospital": 800, "HighBuilding": 1850, "SignalTower": 1450,
           "Library": 1400, "Factory": 2150}
# Footprints by kind, width and height ranges: big kinds stay big, shops stay small, all of them
# inside the reaches of the rules (the validator checks).
KIND_SIZE = {"Supermarket": ((2.1, 2.4), (1.8, 2.2)), "Shop": ((1.6, 1.9), (1.6, 1.8)),
             "PoliceStation": ((2.0, 2.3), (1.8, 2.1)), "Bookshop": ((1.6, 1.9), (1.6, 1.9)),
             "Park": ((2.1, 2.4), (2.0, 2.3)), "Hospital": ((2.0, 2.3), (1.9, 2.2)),
             "HighBuilding": ((1.8, 2.1), (1.8, 2.1)), "SignalTower": ((1.6, 1.8), (1.6, 1.8)),
             "Library": ((2.0, 2.3), (1.7, 2.0)), "Factory": ((2.2, 2.4), (2.0, 2.3))}
NAMES = {
    "Supermarket": ["FreshMart", "DailyBasket", "GreenGrocer", "HarvestHall", "BigPantry",
                    "CornerMart", "MarketHall", "PlumMarket"],
    "Shop": ["CornerShop", "TeaHouse", "NoodleBar", "CapShop", "KiteStore", "ToyBox", "LampShop",
             "ShoeBox", "SweetJar", "ClockShop", "FanShop", "HatRack", "SoapShop", "GiftShop"],
    "PoliceStation": ["CentralStation", "HarbourPost", "NorthPrecinct", "EastPrecinct"],
    "Bookshop": ["PageTurner", "InkAndQuill", "PaperMoon", "OldLeaves", "InkWell", "BookNook"],
    "Park": ["PlumGarden", "WillowPark", "LotusPark", "PinePark", "BambooGrove", "MapleGreen"],
    "Hospital": ["StAgnes", "CityClinic", "HarbourHospital", "RiverClinic"],
    "HighBuilding": ["JadeTower", "SkyHall", "CinderTower", "PearlTower", "SunTower"],
    "SignalTower": ["BeaconMast", "RadioMast", "RelayTower", "SignalHill"],
    "Library": ["ArchiveHall", "ReadingRoom", "CityLibrary", "ScrollHouse"],
    "Factory": ["Ironworks", "BrickWorks", "TinFactory", "Foundry", "Smeltery", "GlassWorks"],
}


def r2(v):
    return round(v, 2)


class City:
    def __init__(self, spec):
        self.spec = spec
        self.rng = random.Random(spec["seed"])
        self.cols, self.rows = spec["lots"]
        self.width = r2(2 * MARGIN + self.cols * PITCH)
        self.height = r2(2 * MARGIN + self.rows * PITCH)
        self.buildings, self.obstacles, self.plantations = [], [], []
        self.decor, self.watchers, self.spawns = [], [], []
        self.used_names = {}
        self.footprints = {}  # lot -> (x, y, w, h) of its building

    def lot_centre(self, c, r):
        return (MARGIN + PITCH * (c + 0.5), MARGIN + PITCH * (r + 0.5))

    def street_x(self, k):  # the middle line of the k-th street running north-south
        return MARGIN + PITCH * k

    def street_y(self, k):
        return MARGIN + PITCH * k

    def name_of(self, kind):
        n = self.used_names.get(kind, 0)
        self.used_names[kind] = n + 1
        names = NAMES[kind]
        base = names[n % len(names)]
        return base if n < len(names) else "%s%d" % (base, n // len(names) + 1)

    def piece(self, sprite, x, y, w, h, rotation=0):
        d = {"sprite": sprite, "position": [r2(x), r2(y)], "size": [r2(w), r2(h)]}
        if rotation:
            d["rotation"] = rotation
        self.decor.append(d)

    def obstacle(self, look, x, y, w, h, layer=19):
        self.obstacles.append({"layer": layer, "position": [r2(x), r2(y)],
                               "size": [r2(w), r2(h)], "look": look})

    def building(self, kind, c, r):
        (w0, w1), (h0, h1) = KIND_SIZE[kind]
        w, h = self.rng.uniform(w0, w1), self.rng.uniform(h0, h1)
        cx, cy = self.lot_centre(c, r)
        cx += self.rng.uniform(-0.25, 0.25)
        cy += self.rng.uniform(-0.25, 0.25)
        self.piece("ground/block", cx, cy, w + 2 * PAVEMENT, h + 2 * PAVEMENT)
        hp = int(KIND_HP[kind] * self.spec.get("hpScale", 1.0))
        b = {"name": self.name_of(kind), "kind": kind, "position": [r2(cx), r2(cy)],
             "size": [r2(w), r2(h)], "hp": hp}
        self.buildings.append(b)
        self.footprints[(c, r)] = (cx, cy, w, h)
        # A tree on one corner of the block, clear of the sides' middles where people arrive.
        if self.rng.random() < 0.6:
            sx, sy = self.rng.choice([-1, 1]), self.rng.choice([-1, 1])
            self.obstacle("tree", cx + sx * (w / 2 + 0.45), cy + sy * (h / 2 + 0.45), 0.5, 0.5)

    def park(self, c, r):
        cx, cy = self.lot_centre(c, r)
        side = PITCH - 1.6
        self.piece("ground/lawn", cx, cy, side, side)
        for sx, sy in ((-1, -1), (1, 1), (-1, 1), (1, -1)):
            if self.rng.random() < 0.75:
                self.obstacle("tree", cx + sx * 0.95, cy + sy * 0.95, 0.6, 0.6)
        self.obstacle("bench", cx, cy + 1.05, 0.8, 0.3)
        if self.rng.random() < 0.5:
            self.obstacle("bench", cx, cy - 1.05, 0.8, 0.3)
        self.plantations.append({"position": [r2(cx), r2(cy)], "size": [1.3, 0.9]})

    def house(self, c, r):
        # Homes and offices the level does not ask to destroy: solid blocks people walk round.
        w, h = self.rng.uniform(1.7, 2.3), self.rng.uniform(1.6, 2.2)
        cx, cy = self.lot_centre(c, r)
        self.piece("ground/block", cx, cy, w + 2 * PAVEMENT, h + 2 * PAVEMENT)
        self.obstacles.append({"layer": 17, "position": [r2(cx), r2(cy)], "size": [r2(w), r2(h)],
                               "look": "house%d" % self.rng.randrange(3)})
        self.footprints[(c, r)] = (cx, cy, w, h)

    def plaza(self, c, r):
        cx, cy = self.lot_centre(c, r)
        side = PITCH - 1.6
        self.piece("ground/plaza", cx, cy, side, side)
        self.obstacle("stall", cx - 0.7, cy + 0.5, 0.6, 0.7)
        self.obstacle("bench", cx + 0.6, cy - 0.6, 0.8, 0.3)

    def streets(self):
        # Crossings on the arms of every inner junction, cars and stalls in some streets.
        for i in range(self.cols + 1):
            for j in range(self.rows + 1):
                x, y = self.street_x(i), self.street_y(j)
                if 0 < i < self.cols and j < self.rows and self.rng.random() < 0.5:
                    self.piece("ground/crossing", x, y + 1.15, 1.5, 0.7)
                if 0 < j < self.rows and i < self.cols and self.rng.random() < 0.5:
                    self.piece("ground/crossing", x + 1.15, y, 1.5, 0.7, 90)
        # Parked cars and stalls stand in the middle of a street where it is wide enough for
        # people to pass them on both sides.
        for i in range(1, self.cols):
            for j in range(self.rows):
                left, right = self.edge(i - 1, j, 0, +1), self.edge(i, j, 0, -1)
                if right - left < 2.3:
                    continue
                x, y = (left + right) / 2, self.lot_centre(0, j)[1]
                roll = self.rng.random()
                if roll < 0.3:
                    self.obstacle("car%d" % self.rng.randrange(3), x,
                                  y + self.rng.uniform(-0.6, 0.6), 0.5, 1.0)
                elif roll < 0.42:
                    self.obstacle("stall", x, y, 0.6, 0.7)
        for j in range(1, self.rows):
            for i in range(self.cols):
                low, high = self.edge(i, j - 1, 1, +1), self.edge(i, j, 1, -1)
                if high - low < 2.3 or self.rng.random() >= 0.25:
                    continue
                x, y = self.lot_centre(i, 0)[0], (low + high) / 2
                self.obstacle("car%d" % self.rng.randrange(3), x + self.rng.uniform(-0.6, 0.6),
                              y, 1.0, 0.5)

    def edge(self, c, r, axis, sign):
        """The face of lot (c, r)'s building towards `sign` on `axis`, or the lot's own edge."""
        centre = self.lot_centre(c, r)[axis]
        if (c, r) in self.footprints:
            x, y, w, h = self.footprints[(c, r)]
            return (x, y)[axis] + sign * (w, h)[axis] / 2 + sign * 0.8  # kerb and a tree
        return centre + sign * (PITCH / 2 - 0.8)

    def layout(self):
        spec = self.spec
        lots = [(c, r) for r in range(self.rows) for c in range(self.cols)]
        self.rng.shuffle(lots)
        kinds = []
        for kind, n in spec["buildings"]:
            kinds += [kind] * n
        parks = spec.get("parks", 0)
        assert len(kinds) + parks <= len(lots), spec["file"]
        # The spy's corner lot stays free: it starts on the street next to it.
        start_lot = (0, 0)
        lots.remove(start_lot)
        lots.insert(len(kinds), start_lot)
        for kind, lot in zip(kinds, lots):
            self.building(kind, *lot)
        for lot in lots[len(kinds):len(kinds) + parks]:
            self.park(*lot)
        for lot in lots[len(kinds) + parks:]:
            if lot == start_lot or self.rng.random() < 0.25:
                self.plaza(*lot)
            else:
                self.house(*lot)
        self.streets()
        # Where people walk in: the ends of the streets on the map's edges.
        for i in range(1, self.cols, 2):
            self.spawns += [[r2(self.street_x(i)), 0.3], [r2(self.street_x(i)), r2(self.height - 0.3)]]
        for j in range(1, self.rows, 2):
            self.spawns += [[0.3, r2(self.street_y(j))], [r2(self.width - 0.3), r2(self.street_y(j))]]
        junctions = [(i, j) for i in range(1, self.cols) for j in range(1, self.rows)]
        self.rng.shuffle(junctions)
        for i, j in junctions[:spec.get("watchers", 0)]:
            self.watchers.append({"position": [r2(self.street_x(i)), r2(self.street_y(j))],
                                  "radius": 2.2})

    def write(self, folder):
        spec = self.spec
        level = {
            "name": spec["name"],
            "levelData": {
                "killRestriction": int(os.environ.get("CINDERVALE_OPEN_KILLS", spec["kill"])), "wantedReward": spec.get("wanted", 200),
                "defaultMoney": spec["money"], "winReward": spec["reward"],
                "countdownTime": spec["time"], "crowdsNumber": spec["people"],
                "equippedNumber": spec.get("ptu", 0), "policeNumber": spec.get("police", 0)},
            "crowdData": {"normalCrowdFullHP": 150, "policeFullHP": 200, "ptuFullHP": 220,
                          "ptuDetectIndex": spec.get("ptuDetect", 3)},
            "map": {"width": self.width, "height": self.height, "ground": "ground/asphalt"},
            "spyStart": [r2(self.street_x(0) + 0.2), r2(self.street_y(0) + 0.2)],
            "buildings": self.buildings,
            "watchers": self.watchers,
            "obstacles": self.obstacles,
            "plantations": self.plantations,
            "decor": self.decor,
            "spawnPoints": self.spawns,
        }
        if "tutorial" in spec:
            level["tutorial"] = spec["tutorial"]
        path = os.path.join(folder, spec["file"])
        with open(path, "w") as f:
            f.write(Compact(level))
        return path


def Compact(level):
    """One line per placed thing, so a diff of a level reads like a list of changes."""
    out = ["{"]
    keys = list(level.keys())
    for n, key in enumerate(keys):
        value = level[key]
        comma = "," if n + 1 < len(keys) else ""
        if isinstance(value, list) and value and isinstance(value[0], (dict, list)):
            out.append('  "%s": [' % key)
            for m, item in enumerate(value):
                out.append("    " + json.dumps(item) + ("," if m + 1 < len(value) else ""))
            out.append("  ]" + comma)
        else:
            out.append('  "%s": %s%s' % (key, json.dumps(value), comma))
    out.append("}")
    return "\n".join(out) + "\n"


# The campaign, easiest first. lots = columns x rows of the grid; buildings = (kind, count).
CAMPAIGN = [
    # The tutorial: three small buildings, a quiet street, one member of the bomb squad to meet.
    # Steps with a task go on once the player has done it (or with next); the others are read.
    dict(file="level1.json", name="Market Lane", seed=11, lots=(5, 3), parks=2,
         buildings=[("Shop", 2), ("Bookshop", 1)], people=16, ptu=1, money=1500, reward=100,
         time=120, kill=6,
         tutorial=[
             {'text': 'tutorial.walk', 'arrow': 'joystick', 'rotation': 0,
              'task': 'walk'},
             {'text': 'tutorial.bombPanel', 'arrow': 'bombs', 'rotation': 90,
              'task': 'openBombs'},
             {'text': 'tutorial.buy', 'arrow': 'item0', 'rotation': 0,
              'task': 'chooseBomb'},
             {'text': 'tutorial.plant', 'arrow': [2.83, 6.45], 'rotation': 180,
              'task': 'reachBuilding'},
             {'text': 'tutorial.plantButton', 'arrow': 'plant', 'rotation': 90,
              'task': 'plant'},
             {'text': 'tutorial.alert', 'arrow': 'alert', 'rotation': 180, 'mask': True},
             {'text': 'tutorial.squad', 'arrow': 'squad', 'rotation': 180},
             {'text': 'tutorial.potion', 'arrow': 'bombs', 'rotation': 90, 'task': 'potion'},
             {'text': 'tutorial.goal', 'arrow': 'countdown', 'rotation': 180, 'mask': True,
              'close': True},
         ]),
    dict(file="level2.json", name="Harbour Street", seed=12, lots=(6, 3), parks=3,
         buildings=[("Shop", 5)], people=30, money=2000, reward=120, time=120, kill=10),
    dict(file="level3.json", name="Lantern Row", seed=13, lots=(6, 4), parks=3,
         buildings=[("Shop", 3), ("Bookshop", 2), ("Supermarket", 1)], people=45, police=2,
         money=2800, reward=140, time=120, kill=14),
    dict(file="level4.json", name="Canal Quarter", seed=14, lots=(7, 4), parks=4,
         buildings=[("Shop", 3), ("Bookshop", 2), ("Supermarket", 2)], people=60, police=3,
         watchers=3, money=3200, reward=160, time=130, kill=9),
    dict(file="level5.json", name="Bell Square", seed=15, lots=(7, 5), parks=4,
         buildings=[("Shop", 3), ("Bookshop", 2), ("Supermarket", 2), ("PoliceStation", 1)],
         people=80, police=3, ptu=2, ptuDetect=5, watchers=3, money=4000, reward=180,
         time=150, kill=20),
    dict(file="level6.json", name="Silk Market", seed=16, lots=(8, 5), parks=5,
         buildings=[("Shop", 3), ("Supermarket", 2), ("Park", 2), ("Library", 1)],
         people=100, police=4, ptu=3, ptuDetect=5, watchers=4, wanted=800, money=4200,
         reward=200, time=150, kill=51),
    dict(file="level7.json", name="Old Town", seed=17, lots=(8, 5), parks=5,
         buildings=[("Shop", 2), ("Hospital", 1), ("HighBuilding", 2), ("SignalTower", 1),
                    ("Library", 1), ("Bookshop", 1)],
         people=130, police=4, ptu=3, ptuDetect=5, watchers=4, money=5200, reward=220,
         time=200, kill=60),
    dict(file="level8.json", name="Ironworks", seed=18, lots=(8, 6), parks=5,
         buildings=[("Factory", 4), ("Shop", 2), ("SignalTower", 1), ("HighBuilding", 1)],
         people=90, police=5, ptu=3, ptuDetect=5, watchers=4, money=6500, reward=240,
         time=220, kill=57),
    dict(file="level9.json", name="Jade Gate", seed=19, lots=(9, 6), parks=6,
         buildings=[("Shop", 3), ("Bookshop", 2), ("Supermarket", 2), ("Park", 1),
                    ("PoliceStation", 1), ("Library", 1)],
         people=200, police=5, ptu=4, ptuDetect=6, watchers=5, money=5000, reward=260,
         time=200, kill=18),
    dict(file="level10.json", name="Night Ferry", seed=20, lots=(9, 6), parks=6,
         buildings=[("Shop", 4), ("Bookshop", 2), ("Supermarket", 2), ("HighBuilding", 1),
                    ("Hospital", 1)],
         people=240, police=6, ptu=4, ptuDetect=6, watchers=5, money=5000, reward=280,
         time=140, kill=64),
    dict(file="level11.json", name="Riverside", seed=21, lots=(11, 7), parks=10, hpScale=0.7,
         buildings=[("Shop", 8), ("Bookshop", 4), ("Supermarket", 3), ("Park", 2),
                    ("PoliceStation", 1), ("Library", 1), ("HighBuilding", 1), ("Hospital", 1)],
         people=600, police=8, ptu=5, ptuDetect=6, watchers=6, money=9000, reward=320,
         time=300, kill=147),
    dict(file="level12.json", name="Cindervale Central", seed=22, lots=(13, 8), parks=14,
         hpScale=0.6,
         buildings=[("Shop", 10), ("Bookshop", 5), ("Supermarket", 4), ("Park", 3),
                    ("PoliceStation", 2), ("Library", 2), ("HighBuilding", 2),
                    ("Hospital", 1), ("SignalTower", 1)],
         people=1000, police=10, ptu=6, ptuDetect=6, watchers=7, money=14000, reward=380,
         time=280, kill=130),
    dict(file="level13.json", name="Grand Cindervale", seed=23, lots=(14, 9), parks=16,
         hpScale=0.6,
         buildings=[("Shop", 11), ("Bookshop", 6), ("Supermarket", 5), ("Park", 3),
                    ("PoliceStation", 2), ("Library", 2), ("HighBuilding", 3),
                    ("Hospital", 2), ("SignalTower", 2), ("Factory", 2)],
         people=1200, police=12, ptu=7, ptuDetect=6, watchers=8, money=17000, reward=450,
         time=300, kill=160),
]


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    folder = os.path.join(root, "assets", "levels")
    only = set(sys.argv[1:])
    for spec in CAMPAIGN:
        if only and spec["file"] not in only:
            continue
        city = City(spec)
        city.layout()
        print(city.write(folder))


if __name__ == "__main__":
    main()
