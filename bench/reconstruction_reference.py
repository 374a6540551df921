#!/usr/bin/python3
"""Times python3-cooler + NumPy + matplotlib (Agg) doing what bench/reconstruction_bench.cpp times: the
reference map of two breakpoint windows with 5 Mb extensions (chr1:12,000,000 "+" and chr2:6,000,000 "-" at
10 kb, two 1,000-bin windows) with its colour cap, block lines and SV mark, then the reconstructed map of the
joined segments (two 500-bin segments, contacts between them x 1.5) with its fusion cross and segment
arrows, each saved as a tight PNG (6.4 x 4.8 in at 110 dpi). Prints one JSON object of median wall and
processor seconds from opening the file to both PNGs written.

Usage: /usr/bin/python3 bench/reconstruction_reference.py MAP.cool [repeats]
"""

import json
import statistics
import sys
import tempfile
import time
from pathlib import Path

import cooler
import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402
from matplotlib.colors import LinearSegmentedColormap  # noqa: E402

PALETTE = ["#ffffff", "#ffcdcd", "#ff9b9b", "#ff6969", "#ff3737", "#ff0000"]
C1, P1, C2, P2, EXT, RES = "chr1", 12000000, "chr2", 6000000, 5000000, 10000


def label(p):
    return f"{round(p / 1e6, 2):g}Mb"


def reference_png(clr, cmap, path):
    w1 = (max(P1 - EXT, 0), P1 + EXT)
    w2 = (max(P2 - EXT, 0), P2 + EXT)
    r1, r2 = f"{C1}:{w1[0]}-{w1[1]}", f"{C2}:{w2[0]}-{w2[1]}"
    m1 = clr.matrix(balance=False).fetch(r1)
    m2 = clr.matrix(balance=False).fetch(r2)
    m3 = clr.matrix(balance=False).fetch(r1, r2)
    big = np.block([[m1, m3], [m3.T, m2]])
    values = m3[m3 > 0]
    cap = np.ceil(max(np.percentile(values, 100), 1)) if len(values) else 1
    n1, n2 = len(m1), len(m2)
    fig = plt.figure(figsize=(6.4, 4.8), dpi=110)
    ax = fig.add_axes([0.1, 0.1, 0.85, 0.85])
    ax.imshow(big, cmap=cmap, vmin=0, vmax=cap // 2, interpolation="none")
    ax.plot([0, n1 + n2 - 1], [n1 - 0.5, n1 - 0.5], color="black", lw=0.5)
    ax.plot([n1 - 0.5, n1 - 0.5], [0, n1 + n2 - 1], color="black", lw=0.5)
    u, v = (P1 - w1[0]) // RES, n1 + (P2 - w2[0]) // RES
    ax.scatter([v, u], [u, v], s=40, facecolors="none", edgecolors="black", alpha=0.5)
    for side in ax.spines.values():
        side.set_visible(False)
    ax.set_xticks([n1, n1 + n2 // 2, n1 + n2], [label(w2[0]), C2, label(w2[1])], fontsize=6, weight="bold")
    ax.set_yticks([0, n1 // 2, n1], [label(w1[0]), C1, label(w1[1])], fontsize=6, weight="bold", rotation=90)
    fig.savefig(path, bbox_inches="tight", pad_inches=0.1)
    plt.close(fig)


def reconstructed_png(clr, cmap, path):
    b0 = f"{C1}:{max(P1 - EXT, 0)}-{P1}"
    b1 = f"{C2}:{P2}-{P2 + EXT}"
    mat = clr.matrix(balance=False)
    a, ab, b = mat.fetch(b0), mat.fetch(b0, b1) * 1.5, mat.fetch(b1)
    big = np.block([[a, ab], [ab.T, b]])
    n, f = len(big), len(a)
    fig = plt.figure(figsize=(6.4, 4.8), dpi=110)
    ax = fig.add_axes([0.1, 0.1, 0.85, 0.85])
    ax.imshow(big, cmap=cmap, vmin=0, vmax=20, interpolation="none")
    h = EXT // (2 * RES)
    ax.plot([f - h, f + h], [f, f], "k--", lw=1)
    ax.plot([f, f], [f - h, f + h], "k--", lw=1)
    m, t, y = n // 2, n / 32, n + n / 32
    for (x0, x1, colour) in ((0, m, "#33a02c"), (m, 2 * m, "#1f78b4")):
        ax.plot([x0, x1 - t], [y, y], color=colour, lw=2)
        ax.fill([x1 - t, x1 - t, x1], [y - n / 64, y + n / 64, y], color=colour, lw=0.1)
    for x, text in ((0, label(P1 - EXT)), (m / 2, C1), (m - 3 * t, label(P1)), (m + t / 2, label(P2)),
                    (m * 1.5, C2), (2 * m - 2 * t, label(P2 + EXT))):
        ax.text(x, y + n / 16, text, fontsize=6)
    ax.axis("off")
    fig.savefig(path, bbox_inches="tight", pad_inches=0.1)
    plt.close(fig)


def main():
    path = sys.argv[1]
    repeats = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    cmap = LinearSegmentedColormap.from_list("interaction", PALETTE, 256)
    wall, cpu = [], []
    with tempfile.TemporaryDirectory() as tmp:
        for _ in range(repeats):
            w0, c0 = time.perf_counter(), time.process_time()
            clr = cooler.Cooler(path)
            reference_png(clr, cmap, Path(tmp) / "reference.png")
            reconstructed_png(clr, cmap, Path(tmp) / "reconstructed.png")
            wall.append(time.perf_counter() - w0)
            cpu.append(time.process_time() - c0)
    print(json.dumps({"wall": statistics.median(wall), "processor": statistics.median(cpu)}))


if __name__ == "__main__":
    main()
