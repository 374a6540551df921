#!/usr/bin/python3
"""Training windows for the SV networks: simulated genomes with rearrangements of every kind and strand pair,
drawn at one depth per band, written as Cooler files and cut into network inputs by the SV caller's own code
(export_windows).

  sv_data.py OUT.npz --seed S --genomes G [--resolutions 10000,50000] [--bins 600] [--draws 1]
             [--near-breakpoints N] [--crowded]

Window labels (six outputs, as the network's): 0-3 the orientations "++", "+-", "-+", "--" of the breakpoints
at the window's centre bin pair (several may hold: an inversion or a balanced translocation puts two there);
4 a window on one chromosome with no breakpoint within 2 bins of its centre; 5 the same between two
chromosomes. Windows 1 or 2 bins off a breakpoint are ambiguous and left out. Negatives are drawn where a
naive detector is fooled: the diagonal, TAD corners and their loops, compartments far from the diagonal,
bins next to empty bins, windows 3-8 bins off a breakpoint, plus random pairs.
"""
import argparse
import os
import subprocess
import tempfile

import numpy as np

from common import (BANDS, ORIENTATIONS, contacts_for_band_depth, export_sv_windows, placer, simulate_hic as sim,
                    write_map)

KINDS = ["deletion", "duplication", "inversion", "deletion", "duplication", "inversion", "deletion", "inversion"]


def random_genome(chromsizes, binsize, rng, kinds=KINDS, translocations=2, log_lengths=False):
    """A sample genome with the given rearrangements at random, non-overlapping places; breakpoints anywhere
    within a bin. Lengths are 12-100 bins, uniform or (log_lengths) log-uniform, which favours the short ones
    whose junctions lie near the diagonal."""
    names = list(chromsizes)
    genome = sim.reference_genome(chromsizes)
    place = placer(chromsizes, binsize, rng)

    spread = rng.permutation(names)  # each chromosome takes its share of the rearrangements
    for k, kind in enumerate(kinds):
        chrom = spread[k % len(names)]
        length_bins = int(np.exp(rng.uniform(np.log(12), np.log(100)))) if log_lengths else rng.integers(12, 100)
        length = int(length_bins * binsize + rng.integers(binsize))
        start = place(chrom, length)
        apply = {"deletion": sim.apply_deletion, "duplication": sim.apply_tandem_duplication,
                 "inversion": sim.apply_inversion}[kind]
        genome = apply(genome, chrom, start, start + length)
    # Last, as they may reverse a chromosome arm, which the other rearrangements do not expect.
    order = list(rng.permutation(names))
    for k in range(translocations):
        c1, c2 = sorted(order[2 * k:2 * k + 2], key=names.index)
        p1, p2 = place(c1, 0), place(c2, 0)
        s1, s2 = rng.choice(["+", "-"], 2)
        genome = sim.apply_oriented_translocation(genome, c1, p1, s1, c2, p2, s2)
    return genome


def chrom_offsets(chromsizes, binsize):
    bins = sim.chrom_bins_of(chromsizes, binsize)
    return dict(zip(bins, np.concatenate([[0], np.cumsum(list(bins.values()))[:-1]]))), bins


def breakpoint_labels(genome, chromsizes, binsize):
    """{(chrom1, chrom2): {(i, j): four-orientation label}} at the breakpoints' bins."""
    labels = {}
    for (c1, p1), (c2, p2), orientation in sim.junctions(genome, list(chromsizes)):
        key = (p1 // binsize, p2 // binsize)
        label = labels.setdefault((c1, c2), {}).setdefault(key, np.zeros(4, np.float32))
        label[ORIENTATIONS.index(orientation)] = 1
    return labels


def negative_pairs(rng, n, intra, breakpoints, corners, empty, count):
    """Window centres that fool a naive detector, none within 2 bins of a breakpoint."""
    lo, hi = 10, n - 11
    picks = []

    def add(i, j):
        i, j = int(i), int(j)
        if lo <= i <= hi and lo <= j <= hi and all(max(abs(i - a), abs(j - b)) > 2 for a, b in breakpoints):
            picks.append((i, j))

    for _ in range(count):
        kind = rng.integers(7 if intra else 3)
        i = rng.integers(lo, hi + 1)
        if kind == 0:  # random pair
            add(i, rng.integers(lo, hi + 1))
        elif kind == 1 and breakpoints:  # a few bins off a breakpoint
            a, b = breakpoints[rng.integers(len(breakpoints))]
            off = rng.integers(3, 9, 2) * rng.choice([-1, 1], 2)
            add(a + off[0], b + off[1])
        elif kind == 2 and len(empty):  # next to an empty bin
            e = empty[rng.integers(len(empty))] + rng.choice([-3, -2, -1, 1, 2, 3])
            add(e, rng.integers(lo, hi + 1) if not intra else e + rng.integers(-40, 41))
        elif kind == 3:  # on and near the diagonal
            add(i, i + rng.integers(-3, 4))
        elif kind == 4 and len(corners):  # TAD corners and their loops
            a, b = corners[rng.integers(len(corners))]
            add(a + rng.integers(-2, 3), b + rng.integers(-2, 3))
        elif kind == 5:  # compartments, TAD edges a little off the diagonal
            add(i, i + rng.integers(4, 60) * rng.choice([-1, 1]))
        else:  # far from the diagonal: compartment checkerboard
            add(i, i + rng.integers(60, 400) * rng.choice([-1, 1]))
    return picks


def near_breakpoints(rng, n, breakpoints, per_breakpoint):
    """Window centres 3-15 bins off each breakpoint: their windows still hold its corner, off centre."""
    picks = []
    for a, b in breakpoints:
        for _ in range(per_breakpoint):
            i, j = a + rng.integers(-15, 16), b + rng.integers(-15, 16)
            if 10 <= i < n - 10 and 10 <= j < n - 10 and all(max(abs(i - p), abs(j - q)) > 2 for p, q in breakpoints):
                picks.append((int(i), int(j)))
    return picks


class SimulatedMap:
    """One draw of a simulated genome at one band's depth, written as a Cooler file."""

    def __init__(self, band_index, cool, binsize, chroms, bins, labels, bias_of, corners):
        self.band_index, self.cool, self.binsize, self.chroms, self.bins = band_index, cool, binsize, chroms, bins
        self.labels, self.bias_of, self.corners = labels, bias_of, corners

    def chrom_pairs(self):
        return [(a, a) for a in self.chroms] + [(a, b) for k, a in enumerate(self.chroms) for b in self.chroms[k + 1:]]


def simulated_maps(rng, binsize, bins, draws, scratch, crowded=False):
    """Yields `draws` maps of one random genome at a depth drawn inside every band (the file is rewritten for
    each). A crowded genome has twice the rearrangements, mostly short ones."""
    names = [f"chr{k}" for k in range(1, 5)]
    chromsizes = {name: bins * binsize for name in names}
    genome = (random_genome(chromsizes, binsize, rng, KINDS * 2, log_lengths=True) if crowded
              else random_genome(chromsizes, binsize, rng))
    landscape = sim.Landscape(chromsizes, rng, domain_bp=(int(15 * binsize), int(80 * binsize)))
    alpha = rng.uniform(0.8, 1.3)
    expected = sim.realistic_expected(chromsizes, binsize, genome, landscape, alpha,
                                      tad_boost=rng.uniform(0.3, 1.5), compartment=rng.uniform(0.1, 0.4),
                                      loop_strength=rng.uniform(2, 8), background=rng.uniform(5e-4, 3e-3))
    labels = breakpoint_labels(genome, chromsizes, binsize)
    offsets, nbins = chrom_offsets(chromsizes, binsize)
    corners = {name: [(int(e[d] // binsize), int(e[d + 1] // binsize) - 1) for d in range(len(e) - 1)]
               for name, e in landscape.domains.items()}
    for band_index, (band, low, high) in enumerate(BANDS):
        for _ in range(draws):
            depth = float(np.exp(rng.uniform(np.log(low), np.log(high))))
            bias = sim.coverage_bias(len(expected), rng)
            counts = sim.overdispersed_counts(expected * np.outer(bias, bias),
                                              contacts_for_band_depth(depth, len(expected)), rng,
                                              rng.uniform(5, 30))
            cool = scratch + ".cool"
            write_map(cool, chromsizes, binsize, counts)
            bias_of = {c: bias[offsets[c]:offsets[c] + nbins[c]] for c in names}
            yield SimulatedMap(band_index, cool, binsize, names, bins, labels, bias_of, corners)


def world_maps(rng, binsize, bins, draws, scratch, ranges=None, stress=None, bands=None):
    """As simulated_maps, for a diploid genome in a world of worlds.py (heterozygous and homozygous events,
    balanced and unbalanced translocations, copy-number gains, loops across the junctions) at depths drawn
    log-uniformly inside each band's training range."""
    import worlds

    names = [f"chr{k}" for k in range(1, 5)]
    chromsizes = {name: bins * binsize for name in names}
    world = worlds.draw_world(rng, ranges or worlds.TRAINING, stress)
    landscape = worlds.Landscape(chromsizes, world, rng)
    kinds = list(rng.choice(worlds.KINDS[:3], 8)) + ["balanced translocation", "unbalanced translocation"]
    diploid = worlds.random_diploid(chromsizes, binsize, rng, kinds)
    loops = worlds.neo_loops(diploid.genome, chromsizes, world, rng)
    expected, made = worlds.world_expected(chromsizes, binsize, diploid.genome, landscape, world, loops)
    labels = breakpoint_labels(diploid.genome, chromsizes, binsize)
    offsets, nbins = chrom_offsets(chromsizes, binsize)
    corners = {name: [] for name in names}
    for name, domains in landscape.domains.items():
        corners[name] += [(int(a // binsize), int(b // binsize) - 1) for a, b, _ in domains]
    for x, y in made:  # loops, intra-chromosomal ones
        for name in names:
            if offsets[name] <= x < offsets[name] + nbins[name] and offsets[name] <= y < offsets[name] + nbins[name]:
                corners[name].append((int(x - offsets[name]), int(y - offsets[name])))
    for band_index, (low, high) in enumerate(bands or WORLD_BANDS):
        for _ in range(draws):
            depth = float(np.exp(rng.uniform(np.log(low), np.log(high))))
            bias = worlds.coverage_bias(len(expected), world, rng)
            counts = sim.overdispersed_counts(expected * np.outer(bias, bias),
                                              contacts_for_band_depth(depth, len(expected)), rng, world["dispersion"])
            cool = scratch + ".cool"
            write_map(cool, chromsizes, binsize, counts)
            bias_of = {c: bias[offsets[c]:offsets[c] + nbins[c]] for c in names}
            yield SimulatedMap(band_index, cool, binsize, names, bins, labels, bias_of, corners)


# Depths D each band's networks train on: wider than the band, so that its edges are not its training's edges;
# the top band reaches 15 billion (a human 10-kb map of 1-5 billion contacts has D of 1-5 billion) and the
# bottom one 0.7 million.
WORLD_BANDS = [(0.7e6, 12e6), (8e6, 60e6), (40e6, 120e6), (80e6, 240e6), (170e6, 360e6), (250e6, 15e9)]


def labelled_windows(m, c1, c2, breakpoints, here, negatives, scratch):
    """Windows at the breakpoints (their orientations) and at negative centres (output 5 or 6), with the
    rows the caller scores nothing at left out; as a dict of arrays."""
    pairs = breakpoints + negatives
    windows = export_sv_windows(m.cool, c1, c2, pairs, scratch)
    y = np.zeros((len(pairs), 6), np.float32)
    for k, key in enumerate(breakpoints):
        y[k, :4] = here[key]
    y[len(breakpoints):, 4 if c1 == c2 else 5] = 1
    keep = ~np.isnan(windows).any(axis=1)
    return {"x": windows[keep], "y": y[keep], "band": np.full(keep.sum(), m.band_index, np.int8),
            "res": np.full(keep.sum(), m.binsize, np.int32)}


def genome_windows(seed, binsize, bins, draws, scratch, near=0, crowded=False, world=False):
    rng = np.random.default_rng(seed)
    out = []
    maps = world_maps(rng, binsize, bins, draws, scratch) if world else simulated_maps(rng, binsize, bins, draws,
                                                                                          scratch, crowded)
    for m in maps:
        for c1, c2 in m.chrom_pairs():
            here = m.labels.get((c1, c2), {})
            if c1 != c2 and not here and rng.random() < 0.6:
                continue
            breakpoints = list(here)
            empty = np.flatnonzero(m.bias_of[c1] == 0)
            negatives = negative_pairs(rng, bins, c1 == c2, breakpoints, m.corners[c1] if c1 == c2 else [],
                                       empty, 40 if c1 == c2 else 15)
            negatives += near_breakpoints(rng, bins, breakpoints, near)
            if breakpoints or negatives:
                try:
                    out.append(labelled_windows(m, c1, c2, breakpoints, here, negatives, scratch))
                except subprocess.CalledProcessError:  # too sparse to balance: call_sv refuses it as well
                    continue
    return concatenated(out)


def concatenated(parts):
    return {k: np.concatenate([p[k] for p in parts]) for k in parts[0]}


def genome_parser(doc):
    """The arguments of a script that draws simulated genomes: its output, seed, genomes, resolutions, bins."""
    parser = argparse.ArgumentParser(description=doc.split("\n\n")[0])
    parser.add_argument("out")
    parser.add_argument("--seed", type=int, required=True)
    parser.add_argument("--genomes", type=int, required=True)
    parser.add_argument("--resolutions", default="10000,50000")
    parser.add_argument("--bins", type=int, default=600)
    return parser


def genome_seeds(args):
    """(resolution, genome number, seed) of every genome the arguments ask for."""
    for res in map(int, args.resolutions.split(",")):
        for g in range(args.genomes):
            yield res, g, args.seed * 1000 + g + res


def main():
    parser = genome_parser(__doc__)
    parser.add_argument("--draws", type=int, default=1)
    parser.add_argument("--near-breakpoints", type=int, default=0,
                        help="extra negatives 3-15 bins off each breakpoint, per breakpoint and draw")
    parser.add_argument("--crowded", action="store_true",
                        help="twice the rearrangements per genome, lengths log-uniform (more short ones)")
    parser.add_argument("--world", action="store_true",
                        help="diploid genomes in the worlds of worlds.py, depths of WORLD_BANDS")
    args = parser.parse_args()
    parts = []
    with tempfile.TemporaryDirectory() as tmp:
        for res, _, seed in genome_seeds(args):
            parts.append(genome_windows(seed, res, args.bins, args.draws, os.path.join(tmp, "map"),
                                        args.near_breakpoints, args.crowded, args.world))
    data = concatenated(parts)
    np.savez_compressed(args.out, **data)
    print(f"{len(data['x'])} windows, {int(data['y'][:, :4].max(axis=1).sum())} at breakpoints")


if __name__ == "__main__":
    main()
