#!/usr/bin/python3
"""Reference assemblies of rearranged contact matrices, built with Debian's python3-cooler and NumPy.

Reads the real GM12878 fixture ../cooler/gm12878.mcool at 100 kb and writes golden.json: for each SV case the
two blocks, their orientations, the junction row, the bin of each row, the block of each row, the row of each
bin and the assembled matrix. Run from anywhere: python3 make_golden.py
"""
import json
import os

import cooler
import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
URI = os.path.join(HERE, "..", "cooler", "gm12878.mcool") + "::resolutions/100000"
RES = 100000

# name, c1, c2, s1, s2, p1, p2, ext, balance ("" = raw), scales of the block pairs (0,0), (0,1), (1,1)
CASES = [
    ("two chromosomes +-", "chr1", "chr2", "+", "-", 3000000, 8000000, 1000000, "", (1, 1, 1)),
    ("two chromosomes --", "chr1", "chr2", "-", "-", 3000000, 8000000, 1000000, "weight", (1, 1.5, 1)),
    ("clipped at start and end", "chr1", "chr2", "+", "-", 450000, 242749373, 1000000, "sweight", (1, 2, 1)),
    ("one chromosome -+ shared bins", "chr1", "chr1", "-", "+", 10000000, 10500000, 1000000, "", (1, 2.5, 1)),
    ("one chromosome ++ unaligned", "chr1", "chr1", "+", "+", 5050000, 5650000, 1000000, "weight", (0.5, 3, 2)),
    ("contacts between chromosomes", "chr1", "chr2", "+", "-", 2000000, 242000000, 1000000, "", (1, 3, 1)),
]


def bounds(c1, c2, s1, s2, p1, p2, len1, len2, ext, res):
    same = c1 == c2
    if (s1, s2) in (("+", "+"), ("+", "-")):
        left = max(0, p1 - ext)
    else:
        left = min(p1 + ext, p2 - res) if same else min(p1 + ext, len1)
    if (s1, s2) in (("+", "-"), ("-", "-")):
        right = min(p2 + ext, len2)
    else:
        right = max(p2 - ext, p1 + res) if same else max(0, p2 - ext)
    return left, right


def blocks(c1, c2, s1, s2, p1, p2, left, right):
    first = (c1, left, p1) if s1 == "+" else (c1, p1, left)
    second = (c2, right, p2) if s2 == "+" else (c2, p2, right)
    return [first, second], [s1, "-" if s2 == "+" else "+"]


def region(block):
    return f"{block[0]}:{block[1]}-{block[2]}"


def assemble(clr, case):
    name, c1, c2, s1, s2, p1, p2, ext, balance, scales = case
    sizes = dict(zip(clr.chromnames, clr.chromsizes))
    left, right = bounds(c1, c2, s1, s2, p1, p2, sizes[c1], sizes[c2], ext, RES)
    tb, to = blocks(c1, c2, s1, s2, p1, p2, left, right)
    reverse, chains, offsets, counts = [], [], [], []
    for k, block in enumerate(tb):
        lo, hi = clr.extent(region(block))
        starts = [block[1] // RES * RES + m * RES for m in range(hi - lo)]
        if to[k] == "-":
            starts.reverse()
        offsets.append(len(reverse))
        counts.append(len(starts))
        reverse += [[block[0], s] for s in starts]
        chains += [k] * len(starts)
    rows = {}
    for row, (chrom, start) in enumerate(reverse):
        rows[(chrom, start)] = row
    n = len(reverse)
    big = np.zeros((n, n))
    selector = clr.matrix(balance=balance if balance else False)
    for (j1, j2), scale in zip([(0, 0), (0, 1), (1, 1)], scales):
        part = selector.fetch(region(tb[j1]), region(tb[j2])).astype(float)
        part[np.isnan(part)] = 0
        if to[j1] == "-":
            part = part[::-1, :]
        if to[j2] == "-":
            part = part[:, ::-1]
        big[offsets[j1]:offsets[j1] + counts[j1], offsets[j2]:offsets[j2] + counts[j2]] = part * scale
    x, y = np.nonzero(big)
    big[y, x] = big[x, y]
    return {
        "name": name, "c1": c1, "c2": c2, "s1": s1, "s2": s2, "p1": p1, "p2": p2,
        "c1_len": int(sizes[c1]), "c2_len": int(sizes[c2]), "ext": ext, "res": RES, "balance": balance,
        "scales": list(scales),
        "blocks": [[b[0], int(b[1]), int(b[2])] for b in tb], "orientations": to,
        "fusion_point": counts[0], "reverse": [[c, int(s)] for c, s in reverse], "chains": chains,
        "map": [[c, int(s), r] for (c, s), r in sorted(rows.items())],
        "big": big.tolist(),
    }


def main():
    clr = cooler.Cooler(URI)
    golden = {"uri": "cooler/gm12878.mcool::resolutions/100000", "cases": [assemble(clr, c) for c in CASES]}
    with open(os.path.join(HERE, "golden.json"), "w") as out:
        json.dump(golden, out)
        out.write("\n")


if __name__ == "__main__":
    main()
