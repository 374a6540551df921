#!/usr/bin/python3
"""Simulated Hi-C contact maps with known rearrangements, written as Cooler files.

A genome is a list of chromosomes of the sample; each is a list of segments of the reference
(chromosome, first bin, end bin, strand). Contacts between two reference bins follow a power-law decay with
their distance along the sample chromosome that holds both, plus a flat background between different
sample chromosomes; Poisson noise turns the expectation into counts. A deletion joins the bins around it, a
reciprocal translocation swaps the chromosome ends, so the map shows each rearrangement's pattern at its
breakpoints.

Importable: the model-training and loop-caller fixtures reuse distance_decay, poisson_counts and the
rearrangement functions. Run as a script to write one map:

  tools/simulate_hic.py out.cool --chromsizes chr1:20000000,chr2:20000000 --binsize 10000 \
      --contacts 200000000 --deletion chr1:6000000-7000000 --translocation chr1:14000000,chr2:8000000
"""
import argparse

import numpy as np

Segment = tuple  # (reference chromosome, first bin, end bin, strand "+" or "-")


def distance_decay(distance, alpha=1.0, plateau=1.0):
    """Expected contact at a distance in bins: (distance + plateau) ** -alpha."""
    return (np.asarray(distance, dtype=np.float64) + plateau) ** -alpha


def reference_genome(chrom_bins):
    """The unrearranged genome: one whole forward segment per chromosome. chrom_bins: {name: bins}."""
    return [[(name, 0, n, "+")] for name, n in chrom_bins.items()]


def _split(genome, chrom, bin_):
    """Cuts the segment holding reference bin `bin_` of `chrom` so that a segment starts at it."""
    out = []
    for sample_chrom in genome:
        pieces = []
        for (name, first, end, strand) in sample_chrom:
            if name == chrom and first < bin_ < end:
                left, right = (name, first, bin_, strand), (name, bin_, end, strand)
                pieces += [left, right] if strand == "+" else [right, left]
            else:
                pieces.append((name, first, end, strand))
        out.append(pieces)
    return out


def _locate(genome, chrom, bin_):
    """(sample chromosome index, segment index) of the segment starting at reference bin `bin_`."""
    for c, sample_chrom in enumerate(genome):
        for s, (name, first, _, strand) in enumerate(sample_chrom):
            if name == chrom and first == bin_ and strand == "+":
                return c, s
    raise ValueError(f"no forward segment starts at {chrom} bin {bin_}")


def apply_deletion(genome, chrom, first_bin, end_bin):
    """Removes reference bins [first_bin, end_bin) of `chrom`."""
    genome = _split(_split(genome, chrom, first_bin), chrom, end_bin)
    return [[seg for seg in sample_chrom if not (seg[0] == chrom and first_bin <= seg[1] and seg[2] <= end_bin)]
            for sample_chrom in genome]


def apply_translocation(genome, chrom1, bin1, chrom2, bin2):
    """Reciprocal translocation: the ends from bin1 of chrom1 and from bin2 of chrom2 change places."""
    genome = _split(_split(genome, chrom1, bin1), chrom2, bin2)
    c1, s1 = _locate(genome, chrom1, bin1)
    c2, s2 = _locate(genome, chrom2, bin2)
    if c1 == c2:
        raise ValueError("a translocation needs two different sample chromosomes")
    genome = [list(c) for c in genome]
    genome[c1], genome[c2] = genome[c1][:s1] + genome[c2][s2:], genome[c2][:s2] + genome[c1][s1:]
    return genome


def apply_tandem_duplication(genome, chrom, first_bin, end_bin):
    """Repeats reference bins [first_bin, end_bin) of `chrom` right after themselves."""
    genome = _split(_split(genome, chrom, first_bin), chrom, end_bin)
    duplicated = (chrom, first_bin, end_bin, "+")
    if not any(duplicated in sample_chrom for sample_chrom in genome):
        raise ValueError(f"no forward segment spans {chrom} bins {first_bin}-{end_bin}")
    return [[piece for seg in sample_chrom for piece in ([seg, seg] if seg == duplicated else [seg])]
            for sample_chrom in genome]


def _sample_positions(sample_chrom, offsets):
    """Global reference bin of every position along a sample chromosome."""
    parts = []
    for name, first, end, strand in sample_chrom:
        bins = np.arange(first, end) + offsets[name]
        parts.append(bins if strand == "+" else bins[::-1])
    return np.concatenate(parts) if parts else np.zeros(0, dtype=np.int64)


def _add_block(matrix, index, block):
    matrix[index] += block


def expected_contacts(chrom_bins, genome, decay=distance_decay, background=1e-4):
    """Dense expectation over all reference bins (symmetric), before scaling to a depth."""
    offsets = dict(zip(chrom_bins, np.concatenate([[0], np.cumsum(list(chrom_bins.values()))[:-1]])))
    n = sum(chrom_bins.values())
    expected = np.zeros((n, n))
    positions = [_sample_positions(c, offsets) for c in genome]
    everywhere = np.concatenate(positions) if positions else np.zeros(0, dtype=np.int64)
    # Each reference bin lies at most once in the genome unless a segment was copied; only then are the
    # blocks summed element by element.
    add = np.add.at if len(np.unique(everywhere)) < len(everywhere) else _add_block
    for a, pos_a in enumerate(positions):
        for b, pos_b in enumerate(positions):
            if a == b:
                along = np.arange(len(pos_a))
                block = decay(np.abs(along[:, None] - along[None, :]))
            else:
                block = np.full((len(pos_a), len(pos_b)), background)
            add(expected, (pos_a[:, None], pos_b[None, :]), block)
    return expected


def poisson_counts(expected, contacts, rng):
    """Upper-triangle counts (diagonal included) drawn around `expected` scaled to `contacts` in total."""
    upper = np.triu(expected)
    return np.triu(rng.poisson(upper * (contacts / upper.sum())))


def write_cooler(path, chromsizes, binsize, counts, balance=True, cnv_weight=None):
    """Writes upper-triangle counts as a Cooler file; balance adds the ICE column "weight", cnv_weight
    (one factor per bin) adds "sweight" = weight × factor."""
    import cooler
    import pandas as pd

    bins = cooler.binnify(pd.Series(chromsizes), binsize)
    rows, cols = np.nonzero(counts)
    pixels = pd.DataFrame({"bin1_id": rows, "bin2_id": cols, "count": counts[rows, cols].astype(np.int32)})
    cooler.create_cooler(path, bins, pixels, ordered=True, symmetric_upper=True)
    if balance:
        clr = cooler.Cooler(path)
        weight, _ = cooler.balance_cooler(clr, store=True, max_iters=2000)
        if cnv_weight is not None:
            with clr.open("r+") as group:
                group["bins"].create_dataset("sweight", data=weight * np.asarray(cnv_weight), compression="gzip")


def chrom_bins_of(chromsizes, binsize):
    return {name: -(-size // binsize) for name, size in chromsizes.items()}


def simulate(chromsizes, binsize, contacts, deletions=(), translocations=(), seed=0, alpha=1.0, background=1e-4,
             duplications=()):
    """Counts of a genome with deletions [(chrom, start, end)], tandem duplications [(chrom, start, end)] and
    translocations [(chrom1, pos1, chrom2, pos2)] applied in that order; positions in base pairs, rounded down
    to bins."""
    chrom_bins = chrom_bins_of(chromsizes, binsize)
    genome = reference_genome(chrom_bins)
    for chrom, start, end in deletions:
        genome = apply_deletion(genome, chrom, start // binsize, end // binsize)
    for chrom, start, end in duplications:
        genome = apply_tandem_duplication(genome, chrom, start // binsize, end // binsize)
    for chrom1, pos1, chrom2, pos2 in translocations:
        genome = apply_translocation(genome, chrom1, pos1 // binsize, chrom2, pos2 // binsize)
    expected = expected_contacts(chrom_bins, genome, lambda d: distance_decay(d, alpha), background)
    return poisson_counts(expected, contacts, np.random.default_rng(seed))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("output")
    parser.add_argument("--chromsizes", required=True, help="name:size,name:size")
    parser.add_argument("--binsize", type=int, required=True)
    parser.add_argument("--contacts", type=float, required=True)
    parser.add_argument("--deletion", action="append", default=[], help="chrom:start-end")
    parser.add_argument("--translocation", action="append", default=[], help="chrom1:pos1,chrom2:pos2")
    parser.add_argument("--seed", type=int, default=0)
    args = parser.parse_args()

    chromsizes = {k: int(v) for k, v in (item.split(":") for item in args.chromsizes.split(","))}
    deletions = [(d.split(":")[0], *map(int, d.split(":")[1].split("-"))) for d in args.deletion]
    translocations = []
    for t in args.translocation:
        (c1, p1), (c2, p2) = (side.split(":") for side in t.split(","))
        translocations.append((c1, int(p1), c2, int(p2)))
    counts = simulate(chromsizes, args.binsize, args.contacts, deletions, translocations, args.seed)
    write_cooler(args.output, chromsizes, args.binsize, counts)


if __name__ == "__main__":
    main()
