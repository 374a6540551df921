#!/usr/bin/python3
"""Times python3-cooler on the workloads of bench/cooler_bench.cpp and writes the times and checksums to
DATA_DIR/cooler_reference.json, which cooler_bench reads to print ratios.

Makes its data in DATA_DIR (a build folder, never committed) on first use:
  genome_1mb.cool   hg19 chr1..chrY at 1 Mb, every pixel of the upper triangle stored (about 4.8 M pixels),
                    Poisson counts decaying with distance, a "weight" column with a few NaN
  chr1_100kb.cool   hg19 chr1 alone at 100 kb, dense upper triangle (about 3.1 M pixels), with "weight"
  genome_500kb.cool hg19 at 500 kb, dense within chromosomes, 10 % of the pixels between them
  genome_1mb_square.cool  hg19 at 1 Mb stored square (both triangles), dense within chromosomes, 25 % of
                    the pixels between them
  gm12878_2000kb.cool     the real GM12878 map of tests/data/cooler at 2 Mb, balanced here ("weight")
Workloads, each best of five runs in one process:
  whole genome  the map builder's assembly: every chromosome block (i, i), then (i, j) and (j, i) for j > i,
                raw and balanced
  chr1 100 kb   one dense 2,493 x 2,493 intra-chromosomal fetch, raw and balanced
Fresh-process workloads, each opening the file and fetching once in a new process (the median of seven
processes; the time is taken inside the process, from opening the file to holding the matrix):
  region 500 kb       chr2:10-40 Mb against itself, 60 x 60
  chr1 x chr2 500 kb  499 x 487
  chr1 500 kb         499 x 499
  whole genome square the whole-genome assembly above on genome_1mb_square.cool
  whole genome, one read  matrix()[:] of the whole file (the fastest Python route to the whole-genome map) on
                      genome_1mb_square.cool, genome_1mb.cool and gm12878_2000kb.cool
Usage: cooler_reference.py DATA_DIR
"""
import json
import os
import shutil
import statistics
import subprocess
import sys
import time

import cooler
import h5py
import numpy as np
import pandas as pd

HG19 = [("chr1", 249250621), ("chr2", 243199373), ("chr3", 198022430), ("chr4", 191154276),
        ("chr5", 180915260), ("chr6", 171115067), ("chr7", 159138663), ("chr8", 146364022),
        ("chr9", 141213431), ("chr10", 135534747), ("chr11", 135006516), ("chr12", 133851895),
        ("chr13", 115169878), ("chr14", 107349540), ("chr15", 102531392), ("chr16", 90354753),
        ("chr17", 81195210), ("chr18", 78077248), ("chr19", 59128983), ("chr20", 63025520),
        ("chr21", 48129895), ("chr22", 51304566), ("chrX", 155270560), ("chrY", 59373566)]


def make_dense(path, chromsizes, binsize, seed, inter_density=1.0, symmetric=True):
    rng = np.random.default_rng(seed)
    bins = cooler.binnify(pd.Series(dict(chromsizes)), binsize)
    n = len(bins)
    chrom = bins["chrom"].cat.codes.to_numpy()

    def chunks(step=500):
        for lo in range(0, n, step):
            first = (lambda r: r) if symmetric else (lambda r: 0)
            rows = np.concatenate([np.full(n - first(r), r) for r in range(lo, min(lo + step, n))])
            cols = np.concatenate([np.arange(first(r), n) for r in range(lo, min(lo + step, n))])
            intra = chrom[rows] == chrom[cols]
            keep = intra | (rng.random(len(rows)) < inter_density)
            rows, cols, intra = rows[keep], cols[keep], intra[keep]
            lam = np.where(intra, 200.0 / (1.0 + np.abs(cols - rows)), 0.5)
            yield pd.DataFrame({"bin1_id": rows, "bin2_id": cols, "count": rng.poisson(lam) + 1})

    cooler.create_cooler(path, bins, chunks(), ordered=True, symmetric_upper=symmetric)
    weight = rng.uniform(0.5, 1.5, n)
    weight[rng.random(n) < 0.02] = np.nan
    with h5py.File(path, "r+") as f:
        f["bins"].create_dataset("weight", data=weight)


def best_of(runs, fn):
    best, result = float("inf"), None
    for _ in range(runs):
        start = time.perf_counter()
        result = fn()
        best = min(best, time.perf_counter() - start)
    return best, result


def whole_genome(path, balance):
    clr = cooler.Cooler(path)
    names = clr.chromnames
    edges = np.concatenate([[0], np.cumsum([len(clr.bins().fetch(c)) for c in names])])
    matrix = np.zeros((edges[-1], edges[-1]))
    selector = clr.matrix(balance=balance)
    for i, a in enumerate(names):
        matrix[edges[i]:edges[i + 1], edges[i]:edges[i + 1]] = selector.fetch(a)
        for j in range(i + 1, len(names)):
            b = names[j]
            matrix[edges[i]:edges[i + 1], edges[j]:edges[j + 1]] = selector.fetch(a, b)
            matrix[edges[j]:edges[j + 1], edges[i]:edges[i + 1]] = selector.fetch(b, a)
    return matrix


def intra(path, balance):
    return cooler.Cooler(path).matrix(balance=balance).fetch("chr1")


def one_read(path, balance):
    return cooler.Cooler(path).matrix(balance=balance)[:]


def block(region1, region2):
    return lambda path, balance: cooler.Cooler(path).matrix(balance=balance).fetch(region1, region2)


# Key: (file, work). The same keys and files as cooler_bench's fresh workloads.
FRESH = {
    "fresh_region_500kb": ("genome_500kb.cool", block("chr2:10,000,000-40,000,000", "chr2:10,000,000-40,000,000")),
    "fresh_chr1_chr2_500kb": ("genome_500kb.cool", block("chr1", "chr2")),
    "fresh_chr1_500kb": ("genome_500kb.cool", block("chr1", "chr1")),
    "fresh_whole_genome_square": ("genome_1mb_square.cool", whole_genome),
    "fresh_whole_genome_square_one_read": ("genome_1mb_square.cool", one_read),
    "fresh_whole_genome_1mb_one_read": ("genome_1mb.cool", one_read),
    "fresh_whole_genome_gm12878_one_read": ("gm12878_2000kb.cool", one_read),
}
GM12878 = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "data", "cooler",
                       "gm12878.2000kb.cool")


def once(data, key, balance):
    """Runs one fresh workload in this process and prints its seconds and checksum as JSON."""
    name, work = FRESH[key]
    start = time.perf_counter()
    matrix = work(os.path.join(data, name), balance)
    seconds = time.perf_counter() - start
    print(json.dumps({"seconds": seconds, "checksum": checksum(matrix), "shape": list(matrix.shape)}))


def fresh(data, key, balance, processes=7):
    runs = []
    for _ in range(processes):
        out = subprocess.run([sys.executable, os.path.abspath(__file__), data, "--once", key,
                              balance or "raw"], check=True, capture_output=True, text=True).stdout
        runs.append(json.loads(out.strip().splitlines()[-1]))
    result = runs[0]
    result["seconds"] = statistics.median(run["seconds"] for run in runs)
    return result


def checksum(matrix):
    rows = np.arange(matrix.shape[0])[:, None] + 1
    return [float(np.nansum(matrix)), float(np.nansum(matrix * rows)), int(np.isnan(matrix).sum())]


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else "bench-data"
    if len(sys.argv) > 3 and sys.argv[2] == "--once":
        once(data, sys.argv[3], False if sys.argv[4] == "raw" else sys.argv[4])
        return
    os.makedirs(data, exist_ok=True)
    genome = os.path.join(data, "genome_1mb.cool")
    chr1 = os.path.join(data, "chr1_100kb.cool")
    if not os.path.exists(genome):
        make_dense(genome, HG19, 1_000_000, 1)
    if not os.path.exists(chr1):
        make_dense(chr1, HG19[:1], 100_000, 2)
    if not os.path.exists(os.path.join(data, "genome_500kb.cool")):
        make_dense(os.path.join(data, "genome_500kb.cool"), HG19, 500_000, 3, inter_density=0.1)
    if not os.path.exists(os.path.join(data, "genome_1mb_square.cool")):
        make_dense(os.path.join(data, "genome_1mb_square.cool"), HG19, 1_000_000, 4, inter_density=0.25,
                   symmetric=False)
    if not os.path.exists(os.path.join(data, "gm12878_2000kb.cool")):
        shutil.copyfile(GM12878, os.path.join(data, "gm12878_2000kb.cool.tmp"))
        cooler.balance_cooler(cooler.Cooler(os.path.join(data, "gm12878_2000kb.cool.tmp")), store=True)
        os.rename(os.path.join(data, "gm12878_2000kb.cool.tmp"), os.path.join(data, "gm12878_2000kb.cool"))
    report = {}
    # Best of five runs, as cooler_bench takes its own times.
    for name, fn, path in [("whole_genome", whole_genome, genome), ("chr1_100kb", intra, chr1)]:
        for balance in [False, "weight"]:
            key = f"{name}_{'balanced' if balance else 'raw'}"
            seconds, matrix = best_of(5, lambda: fn(path, balance))
            report[key] = {"seconds": seconds, "checksum": checksum(matrix), "shape": list(matrix.shape)}
            print(f"python3-cooler {key}: {seconds:.3f} s, {matrix.shape[0]} x {matrix.shape[1]}")
    for key in FRESH:
        for balance in [False, "weight"]:
            full = f"{key}_{'balanced' if balance else 'raw'}"
            report[full] = fresh(data, key, balance)
            print(f"python3-cooler {full}: {report[full]['seconds']:.4f} s (median of fresh processes)")
    with open(os.path.join(data, "cooler_reference.json"), "w") as out:
        json.dump(report, out, indent=1)


if __name__ == "__main__":
    main()
