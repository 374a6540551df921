#!/usr/bin/python3
"""Trains the loop classifiers: for each resolution, a few simulated maps (loop_maps.py) drawn at the deepest
depth and thinned to each of the 27 depths; feature rows by the loop caller's own code (export_windows);
one XGBoost classifier per depth and resolution, trained twice (the second time half the other candidates are
those the first scored highest), written to models/crestova/ under the name the model store looks up.

  train_loops.py [--maps 6] [--bins 1200] [--seed 7] [--world] [--junction-maps 0] [--junction-bins 500]
                 [--neo-loops 2,4] [--resolutions 5000,10000,25000] [--depths D1,D2,...] [--visible-only]
                 [--positive-weight 2] [--depth-streams] [--share K/N]

--visible-only takes as loop pixels only those of loops a classifier-free test finds at that depth
(loop_maps.standing_out) and leaves the pixels of the others out: a loop drowned in noise taught as a loop
makes the classifier unsure of every weak one, and the application keeps only the calls it is sure of (0.95).
"""
import argparse
import os
import tempfile
import time

import numpy as np
import xgboost as xgb

from common import LOOP_DEPTHS, LOOP_RESOLUTIONS, MODELS, export_loop_windows, loop_half_width, loop_model_name
import loop_maps

MAX_DISTANCE = 3_000_000  # the loop-calling default
PARAMS = {"objective": "binary:logistic", "max_depth": 4, "eta": 0.15, "subsample": 0.8,
          "colsample_bytree": 0.5, "tree_method": "hist", "nthread": 1, "eval_metric": "auc"}
ROUNDS = 80
NEGATIVES_PER_MAP = 4000
MIN_LOOP_PIXELS = 60
APART = 6  # bins from every loop beyond which a candidate may be taken as a hard negative
# Loop pixels weigh this many times all other candidates together, so that the application's default
# probability cut-off (0.95) keeps the fainter loops of shallow maps.
POSITIVE_WEIGHT = 2


def candidate_rows(big, unscaled, loops, res, scratch):
    """Feature rows, labels and whether they lie APART from every loop, for every candidate of a balanced map;
    the ambiguous ones left out, and, given the balanced map and raw counts the visibility test takes
    (`unscaled`), those near a loop that test does not find."""
    xy, features = export_loop_windows(big, loop_half_width(res), min(MAX_DISTANCE // res, len(big)), scratch)
    labels = loop_maps.loop_labels(xy, loops)
    if unscaled is not None and len(loops):
        hidden = loops[~loop_maps.seen_loops(loop_maps.standing_out(*unscaled), loops)]
        labels[(labels == 1) & (loop_maps.loop_distance(xy, hidden) <= 1)] = -1
    keep = labels >= 0
    return features[keep], labels[keep], loop_maps.loop_distance(xy[keep], loops) >= APART


def depth_rows(maps, res, depth, rng, scratch, visible_only=False):
    """candidate_rows of each map thinned to `depth`."""
    rows = []
    for counts, loops in maps:
        upper = loop_maps.thinned(counts, depth / LOOP_DEPTHS[-1], rng)
        big = loop_maps.balanced(upper)
        unscaled = (big, upper + np.triu(upper, 1).T) if visible_only else None
        rows.append(candidate_rows(big, unscaled, np.asarray(loops).reshape(-1, 2), res, scratch))
    return rows


def junction_rows(jmaps, res, depth, rng, scratch, visible_only=False):
    """As depth_rows, on the maps Reconstruction mode rebuilds around each junction map's junction."""
    rows = []
    for jmap, counts in jmaps:
        big, unscaled, ref_bin, block = loop_maps.reconstructed(
            jmap, loop_maps.thinned(counts, depth / LOOP_DEPTHS[-1], rng), scratch, raw=visible_only)
        loops, _ = loop_maps.loops_in_rows(jmap.made, ref_bin, block)
        rows.append(candidate_rows(big, unscaled, loops, res, scratch))
    return rows


def training_rows(rows, rng, first=None):
    """Every loop pixel and NEGATIVES_PER_MAP other candidates of each map: drawn at random, or, given a first
    classifier, half of them the ones it scores highest among those APART from every loop (a map holds tens of
    thousands of candidates, so the few that fool the classifier are rarely drawn at random; the loops'
    neighbours are left to the random half, as they share most of a loop's window)."""
    xs, ys = [], []
    for features, labels, apart in rows:
        neg = np.flatnonzero(labels == 0)
        if first is not None and len(neg) > NEGATIVES_PER_MAP:
            far = np.flatnonzero(apart & (labels == 0))
            scores = first.predict(xgb.DMatrix(features[far]))
            hardest = far[np.argsort(-scores, kind="stable")[:NEGATIVES_PER_MAP // 2]]
            rest = np.setdiff1d(neg, hardest)
            neg = np.concatenate([hardest, rng.choice(rest, NEGATIVES_PER_MAP - len(hardest), replace=False)])
        else:
            neg = rng.choice(neg, min(len(neg), NEGATIVES_PER_MAP), replace=False)
        keep = np.concatenate([np.flatnonzero(labels == 1), neg])
        xs.append(features[keep])
        ys.append(labels[keep])
    return np.concatenate(xs), np.concatenate(ys)


def trained(x, y, seed, positive_weight=POSITIVE_WEIGHT):
    balance = float((y == 0).sum() / max(1, (y == 1).sum()))
    return xgb.train({**PARAMS, "seed": seed, "scale_pos_weight": positive_weight * balance},
                     xgb.DMatrix(x, label=y), ROUNDS)


def simulate_maps(res, count, bins, rng, world=False):
    """Reference maps of the first simulator or (world) of worlds.py, drawn at the deepest depth."""
    import worlds

    maps = []
    for _ in range(count):
        expected, loops, bias = (loop_maps.world_reference_map(res, bins, worlds.draw_world(rng), rng) if world
                                 else loop_maps.loop_expected(res, bins, rng))
        maps.append((loop_maps.deepest_counts(expected, bias, res, LOOP_DEPTHS[-1], rng), loops))
    return maps


def simulate_junction_maps(res, count, bins, rng, neo_per_junction):
    import worlds

    jmaps = []
    for _ in range(count):
        jmap = loop_maps.JunctionMap(res, bins, worlds.draw_world(rng), rng, neo_per_junction)
        jmaps.append((jmap, jmap.deepest_counts(LOOP_DEPTHS[-1], rng)))
    return jmaps


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--maps", type=int, default=6)
    parser.add_argument("--bins", type=int, default=1200)
    parser.add_argument("--seed", type=int, default=7)
    parser.add_argument("--world", action="store_true", help="reference maps of worlds.py's worlds")
    parser.add_argument("--first-maps", type=int, default=0,
                        help="with --world, also this many maps of the first simulator (1200 bins), for the depths "
                             "below --first-below")
    parser.add_argument("--first-below", type=float, default=0)
    parser.add_argument("--junction-maps", type=int, default=0,
                        help="maps rebuilt around a junction as Reconstruction mode does, per resolution")
    parser.add_argument("--junction-bins", type=int, default=500)
    parser.add_argument("--neo-loops", default=",".join(map(str, loop_maps.NEO_LOOPS_PER_JUNCTION)),
                        help="fewest and most loops across each junction")
    parser.add_argument("--resolutions", default=",".join(map(str, LOOP_RESOLUTIONS)),
                        help="the resolutions whose classifiers are trained")
    parser.add_argument("--depths", help="only the classifiers of these depths of the ladder (to try settings)")
    parser.add_argument("--visible-only", action="store_true", help="loops the raw counts do not show left out")
    parser.add_argument("--positive-weight", type=float, default=POSITIVE_WEIGHT,
                        help="loop pixels weigh this many times all other candidates together")
    parser.add_argument("--depth-streams", action="store_true",
                        help="each depth draws from its own random stream, so that the depths of the ladder can "
                             "be trained in separate runs (--depths, --share) exactly as in one")
    parser.add_argument("--share", default="0/1", help="K/N: only the depths whose place in the ladder is K modulo N")
    args = parser.parse_args()
    share = tuple(map(int, args.share.split("/")))
    started = time.time()
    os.makedirs(os.path.join(MODELS, "crestova"), exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for res in map(int, args.resolutions.split(",")):
            rng = np.random.default_rng(args.seed * 100 + res)
            maps = simulate_maps(res, args.maps, args.bins, rng, args.world)
            jmaps = simulate_junction_maps(res, args.junction_maps, args.junction_bins, rng,
                                          tuple(map(int, args.neo_loops.split(","))))
            first_sim = simulate_maps(res, args.first_maps, 1200, rng) if args.world else []
            for k, depth in enumerate(LOOP_DEPTHS):
                if args.depths and depth not in map(float, args.depths.split(",")) or k % share[1] != share[0]:
                    continue
                if args.depth_streams:
                    rng = np.random.default_rng([args.seed, res, k])
                scratch, only = os.path.join(tmp, "map"), args.visible_only
                # Strong loops of shallow maps, which the worlds hardly show (README, "Loop classifiers on maps
                # rebuilt around a junction").
                reference = maps + first_sim if depth < args.first_below else maps
                rows = depth_rows(reference, res, depth, rng, scratch, only)
                rows += junction_rows(jmaps, res, depth, rng, scratch, only)
                # So shallow that hardly a loop pixel stands out: learn from the next depths as well.
                for deeper in LOOP_DEPTHS[k + 1:]:
                    if sum((labels == 1).sum() for _, labels, _ in rows) >= MIN_LOOP_PIXELS:
                        break
                    rows += depth_rows(reference, res, deeper, rng, scratch, only)
                    rows += junction_rows(jmaps, res, deeper, rng, scratch, only)
                first = trained(*training_rows(rows, rng), args.seed, args.positive_weight)
                x, y = training_rows(rows, rng, first)
                booster = trained(x, y, args.seed, args.positive_weight)
                name = loop_model_name(res, depth)
                booster.save_model(os.path.join(MODELS, "crestova", name))
                print(f"{name}: {int((y == 1).sum())} loop pixels, {int((y == 0).sum())} others", flush=True)
    print(f"loop classifiers trained in {time.time() - started:.0f} s")


if __name__ == "__main__":
    main()
