#!/usr/bin/python3
"""The fixes orvalen-cli nmea decodes from the recorded logs against those of
gpsd's own decoder (gpsdecode, from gpsd-clients) on the same RMC sentences:
the same sentences accepted, the same position to within the half second of
arc our whole seconds allow, a course where gpsd has a track and none where it
has not, the same speed.

against_gpsdecode.py ORVALEN_CLI LOG...
"""
import json
import subprocess
import sys

# Our decimal degrees come from whole seconds, rounded to five decimals.
POSITION_SLACK = 0.5 / 3600 + 0.000006
# Our km/h carry one decimal; gpsd's m/s three.
SPEED_SLACK = 0.05 + 0.0005 * 3.6 + 1e-9


def gpsd_fixes(rmc_lines):
    out = subprocess.run(["gpsdecode"], input=rmc_lines, capture_output=True, check=True).stdout
    fixes = []
    for line in out.decode().splitlines():
        report = json.loads(line)
        if report.get("class") == "TPV" and report.get("mode", 0) >= 2:
            fixes.append(report)
    return fixes


def our_fixes(cli, path):
    out = subprocess.run([cli, "nmea", path, "--min-speed", "0"], capture_output=True,
                         check=True).stdout
    return [json.loads(line) for line in out.decode().splitlines()]


def signed(axis):
    return -axis["decimal"] if axis["hemi"] in ("S", "O") else axis["decimal"]


def same(ours, theirs):
    if abs(signed(ours["lat"]) - theirs["lat"]) > POSITION_SLACK:
        return "latitude"
    if abs(signed(ours["lon"]) - theirs["lon"]) > POSITION_SLACK:
        return "longitude"
    if ("track" in theirs) == bool(ours.get("held")):
        return "course present"
    if "track" in theirs and int(theirs["track"] + 0.5) != ours["heading"]:
        return "course"
    # gpsd reports an empty speed field as 0; we report it as missing.
    speed = ours["speed"] if ours["speed"] is not None else 0.0
    if "speed" not in theirs or abs(theirs["speed"] * 3.6 - speed) > SPEED_SLACK:
        return "speed"
    return None


def check(cli, path):
    with open(path, "rb") as log:
        rmc = b"".join(line for line in log if line[3:6] == b"RMC")
    theirs = gpsd_fixes(rmc)
    ours = our_fixes(cli, path)
    # gpsd reports a fix once it has seen the sentence before it: its first
    # accepted sentence gives no report.
    if len(ours) != len(theirs) + 1:
        return "%s: %d fixes, gpsdecode %d (+1)" % (path, len(ours), len(theirs))
    for i, (o, t) in enumerate(zip(ours[1:], theirs)):
        what = same(o, t)
        if what:
            return "%s: fix %d differs in %s: %s / %s" % (path, i + 1, what, o, t)
    print("%s: %d fixes agree with gpsdecode" % (path, len(theirs)))
    return None


def main():
    cli, logs = sys.argv[1], sys.argv[2:]
    failures = [f for f in (check(cli, path) for path in logs) if f]
    for f in failures:
        print(f)
    return 1 if failures else 0


sys.exit(main())
