#!/usr/bin/env python3
"""Writes drive.nmea, a receiver's output during two simulated drives, and
drive.expected, the fixes it must decode to, computed here on their own.

drive.nmea: 1 Hz epochs of GGA, GSA, three GSV, RMC and VTG, CR LF line ends,
valid checksums. First drive: 15 minutes from Annecy, "$GPRMC" talker. Second
drive: 5 minutes westwards across the prime meridian at Greenwich, "$GNRMC".
Faults on purpose: some RMC sentences damaged after their checksum was taken,
some void without position, a long proprietary sentence now and then.

drive.expected: one line per fix accepted, in order: latDeg latMin latSec
latHemi latSteps lonDeg lonMin lonSec lonHemi lonSteps heading, where Steps is
the decimal value in 0.00001 steps. Deterministic (fixed seed):
python3 make_drive_log.py
"""
import math
import random

from nmea_sentence import sentence

random.seed(7)
EARTH_RADIUS_M = 6371000.0
KNOT_M_S = 1852.0 / 3600.0


def ddmm(value, degree_digits):
    deg = int(value)
    minutes = (value - deg) * 60.0
    text = "%0*d%07.4f" % (degree_digits, deg, minutes)
    if text[degree_digits:].startswith("60"):  # rounding reached a full degree
        text = "%0*d%07.4f" % (degree_digits, deg + 1, 0.0)
    return text


def convert(field, letter, positive):
    """The fix of one coordinate field, step by step as the decoder does it."""
    w = field + 0.008333333333333333
    i = int(w)
    sec = int((w - i) * 60)
    minutes = i % 100
    deg = i // 100
    steps = int(((sec * 0.0002777777777777778 + minutes * 0.016666666666666666) + deg) * 100000.0 + 0.5)
    if minutes == 60:
        minutes = 0
        deg += 1
    return [deg, minutes, sec, 0 if letter == positive else 1, steps]


def drive(lines, expected, talker, lat, lon, heading, seconds, start_time):
    speed_knots = 30.0
    for t in range(seconds):
        epoch = start_time + t
        hhmmss = "%02d%02d%02d.00" % (epoch // 3600 % 24, epoch // 60 % 60, epoch % 60)
        heading = (heading + random.uniform(-4.0, 4.0)) % 360.0
        speed_knots = min(50.0, max(5.0, speed_knots + random.uniform(-2.0, 2.0)))
        step = speed_knots * KNOT_M_S
        lat += math.degrees(step * math.cos(math.radians(heading)) / EARTH_RADIUS_M)
        lon += math.degrees(step * math.sin(math.radians(heading)) /
                            (EARTH_RADIUS_M * math.cos(math.radians(lat))))
        lat_text, ns = ddmm(abs(lat), 2), "N" if lat >= 0 else "S"
        lon_text, ew = ddmm(abs(lon), 3), "E" if lon >= 0 else "W"
        course = "%.1f" % heading
        speed = "%.2f" % speed_knots
        lines.append(sentence("GPGGA,%s,%s,%s,%s,%s,1,09,0.9,%.1f,M,47.0,M,," %
                              (hhmmss, lat_text, ns, lon_text, ew, 450 + random.uniform(-5, 5))))
        lines.append(sentence("GPGSA,A,3,04,05,09,12,17,20,24,25,29,,,,1.8,0.9,1.5"))
        for part in range(1, 4):
            sats = ",".join("%02d,%02d,%03d,%02d" % (random.randint(1, 32), random.randint(5, 85),
                                                      random.randint(0, 359), random.randint(20, 48))
                            for _ in range(4))
            lines.append(sentence("GPGSV,3,%d,12,%s" % (part, sats)))
        if t % 53 == 17:
            lines.append(sentence("%sRMC,%s,V,,,,,,,150624,,,N" % (talker, hhmmss)))
        else:
            body = "%sRMC,%s,A,%s,%s,%s,%s,%s,%s,150624,,,A" % (
                talker, hhmmss, lat_text, ns, lon_text, ew, speed, course)
            text = sentence(body)
            if t % 61 == 30:  # a byte hit on the line, checksum unchanged
                text = text.replace(lat_text, lat_text[:-1] + str((int(lat_text[-1]) + 1) % 10), 1)
            else:
                fix = (convert(float(lat_text), ns, "N") + convert(float(lon_text), ew, "E") +
                       [int(float(course) + 0.5)])
                expected.append(" ".join(str(v) for v in fix))
            lines.append(text)
        lines.append(sentence("GPVTG,%s,T,,M,%s,N,%.2f,K,A" % (course, speed, speed_knots * 1.852)))
        if t % 97 == 50:
            lines.append(sentence("PXYZ,00," + ",".join("%08.3f" % random.uniform(0, 9999)
                                                      for _ in range(14))))
    return lat, lon


def main():
    lines, expected = [], []
    drive(lines, expected, "GP", 45.0 + 23.4567 / 60, 6.0 + 12.9876 / 60, 187.0, 900, 9 * 3600)
    drive(lines, expected, "GN", 51.4779, 0.0045, 268.0, 300, 14 * 3600)
    with open("drive.nmea", "w", newline="") as out:
        out.write("".join(lines))
    with open("drive.expected", "w") as out:
        out.write("\n".join(expected) + "\n")


main()
