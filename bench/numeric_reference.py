#!/usr/bin/python3
"""Times NumPy, SciPy and scikit-learn on the workloads of bench/numeric_bench.cpp (same shapes and
parameters), printing microseconds per call, to be read next to that benchmark's table."""

import timeit
import warnings

import numpy as np
from scipy.ndimage import gaussian_filter
from scipy.signal import find_peaks, peak_widths
from sklearn.cluster import DBSCAN
from sklearn.isotonic import IsotonicRegression

warnings.simplefilter("ignore")  # zero prominences are part of the workload
rng = np.random.default_rng(20240601)


def per_call_us(fn, min_seconds=0.5):
    number, elapsed = 1, 0.0
    while elapsed < min_seconds:
        number *= 2
        elapsed = timeit.timeit(fn, number=number)
    return elapsed / number * 1e6


window = rng.random((21, 21))
counts = rng.random(1_000_000) * 1000
distances = np.arange(201, dtype=float)
decay = 1000.0 / (1.0 + distances) ** 1.1 * (0.7 + 0.6 * rng.random(201))
rows = rng.integers(0, 2001, size=3000)
points = np.column_stack([rows, rows + rng.integers(5, 201, size=3000)]).astype(float)
signal = rng.poisson(1.5, size=2000).astype(float)


def isotonic():
    IsotonicRegression(increasing=False, out_of_bounds="clip").fit(distances, decay).predict(distances)


def peaks():
    found = find_peaks(signal, height=2, distance=2)[0]
    peak_widths(signal, found, rel_height=1, wlen=4)


cases = [
    ("gaussian_filter_21x21", lambda: gaussian_filter(window, 1.0, truncate=4.0)),
    ("percentile_1m", lambda: np.percentile(counts, 95)),
    ("isotonic_201", isotonic),
    ("dbscan_3000", lambda: DBSCAN(eps=2.0, min_samples=2).fit(points)),
    ("peaks_2000", peaks),
]
print(f"{'reference (NumPy/SciPy/scikit-learn)':<40}{'us per call':>14}")
for name, fn in cases:
    print(f"{name:<40}{per_call_us(fn):>14.1f}")
