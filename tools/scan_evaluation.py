#!/usr/bin/python3
"""Compares the genome scan (corvex-scan) with call_sv on held-out simulated maps.

  /usr/bin/python3 tools/scan_evaluation.py OUT_DIR [--bands 2,3,4,5] [--maps 2] [--first-map 0] [--bins 700]

Maps are drawn as tools/train/evaluate.py draws its held-out maps (four chromosomes with deletions, tandem
duplications, inversions and two translocations; simulator settings from wider ranges than training) with
seeds that neither training nor that evaluation uses, at 10 kb and 50 kb and at the depth of each band asked
for. On every map:
- call_sv (tools/run_callers) runs on a box of 51 x 51 bins around each planted junction, and on two
  rearrangement-free boxes on the diagonal and two between chromosomes, as evaluate.py runs it;
- corvex-scan scans the whole map.
A call finds a junction when both positions lie within 2 bins and its orientation is the junction's. The
report gives, per resolution and kind: the junctions call_sv finds, how many of those the scan finds too, both
recalls, and false calls per Gb (the scan's over the genome; call_sv's over the sequence its boxes span,
51 bins per box). Writes OUT_DIR/scan_evaluation.md and prints it.
"""
import argparse
import collections
import json
import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "train"))
import numpy as np  # noqa: E402

from common import BANDS, BUILD, MODELS, write_map  # noqa: E402
from evaluate import ModelHome, REGION_BINS, held_out_genome, match, planted, sv_regions  # noqa: E402

SEED = 8_080_000  # training uses seed * 1000 + genome + resolution for seeds 1-6; evaluate.py 424242 + ...
CUTOFF = 0.5  # the scan's default; call_sv gets the same


def kind_of(junction):
    c1, c2, orientation, _, _ = junction
    if c1 != c2:
        return "translocation"
    return {"+-": "deletion", "-+": "duplication"}.get(orientation, "inversion")


def scan(cool, out, threads):
    started = time.time()
    subprocess.run([os.path.join(BUILD, "corvex-scan"), cool, "--models", MODELS, "--cutoff", str(CUTOFF),
                    "--threads", str(threads), "--out", out], check=True, capture_output=True, text=True)
    calls = []
    with open(os.path.join(out, "sv_list.txt")) as f:
        for line in f:
            c1, c2, o, p1, p2, _ = line.rstrip("\n").split("\t")
            calls.append((c1, c2, o, int(p1), int(p2)))
    return calls, time.time() - started


def held_out_map(maps, band_index, res, seed, bins):
    """The map's file and its planted junctions, simulated once and kept in `maps`."""
    cool = os.path.join(maps, f"map_{res}_{seed}.cool")
    facts = cool + ".json"
    if not os.path.exists(facts):
        chromsizes, genome, counts, _ = held_out_genome(band_index, res, seed, bins)
        write_map(cool, chromsizes, res, counts)
        with open(facts, "w") as f:
            json.dump({"chromsizes": chromsizes, "truth": planted(genome, chromsizes)}, f)
    with open(facts) as f:
        facts = json.load(f)
    return cool, facts["chromsizes"], [tuple(t) for t in facts["truth"]]


def evaluate_map(home, work, cool, chromsizes, truth, res, seed, threads):
    regions = sv_regions(truth, chromsizes, res, np.random.default_rng(seed))
    box_calls = set()
    box_seconds = 0.0
    for region in regions:
        got, _, seconds = home.call_sv(cool, *region, CUTOFF)
        box_calls.update(got)
        box_seconds += seconds
    box_calls = sorted(box_calls)
    scan_calls, scan_seconds = scan(cool, os.path.join(work, f"scan_{res}_{seed}"), threads)
    box_right, box_found = match(box_calls, truth, res)
    scan_right, scan_found = match(scan_calls, truth, res)
    return {"truth": truth, "box_found": box_found, "scan_found": scan_found,
            "box_false": [c for c, ok in zip(box_calls, box_right) if not ok],
            "scan_false": [c for c, ok in zip(scan_calls, scan_right) if not ok],
            "genome_gb": sum(chromsizes.values()) / 1e9, "boxes_gb": len(regions) * (2 * REGION_BINS + 1) * res / 1e9,
            "box_seconds": box_seconds, "scan_seconds": scan_seconds}


def summarise(rows_by_res):
    kinds = ["deletion", "duplication", "inversion", "translocation"]
    lines = ["| resolution | kind | planted | call_sv on boxes finds | scan finds of those | share | scan finds "
             "(all planted) | false calls / Gb: call_sv boxes | false calls / Gb: scan |",
             "|---|---|---|---|---|---|---|---|---|"]
    for res, maps in rows_by_res.items():
        genome_gb = sum(m["genome_gb"] for m in maps)
        boxes_gb = sum(m["boxes_gb"] for m in maps)
        for kind in kinds + ["all"]:
            planted_n = box_n = both_n = scan_n = 0
            box_false = scan_false = 0
            for m in maps:
                wanted = [k for k, t in enumerate(m["truth"]) if kind in ("all", kind_of(t))]
                planted_n += len(wanted)
                box_n += sum(k in m["box_found"] for k in wanted)
                both_n += sum(k in m["box_found"] and k in m["scan_found"] for k in wanted)
                scan_n += sum(k in m["scan_found"] for k in wanted)
                box_false += sum(kind in ("all", kind_of(c)) for c in m["box_false"])
                scan_false += sum(kind in ("all", kind_of(c)) for c in m["scan_false"])
            share = f"{100 * both_n / box_n:.0f} %" if box_n else "-"
            lines.append(f"| {res // 1000} kb | {kind} | {planted_n} | {box_n} | {both_n} | {share} | {scan_n} | "
                         f"{box_false / boxes_gb:.0f} ({box_false}) | {scan_false / genome_gb:.0f} ({scan_false}) |")
    timing = ["", "| resolution | maps | genome | call_sv on boxes (s) | scan (s) |", "|---|---|---|---|---|"]
    for res, maps in rows_by_res.items():
        timing.append(f"| {res // 1000} kb | {len(maps)} | {sum(m['genome_gb'] for m in maps) * 1000:.0f} Mb | "
                      f"{sum(m['box_seconds'] for m in maps):.0f} | {sum(m['scan_seconds'] for m in maps):.0f} |")
    return "\n".join(lines + timing) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("out")
    parser.add_argument("--bands", default="2,3,4,5", help="indices of the network bands, 0 (5M-10M) to 5")
    parser.add_argument("--maps", type=int, default=2, help="maps per band and resolution")
    parser.add_argument("--first-map", type=int, default=0,
                        help="number of the first map (a set of maps the scan's settings were not chosen on)")
    parser.add_argument("--bins", type=int, default=700, help="bins per chromosome")
    parser.add_argument("--resolutions", default="10000,50000")
    parser.add_argument("--threads", type=int, default=2)
    parser.add_argument("--maps-only", action="store_true", help="only simulate the maps (kept in OUT_DIR/maps)")
    args = parser.parse_args()
    maps = os.path.join(args.out, "maps")
    os.makedirs(maps, exist_ok=True)
    rows = collections.OrderedDict()
    with tempfile.TemporaryDirectory() as work, ModelHome() as home:
        for res in map(int, args.resolutions.split(",")):
            for band in map(int, args.bands.split(",")):
                for g in range(args.first_map, args.first_map + args.maps):
                    seed = SEED + res + 100 * band + g
                    cool, chromsizes, truth = held_out_map(maps, band, res, seed, args.bins)
                    if args.maps_only:
                        continue
                    row = evaluate_map(home, work, cool, chromsizes, truth, res, seed, args.threads)
                    rows.setdefault(res, []).append(row)
                    print(f"{res // 1000} kb, {BANDS[band][0]}, map {g}: planted {len(row['truth'])}, "
                          f"call_sv {len(row['box_found'])}, scan {len(row['scan_found'])}, "
                          f"both {len(row['box_found'] & row['scan_found'])}, false {len(row['box_false'])} / "
                          f"{len(row['scan_false'])}", flush=True)
    if args.maps_only:
        return
    report = summarise(rows)
    with open(os.path.join(args.out, "scan_evaluation.md"), "w") as f:
        f.write(report)
    print(report)


if __name__ == "__main__":
    main()
