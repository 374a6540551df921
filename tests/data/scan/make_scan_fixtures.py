#!/usr/bin/python3
"""Makes planted.cool, the genome-scan fixture: three 10-Mb chromosomes at 50 kb, simulated as tools/train
simulates its maps (decay, domains with loops, compartments, coverage bias, overdispersed counts), at the depth
of the 300M-800M network band, with a deletion, a tandem duplication and an inversion on chr1 and chr2 and a
translocation between chr1 and chr3. Balanced in memory ("weight"). Prints the planted junctions. Also
planted.mcool: the same counts at 50 kb, 100 kb, 200 kb and 1 Mb, each level balanced by `cooler balance`
(a file whose whole-genome view is coarser than its calls).

  /usr/bin/python3 tests/data/scan/make_scan_fixtures.py
"""
import os
import subprocess
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools"))
import simulate_hic as sim  # noqa: E402

RES = 50_000
CHROMSIZES = {"chr1": 10_000_000, "chr2": 10_000_000, "chr3": 10_000_000}
DEPTH = 500e6  # the model store's D, inside the 300M-800M band


def planted_genome():
    genome = sim.reference_genome(CHROMSIZES)
    genome = sim.apply_deletion(genome, "chr1", 2_010_000, 3_520_000)
    genome = sim.apply_tandem_duplication(genome, "chr2", 2_030_000, 3_780_000)
    genome = sim.apply_inversion(genome, "chr2", 6_020_000, 7_530_000)
    return sim.apply_oriented_translocation(genome, "chr1", 7_010_000, "+", "chr3", 5_020_000, "-")


def main():
    rng = np.random.default_rng(20261217)
    genome = planted_genome()
    landscape = sim.Landscape(CHROMSIZES, rng, domain_bp=(10 * RES, 60 * RES))
    expected = sim.realistic_expected(CHROMSIZES, RES, genome, landscape, 1.0, tad_boost=0.8, compartment=0.2,
                                      loop_strength=4.0, background=1e-3)
    bias = sim.coverage_bias(len(expected), rng, spread=0.2, empty_fraction=0.01, empty_runs=1)
    contacts = DEPTH * len(expected) / 303104
    counts = sim.overdispersed_counts(expected * np.outer(bias, bias), contacts, rng, 20.0)
    path = os.path.join(HERE, "planted.cool")
    if os.path.exists(path):
        os.remove(path)
    sim.write_cooler(path, CHROMSIZES, RES, counts, weight=sim.ice_weights(counts))
    multi = os.path.join(HERE, "planted.mcool")
    if os.path.exists(multi):
        os.remove(multi)
    subprocess.run(["cooler", "zoomify", "--balance", "--resolutions", "50000,100000,200000,1000000", "-o", multi,
                    path], check=True, capture_output=True)
    for (c1, p1), (c2, p2), orientation in sim.junctions(genome, list(CHROMSIZES)):
        print(c1, p1, c2, p2, orientation)


if __name__ == "__main__":
    main()
