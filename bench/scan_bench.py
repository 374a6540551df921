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

HG38_MB = 3100


def band_bins(res):
    """The width of the band near the diagonal, as src/utilities/genome_scan/pair_scan.cpp has it."""
    return min(110, 2_500_000 // res)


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
    """Scored windows per second of wall time and per CPU second (the machine may be shared)."""
    with ModelHome() as home:
        result = subprocess.run(["/usr/bin/time", "-f", "%U %S", os.path.join(build, "tools", "run_callers"), "sv",
                                 f"{path}::resolutions/10000", "chr1", "0", "9999999", "chr1", "0", "9999999", "ICE",
                                 "0.5", "bench.txt"], capture_output=True, text=True, check=True, env=home.env)
    windows, seconds = result.stdout.strip().splitlines()[-1].split()[1::2]
    cpu = sum(map(float, result.stderr.strip().splitlines()[-1].split()))
    return int(windows) / float(seconds), int(windows) / cpu


def main():
    build, maps = sys.argv[1], sys.argv[2:]
    os.environ["BUILD_DIR"] = os.path.abspath(build)
    wall_rate, cpu_rate = call_sv_rate(build, maps[0])
    print(f"call_sv, 10 Mb x 10 Mb on the diagonal at 10 kb (one thread): {wall_rate:,.0f} windows/s, "
          f"{cpu_rate:,.0f} windows per CPU second (the latter includes counting the windows once more)")
    print("| resolution | genome | wall (s) | CPU (s) | peak memory (MB) | band pairs/s (wall) | per CPU s |")
    print("|---|---|---|---|---|---|---|")
    for res in (10000, 50000):
        sizes, walls, cpus = [], [], []
        for path in maps:
            mb, bins = genome(path, res)
            with tempfile.TemporaryDirectory() as out:
                wall, cpu, rss = timed_scan(build, path, res, out)
            pairs = bins * (band_bins(res) + 1)
            sizes.append(mb)
            walls.append(wall)
            cpus.append(cpu)
            print(f"| {res // 1000} kb | {mb:.0f} Mb | {wall:.0f} | {cpu:.0f} | {rss:.0f} | {pairs / wall:,.0f} | "
                  f"{pairs / cpu:,.0f} |", flush=True)
        for what, seconds, cores in (("wall", walls, 1), ("CPU on two free cores", cpus, 2)):
            slope, intercept = np.polyfit(sizes, np.asarray(seconds) / cores, 1)
            print(f"{res // 1000} kb, {what}: {slope:.3f} s per Mb (+ {intercept:.0f} s): hg38 about "
                  f"{(intercept + slope * HG38_MB) / 60:.1f} min")


if __name__ == "__main__":
    main()
