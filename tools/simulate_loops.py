#!/usr/bin/python3
"""Simulated contact maps with planted chromatin loops, for the loop caller's fixtures and benchmarks.

Built on simulate_hic.py (beside this script): its power-law distance decay, Poisson counts, rearranged
genomes and Cooler writer. Each planted loop multiplies the expectation around its pixel by
1 + strength * exp(-r² / (2 sigma²)).

As a module: simulate_counts(n, loops, rng, contacts) returns one symmetric map of counts.
As a command: simulate_loops.py cool OUT.cool [--bins 1000] [--seed 5]
  writes an ICE-balanced 10 kb cooler with chromosomes chr5 and chr12 of `bins` bins each, carrying a
  reciprocal translocation at their middles, so that the reassembly of chr5:middle "+" and chr12:middle "-"
  (extension half the chromosome) is a map of `bins` rows with loops on both sides of the fusion; and
  OUT.cool.loops.tsv with the planted loops as (chrom1, start1, chrom2, start2).
"""
import argparse
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from simulate_hic import (apply_translocation, chrom_bins_of, distance_decay, expected_contacts,  # noqa: E402
                          poisson_counts, reference_genome, write_cooler)

RES = 10000


def loop_boost(n, loops, strength=4.0, sigma=1.2):
    """Factor over an n × n map that raises the pixels around each loop (x, y) and its mirror (y, x)."""
    rows = np.arange(n)[:, None]
    cols = np.arange(n)[None, :]
    boost = np.ones((n, n))
    for x, y in loops:
        for a, b in ((x, y), (y, x)):
            boost += strength * np.exp(-((rows - a) ** 2 + (cols - b) ** 2) / (2 * sigma ** 2))
    return boost


def simulate_counts(n, loops, rng, contacts, alpha=1.0):
    d = np.abs(np.subtract.outer(np.arange(n), np.arange(n)))
    upper = poisson_counts(distance_decay(d, alpha) * loop_boost(n, loops), contacts, rng)
    return upper + np.triu(upper, 1).T


def planted_loops(n, rng, count, min_dist=12, max_dist=60, margin=8):
    """Loops well apart from each other, far enough from the map's edges to get a window."""
    loops = []
    while len(loops) < count:
        x = int(rng.integers(margin, n - margin - min_dist))
        y = x + int(rng.integers(min_dist, max_dist + 1))
        if y < n - margin and all(abs(x - a) + abs(y - b) > 12 for a, b in loops):
            loops.append((x, y))
    return sorted(loops)


def write_cool(path, bins, seed, contacts=2e7):
    import cooler

    rng = np.random.default_rng(seed)
    chromsizes = {"chr5": bins * RES, "chr12": bins * RES}
    chrom_bins = chrom_bins_of(chromsizes, RES)
    half = bins // 2
    genome = apply_translocation(reference_genome(chrom_bins), "chr5", half, "chr12", half)
    expected = expected_contacts(chrom_bins, genome)
    # The derivative chromosome reads chr5 bins 0 .. half-1, then chr12 bins half .. bins-1 (global bins + bins).
    derived_loops = planted_loops(bins, rng, bins // 40)
    to_global = np.concatenate([np.arange(half), bins + np.arange(half, bins)])
    boost = loop_boost(bins, derived_loops)
    expected[np.ix_(to_global, to_global)] *= boost
    counts = poisson_counts(expected, contacts, rng)
    if os.path.exists(path):
        os.remove(path)
    # Balanced without the outlier filter, which would blank the chromosome ends of so small a genome.
    write_cooler(path, chromsizes, RES, counts, balance=False)
    cooler.balance_cooler(cooler.Cooler(path), mad_max=0, store=True, max_iters=2000)

    with open(path + ".loops.tsv", "w") as out:
        for x, y in derived_loops:
            a, b = (("chr5", r * RES) if r < half else ("chr12", r * RES) for r in (x, y))
            out.write(f"{a[0]}\t{a[1]}\t{b[0]}\t{b[1]}\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="command", required=True)
    cool = sub.add_parser("cool", help="write a 10 kb cooler with a translocation and planted loops")
    cool.add_argument("out")
    cool.add_argument("--bins", type=int, default=1000, help="bins of each chromosome and of the reassembly")
    cool.add_argument("--seed", type=int, default=5)
    args = parser.parse_args()
    write_cool(args.out, args.bins, args.seed)


if __name__ == "__main__":
    main()
