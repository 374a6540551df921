#!/usr/bin/python3
"""Reference answers of the loop caller on a simulated reassembled map, from NumPy, SciPy and scikit-learn.

The map (tools/simulate_loops.py: distance decay, planted loops, Poisson counts; 80,000 contacts) is stored as counts with a
scale of 1/1024, so the test rebuilds exactly the same reals. Its rows 0 .. 69 are chr5 read backwards and
rows 70 .. 159 chr12 read forwards, as a reassembly would lay them out. golden.json holds:
  map         counts (upper triangle, row by row), scale, res, fusion point, row -> bin, row -> block, loops
  expected    the isotonic expected contact by distance
  candidates  pixels enriched over it (upper and fold-enrichment cut-off given)
  windows     the kept candidates, every feature row's sum and a sample of full feature rows
  pooling     for bin sizes 5, 10 and 25 kb: the pooled pixels of the candidates whose smoothed window centre
              (taken as their probability) reaches a cut-off, with and without blocks, and their loop entries
  anchors     random pixel clouds (with ties in value) with their anchors and pooled pixels
Run from anywhere: python3 make_golden.py
"""
import json
import os
import sys

import numpy as np
from scipy.ndimage import gaussian_filter
from scipy.signal import find_peaks, peak_widths
from sklearn.cluster import DBSCAN
from sklearn.isotonic import IsotonicRegression

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools"))
from simulate_loops import planted_loops, simulate_counts  # noqa: E402

N = 160
FUSION = 70
RES = 10000
SCALE = 1.0 / 1024
W = 6
UPPER = 60
FC = 1.5
PROB = 0.8
CONTACTS = 80000


# ---- the documented steps, written independently of the C++ code ----

def distance_average(big):
    n = len(big)
    xs, ys = [], []
    for d in range(n):
        diag = np.diagonal(big, d)
        if len(diag) > 10 and diag.mean() > 0:
            xs.append(d)
            ys.append(diag.mean())
    if len(xs) < 5:
        return None
    fit = IsotonicRegression(increasing=False, out_of_bounds="clip").fit(xs, ys)
    return fit.predict(np.arange(n))


def candidates(big, expected, upper, fc):
    n = len(big)
    xs, ys = [], []
    for d in range(4, min(upper, n)):
        diag = np.diagonal(big, d)
        e = expected[d]
        if len(diag) > 1 and e > 0:
            idx = np.nonzero(diag / e > fc)[0]
            xs += idx.tolist()
            ys += (idx + d).tolist()
    return xs, ys


def windows(big, expected, xs, ys, w):
    n = len(big)
    fit = [(x, y) for x, y in zip(xs, ys) if x - w >= 0 and y + w + 1 <= n and y - x - 2 >= w]
    if len(fit) < 2:
        return [], []
    features, kept = [], []
    for x, y in fit:
        win = big[x - w:x + w + 1, y - w:y + w + 1].copy()
        win[np.isnan(win)] = 0
        if np.count_nonzero(win) / win.size < 0.1:
            continue
        corner = win[:w, :w].mean()
        if not (corner > 0 and win[w, w] / corner > 0.1):
            continue
        rows = np.arange(x - w, x + w + 1)[:, None]
        cols = np.arange(y - w, y + w + 1)[None, :]
        win = win / expected[np.abs(cols - rows)]
        smooth = gaussian_filter(win, sigma=1, truncate=4.0, mode="reflect")
        low, high = smooth.min(), smooth.max()
        if not high > low:
            continue
        features.append(((smooth - low) / (high - low)).ravel())
        kept.append((x, y))
    return features, kept


def find_anchors(values, res, min_count=3, min_dist=15000, wlen=40000):
    if len(values) == 0:
        return []
    low = min(values)
    signal = np.bincount(np.asarray(values) - low).astype(float)
    peak_dist = max(min_dist // res, 2)
    window = min(wlen // res, 20) if res <= 10000 else 4
    peaks, _ = find_peaks(signal, height=min_count, distance=peak_dist)
    peaks = sorted(peaks, key=lambda p: (signal[p], p), reverse=True)
    if not peaks:
        return []
    _, _, left, right = peak_widths(signal, peaks, rel_height=1, wlen=window)
    anchors, owner = [], {}
    for p, l, r in zip(peaks, left, right):
        summit, lb, rb = int(p) + low, int(np.round(l)) + low, int(np.round(r)) + low
        target = next((owner[row] for row in range(lb, rb + 1) if row in owner), None)
        if target is None:
            anchors.append((summit, lb, rb))
            target = len(anchors) - 1
        else:
            s, a, b = anchors[target]
            anchors[target] = (s, min(a, lb), max(b, rb))
        for row in range(anchors[target][1], anchors[target][2] + 1):
            owner[row] = target
    return anchors


def rank(pixels):
    return sorted(pixels, key=lambda p: (p[2], p[0], p[1]), reverse=True)


def cluster_core(ranked, radius, absorbed, result):
    if len(ranked) == 0:
        return
    if len(ranked) == 1:
        result.append(ranked[0][:2])
        return
    points = np.array([p[:2] for p in ranked], dtype=float)
    labels = DBSCAN(eps=radius, min_samples=2).fit(points).labels_
    pool = set()
    for i in range(len(ranked)):
        if i in pool or labels[i] == -1:
            continue
        working, centre, reach = [i], points[i], radius
        to_test = [j for j in range(len(ranked)) if labels[j] == labels[i]]
        previous = -1
        while True:
            outside = []
            for j in to_test:
                if j in pool:
                    continue
                (working if np.linalg.norm(points[j] - centre) <= reach else outside).append(j)
            if len(outside) == previous:
                break
            previous = len(outside)
            centre = np.round(points[working].mean(axis=0))
            reach = np.round(max(np.linalg.norm(points[j] - centre) for j in working)) + radius
            to_test = outside
            if not to_test:
                break
        pool.update(working)
        result.append(ranked[i][:2])
    absorbed.update(ranked[j][:2] for j in pool)


def cluster_wrap(pixels, res, min_count, r):
    if not pixels:
        return []
    x_anchors = find_anchors([p[0] for p in pixels], res, min_count, r)
    y_anchors = find_anchors([p[1] for p in pixels], res, min_count, r)
    radius = max(r // res, 2)
    absorbed, result = set(), []
    for _, xl, xr in x_anchors:
        for _, yl, yr in y_anchors:
            box = [p for p in pixels if xl <= p[0] <= xr and yl <= p[1] <= yr]
            cluster_core(rank(box), radius, absorbed, result)
    cluster_core(rank([p for p in pixels if p[:2] not in absorbed]), radius, absorbed, result)
    result += [p[:2] for p in pixels if p[:2] not in absorbed]
    return sorted(set(result))


def local_clustering(pixels, res, min_count=2, r=15000, chains=None):
    groups = {}
    for p in pixels:
        key = (chains[p[0]], chains[p[1]]) if chains is not None else (0, 0)
        groups.setdefault(key, []).append(p)
    survivors = set()
    for group in groups.values():
        survivors.update(cluster_wrap(group, res, min_count, r))
    return sorted(survivors)


def index_to_coordinates(pixels, res, reverse, chains):
    entries = set()
    for x, y in pixels:
        a, b = tuple(reverse[x]), tuple(reverse[y])
        if a > b:
            a, b = b, a
        entries.add((a[0], a[1], a[1] + res, b[0], b[1], b[1] + res, (y - x) * res,
                     0 if chains[x] == chains[y] else 1))
    return sorted(entries)


# ---- fixtures ----

def layout():
    reverse = [["chr5", 30000000 + (FUSION - 1 - row) * RES] for row in range(FUSION)]
    reverse += [["chr12", 50000000 + (row - FUSION) * RES] for row in range(FUSION, N)]
    chains = [0] * FUSION + [1] * (N - FUSION)
    return reverse, chains


def clouds(rng):
    """Pixels in a few dense clouds plus scattered ones, values from a small set so that ties occur."""
    pixels = {}
    for _ in range(4):
        cx, cy = int(rng.integers(10, 200)), int(rng.integers(220, 420))
        for _ in range(int(rng.integers(6, 30))):
            x, y = int(cx + rng.normal(0, 2.5)), int(cy + rng.normal(0, 2.5))
            pixels[(x, y)] = float(rng.integers(1, 6))
    for _ in range(20):
        pixels[(int(rng.integers(0, 200)), int(rng.integers(220, 420)))] = float(rng.integers(1, 6))
    chains = [0] * 210 + [1] * 230
    return [(x, y, v) for (x, y), v in sorted(pixels.items())], chains


def main():
    rng = np.random.default_rng(20240611)
    loops = planted_loops(N, rng, 8, min_dist=12, max_dist=40)
    counts = simulate_counts(N, loops, rng, CONTACTS)
    big = counts * SCALE
    reverse, chains = layout()

    expected = distance_average(big)
    xs, ys = candidates(big, expected, UPPER, FC)
    features, kept = windows(big, expected, xs, ys, W)
    features = np.array(features)
    sample = list(range(0, len(kept), max(1, len(kept) // 12)))

    centre = 2 * W * (W + 1)
    accepted = [(x, y, float(big[x, y])) for (x, y), f in zip(kept, features) if f[centre] >= PROB]
    pooling = []
    for res in (5000, 10000, 25000):
        blocks = local_clustering(accepted, res, 2, 15000, chains)
        pooling.append({
            "res": res,
            "pooled": [list(p) for p in local_clustering(accepted, res, 2, 15000, None)],
            "pooled_by_block": [list(p) for p in blocks],
            "entries": [list(e) for e in index_to_coordinates(blocks, res, reverse, chains)],
            "unpooled_entries": [list(e) for e in
                                 index_to_coordinates([p[:2] for p in accepted], res, reverse, chains)],
        })

    anchors = []
    for seed, (res, min_count) in enumerate([(5000, 2), (10000, 2), (10000, 3), (25000, 2), (1000, 2)]):
        pixels, cloud_chains = clouds(np.random.default_rng(seed))
        anchors.append({
            "res": res, "min_count": min_count, "pixels": [list(p) for p in pixels],
            "x_anchors": [list(a) for a in find_anchors([p[0] for p in pixels], res, min_count)],
            "y_anchors": [list(a) for a in find_anchors([p[1] for p in pixels], res, min_count)],
            "wrapped": [list(p) for p in cluster_wrap(pixels, res, min_count, 15000)],
            "chains": cloud_chains,
            "by_block": [list(p) for p in local_clustering(pixels, res, min_count, 15000, cloud_chains)],
        })

    golden = {
        "map": {"counts": [counts[i, i:].tolist() for i in range(N)], "scale": SCALE, "res": RES,
                "fusion_point": FUSION, "reverse": reverse, "chains": chains, "loops": [list(l) for l in loops]},
        "expected": expected.tolist(),
        "candidates": {"upper": UPPER, "fc_cutoff": FC, "x": xs, "y": ys},
        "windows": {"w": W, "kept": [list(p) for p in kept], "row_sums": features.sum(axis=1).tolist(),
                    "sample": [{"row": i, "features": features[i].tolist()} for i in sample]},
        "pooling": {"prob_cutoff": PROB, "accepted": [list(p) for p in accepted], "runs": pooling},
        "anchors": anchors,
    }
    with open(os.path.join(HERE, "golden.json"), "w") as out:
        json.dump(golden, out)
        out.write("\n")


if __name__ == "__main__":
    main()
