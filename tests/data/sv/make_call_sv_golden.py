#!/usr/bin/python3
"""Makes the SV caller's fixtures and the expected results of its calls.

Files written beside this script:
  sim.cool              100 kb map of chr1 (8 Mb) and chr2 (6 Mb) with a deletion chr1:3-4 Mb and a reciprocal
                        translocation chr1:6 Mb / chr2:2.5 Mb (tools/simulate_hic.py), with "weight" and
                        "sweight" columns
  sim_unbalanced.cool   the same counts without weight columns
  stored_pixels.cool    two 25-bin chromosomes whose only contacts are 14 pixels between them, placed so that
                        the window centred on bins (12, 12) holds all 14 and every other window at most 13
  centre_a.h5,          two networks whose answers are known: the convolutions copy the input through,
  centre_b.h5           so the dense layers see the maxima of three 4 × 4 blocks of the smoothed, scaled
                        window (centre, top right, bottom left) and turn them into fixed linear logits
  sim_rearranged.cool   100 kb map of one 10 Mb chromosome with a deletion at 2-4 Mb ("+-") and a tandem
                        duplication at 5-8 Mb ("-+"), with a "weight" column
  quadrant.h5           a network that reads the orientation from the quadrant of the window that holds the
                        junction's contacts (top left "++", top right "+-", bottom left "-+", bottom right
                        "--"); a transposed window gives the mirrored orientation, as a junction seen from
                        below the diagonal does
  call_sv_golden.json   for each call: arguments and the expected report; also the depth band of sim.cool
                        and the expected contacts by distance of chr1 for each normalisation; under
                        "orientation" the calls on sim_rearranged.cool with quadrant.h5

On one chromosome a window below the diagonal whose mirror is also asked about is left to the mirror, and a
record below the diagonal is folded above it (positions swapped, "+-" and "-+" swapped).

The expected results come from an independent implementation of the documented steps with NumPy, SciPy
(gaussian_filter) and scikit-learn (IsotonicRegression, DBSCAN); the network outputs from the float64
forward pass of make_network_fixtures.py. Decisions closer to a threshold than the float32 network could
resolve make the script fail, so the fixtures never depend on rounding.
"""
import json
import os
import sys

import numpy as np
import pandas as pd
from scipy.ndimage import gaussian_filter
from sklearn.cluster import DBSCAN
from sklearn.isotonic import IsotonicRegression

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools"))
import make_network_fixtures as nets  # noqa: E402
import simulate_hic  # noqa: E402

import cooler  # noqa: E402

CHROMSIZES = {"chr1": 8_000_000, "chr2": 6_000_000}
BINSIZE = 100_000
MAX_DISTANCE = 200
HALF = 10

# Flat indices of the hidden units' inputs: pixel (row, column) of the 5 × 5 × 64 map, channel 0.
CENTRE, TOP_RIGHT, BOTTOM_LEFT = (2 * 5 + 2) * 64, (0 * 5 + 4) * 64, (4 * 5 + 0) * 64
# Logit k = STEEP · (slopes[k] · (centre, top right, bottom left) + offsets[k]) for the classes "++", "+-",
# "-+", "--" and the two negatives. The logits are so steep that every output is exactly 0 or 1 in float32 and
# float64 alike, so votes, averages (0, 0.5 or 1) and ranks are exact; only the centre values order records of
# equal probabilities.
STEEP = 1e6
NEVER = ([0, 0, 0], -1)
NETWORKS = {
    "centre_a": [([1, 0, 0], -0.95), ([1, 0, 0], -0.905), ([0, 0, 1], -0.8), ([0, 1, 0], -0.75), ([-1, 0, 0], 0.905),
                 NEVER],
    "centre_b": [([1, -0.5, 0], -0.6), ([1, 0, 0], -0.92), ([0, 0, 1], -0.75), ([0, 1, 0], -0.7), ([-1, 0, 0], 0.92),
                 NEVER],
}
FEATURE_MARGIN = 2e-4  # closest a feature combination may come to its threshold: |logit| stays above 200


def centre_weights(classes):
    w = {}
    conv_1 = np.zeros((3, 3, 1, 32), np.float32)
    conv_1[1, 1, 0, 0] = 1.0
    conv_2 = np.zeros((3, 3, 32, 64), np.float32)
    conv_2[1, 1, 0, 0] = 1.0
    fc_1 = np.zeros((1600, 512), np.float32)
    for unit, index in enumerate([CENTRE, TOP_RIGHT, BOTTOM_LEFT]):
        fc_1[index, unit] = 1.0
    fc_2 = np.zeros((512, 6), np.float32)
    fc_2[:3, :] = STEEP * np.array([slopes for slopes, _ in classes], np.float32).T
    w["conv_1"] = (conv_1, np.zeros(32, np.float32))
    w["conv_2"] = (conv_2, np.zeros(64, np.float32))
    w["fc_1"] = (fc_1, np.zeros(512, np.float32))
    w["fc_2"] = (fc_2, STEEP * np.array([offset for _, offset in classes], np.float32))
    return w


# Pooled pixels next to the centre, one per quadrant, in the order of the classes "++", "+-", "-+", "--".
QUADRANTS = [(1 * 5 + 1) * 64, (1 * 5 + 3) * 64, (3 * 5 + 1) * 64, (3 * 5 + 3) * 64]
QUADRANT_OFFSET = 0.3  # a class fires when its quadrant exceeds the three others together by this much


def quadrant_weights():
    w = centre_weights([NEVER] * 6)
    fc_1 = np.zeros((1600, 512), np.float32)
    for unit, index in enumerate(QUADRANTS):
        fc_1[index, unit] = 1.0
    fc_2 = np.zeros((512, 6), np.float32)
    for k in range(4):
        fc_2[:4, k] = -STEEP
        fc_2[k, k] = STEEP
    bias = np.full(6, -STEEP, np.float32)
    bias[:4] = -STEEP * QUADRANT_OFFSET
    w["fc_1"] = (fc_1, np.zeros(512, np.float32))
    w["fc_2"] = (fc_2, bias)
    return w


def quadrant_features(tensors):
    blocks = tensors.reshape(-1, 21, 21)
    q = [blocks[:, 4 * r:4 * r + 4, 4 * c:4 * c + 4].max(axis=(1, 2)) for r, c in ((1, 1), (1, 3), (3, 1), (3, 3))]
    q = np.stack(q, axis=1)
    return 2 * q - q.sum(axis=1, keepdims=True) - QUADRANT_OFFSET


def features_of(tensors):
    """Per window: the maxima of the centre, top-right and bottom-left 4 × 4 blocks."""
    blocks = tensors.reshape(-1, 21, 21)
    return np.stack([blocks[:, 8:12, 8:12].max(axis=(1, 2)), blocks[:, 0:4, 16:20].max(axis=(1, 2)),
                     blocks[:, 16:20, 0:4].max(axis=(1, 2))], axis=1)


def settle_offsets(features):
    """Moves each threshold (in small steps) until no window's feature combination lies within FEATURE_MARGIN
    of it, so that float32 cannot flip a decision."""
    for classes in NETWORKS.values():
        for k, (slopes, offset) in enumerate(classes):
            if slopes == [0, 0, 0]:
                continue
            values = features @ np.array(slopes, float)
            while (np.abs(values + offset) < FEATURE_MARGIN).any():
                offset -= 0.00037
            classes[k] = (slopes, round(offset, 6))


def make_maps():
    counts = simulate_hic.simulate(CHROMSIZES, BINSIZE, 2_000_000, deletions=[("chr1", 3_000_000, 4_000_000)],
                                   translocations=[("chr1", 6_000_000, "chr2", 2_500_000)], seed=7)
    n = counts.shape[0]
    cnv = np.random.default_rng(11).uniform(0.8, 1.2, n)
    for name, balance in (("sim.cool", True), ("sim_unbalanced.cool", False)):
        path = os.path.join(HERE, name)
        if os.path.exists(path):
            os.remove(path)
        simulate_hic.write_cooler(path, CHROMSIZES, BINSIZE, counts, balance=balance, cnv_weight=cnv)


REARRANGED_SIZES = {"chr1": 10_000_000}
DELETION, DUPLICATION = (2_000_000, 4_000_000), (5_000_000, 8_000_000)


def make_rearranged_map():
    counts = simulate_hic.simulate(REARRANGED_SIZES, BINSIZE, 2_000_000, deletions=[("chr1", *DELETION)],
                                   duplications=[("chr1", *DUPLICATION)], seed=5)
    path = os.path.join(HERE, "sim_rearranged.cool")
    if os.path.exists(path):
        os.remove(path)
    simulate_hic.write_cooler(path, REARRANGED_SIZES, BINSIZE, counts)


def make_stored_pixels_map():
    path = os.path.join(HERE, "stored_pixels.cool")
    if os.path.exists(path):
        os.remove(path)
    bins = cooler.binnify(pd.Series({"chrA": 25 * BINSIZE, "chrB": 25 * BINSIZE}), BINSIZE)
    # Rows and columns 2 and 22 each hold a pixel, so only the window centred on (12, 12) spans all 14.
    cells = [(2, 2), (22, 22)] + [(5 + k, 6 + k) for k in range(12)]
    pixels = pd.DataFrame({"bin1_id": [r for r, _ in cells], "bin2_id": [25 + c for _, c in cells],
                                             "count": np.arange(1, 15, dtype=np.int32)})
    cooler.create_cooler(path, bins, pixels, ordered=True)


def depth_band(clr):
    depth = 303104 / clr.info["nbins"] * clr.info["sum"]
    for bound, band in ((300e6, "300M-800M"), (200e6, "200M-300M"), (100e6, "100M-200M"), (50e6, "50M-100M"),
                        (10e6, "10M-50M")):
        if depth > bound:
            return band
    return "5M-10M"


def valid_by_contacts(matrix):
    """Without weights, a bin is valid when it has a contact at most MAX_DISTANCE bins away."""
    n = matrix.shape[0]
    return np.array([(matrix[i, max(0, i - MAX_DISTANCE):i + MAX_DISTANCE + 1] > 0).any() for i in range(n)])


def expected_by_distance(clr, chrom, balance):
    matrix = clr.matrix(balance=balance or False).fetch(chrom)
    if "weight" in clr.bins().columns:
        weights = clr.bins().fetch(chrom)[balance if balance == "sweight" else "weight"].to_numpy()
        valid = np.isfinite(weights) & (weights > 0)
    else:
        valid = valid_by_contacts(matrix)
    n = len(valid)
    values = np.zeros(MAX_DISTANCE + 1)
    for d in range(MAX_DISTANCE + 1):
        i = np.arange(max(n - d, 0))
        keep = i[valid[i] & valid[i + d]]
        diagonal = matrix[keep, keep + d]
        if len(diagonal) > 10 and diagonal.mean() > 0:
            values[d] = diagonal.mean()
        else:
            values[d] = values[d - 1] if d > 0 else 0.0
    positive = values > 0
    distances = np.arange(MAX_DISTANCE + 1)
    fit = IsotonicRegression(increasing=False, out_of_bounds="clip").fit(distances[positive], values[positive])
    return fit.predict(distances)


def left_to_mirror(i, j, rows, cols, one_chromosome):
    return one_chromosome and i > j and j in rows and i in cols


def windows_of(clr, chr1, start1, end1, chr2, start2, end2, balance):
    raw = clr.matrix(balance=False).fetch(chr1, chr2)
    balanced = clr.matrix(balance=balance or False).fetch(chr1, chr2)
    expected = expected_by_distance(clr, chr1, balance) if chr1 == chr2 else None
    windows, keys = [], []
    centre_rows = range(start1 // BINSIZE, end1 // BINSIZE + 1)
    centre_cols = range(start2 // BINSIZE, end2 // BINSIZE + 1)
    for i in centre_rows:
        for j in centre_cols:
            if i < HALF or i + HALF >= raw.shape[0] or j < HALF or j + HALF >= raw.shape[1]:
                continue
            if left_to_mirror(i, j, centre_rows, centre_cols, chr1 == chr2):
                continue
            if np.count_nonzero(raw[i - HALF:i + HALF + 1, j - HALF:j + HALF + 1]) <= 0.03 * 441:
                continue
            window = np.nan_to_num(balanced[i - HALF:i + HALF + 1, j - HALF:j + HALF + 1], nan=0.0)
            if not window.sum() > 0:
                continue
            if expected is not None and abs(i - j) + 2 * HALF <= MAX_DISTANCE:
                rows = np.arange(i - HALF, i + HALF + 1)[:, None]
                cols = np.arange(j - HALF, j + HALF + 1)[None, :]
                window = window / expected[np.abs(rows - cols)]
            windows.append(window / window.max())
            keys.append((i * BINSIZE, j * BINSIZE))
    return windows, keys


def to_tensor(window):
    smooth = gaussian_filter(window, sigma=1, truncate=4.0, mode="reflect")
    return (smooth - smooth.min()) / (smooth.max() - smooth.min())


def check_margin(values, threshold, what, margin):
    close = np.abs(np.asarray(values) - threshold) < margin
    assert not close.any(), f"{what}: {np.asarray(values)[close]} too close to {threshold}"


def case_windows(clr, chr1, start1, end1, chr2, start2, end2, bal_type):
    balance = {"CNV": "sweight", "ICE": "weight"}.get(bal_type)
    windows, keys = windows_of(clr, chr1, start1, end1, chr2, start2, end2, balance)
    tensors = np.array([to_tensor(w).ravel() for w in windows]).reshape(-1, 441)
    return windows, keys, tensors


def call(weights, chr1, chr2, cutoff, windows, keys, tensors):
    records = []
    if windows:
        with np.errstate(over="ignore"):
            outputs = [nets.forward(tensors, w) for w in weights]
        assert all((np.minimum(o, 1 - o) < 1e-30).all() for o in outputs), "network outputs are not 0 or 1"
        outputs = [np.round(o) for o in outputs]  # float32 gives exactly these values
        votes = sum(((o[:, :4].max(axis=1) > 0.9) & (o[:, 4:].max(axis=1) < 0.1)).astype(int) for o in outputs)
        mean = sum(o[:, :4] for o in outputs) / len(outputs)
        for k in np.nonzero((votes > 0) & (mean.max(axis=1) > cutoff))[0]:
            rank = (mean[k].max(), mean[k].sum(), windows[k][HALF, HALF])
            key, probabilities = keys[k], mean[k]
            if chr1 == chr2 and key[0] > key[1]:
                key, probabilities = key[::-1], probabilities[[0, 2, 1, 3]]
            records.append((rank, key, probabilities))
    records.sort(key=lambda r: (r[0], r[1]), reverse=True)
    for a, b in zip(records, records[1:]):
        gap = abs(a[0][2] - b[0][2])
        assert a[0][:2] != b[0][:2] or gap == 0 or gap > 1e-9, f"centre values of {a} and {b} too close"
    survivors = records
    if len(records) >= 2:
        labels = DBSCAN(eps=5 * BINSIZE, min_samples=2).fit([r[1] for r in records]).labels_
        used, survivors = set(), []
        for record, label in zip(records, labels):
            if record[1] in used:
                continue
            survivors.append(record)
            used |= {r[1] for r, l in zip(records, labels) if l == label} if label >= 0 else {record[1]}
    report = f"Found {len(survivors)} SV{'s' if len(survivors) > 1 else ''}:\n"
    for _, (pos1, pos2), mean in survivors:
        for orientation, p in zip(["++", "+-", "-+", "--"], mean):
            if p > 0.5:
                kind = "translocation" if chr1 != chr2 else {"+-": "deletion", "-+": "duplication"}.get(
                    orientation, "inversion")
                report += f"{chr1}\t{chr2}\t{orientation}\t{pos1}\t{pos2}\t{kind}\n"
    stats = {"windows": len(windows), "records": len(records), "survivors": len(survivors),
             "ranks": sorted({r[0][:2] for r in records})}
    return report, stats


CASES = [
    ("deletion, ICE", "chr1", 0, 8_000_000, "chr1", 0, 8_000_000, "ICE", 0.5),
    ("deletion, raw counts", "chr1", 2_000_000, 5_000_000, "chr1", 2_500_000, 6_000_000, "Raw", 0.5),
    ("translocation, raw counts", "chr1", 3_000_000, 7_999_999, "chr2", 0, 6_000_000, "Raw", 0.5),
    ("translocation from the other side, CNV", "chr2", 0, 6_000_000, "chr1", 0, 8_000_000, "CNV", 0.5),
    ("cutoff below 0.5", "chr1", 0, 8_000_000, "chr2", 0, 6_000_000, "ICE", 0.2),
    ("high cutoff", "chr1", 0, 8_000_000, "chr2", 0, 6_000_000, "ICE", 0.97),
    ("one window", "chr1", 6_000_000, 6_099_999, "chr2", 2_400_000, 2_400_000, "ICE", 0.5),
    ("one record without a line", "chr1", 2_100_000, 2_100_000, "chr2", 2_600_000, 2_600_000, "ICE", 0.2),
    ("one window only half the networks call", "chr1", 2_100_000, 2_100_000, "chr2", 2_600_000, 2_600_000, "ICE",
     0.5),
    ("too close to the chromosome start", "chr1", 0, 900_000, "chr2", 0, 6_000_000, "ICE", 0.5),
]


def main():
    make_maps()
    make_stored_pixels_map()
    clr = cooler.Cooler(os.path.join(HERE, "sim.cool"))
    inputs = [case_windows(clr, *case[1:8]) for case in CASES]
    settle_offsets(features_of(np.concatenate([tensors for _, _, tensors in inputs])))
    weights = []
    for name, classes in NETWORKS.items():
        print(name, classes)
        w = centre_weights(classes)
        nets.write_weights_only(os.path.join(HERE, name + ".h5"), w)
        weights.append(w)
    cases = []
    for (name, chr1, start1, end1, chr2, start2, end2, bal_type, cutoff), windows in zip(CASES, inputs):
        report, stats = call(weights, chr1, chr2, cutoff, *windows)
        print(f"{name}: {stats}\n{report}")
        cases.append({"name": name, "chr1": chr1, "start1": start1, "end1": end1, "chr2": chr2, "start2": start2,
                      "end2": end2, "bal_type": bal_type, "cutoff": cutoff, "report": report})
    orientation = orientation_cases()
    with open(os.path.join(HERE, "call_sv_golden.json"), "w") as f:
        expected = {bal: list(expected_by_distance(clr, "chr1", {"CNV": "sweight", "ICE": "weight"}.get(bal)))
                    for bal in ("Raw", "ICE", "CNV")}
        by_contacts = list(expected_by_distance(cooler.Cooler(os.path.join(HERE, "sim_unbalanced.cool")), "chr1", None))
        json.dump({"band": depth_band(clr), "expected_chr1": expected, "expected_chr1_by_contacts": by_contacts,
                   "cases": cases, "orientation": orientation}, f, indent=1)


ORIENTATION_CASES = [
    ("deletion above the diagonal", 1_500_000, 2_500_000, 3_500_000, 4_500_000),
    ("deletion below the diagonal", 3_500_000, 4_500_000, 1_500_000, 2_500_000),
    ("duplication above the diagonal", 4_500_000, 5_500_000, 7_500_000, 8_500_000),
    ("duplication below the diagonal", 7_500_000, 8_500_000, 4_500_000, 5_500_000),
    ("whole chromosome", 0, 10_000_000, 0, 10_000_000),
]


def orientation_cases():
    make_rearranged_map()
    clr = cooler.Cooler(os.path.join(HERE, "sim_rearranged.cool"))
    weights = quadrant_weights()
    nets.write_weights_only(os.path.join(HERE, "quadrant.h5"), weights)
    cases = []
    for name, start1, end1, start2, end2 in ORIENTATION_CASES:
        windows, keys, tensors = case_windows(clr, "chr1", start1, end1, "chr1", start2, end2, "ICE")
        check_margin(quadrant_features(tensors), 0.0, name, FEATURE_MARGIN)
        report, stats = call([weights], "chr1", "chr1", 0.5, windows, keys, tensors)
        print(f"{name}: {stats}\n{report}")
        cases.append({"name": name, "chr1": "chr1", "start1": start1, "end1": end1, "chr2": "chr1",
                      "start2": start2, "end2": end2, "bal_type": "ICE", "cutoff": 0.5, "report": report})
    return {"band": depth_band(clr), "cases": cases}


if __name__ == "__main__":
    main()
