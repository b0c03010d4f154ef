#!/usr/bin/python3
"""orvalen-cli track and passes against outside references.

Satellites against Skyfield (the same orbit model, its own frames, stations
and event search): azimuth and elevation within 0.01 degree, range within
10 m, pass start and end within 2 s. The Moon against PyEphem (no
refraction): azimuth and elevation within 0.05 degree, rise and set within a
minute. Usage: sky_reference_test.py ORVALEN_CLI SCRATCH_FOLDER
"""
import json
import math
import os
import subprocess
import sys
from datetime import datetime, timedelta, timezone

import ephem
from skyfield.api import EarthSatellite, load, wgs84

CLI = sys.argv[1]
SCRATCH = sys.argv[2]

# Element sets of the published verification set (checksums that match),
# named here: near-Earth at several inclinations, a half-day one, a
# geostationary one.
SETS = {
    "DELTA DEB": ("1 06251U 62025E   06176.82412014  .00008885  00000-0  12808-3 0  3985",
                  "2 06251  58.0579  54.0425 0030035 139.1568 221.1854 15.56387291  6774"),
    "SUNSYNC": ("1 28057U 03049A   06177.78615833  .00000060  00000-0  35940-4 0  1836",
                "2 28057  98.4283 247.6961 0000884  88.1964 271.9322 14.35478080140550"),
    "NAVSTAR": ("1 28129U 03058A   06175.57071136 -.00000104  00000-0  10000-3 0   459",
                "2 28129  54.7298 324.8098 0048506 266.2640  93.1663  2.00562768 18443"),
    "GEO": ("1 24208U 96044A   06177.04061740 -.00000094  00000-0  10000-3 0  1600",
            "2 24208   3.8536  80.0121 0026640 311.0977  48.3000  1.00778054 36119"),
}

# name, D:M:S form for the command line, latitude, longitude, height (m).
STATIONS = [
    ("Paris", "48:51:24N,2:21:8E", 48 + 51 / 60 + 24 / 3600, 2 + 21 / 60 + 8 / 3600, 35),
    ("Longyearbyen", "78:13:0N,15:38:0E", 78 + 13 / 60, 15 + 38 / 60, 500),
    ("Sydney", "33:52:0S,151:12:30E", -(33 + 52 / 60), 151 + 12 / 60 + 30 / 3600, 0),
    ("Quito", "0:10:0S,78:30:0O", -(10 / 60), -(78.5), 2850),
]

START = datetime(2006, 6, 27, 0, 0, 0, tzinfo=timezone.utc)
TIMES = [START + timedelta(minutes=m) for m in (0, 137, 611, 1303)]

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


def cli(*args):
    out = subprocess.run([CLI, *args], check=True, capture_output=True, text=True).stdout
    return [json.loads(line) for line in out.splitlines() if line.strip()]


def iso(t):
    return t.strftime("%Y-%m-%dT%H:%M:%SZ")


def angle_diff(a, b):
    return abs((a - b + 180.0) % 360.0 - 180.0)


builtin = load.timescale(builtin=True)


def ut1_is_utc(t):
    """A timescale whose UT1 is UTC at t, as the program takes it."""
    s = builtin.utc(t.year, t.month, t.day, t.hour, t.minute, t.second)
    return load.timescale(delta_t=float(s.delta_t + s.dut1))


def refine(sat, topos, ts, guess, min_el, rising):
    def above(when):
        t = ts.utc(when.year, when.month, when.day, when.hour, when.minute,
                   when.second + when.microsecond / 1e6)
        return (sat - topos).at(t).altaz()[0].degrees >= min_el
    lo, hi = guess - timedelta(seconds=30), guess + timedelta(seconds=30)
    if above(lo) == above(hi):
        return guess
    while hi - lo > timedelta(milliseconds=1):
        mid = lo + (hi - lo) / 2
        if above(mid) == rising:
            hi = mid
        else:
            lo = mid
    return hi


tle = os.path.join(SCRATCH, "sky_reference.tle")
with open(tle, "w") as f:
    for name, (l1, l2) in SETS.items():
        f.write(f"{name}\n{l1}\n{l2}\n")

worst = {"angle": 0.0, "range": 0.0, "rate": 0.0, "edge": 0.0}
for name, (l1, l2) in SETS.items():
    for sname, dms, lat, lon, h in STATIONS:
        topos = wgs84.latlon(lat, lon, elevation_m=h)
        for when in TIMES:
            ts = ut1_is_utc(when)
            sat = EarthSatellite(l1, l2, name, ts)
            t = ts.utc(when.year, when.month, when.day, when.hour, when.minute, when.second)
            rel = (sat - topos).at(t)
            alt, az, dist = rel.altaz()
            rate = rel.frame_latlon_and_rates(topos)[5].km_per_s
            (got,) = cli("track", name, "--from", dms, "--height", str(h), "--at", iso(when),
                         "--tle", tle)
            what = f"{name} from {sname} at {iso(when)}"
            da = angle_diff(got["azimuth"], az.degrees) * math.cos(math.radians(alt.degrees))
            de = abs(got["elevation"] - alt.degrees)
            worst["angle"] = max(worst["angle"], da, de)
            worst["range"] = max(worst["range"], abs(got["range_km"] - dist.km))
            worst["rate"] = max(worst["rate"], abs(got["range_rate_km_s"] - rate))
            check(da <= 0.01 and de <= 0.01,
                  f"{what}: az {got['azimuth']} el {got['elevation']} "
                  f"against {az.degrees:.4f} {alt.degrees:.4f}")
            check(abs(got["range_km"] - dist.km) <= 0.01, f"{what}: range {got['range_km']} "
                  f"against {dist.km:.3f}")
            check(abs(got["range_rate_km_s"] - rate) <= 1e-4,
                  f"{what}: range rate {got['range_rate_km_s']} against {rate:.6f}")

# Passes of the low satellites over a day, above 0 and above 10 degrees.
passes_checked = 0
for name in ("DELTA DEB", "SUNSYNC"):
    l1, l2 = SETS[name]
    for sname, dms, lat, lon, h in STATIONS:
        for min_el in (0, 10):
            ts = ut1_is_utc(START)
            sat = EarthSatellite(l1, l2, name, ts)
            topos = wgs84.latlon(lat, lon, elevation_m=h)
            t0 = ts.utc(START.year, START.month, START.day)
            t1 = ts.utc(START.year, START.month, START.day + 1)
            times, events = sat.find_events(topos, t0, t1, altitude_degrees=min_el)
            ref = []
            for t, e in zip(times, events):
                if e == 0:
                    ref.append([t.utc_datetime(), None])
                elif e == 2 and ref and ref[-1][1] is None:
                    ref[-1][1] = t.utc_datetime()
            ref = [p for p in ref if p[1] is not None]
            # find_events places an edge within some seconds; Skyfield's own
            # elevation, bisected to a millisecond about it, places it exactly.
            ref = [[refine(sat, topos, ts, r, min_el, True), refine(sat, topos, ts, s, min_el, False)]
                   for r, s in ref]
            got = cli("passes", name, "--from", dms, "--height", str(h), "--at", iso(START),
                      "--hours", "24", "--min-elevation", str(min_el), "--tle", tle)
            got = [p for p in got if not p["starts_before"] and not p["ends_after"]]
            what = f"{name} from {sname} above {min_el}"
            check(len(got) == len(ref), f"{what}: {len(got)} passes against {len(ref)}")
            for (rise, set_), p in zip(ref, got):
                for label, mine, theirs in (("start", p["start"]["at"], rise),
                                            ("end", p["end"]["at"], set_)):
                    mine_t = datetime.strptime(mine, "%Y-%m-%dT%H:%M:%SZ").replace(
                        tzinfo=timezone.utc)
                    dt = abs((mine_t - theirs).total_seconds())
                    worst["edge"] = max(worst["edge"], dt)
                    check(dt <= 2.0, f"{what}: {label} {mine} against {theirs}")
                passes_checked += 1
check(passes_checked >= 20, f"only {passes_checked} passes compared")

# The same passes as rotators fly them: a pass through the north does not fit
# a one-turn rotator, is flown flipped on one whose elevation reaches 180 and
# on the far side of the overlap of a 450-degree one.
common = ["--from", "48:51:24N,2:21:8E", "--at", iso(START), "--hours", "48", "--tle", tle]
one_turn = cli("passes", "DELTA DEB", *common, "--azimuth-range", "0:360")
over_top = cli("passes", "DELTA DEB", *common, "--azimuth-range", "0:360", "--elevation-max", "180")
overlap = cli("passes", "DELTA DEB", *common, "--azimuth-range", "0:450")
check(len(one_turn) == len(over_top) == len(overlap), "rotator forms give other passes")
north = [i for i, p in enumerate(one_turn) if not p["fits"]]
check(len(north) >= 1, "no pass through the north in two days")
for i in north:
    flipped = over_top[i]
    check(flipped["fits"] and flipped["flipped"], f"pass {i} not flown flipped: {flipped}")
    check(all(flipped[k]["elevation"] >= 90 for k in ("start", "highest", "end")),
          f"pass {i} flipped below the vertical: {flipped}")
    shifted = overlap[i]
    check(not shifted["flipped"], f"pass {i} flipped on an azimuth-only rotator: {shifted}")
    if shifted["fits"]:
        check(shifted["end"]["azimuth"] > 360 or shifted["start"]["azimuth"] > 360,
              f"pass {i} not on the far side of the overlap: {shifted}")
# 90 degrees of overlap hold a pass through the north that turns less than that
# beyond it, not one that turns more.
check(any(overlap[i]["fits"] for i in north), "no pass through the north fits the overlap")
for i, p in enumerate(one_turn):
    if p["fits"]:
        check(not over_top[i]["flipped"], f"pass {i} flipped though it fits: {over_top[i]}")

# The Moon against PyEphem, refraction off.
moon_worst = {"angle": 0.0, "edge": 0.0}
for sname, dms, lat, lon, h in STATIONS:
    for when in TIMES + [datetime(2027, 1, 4, 18, 30, 0, tzinfo=timezone.utc)]:
        obs = ephem.Observer()
        obs.lat, obs.lon, obs.elevation = str(lat), str(lon), h
        obs.pressure = 0
        obs.date = when.strftime("%Y/%m/%d %H:%M:%S")
        m = ephem.Moon(obs)
        (got,) = cli("track", "moon", "--from", dms, "--height", str(h), "--at", iso(when))
        alt, az = math.degrees(m.alt), math.degrees(m.az)
        da = angle_diff(got["azimuth"], az) * math.cos(math.radians(alt))
        de = abs(got["elevation"] - alt)
        moon_worst["angle"] = max(moon_worst["angle"], da, de)
        what = f"Moon from {sname} at {iso(when)}"
        check(da <= 0.05 and de <= 0.05,
              f"{what}: az {got['azimuth']} el {got['elevation']} against {az:.4f} {alt:.4f}")
        check(abs(got["range_km"] - m.earth_distance * ephem.meters_per_au / 1000) < 7000,
              f"{what}: range {got['range_km']}")
        for key, fn in (("rise", obs.next_rising), ("set", obs.next_setting)):
            try:
                ref = fn(ephem.Moon(), use_center=True).datetime().replace(tzinfo=timezone.utc)
            except (ephem.AlwaysUpError, ephem.NeverUpError):
                ref = None
            if ref is not None and ref - when > timedelta(days=2):
                ref = None
            mine = got[key]
            if ref is None or mine is None:
                check(ref is None and mine is None, f"{what}: {key} {mine} against {ref}")
                continue
            mine_t = datetime.strptime(mine, "%Y-%m-%dT%H:%M:%SZ").replace(tzinfo=timezone.utc)
            dt = abs((mine_t - ref).total_seconds())
            moon_worst["edge"] = max(moon_worst["edge"], dt)
            check(dt <= 60, f"{what}: {key} {mine} against {ref}")

print(f"satellites: worst angle {worst['angle']:.5f} deg, range {worst['range']:.5f} km, "
      f"range rate {worst['rate']:.2e} km/s, pass edge {worst['edge']:.1f} s over "
      f"{passes_checked} passes; Moon: worst angle {moon_worst['angle']:.4f} deg, "
      f"rise/set {moon_worst['edge']:.0f} s")
for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
