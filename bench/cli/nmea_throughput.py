#!/usr/bin/env python3
"""orvalen-cli nmea beside gpsd's gpsdecode on the same file, and beside a
plain read of that file.

The file is the RMC sentences of tests/data/gps/drive.nmea repeated to about
52 MB. gpsdecode decodes every sentence type into gpsd's full JSON report: it
is what one would otherwise run over such a log, not a decoder doing the same
work, so the ratio says how much sooner a user has the fixes, not which RMC
decoder is faster. Each program runs RUNS times; wall-clock seconds min /
median / max, and the ratio of the medians.

Output goes to the null device. Where /dev/null is not one (a regular file
left in its place stores every byte written, and its lock is shared with
every other writer), the script makes a null device of its own in its
temporary folder when it may, and says which sink it used.

usage: nmea_throughput.py ORVALEN_CLI [RUNS]
"""
import os
import shutil
import stat
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
DRIVE = os.path.join(HERE, "..", "..", "tests", "data", "gps", "drive.nmea")
TARGET_BYTES = 52_000_000


# Linux's null device: character device 1, 3.
NULL_MAJOR, NULL_MINOR = 1, 3


def is_null_device(path):
    try:
        st = os.stat(path)
    except OSError:
        return False
    return stat.S_ISCHR(st.st_mode) and os.major(st.st_rdev) == NULL_MAJOR and \
        os.minor(st.st_rdev) == NULL_MINOR


def null_sink(folder):
    """The path of a null device, and what it is."""
    if is_null_device(os.devnull):
        return os.devnull, os.devnull
    own = os.path.join(folder, "null")
    try:
        os.mknod(own, stat.S_IFCHR | 0o666, os.makedev(NULL_MAJOR, NULL_MINOR))
        if is_null_device(own):
            return own, f"a null device of its own ({os.devnull} is not one here)"
    except OSError:
        pass
    return os.devnull, (f"{os.devnull}, which is not the null device here: every "
                        "byte written is stored, which adds to every time")


def timed(command, stdin_path, sink_path):
    with open(stdin_path, "rb") as stdin, open(sink_path, "wb") as sink:
        start = time.perf_counter()
        subprocess.run(command, stdin=stdin, stdout=sink, check=True)
        return time.perf_counter() - start


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    cli = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    with open(DRIVE, "rb") as f:
        rmc = b"".join(line for line in f if line[3:6] == b"RMC")
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "rmc.nmea")
        with open(path, "wb") as f:
            f.write(rmc * (TARGET_BYTES // len(rmc) + 1))
        size = os.path.getsize(path)
        sink, sink_text = null_sink(folder)
        programs = [("read the file (cat)", ["cat", path]),
                    ("orvalen-cli nmea", [cli, "nmea", path])]
        if shutil.which("gpsdecode"):
            programs.append(("gpsdecode (all types, full JSON)", ["gpsdecode"]))
        else:
            print("gpsdecode not installed (gpsd-clients): no comparison")
        medians = {}
        print(f"{size / 1e6:.1f} MB of RMC sentences, {runs} runs each, output to {sink_text}")
        # Round by round, so that a burst of other work on the machine falls
        # on every program alike.
        runs_of = {name: [] for name, _ in programs}
        for _ in range(runs):
            for name, command in programs:
                runs_of[name].append(timed(command, path, sink))
        for name, _ in programs:
            times = sorted(runs_of[name])
            median = statistics.median(times)
            medians[name] = median
            print(f"  {name:34s} min {times[0]:.3f} s  median {median:.3f} s  "
                  f"max {times[-1]:.3f} s  ({size / median / 1e6:.0f} MB/s at the median)")
        ours = medians["orvalen-cli nmea"]
        for name, median in medians.items():
            if name != "orvalen-cli nmea":
                print(f"  orvalen-cli nmea against {name}: {median / ours:.2f}x its speed")


if __name__ == "__main__":
    main()
