#!/usr/bin/python3
"""The Sun's elevation by PyEphem (Debian's python3-ephem) on a grid of the
globe at a moment: the outside reference for the grey line on the map card.
Prints "LAT LON ELEVATION" (degrees, no refraction) for the points that lie
between 1 and 5 degrees of elevation from the rise and set depth (-0.833) or
from the end of civil twilight (-6), so that each is clearly on one side.

pyephem_elevations.py YYYY-MM-DDTHH:MM:SSZ
"""
import math
import sys

import ephem

EDGES = (-0.833, -6.0)


def main():
    moment = ephem.Date(sys.argv[1].replace("-", "/").replace("T", " ").rstrip("Z"))
    sun = ephem.Sun()
    o = ephem.Observer()
    o.pressure = 0
    o.elevation = 0
    o.date = moment
    for lat in range(-85, 90, 5):
        for lon in range(-180, 180, 5):
            o.lat = str(lat)
            o.lon = str(lon)
            sun.compute(o)
            alt = math.degrees(sun.alt)
            if all(abs(alt - e) >= 1 for e in EDGES) and any(abs(alt - e) <= 5 for e in EDGES):
                print(lat, lon, "%.3f" % alt)


if __name__ == "__main__":
    main()
