#!/usr/bin/python3
"""The genome scan's time and peak memory at three genome sizes, with call_sv's rate beside it and the time
extrapolated to hg38 (3,100 Mb).

  scan_bench.py BUILD_DIR MAP.mcool... (three maps of growing size, made by make_scan_genome.py)

Each map is scanned by corvex-scan at 10 kb and at 50 kb separately (two threads), under /usr/bin/time:
wall and CPU seconds and the peak resident memory. The scan's rate is given as the bin pairs of the band near
the diagonal per second (every such pair is a window at this depth; the boxes of the coarse screen add a few
per cent). call_sv's rate: scored windows per second of one 10 Mb x 10 Mb call on the diagonal of the first
map at 10 kb (tools/run_callers; one thread, as the application calls). Time per Mb is fitted over the three
sizes (least squares, with an intercept) and extrapolated to 3,100 Mb.
"""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tools", "train"))
import numpy as np  # noqa: E402

from evaluate import ModelHome  # noqa: E402

BAND_BINS = 110  # as src/utilities/genome_scan/pair_scan.cpp
HG38_MB = 3100


def genome(path, res):
    import cooler

    clr = cooler.Cooler(f"{path}::resolutions/{res}")
    return clr.chromsizes.sum() / 1e6, sum(-(-int(s) // res) for s in clr.chromsizes)


def timed_scan(build, path, res, out):
    result = subprocess.run(["/usr/bin/time", "-f", "%e %U %S %M", os.path.join(build, "corvex-scan"), path,
                             "--resolutions", str(res), "--threads", "2", "--out", out],
                            capture_output=True, text=True, check=True)
    wall, user, system, rss = result.stderr.strip().splitlines()[-1].split()
    return float(wall), float(user) + float(system), int(rss) / 1024


def call_sv_rate(build, path):
    with ModelHome() as home:
        _, windows, seconds = home.call_sv(f"{path}::resolutions/10000", "chr1", 0, 9_999_999, "chr1", 0, 9_999_999,
                                           0.5)
    return windows / seconds


def main():
    build, maps = sys.argv[1], sys.argv[2:]
    os.environ["BUILD_DIR"] = os.path.abspath(build)
    print(f"call_sv, 10 Mb x 10 Mb on the diagonal at 10 kb: {call_sv_rate(build, maps[0]):,.0f} windows/s "
          "(one thread)")
    print("| resolution | genome | wall (s) | CPU (s) | peak memory (MB) | band pairs/s (wall) |")
    print("|---|---|---|---|---|---|")
    for res in (10000, 50000):
        sizes, walls = [], []
        for path in maps:
            mb, bins = genome(path, res)
            with tempfile.TemporaryDirectory() as out:
                wall, cpu, rss = timed_scan(build, path, res, out)
            pairs = bins * (BAND_BINS + 1)
            sizes.append(mb)
            walls.append(wall)
            print(f"| {res // 1000} kb | {mb:.0f} Mb | {wall:.0f} | {cpu:.0f} | {rss:.0f} | {pairs / wall:,.0f} |",
                  flush=True)
        slope, intercept = np.polyfit(sizes, walls, 1)
        print(f"{res // 1000} kb: {slope:.3f} s per Mb (+ {intercept:.0f} s): hg38 about "
              f"{(intercept + slope * HG38_MB) / 60:.1f} min")


if __name__ == "__main__":
    main()
