#!/usr/bin/python3
"""Writes golden.json: what python3-cooler and NumPy make of the Discovery map cases, computed independently
of the program (the whole genome from one full-matrix read, regions by Cooler's own fetch).

Per case: the status (-1 / -2 when the balance column is missing), the matrix fingerprint (shape, NaN count,
sum, sum weighted by row and by squared column), the count list fingerprint (length, sum, sum weighted by
position), the colour cap, the depth, the x and y ticks and labels. Fixtures are the reader's
(tests/data/cooler): the GM12878 .mcool binned from real read pairs and the real 2 Mb GM12878 file.
Run from anywhere: python3 make_golden.py
"""
import json
import math
import os

import cooler
import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
COOLER_DIR = os.path.join(HERE, "..", "cooler")
BALANCED_SCALE = 1_000_000
COLUMNS = {"raw": None, "ice": "weight", "cnv": "sweight"}
STATUS = {"ice": -1, "cnv": -2}

# hg19 table lengths used for "all" ends (UCSC hg19, as the assembly table of the program).
HG19 = {"chr21": 48129895, "chr1": 249250621, "chr2": 243199373, "chrX": 155270560}

# (name, file, chrom1, chrom2, loci, triangle, (intra, inter) percentiles, balances)
CASES = [
    ("whole_genome_1mb", "gm12878.mcool::resolutions/1000000", "ALL", "ALL", ["all"] * 4, False, (95, 100),
     ["raw", "ice", "cnv"]),
    ("whole_genome_2mb", "gm12878.2000kb.cool", "ALL", "ALL", ["all"] * 4, False, (90, 100), ["raw", "ice", "cnv"]),
    ("chromosome_100kb", "gm12878.mcool::resolutions/100000", "chr21", "chr21", ["all"] * 4, False, (95, 100),
     ["raw", "ice", "cnv"]),
    ("chromosome_2mb", "gm12878.2000kb.cool", "chr1", "chr1", ["all"] * 4, False, (95, 100), ["raw"]),
    ("pair_1mb", "gm12878.mcool::resolutions/1000000", "chr1", "chr2", ["all"] * 4, False, (95, 99),
     ["raw", "ice", "cnv"]),
    ("pair_2mb", "gm12878.2000kb.cool", "chr2", "chrX", ["all"] * 4, False, (95, 100), ["raw"]),
    ("subregion_100kb", "gm12878.mcool::resolutions/100000", "chr21", "chr21",
     ["15000000", "25000000", "20000000", "35000000"], False, (90, 100), ["raw", "ice", "cnv"]),
    ("subregion_2mb", "gm12878.2000kb.cool", "chr1", "chr1", ["20000000", "120000000", "20000000", "120000000"],
     False, (95, 100), ["raw"]),
    ("triangle_100kb", "gm12878.mcool::resolutions/100000", "chr21", "chr21",
     ["30000000", "45000000", "30000000", "45000000"], True, (95, 100), ["raw", "ice", "cnv"]),
    ("triangle_2mb", "gm12878.2000kb.cool", "chr1", "chr1", ["0", "100000000", "0", "100000000"], True, (95, 100),
     ["raw"]),
    ("no_contact_100kb", "gm12878.mcool::resolutions/100000", "chr21", "chr21",
     ["0", "5000000", "0", "5000000"], False, (95, 100), ["raw", "ice"]),
]


def number(x):
    x = float(x)
    return int(x) if x.is_integer() and abs(x) < 2**53 else x


def matrix_fingerprint(m):
    rows, cols = np.indices(m.shape)
    return {"shape": list(m.shape), "nan": int(np.isnan(m).sum()), "s0": number(np.nansum(m)),
            "s1": number(np.nansum(m * (rows + 1))), "s2": number(np.nansum(m * (cols + 1) ** 2))}


def list_fingerprint(values):
    v = np.asarray(values, dtype=float)
    return {"n": int(len(v)), "s0": number(v.sum()), "s1": number((v * (np.arange(len(v)) + 1)).sum())}


def positive(m, scale):
    flat = m.ravel()
    return list(flat[flat > 0] * scale)  # NaN compares false


def cap_of(values, perc):
    if not values:
        return 1
    return int(math.ceil(max(np.percentile(values, perc), 1)))


def error_of(res):
    for limit, error in [(1000000, 0.642), (500000, 0.533), (100000, 0.495), (50000, 0.482), (25000, 0.451),
                         (10000, 0.394)]:
        if res >= limit:
            return error
    return 0.244


def megabases(bp):
    text = "%.2f" % round(bp / 1e6, 2)
    text = text.rstrip("0").rstrip(".")
    return text + "Mb"


def depth_of(clr):
    if "sum" in clr.info:
        return int(math.ceil(clr.info["sum"]))
    return int(math.ceil(clr.pixels()[:]["count"].sum()))


def kept(name):
    return "_" not in name and name.lstrip("chr") not in ("M", "MT", "EBV")


def whole_genome(clr, column, perc):
    names = [n for n in clr.chromnames if kept(n)]
    offsets = [0]
    for n in names:
        offsets.append(offsets[-1] + int(math.ceil(clr.chromsizes[n] / clr.binsize)))
    full = clr.matrix(balance=column if column else False)[:]
    index = np.concatenate([np.arange(*clr.extent(n)) for n in names])
    m = full[np.ix_(index, index)]
    scale = BALANCED_SCALE if column else 1
    values = []
    for i in range(len(names)):
        values += positive(m[offsets[i]:offsets[i + 1], offsets[i]:offsets[i + 1]], scale)
    ticks = [(offsets[i] + offsets[i + 1]) / 2 for i in range(len(names))]
    labels = [str(i) for i in range(1, 23)] + ["X"] + (["Y"] if len(names) == 24 else [])
    return m, values, cap_of(values, perc[0]), ticks, ticks, labels, labels


def bound(chrom, text, end):
    if text == "all":
        return HG19[chrom] if end else 0
    return int(text)


def region(clr, chrom1, chrom2, loci, tri, column, perc):
    def part(start, end):
        return "" if "all" in (start, end) else ":%s-%s" % (start, end)
    region1 = chrom1 + part(loci[0], loci[1])
    region2 = chrom2 + (part(loci[0], loci[1]) if tri else part(loci[2], loci[3]))
    m = clr.matrix(balance=column if column else False).fetch(region1, region2)
    values = positive(m, BALANCED_SCALE if column else 1)
    cap = cap_of(values, perc[0] if chrom1 == chrom2 else perc[1])
    e = error_of(clr.binsize)
    y_ticks = [-e, m.shape[0] - e]
    y_labels = [megabases(bound(chrom1, loci[0], False)), megabases(bound(chrom1, loci[1], True))]
    if tri:
        # Bin k of the triangle spans x from k to k + 1, and the first bin starts at or before the region start.
        start, end = bound(chrom1, loci[0], False), bound(chrom1, loci[1], True)
        first = start // clr.binsize * clr.binsize
        return m, values, cap, [(start - first) / clr.binsize, (end - first) / clr.binsize], [], y_labels, []
    x_ticks = [-e, m.shape[1] - e]
    x_labels = [megabases(bound(chrom2, loci[2], False)), megabases(bound(chrom2, loci[3], True))]
    return m, values, cap, x_ticks, y_ticks, x_labels, y_labels


def main():
    cases = []
    for name, uri, chrom1, chrom2, loci, tri, perc, balances in CASES:
        clr = cooler.Cooler(os.path.join(COOLER_DIR, uri))
        for balance in balances:
            column = COLUMNS[balance]
            case = {"name": name, "file": uri.split("::")[0], "res": str(clr.binsize), "chrom": [chrom1, chrom2],
                    "loci": loci, "tri": tri, "perc": list(perc), "balance": balance, "depth": depth_of(clr)}
            if column and column not in clr.bins().columns:
                case["status"] = STATUS[balance]
                cases.append(case)
                continue
            fetch = whole_genome(clr, column, perc) if chrom1 == "ALL" else region(clr, chrom1, chrom2, loci, tri,
                                                                                     column, perc)
            m, values, cap, x_ticks, y_ticks, x_labels, y_labels = fetch
            case.update({"status": 0, "matrix": matrix_fingerprint(m), "counts": list_fingerprint(values),
                         "cap": cap, "x_ticks": x_ticks, "y_ticks": y_ticks, "x_labels": x_labels,
                         "y_labels": y_labels})
            cases.append(case)
    with open(os.path.join(HERE, "golden.json"), "w") as out:
        json.dump({"cases": cases}, out, indent=1)


if __name__ == "__main__":
    main()
