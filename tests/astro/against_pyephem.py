#!/usr/bin/python3
"""orvalen-cli sun against PyEphem (Debian's python3-ephem), an astronomy
library from outside the project, on a table of places and dates: every rise,
set, dawn and dusk within a minute of PyEphem's, polar day and night named as
PyEphem finds them, and the Sun's azimuth and elevation at a moment.

PyEphem is set up as almanacs count: no refraction of its own (pressure 0)
and the Sun's centre 50' below the horizon for rise and set (34' of
refraction and 16' of semi-diameter), 6, 12 and 18 degrees for the twilights.

against_pyephem.py ORVALEN_CLI
"""
import datetime
import json
import math
import subprocess
import sys

import ephem

SLACK_SECONDS = 60
SLACK_DEGREES = 0.05

# name, latitude, longitude (degrees, north and east positive), UTC date, a
# moment of that date for the direction.
PLACES = [
    ("equator, March equinox", 0.0, 0.0, "2027-03-20", "09:30"),
    ("equator, June solstice", 0.0, 30.0, "2027-06-21", "12:00"),
    ("60 N, June solstice", 60.0, 25.0, "2027-06-21", "10:00"),
    ("60 N, December solstice", 60.0, 25.0, "2027-12-21", "10:00"),
    ("60 S, June solstice", -60.0, -45.0, "2027-06-21", "15:00"),
    ("60 S, December solstice", -60.0, -45.0, "2027-12-21", "15:00"),
    ("70 N, June solstice: polar day", 70.0, 20.0, "2027-06-21", "23:00"),
    ("70 N, December solstice: polar night", 70.0, 20.0, "2027-12-21", "11:00"),
    ("70 S, June solstice: polar night", -70.0, 0.0, "2027-06-21", "12:00"),
    ("70 S, December solstice: polar day", -70.0, 0.0, "2027-12-21", "00:00"),
    ("68 N, September equinox", 68.0, 33.0, "2027-09-23", "08:00"),
    ("80 N, March equinox", 80.0, -60.0, "2027-03-20", "16:00"),
    ("80 S, September equinox", -80.0, 120.0, "2027-09-23", "04:00"),
    ("date line, east side", -17.75, 179.9, "2027-01-15", "22:00"),
    ("date line, west side", -17.75, -179.9, "2027-01-15", "22:00"),
    ("date line, 65 N", 65.0, -179.99, "2027-05-01", "06:00"),
    ("sunset after midnight UTC: California", 34.05, -118.25, "2027-06-21", "03:00"),
    ("sunset after midnight UTC: Hawaii", 21.3, -157.85, "2027-11-05", "20:00"),
    ("sunrise before midnight UTC: New Zealand", -41.3, 174.8, "2027-12-21", "18:00"),
]

# Our key pairs and the depth of the Sun's centre below the horizon.
EVENTS = [
    ("sunrise", "sunset", "-0:50"),
    ("civil_dawn", "civil_dusk", "-6"),
    ("nautical_dawn", "nautical_dusk", "-12"),
    ("astronomical_dawn", "astronomical_dusk", "-18"),
]


def dms(value, positive, negative):
    seconds = round(abs(value) * 3600)
    return "%d:%d:%d%s" % (seconds // 3600, seconds // 60 % 60, seconds % 60,
                           positive if value >= 0 else negative)


def whole_seconds(value):
    """The position as our D:M:S argument carries it."""
    return math.copysign(round(abs(value) * 3600) / 3600, value)


def observer(lat, lon, horizon):
    o = ephem.Observer()
    o.lat = str(whole_seconds(lat))
    o.lon = str(whole_seconds(lon))
    o.elevation = 0
    o.pressure = 0
    o.horizon = horizon
    return o


def to_datetime(value):
    return ephem.Date(value).datetime().replace(tzinfo=datetime.timezone.utc)


def first_in_day(lat, lon, horizon, day, rising):
    """PyEphem's first rising or setting in [day, day + 1), None when there
    is none, or the string "always" or "never" when the Sun stays up or down."""
    o = observer(lat, lon, horizon)
    o.date = ephem.Date(day)
    try:
        when = (o.next_rising if rising else o.next_setting)(ephem.Sun(), use_center=True)
    except ephem.AlwaysUpError:
        return "always"
    except ephem.NeverUpError:
        return "never"
    when = to_datetime(when)
    return when if when < day + datetime.timedelta(days=1) else None


def ours(cli, lat, lon, date, moment):
    station = dms(lat, "N", "S") + "," + dms(lon, "E", "O")
    out = subprocess.run([cli, "sun", station, "--date", date, "--at", date + "T" + moment + ":00Z"],
                         capture_output=True, check=True, text=True).stdout
    return json.loads(out)


def parse(text):
    return datetime.datetime.strptime(text, "%Y-%m-%dT%H:%M:%SZ").replace(
        tzinfo=datetime.timezone.utc)


def check(cli):
    failures = []
    compared = 0
    for name, lat, lon, date, moment in PLACES:
        got = ours(cli, lat, lon, date, moment)
        day = datetime.datetime.strptime(date, "%Y-%m-%d").replace(tzinfo=datetime.timezone.utc)
        polar = None
        for rise_key, set_key, horizon in EVENTS:
            for key, rising in ((rise_key, True), (set_key, False)):
                theirs = first_in_day(lat, lon, horizon, day, rising)
                if key == "sunrise" and theirs in ("always", "never"):
                    polar = "day" if theirs == "always" else "night"
                mine = got[key]
                if isinstance(theirs, datetime.datetime):
                    compared += 1
                    if mine is None:
                        failures.append("%s: %s missing, PyEphem %s" % (name, key, theirs))
                    elif abs((parse(mine) - theirs).total_seconds()) > SLACK_SECONDS:
                        failures.append("%s: %s %s, PyEphem %s" % (name, key, mine, theirs))
                elif mine is not None:
                    failures.append("%s: %s %s, PyEphem none (%s)" % (name, key, mine, theirs))
        if got["polar"] != polar:
            failures.append("%s: polar %s, PyEphem %s" % (name, got["polar"], polar))

        o = observer(lat, lon, "0")
        o.date = ephem.Date(day.replace(hour=int(moment[:2]), minute=int(moment[3:])))
        sun = ephem.Sun(o)
        azimuth, elevation = math.degrees(sun.az), math.degrees(sun.alt)
        turn = abs(got["azimuth"] - azimuth) % 360
        if min(turn, 360 - turn) > SLACK_DEGREES or abs(got["elevation"] - elevation) > SLACK_DEGREES:
            failures.append("%s: azimuth %s elevation %s, PyEphem %.3f %.3f" %
                            (name, got["azimuth"], got["elevation"], azimuth, elevation))
    return failures, compared


def main():
    failures, compared = check(sys.argv[1])
    for f in failures:
        print(f)
    print("%d places, %d times compared, %d differences" % (len(PLACES), compared, len(failures)))
    return 1 if failures or compared < len(PLACES) else 0


if __name__ == "__main__":
    sys.exit(main())
