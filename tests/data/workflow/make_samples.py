#!/usr/bin/python3
"""Makes the two samples the cohort workflow test scans.

Files written beside this script (tools/simulate_hic.py's realistic maps, as the SV networks were trained on:
50 kb bins, four 8 Mb chromosomes with domains, loops, compartments and coverage bias, "weight" by ICE):
  sample_a.cool   a translocation joining chr1 before 3 Mb to chr2 from 5 Mb ("+-"), shared with sample B,
                  and one joining chr3 before 2 Mb to chr4 before 6 Mb ("++"), in this sample only
  sample_b.cool   the chr1 / chr2 translocation alone, with other coverage bias and counts
Both have the same reference landscape and a depth of 500 million in the model store's terms (300M-800M band).
"""
import os
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools"))

import simulate_hic as sim  # noqa: E402

CHROMSIZES = {name: 8_000_000 for name in ("chr1", "chr2", "chr3", "chr4")}
BINSIZE = 50_000
DEPTH = 500e6
MODEL_GENOME_BINS = 303104  # the model store's depth: 303104 ÷ bins × total contacts
SHARED = ("chr1", 3_000_000, "+", "chr2", 5_000_000, "-")
PRIVATE = ("chr3", 2_000_000, "+", "chr4", 6_000_000, "+")


def write_sample(path, translocations, landscape, rng):
    genome = sim.reference_genome(CHROMSIZES)
    for junction in translocations:
        genome = sim.apply_oriented_translocation(genome, *junction)
    expected = sim.realistic_expected(CHROMSIZES, BINSIZE, genome, landscape, alpha=1.0, background=1e-3)
    bias = sim.coverage_bias(len(expected), rng, empty_runs=0)
    counts = sim.overdispersed_counts(expected * np.outer(bias, bias), DEPTH * len(expected) / MODEL_GENOME_BINS,
                                      rng)
    if os.path.exists(path):
        os.remove(path)
    sim.write_cooler(path, CHROMSIZES, BINSIZE, counts, weight=sim.ice_weights(counts))


def main():
    rng = np.random.default_rng(31)
    landscape = sim.Landscape(CHROMSIZES, rng, domain_bp=(15 * BINSIZE, 80 * BINSIZE))
    write_sample(os.path.join(HERE, "sample_a.cool"), [SHARED, PRIVATE], landscape, rng)
    write_sample(os.path.join(HERE, "sample_b.cool"), [SHARED], landscape, rng)


if __name__ == "__main__":
    main()
