#!/usr/bin/python3
"""A large simulated genome for the scan benchmark, written pixel block by pixel block so that its size is not
bounded by memory (tools/simulate_hic.py builds a dense map, which cannot hold 40,000 bins).

  make_scan_genome.py OUT.mcool --chromosomes 8 --length 50000000 [--depth 300e6] [--seed 1]

Each chromosome: power-law decay (exponent 1) with per-bin coverage bias and Poisson counts, every pixel up to
2,000 bins from the diagonal drawn; between chromosomes a flat background (6 % of all contacts) placed at
random. The total follows the depth D of the model store (D x bins / 303104 contacts). Resolutions 10 kb and
50 kb, each with a balancing column "weight" from a few rounds of Cooler's balancing (enough for timing).
"""
import argparse
import os
import subprocess
import tempfile

import numpy as np

BIN = 10_000
MAX_DISTANCE = 2000
TRANS_SHARE = 0.06


def intra_pixels(n, offset, per_bin, bias, rng):
    """Upper-triangle pixels (bin1, bin2, count) of one chromosome, diagonal by diagonal."""
    d = np.arange(min(MAX_DISTANCE, n))
    decay = 1.0 / (d + 1.0)
    scale = per_bin / decay.sum()
    rows, cols, counts = [], [], []
    for k in d:
        i = np.arange(n - k)
        c = rng.poisson(scale * decay[k] * bias[i] * bias[i + k])
        keep = c > 0
        rows.append(i[keep] + offset)
        cols.append(i[keep] + k + offset)
        counts.append(c[keep])
    return np.concatenate(rows), np.concatenate(cols), np.concatenate(counts)


def pixel_chunks(n_chroms, n, total, rng):
    """Pixels sorted by (bin1, bin2), one chromosome's rows at a time."""
    import pandas as pd

    nbins = n_chroms * n
    bias = rng.lognormal(0.0, 0.2, nbins)
    trans_total = rng.poisson(TRANS_SHARE * total)
    a = rng.integers(0, nbins, trans_total)
    b = rng.integers(0, nbins, trans_total)
    a, b = np.minimum(a, b), np.maximum(a, b)
    trans = (a // n) != (b // n)
    a, b = a[trans], b[trans]
    per_bin = (1 - TRANS_SHARE) * total / nbins
    for c in range(n_chroms):
        r, q, v = intra_pixels(n, c * n, per_bin, bias[c * n:(c + 1) * n], rng)
        mine = (a >= c * n) & (a < (c + 1) * n)
        key = a[mine].astype(np.int64) * nbins + b[mine]
        uniq, counts = np.unique(key, return_counts=True)
        r = np.concatenate([r, uniq // nbins])
        q = np.concatenate([q, uniq % nbins])
        v = np.concatenate([v, counts])
        order = np.lexsort((q, r))
        yield pd.DataFrame({"bin1_id": r[order], "bin2_id": q[order], "count": v[order].astype(np.int32)})


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("out")
    parser.add_argument("--chromosomes", type=int, required=True)
    parser.add_argument("--length", type=int, default=50_000_000)
    parser.add_argument("--depth", type=float, default=300e6)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    import cooler
    import pandas as pd

    n = args.length // BIN
    sizes = pd.Series({f"chr{k + 1}": args.length for k in range(args.chromosomes)})
    bins = cooler.binnify(sizes, BIN)
    total = args.depth * len(bins) / 303104
    rng = np.random.default_rng(args.seed)
    with tempfile.TemporaryDirectory(dir=os.path.dirname(os.path.abspath(args.out))) as tmp:
        cool = os.path.join(tmp, "map.cool")
        cooler.create_cooler(cool, bins, pixel_chunks(args.chromosomes, n, total, rng), ordered=True,
                             symmetric_upper=True)
        # A few balancing rounds are enough for timing; the weights need not converge.
        subprocess.run(["cooler", "zoomify", "-r", "10000,50000", "--balance", "--balance-args", "--max-iters 5",
                        "-o", args.out, cool], check=True, capture_output=True)


if __name__ == "__main__":
    main()
