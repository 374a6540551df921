#!/usr/bin/python3
"""Writes golden.json: the numeric kit's reference answers, computed with Debian's NumPy, SciPy and
scikit-learn on a table of small cases. Run it with the system interpreter (python3-numpy, python3-scipy,
python3-sklearn): /usr/bin/python3 tests/data/numeric/make_golden.py
A case whose reference raises records "error": the exception's class name."""

import json
import math
import pathlib
import warnings

import numpy as np
import scipy
import sklearn
from scipy.ndimage import gaussian_filter
from scipy.signal import find_peaks, peak_prominences, peak_widths
from sklearn.cluster import DBSCAN
from sklearn.isotonic import IsotonicRegression

warnings.simplefilter("ignore")  # zero prominences and widths are cases, not problems
rng = np.random.default_rng(20240601)
NAN = float("nan")


def plain(value):
    """Lists of Python numbers, NaN and infinities spelled as strings (JSON has no such numbers)."""
    if isinstance(value, np.ndarray):
        return plain(value.tolist())
    if isinstance(value, (list, tuple)):
        return [plain(v) for v in value]
    if isinstance(value, dict):
        return {k: plain(v) for k, v in value.items()}
    if isinstance(value, (bool, np.bool_)):
        return bool(value)
    if isinstance(value, (int, np.integer)):
        return int(value)
    if isinstance(value, (float, np.floating)):
        v = float(value)
        if math.isnan(v):
            return "NaN"
        if math.isinf(v):
            return "Infinity" if v > 0 else "-Infinity"
        return v
    return value


def run(case, compute):
    try:
        case.update(compute())
    except (ValueError, IndexError, TypeError) as e:
        case["error"] = type(e).__name__
    return case


# Percentile, linear method.
def percentile_cases():
    table = [
        ("four values at 95", [1, 2, 3, 4], 95),
        ("four values at 0", [1, 2, 3, 4], 0),
        ("four values at 100", [1, 2, 3, 4], 100),
        ("median of an even count", [4, 1, 3, 2], 50),
        ("median of an odd count", [5, 1, 3], 50),
        ("single value", [7.5], 37),
        ("equal values", [2, 2, 2, 2, 2], 81),
        ("unsorted with ties", [3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5], 33.3),
        ("NaN present", [1, NAN, 3], 50),
        ("NaN at 0", [NAN, 1], 0),
        ("infinity at the top", [1, 2, math.inf], 100),
        ("infinity in the middle", [1, math.inf], 50),
        ("weight above one half", [0.1, 0.2, 0.7], 80),
        ("counts", rng.integers(1, 60, size=500).astype(float).tolist(), 95),
        ("random reals", (rng.standard_normal(301) * 1e6).tolist(), 99.9),
        ("random reals low", (rng.standard_normal(301) * 1e6).tolist(), 0.1),
        ("empty", [], 50),
        ("above 100", [1, 2], 100.5),
        ("below 0", [1, 2], -1),
        ("NaN percentile", [1, 2], NAN),
    ]
    return [
        run({"name": name, "values": values, "p": p},
            lambda values=values, p=p: {"expected": np.percentile(np.array(values, dtype=float), p)})
        for name, values, p in table
    ]


# Gaussian filter, mode "reflect".
def gaussian_cases():
    window = rng.random((21, 21)) * rng.integers(0, 3, size=(21, 21))
    with_nan = rng.random((6, 5))
    with_nan[2, 3] = NAN
    table = [
        ("21 x 21 window, sigma 1", window, 1.0, 4.0),
        ("21 x 21 window, sigma 2.5", window, 2.5, 4.0),
        ("truncate 2", window[:9, :11], 1.5, 2.0),
        ("single spike", np.pad([[1.0]], 5), 1.0, 4.0),
        ("one by one", np.array([[3.0]]), 1.0, 4.0),
        ("one row", np.array([[1.0, 5.0, 2.0, 8.0, 0.0]]), 1.0, 4.0),
        ("one column", np.array([[1.0], [5.0], [2.0]]), 0.7, 4.0),
        ("radius beyond the array", rng.random((3, 4)), 3.0, 4.0),
        ("small sigma", rng.random((4, 4)), 0.1, 4.0),
        ("radius rounds to zero", rng.random((3, 3)), 0.1, 1.0),
        ("sigma 0 leaves the array", rng.random((3, 3)), 0.0, 4.0),
        ("NaN spreads", with_nan, 1.0, 4.0),
        ("negative truncate", rng.random((3, 3)), 1.0, -2.0),
    ]
    return [
        run({"name": name, "input": a, "sigma": sigma, "truncate": truncate},
            lambda a=a, sigma=sigma, truncate=truncate: {
                "expected": gaussian_filter(np.asarray(a, dtype=float), sigma, truncate=truncate, mode="reflect")})
        for name, a, sigma, truncate in table
    ]


# Isotonic regression, non-increasing, clipped outside the fitted range.
def isotonic_cases():
    distances = np.array([d for d in range(0, 201) if d % 7 != 3], dtype=float)
    decay = 1000.0 / (1.0 + distances) ** 1.1 * (1.0 + 0.3 * rng.standard_normal(distances.size))
    decay[distances == 0] = 0.0  # an empty main diagonal rises into the first distances
    grid = np.arange(0, 201, dtype=float)
    table = [
        ("already non-increasing", [1, 2, 3, 4], [9, 7, 4, 1], [0, 1, 1.5, 2.25, 4, 7]),
        ("increasing pools to a constant", [1, 2, 3], [1, 2, 3], [0, 1, 2, 3, 4]),
        ("one violation", [0, 1, 2, 3, 4], [5, 3, 4, 2, 2], [0, 0.5, 1.5, 2.5, 3.5, 4]),
        ("duplicate x average their y", [1, 1, 2, 3, 3, 3], [4, 2, 5, 1, 0, 2], [1, 1.5, 2, 2.5, 3]),
        ("unsorted input", [3, 1, 2, 5, 4], [1, 5, 6, 0, 2], [0.5, 1, 2, 3, 4, 5, 9]),
        ("x within 1e-15 are one point", [1.0, 1.0 + 4.5e-16, 2.0], [3.0, 1.0, 0.5], [1.0, 1.5, 2.0]),
        ("x 2e-15 apart stay apart", [1.0, 1.0 + 2.2e-15, 2.0], [1.0, 3.0, 0.5], [1.0, 1.0 + 1.1e-15, 2.0]),
        ("single point", [5.0], [2.5], [0, 5, 10]),
        ("one x repeated", [2, 2, 2], [1, 2, 6], [0, 2, 4]),
        ("flat runs are trimmed", [0, 1, 2, 3, 4, 5, 6], [5, 5, 5, 5, 3, 3, 3], [0, 2.5, 3.5, 6]),
        ("expected contacts by distance", distances, decay, grid),
        ("empty", [], [], [1]),
        ("NaN in y", [1, 2], [1, NAN], [1]),
    ]

    def fit(x, y, at):
        model = IsotonicRegression(increasing=False, out_of_bounds="clip").fit(
            np.asarray(x, dtype=float), np.asarray(y, dtype=float))
        return {"expected": model.predict(np.asarray(at, dtype=float)),
                "x_thresholds": model.X_thresholds_, "y_thresholds": model.y_thresholds_,
                "x_min": model.X_min_, "x_max": model.X_max_}

    return [run({"name": name, "x": x, "y": y, "at": at}, lambda x=x, y=y, at=at: fit(x, y, at))
            for name, x, y, at in table]


# DBSCAN, Euclidean.
def dbscan_cases():
    blobs = np.concatenate([rng.integers(0, 12, size=(40, 2)), rng.integers(30, 36, size=(25, 2)),
                            rng.integers(0, 80, size=(35, 2))]).astype(float)
    keys = np.array([[p1, p2] for p1, p2 in rng.integers(0, 40, size=(30, 2)) * 10000], dtype=float) + 1.5e8
    table = [
        ("two points exactly eps apart", [[0, 0], [3, 4]], 5.0, 2),
        ("two points just beyond eps", [[0, 0], [3, 4.000001]], 5.0, 2),
        ("single point", [[1, 1]], 1.0, 2),
        ("single point that is its own cluster", [[1, 1]], 1.0, 1),
        ("chain linked by steps of eps", [[0, 0], [2, 0], [4, 0], [6, 0], [20, 0]], 2.0, 2),
        ("line with min samples 3", [[0, 0], [0, 1], [0, 2], [0, 3], [0, 4], [0, 5], [0, 6]], 1.0, 3),
        ("border point joins the first cluster",
         [[2, 0], [3, 0], [2, 1], [2, -1], [0, 0], [-1, 0], [0, 1], [0, -1], [1, 0]], 1.0, 4),
        ("cluster order follows the first core point",
         [[50, 50], [0, 0], [50, 51], [0, 1], [100, 100], [0, 2], [50, 52]], 1.0, 2),
        ("duplicates", [[1, 1], [1, 1], [1, 1], [5, 5]], 0.5, 3),
        ("min samples 1 makes everything core", [[0, 0], [10, 10], [10, 11]], 1.0, 1),
        ("three dimensions", [[0, 0, 0], [1, 1, 1], [2, 2, 2], [9, 9, 9], [9, 9, 10]], 1.75, 2),
        ("blobs and noise", blobs, 2.0, 4),
        ("base-pair keys", keys, 50000.0, 2),
        ("eps 0", [[0, 0]], 0.0, 2),
    ]

    def cluster(points, eps, min_samples):
        model = DBSCAN(eps=eps, min_samples=min_samples).fit(np.asarray(points, dtype=float))
        core = np.zeros(len(points), dtype=bool)
        core[model.core_sample_indices_] = True
        return {"labels": model.labels_, "core": core}

    return [run({"name": name, "points": points, "eps": eps, "min_samples": m},
                lambda points=points, eps=eps, m=m: cluster(points, eps, m))
            for name, points, eps, m in table]


# Peaks.
def peak_signals():
    many_ties = np.zeros(120)
    many_ties[2:118:3] = 1.0  # 39 equal peaks, 3 apart: the distance test must break ties as NumPy sorts
    many_ties[50] = 2.0
    counts = np.bincount(rng.integers(0, 60, size=90)).astype(float)
    return {
        "simple": [0, 1, 0, 2, 0, 3, 0],
        "odd plateau": [0, 2, 2, 2, 0, 1, 0],
        "even plateau": [0, 1, 3, 3, 3, 3, 1, 0],
        "plateau at the end": [0, 1, 2, 2],
        "plateau at the start": [2, 2, 1, 0, 1, 0],
        "rising edge": [0, 1, 2, 3],
        "equal values": [4, 4, 4, 4],
        "empty": [],
        "single sample": [5],
        "two samples": [1, 2],
        "NaN": [0, 2, NAN, 3, 1, 4, 0],
        "shoulder": [0, 5, 4, 4.5, 1, 3, 0],
        "highest count 1": [0, 1, 0, 1, 1, 0, 1, 0, 0, 1],
        "equal peaks": [0, 3, 0, 3, 0, 3, 0, 3, 0],
        "many equal peaks": many_ties,
        "counts": counts,
        "noisy": rng.standard_normal(80).cumsum(),
    }


def find_peaks_cases():
    s = peak_signals()
    table = [
        (name, x, None, None) for name, x in s.items()
    ] + [
        ("highest count 1, min height 2", s["highest count 1"], 2, None),
        ("counts, min height 2", s["counts"], 2, None),
        ("equal peaks, distance 3", s["equal peaks"], None, 3),
        ("equal peaks, distance 2.5", s["equal peaks"], None, 2.5),
        ("many equal peaks, distance 4", s["many equal peaks"], None, 4),
        ("many equal peaks, distance 7", s["many equal peaks"], 1, 7),
        ("counts, height 2, distance 2", s["counts"], 2, 2),
        ("noisy, distance 5", s["noisy"], None, 5),
        ("NaN, distance 2", s["NaN"], None, 2),
        ("distance below 1", s["simple"], None, 0.5),
    ]
    return [run({"name": name, "x": x, "height": h, "distance": d},
                lambda x=x, h=h, d=d: {"peaks": find_peaks(np.asarray(x, dtype=float), height=h, distance=d)[0]})
            for name, x, h, d in table]


def prominence_cases():
    s = peak_signals()
    found = {name: find_peaks(np.asarray(x, dtype=float))[0] for name, x in s.items()}
    table = [
        (name, s[name], found[name], wlen, rel)
        for name in ["simple", "odd plateau", "even plateau", "shoulder", "counts", "noisy", "NaN", "empty"]
        for wlen, rel in [(None, 1.0), (None, 0.5), (4, 1.0), (5, 0.5), (3.5, 1.0), (8, 1.0), (20, 0.25)]
    ] + [
        ("not a peak", [0, 1, 2, 3, 2, 1, 0], [2, 0, 6], None, 1.0),
        ("rel height 0", s["simple"], found["simple"], None, 0.0),
        ("rel height 2", s["simple"], found["simple"], None, 2.0),
        ("window of 2", s["noisy"], found["noisy"], 2, 1.0),
        ("window of 1", s["simple"], found["simple"], 1, 1.0),
        ("peak outside", s["simple"], [7], None, 1.0),
        ("negative rel height", s["simple"], found["simple"], None, -0.5),
    ]

    def measure(x, peaks, wlen, rel):
        x = np.asarray(x, dtype=float)
        peaks = np.asarray(peaks, dtype=np.intp)
        prominences, left, right = peak_prominences(x, peaks, wlen=wlen)
        widths, heights, left_ips, right_ips = peak_widths(x, peaks, rel_height=rel, wlen=wlen)
        return {"prominences": prominences, "left_bases": left, "right_bases": right, "widths": widths,
                "width_heights": heights, "left_ips": left_ips, "right_ips": right_ips}

    return [run({"name": f"{name}, wlen {wlen}, rel height {rel}", "x": x, "peaks": list(peaks), "wlen": wlen,
                 "rel_height": rel},
                lambda x=x, peaks=peaks, wlen=wlen, rel=rel: measure(x, peaks, wlen, rel))
            for name, x, peaks, wlen, rel in table]


def main():
    golden = {
        "made_with": {"numpy": np.__version__, "scipy": scipy.__version__, "sklearn": sklearn.__version__},
        "percentile": percentile_cases(),
        "gaussian_filter": gaussian_cases(),
        "isotonic_regression": isotonic_cases(),
        "dbscan": dbscan_cases(),
        "find_peaks": find_peaks_cases(),
        "peak_prominences_and_widths": prominence_cases(),
    }
    out = pathlib.Path(__file__).with_name("golden.json")
    out.write_text(json.dumps(plain(golden), allow_nan=False, indent=1) + "\n")


if __name__ == "__main__":
    main()
