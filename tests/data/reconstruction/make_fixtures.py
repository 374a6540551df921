#!/usr/bin/python3
"""Makes the simulated contact maps of the reconstruction tests with tools/simulate_hic.py.

Each case is a sample genome rearranged from two 2 Mb chromosomes at 10 kb. Its contacts are simulated once,
along the sample's own (derivative) chromosomes, with one seed and depth:
  <case>.direct.cool      the derivative chromosomes as they are ("der1", "der2"): the map that the
                          reconstruction of each junction must reproduce
  <case>.cool             the same read pairs mapped back to the reference chromosomes "chr1" and "chr2",
                          as sequencing the sample and aligning it to the reference would place them, with
                          an ICE "weight" column
signal.bw is a track over both chromosomes whose value is the position in megabases on chr1 and 1 on chr2,
so that a drawn track shows which way a segment runs. cases.json lists, for every junction, the SV as the reconstruction is asked for it and the derivative bins
that its rows must hold, in row order.

  translocation            reciprocal: der1 = chr1[:1 Mb] + chr2[1.2 Mb:], der2 = chr2[:1.2 Mb] + chr1[1 Mb:]
                           (junctions "+" "-" and "-" "+")
  inverted_translocation   der1 = chr1[:1 Mb] + reversed chr2[:1.2 Mb], der2 = reversed chr1[1 Mb:] +
                           chr2[1.2 Mb:] (junctions "+" "+" and "-" "-")
  inversion_deletion       chr1 with [0.8 Mb, 1.4 Mb) inverted, chr2 with [0.8 Mb, 1.2 Mb) deleted

Run from anywhere: python3 make_fixtures.py
"""
import json
import os
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools"))
import simulate_hic  # noqa: E402

BINSIZE = 10000
BINS = 200  # 2 Mb chromosomes
CONTACTS = 4e6
SEED = 15
EXT = 500000

# Sample genomes: derivative chromosomes made of reference segments (chromosome, first bin, end bin, strand).
CASES = {
    "translocation": [
        [("chr1", 0, 100, "+"), ("chr2", 120, 200, "+")],
        [("chr2", 0, 120, "+"), ("chr1", 100, 200, "+")],
    ],
    "inverted_translocation": [
        [("chr1", 0, 100, "+"), ("chr2", 0, 120, "-")],
        [("chr1", 100, 200, "-"), ("chr2", 120, 200, "+")],
    ],
    "inversion_deletion": [
        [("chr1", 0, 80, "+"), ("chr1", 80, 140, "-"), ("chr1", 140, 200, "+")],
        [("chr2", 0, 80, "+"), ("chr2", 120, 200, "+")],
    ],
}

# Junctions: the SV (c1, p1, s1, c2, p2, s2), the derivative chromosome and its bins of row 0 and of the last
# row (rows run along the derivative, forwards or backwards).
JUNCTIONS = [
    ("translocation", "+-", ("chr1", 1000000, "+", "chr2", 1200000, "-"), "der1", 50, 149),
    ("translocation", "-+", ("chr1", 1000000, "-", "chr2", 1200000, "+"), "der2", 169, 70),
    ("inverted_translocation", "++", ("chr1", 1000000, "+", "chr2", 1200000, "+"), "der1", 50, 149),
    ("inverted_translocation", "--", ("chr1", 1000000, "-", "chr2", 1200000, "-"), "der2", 50, 149),
    ("inversion_deletion", "inversion", ("chr1", 800000, "+", "chr1", 1400000, "+"), "der1", 30, 129),
    ("inversion_deletion", "deletion", ("chr2", 800000, "+", "chr2", 1200000, "-"), "der2", 30, 129),
]


def reference_bins(genome):
    """(reference chromosome, bin) of every derivative position, derivative by derivative."""
    out = []
    for der in genome:
        bins = []
        for name, first, end, strand in der:
            run = [(name, b) for b in range(first, end)]
            bins += run if strand == "+" else run[::-1]
        out.append(bins)
    return out


def make_case(name, genome):
    der_bins = {f"der{k + 1}": sum(end - first for _, first, end, _ in der) for k, der in enumerate(genome)}
    expected = simulate_hic.expected_contacts(der_bins, simulate_hic.reference_genome(der_bins))
    counts = simulate_hic.poisson_counts(expected, CONTACTS, np.random.default_rng(SEED))
    simulate_hic.write_cooler(os.path.join(HERE, f"{name}.direct.cool"),
                              {k: n * BINSIZE for k, n in der_bins.items()}, BINSIZE, counts, balance=False)

    # Every derivative position to its global reference bin; deleted bins get no reads.
    offsets = {"chr1": 0, "chr2": BINS}
    position = np.array([offsets[c] + b for der in reference_bins(genome) for c, b in der])
    mapped = np.zeros((2 * BINS, 2 * BINS), dtype=np.int64)
    rows, cols = np.nonzero(counts)
    a, b = position[rows], position[cols]
    np.add.at(mapped, (np.minimum(a, b), np.maximum(a, b)), counts[rows, cols])
    simulate_hic.write_cooler(os.path.join(HERE, f"{name}.cool"), {"chr1": BINS * BINSIZE, "chr2": BINS * BINSIZE},
                              BINSIZE, mapped)


def make_signal():
    import pyBigWig

    size = BINS * BINSIZE
    bw = pyBigWig.open(os.path.join(HERE, "signal.bw"), "w")
    bw.addHeader([("chr1", size), ("chr2", size)])
    starts = list(range(0, size, 1000))
    bw.addEntries("chr1", starts, values=[s / 1e6 for s in starts], span=1000)
    bw.addEntries("chr2", starts, values=[1.0] * len(starts), span=1000)
    bw.close()


def main():
    make_signal()
    for name, genome in CASES.items():
        make_case(name, genome)
    cases = [{"name": f"{case} {label}", "file": f"{case}.cool", "direct": f"{case}.direct.cool",
              "c1": sv[0], "p1": sv[1], "s1": sv[2], "c2": sv[3], "p2": sv[4], "s2": sv[5], "ext": EXT,
              "res": BINSIZE, "der": der, "der_first": first, "der_last": last}
             for case, label, sv, der, first, last in JUNCTIONS]
    with open(os.path.join(HERE, "cases.json"), "w") as out:
        json.dump({"cases": cases}, out, indent=1)


if __name__ == "__main__":
    main()
