#!/usr/bin/python3
"""A catalogue of about 10,000 objects for a day at one-minute steps.

The verification set's elements that do not decay, repeated with shifted
epochs and catalogue numbers, written as a user's element file. Orvalen's
orbit_catalogue propagates it (time; then the instruction count of a tenth of
it under callgrind), and PyEphem's compiled propagator (ephem.readtle, C
under a Python loop) computes the same objects at the same minutes, on a
sample because it is slower. Usage:
catalogue_propagation.py ORBIT_CATALOGUE [OBJECTS]
"""
import os
import re
import subprocess
import sys
import tempfile
import time

import ephem

BENCH = sys.argv[1]
OBJECTS = int(sys.argv[2]) if len(sys.argv) > 2 else 10000
MINUTES = 1440
VERIFICATION = "/usr/lib/python3/dist-packages/sgp4/SGP4-VER.TLE"
DECAYING = {"22312", "28872", "29141", "33333", "33334", "33335"}


def checksum(line):
    return sum(int(c) if c.isdigit() else (1 if c == "-" else 0) for c in line[:68]) % 10


def with_checksum(line):
    return line[:68] + str(checksum(line))


sets = []
lines = [l.rstrip("\n") for l in open(VERIFICATION) if l[:2] in ("1 ", "2 ")]
for l1, l2 in zip(lines[::2], lines[1::2]):
    if l1[2:7].strip() not in DECAYING and l1[2:7].strip() != "11801":
        sets.append((l1[:69], l2[:69]))

catalogue = []
for k in range(OBJECTS):
    l1, l2 = sets[k % len(sets)]
    number = f"{k % 100000:05d}"
    day = float(l1[20:32]) + (k // len(sets)) * 0.001  # epochs shifted by 86 s
    l1 = l1[:2] + number + l1[7:20] + f"{day:012.8f}" + l1[32:]
    l2 = l2[:2] + number + l2[7:]
    catalogue.append((f"OBJ {k}", with_checksum(l1), with_checksum(l2)))

folder = tempfile.mkdtemp()
path = os.path.join(folder, "catalogue.tle")
with open(path, "w") as f:
    for name, l1, l2 in catalogue:
        f.write(f"{name}\n{l1}\n{l2}\n")

print(f"{len(catalogue)} objects, {MINUTES} one-minute steps each")
for extra in ([], ["--look"]):
    out = subprocess.run([BENCH, path, str(MINUTES), "1", *extra], check=True,
                         capture_output=True, text=True).stdout.strip()
    print("orvalen:", out)

# The window's once-a-second work for one low satellite.
low = os.path.join(folder, "low.tle")
with open(low, "w") as f:
    name, l1, l2 = next(c for c in catalogue if c[1][2:7] == f"{2:05d}")
    f.write(f"{name}\n{l1}\n{l2}\n")
print("orvalen, one satellite:", subprocess.run([BENCH, low, "1", "1", "--window"], check=True,
                                                capture_output=True, text=True).stdout.strip())

# Instructions: a tenth of the catalogue under callgrind.
tenth = os.path.join(folder, "tenth.tle")
with open(tenth, "w") as f:
    for name, l1, l2 in catalogue[: len(catalogue) // 10]:
        f.write(f"{name}\n{l1}\n{l2}\n")
try:
    cg = subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={folder}/cg.out",
                         BENCH, tenth, str(MINUTES), "1"], check=True, capture_output=True,
                        text=True)
    refs = re.search(r"Collected : (\d+)", cg.stderr)
    steps = (len(catalogue) // 10) * MINUTES
    if refs:
        print(f"orvalen under callgrind: {int(refs.group(1))} instructions for {steps} steps, "
              f"{int(refs.group(1)) / steps:.0f} a step (reading the file included)")
except (OSError, subprocess.CalledProcessError) as e:
    print("callgrind not run:", e)

# PyEphem on every 20th object at the same minutes. compute() only takes the
# time; reading an attribute runs the propagation (and forms the apparent
# place too, so it does more than a bare propagation).
sample = catalogue[::20]
bodies = [ephem.readtle(n, l1, l2) for n, l1, l2 in sample]
observer = ephem.Observer()
observer.lat, observer.lon, observer.elevation, observer.pressure = "48.85", "2.35", 35, 0
for label, look in (("sub-satellite point", False), ("look angles", True)):
    steps = 0
    sink = 0.0
    start = time.perf_counter()
    for body in bodies:
        epoch = body._epoch
        for m in range(MINUTES):
            when = ephem.Date(epoch + m * ephem.minute)
            if look:
                observer.date = when
                body.compute(observer)
                sink += body.alt
            else:
                body.compute(when)
                sink += body.sublat
            steps += 1
    seconds = time.perf_counter() - start
    print(f"pyephem ({label}): {len(bodies)} objects, {steps} steps, {seconds:.3f} s, "
          f"{1e9 * seconds / steps:.1f} ns a step")
