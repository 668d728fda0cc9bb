#!/usr/bin/env python3
"""Writes the level content: data/Levels/*.json (the levels database and its worlds) and
data/Templates/Scenery.json (the scenery items the rooms place by hash).

Deterministic: the same script always writes the same files, so the output is committed next to
it. Designers may still edit the JSON by hand; content_check validates it either way. Run from
anywhere:  python3 tools/generate_levels.py [DATA_DIR]

Rooms are corridors along +z for a phone held upright: 14 wide (x -7..7), 25 to 45 long, the
character starting near z = 2 and the exit gate standing near the far end. The endless world's
one room is a closed arena instead, 24 wide and 44 long (see endless_world). Every room is built
at the origin (only one room exists at a time).
"""
import json
import math
import os
import random
import re
import sys

HALF_WIDTH = 7.0
SPAWN_Z = 2.0
EXIT_MARGIN = 2.5
CLEAR_START = 6.0  # no obstacle this close to the spawn point or the exit
CLEAR_EXIT = 5.0

REGULAR = ["Pistol", "BatMelee", "Demo", "Sniper", "Rifle", "Cowboy", "Grenader", "Shotguner"]

# Scenery item hashes, the same in every world (each world maps them to its own look).
H_FLOOR, H_SIDE_WALL, H_END_WALL = 1, 2, 3
H_BOX, H_CRATE, H_PILLAR, H_LOW_WALL, H_BLOCK = 10, 11, 12, 13, 14
H_GRASS, H_ROCK, H_LAMP, H_STRIPE = 20, 21, 22, 23

PALETTES = {
    "W1": {"floor": "#C9CFB4", "stripe": "#B5BC9C", "wall": "#6B7A5A", "box": "#8C6E4A", "crate": "#A9855A",
           "pillar": "#9AA39B", "low": "#7E8C6A", "block": "#5F6B4F", "grass": "#6FA35A", "rock": "#8E928A",
           "lamp": "#F2D479"},
    "W2": {"floor": "#D9C7A6", "stripe": "#C8B28C", "wall": "#8A6A4E", "box": "#7B5C45", "crate": "#B0875E",
           "pillar": "#C2A27F", "low": "#9A7656", "block": "#6E5140", "grass": "#B3A45A", "rock": "#A08A72",
           "lamp": "#F28F5A"},
    "WJ": {"floor": "#B8BCC8", "stripe": "#A4A9B8", "wall": "#4C566A", "box": "#5E6B82", "crate": "#7A86A0",
           "pillar": "#8F99AE", "low": "#66728A", "block": "#434C5E", "grass": "#7DA0B5", "rock": "#7F8696",
           "lamp": "#88C0D0"},
}


def r2(v):
    return round(v, 2)


def vec(x, y, z):
    return [r2(x), r2(y), r2(z)]


# --- scenery templates -------------------------------------------------------------------------

def solid(name, layer, mesh, color, height, collider=True):
    """A unit-footprint object standing on the floor; the slot's scale sizes it."""
    node = {"name": name, "layer": layer, "children": [
        {"name": "Mesh", "position": [0, 0.5, 0], "components": [{"type": "MeshRenderer", "mesh": mesh, "color": color}]}
    ]}
    if collider:
        node["components"] = [{"type": "BoxCollider", "center": [0, 0.5, 0], "size": [1, 1, 1]}]
    return node


def scenery_templates():
    templates = []
    for key, p in PALETTES.items():
        templates += [
            {"name": f"Floor_{key}", "layer": "Ground",
             "_note": "A slab whose top is at y = 0; the slot scales it to the room.",
             "components": [{"type": "BoxCollider", "center": [0, -0.5, 0], "size": [1, 1, 1]}],
             "children": [{"name": "Mesh", "position": [0, -0.5, 0],
                           "components": [{"type": "MeshRenderer", "mesh": "box", "color": p["floor"]}]}]},
            solid(f"Wall_{key}", "Obstacle", "box", p["wall"], 1),
            solid(f"ObstacleBox_{key}", "Obstacle", "box", p["box"], 1),
            solid(f"Crate_{key}", "Obstacle", "box", p["crate"], 1),
            solid(f"Pillar_{key}", "Obstacle", "cylinder", p["pillar"], 1),
            solid(f"LowWall_{key}", "Obstacle", "box", p["low"], 1),
            solid(f"Block_{key}", "Obstacle", "box", p["block"], 1),
            solid(f"Grass_{key}", "Default", "cone", p["grass"], 1, collider=False),
            solid(f"Rock_{key}", "Default", "sphere", p["rock"], 1, collider=False),
            {"name": f"Lamp_{key}", "children": [
                {"name": "Post", "position": [0, 0.9, 0], "scale": [0.15, 1.8, 0.15],
                 "components": [{"type": "MeshRenderer", "mesh": "cylinder", "color": p["wall"]}]},
                {"name": "Light", "position": [0, 1.95, 0], "scale": [0.4, 0.4, 0.4],
                 "components": [{"type": "MeshRenderer", "mesh": "sphere", "color": p["lamp"], "emission": "#403010"}]}]},
            {"name": f"Stripe_{key}", "position": [0, 0.01, 0],
             "components": [{"type": "MeshRenderer", "mesh": "plane", "color": p["stripe"]}]},
        ]
    return templates


def world_items(key):
    def item(h, name, kind):
        return {"template": f"{name}_{key}", "hash": h, "type": kind}
    return [
        item(H_FLOOR, "Floor", "Environment"),
        item(H_SIDE_WALL, "Wall", "Obstacle"),
        item(H_END_WALL, "Block", "Obstacle"),
        item(H_BOX, "ObstacleBox", "Obstacle"),
        item(H_CRATE, "Crate", "Obstacle"),
        item(H_PILLAR, "Pillar", "Obstacle"),
        item(H_LOW_WALL, "LowWall", "Obstacle"),
        item(H_BLOCK, "Block", "Obstacle"),
        item(H_GRASS, "Grass", "Environment"),
        item(H_ROCK, "Rock", "Environment"),
        item(H_LAMP, "Lamp", "Environment"),
        item(H_STRIPE, "Stripe", "Environment"),
    ]


# --- rooms -------------------------------------------------------------------------------------

class Room:
    def __init__(self, rng, length, half_width=HALF_WIDTH):
        self.rng = rng
        self.length = length
        self.hw = half_width
        self.items = []
        self.blocked = []  # (x0, z0, x1, z1) footprints of obstacles
        self.enemies = []
        self.chests = None
        self.layout = None       # name of the layout that built the obstacles
        self.spawn_x = 0         # shaped rooms move the start and the gate into their lanes
        self.exit_x = 0
        self.reserved = []       # (x, z, radius) kept free of obstacles (the boss's place)
        self.chest_zone = None   # (x0, z0, x1, z1) tried first for the chest slot

    def item(self, h, x, z, sx, sy, sz, yaw=0.0, y=0.0):
        slot = {"Hash": h, "Position": vec(x, y, z)}
        if yaw:
            slot["Rotation"] = [0, r2(yaw), 0]
        slot["Scale"] = vec(sx, sy, sz)
        self.items.append(slot)

    def fits(self, x0, z0, x1, z1, spacing=1.2):
        """Whether a footprint stays clear of the ends, the walls, the reserved places and other
        obstacles (by `spacing`, so a lane of about two enemies abreast stays open)."""
        if z0 < SPAWN_Z + CLEAR_START - 2 or z1 > self.length - CLEAR_EXIT:
            return False
        if x0 < -self.hw or x1 > self.hw:
            return False
        for (rx, rz, radius) in self.reserved:
            if x0 - radius < rx < x1 + radius and z0 - radius < rz < z1 + radius:
                return False
        for (bx0, bz0, bx1, bz1) in self.blocked:
            if x0 < bx1 + spacing and x1 > bx0 - spacing and z0 < bz1 + spacing and z1 > bz0 - spacing:
                return False
        return True

    def obstacle(self, h, x, z, sx, sy, sz, spacing=1.2):
        """An axis-aligned obstacle; refused when it would close the corridor or crowd the ends."""
        x0, x1, z0, z1 = x - sx / 2, x + sx / 2, z - sz / 2, z + sz / 2
        if not self.fits(x0, z0, x1, z1, spacing):
            return False
        self.blocked.append((x0, z0, x1, z1))
        self.item(h, x, z, sx, sy, sz)
        return True

    def group(self, pieces):
        """Pieces that touch one another (a U of cover) placed together or not at all."""
        x0 = min(x - sx / 2 for _, x, _, sx, _, _ in pieces)
        x1 = max(x + sx / 2 for _, x, _, sx, _, _ in pieces)
        z0 = min(z - sz / 2 for _, _, z, _, _, sz in pieces)
        z1 = max(z + sz / 2 for _, _, z, _, _, sz in pieces)
        if not self.fits(x0, z0, x1, z1):
            return False
        for h, x, z, sx, sy, sz in pieces:
            self.blocked.append((x - sx / 2, z - sz / 2, x + sx / 2, z + sz / 2))
            self.item(h, x, z, sx, sy, sz)
        return True

    def mass(self, x0, z0, x1, z1):
        """Solid wall filling part of the rectangle: how shaped rooms (an L, a side chamber) are
        cut from the one rectangular floor. Placed without the checks of obstacle()."""
        self.blocked.append((x0, z0, x1, z1))
        self.item(H_SIDE_WALL, (x0 + x1) / 2, (z0 + z1) / 2, x1 - x0, 2.5, z1 - z0)

    def free(self, x, z, margin):
        if abs(x) > self.hw - margin or z < margin or z > self.length - margin:
            return False
        for (bx0, bz0, bx1, bz1) in self.blocked:
            if bx0 - margin < x < bx1 + margin and bz0 - margin < z < bz1 + margin:
                return False
        return True

    def free_spot(self, z_lo, z_hi, margin=1.0, taken=()):
        for _ in range(200):
            x = self.rng.uniform(-self.hw + 1.2, self.hw - 1.2)
            z = self.rng.uniform(z_lo, z_hi)
            if self.free(x, z, margin) and all(math.hypot(x - tx, z - tz) > 2.0 for tx, tz in taken):
                return x, z
        raise RuntimeError("no free spot in room")

    def shell(self, closed_start=False):
        L = self.length
        self.item(H_FLOOR, 0, L / 2, 2 * self.hw + 2, 1, L + 4)
        self.item(H_SIDE_WALL, -self.hw - 0.5, L / 2, 1, 2.5, L + 4)
        self.item(H_SIDE_WALL, self.hw + 0.5, L / 2, 1, 2.5, L + 4)
        self.item(H_END_WALL, 0, L + 1.0, 2 * self.hw + 2, 2.5, 1)
        if closed_start:
            # The level's back wall at the spawn point is narrower than a wide room.
            self.item(H_END_WALL, 0, -1.0, 2 * self.hw + 2, 2.5, 1)
        # Floor stripes and lamps along the walls: decoration only.
        z = 6.0
        while z < L - 2:
            self.item(H_STRIPE, 0, z, 10, 1, 0.3)
            z += 8.0
        z = 4.0
        while z < L - 1.0:
            self.item(H_LAMP, -self.hw + 0.4, z, 1, 1, 1)
            if z + 5.0 < L - 1.0:
                self.item(H_LAMP, self.hw - 0.4, z + 5.0, 1, 1, 1)
            z += 10.0

    def decorate(self, count):
        for _ in range(count):
            x = self.rng.choice([-1, 1]) * self.rng.uniform(self.hw - 1.4, self.hw - 0.4)
            z = self.rng.uniform(1.0, self.length - 1.0)
            if not self.free(x, z, 0.3):
                continue
            if self.rng.random() < 0.6:
                s = self.rng.uniform(0.4, 0.8)
                self.item(H_GRASS, x, z, s, s * 1.4, s, yaw=self.rng.randrange(0, 360, 15))
            else:
                s = self.rng.uniform(0.5, 0.9)
                self.item(H_ROCK, x, z, s, s * 0.6, s * 0.8, yaw=self.rng.randrange(0, 360, 15))

    def enemy(self, kind, x, z, elite=False, patrol=False, usage=None):
        slot = {"EnemyType": kind, "Position": vec(x, 0, z), "Rotation": [0, 180, 0]}
        if elite:
            slot["IsElite"] = True
        if patrol:
            dx = self.rng.uniform(1.5, 3.0)
            a = max(-self.hw + 1.0, x - dx)
            b = min(self.hw - 1.0, x + dx)
            if self.free(a, z, 0.6) and self.free(b, z, 0.6):
                slot["PathPoints"] = [vec(a, 0, z), vec(b, 0, z)]
        if usage:
            slot["Usage"] = usage
        self.enemies.append(slot)

    def place_enemies(self, kinds, elite_count, near=()):
        taken = list(near)
        zone_lo = SPAWN_Z + 9.0  # not on top of the player at the start
        for i, kind in enumerate(kinds):
            # Keep clear of the exit gate at the far end.
            x, z = self.free_spot(zone_lo, self.length - CLEAR_EXIT - 1.5, 0.9, taken)
            taken.append((x, z))
            self.enemy(kind, x, z, elite=i < elite_count, patrol=self.rng.random() < 0.5)
        return taken

    def chest(self, kind, taken):
        x, z = self.zone_spot(self.chest_zone, 1.3, taken) if self.chest_zone else (None, None)
        if x is None:
            x, z = self.free_spot(self.length * 0.45, self.length - 4.0, 1.3, taken)
        self.chests = [{"IsInited": True, "ChestType": kind, "Position": vec(x, 0, z), "Rotation": [0, 180, 0]}]

    def zone_spot(self, zone, margin, taken):
        x0, z0, x1, z1 = zone
        for _ in range(100):
            x, z = self.rng.uniform(x0, x1), self.rng.uniform(z0, z1)
            if self.free(x, z, margin) and all(math.hypot(x - tx, z - tz) > 2.0 for tx, tz in taken):
                return x, z
        return None, None

    def data(self):
        room = {
            "layout": self.layout,
            "spawnPoint": vec(self.spawn_x, 0, SPAWN_Z),
            "exitPoint": vec(self.exit_x, 0, self.length - EXIT_MARGIN),
            "enemyEntities": self.enemies,
            "itemEntities": self.items,
        }
        if self.chests is not None:
            room["chestEntities"] = self.chests
        return room


# --- room layouts ------------------------------------------------------------------------------
# Each layout places a room's obstacles (and, for the shaped ones, the walls that cut an L, a side
# chamber or a bend out of the rectangle) with seeded variation from the room's generator, and
# leaves a walkable path at least 2 units wide from the spawn to the exit and to every part of the
# floor. content_check proves it on the navigation mesh. The enemies, chest and boss are placed
# after the layout and keep off whatever it blocked.

def mirror(room):
    return room.rng.choice([-1, 1])


def layout_pillar_rows(room):
    rng, side = room.rng, mirror(room)
    off, gap = rng.uniform(3.2, 4.4), rng.uniform(5.8, 7.2)
    z = SPAWN_Z + CLEAR_START + 1 + rng.uniform(0.0, 1.5)
    while z < room.length - CLEAR_EXIT - 1:
        room.obstacle(H_PILLAR, -side * off, z, 1.2, 3.0, 1.2)
        room.obstacle(H_PILLAR, side * off, z + gap * 0.4, 1.2, 3.0, 1.2)
        z += gap


def layout_side_cover(room):
    rng = room.rng
    z = SPAWN_Z + CLEAR_START + 1
    side = mirror(room)
    while z < room.length - CLEAR_EXIT - 1:
        width = rng.uniform(5.0, 7.0)
        room.obstacle(H_LOW_WALL, side * (room.hw - width / 2), z, width, 1.6, 0.8)
        side = -side
        z += rng.uniform(5.5, 7.0)


def layout_crate_scatter(room):
    rng = room.rng
    for _ in range(int(room.length * 1.2)):
        x = rng.uniform(-room.hw + 1, room.hw - 1)
        z = rng.uniform(SPAWN_Z + CLEAR_START, room.length - CLEAR_EXIT)
        s = rng.uniform(1.2, 2.2)
        room.obstacle(rng.choice([H_BOX, H_CRATE]), x, z, s, rng.uniform(1.2, 2.0), s)


def layout_center_block(room):
    rng, side = room.rng, mirror(room)
    mid = room.length / 2 + rng.uniform(-2.5, 2.5)
    room.obstacle(H_BLOCK, rng.uniform(-0.8, 0.8), mid, rng.uniform(3.6, 4.8), 2.5, rng.uniform(4.5, 6.5))
    room.obstacle(H_BOX, -side * 4.8, mid - 7, 2.0, 1.6, 2.0)
    room.obstacle(H_BOX, side * 4.8, mid + 7, 2.0, 1.6, 2.0)
    room.obstacle(H_PILLAR, side * 4.2, mid - 6, 1.2, 3.0, 1.2)
    room.obstacle(H_PILLAR, -side * 4.2, mid + 6, 1.2, 3.0, 1.2)


def layout_pillar_arena(room):
    # Four pillars to hide behind, the middle left open.
    rng = room.rng
    mid = room.length / 2
    dx, dz = rng.uniform(3.6, 4.6), rng.uniform(6.0, 8.0)
    for sx, sz in ((-1, -1), (1, -1), (-1, 1), (1, 1)):
        room.obstacle(H_PILLAR, sx * dx, mid + sz * dz, 1.6, 3.2, 1.6)


def layout_ring_arena(room):
    # A ring of cover round an open middle (the boss's place in a boss room).
    rng, L = room.rng, room.length
    zc = room.reserved[0][1] if room.reserved else L / 2 + rng.uniform(-2.0, 2.0)
    radius = rng.uniform(4.6, 5.4)
    zc = min(max(zc, SPAWN_Z + CLEAR_START - 2 + radius + 1.0), L - CLEAR_EXIT - radius - 1.0)
    count = rng.choice([6, 7, 8])
    phase = rng.uniform(0.0, 2 * math.pi / count)
    for i in range(count):
        a = phase + 2 * math.pi * i / count
        size = 1.2 if i % 2 == 0 else 1.5
        room.obstacle(H_PILLAR if i % 2 == 0 else H_CRATE, radius * math.cos(a), zc + radius * math.sin(a),
                      size, 3.0 if i % 2 == 0 else 1.4, size)


def layout_zigzag(room):
    # Long low walls from alternate sides: the way through weaves from gap to gap.
    rng, side = room.rng, mirror(room)
    z = SPAWN_Z + CLEAR_START + 2 + rng.uniform(0.0, 1.0)
    while z < room.length - CLEAR_EXIT - 2:
        width = 2 * room.hw - rng.uniform(5.0, 6.0)  # gaps wide enough to shoot through at an angle
        room.obstacle(H_LOW_WALL, side * (room.hw - width / 2), z, width, 1.6, 0.8)
        side = -side
        z += rng.uniform(6.0, 7.5)


def layout_twin_lanes(room):
    # A divider down the middle with one crossing, a few crates in each lane.
    rng, L = room.rng, room.length
    x = rng.uniform(-0.6, 0.6)
    z0, z1 = SPAWN_Z + CLEAR_START + 1.0, L - CLEAR_EXIT - 1.5
    crossing = rng.uniform(0.4, 0.6) * (z1 - z0) + z0
    for a, b in ((z0, crossing - 1.8), (crossing + 1.8, z1)):
        if b - a >= 2.0:
            room.obstacle(H_BLOCK, x, (a + b) / 2, 0.8, 2.0, b - a)
    for _ in range(8):
        lane = rng.choice([-1, 1])
        room.obstacle(H_CRATE, lane * rng.uniform(3.6, 5.0), rng.uniform(z0, z1), 1.4, 1.2, 1.4)


def layout_bunkers(room):
    # U-shaped cover, open towards the start: enemies hold them, the player flanks.
    rng, placed = room.rng, 0
    wanted = 2 + int(room.length > 32) + rng.randint(0, 1)
    for _ in range(40):
        if placed >= wanted:
            break
        x = rng.uniform(-room.hw + 2.6, room.hw - 2.6)
        z = rng.uniform(SPAWN_Z + CLEAR_START + 2, room.length - CLEAR_EXIT - 2.5)
        if room.group([(H_LOW_WALL, x, z + 1.0, 3.2, 1.6, 0.6),
                       (H_LOW_WALL, x - 1.3, z, 0.6, 1.6, 2.0), (H_LOW_WALL, x + 1.3, z, 0.6, 1.6, 2.0)]):
            placed += 1


def layout_forest(room):
    # Staggered pillars over the whole floor, a few left out.
    rng = room.rng
    step = rng.uniform(4.2, 5.0)
    z, row = SPAWN_Z + CLEAR_START + 0.5, 0
    while z < room.length - CLEAR_EXIT - 0.5:
        shift = 2.25 if row % 2 else 0.0
        for cx in (-4.5, 0.0, 4.5):
            x = cx + shift + rng.uniform(-0.5, 0.5)
            if abs(x) < room.hw - 1.0 and rng.random() > 0.25:
                room.obstacle(H_PILLAR, x, z + rng.uniform(-0.4, 0.4), 1.0, 3.0, 1.0)
        z += step
        row += 1


def layout_l_turn(room):
    # An L: a lane up one side, then the far end turns across the room to the gate.
    rng, L, side = room.rng, room.length, mirror(room)
    leg_end = L - rng.uniform(8.5, 9.5)
    inner = rng.uniform(-0.8, 0.2)  # the lane is 6.2 to 7.2 wide
    x0, x1 = sorted((side * inner, -side * (room.hw + 1.0)))
    room.mass(x0, -2.0, x1, leg_end)
    lane = side * (room.hw + inner) / 2  # middle of the lane
    room.spawn_x = lane
    room.exit_x = -side * rng.uniform(3.5, 4.5)
    z = SPAWN_Z + CLEAR_START + 2
    while z < leg_end - 3:
        room.obstacle(H_CRATE, lane + rng.uniform(-1.8, 1.8), z, 1.3, 1.2, 1.3)
        z += rng.uniform(6.5, 8.0)
    room.obstacle(H_LOW_WALL, rng.uniform(-1.5, 1.5), leg_end + 2.5, rng.uniform(2.5, 3.5), 1.6, 0.8)


def layout_side_chamber(room):
    # A corridor with a side chamber behind a door: the chest waits in there when the room has one.
    rng, L, side = room.rng, room.length, mirror(room)
    far = -2.0, L + 2.0
    outer = -side * 4.5  # the corridor runs from here to the divider
    divider = side * 1.5
    xa, xb = sorted((-side * (room.hw + 1.0), outer))
    room.mass(xa, far[0], xb, far[1])
    zc = rng.uniform(0.5, 0.62) * L
    depth = rng.uniform(4.5, 5.5)
    door = rng.uniform(1.5, 1.9)
    xa, xb = sorted((divider, side * (room.hw + 1.0)))
    room.mass(xa, far[0], xb, zc - depth)
    room.mass(xa, zc + depth, xb, far[1])
    xa, xb = sorted((divider, divider + side * 0.8))
    room.mass(xa, zc - depth, xb, zc - door)
    room.mass(xa, zc + door, xb, zc + depth)
    lane = (outer + divider) / 2
    room.spawn_x = room.exit_x = lane
    xa, xb = sorted((divider + side * 0.8, side * room.hw))
    room.chest_zone = (xa + 1.3, zc - depth + 1.3, xb - 1.3, zc + depth - 1.3)
    z = SPAWN_Z + CLEAR_START + 2
    while z < L - CLEAR_EXIT - 2:
        room.obstacle(H_CRATE, lane + rng.uniform(-1.2, 1.2), z, 1.2, 1.2, 1.2)
        z += rng.uniform(7.0, 9.0)


def layout_plaza(room):
    # Narrow ends opening onto a square in the middle, with cover in the square.
    rng, L = room.rng, room.length
    zc = L / 2 + rng.uniform(-1.5, 1.5)
    half = rng.uniform(5.0, 6.0)  # the square is 2 * half deep
    width, offset = rng.uniform(5.5, 7.0), rng.uniform(-1.2, 1.2)
    a, b = offset - width / 2, offset + width / 2
    for z0, z1 in ((-2.0, zc - half), (zc + half, L + 2.0)):
        room.mass(-room.hw - 1.0, z0, a, z1)
        room.mass(b, z0, room.hw + 1.0, z1)
    room.spawn_x = room.exit_x = offset
    room.obstacle(H_BLOCK, rng.uniform(-0.8, 0.8), zc, rng.uniform(1.6, 2.4), 2.0, rng.uniform(1.6, 2.4))
    for sx in (-1, 1):
        room.obstacle(H_LOW_WALL, sx * rng.uniform(4.2, 4.8), zc + sx * rng.uniform(1.5, 2.5), 0.8, 1.6, 2.4)


def layout_s_bend(room):
    # An S: a lane up one side, a crossing hall, a lane up the other side to the gate.
    rng, L, side = room.rng, room.length, mirror(room)
    split = rng.uniform(-0.6, 0.6)  # where the lanes meet across the room
    hall = L * rng.uniform(0.42, 0.52), rng.uniform(7.0, 8.5)  # middle and depth of the crossing
    z1, z2 = hall[0] - hall[1] / 2, hall[0] + hall[1] / 2
    x0, x1 = sorted((split, side * (room.hw + 1.0)))
    room.mass(x0, -2.0, x1, z1)
    x0, x1 = sorted((split, -side * (room.hw + 1.0)))
    room.mass(x0, z2, x1, L + 2.0)
    room.spawn_x = (split - side * room.hw) / 2  # middle of the first lane
    room.exit_x = (split + side * room.hw) / 2
    room.obstacle(H_BLOCK, rng.uniform(-1.0, 1.0), hall[0], rng.uniform(1.6, 2.2), 2.0, rng.uniform(1.4, 2.0))
    for lane_x, a, b in ((room.spawn_x, SPAWN_Z + CLEAR_START + 1, z1 - 2), (room.exit_x, z2 + 2, L - CLEAR_EXIT - 1)):
        z = a + rng.uniform(0.0, 1.5)
        while z < b:
            room.obstacle(H_BOX, lane_x + rng.uniform(-1.5, 1.5), z, 1.3, 1.4, 1.3)
            z += rng.uniform(6.0, 7.5)


def layout_gatehouse(room):
    # Thick walls across the room with one gate in each, crates between them.
    rng, L = room.rng, room.length
    walls = [L / 2] if L < 34 else [L / 3 + 1, 2 * L / 3]
    for zw in walls:
        zw += rng.uniform(-1.0, 1.0)
        gate, xg = rng.uniform(3.6, 4.6), rng.uniform(-3.0, 3.0)
        room.mass(-room.hw - 1.0, zw - 1.2, xg - gate / 2, zw + 1.2)
        room.mass(xg + gate / 2, zw - 1.2, room.hw + 1.0, zw + 1.2)
    for _ in range(int(room.length * 0.5)):
        s = rng.uniform(1.2, 1.8)
        room.obstacle(H_CRATE, rng.uniform(-room.hw + 1, room.hw - 1),
                      rng.uniform(SPAWN_Z + CLEAR_START, L - CLEAR_EXIT), s, 1.3, s, spacing=2.0)


# name -> (builder, whether a boss fits: the middle stays open round its place)
LAYOUTS = {
    "pillar_rows": (layout_pillar_rows, True),
    "side_cover": (layout_side_cover, False),
    "crate_scatter": (layout_crate_scatter, True),
    "center_block": (layout_center_block, False),
    "pillar_arena": (layout_pillar_arena, True),
    "ring_arena": (layout_ring_arena, True),
    "zigzag": (layout_zigzag, False),
    "twin_lanes": (layout_twin_lanes, False),
    "bunkers": (layout_bunkers, True),
    "forest": (layout_forest, True),
    "l_turn": (layout_l_turn, False),
    "side_chamber": (layout_side_chamber, False),
    "plaza": (layout_plaza, False),
    "s_bend": (layout_s_bend, False),
    "gatehouse": (layout_gatehouse, False),
}

# The tutorial's level: open corridors, so the guide line to the exit runs straight.
FIRST_LEVEL_LAYOUTS = ["pillar_rows", "side_cover"]
# Layouts that start the player in a lane half the room wide: never a level's first room, which
# opens the full width so a player can take their bearings before the shapes begin.
NARROW_START = ["l_turn", "side_chamber", "plaza", "s_bend"]


class LayoutPlanner:
    """Picks each campaign room's layout in play order: never one used by another room of the same
    level or by the level before (the last level of a world comes before the next world's first),
    the least used so far first, ties broken by a seeded draw."""

    def __init__(self):
        self.rng = random.Random(4242)
        self.uses = {name: 0 for name in LAYOUTS}
        self.level = None
        self.current = []
        self.previous = []

    def pick(self, world, level, room_index, is_boss_room):
        if self.level != (world, level):
            self.level = (world, level)
            self.previous, self.current = self.current, []
        names = FIRST_LEVEL_LAYOUTS if (world, level) == (0, 0) else LAYOUTS
        allowed = [n for n in names
                   if (LAYOUTS[n][1] or not is_boss_room) and not (room_index == 0 and n in NARROW_START)
                   and n not in self.current and n not in self.previous]
        if not allowed:
            raise RuntimeError(f"no layout left for world {world} level {level}")
        # Rooms without a boss leave the boss-friendly layouts for the boss rooms when they can.
        cost = lambda n: (self.uses[n] + (0.5 if LAYOUTS[n][1] and not is_boss_room else 0.0), self.rng.random())
        name = min(allowed, key=cost)
        self.uses[name] += 1
        self.current.append(name)
        return name


LAYOUT_PLAN = LayoutPlanner()
BOSS_CLEARANCE = 3.0  # no obstacle this close to where the boss stands


def build_layout(room, world, level, room_index, is_boss_room):
    """The room's shell and its planned layout; a boss room keeps the boss's place open."""
    room.shell()
    if is_boss_room:
        room.reserved.append((0.0, room.length * 0.7, BOSS_CLEARANCE))
    room.layout = LAYOUT_PLAN.pick(world, level, room_index, is_boss_room)
    LAYOUTS[room.layout][0](room)



def campaign_room(rng, world, level, room_index, rooms, is_boss_room, boss_kind, chest_kind):
    length = room_length(rng, world, level, rooms, is_boss_room, boss_kind is not None)
    room = Room(rng, length)
    build_layout(room, world, level, room_index, is_boss_room)
    room.decorate(6 + rng.randint(0, 4))
    pool = enemy_pool(world, level)
    if is_boss_room:
        taken = [(0.0, length * 0.7)]
        room.enemy(boss_kind, 0.0, length * 0.7)
        guards = [rng.choice(pool) for _ in range(boss_guards(world, level))]
        taken = room.place_enemies(guards, 0, taken)
    else:
        count = room_enemy_count(world, level, room_index, rooms)
        elites = room_elites(world, level, room_index, rooms)
        kinds = [rng.choice(pool) for _ in range(count)]
        taken = room.place_enemies(kinds, min(elites, count))
    if chest_kind:
        room.chest(chest_kind, taken)
    return room.data()


# --- tuning: who fights in each level and what it pays ------------------------------------------
# Kept apart from the room layouts so that balance and layout change independently. The enemies'
# hit points and damage grow with the level's enemy level; the player's grow with every upgrade it
# buys, so the enemy level follows what the coins of the levels before can buy.

# Kinds in the order they join the campaign: the sturdy Demo (ten times a Pistol's hit points per
# level) comes last.
POOL_ORDER = ["Pistol", "BatMelee", "Rifle", "Shotguner", "Sniper", "Cowboy", "Grenader", "Demo"]
ENEMY_LEVELS = {0: [1, 1, 1, 2, 3, 4, 4, 5, 6, 10], 1: [10, 11, 12, 12, 20, 15, 16, 14, 18, 28]}
REQUIRED_UPG = {0: [0, 1, 1, 2, 2, 3, 3, 4, 4, 5], 1: [5, 5, 5, 6, 6, 6, 6, 7, 7, 7]}
# Weapon cards: enough to unlock a new weapon (its stage-1 price in cards) every few levels.
CARDS = {
    0: {2: ("LavaLauncher", 15), 5: ("TeslaGun", 20), 7: ("Shotgun", 10)},
    1: {1: ("MinigunPro", 30), 3: ("ShotgunPro", 40), 6: ("LavaLauncherPro", 45), 8: ("TeslaPro", 60)},
}


def enemy_pool(world, level):
    return POOL_ORDER[: min(len(POOL_ORDER), 3 + level // 2 + world * 2)]


def room_enemy_count(world, level, room_index, rooms):
    # More per room with every level, more again in the second world and in a level's last room;
    # a short level (two rooms) fills them a little more, a long one (four) of the second world a
    # little less.
    short = 2 if rooms == 2 and (world or level) else 0
    long = 1 if rooms == 4 and world else 0
    before_boss = BOSS_LEVEL_EXTRA[(world, level)][room_index] if (world, level) in BOSS_LEVEL_EXTRA else 0
    return 2 + level // 2 + 3 * world + short - long + before_boss + (1 if room_index == rooms - 1 else 0)


# Enemies added to the rooms before a boss's (world, level -> one count per room): a boss level
# lasts longer on the way to the boss, where a death costs less than beside the boss, and those
# kills drop heals. The room right before 1-10's boss holds fewer: its grenaders and snipers among
# the crates killed most players there, before they had even seen the boss.
BOSS_LEVEL_EXTRA = {(0, 4): [2, 2], (0, 9): [4, -2], (1, 4): [2, 2], (1, 9): [2, 2]}

# Room lengths (first, last, both included). A level of two rooms walks longer ones, so it lasts
# like a level of three without crowding its rooms; so do the rooms on the way to a boss. The first
# level's rooms are the longest: its first room is the tutorial's, and the two enemies it teaches
# with stay two.
FIRST_LEVEL_ROOMS = (44, 45)
SHORT_LEVEL_ROOMS = (38, 45)
BOSS_LEVEL_ROOMS = (34, 45)


def room_length(rng, world, level, rooms, is_boss_room, boss_level):
    if is_boss_room:
        return 40 + rng.randint(0, 5)  # room to circle the boss
    if (world, level) == (0, 0):
        return rng.randint(*FIRST_LEVEL_ROOMS)
    if rooms == 2:
        return rng.randint(*SHORT_LEVEL_ROOMS)
    if boss_level:
        return rng.randint(*BOSS_LEVEL_ROOMS)
    return rng.randint(25, 42)


def room_elites(world, level, room_index, rooms):
    return (1 if level >= 3 and room_index == rooms - 1 else 0) + (1 if world and level >= 6 else 0)


# Guards beside each boss (world -> level -> count): the boss never stands alone, and a short boss
# fight is lengthened by its guards rather than by a stronger boss.
BOSS_GUARDS = {0: {4: 4, 9: 6}, 1: {4: 8, 9: 8}}


def boss_guards(world, level):
    return BOSS_GUARDS[world][level]


def level_tuning(world, level, boss):
    number = world * 10 + level  # 0-based position in the campaign
    return {
        "xpAmount": 40 + number * 15 + (60 if boss else 0),
        "requiredUpg": REQUIRED_UPG[world][level],
        "enemiesLevel": ENEMY_LEVELS[world][level],
        "healSpawnPercent": 0.5 if world == 0 else 0.35,
        "coins": 120 + number * 45 + (150 if boss else 0),
    }


BOSSES = {0: {4: "BossBomber", 9: "BossSniper"}, 1: {4: "BossSniper", 9: "BossBomber"}}


def campaign_world(world, key, world_type):
    levels = []
    for level in range(10):
        rng = random.Random(1000 * (world + 1) + level)
        boss = BOSSES[world].get(level)
        rooms = 2 + (level + world) % 3 if not boss else 3
        if level == 0 and world == 0:
            rooms = 2
        number = world * 10 + level  # 0-based position in the campaign
        room_list = []
        for r in range(rooms):
            last = r == rooms - 1
            chest = None
            if not last and r == rooms // 2 and (level % 2 == 1 or boss):
                chest = "Standart"
            if boss and r == rooms - 2:
                chest = "Rewarded" if level == 9 else "Standart"
            room_list.append(campaign_room(rng, world, level, r, rooms, boss is not None and last, boss, chest))
        tuning = level_tuning(world, level, boss is not None)
        drops = [{"dropType": "Currency", "currencyType": "Coin", "amount": tuning["coins"]}]
        if level in CARDS[world]:
            card, amount = CARDS[world][level]
            drops.append({"dropType": "WeaponCard", "cardType": card, "amount": amount})
        levels.append({
            "type": "Boss" if boss else "Default",
            "xpAmount": tuning["xpAmount"],
            "requiredUpg": tuning["requiredUpg"],
            "enemiesLevel": tuning["enemiesLevel"],
            "hasCharacterSuggestion": level in (3, 8),
            "healSpawnPercent": tuning["healSpawnPercent"],
            "dropData": drops,
            "rooms": room_list,
        })
        if level == 0 and world == 0:
            # The first level teaches fighting and leaving a room.
            levels[-1]["specialBehaviours"] = [{"type": "TutorialLevelSpecialBehaviour", "tutorialId": "FirstLevel"}]
    return {
        "previewSprite": f"world_{world + 1:02d}",
        "worldType": world_type,
        "pedestalTemplate": "Pedestal_Player",
        "items": world_items(key),
        "levels": levels,
    }


# The endless arena: one wide, closed room where waves of 50 come at anchor slots spread over the
# whole floor, so a wave stands around the player instead of in one heap.
ARENA_LENGTH = 44
ARENA_HALF_WIDTH = 12.0
ARENA_SPAWN_CLEAR = 9.0   # no anchor this close to the player's start
ARENA_EXIT_CLEAR = 3.0    # nor on the exit gate
ARENA_ANCHOR_MARGIN = 1.1  # anchors keep this far from walls and cover (an enemy is about 1 wide)
ARENA_ANCHOR_SPACING = 2.2
ARENA_COLUMNS, ARENA_ROWS = 6, 10  # one anchor tried per cell of this grid
BACK_WALL = (-8.0, 0.0, 8.0, 1.0)  # footprint of the level's back wall at the spawn point

# Cover: pillars round the middle, low walls and crates in each quarter. Every gap between two
# pieces, or between a piece and a wall, is at least 2.3 wide: more than two enemies abreast.
ARENA_COVER = [
    (H_PILLAR, 0.0, 18.5, 1.4, 3.0, 1.4), (H_PILLAR, -4.5, 24.0, 1.4, 3.0, 1.4),
    (H_PILLAR, 4.5, 24.0, 1.4, 3.0, 1.4), (H_PILLAR, 0.0, 29.5, 1.4, 3.0, 1.4),
    (H_LOW_WALL, -7.0, 12.5, 5.0, 1.6, 0.8), (H_LOW_WALL, 7.0, 12.5, 5.0, 1.6, 0.8),
    (H_LOW_WALL, -7.0, 35.5, 5.0, 1.6, 0.8), (H_LOW_WALL, 7.0, 35.5, 5.0, 1.6, 0.8),
    (H_BOX, -8.5, 24.0, 2.0, 1.6, 2.0), (H_CRATE, 8.5, 24.0, 2.0, 1.4, 2.0),
    (H_CRATE, -3.5, 8.0, 1.6, 1.4, 1.6), (H_BOX, 0.0, 37.5, 1.6, 1.6, 1.6),
    (H_LOW_WALL, -3.5, 31.0, 0.8, 1.6, 3.0), (H_LOW_WALL, 3.5, 17.0, 0.8, 1.6, 3.0),
]

# The kinds a wave picks from, each sample as likely as the next: every regular kind, the common
# ones twice, and a few elites. No bosses.
ARENA_SAMPLES = [("Pistol", False), ("Pistol", False), ("BatMelee", False), ("BatMelee", False),
                 ("Rifle", False), ("Rifle", False), ("Shotguner", False), ("Demo", False), ("Cowboy", False),
                 ("Grenader", False), ("Sniper", False), ("Rifle", True), ("BatMelee", True), ("Shotguner", True)]


def arena_path(room, x, z):
    """Two patrol points either side of an anchor, so the enemy still starts on it; none when the
    walk would cross cover or leave the floor."""
    for _ in range(6):
        d = room.rng.uniform(1.5, 3.0)
        dx, dz = (d, 0.0) if room.rng.random() < 0.5 else (0.0, d)
        steps = 8
        line = [(x + dx * (2 * i / steps - 1), z + dz * (2 * i / steps - 1)) for i in range(steps + 1)]
        if all(room.free(px, pz, 0.9) and math.hypot(px, pz - SPAWN_Z) >= ARENA_SPAWN_CLEAR - 1.0
               for px, pz in line):
            return [vec(x - dx, 0, z - dz), vec(x + dx, 0, z + dz)]
    return None


def endless_world():
    rng = random.Random(7777)
    L = ARENA_LENGTH
    room = Room(rng, L, ARENA_HALF_WIDTH)
    room.shell(closed_start=True)
    room.layout = "endless_arena"
    room.blocked.append(BACK_WALL)
    for cover in ARENA_COVER:
        if not room.obstacle(*cover):
            raise RuntimeError(f"arena cover {cover} overlaps other cover")
    room.decorate(14)
    exit_z = L - EXIT_MARGIN
    anchors = []
    cell_w = 2 * (ARENA_HALF_WIDTH - ARENA_ANCHOR_MARGIN) / ARENA_COLUMNS
    cell_h = (L - 2 * ARENA_ANCHOR_MARGIN) / ARENA_ROWS
    for row in range(ARENA_ROWS):
        for col in range(ARENA_COLUMNS):
            x0 = -ARENA_HALF_WIDTH + ARENA_ANCHOR_MARGIN + col * cell_w
            z0 = ARENA_ANCHOR_MARGIN + row * cell_h
            for _ in range(30):
                x, z = rng.uniform(x0, x0 + cell_w), rng.uniform(z0, z0 + cell_h)
                if (room.free(x, z, ARENA_ANCHOR_MARGIN)
                        and math.hypot(x, z - SPAWN_Z) >= ARENA_SPAWN_CLEAR
                        and math.hypot(x, z - exit_z) >= ARENA_EXIT_CLEAR
                        and all(math.hypot(x - ax, z - az) >= ARENA_ANCHOR_SPACING for ax, az in anchors)):
                    anchors.append((x, z))
                    break
    for x, z in anchors:
        slot = {"EnemyType": "Pistol", "Position": vec(x, 0, z), "Rotation": [0, 180, 0]}
        if rng.random() < 0.4:
            path = arena_path(room, x, z)
            if path:
                slot["PathPoints"] = path
        slot["Usage"] = "AnchorPoint"
        room.enemies.append(slot)
    for i, (kind, elite) in enumerate(ARENA_SAMPLES):
        # Samples: only kind, scale and elite flag are copied; they stand at anchors for the editor.
        x, z = anchors[(i * 7) % len(anchors)]
        room.enemy(kind, x, z, elite=elite, usage="Copy")
    level = {
        "type": "Default",
        "xpAmount": 0,
        "requiredUpg": 10,
        "enemiesLevel": 1,
        "healSpawnPercent": 0.3,
        "rooms": [room.data()],
    }
    return {
        "previewSprite": "world_endless",
        "worldType": "World_WuJin",
        "pedestalTemplate": "Pedestal_Player",
        "items": world_items("WJ"),
        "levels": [level],
    }


HEADER = "// Generated by tools/generate_levels.py (deterministic). Designers may edit it by hand;\n" \
         "// content_check validates it either way. Re-running the script overwrites hand edits.\n"


def write(path, document):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(HEADER)
        text = json.dumps(document, indent=1, ensure_ascii=False)
        # Number triples and short lists on one line: rooms stay readable in a diff.
        text = re.sub(r"\[\s*(-?[\d.]+(?:,\s*-?[\d.]+)*)\s*\]",
                      lambda m: "[" + ", ".join(re.split(r",\s*", m.group(1))) + "]", text)
        text = re.sub(r"\{\n\s*(\"[^{}]{0,240}?)\n\s*\}",
                      lambda m: "{" + re.sub(r"\n\s*", " ", m.group(1)) + "}", text)
        f.write(text)
        f.write("\n")


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
    write(os.path.join(root, "Levels", "World_01.json"), campaign_world(0, "W1", "World_01"))
    write(os.path.join(root, "Levels", "World_02.json"), campaign_world(1, "W2", "World_02"))
    write(os.path.join(root, "Levels", "World_WuJin.json"), endless_world())
    write(os.path.join(root, "Levels", "LevelsDatabase.json"), {
        "worlds": ["Levels/World_01.json", "Levels/World_02.json"],
        "wuJinWorlds": ["Levels/World_WuJin.json"],
    })
    write(os.path.join(root, "Templates", "Scenery.json"), {"templates": scenery_templates()})


if __name__ == "__main__":
    main()
