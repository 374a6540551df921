"""What the training and evaluation scripts share: the model families as the model store looks them up, the
simulated genomes and the C++ exporters (the engines' own window code)."""
import glob
import os
import subprocess
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.dirname(HERE))
import simulate_hic  # noqa: E402
from vote_rule import VOTE_HIGH, VOTE_LOW  # noqa: E402,F401

BUILD = os.environ.get("BUILD_DIR", os.path.join(ROOT, "build"))
MODELS = os.environ.get("MODELS_DIR", os.path.join(ROOT, "models"))  # where training writes and evaluation reads
WORK = os.environ.get("TRAIN_WORK", os.path.join(BUILD, "train"))

# The SV network bands (folder, lowest and highest depth D simulated for it) and the loop classifier ladder.
BANDS = [("5M-10M", 3e6, 10e6), ("10M-50M", 10e6, 50e6), ("50M-100M", 50e6, 100e6),
         ("100M-200M", 100e6, 200e6), ("200M-300M", 200e6, 300e6), ("300M-800M", 300e6, 800e6)]
LOOP_DEPTHS = [5e6, 10e6, 30e6, 50e6, 100e6, 150e6, 200e6, 250e6, 300e6, 350e6, 400e6, 450e6, 500e6, 550e6,
               600e6, 650e6, 700e6, 750e6, 800e6, 850e6, 900e6, 1e9, 1.2e9, 1.4e9, 1.6e9, 1.8e9, 2e9]
LOOP_RESOLUTIONS = [5000, 10000, 25000]
CNN_GENOME_BINS = 303104  # the model store's depth: 303104 ÷ bins × total contacts
GENOME_LENGTH = 3031042417
INTRA_FRACTION = 0.73256754
ORIENTATIONS = ["++", "+-", "-+", "--"]


def loop_model_name(res, depth):
    part = f"{depth / 1e9:.2g}billion" if depth >= 1e9 else f"{int(depth / 1e6)}million"
    return f"high-confidence.{part}.{res // 1000}kb.{'w5' if res == 25000 else 'w6'}.json"


def loop_half_width(res):
    return 5 if res == 25000 else 6


def contacts_for_band_depth(depth, nbins):
    """Total contacts that make the model store read `depth` for a file of nbins bins."""
    return depth * nbins / CNN_GENOME_BINS


def tool(name):
    return os.path.join(BUILD, "tools", name)


def run(args, **kw):
    return subprocess.run([str(a) for a in args], check=True, capture_output=True, text=True, **kw).stdout


def export_sv_windows(cool, chr1, chr2, pairs, scratch, balance="weight"):
    """The SV caller's network inputs at window centres `pairs` (chromosome bins); NaN rows where it scores
    nothing."""
    pairs_path, out_path = scratch + ".pairs", scratch + ".bin"
    np.savetxt(pairs_path, np.asarray(pairs, dtype=np.int64).reshape(-1, 2), fmt="%d")
    run([tool("export_windows"), "sv", cool, chr1, chr2, balance, pairs_path, out_path])
    windows = np.fromfile(out_path, dtype=np.float32).reshape(-1, 441)
    os.remove(pairs_path)
    os.remove(out_path)
    return windows


def band_networks(band="*"):
    """The SV network files of a band's folder under models/ (every band's by default)."""
    return sorted(glob.glob(os.path.join(MODELS, "corvex", band, "CNN-weights.*.h5")))


def vote_scores(p):
    """min(largest orientation probability, 1 - largest negative probability) of each row of network outputs:
    above VOTE_HIGH exactly when the network votes (VOTE_LOW = 1 - VOTE_HIGH)."""
    return np.minimum(p[:, :4].max(axis=1), 1 - p[:, 4:].max(axis=1))


def vote_score(network, x, scratch):
    """vote_scores of windows x scored by the application's own network runtime."""
    windows_path, out_path = scratch + ".windows", scratch + ".scores"
    np.ascontiguousarray(x, np.float32).tofile(windows_path)
    run([tool("run_callers"), "score", network, windows_path, out_path])
    p = np.fromfile(out_path, dtype=np.float32).reshape(-1, 6)
    os.remove(windows_path)
    os.remove(out_path)
    return vote_scores(p)


def export_loop_windows(big, w, upper, scratch, fc_cutoff=1.5):
    """The loop caller's candidates (x, y) and feature rows on a dense map."""
    matrix_path, out_path = scratch + ".map", scratch + ".bin"
    np.ascontiguousarray(big, dtype=np.float64).tofile(matrix_path)
    run([tool("export_windows"), "loops", matrix_path, len(big), w, upper, fc_cutoff, out_path])
    side = (2 * w + 1) ** 2
    raw = np.fromfile(out_path, dtype=np.dtype([("xy", "<i4", 2), ("f", "<f4", side)]))
    os.remove(matrix_path)
    os.remove(out_path)
    return raw["xy"], raw["f"]


def write_map(path, chromsizes, binsize, counts):
    """A Cooler file of upper-triangle counts, balanced in memory ("weight")."""
    if os.path.exists(path):
        os.remove(path)
    simulate_hic.write_cooler(path, chromsizes, binsize, counts, weight=simulate_hic.ice_weights(counts))


def placer(chromsizes, binsize, rng):
    """place(chrom, length): a random start for a rearrangement of `length` bp on `chrom`, at least 25 bins
    from those placed before and 15 bins from the chromosome's ends."""
    used = {name: [] for name in chromsizes}

    def place(chrom, length):
        for _ in range(1000):
            start = int(rng.integers(15 * binsize, chromsizes[chrom] - length - 15 * binsize))
            if all(start + length + 25 * binsize < a or b + 25 * binsize < start for a, b in used[chrom]):
                used[chrom].append((start, start + length))
                return start
        raise RuntimeError("no room for another rearrangement")

    return place


def match(calls, truth, res):
    """The calls that match a breakpoint (same chromosomes and orientation, both ends within 2 bins), and the
    indices of the breakpoints found."""
    right, found = [], set()
    for c1, c2, o, p1, p2 in calls:
        hits = [k for k, (t1, t2, to, q1, q2) in enumerate(truth)
                if (t1, t2) == (c1, c2) and o == to and abs(p1 // res - q1 // res) <= 2 and abs(p2 // res - q2 // res) <= 2]
        right.append(bool(hits))
        found.update(hits)
    return right, found
