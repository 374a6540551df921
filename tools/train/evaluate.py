#!/usr/bin/python3
"""Evaluates the committed models with the application's own callers on held-out simulated maps (seeds and
simulator settings not used in training) and writes a report with tables and ROC / precision-recall plots.

  evaluate.py OUT_DIR [--quick] [--gm12878 PATH.cool]

SV calling: call_sv (tools/run_callers) on regions around every planted breakpoint and on rearrangement-free
regions, per band at 10 kb and 50 kb; a call matches a breakpoint when both positions are within 2 bins and
its orientation is one of the breakpoint's. Loop classifiers: ROC AUC on the feature rows of held-out maps at
every depth and resolution. Loop calling: run_callers loops on held-out maps, planted loops found within 2
bins and extra calls.
"""
import argparse
import collections
import itertools
import os
import pickle
import shutil
import subprocess
import tempfile
import time

import numpy as np

from common import (BANDS, LOOP_DEPTHS, LOOP_RESOLUTIONS, MODELS, band_networks, contacts_for_band_depth,
                    export_loop_windows, export_sv_windows, loop_half_width, loop_model_name, match, run,
                    simulate_hic as sim, tool, vote_score, vote_scores, write_map)
import loop_maps
import sv_data
import world_evaluation as wev

CUTOFFS = [0.9, 0.999]
MAPS_PER_BAND = 3
LOOP_MAPS = 3  # held-out maps per resolution for the classifiers' curves
REGION_BINS = 25  # half-size of the region called around a breakpoint
HELD_OUT_KINDS = ["duplication", "deletion", "inversion", "duplication", "inversion", "deletion"]


class ModelHome:
    """A home folder whose "Corvex Explorer/models" is the repository's models folder."""

    def __enter__(self):
        self.root = tempfile.mkdtemp()
        os.makedirs(os.path.join(self.root, "Corvex Explorer"))
        os.symlink(MODELS, os.path.join(self.root, "Corvex Explorer", "models"))
        self.env = {**os.environ, "HOME": self.root}
        return self

    def __exit__(self, *exc):
        shutil.rmtree(self.root)

    def call_sv(self, cool, c1, s1, e1, c2, s2, e2, cutoff, bal_type="ICE"):
        out = run([tool("run_callers"), "sv", cool, c1, s1, e1, c2, s2, e2, bal_type, cutoff, "eval.tsv"],
                  env=self.env).splitlines()
        calls = [tuple(line.split("\t")) for line in out if line.count("\t") == 5]
        windows, seconds = out[-1].split()[1::2]
        return [(a, b, o, int(p1), int(p2)) for a, b, o, p1, p2, _ in calls], int(windows), float(seconds)


def runtime_agreement():
    """Largest difference between the application's network runtime and PyTorch on the same weight files
    (a ramp window, as run_callers networks scores it)."""
    import torch

    from train_sv import read_weights

    files = band_networks()
    out = run([tool("run_callers"), "networks", *files]).splitlines()
    ramp = torch.from_numpy((np.arange(441) % 21 / 20).astype(np.float32))[None, :]
    worst = 0.0
    for path, line in zip(files, out):
        runtime = np.array(line.split(":", 1)[1].split(), dtype=np.float64)
        with torch.no_grad():
            reference = torch.sigmoid(read_weights(path)(ramp)).numpy()[0]
        worst = max(worst, float(np.abs(runtime - reference).max()))
    return len(files), worst


# SV calling ---------------------------------------------------------------------------------------------------

def held_out_genome(band_index, res, seed, bins, with_svs=True):
    rng = np.random.default_rng(seed)
    names = [f"chr{k}" for k in range(1, 5)]
    chromsizes = {name: bins * res for name in names}
    genome = (sv_data.random_genome(chromsizes, res, rng, HELD_OUT_KINDS, translocations=2) if with_svs
              else sim.reference_genome(chromsizes))
    landscape = sim.Landscape(chromsizes, rng, domain_bp=(int(10 * res), int(100 * res)))
    expected = sim.realistic_expected(chromsizes, res, genome, landscape, rng.uniform(0.7, 1.4),
                                      tad_boost=rng.uniform(0.2, 1.8), compartment=rng.uniform(0.05, 0.5),
                                      loop_strength=rng.uniform(1, 10), background=rng.uniform(3e-4, 4e-3))
    _, low, high = BANDS[band_index]
    depth = float(np.sqrt(low * high))
    bias = sim.coverage_bias(len(expected), rng, spread=0.4)
    counts = sim.overdispersed_counts(expected * np.outer(bias, bias), contacts_for_band_depth(depth, len(expected)),
                                      rng, rng.uniform(4, 40))
    return chromsizes, genome, counts, depth


def planted(genome, chromsizes):
    return [(c1, c2, o, p1, p2) for (c1, p1), (c2, p2), o in sim.junctions(genome, list(chromsizes))]


MISS_REASONS = ["faint", "leaning", "voted", "unscored"]
NEAR = [(i, j) for i in range(-2, 3) for j in range(-2, 3)]  # window centres within 2 bins of a breakpoint


def miss_reasons(cool, band, missed, res, scratch):
    """Why breakpoints were missed, by the best vote score of the band's networks among the windows centred
    within 2 bins of each: faint (below 0.5), leaning (0.5 to 0.9: no vote), voted (the call was placed more
    than 2 bins away or merged into a neighbour's), unscored (no window there is scored). The windows of one
    chromosome pair are exported and scored together."""
    reasons = collections.Counter()
    for (c1, c2), group in itertools.groupby(sorted(missed), key=lambda t: t[:2]):
        centres = [(p1 // res, p2 // res) for *_, p1, p2 in group]
        x = export_sv_windows(cool, c1, c2, [(b1 + i, b2 + j) for b1, b2 in centres for i, j in NEAR], scratch)
        scored = ~np.isnan(x).any(axis=1)
        best = np.full(len(x), -1.0)
        for network in band_networks(band) if scored.any() else []:
            best[scored] = np.maximum(best[scored], vote_score(network, x[scored], scratch))
        for score in best.reshape(len(centres), len(NEAR)).max(axis=1):
            reasons["unscored" if score < 0 else "faint" if score < 0.5 else "leaning" if score <= 0.9 else "voted"] += 1
    return reasons


def sv_regions(truth, chromsizes, res, rng):
    """Regions around each breakpoint plus rearrangement-free ones (one chromosome off the diagonal, and two
    chromosomes without a translocation)."""
    half = REGION_BINS * res
    clip = lambda c, p: (max(0, p - half), min(chromsizes[c] - 1, p + half))
    regions = {(c1, *clip(c1, p1), c2, *clip(c2, p2)) for c1, c2, _, p1, p2 in truth}
    translocated = {(c1, c2) for c1, c2, *_ in truth if c1 != c2}
    names = list(chromsizes)
    for c in names[:2]:
        p = int(rng.integers(half, chromsizes[c] - 4 * half))
        regions.add((c, *clip(c, p), c, *clip(c, p + 2 * half)))
    for a, b in [(a, b) for k, a in enumerate(names) for b in names[k + 1:] if (a, b) not in translocated][:2]:
        regions.add((a, *clip(a, chromsizes[a] // 2), b, *clip(b, chromsizes[b] // 2)))
    return sorted(regions)


def window_curves(work):
    """Window-level scores of the networks on held-out windows (simulated as in training, other seeds):
    min(largest orientation probability, 1 - largest negative probability), which is above 0.9 exactly
    when the network votes."""
    import torch

    from train_sv import read_weights

    curves = {}
    for res in (10000, 50000):
        data = sv_data.genome_windows(90210 + res, res, 600, 1, os.path.join(work, "windows"))
        for k, (band, _, _) in enumerate(BANDS):
            mine = data["band"] == k
            x, y = torch.from_numpy(data["x"][mine]), (data["y"][mine, :4].max(axis=1) > 0).astype(int)
            for path in band_networks(band):
                with torch.no_grad():
                    p = torch.sigmoid(read_weights(path)(x)).numpy()
                curves.setdefault((band, res), []).append((y, vote_scores(p)))
    return curves


def evaluate_sv(home, work, quick):
    rows = []
    for res in (10000, 50000):
        for k, (band, _, _) in enumerate(BANDS):
            maps = []
            for g in range(MAPS_PER_BAND):
                chromsizes, genome, counts, depth = held_out_genome(k, res, 424242 + 7 * k + res + 1000 * g, 700)
                cool = os.path.join(work, f"sv_{band}_{res}_{g}.cool")
                write_map(cool, chromsizes, res, counts)
                truth = planted(genome, chromsizes)
                maps.append((cool, truth, sv_regions(truth, chromsizes, res, np.random.default_rng(k + 10 * g))))
            truth = [t for _, map_truth, _ in maps for t in map_truth]
            for cutoff in CUTOFFS[:1] if quick else CUTOFFS:
                hit_calls, found, calls, windows, seconds = 0, 0, set(), 0, 0.0
                reasons, false_orientations = collections.Counter(), collections.Counter()
                for cool, map_truth, regions in maps:
                    map_calls = set()
                    for region in regions:
                        got, w, s = home.call_sv(cool, *region, cutoff)
                        map_calls.update(got)
                        windows += w
                        seconds += s
                    map_calls = sorted(map_calls)
                    right, map_found = match(map_calls, map_truth, res)
                    hit_calls, found = hit_calls + sum(right), found + len(map_found)
                    calls.update((cool, *c) for c in map_calls)
                    false_orientations.update(call[2] for call, ok in zip(map_calls, right) if not ok)
                    if cutoff == CUTOFFS[0]:
                        missed = [t for k, t in enumerate(map_truth) if k not in map_found]
                        reasons.update(miss_reasons(cool, band, missed, res, os.path.join(work, "miss")))
                rows.append({"band": band, "res": res, "depth": depth, "cutoff": cutoff, "breakpoints": len(truth),
                             "found": found, "calls": len(calls), "right": hit_calls,
                             "recall": found / len(truth), "precision": hit_calls / len(calls) if calls else float("nan"),
                             "windows": windows, "seconds": seconds, "missed": reasons,
                             "false_orientations": false_orientations})
                print(f"SV {band} {res} cutoff {cutoff}: recall {found}/{len(truth)}, precision {hit_calls}/{len(calls)}",
                      flush=True)
    return rows


def normal_genome_calls(home, work):
    """SVs called per Gb on a rearrangement-free simulated genome (every chromosome against itself)."""
    rows = []
    for k, res in ((3, 10000), (3, 50000)):
        chromsizes, _, counts, depth = held_out_genome(k, res, 777 + res, 700, with_svs=False)
        cool = os.path.join(work, f"normal_{res}.cool")
        write_map(cool, chromsizes, res, counts)
        calls, windows, seconds = 0, 0, 0.0
        for c, size in list(chromsizes.items())[:1]:
            got, w, s = home.call_sv(cool, c, 0, size - 1, c, 0, size - 1, 0.9)
            calls += len(got)
            windows += w
            seconds += s
        gb = 700 * res / 1e9
        rows.append({"what": f"simulated, {res // 1000} kb, band {BANDS[k][0]}, one chromosome against itself", "calls": calls,
                     "gb": gb, "windows": windows, "seconds": seconds})
    return rows


def gm12878_calls(home, path):
    import cooler

    clr = cooler.Cooler(path)
    calls, windows, seconds, total = 0, 0, 0.0, 0
    for c, size in clr.chromsizes.items():
        if clr.extent(c)[1] - clr.extent(c)[0] <= 21:
            continue
        # The file has no balancing weights: raw counts, as a user would call it. A chromosome without
        # contacts (chrY of a female cell line) cannot be called and is not counted.
        try:
            got, w, s = home.call_sv(path, c, 0, int(size) - 1, c, 0, int(size) - 1, 0.9, "Raw")
        except subprocess.CalledProcessError:
            continue
        calls += len(got)
        windows += w
        seconds += s
        total += int(size)
    return {"what": f"GM12878 hg19, {clr.binsize // 1000} kb, raw, every chromosome against itself", "calls": calls,
            "gb": total / 1e9, "windows": windows, "seconds": seconds}


def timing_10mb(home, work):
    """call_sv on a 10 Mb × 10 Mb region at 10 kb (two chromosomes, one band's networks)."""
    rng = np.random.default_rng(99)
    chromsizes = {"chr1": 10_000_000, "chr2": 10_000_000}
    landscape = sim.Landscape(chromsizes, rng)
    expected = sim.realistic_expected(chromsizes, 10000, sim.reference_genome(chromsizes), landscape)
    band = 5
    counts = sim.overdispersed_counts(expected, contacts_for_band_depth(500e6, len(expected)), rng)
    cool = os.path.join(work, "timing.cool")
    write_map(cool, chromsizes, 10000, counts)
    calls, windows, seconds = home.call_sv(cool, "chr1", 0, 9_999_999, "chr2", 0, 9_999_999, 0.9)
    return {"band": BANDS[band][0], "windows": windows, "seconds": seconds, "calls": len(calls)}


# Loops ---------------------------------------------------------------------------------------------------------

def evaluate_loops(work, quick):
    import xgboost as xgb

    aucs, curves = [], {}
    for res in LOOP_RESOLUTIONS:
        rng = np.random.default_rng(31337 + res)
        maps = []
        for _ in range(LOOP_MAPS):
            expected, loops, bias = loop_maps.loop_expected(res, 1000, rng)
            maps.append((loop_maps.deepest_counts(expected, bias, res, LOOP_DEPTHS[-1], rng), loops))
        booster_of = lambda depth: xgb.Booster(model_file=os.path.join(MODELS, "crestova", loop_model_name(res, depth)))
        for depth in LOOP_DEPTHS[::6] if quick else LOOP_DEPTHS:
            booster, ys, ps = booster_of(depth), [], []
            for deepest, loops in maps:
                big = loop_maps.balanced(loop_maps.thinned(deepest, depth / LOOP_DEPTHS[-1], rng))
                w = loop_half_width(res)
                xy, features = export_loop_windows(big, w, min(3_000_000 // res, len(big)), os.path.join(work, "loops"))
                labels = loop_maps.loop_labels(xy, loops)
                keep = labels >= 0
                ps.append(booster.predict(xgb.DMatrix(features[keep])) if keep.any() else np.zeros(0))
                ys.append(labels[keep])
            y, p = np.concatenate(ys), np.concatenate(ps)
            auc = roc_auc(y, p)
            aucs.append({"res": res, "depth": depth, "auc": auc, "loops": int(y.sum()), "others": int((y == 0).sum())})
            curves[(res, depth)] = (y, p)
            print(f"loops {res} {depth:.0f}: AUC {auc:.3f}", flush=True)
    return aucs, curves


def loop_calling(work, quick):
    rows = []
    for res in LOOP_RESOLUTIONS:
        rng = np.random.default_rng(4242 + res)
        expected, loops, bias = loop_maps.loop_expected(res, 1000, rng)
        deepest = loop_maps.deepest_counts(expected, bias, res, LOOP_DEPTHS[-1], rng)
        for depth in ([1e9] if quick else [50e6, 200e6, 500e6, 1e9, 2e9]):
            big = loop_maps.balanced(loop_maps.thinned(deepest, depth / LOOP_DEPTHS[-1], rng))
            path = os.path.join(work, "map.bin")
            big.tofile(path)
            out = run([tool("run_callers"), "loops", path, len(big), res,
                       os.path.join(MODELS, "crestova", loop_model_name(res, depth)), 3_000_000 // res, 1.5, 0.95])
            called = np.array([list(map(int, line.split())) for line in out.splitlines()]).reshape(-1, 2)
            # A loop whose window leaves the map (the first domain starts at row 0) cannot be called, nor one
            # anchored on an empty (unmappable) bin, which holds no contact.
            w = loop_half_width(res)
            planted_xy = np.asarray([(x, y) for x, y in loops
                                     if x >= w and y + w < len(big) and bias[x] > 0 and bias[y] > 0]).reshape(-1, 2)
            missed = loop_maps.loop_distance(planted_xy, called) > 2
            extra = (loop_maps.loop_distance(called, planted_xy) > 2).sum()
            # A missed loop either never became a candidate (fold enrichment under the cut-off) or was one
            # that the classifier scored under the cut-off.
            candidates, _ = export_loop_windows(big, w, 3_000_000 // res, os.path.join(work, "loops"))
            not_candidates = (loop_maps.loop_distance(planted_xy[missed], candidates) > 2).sum()
            found = len(planted_xy) - missed.sum()
            rows.append({"res": res, "depth": depth, "planted": len(planted_xy), "found": int(found),
                         "called": len(called), "extra": int(extra), "not_candidates": int(not_candidates)})
            print(f"loop calling {res} {depth:.0f}: found {found}/{len(planted_xy)}, extra {extra}/{len(called)}",
                  flush=True)
    return rows


# Curves and report ---------------------------------------------------------------------------------------------

def roc_auc(y, p):
    order = np.argsort(p, kind="mergesort")
    ranks = np.empty(len(p))
    ranks[order] = np.arange(1, len(p) + 1)
    # Ties share their mean rank.
    _, inverse, counts = np.unique(p, return_inverse=True, return_counts=True)
    sums = np.bincount(inverse, ranks)
    ranks = (sums / counts)[inverse]
    n1, n0 = (y == 1).sum(), (y == 0).sum()
    if n1 == 0 or n0 == 0:
        return float("nan")
    return float((ranks[y == 1].sum() - n1 * (n1 + 1) / 2) / max(1, n1 * n0))


def roc_points(y, p):
    order = np.argsort(-p)
    tp = np.cumsum(y[order] == 1) / max(1, (y == 1).sum())
    fp = np.cumsum(y[order] == 0) / max(1, (y == 0).sum())
    precision = np.cumsum(y[order] == 1) / np.arange(1, len(y) + 1)
    return np.concatenate([[0], fp]), np.concatenate([[0], tp]), np.concatenate([[1], precision])


def plots(out, sv_rows, curves, window_curves):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    fig, axes = plt.subplots(1, 2, figsize=(11, 4.5))
    for ax, res in zip(axes, (10000, 50000)):
        for band, _, _ in BANDS:
            pts = [(r["recall"], r["right"] / r["calls"]) for r in sv_rows
                   if r["band"] == band and r["res"] == res and r["calls"]]
            if pts:
                ax.plot(*zip(*pts), marker="o", label=band)
        ax.axhline(0.9, color="grey", ls=":")
        ax.axvline(0.9, color="grey", ls=":")
        ax.set(xlabel="recall (breakpoints)", ylabel="precision (calls)", xlim=(0, 1.02), ylim=(0, 1.02),
               title=f"SV calling, {res // 1000} kb, cut-offs {', '.join(map(str, CUTOFFS))}")
        ax.legend(fontsize=8)
    fig.tight_layout()
    fig.savefig(os.path.join(out, "sv_precision_recall.png"), dpi=90)
    plt.close(fig)

    fig, axes = plt.subplots(2, 2, figsize=(11, 9))
    for col, res in enumerate((10000, 50000)):
        for band, _, _ in BANDS:
            for y, score in window_curves.get((band, res), []):
                fp, tp, precision = roc_points(y, score)
                axes[0][col].plot(fp, tp, lw=0.8, label=f"{band} (AUC {roc_auc(y, score):.3f})")
                axes[1][col].plot(tp, precision, lw=0.8, label=band)
        axes[0][col].set(xlabel="false positive rate", ylabel="true positive rate", xscale="log", xlim=(1e-3, 1),
                         title=f"SV networks, held-out windows, {res // 1000} kb: ROC")
        axes[1][col].set(xlabel="recall", ylabel="precision", title=f"SV networks, {res // 1000} kb: precision-recall")
        axes[0][col].legend(fontsize=7)
        axes[1][col].legend(fontsize=7)
    fig.tight_layout()
    fig.savefig(os.path.join(out, "sv_windows_roc_pr.png"), dpi=90)
    plt.close(fig)

    for res in LOOP_RESOLUTIONS:
        fig, axes = plt.subplots(1, 2, figsize=(11, 4.5))
        for (r, depth), (y, p) in curves.items():
            if r != res or not y.any():  # no loop pixel among the candidates: no curve to draw
                continue
            fp, tp, precision = roc_points(y, p)
            label = f"{depth / 1e6:.0f}M"
            axes[0].plot(fp, tp, lw=0.8, label=label)
            axes[1].plot(tp, precision, lw=0.8, label=label)
        axes[0].set(xlabel="false positive rate", ylabel="true positive rate", title=f"Loop classifiers, {res // 1000} kb: ROC")
        axes[1].set(xlabel="recall", ylabel="precision", title=f"Loop classifiers, {res // 1000} kb: precision-recall")
        axes[0].legend(fontsize=6, ncol=3)
        fig.tight_layout()
        fig.savefig(os.path.join(out, f"loops_{res // 1000}kb_roc_pr.png"), dpi=90)
        plt.close(fig)


def percent(v):
    return "–" if np.isnan(v) else f"{100 * v:.0f} %"


def extra_calls(r):
    return f"{r['extra']}/{r['called']} ({percent(r['extra'] / max(1, r['called']))})"


def table(rows, columns):
    lines = ["| " + " | ".join(h for h, _ in columns) + " |", "|" + "---|" * len(columns)]
    for r in rows:
        lines.append("| " + " | ".join(f(r) for _, f in columns) + " |")
    return "\n".join(lines)


def write_report(out, agreement, windows, sv_rows, normal_rows, timing, aucs, calling, world_results=None):
    text = ["# Model evaluation on held-out simulated maps", "",
            f"The application's network runtime loads all {agreement[0]} weight files; its outputs differ from "
            f"PyTorch's on the same files by at most {agreement[1]:.1e}.", ""]
    if windows:
        rows = [{"band": band, "res": res, "y": y, "s": score} for (band, res), scored in windows.items()
                for y, score in scored]
        text += ["## SV networks on held-out windows", "", "Windows at breakpoints against the negatives of "
                 "training (diagonal, TAD corners, loops, compartments, empty bins, 3-8 bins off a breakpoint); "
                 "a window is called when the network votes (score above 0.9).", "",
                 table(rows, [("band", lambda r: r["band"]), ("resolution", lambda r: f"{r['res'] // 1000} kb"),
                              ("breakpoint windows", lambda r: str(int(r["y"].sum()))),
                              ("others", lambda r: str(int((r["y"] == 0).sum()))),
                              ("ROC AUC", lambda r: f"{roc_auc(r['y'], r['s']):.3f}"),
                              ("voted at breakpoints", lambda r: percent((r["s"][r["y"] == 1] > 0.9).mean())),
                              ("voted elsewhere", lambda r: f"{100 * (r['s'][r['y'] == 0] > 0.9).mean():.2f} %")]), ""]
    if sv_rows:
        text += ["## SV calling (call_sv)", "", f"{MAPS_PER_BAND} maps per band and resolution; regions of ±25 bins around every planted breakpoint plus four "
                 "rearrangement-free regions per map; a call is right when both positions are within 2 bins of a "
                 "breakpoint and the orientation is one of its own.", "",
                 table(sv_rows, [("band", lambda r: r["band"]), ("resolution", lambda r: f"{r['res'] // 1000} kb"),
                                 ("depth D", lambda r: f"{r['depth'] / 1e6:.0f}M"), ("cut-off", lambda r: str(r["cutoff"])),
                                 ("breakpoints found", lambda r: f"{r['found']}/{r['breakpoints']}"),
                                 ("recall", lambda r: percent(r["recall"])),
                                 ("right calls", lambda r: f"{r['right']}/{r['calls']}"),
                                 ("precision", lambda r: percent(r["right"] / r["calls"] if r["calls"] else float("nan"))),
                                 ("windows/s", lambda r: f"{r['windows'] / max(r['seconds'], 1e-9):.0f}")]), ""]
    if normal_rows:
        text += ["## SVs called on normal genomes", "",
                 table(normal_rows, [("map", lambda r: r["what"]), ("calls", lambda r: str(r["calls"])),
                                     ("Gb scanned", lambda r: f"{r['gb']:.3f}"),
                                     ("calls per Gb", lambda r: f"{r['calls'] / r['gb']:.0f}"),
                                     ("windows", lambda r: str(r["windows"]))]), ""]
    if timing:
        text += ["## call_sv speed", "", f"10 Mb × 10 Mb at 10 kb (chr1 × chr2), networks of {timing['band']}: "
                 f"{timing['windows']} windows scored in {timing['seconds']:.1f} s, "
                 f"{timing['windows'] / timing['seconds']:.0f} windows/s, {timing['calls']} calls.", ""]
    if aucs:
        text += ["## Loop classifiers: ROC AUC on held-out maps", "",
                 f"{LOOP_MAPS} held-out maps of 1000 bins per resolution, thinned to each depth; the loop caller's "
                 "candidates within one bin of a planted loop against those 3 bins or more away.", "",
                 table(aucs, [("resolution", lambda r: f"{r['res'] // 1000} kb"),
                              ("depth", lambda r: f"{r['depth'] / 1e6:.0f}M"),
                              ("AUC", lambda r: f"{r['auc']:.3f}" if r["loops"] else "– (no loop pixel among the candidates)"),
                              ("loop pixels", lambda r: str(r["loops"])), ("other candidates", lambda r: str(r["others"]))]), ""]
    if calling:
        text += ["## Loop calling (get_candidates, get_window, predict_loops with pooling)", "",
                 "Default cut-offs (fold enrichment 1.5, probability 0.95, 3 Mb); planted loops whose window fits "
                 "the map and whose two bins are not empty (unmappable); a loop is found, and a call is right, "
                 "within 2 bins.", "",
                 table(calling, [("resolution", lambda r: f"{r['res'] // 1000} kb"),
                                 ("depth", lambda r: f"{r['depth'] / 1e6:.0f}M"),
                                 ("planted found", lambda r: f"{r['found']}/{r['planted']} ({percent(r['found'] / max(1, r['planted']))})"),
                                 ("extra calls", extra_calls)]), ""]
    text += wev.report_sections(world_results or {})
    text += shortfalls(sv_rows, aucs, calling)
    with open(os.path.join(out, "report.md"), "w") as f:
        f.write("\n".join(text))


def shortfalls(sv_rows, aucs, calling):
    """The report's account of every figure under its target, and what the misses were."""
    def short(value, target):
        points = round(100 * (target - value))
        return f"{percent(value)} ({points} point{'s' if points > 1 else ''} short)" if value < target else percent(value)

    text = ["## Where the targets are missed", "",
            "Targets: SV calling recall ≥ 90 % at precision ≥ 90 % (default cut-off 0.9); loop classifier ROC AUC "
            "≥ 0.95; loop calling ≥ 90 % of planted loops found with ≤ 10 % extra calls.", ""]
    sv_short = [r for r in sv_rows if r["cutoff"] == CUTOFFS[0] and "missed" in r
                and (r["recall"] < 0.9 or not r["right"] >= 0.9 * r["calls"])]
    if sv_short:
        text += ["SV calling. A missed breakpoint is faint when no window within 2 bins of it scores 0.5 (the score "
                 "min(largest orientation, 1 − largest negative) that is above 0.9 exactly when a network votes), "
                 "leaning when the best scores 0.5–0.9, voted when a window there voted but no call with its "
                 "orientation lies within 2 bins (placed further off, or merged into a neighbour's cluster), unscored "
                 "when no window there is scored. False calls are counted by orientation.", "",
                 table(sv_short, [("band", lambda r: r["band"]), ("resolution", lambda r: f"{r['res'] // 1000} kb"),
                                  ("recall", lambda r: short(r["recall"], 0.9)),
                                  ("precision", lambda r: short(r["right"] / r["calls"], 0.9) if r["calls"] else "–"),
                                  ("missed: faint / leaning / voted / unscored",
                                   lambda r: " / ".join(str(r["missed"][k]) for k in MISS_REASONS)),
                                  ("false calls", lambda r: ", ".join(f"{n} \"{o}\"" for o, n in
                                                                      sorted(r["false_orientations"].items())) or "none")]),
                 ""]
    auc_short = [r for r in aucs if not r["auc"] >= 0.95]
    if auc_short:
        text += ["Loop classifiers: " + "; ".join(
            f"{r['res'] // 1000} kb at {r['depth'] / 1e6:.0f}M " +
            (f"AUC {r['auc']:.3f} ({r['auc'] - 0.95:+.3f}), {r['loops']} loop pixels among the candidates" if r["loops"]
             else "no loop pixel among the candidates") for r in auc_short) + ".", ""]
    calling_short = [r for r in calling if r["found"] < 0.9 * r["planted"] or r["extra"] > 0.1 * r["called"]]
    if calling_short and "not_candidates" in calling_short[0]:
        text += ["Loop calling: a missed loop is either no candidate (its fold enrichment is under the cut-off) or a "
                 "candidate the classifier scores under the cut-off.", "",
                 table(calling_short, [("resolution", lambda r: f"{r['res'] // 1000} kb"),
                                       ("depth", lambda r: f"{r['depth'] / 1e6:.0f}M"),
                                       ("found", lambda r: short(r["found"] / max(1, r["planted"]), 0.9)),
                                       ("extra calls", extra_calls),
                                       ("missed: no candidate / under the cut-off",
                                        lambda r: f"{r['not_candidates']} / {r['planted'] - r['found'] - r['not_candidates']}")]),
                 ""]
    return text


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("out")
    parser.add_argument("--quick", action="store_true", help="one cut-off, a few depths")
    parser.add_argument("--gm12878", help="a real .cool file to count calls on")
    parser.add_argument("--parts", default="agreement,windows,sv,normal,timing,loops,calling,"
                                            "textbook,worlds,world_normal,stress,junction_loops")
    parser.add_argument("--models", default=f"committed={MODELS}",
                        help="NAME=FOLDER,... model folders the world parts compare on the same maps")
    args = parser.parse_args()
    model_dirs = dict(item.split("=", 1) for item in args.models.split(","))
    parts = args.parts.split(",")
    os.makedirs(args.out, exist_ok=True)
    started = time.time()
    saved = os.path.join(args.out, "results.pickle")
    results = {}
    if os.path.exists(saved):  # parts measured by an earlier run, kept unless measured again
        with open(saved, "rb") as f:
            results = pickle.load(f)

    def measure(part, function):
        if part in parts:
            results[part] = function()
            with open(saved, "wb") as f:
                pickle.dump(results, f)

    def measure_models(part, function):
        """A world part measured with every model folder on the same maps; results of other folders measured
        earlier are kept."""
        if part in parts:
            earlier = results.get(part, {})
            earlier[" + ".join(model_dirs)] = function(model_dirs)
            results[part] = earlier
            with open(saved, "wb") as f:
                pickle.dump(results, f)

    with tempfile.TemporaryDirectory() as work, ModelHome() as home:
        measure("agreement", runtime_agreement)
        measure("windows", lambda: window_curves(work))
        measure("sv", lambda: evaluate_sv(home, work, args.quick))
        measure("normal", lambda: normal_genome_calls(home, work) +
                ([gm12878_calls(home, args.gm12878)] if args.gm12878 else []))
        measure("timing", lambda: timing_10mb(home, work))
        measure("loops", lambda: evaluate_loops(work, args.quick))
        measure("calling", lambda: loop_calling(work, args.quick))
        measure_models("textbook", lambda dirs: wev.textbook_translocation(wev.Homes(work, dirs), args.out))
        measure_models("worlds", lambda dirs: wev.sv_on_worlds(wev.Homes(work, dirs), work))
        measure_models("world_normal", lambda dirs: wev.false_calls_per_box(wev.Homes(work, dirs), work))
        measure_models("stress", lambda dirs: {name: wev.sv_on_worlds(wev.Homes(work, dirs), work, maps_per_depth=1,
                                                                      stress=name, depths=wev.HELD_OUT_DEPTHS[1:6:4])
                                               for name in wev.worlds.STRESS})
        measure_models("junction_loops", lambda dirs: {"held out": wev.loops_on_reconstructions(dirs, work),
                                                       **{f"stress {name}": wev.loops_on_reconstructions(
                                                           dirs, work, maps=4, stress=name)
                                                          for name in ("weak loops", "overdispersion")}})
    get = lambda part, empty: results.get(part, empty)
    plots(args.out, get("sv", []), get("loops", ([], {}))[1], get("windows", {}))
    write_report(args.out, get("agreement", (0, float("nan"))), get("windows", {}), get("sv", []), get("normal", []),
                 get("timing", None), get("loops", ([], {}))[0], get("calling", []), results)
    print(f"evaluation took {time.time() - started:.0f} s; report in {args.out}/report.md")


if __name__ == "__main__":
    main()
