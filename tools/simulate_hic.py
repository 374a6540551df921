#!/usr/bin/python3
"""Simulated Hi-C contact maps with known rearrangements, written as Cooler files.

A genome is a list of chromosomes of the sample; each is a list of segments of the reference
(chromosome, first bin, end bin, strand). Contacts between two reference bins follow a power-law decay with
their distance along the sample chromosome that holds both, plus a flat background between different
sample chromosomes; Poisson noise turns the expectation into counts. A deletion joins the bins around it, a
reciprocal translocation swaps the chromosome ends, so the map shows each rearrangement's pattern at its
breakpoints.

The rearrangement functions work in any unit: bins for simulate(), base pairs for simulate_realistic(),
which adds what real maps show and what the trained models must not mistake for a rearrangement: a decay
exponent of the caller's choice, TADs with loops at their corners, A/B compartments, per-bin coverage bias,
empty (unmappable) bins and overdispersed counts, with breakpoints anywhere within a bin (each bin is cut
into the pieces of the sample sequence it holds, see genome_pieces).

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


def _reverse(segments):
    """The segments read backwards: reversed order, flipped strands."""
    return [(name, first, end, "-" if strand == "+" else "+") for (name, first, end, strand) in segments[::-1]]


def apply_inversion(genome, chrom, first, end):
    """Reverses reference [first, end) of `chrom` in place."""
    genome = _split(_split(genome, chrom, first), chrom, end)
    out = []
    for sample_chrom in genome:
        inside = [k for k, seg in enumerate(sample_chrom) if seg[0] == chrom and first <= seg[1] and seg[2] <= end]
        if inside:
            a, b = inside[0], inside[-1] + 1
            sample_chrom = sample_chrom[:a] + _reverse(sample_chrom[a:b]) + sample_chrom[b:]
        out.append(sample_chrom)
    return out


def _cut_at(genome, chrom, pos):
    """(sample chromosome index, k): the sample chromosome holding reference `pos` of `chrom` is cut there,
    its first k segments on one side of the cut."""
    genome = _split(genome, chrom, pos)
    for c, sample_chrom in enumerate(genome):
        for k, (name, first, end, strand) in enumerate(sample_chrom):
            if name == chrom and (first == pos if strand == "+" else end == pos):
                return genome, c, k
    raise ValueError(f"{chrom}:{pos} is not in the sample")


def apply_oriented_translocation(genome, chrom1, pos1, strand1, chrom2, pos2, strand2):
    """Joins the side of chrom1:pos1 named by strand1 ("+": the sequence before it, "-": after it) to the side
    of chrom2:pos2 named by strand2; the two other sides stay as chromosomes of their own."""
    genome, c1, k1 = _cut_at(genome, chrom1, pos1)
    genome, c2, k2 = _cut_at(genome, chrom2, pos2)
    if c1 == c2:
        raise ValueError("a translocation needs two different sample chromosomes")
    one, two = genome[c1], genome[c2]
    # The piece whose end touches the junction (read towards it), then the piece read away from it.
    head = one[:k1] if strand1 == "+" else _reverse(one[k1:])
    head_rest = one[k1:] if strand1 == "+" else one[:k1]
    tail = two[k2:] if strand2 == "-" else _reverse(two[:k2])
    tail_rest = two[:k2] if strand2 == "-" else two[k2:]
    others = [c for k, c in enumerate(genome) if k not in (c1, c2)]
    return others + [c for c in (head + tail, head_rest, tail_rest) if c]


def junctions(genome, chrom_order):
    """The breakpoints of a sample genome: ((chrom1, pos1), (chrom2, pos2), orientation) for every pair of
    neighbouring segments that are not neighbours in the reference, the first end before the second (by
    `chrom_order`, then position)."""
    rank = {name: k for k, name in enumerate(chrom_order)}
    found = []
    for sample_chrom in genome:
        for (n1, f1, e1, s1), (n2, f2, e2, s2) in zip(sample_chrom, sample_chrom[1:]):
            a = (n1, e1, "+") if s1 == "+" else (n1, f1, "-")
            b = (n2, f2, "-") if s2 == "+" else (n2, e2, "+")
            if n1 == n2 and s1 == s2 and (e1 == f2 if s1 == "+" else f1 == e2):
                continue
            if (rank[b[0]], b[1]) < (rank[a[0]], a[1]):
                a, b = b, a
            found.append(((a[0], a[1]), (b[0], b[1]), a[2] + b[2]))
    return found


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


def ice_weights(upper_counts, ignore_diags=2, min_nnz=10, iterations=300):
    """Iterative correction of a dense map given by its upper triangle, as Cooler balances (the first
    `ignore_diags` diagonals left out, bins with fewer than `min_nnz` stored pixels undefined, marginals of 1),
    without the outlier filter; in memory, so much faster than balancing the file."""
    m = (upper_counts + np.triu(upper_counts, 1).T).astype(np.float64)
    valid = (m != 0).sum(axis=1) >= min_nnz
    for d in range(ignore_diags):
        idx = np.arange(len(m) - d)
        m[idx, idx + d] = m[idx + d, idx] = 0
    m[~valid] = 0
    m[:, ~valid] = 0
    weight = valid.astype(np.float64)
    for _ in range(iterations):
        marginal = m @ weight * weight
        scale = np.where(marginal > 0, marginal, 1.0)
        weight = weight / np.sqrt(scale)  # symmetric steps converge where full ones oscillate
        if np.abs(marginal[marginal > 0] - 1).max(initial=0) < 1e-5:
            break
    weight[~(weight > 0)] = np.nan
    return weight


def write_cooler(path, chromsizes, binsize, counts, balance=True, cnv_weight=None, weight=None):
    """Writes upper-triangle counts as a Cooler file; balance adds the ICE column "weight" (Cooler's own
    balancing, or the given per-bin `weight`), cnv_weight (one factor per bin) adds "sweight" = weight ×
    factor."""
    import cooler
    import pandas as pd

    bins = cooler.binnify(pd.Series(chromsizes), binsize)
    rows, cols = np.nonzero(counts)
    pixels = pd.DataFrame({"bin1_id": rows, "bin2_id": cols, "count": counts[rows, cols].astype(np.int32)})
    cooler.create_cooler(path, bins, pixels, ordered=True, symmetric_upper=True)
    if weight is not None:
        with cooler.Cooler(path).open("r+") as group:
            group["bins"].create_dataset("weight", data=weight, compression="gzip")
    elif balance:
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


# Realistic maps -------------------------------------------------------------------------------------------

class Landscape:
    """What the reference sequence carries into any sample: TADs (domains), each in compartment A or B, with a
    loop between its two corners. Positions in base pairs."""

    def __init__(self, chromsizes, rng, domain_bp=(200_000, 1_500_000)):
        self.domains = {}
        for name, size in chromsizes.items():
            edges = [0]
            while edges[-1] < size:
                edges.append(edges[-1] + int(rng.integers(*domain_bp)))
            edges[-1] = size
            self.domains[name] = np.asarray(edges)
        self.compartment = {name: rng.choice([-1.0, 1.0], len(e) - 1) for name, e in self.domains.items()}

    def domain_of(self, chrom, pos):
        return np.searchsorted(self.domains[chrom], pos, side="right") - 1


def genome_pieces(genome, chromsizes, binsize):
    """Cuts every sample segment at the reference bin edges. Returns per piece: global reference bin, length
    (bp), sample chromosome, position of its middle along the sample chromosome (bp), reference chromosome and
    reference position of its middle."""
    offsets = dict(zip(chromsizes, np.concatenate([[0], np.cumsum(list(chrom_bins_of(chromsizes, binsize)
                                                                          .values()))[:-1]])))
    out = {k: [] for k in ("bin", "length", "chrom", "along", "ref_chrom", "ref_pos")}
    for c, sample_chrom in enumerate(genome):
        along = 0.0
        for name, first, end, strand in sample_chrom:
            edges = np.unique(np.concatenate([[first, end], np.arange(-(-first // binsize), end // binsize + 1)
                                              * binsize]))
            edges = edges[(edges >= first) & (edges <= end)]
            lo, hi = edges[:-1], edges[1:]
            if strand == "-":
                lo, hi = lo[::-1], hi[::-1]
            length = (hi - lo).astype(np.float64)
            out["bin"].append(offsets[name] + lo // binsize if strand == "+" else offsets[name] + (hi - 1) // binsize)
            out["length"].append(length)
            out["chrom"].append(np.full(len(lo), c))
            out["along"].append(along + np.cumsum(length) - length / 2)
            out["ref_chrom"].append(np.full(len(lo), name, dtype=object))
            out["ref_pos"].append((lo + hi) / 2)
            along += length.sum()
    return {k: np.concatenate(v) for k, v in out.items()}


def realistic_expected(chromsizes, binsize, genome, landscape, alpha=1.0, tad_boost=0.8, compartment=0.25,
                       loop_strength=6.0, background=2e-4):
    """Dense expected contacts between reference bins (symmetric, before bias and depth)."""
    from scipy import sparse

    p = genome_pieces(genome, chromsizes, binsize)
    domain = np.array([landscape.domain_of(c, x) for c, x in zip(p["ref_chrom"], p["ref_pos"])])
    chrom_id = np.array([list(chromsizes).index(c) for c in p["ref_chrom"]])
    sign = np.array([landscape.compartment[c][d] for c, d in zip(p["ref_chrom"], domain)])
    # Loops sit at the corners of each domain: centred on its first and last bins.
    starts = np.array([landscape.domains[c][d] for c, d in zip(p["ref_chrom"], domain)], dtype=np.float64)
    ends = np.array([landscape.domains[c][d + 1] for c, d in zip(p["ref_chrom"], domain)], dtype=np.float64)
    n = sum(chrom_bins_of(chromsizes, binsize).values())
    weight = p["length"] / binsize
    expected = np.zeros((n, n))
    for a in np.unique(p["chrom"]):
        ia = np.flatnonzero(p["chrom"] == a)
        for b in np.unique(p["chrom"]):
            ib = np.flatnonzero(p["chrom"] == b)
            block = np.exp(compartment * np.outer(sign[ia], sign[ib]))
            if a == b:
                d = np.abs(np.subtract.outer(p["along"][ia], p["along"][ib])) / binsize
                same = (np.equal.outer(domain[ia], domain[ib]) & np.equal.outer(chrom_id[ia], chrom_id[ib]))
                block *= distance_decay(d, alpha) * (1 + tad_boost * same)
                # Loop pixel: one piece near its domain's start, the other near the same domain's end.
                near_start = np.exp(-((p["ref_pos"][ia] - starts[ia]) / binsize - 0.5) ** 2 / 2)
                near_end = np.exp(-((p["ref_pos"][ib] - ends[ib]) / binsize + 0.5) ** 2 / 2)
                loop = same * np.outer(near_start, near_end)
                block *= 1 + loop_strength * (loop + loop.T)
            else:
                block *= background
            block *= np.outer(weight[ia], weight[ib])
            to_a = sparse.csr_matrix((np.ones(ia.size), (p["bin"][ia], np.arange(ia.size))), shape=(n, ia.size))
            to_b = sparse.csr_matrix((np.ones(ib.size), (p["bin"][ib], np.arange(ib.size))), shape=(n, ib.size))
            expected += to_a @ (to_b @ block.T).T
    return expected


def coverage_bias(n, rng, spread=0.3, empty_fraction=0.02, empty_runs=3):
    """Per-bin factors: log-normal, with isolated empty bins and a few runs of them (unmappable regions)."""
    bias = rng.lognormal(0.0, spread, n)
    bias[rng.random(n) < empty_fraction] = 0.0
    for _ in range(empty_runs):
        first = int(rng.integers(0, n))
        bias[first:first + int(rng.integers(3, 20))] = 0.0
    return bias


def overdispersed_counts(expected, contacts, rng, shape=10.0):
    """Upper-triangle counts around `expected` scaled to `contacts` in total; gamma-Poisson (negative binomial)
    with the given gamma shape, plain Poisson when shape is None."""
    upper = np.triu(expected)
    mean = upper * (contacts / upper.sum())
    if shape is not None:
        mean = mean * rng.gamma(shape, 1.0 / shape, mean.shape)
    return np.triu(rng.poisson(mean))


def simulate_realistic(chromsizes, binsize, contacts, genome, rng, landscape=None, alpha=1.0, dispersion=10.0,
                       **expected_options):
    """Counts (upper triangle) and the coverage bias of a sample genome (segments in base pairs)."""
    landscape = landscape or Landscape(chromsizes, rng)
    expected = realistic_expected(chromsizes, binsize, genome, landscape, alpha, **expected_options)
    bias = coverage_bias(len(expected), rng)
    return overdispersed_counts(expected * np.outer(bias, bias), contacts, rng, dispersion), bias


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
