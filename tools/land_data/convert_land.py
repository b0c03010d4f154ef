#!/usr/bin/env python3
"""Converts a world-atlas land TopoJSON file into Orvalen's land resource.

    npm pack world-atlas@2.0.2 && tar xzf world-atlas-2.0.2.tgz
    tools/land_data/convert_land.py package/land-110m.json resources/land-110m.bin

The output is little-endian: the magic "OLND", a u16 format version (1), a
u16 of zero, a u32 ring count, then each ring as a u32 point count followed by
its points, each an i16 longitude and an i16 latitude in hundredths of a
degree. A ring's closing point (equal to its first) is left out; outer rings
and holes are mixed, since the map fills them with the even-odd rule.
"""
import json
import struct
import sys

MAGIC = b"OLND"
VERSION = 1


def decode_arcs(topology):
    """The arcs in degrees: TopoJSON stores them quantised and delta-coded."""
    (sx, sy), (tx, ty) = topology["transform"]["scale"], topology["transform"]["translate"]
    arcs = []
    for arc in topology["arcs"]:
        x = y = 0
        points = []
        for dx, dy in arc:
            x += dx
            y += dy
            points.append((x * sx + tx, y * sy + ty))
        arcs.append(points)
    return arcs


def ring_points(arcs, indices):
    """One ring from its arc indices; ~i is arc i reversed. Consecutive arcs
    share their joining point, which is kept once."""
    points = []
    for index in indices:
        arc = arcs[index] if index >= 0 else list(reversed(arcs[~index]))
        points.extend(arc if not points else arc[1:])
    return points


def polygons(geometry):
    if geometry["type"] == "Polygon":
        yield geometry["arcs"]
    elif geometry["type"] == "MultiPolygon":
        yield from geometry["arcs"]
    elif geometry["type"] == "GeometryCollection":
        for child in geometry["geometries"]:
            yield from polygons(child)


def centi(value):
    return int(round(value * 100))


def main(source, target):
    with open(source, encoding="utf-8") as f:
        topology = json.load(f)
    arcs = decode_arcs(topology)
    rings = []
    for polygon in polygons(topology["objects"]["land"]):
        for indices in polygon:
            ring = []
            for lon, lat in ring_points(arcs, indices):
                p = (centi(lon), centi(lat))
                if not ring or ring[-1] != p:
                    ring.append(p)
            if len(ring) > 1 and ring[0] == ring[-1]:
                ring.pop()
            if len(ring) >= 3:
                rings.append(ring)
    out = bytearray(MAGIC + struct.pack("<HHI", VERSION, 0, len(rings)))
    for ring in rings:
        out += struct.pack("<I", len(ring))
        for lon, lat in ring:
            out += struct.pack("<hh", lon, lat)
    with open(target, "wb") as f:
        f.write(out)
    print(f"{len(rings)} rings, {sum(map(len, rings))} points, {len(out)} bytes", file=sys.stderr)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: convert_land.py LAND.json OUTPUT.bin")
    main(sys.argv[1], sys.argv[2])
