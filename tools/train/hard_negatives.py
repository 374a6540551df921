#!/usr/bin/python3
"""Hard negatives for the SV networks: windows where the networks trained so far vote although no breakpoint
lies within 2 bins of their centre. Genomes simulated as for training (other seeds) are scanned as call_sv
scans a region: every window centre within 25 bins of a breakpoint, and blocks on and off the diagonal and
between chromosomes that hold none. Each band's windows are scored by that band's network as it stands in
models/, run by the application's own network runtime.

  hard_negatives.py OUT.npz --seed S --genomes G [--resolutions 10000,50000] [--score 0.9] [--per-map 1500]
                    [--world] [--box-bins B]

--box-bins B scans, on every chromosome, one whole box of half-size B around the diagonal instead of two
small blocks: a user's box (2 Mb at 10 kb, 5 Mb at 50 kb) holds domain corners and loops by the dozen, where
false calls on normal genomes arise.
"""
import os
import subprocess
import tempfile

import numpy as np

from common import BANDS, MODELS, vote_score
import sv_data

SCAN_BINS = 25  # half-size of a scanned block, as the evaluation calls around a breakpoint


def block(i, j, n, half=SCAN_BINS):
    """Window centres of the block of half-size `half` around (i, j) that fit in a chromosome of n bins."""
    rows = np.arange(max(10, i - half), min(n - 10, i + half + 1))
    cols = np.arange(max(10, j - half), min(n - 10, j + half + 1))
    return [(int(a), int(b)) for a in rows for b in cols]


def scanned_centres(rng, n, intra, breakpoints, box_bins=0):
    """Centres call_sv would score around the breakpoints and in blocks without one; none within 2 bins of a
    breakpoint. One chromosome: its upper triangle (the mirrored windows are the transposes training adds)."""
    centres = [c for a, b in breakpoints for c in block(a, b, n)]
    if intra and box_bins:
        i = int(rng.integers(10, n - 10))
        centres += block(i, i, n, box_bins)
    elif intra:
        for _ in range(2):
            i = int(rng.integers(10, n - 10))
            centres += block(i, i, n) + block(i, i + 2 * SCAN_BINS, n)
    elif not breakpoints:
        centres += block(int(rng.integers(10, n - 10)), int(rng.integers(10, n - 10)), n)
    return sorted({(i, j) for i, j in centres if (not intra or i <= j)
                   and all(max(abs(i - a), abs(j - b)) > 2 for a, b in breakpoints)})


def map_hard_negatives(m, network, rng, score, per_map, scratch, box_bins=0):
    parts = []
    for c1, c2 in m.chrom_pairs():
        here = m.labels.get((c1, c2), {})
        centres = scanned_centres(rng, m.bins, c1 == c2, list(here), box_bins)
        if not centres:
            continue
        try:
            windows = sv_data.labelled_windows(m, c1, c2, [], here, centres, scratch)
        except subprocess.CalledProcessError:  # too sparse to balance: call_sv refuses it as well
            continue
        if not len(windows["x"]):
            continue
        hard = vote_score(network, windows["x"], scratch) > score
        parts.append({k: v[hard] for k, v in windows.items()})
    found = sv_data.concatenated(parts)
    if len(found["x"]) > per_map:  # a shallow map may fool the network everywhere; keep a sample
        keep = rng.choice(len(found["x"]), per_map, replace=False)
        found = {k: v[keep] for k, v in found.items()}
    return found


def main():
    parser = sv_data.genome_parser(__doc__)
    parser.add_argument("--score", type=float, default=0.9, help="hardness above which a window is kept")
    parser.add_argument("--per-map", type=int, default=1500, help="most windows kept from one map")
    parser.add_argument("--tag", default="sim1", help="the networks to mine with")
    parser.add_argument("--world", action="store_true", help="genomes of the worlds (sv_data.py --world)")
    parser.add_argument("--box-bins", type=int, default=0, help="half-size of one whole box a chromosome")
    args = parser.parse_args()
    networks = [os.path.join(MODELS, "corvex", band, f"CNN-weights.{args.tag}.h5") for band, _, _ in BANDS]
    parts = []
    with tempfile.TemporaryDirectory() as tmp:
        scratch = os.path.join(tmp, "map")
        for res, g, seed in sv_data.genome_seeds(args):
            rng = np.random.default_rng(seed)
            maps = (sv_data.world_maps(rng, res, args.bins, 1, scratch) if args.world
                    else sv_data.simulated_maps(rng, res, args.bins, 1, scratch))
            for m in maps:
                found = map_hard_negatives(m, networks[m.band_index], rng, args.score, args.per_map, scratch,
                                           args.box_bins)
                print(f"{res // 1000} kb, genome {g}, {BANDS[m.band_index][0]}: {len(found['x'])} hard negatives",
                      flush=True)
                parts.append(found)
    data = sv_data.concatenated(parts)
    np.savez_compressed(args.out, **data)
    print(f"{len(data['x'])} hard negatives")


if __name__ == "__main__":
    main()
