#!/usr/bin/python3
"""Makes chrY_signal.bw, a small BigWig signal on hg19 chrY for the Discovery track tests and figures, with
Debian's python3-pybigwig: 50 kb steps over chrY:10,000,000-26,000,000, a smooth wave between 0 and 8 (so the
default track maximum of 5 clips it), and no data over 17,000,000-17,500,000.
Run from anywhere: python3 make_fixtures.py
"""
import math
import os

import pyBigWig

HERE = os.path.dirname(os.path.abspath(__file__))
CHRY_LENGTH = 59373566
STEP = 50000


def main():
    bw = pyBigWig.open(os.path.join(HERE, "chrY_signal.bw"), "w")
    bw.addHeader([("chrY", CHRY_LENGTH)], maxZooms=0)
    starts = [s for s in range(10000000, 26000000, STEP) if not 17000000 <= s < 17500000]
    values = [4.0 + 4.0 * math.sin(s / 700000.0) for s in starts]
    bw.addEntries(["chrY"] * len(starts), starts, ends=[s + STEP for s in starts], values=values)
    bw.close()


if __name__ == "__main__":
    main()
