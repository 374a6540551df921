#!/usr/bin/python3
"""Times python3-cooler + matplotlib doing the work of bench/discovery_bench.cpp, from an opened file to a
saved PNG, and writes DATA_DIR/discovery_reference.json, which discovery_bench reads to print ratios.

Makes its data in DATA_DIR (a build folder, never committed) on first use, with cooler_reference's maker:
  hg38_1mb.cool    hg38 chr1..chrY at 1 Mb (3,102 bins), every pixel of the upper triangle stored
  hg38_chr1.cool   hg38 chr1 alone at 100 kb (2,490 bins), dense upper triangle
Workloads (figures as plot_reference draws them: 6.4 x 4.8 in, tight PNG; the colour cap from the 95th
percentile of the positive intra-chromosomal values):
  whole genome, per block   the assembly the map builder does: block (i, i), then (i, j) and (j, i) for j > i
  whole genome, one read    matrix()[:] of the whole file, then imshow and savefig (the fastest Python route)
  chromosome                the 2,490-bin chr1, one fetch
  region square / triangle  chr1:0-100,000,000 (1,000 bins), imshow, or the 45-degree pcolormesh with its
                            colour bar at 130 dpi
Times are wall-clock seconds, the median of REPEATS runs (the per-block route runs once: it takes seconds).
Usage: discovery_reference.py DATA_DIR [REPEATS]
"""
import json
import os
import statistics
import sys
import tempfile
import time

import cooler
import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cooler_reference import make_dense, whole_genome  # noqa: E402
from plot_reference import square, triangle  # noqa: E402
from matplotlib.colors import LinearSegmentedColormap  # noqa: E402

HG38 = [("chr1", 248956422), ("chr2", 242193529), ("chr3", 198295559), ("chr4", 190214555),
        ("chr5", 181538259), ("chr6", 170805979), ("chr7", 159345973), ("chr8", 145138636),
        ("chr9", 138394717), ("chr10", 133797422), ("chr11", 135086622), ("chr12", 133275309),
        ("chr13", 114364328), ("chr14", 107043718), ("chr15", 101991189), ("chr16", 90338345),
        ("chr17", 83257441), ("chr18", 80373285), ("chr19", 58617616), ("chr20", 64444167),
        ("chr21", 46709983), ("chr22", 50818468), ("chrX", 156040895), ("chrY", 57227415)]
PALETTE = ["#ffffff", "#ffcdcd", "#ff9b9b", "#ff6969", "#ff3737", "#ff0000"]


def cap(matrix, blocks):
    values = np.concatenate([matrix[a:b, a:b].ravel() for a, b in blocks])
    return np.ceil(max(np.percentile(values[values > 0], 95), 1))


def intra_blocks(path):
    clr = cooler.Cooler(path)
    return [clr.extent(name) for name in clr.chromnames]


def timed(repeats, work):
    times = []
    for _ in range(repeats):
        start = time.perf_counter()
        work()
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else "bench-data"
    repeats = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    os.makedirs(data, exist_ok=True)
    genome = os.path.join(data, "hg38_1mb.cool")
    chrom = os.path.join(data, "hg38_chr1.cool")
    if not os.path.exists(genome):
        make_dense(genome, HG38, 1_000_000, 3)
    if not os.path.exists(chrom):
        make_dense(chrom, HG38[:1], 100_000, 4)
    cmap = LinearSegmentedColormap.from_list("interaction", PALETTE, N=256)
    blocks = intra_blocks(genome)

    with tempfile.TemporaryDirectory() as folder:
        png = os.path.join(folder, "figure.png")

        def per_block():
            m = whole_genome(genome, False)
            cap(m, blocks)
            square(m, cmap, png)

        def one_read():
            m = cooler.Cooler(genome).matrix(balance=False)[:]
            cap(m, blocks)
            square(m, cmap, png)

        def fetch(path, region, draw):
            m = cooler.Cooler(path).matrix(balance=False).fetch(region)
            cap(m, [(0, m.shape[0])])
            draw(m, cmap, png)

        report = {
            "whole_genome_per_block_s": timed(1, per_block),
            "whole_genome_one_read_s": timed(repeats, one_read),
            "chromosome_s": timed(repeats, lambda: fetch(chrom, "chr1", square)),
            "region_square_s": timed(repeats, lambda: fetch(chrom, "chr1:0-100000000", square)),
            "region_triangle_s": timed(repeats, lambda: fetch(chrom, "chr1:0-100000000", triangle)),
        }
    for key, seconds in report.items():
        print(f"python3-cooler + matplotlib {key[:-2]}: {seconds:.3f} s")
    with open(os.path.join(data, "discovery_reference.json"), "w") as out:
        json.dump(report, out, indent=1)


if __name__ == "__main__":
    main()
