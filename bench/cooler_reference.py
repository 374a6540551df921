#!/usr/bin/python3
"""Times python3-cooler on the workloads of bench/cooler_bench.cpp and writes the times and checksums to
DATA_DIR/cooler_reference.json, which cooler_bench reads to print ratios.

Makes its data in DATA_DIR (a build folder, never committed) on first use:
  genome_1mb.cool   hg19 chr1..chrY at 1 Mb, every pixel of the upper triangle stored (about 4.8 M pixels),
                    Poisson counts decaying with distance, a "weight" column with a few NaN
  chr1_100kb.cool   hg19 chr1 alone at 100 kb, dense upper triangle (about 3.1 M pixels), with "weight"
Workloads:
  whole genome  the map builder's assembly: every chromosome block (i, i), then (i, j) and (j, i) for j > i,
                raw and balanced
  chr1 100 kb   one dense 2,493 x 2,493 intra-chromosomal fetch, raw and balanced
Usage: cooler_reference.py DATA_DIR
"""
import json
import os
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


def make_dense(path, chromsizes, binsize, seed):
    rng = np.random.default_rng(seed)
    bins = cooler.binnify(pd.Series(dict(chromsizes)), binsize)
    n = len(bins)
    chrom = bins["chrom"].cat.codes.to_numpy()

    def chunks(step=500):
        for lo in range(0, n, step):
            rows = np.concatenate([np.full(n - r, r) for r in range(lo, min(lo + step, n))])
            cols = np.concatenate([np.arange(r, n) for r in range(lo, min(lo + step, n))])
            intra = chrom[rows] == chrom[cols]
            lam = np.where(intra, 200.0 / (1.0 + cols - rows), 0.5)
            yield pd.DataFrame({"bin1_id": rows, "bin2_id": cols, "count": rng.poisson(lam) + 1})

    cooler.create_cooler(path, bins, chunks(), ordered=True)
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


def checksum(matrix):
    rows = np.arange(matrix.shape[0])[:, None] + 1
    return [float(np.nansum(matrix)), float(np.nansum(matrix * rows)), int(np.isnan(matrix).sum())]


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else "bench-data"
    os.makedirs(data, exist_ok=True)
    genome = os.path.join(data, "genome_1mb.cool")
    chr1 = os.path.join(data, "chr1_100kb.cool")
    if not os.path.exists(genome):
        make_dense(genome, HG19, 1_000_000, 1)
    if not os.path.exists(chr1):
        make_dense(chr1, HG19[:1], 100_000, 2)
    report = {}
    # Best of five runs, as cooler_bench takes its own times.
    for name, fn, path in [("whole_genome", whole_genome, genome), ("chr1_100kb", intra, chr1)]:
        for balance in [False, "weight"]:
            key = f"{name}_{'balanced' if balance else 'raw'}"
            seconds, matrix = best_of(5, lambda: fn(path, balance))
            report[key] = {"seconds": seconds, "checksum": checksum(matrix), "shape": list(matrix.shape)}
            print(f"python3-cooler {key}: {seconds:.3f} s, {matrix.shape[0]} x {matrix.shape[1]}")
    with open(os.path.join(data, "cooler_reference.json"), "w") as out:
        json.dump(report, out, indent=1)


if __name__ == "__main__":
    main()
