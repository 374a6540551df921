#!/usr/bin/python3
"""Makes the two samples the cohort workflow test scans.

Files written beside this script (tools/simulate_hic.py, 50 kb bins, four 8 Mb chromosomes, "weight" by ICE):
  sample_a.cool   a reciprocal translocation chr1:3 Mb / chr2:5 Mb, found in both samples, and one
                  chr3:2 Mb / chr4:6 Mb found in this sample only
  sample_b.cool   the chr1 / chr2 translocation alone, from other random counts
The depth (1.5 million contacts over 640 bins) lies in the 300M-800M band of the SV networks.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools"))

import simulate_hic  # noqa: E402

CHROMSIZES = {name: 8_000_000 for name in ("chr1", "chr2", "chr3", "chr4")}
BINSIZE = 50_000
CONTACTS = 1_500_000
SHARED = ("chr1", 3_000_000, "chr2", 5_000_000)
PRIVATE = ("chr3", 2_000_000, "chr4", 6_000_000)


def main():
    for name, translocations, seed in (("sample_a.cool", [SHARED, PRIVATE], 1), ("sample_b.cool", [SHARED], 2)):
        counts = simulate_hic.simulate(CHROMSIZES, BINSIZE, CONTACTS, translocations=translocations, seed=seed)
        path = os.path.join(HERE, name)
        if os.path.exists(path):
            os.remove(path)
        simulate_hic.write_cooler(path, CHROMSIZES, BINSIZE, counts)


if __name__ == "__main__":
    main()
