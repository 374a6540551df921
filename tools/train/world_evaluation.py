"""Measurements on held-out maps of the worlds of worlds.py (diploid genomes, heterozygous and homozygous events,
balanced and unbalanced translocations, loops across junctions), and on a stress set whose settings lie
outside the training ranges. Each measurement takes several model folders and scores them on the same maps, so
new models are compared with the committed ones on identical data.
"""
import collections
import os

import numpy as np

from common import (BANDS, LOOP_DEPTHS, loop_model_name, match, run, simulate_hic as sim, tool,
                    write_map)
import loop_maps
import worlds

REGION_BINS = 25  # half-size of the region called around a breakpoint
BOX_BINS = {10000: 200, 50000: 100}  # the boxes a user drags: 2 Mb at 10 kb, 5 Mb at 50 kb
HELD_OUT_DEPTHS = [(b, float(np.sqrt(lo * hi))) for b, lo, hi in BANDS] + [("5M-10M", 2e6), ("300M-800M", 1e9),
                                                                            ("300M-800M", 5e9)]
# The targets speak of the bands from 10M-50M up; recall per kind, size and distance is pooled over those.
TARGET_BANDS = [b for b, _, _ in BANDS[1:]]
HELD_OUT_KINDS = ["deletion", "duplication", "inversion", "deletion", "duplication", "inversion",
                  "balanced translocation", "unbalanced translocation"]


def event_of(junction, events):
    """(kind, zygosity, size class) of the event that made a junction."""
    (c1, q1), (c2, q2) = junction[:2]
    for kind, zygosity, where in events:
        if "translocation" in kind:
            positions = {(where[0], where[1]), (where[2 if kind.startswith("balanced") else 3],
                                                where[3 if kind.startswith("balanced") else 4])}
            size = "between chromosomes"
        else:
            positions = {(where[0], where[1]), (where[0], where[2])}
            length = where[2] - where[1]
            size = "< 0.5 Mb" if length < 5e5 else "0.5-2 Mb" if length <= 2e6 else "> 2 Mb"
        if (c1, q1) in positions or (c2, q2) in positions:
            return kind, zygosity, size
    return "other", "?", "?"


def off_diagonal(p1, p2, res):
    """Where a junction on one chromosome lies against the 21 × 21 window (half-width 10): a window that
    holds the diagonal sees it beside the junction."""
    bins = abs(p2 // res - p1 // res)
    return "junction " + ("≤ 15" if bins <= 15 else "16-30" if bins <= 30 else "> 30") + " bins off the diagonal"


def held_out_sample(res, seed, bins, depth, ranges=worlds.HELD_OUT, stress=None, with_svs=True):
    rng = np.random.default_rng(seed)
    chromsizes = {f"chr{k}": bins * res for k in range(1, 5)}
    world = worlds.draw_world(rng, ranges, stress)
    landscape = worlds.Landscape(chromsizes, world, rng)
    diploid = worlds.DiploidGenome(chromsizes)
    if with_svs:
        diploid = worlds.random_diploid(chromsizes, res, rng, HELD_OUT_KINDS, lengths_bins=(10, 100))
    loops = worlds.neo_loops(diploid.genome, chromsizes, world, rng)
    counts, _, _ = worlds.world_counts(chromsizes, res, diploid.genome, landscape, world, depth, rng, loops)
    return chromsizes, diploid, counts


class Homes:
    """One home folder per model folder, each with "Corvex Explorer/models" pointing at it."""

    def __init__(self, work, model_dirs):
        self.env = {}
        for name, path in model_dirs.items():
            root = os.path.join(work, f"home-{name}")
            os.makedirs(os.path.join(root, "Corvex Explorer"), exist_ok=True)
            link = os.path.join(root, "Corvex Explorer", "models")
            if not os.path.islink(link):
                os.symlink(os.path.abspath(path), link)
            self.env[name] = {**os.environ, "HOME": root}

    def call_sv(self, name, cool, c1, s1, e1, c2, s2, e2, cutoff=0.9):
        out = run([tool("run_callers"), "sv", cool, c1, s1, e1, c2, s2, e2, "ICE", cutoff, "eval.tsv"],
                  env=self.env[name]).splitlines()
        calls = [tuple(line.split("\t")) for line in out if line.count("\t") == 5]
        return [(a, b, o, int(p1), int(p2)) for a, b, o, p1, p2, _ in calls]


def sv_on_worlds(homes, work, maps_per_depth=1, bins=600, stress=None, depths=HELD_OUT_DEPTHS):
    """Recall and precision of call_sv per band, depth and resolution, and recall per kind × zygosity × size,
    for every model folder; regions of ±25 bins around every breakpoint plus boxes without one."""
    rows, by_kind = [], collections.defaultdict(lambda: [0, 0])
    for res in (10000, 50000):
        for d, (band, depth) in enumerate(depths):
            found = collections.Counter()
            right, calls = collections.Counter(), collections.Counter()
            total = 0
            for g in range(maps_per_depth):
                seed = 515151 + res + 100 * d + g + (7 if stress else 0) * 100000
                chromsizes, diploid, counts = held_out_sample(res, seed, bins, depth, stress=stress)
                cool = os.path.join(work, "world_sv.cool")
                write_map(cool, chromsizes, res, counts)
                truth = [(c1, c2, o, p1, p2) for (c1, p1), (c2, p2), o, _ in diploid.junctions()]
                half = REGION_BINS * res
                clip = lambda c, p: (max(0, p - half), min(chromsizes[c] - 1, p + half))
                regions = sorted({(c1, *clip(c1, p1), c2, *clip(c2, p2)) for c1, c2, _, p1, p2 in truth})
                total += len(truth)
                for name in homes.env:
                    got = set()
                    for region in regions:
                        got.update(homes.call_sv(name, cool, *region))
                    ok, hit = match(sorted(got), truth, res)
                    found[name] += len(hit)
                    right[name] += sum(ok)
                    calls[name] += len(ok)
                    for k, t in enumerate(truth):
                        kind, zygosity, size = event_of(((t[0], t[3]), (t[1], t[4])), diploid.events)
                        keys = [(name, res, f"D {depth / 1e6:.0f}M", "any")]
                        if band in TARGET_BANDS:
                            keys += [(name, res, kind, zygosity), (name, res, "size " + size, "any")]
                            if t[0] == t[1]:
                                keys.append((name, res, off_diagonal(t[3], t[4], res), "any"))
                        for key in keys:
                            by_kind[key][0] += k in hit
                            by_kind[key][1] += 1
            for name in homes.env:
                rows.append({"models": name, "band": band, "res": res, "depth": depth, "breakpoints": total,
                             "found": found[name], "calls": calls[name], "right": right[name]})
                print(f"{'stress ' + stress if stress else 'worlds'} {name} {band} {res} D {depth:.3g}: "
                      f"{found[name]}/{total} found, {right[name]}/{calls[name]} right", flush=True)
    return rows, dict(by_kind)


def false_calls_per_box(homes, work, boxes=8, bins=600):
    """SVs called on normal diploid genomes (no event) in the boxes a user drags, on and off the diagonal, at
    the held-out depth of every band from 10M-50M up. An SV is a record, as "Found N SVs" counts them: an
    inversion's "++" and "--" lines at one position pair are one."""
    rows = []
    rng = np.random.default_rng(2468)
    for res in (10000, 50000):
        for d, (band, depth) in list(enumerate(HELD_OUT_DEPTHS))[1:6]:  # every band from 10M-50M up
            chromsizes, _, counts = held_out_sample(res, 8642 + res + d, bins, depth, with_svs=False)
            cool = os.path.join(work, "normal.cool")
            write_map(cool, chromsizes, res, counts)
            side = BOX_BINS[res] * res
            # Every other box on the diagonal, the others just off it.
            placed = [(f"chr{1 + b % 4}", int(rng.integers(0, bins * res - 2 * side)), 0 if b % 2 == 0 else side)
                      for b in range(boxes)]
            for name in homes.env:
                calls = 0
                for c, start, offset in placed:
                    lines = homes.call_sv(name, cool, c, start, start + side - 1, c, start + offset,
                                          start + offset + side - 1)
                    calls += len({(p1, p2) for _, _, _, p1, p2 in lines})
                rows.append({"models": name, "band": band, "res": res, "depth": depth, "boxes": boxes,
                             "calls": calls, "gb": boxes * side / 1e9})
                print(f"normal {name} {band} {res}: {calls} calls in {boxes} boxes", flush=True)
    return rows


def textbook_translocation(homes, work):
    """The reciprocal translocation of the simulator's command line, balanced with `cooler balance`, called on
    chr1:10-14 Mb × chr2:4-8 Mb."""
    rows = []
    for contacts in (2e6, 20e6, 200e6):
        cool = os.path.join(work, f"textbook_{int(contacts)}.cool")
        if not os.path.exists(cool):  # the same command line always writes the same map: made once
            # Made under another name and moved into place once balanced, so that an interrupted run leaves
            # no half-made map for the next run to reuse.
            making = cool + ".part"
            run(["/usr/bin/python3", os.path.join(os.path.dirname(sim.__file__), "simulate_hic.py"), making,
                 "--chromsizes", "chr1:20000000,chr2:20000000", "--binsize", 10000, "--contacts", int(contacts),
                 "--translocation", "chr1:12000000,chr2:6000000"])
            run(["/usr/bin/cooler", "balance", "-p", "1", "--force", making])
            os.replace(making, cool)
        for name in homes.env:
            calls = homes.call_sv(name, cool, "chr1", 10_000_000, 14_000_000, "chr2", 4_000_000, 8_000_000)
            hit = [c for c in calls if abs(c[3] - 12_000_000) <= 20_000 and abs(c[4] - 6_000_000) <= 20_000]
            rows.append({"models": name, "contacts": contacts, "calls": len(calls),
                         "orientations": sorted(c[2] for c in hit)})
            print(f"textbook {name} N {contacts:.0f}: {len(calls)} calls, at the junction {rows[-1]['orientations']}",
                  flush=True)
    return rows


def closest_loop_depth(intra_depth):
    return min(LOOP_DEPTHS, key=lambda d: (abs(d - intra_depth), d))


# The loop targets speak of D from 100M: a human 10-kb map of 1-3 billion contacts as well.
JUNCTION_LOOP_DEPTHS = (20e6, 100e6, 300e6, 1e9, 2.7e9)


def loops_on_reconstructions(model_dirs, work, maps=24, bins=500, depths=JUNCTION_LOOP_DEPTHS, res=10000,
                             stress=None):
    """Loop calling with the application's defaults on maps rebuilt around a true junction (as Reconstruction
    mode rebuilds them), planted loops split into inside a block and across the junction, only those a
    classifier-free test can see counted as targets; precision over all calls. Also counted: the pixels the
    test finds 3 bins or more from every planted loop, its own false discoveries."""
    from common import INTRA_FRACTION

    rng = np.random.default_rng(97531 + (1 if stress else 0))
    tallies = collections.defaultdict(lambda: collections.Counter())
    for m in range(maps):
        world = worlds.draw_world(rng, worlds.HELD_OUT, stress)
        jmap = loop_maps.JunctionMap(res, bins, world, rng)
        deepest = jmap.deepest_counts(LOOP_DEPTHS[-1], rng)
        for depth in depths:
            intra = INTRA_FRACTION * depth
            big, unscaled, ref_bin, block = loop_maps.reconstructed(
                jmap, loop_maps.thinned(deepest, intra / LOOP_DEPTHS[-1], rng), os.path.join(work, "junction"))
            loops, across = loop_maps.loops_in_rows(jmap.made, ref_bin, block)
            standing = loop_maps.standing_out(*unscaled)
            seen = loop_maps.seen_loops(standing, loops)
            stray = int((loop_maps.loop_distance(np.argwhere(standing), loops) >= 3).sum())
            path = os.path.join(work, "junction.map")
            big.tofile(path)
            for name, folder in model_dirs.items():
                model = os.path.join(folder, "crestova", loop_model_name(res, closest_loop_depth(intra)))
                out = run([tool("run_callers"), "loops", path, len(big), res, model, 3_000_000 // res, 1.5, 0.95])
                called = np.array([list(map(int, line.split())) for line in out.splitlines()]).reshape(-1, 2)
                hit = loop_maps.loop_distance(loops, called) <= 2 if len(called) else np.zeros(len(loops), bool)
                t = tallies[(name, depth)]
                for where, mask in (("inside", ~across), ("across", across)):
                    t[f"{where} visible"] += int((mask & seen).sum())
                    t[f"{where} found"] += int((mask & seen & hit).sum())
                    t[f"{where} invisible found"] += int((mask & ~seen & hit).sum())
                    t[f"{where} invisible"] += int((mask & ~seen).sum())
                t["calls"] += len(called)
                t["test stray"] += stray
                t["right"] += int((loop_maps.loop_distance(called, loops) <= 2).sum()) if len(loops) else 0
        print(f"junction loops map {m + 1}/{maps} ({jmap.kind}, {jmap.zygosity})", flush=True)
    return [{"models": name, "depth": depth, **t} for (name, depth), t in sorted(tallies.items())]


# Report --------------------------------------------------------------------------------------------------------

def _pct(a, b):
    return f"{a}/{b} ({100 * a / b:.0f} %)" if b else "–"


def report_sections(results):
    """Markdown tables of the world parts: every model folder measured, side by side."""
    text = []
    textbook = results.get("textbook", {})
    if textbook:
        text += ["## The reciprocal translocation of the simulator's example", "",
                 "`simulate_hic.py x.cool --chromsizes chr1:20000000,chr2:20000000 --binsize 10000 --contacts N "
                 "--translocation chr1:12000000,chr2:6000000`, `cooler balance`, call_sv (ICE, 0.9) on "
                 "chr1:10–14 Mb × chr2:4–8 Mb; orientations called within 2 bins of the junction.", "",
                 "| models | N | calls | at the junction |", "|---|---|---|---|"]
        text += [f"| {r['models']} | {r['contacts'] / 1e6:.0f}M | {r['calls']} | {', '.join(r['orientations']) or 'none'} |"
                 for rows in textbook.values() for r in rows]
        text.append("")
    worlds_part = results.get("worlds", {})
    if worlds_part:
        text += ["## SV calling on held-out worlds (diploid, application defaults)", "",
                 "One map of 4 × 600 bins per depth and resolution; regions of ±25 bins around every breakpoint; a "
                 "call is right within 2 bins with one of the breakpoint's orientations.", "",
                 "| models | band | res | D | recall | precision |", "|---|---|---|---|---|---|"]
        for rows, _ in worlds_part.values():
            text += [f"| {r['models']} | {r['band']} | {r['res'] // 1000} kb | {r['depth'] / 1e6:.0f}M | "
                     f"{_pct(r['found'], r['breakpoints'])} | {_pct(r['right'], r['calls'])} |" for r in rows]
        text += ["", "Recall per depth, and per kind × zygosity, size and distance of a junction from the diagonal, "
                 "pooled over the depths of the bands from 10M-50M up (where the targets apply):", "",
                 "| models | res | kind | zygosity | found |", "|---|---|---|---|---|"]
        for _, (_, by_kind) in worlds_part.items():
            text += [f"| {m} | {res // 1000} kb | {kind} | {zyg} | {_pct(*by_kind[(m, res, kind, zyg)])} |"
                     for (m, res, kind, zyg) in sorted(by_kind)]
        text.append("")
    normal = results.get("world_normal", {})
    if normal:
        text += ["## False calls on normal diploid genomes", "",
                 "Eight boxes per map (2 Mb at 10 kb, 5 Mb at 50 kb; every other one on the diagonal, the rest just off "
                 "it), at the held-out depth of every band from 10M-50M up; the genomes carry no event. An "
                 "inversion's two lines at one position pair count as one SV.", "",
                 "| models | band | res | calls per box | calls per Gb |", "|---|---|---|---|---|"]
        for rows in normal.values():
            text += [f"| {r['models']} | {r['band']} | {r['res'] // 1000} kb | {r['calls'] / r['boxes']:.2f} | "
                     f"{r['calls'] / r['gb']:.0f} |" for r in rows]
        text.append("")
    stress = results.get("stress", {})
    if stress:
        text += ["## Stress set (settings outside the training ranges; reported, not targeted)", "",
                 "| models | departure | band | res | recall | precision |", "|---|---|---|---|---|---|"]
        for per in stress.values():
            for departure, (rows, _) in per.items():
                text += [f"| {r['models']} | {departure} | {r['band']} | {r['res'] // 1000} kb | "
                         f"{_pct(r['found'], r['breakpoints'])} | {_pct(r['right'], r['calls'])} |" for r in rows]
        text.append("")
    loops = results.get("junction_loops", {})
    if loops:
        text += ["## Loops on maps rebuilt around a true junction (10 kb, fc 1.5, p 0.95, pooling)", "",
                 "Visible: a pixel within one bin of the loop whose raw count stands out of the largest of four "
                 "local expectations (donut, lower left, horizontal, vertical), negative binomial with the map's "
                 "overdispersion, false discovery rate 10 % over every pixel tested (`loop_maps.standing_out`); "
                 "stray: pixels the test finds 3 bins or more from every planted loop. Found within 2 bins; "
                 "precision: calls within 2 bins of any planted loop.", "",
                 "| models | set | D | inside, visible found | across, visible found | invisible found | precision | "
                 "stray |", "|---|---|---|---|---|---|---|---|"]
        for sets in loops.values():
            for label, rows in sets.items():
                text += [f"| {r['models']} | {label} | {r['depth'] / 1e6:.0f}M | {_pct(r['inside found'], r['inside visible'])} | "
                         f"{_pct(r['across found'], r['across visible'])} | "
                         f"{r['inside invisible found'] + r['across invisible found']}/"
                         f"{r['inside invisible'] + r['across invisible']} | {_pct(r['right'], r['calls'])} | "
                         f"{r['test stray']} |"
                         for r in rows]
        text.append("")
    return text
