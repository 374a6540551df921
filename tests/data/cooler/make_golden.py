#!/usr/bin/python3
"""Writes golden.json: what Debian's python3-cooler reads from the fixtures made by make_fixtures.py.

Per file: resolutions (multi-resolution files), bin size, chromosomes, info "sum"/"nnz", bins columns, number
of bins, the sum of the pixels' counts, whether counts are integers and the storage mode. Per fetch case (regions, balance column or none):
the dense matrix and the sparse triplets sorted by row and column. Per file and balance, a fingerprint of every
chromosome-pair block of a few files (shape, NaN count, sum, sum weighted by row and by squared column), dense and sparse.
NaN is written as null. Run from anywhere: python3 make_golden.py
"""
import json
import math
import os

import cooler
import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))

FILES = {
    "gm_100k": "gm12878.mcool::resolutions/100000",
    "gm_1m": "gm12878.mcool::resolutions/1000000",
    "gm_2mb": "gm12878.2000kb.cool",
    "nochr": "nochr.mcool::resolutions/5000",
    "square": "square.cool",
    "layouts": "layouts.cool",
}

# (file, region 1, region 2, balance columns to fetch besides raw)
CASES = [
    ("gm_100k", "chr21:10,000,000-12,000,000", "chr21:10,000,000-12,000,000", ["weight"]),
    ("gm_100k", "chr21:10,050,000-11,990,001", "chr21:10,500,000-12,345,678", ["weight"]),
    ("gm_100k", "chr21:47,000,000-48,129,895", "chr21:46,000,000-", ["sweight"]),
    ("gm_100k", "chr21:9,400,000-11,000,000", "chr22:16,000,000-17,500,000", ["weight"]),
    ("gm_100k", "chr22:16,000,000-17,500,000", "chr21:9,400,000-11,000,000", ["weight"]),
    ("gm_100k", "chr21:11,000,000-12,000,000", "chr21:10,000,000-13,000,000", []),
    ("gm_100k", "chr21:14,000,000-15,000,000", "chr21:10,000,000-11,000,000", []),
    ("gm_100k", "chr21:10,000,000-10,000,000", "chr21:10,000,000-10,100,000", []),
    ("gm_100k", "chr21:10.5M-11M", "chr21:10500k-11mb", []),
    ("gm_100k", "chr1:0-0", "chr1:0-300,000", []),
    ("gm_100k", "chrM", "chrM", ["weight"]),
    ("gm_1m", "chrY", "chrY", ["weight", "sweight"]),
    ("gm_2mb", "chr1:0-10,000,000", "chrX:150,000,000-", []),
    ("gm_2mb", "chrM", "chr1:0-9,000,000", []),
    ("nochr", "1", "2", ["weight"]),
    ("nochr", "1", "1", ["weight"]),
    ("nochr", "1_random", "1", []),
    ("nochr", "MT:3,000-16,569", "X:12,345-", ["weight"]),
    ("square", "chr1", "chr2", ["weight"]),
    ("square", "chr2", "chr1", []),
    ("square", "chr1:5000-15000", "chr1:0-10000", ["weight"]),
]

# (file, balance columns besides raw, chromosomes or None for all) whose chromosome-pair blocks are fingerprinted
BLOCKS = [
    ("gm_1m", ["weight", "sweight"], ["chr1", "chr2", "chr19", "chr21", "chrX", "chrY", "chrM"]),
    ("gm_2mb", [], None),
    ("nochr", ["weight"], None),
    ("square", ["weight"], None),
    ("layouts", ["weight"], None),
]


def number(x):
    x = float(x)
    if math.isnan(x):
        return None
    return int(x) if x.is_integer() and abs(x) < 2**53 else x


def dense_fingerprint(m):
    rows, cols = np.indices(m.shape)
    return {"shape": list(m.shape), "nan": int(np.isnan(m).sum()), "s0": number(np.nansum(m)),
            "s1": number(np.nansum(m * (rows + 1))), "s2": number(np.nansum(m * (cols + 1) ** 2))}


def sparse_fingerprint(coo):
    v = coo.data.astype(float)
    return {"nnz": int(len(v)), "nan": int(np.isnan(v).sum()), "s0": number(np.nansum(v)),
            "s1": number(np.nansum(v * (coo.row + 1))), "s2": number(np.nansum(v * (coo.col + 1) ** 2))}


def sorted_triplets(coo):
    order = np.lexsort((coo.col, coo.row))
    return [[int(coo.row[k]), int(coo.col[k]), number(coo.data[k])] for k in order]


def file_summary(name, uri):
    clr = cooler.Cooler(os.path.join(HERE, uri))
    info = clr.info
    path = uri.split("::")[0]
    summary = {
        "address": uri,
        "binsize": int(clr.binsize),
        "chromnames": list(clr.chromnames),
        "chromsizes": [int(x) for x in clr.chromsizes.values],
        "nbins": int(info["nbins"]),
        "nnz": int(info["nnz"]),
        "sum": number(info["sum"]) if "sum" in info else None,
        "sum_is_integer": isinstance(info.get("sum"), (int, np.integer)),
        "bin_columns": list(clr.bins().columns),
        "count_sum": number(clr.pixels()[:]["count"].sum()),
        "integer_counts": bool(np.issubdtype(clr.pixels()[:]["count"].dtype, np.integer)),
        "storage_mode": clr.storage_mode,
    }
    if path.endswith(".mcool"):
        summary["resolutions"] = sorted(int(c.rsplit("/", 1)[1]) for c in cooler.fileops.list_coolers(
            os.path.join(HERE, path)))
    if name == "nochr":
        summary["weight"] = [number(w) for w in clr.bins()["weight"][:]]
    return summary


def fetch(clr, r1, r2, balance):
    selector = clr.matrix(balance=balance or False)
    sparse_selector = clr.matrix(balance=balance or False, sparse=True)
    return selector.fetch(r1, r2), sparse_selector.fetch(r1, r2)


def main():
    golden = {"files": {name: file_summary(name, uri) for name, uri in FILES.items()}, "cases": [], "blocks": []}
    for name, r1, r2, balances in CASES:
        clr = cooler.Cooler(os.path.join(HERE, FILES[name]))
        for balance in [""] + balances:
            dense, sparse = fetch(clr, r1, r2, balance)
            golden["cases"].append({"file": name, "region1": r1, "region2": r2, "balance": balance,
                                    "shape": list(dense.shape),
                                    "dense": [[number(x) for x in row] for row in dense],
                                    "sparse": sorted_triplets(sparse)})
    for name, balances, chroms in BLOCKS:
        clr = cooler.Cooler(os.path.join(HERE, FILES[name]))
        for balance in [""] + balances:
            for c1 in chroms or clr.chromnames:
                for c2 in chroms or clr.chromnames:
                    dense, sparse = fetch(clr, c1, c2, balance)
                    golden["blocks"].append({"file": name, "region1": c1, "region2": c2, "balance": balance,
                                             "dense": dense_fingerprint(dense),
                                             "sparse": sparse_fingerprint(sparse)})
    with open(os.path.join(HERE, "golden.json"), "w") as out:
        json.dump(golden, out, separators=(",", ":"))


if __name__ == "__main__":
    main()
