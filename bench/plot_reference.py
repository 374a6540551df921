#!/usr/bin/python3
"""Times matplotlib (Agg) drawing and saving the two contact-map figures that bench/plot_bench.cpp draws:
a square 3,000 x 3,000 map, also with NaN gaps (imshow, 6.4 x 4.8 in at 160 dpi, tight layout, ticks on top) and a
1,000-bin triangle view (pcolormesh of the 45-degree mesh at 130 dpi with a colour bar), each saved as
PNG with a tight crop. Prints one JSON object of median seconds of processor time (steady on a busy
machine, where wall time is not), which plot_bench reads to print ratios.

Usage: /usr/bin/python3 bench/plot_reference.py [repeats]
"""

import json
import statistics
import sys
import tempfile
import time
from pathlib import Path

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402
from matplotlib.colors import LinearSegmentedColormap  # noqa: E402

PALETTE = ["#ffffff", "#ffcdcd", "#ff9b9b", "#ff6969", "#ff3737", "#ff0000"]
VMAX = 20.0


def contacts(n):
    """The same synthetic symmetric matrix as plot_bench.cpp builds."""
    i = np.arange(n, dtype=float)[:, None]
    j = np.arange(n, dtype=float)[None, :]
    ripple = np.sin(0.37 * i + 0.11 * j) * np.sin(0.11 * i + 0.37 * j)
    return 100.0 / (1.0 + np.abs(i - j)) * (1.0 + 0.5 * ripple)


def with_gaps(matrix):
    """Every 50th bin without data (NaN rows and columns), as balanced maps have them."""
    gapped = matrix.copy()
    gapped[::50, :] = np.nan
    gapped[:, ::50] = np.nan
    return gapped


def square(matrix, cmap, path):
    n = matrix.shape[0]
    ticks = [n * (k + 0.5) / 23 for k in range(23)]
    labels = [str(k + 1) for k in range(22)] + ["X"]
    fig = plt.figure(figsize=(6.4, 4.8), dpi=160)
    ax = fig.add_subplot(111)
    fig.tight_layout()
    ax.imshow(matrix, cmap=cmap, vmin=0, vmax=VMAX, interpolation="nearest", rasterized=True)
    ax.xaxis.tick_top()
    ax.set_xticks(ticks)
    ax.set_xticklabels(labels, fontsize=5, fontweight="bold", rotation=45)
    ax.set_yticks(ticks)
    ax.set_yticklabels(labels, fontsize=5, fontweight="bold")
    ax.tick_params(width=0.5)
    for spine in ax.spines.values():
        spine.set_visible(False)
    fig.savefig(path, dpi=160, bbox_inches="tight", pad_inches=0.1)
    plt.close(fig)


def triangle(matrix, cmap, path):
    n = matrix.shape[0]
    fig = plt.figure(figsize=(6.4, 4.8), dpi=130)
    ax = fig.add_axes([0.05, 0.1, 0.9, 0.8])
    r = np.arange(n + 1)[:, None]
    k = np.arange(n + 1)[None, :]
    hx = (k + n - r) / 2
    hy = np.abs(k - (n - r))
    mesh = ax.pcolormesh(hx, hy, np.flipud(matrix), cmap=cmap, vmin=0, vmax=VMAX, rasterized=True)
    cax = fig.add_axes([0.1, 0.8, 0.025, 0.125])
    bar = fig.colorbar(mesh, cax=cax, ticks=[0, VMAX])
    bar.ax.set_yticklabels(["%.3g" % 0, "%.3g" % VMAX], fontsize=6)
    for spine in ax.spines.values():
        spine.set_visible(False)
    ax.spines["bottom"].set_position(("data", 0))
    ax.set_yticks([])
    ax.set_xticks([0, n / 2, n])
    ax.set_xticklabels(["10.0Mb", "chr8", "15.0Mb"], fontsize=6, fontweight="bold")
    ax.tick_params(width=0.5)
    fig.savefig(path, dpi=130, bbox_inches="tight", pad_inches=0.1)
    plt.close(fig)


def median_seconds(draw, matrix, cmap, path, repeats):
    times = []
    for _ in range(repeats):
        start = time.process_time()
        draw(matrix, cmap, path)
        times.append(time.process_time() - start)
    return statistics.median(times)


def main():
    repeats = int(sys.argv[1]) if len(sys.argv) > 1 else 3
    cmap = LinearSegmentedColormap.from_list("interaction", PALETTE, N=256)
    with tempfile.TemporaryDirectory() as folder:
        out = Path(folder)
        result = {
            "square_3000_s": median_seconds(square, contacts(3000), cmap, out / "square.png", repeats),
            "square_3000_nan_s": median_seconds(square, with_gaps(contacts(3000)), cmap, out / "gaps.png", repeats),
            "triangle_1000_s": median_seconds(triangle, contacts(1000), cmap, out / "triangle.png", repeats),
        }
    print(json.dumps(result))


if __name__ == "__main__":
    main()
