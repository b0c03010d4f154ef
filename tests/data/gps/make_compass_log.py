#!/usr/bin/env python3
"""Writes compass.nmea: a parked car (RMC at 1 Hz, still, the course empty)
with a true-heading compass (HDT at 10 Hz) while it turns on the spot from
90 to 180 degrees over 10 s, then 5 s with the compass silent. CR LF, valid
checksums, no randomness.

python3 make_compass_log.py
"""
from nmea_sentence import sentence


def main():
    lines = []
    start = 8 * 3600  # 08:00:00
    for tenth in range(150):
        if tenth < 100:
            lines.append(sentence("HEHDT,%.1f,T" % (90.0 + 0.9 * tenth)))
        if tenth % 10 == 9:
            t = start + tenth // 10
            hhmmss = "%02d%02d%02d.00" % (t // 3600, t // 60 % 60, t % 60)
            lines.append(sentence("GNRMC,%s,A,4523.46000,N,00612.99000,E,0.021,,150624,,,A" %
                                  hhmmss))
    with open("compass.nmea", "w", newline="") as out:
        out.write("".join(lines))


main()
