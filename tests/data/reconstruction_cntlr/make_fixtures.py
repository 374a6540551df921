#!/usr/bin/python3
"""Makes the simulated map of the Reconstruction window's loop-calling journey with tools/simulate_loops.py.

  loops.cool            10 kb, ICE-balanced; chr5 and chr12 of 6 Mb (600 bins) each, with a reciprocal
                        translocation at their middles: the reassembly of chr5:3000000 "+" and chr12:3000000 "-"
                        with an extension of 3000000 is one map of 600 rows with loops on both sides of the fusion
  loops.cool.loops.tsv  the 15 planted loops in reference coordinates (chrom1, start1, chrom2, start2)
  translocation.mcool   10 kb (one resolution), ICE-balanced; chr1 and chr2 of 4 Mb with the translocation
                        chr1:2005000 "+" / chr2:1505000 "-" (the sequence before the first breakpoint joined to
                        the sequence after the second) in a realistic map (TADs, loops, compartments, coverage
                        bias, overdispersed counts) at the depth the SV networks of band 50M-100M are made for

Run from anywhere: python3 make_fixtures.py
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools"))
import numpy as np  # noqa: E402
import simulate_hic  # noqa: E402
import simulate_loops  # noqa: E402

RES = 10000
SV_CHROMSIZES = {"chr1": 4_000_000, "chr2": 4_000_000}
SV = ("chr1", 2_005_000, "+", "chr2", 1_505_000, "-")
SV_DEPTH = 71e6  # the middle of the band 50M-100M
GENOME_BINS = 303104  # the model store's depth: GENOME_BINS / bins × total contacts


def write_translocation(path):
    rng = np.random.default_rng(11)
    genome = simulate_hic.apply_oriented_translocation(simulate_hic.reference_genome(SV_CHROMSIZES), *SV)
    landscape = simulate_hic.Landscape(SV_CHROMSIZES, rng, domain_bp=(100_000, 1_000_000))
    bins = sum(size // RES for size in SV_CHROMSIZES.values())
    counts, _ = simulate_hic.simulate_realistic(SV_CHROMSIZES, RES, SV_DEPTH * bins / GENOME_BINS, genome, rng,
                                                landscape)
    if os.path.exists(path):
        os.remove(path)
    simulate_hic.write_cooler(f"{path}::resolutions/{RES}", SV_CHROMSIZES, RES, counts)


if __name__ == "__main__":
    simulate_loops.write_cool(os.path.join(HERE, "loops.cool"), bins=600, seed=5)
    write_translocation(os.path.join(HERE, "translocation.mcool"))
