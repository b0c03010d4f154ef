#!/usr/bin/env python3
"""Writes two logs of a receiver that does not go anywhere, as real ones
report it (1 Hz, CR LF, valid checksums, fixed seed):

parked.nmea: a receiver of the kind that leaves the course field empty while
it stands still (GNRMC with an empty course and a speed of a few hundredths
of a knot, GNVTG, GNGGA, GNGSA). It starts cold: void RMC sentences without a
position, then void ones that already carry a position, then 187 valid fixes
within a metre of one spot.

walking.nmea: a receiver carried around a parked car, at walking pace (0.5 to
2 knots, under 4 km/h): its course field is filled but wanders by tens of
degrees from one second to the next, while its position stays within a few
metres. 150 valid fixes, with "$GPRMC".

python3 make_parked_logs.py
"""
import random

from nmea_sentence import sentence

random.seed(11)


def hhmmss(epoch):
    return "%02d%02d%02d.00" % (epoch // 3600 % 24, epoch // 60 % 60, epoch % 60)


# 45 23' 27.6" N, 6 12' 59.4" E in the sentence's form, in the middle of a
# whole second so that a metre of jitter never changes the shown position.
LAT_MIN = 23.46
LON_MIN = 12.99


def position(jitter_min):
    lat = "45%08.5f" % (LAT_MIN + random.uniform(-jitter_min, jitter_min))
    lon = "006%08.5f" % (LON_MIN + random.uniform(-jitter_min, jitter_min))
    return lat, lon


def parked():
    lines = []
    start = 10 * 3600
    for t in range(8):
        lines.append(sentence("GNRMC,%s,V,,,,,,,150624,,,N" % hhmmss(start + t)))
        lines.append(sentence("GNGGA,%s,,,,,0,00,99.99,,,,,," % hhmmss(start + t)))
    for t in range(8, 12):
        lat, lon = position(0.002)
        lines.append(sentence("GNRMC,%s,V,%s,N,%s,E,0.813,,150624,,,N" %
                              (hhmmss(start + t), lat, lon)))
    for t in range(12, 12 + 187):
        lat, lon = position(0.0005)
        speed = random.uniform(0.0, 0.08)
        now = hhmmss(start + t)
        lines.append(sentence("GNRMC,%s,A,%s,N,%s,E,%.3f,,150624,,,A" % (now, lat, lon, speed)))
        lines.append(sentence("GNVTG,,T,,M,%.3f,N,%.3f,K,A" % (speed, speed * 1.852)))
        lines.append(sentence("GNGGA,%s,%s,N,%s,E,1,09,0.91,450.2,M,47.3,M,," % (now, lat, lon)))
        lines.append(sentence("GNGSA,A,3,04,05,09,12,17,20,24,25,29,,,,1.62,0.91,1.34"))
    return lines


def walking():
    lines = []
    start = 16 * 3600 + 30 * 60
    course = 40.0
    for t in range(150):
        lat, lon = position(0.0015)
        course = (course + random.uniform(-70.0, 70.0)) % 360.0
        speed = random.uniform(0.5, 2.0)
        now = hhmmss(start + t)
        lines.append(sentence("GPRMC,%s,A,%s,N,%s,E,%.2f,%.1f,150624,,,A" %
                              (now, lat, lon, speed, course)))
        lines.append(sentence("GPGGA,%s,%s,N,%s,E,1,07,1.2,451.0,M,47.3,M,," % (now, lat, lon)))
    return lines


def main():
    for name, lines in (("parked.nmea", parked()), ("walking.nmea", walking())):
        with open(name, "w", newline="") as out:
            out.write("".join(lines))


main()
