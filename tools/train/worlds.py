"""Simulated worlds closer to deep in-situ Hi-C maps than the simulator's first model: a diploid genome whose
events are heterozygous or homozygous, copy-number changes, balanced (reciprocal) and unbalanced
translocations; a decay exponent that changes with distance; nested domains; compartments that do not follow
the domains; loops of many strengths and spans, many of them away from domain corners, and loops that form
across a junction; a trans background set as the share of contacts a human genome would have between
chromosomes; smooth or patchy coverage bias. Every range, and why, is in tools/train/README.md.

A world is a dict of drawn parameters (draw_world); world_expected turns a sample genome into expected
contacts between reference bins, as simulate_hic.realistic_expected does for the first model.
"""
import numpy as np
from scipy import sparse
from scipy.special import erf

from common import GENOME_LENGTH, placer, simulate_hic as sim

# (low, high) of every drawn setting. "log" settings are drawn log-uniformly. Training ranges hold the held-out
# ones; the stress set draws settings outside both (see STRESS).
TRAINING = {
    "exponent_short": (0.4, 1.1), "exponent_mid": (0.7, 1.35), "exponent_long": (1.0, 1.8),
    "break_short": (50e3, 400e3, "log"), "break_long": (1.5e6, 10e6, "log"),
    "domain": (300e3, 4e6, "log"), "subdomain_min": (80e3, 200e3, "log"), "domain_boost": (0.1, 1.2),
    "compartment_segment": (300e3, 8e6, "log"), "compartment": (0.05, 0.7),
    "loops_per_mb": (0.8, 4.0), "loop_span_median": (120e3, 400e3, "log"), "loop_strength_median": (1.8, 3.2),
    "loop_at_corner": (0.2, 0.8), "loop_sigma": (3e3, 10e3),
    "trans_share": (0.002, 0.45, "log"), "bias_spread": (0.12, 0.6), "bias_smooth": (0.0, 0.5),
    "empty_fraction": (0.0, 0.04), "dispersion": (3.0, 60.0, "log"),
}
HELD_OUT = {
    "exponent_short": (0.5, 1.0), "exponent_mid": (0.8, 1.25), "exponent_long": (1.1, 1.6),
    "break_short": (80e3, 300e3, "log"), "break_long": (2e6, 8e6, "log"),
    "domain": (400e3, 3e6, "log"), "subdomain_min": (100e3, 180e3, "log"), "domain_boost": (0.2, 0.9),
    "compartment_segment": (500e3, 6e6, "log"), "compartment": (0.1, 0.5),
    "loops_per_mb": (1.0, 3.5), "loop_span_median": (150e3, 300e3, "log"), "loop_strength_median": (2.0, 3.0),
    "loop_at_corner": (0.3, 0.7), "loop_sigma": (4e3, 8e3),
    "trans_share": (0.01, 0.35, "log"), "bias_spread": (0.2, 0.5), "bias_smooth": (0.0, 0.4),
    "empty_fraction": (0.0, 0.03), "dispersion": (5.0, 40.0, "log"),
}
# Outside the training ranges, one kind of departure per map (reported, not targeted).
STRESS = {
    "decay": {"exponent_short": (1.2, 1.4), "exponent_mid": (1.4, 1.6), "exponent_long": (1.9, 2.2)},
    "weak loops": {"loop_strength_median": (1.3, 1.6)},
    "overdispersion": {"dispersion": (1.2, 2.5, "log")},
    "bias": {"bias_spread": (0.7, 0.9), "bias_smooth": (0.7, 0.9)},
}
LOOP_SPAN = (50e3, 3e6)  # loops of deep in-situ maps: from the shortest a 5-kb map resolves to 3 Mb
LOOP_STRENGTH_SPREAD = 0.4  # log-normal sigma of a loop's strength around the map's median
LOOP_STRENGTH = (1.2, 10.0)  # clipped: a tail to 8× and beyond
HUMAN_CHROMOSOME = 150e6  # a typical chromosome, for the trans share per pixel


def draw(ranges, rng):
    world = {}
    for name, bounds in ranges.items():
        low, high = bounds[:2]
        world[name] = float(np.exp(rng.uniform(np.log(low), np.log(high))) if bounds[2:] == ("log",)
                            else rng.uniform(low, high))
    return world


def draw_world(rng, ranges=TRAINING, stress=None):
    """A world's settings; `stress` names a departure of STRESS applied over the held-out ranges."""
    world = draw(ranges, rng)
    if stress:
        world.update(draw(STRESS[stress], rng))
    return world


def decay(distance_bp, world, binsize):
    """Contact frequency by distance (bp): a power law whose exponent steps up at two breaks, continuous, with
    a plateau of one bin at distance 0."""
    s = (np.asarray(distance_bp, np.float64) + binsize) / binsize
    b1, b2 = world["break_short"] / binsize + 1, world["break_long"] / binsize + 1
    a0, a1, a2 = world["exponent_short"], world["exponent_mid"], world["exponent_long"]
    log_s = np.log(s)
    out = -a0 * np.minimum(log_s, np.log(b1))
    out -= a1 * np.clip(log_s - np.log(b1), 0, np.log(b2) - np.log(b1))
    out -= a2 * np.maximum(log_s - np.log(b2), 0)
    return np.exp(out)


class Landscape:
    """What the reference carries into any sample: nested domains, compartments and loops (positions in bp)."""

    def __init__(self, chromsizes, world, rng):
        self.domains, self.compartments, self.loops = {}, {}, []
        for name, size in chromsizes.items():
            self.domains[name] = self._nested_domains(size, world, rng)
            self.compartments[name] = self._compartments(size, world, rng)
            self.loops += self._loops(name, size, world, rng)

    @staticmethod
    def _nested_domains(size, world, rng):
        """(start, end, level): top-level domains of about world["domain"], each split in two or three
        sub-domains down to subdomain_min (levels 1, 2)."""
        out = []
        edges = [0]
        while edges[-1] < size:
            edges.append(edges[-1] + int(world["domain"] * rng.lognormal(0, 0.5)))
        edges[-1] = size
        stack = [(a, b, 0) for a, b in zip(edges[:-1], edges[1:])]
        while stack:
            a, b, level = stack.pop()
            out.append((a, b, level))
            if level < 2 and b - a > 3 * world["subdomain_min"] and rng.random() < 0.7:
                cuts = np.sort(rng.uniform(a + world["subdomain_min"], b - world["subdomain_min"],
                                           int(rng.integers(1, 3))))
                parts = np.concatenate([[a], cuts.astype(int), [b]])
                stack += [(int(p), int(q), level + 1) for p, q in zip(parts[:-1], parts[1:])
                          if q - p >= world["subdomain_min"] and rng.random() < 0.8]
        return np.array(out, dtype=np.int64).reshape(-1, 3)

    @staticmethod
    def _compartments(size, world, rng):
        """(edges, score): segments of log-normal length alternating between A (positive) and B, each with a
        score of 0.4-1 (the eigenvector's spread)."""
        edges = [0]
        while edges[-1] < size:
            edges.append(edges[-1] + int(world["compartment_segment"] * rng.lognormal(0, 0.6)))
        edges[-1] = size
        sign = np.where(np.arange(len(edges) - 1) % 2 == 0, 1.0, -1.0) * rng.choice([-1, 1])
        return np.asarray(edges), sign * rng.uniform(0.4, 1.0, len(edges) - 1)

    def _loops(self, name, size, world, rng):
        count = rng.poisson(world["loops_per_mb"] * size / 1e6)
        domains = self.domains[name]
        big = domains[(domains[:, 1] - domains[:, 0] >= LOOP_SPAN[0]) & (domains[:, 1] - domains[:, 0] <= LOOP_SPAN[1])]
        loops = []
        for _ in range(count):
            if len(big) and rng.random() < world["loop_at_corner"]:
                a, b, _ = big[rng.integers(len(big))]
                x, y = a + rng.normal(0, 3e3), b - rng.normal(0, 3e3)
            else:
                span = np.clip(world["loop_span_median"] * rng.lognormal(0, 0.8), *LOOP_SPAN)
                x = rng.uniform(0, size - span)
                y = x + span
            strength = np.clip(world["loop_strength_median"] * rng.lognormal(0, LOOP_STRENGTH_SPREAD), *LOOP_STRENGTH)
            loops.append(Loop(name, float(x), name, float(y), float(strength), float(y - x)))
        return loops

    def domain_levels(self, chrom, pos):
        """For each position: the index of the innermost domain at each of the three levels (-1 where none)."""
        d = self.domains[chrom]
        out = np.full((len(pos), 3), -1)
        for k, (a, b, level) in enumerate(d):
            inside = (pos >= a) & (pos < b)
            out[inside, level] = k
        return out

    def compartment_score(self, chrom, pos):
        edges, score = self.compartments[chrom]
        return score[np.clip(np.searchsorted(edges, pos, side="right") - 1, 0, len(score) - 1)]


class Loop:
    """Two anchors (reference chromosome and position), the peak's strength over its surroundings and the span
    along the sample at which the loop forms; a loop is only made where its anchors lie on one sample
    chromosome no further apart than 1.2 × that span (cohesin extrudes it from within)."""

    def __init__(self, chrom1, pos1, chrom2, pos2, strength, span):
        self.chrom1, self.pos1, self.chrom2, self.pos2 = chrom1, pos1, chrom2, pos2
        self.strength, self.span = strength, span


def neo_loops(genome, chromsizes, world, rng, per_junction=(1, 3)):
    """Loops across each junction of a sample genome: anchors on either side, 50 kb - 1.5 Mb apart along the
    sample, strength as the map's other loops."""
    out = []
    for (c1, p1), (c2, p2), orientation in sim.junctions(genome, list(chromsizes)):
        for _ in range(int(rng.integers(per_junction[0], per_junction[1] + 1))):
            span = float(np.exp(rng.uniform(np.log(50e3), np.log(1.5e6))))
            u = rng.uniform(0.15, 0.85) * span
            x = p1 - u if orientation[0] == "+" else p1 + u
            y = p2 - (span - u) if orientation[1] == "+" else p2 + (span - u)
            if 0 <= x < chromsizes[c1] and 0 <= y < chromsizes[c2]:
                strength = np.clip(world["loop_strength_median"] * rng.lognormal(0, LOOP_STRENGTH_SPREAD),
                                   *LOOP_STRENGTH)
                out.append(Loop(c1, float(x), c2, float(y), float(strength), span))
    return out


def _anchor_weight(pieces, chrom, pos, sigma):
    """Mean over each piece of a Gaussian around an anchor (1 at the anchor for a point-like piece)."""
    lo = pieces["ref_pos"] - pieces["length"] / 2
    hi = pieces["ref_pos"] + pieces["length"] / 2
    z = np.sqrt(2) * sigma
    mean = (erf((hi - pos) / z) - erf((lo - pos) / z)) * sigma * np.sqrt(np.pi / 2) / np.maximum(hi - lo, 1)
    return np.where(pieces["ref_chrom"] == chrom, mean, 0.0)


def trans_level(world, binsize):
    """Expected contact of one trans pixel relative to decay at distance 0, such that a human genome at this
    bin size would have world["trans_share"] of its contacts between chromosomes."""
    half = np.arange(0, HUMAN_CHROMOSOME, binsize)
    cis = 2 * decay(half, world, binsize).sum()
    share = world["trans_share"]
    return share / (1 - share) * cis / (GENOME_LENGTH / binsize)


def world_expected(chromsizes, binsize, genome, landscape, world, loops=()):
    """Dense expected contacts between reference bins (symmetric, before bias and depth) of a sample genome
    (segments in base pairs; several copies of a chromosome for a diploid genome). Returns the matrix and
    the loops made in this sample (each as its two reference bins, global)."""
    p = sim.genome_pieces(genome, chromsizes, binsize)
    names = list(chromsizes)
    offsets = dict(zip(names, np.concatenate([[0], np.cumsum(list(sim.chrom_bins_of(chromsizes, binsize).values()))[:-1]])))
    levels = np.full((len(p["bin"]), 3), -1)
    score = np.zeros(len(p["bin"]))
    chrom_id = np.array([names.index(c) for c in p["ref_chrom"]])
    for name in names:
        mine = p["ref_chrom"] == name
        levels[mine] = landscape.domain_levels(name, p["ref_pos"][mine])
        score[mine] = landscape.compartment_score(name, p["ref_pos"][mine])
    n = sum(sim.chrom_bins_of(chromsizes, binsize).values())
    weight = p["length"] / binsize
    background = trans_level(world, binsize)
    all_loops = list(landscape.loops) + list(loops)
    anchors = [(_anchor_weight(p, lp.chrom1, lp.pos1, world["loop_sigma"]),
                _anchor_weight(p, lp.chrom2, lp.pos2, world["loop_sigma"])) for lp in all_loops]
    made = set()
    expected = np.zeros((n, n))
    # Each block is summed into its rows' and columns' bins (pieces of one bin add up).
    gather = {}
    for a in np.unique(p["chrom"]):
        ia = np.flatnonzero(p["chrom"] == a)
        bins, inverse = np.unique(p["bin"][ia], return_inverse=True)
        gather[a] = ia, bins, sparse.csr_matrix((weight[ia], (inverse, np.arange(ia.size))), shape=(bins.size, ia.size))
    for a in gather:
        ia, bins_a, to_a = gather[a]
        for b in gather:
            if b < a:
                continue
            ib, bins_b, to_b = gather[b]
            block = np.exp(world["compartment"] * np.outer(score[ia], score[ib]))
            if a == b:
                along = p["along"][ia]
                block *= decay(np.abs(np.subtract.outer(along, along)), world, binsize)
                same_chrom = np.equal.outer(chrom_id[ia], chrom_id[ia])
                for level in range(3):
                    la = levels[ia, level]
                    block *= 1 + world["domain_boost"] * (np.equal.outer(la, la) & (la[:, None] >= 0) & same_chrom)
                boost = np.zeros_like(block)
                for lp, (wa, wb) in zip(all_loops, anchors):
                    ga, gb = wa[ia], wb[ia]
                    sa, sb = np.flatnonzero(ga > 1e-3), np.flatnonzero(gb > 1e-3)
                    if not (len(sa) and len(sb)) or ga.max() < 0.05 or gb.max() < 0.05:
                        continue
                    # Where the anchors lie along this sample chromosome: the loop forms only within its span.
                    xa, xb = np.average(along[sa], weights=ga[sa]), np.average(along[sb], weights=gb[sb])
                    if abs(xa - xb) > 1.2 * lp.span:
                        continue
                    peak = (lp.strength - 1) * np.outer(ga[sa], gb[sb])
                    boost[np.ix_(sa, sb)] += peak
                    boost[np.ix_(sb, sa)] += peak.T
                    made.add((offsets[lp.chrom1] + int(lp.pos1 // binsize), offsets[lp.chrom2] + int(lp.pos2 // binsize)))
                block *= 1 + boost
            else:
                block *= background
            part = (to_a @ (to_b @ block.T).T)
            expected[np.ix_(bins_a, bins_b)] += part
            if a != b:
                expected[np.ix_(bins_b, bins_a)] += part.T
    return expected, sorted(made)


def coverage_bias(n, world, rng):
    """Per-bin factors: log-normal with a smooth share (runs of bins that share their bias, as GC content and
    mappability vary over hundreds of kb), isolated empty bins and a few empty runs."""
    spread = world["bias_spread"]
    smooth = world["bias_smooth"]
    noise = rng.normal(0, 1, n)
    walk = np.convolve(rng.normal(0, 1, n + 40), np.ones(41) / np.sqrt(41), mode="valid")[:n]
    bias = np.exp(spread * (np.sqrt(1 - smooth) * noise + np.sqrt(smooth) * walk))
    bias[rng.random(n) < world["empty_fraction"]] = 0.0
    for _ in range(int(rng.integers(0, 5))):
        first = int(rng.integers(0, n))
        bias[first:first + int(rng.integers(3, 20))] = 0.0
    return bias


# Diploid genomes --------------------------------------------------------------------------------------------

KINDS = ["deletion", "duplication", "inversion", "balanced translocation", "unbalanced translocation"]


def reciprocal_translocation(genome, chrom1, pos1, chrom2, pos2, inverted):
    """Both derivative chromosomes of a balanced translocation: the ends after pos1 and pos2 change places
    ("+-" and "-+" at one bin pair), or, inverted, the start of one joins the start of the other ("++" and
    "--")."""
    if not inverted:
        return sim.apply_translocation(genome, chrom1, pos1, chrom2, pos2)
    genome, c1, k1 = sim._cut_at(genome, chrom1, pos1)
    genome, c2, k2 = sim._cut_at(genome, chrom2, pos2)
    one, two = genome[c1], genome[c2]
    others = [c for k, c in enumerate(genome) if k not in (c1, c2)]
    return others + [one[:k1] + sim._reverse(two[:k2]), sim._reverse(two[k2:]) + one[k1:]]


def unbalanced_translocation(genome, chrom1, pos1, strand1, chrom2, pos2, strand2):
    """One derivative chromosome kept, the other lost: the side of chrom1 named by strand1 joined to the side
    of chrom2 named by strand2; the rest of chrom1 is lost (one copy fewer) and chrom2's copy stays whole (one
    copy more of the joined part)."""
    kept = [list(c) for c in genome]
    genome = sim.apply_oriented_translocation(genome, chrom1, pos1, strand1, chrom2, pos2, strand2)
    derivative = genome[-3]
    whole2 = [c for c in kept if any(seg[0] == chrom2 for seg in c)]
    others = [c for c in kept if not any(seg[0] in (chrom1, chrom2) for seg in c)]
    return others + [derivative] + whole2


class DiploidGenome:
    """Two haplotypes of chromosomes (segments in base pairs); events of one haplotype are heterozygous, of
    both homozygous. `genome` is the sample as the simulator takes it (both haplotypes' chromosomes)."""

    def __init__(self, chromsizes):
        self.chromsizes = chromsizes
        self.haplotypes = [sim.reference_genome(chromsizes), sim.reference_genome(chromsizes)]
        self.events = []  # (kind, zygosity, size in bp or 0)

    @property
    def genome(self):
        return self.haplotypes[0] + self.haplotypes[1]

    def apply(self, kind, zygosity, haplotype, *where):
        """Applies an event to one haplotype (heterozygous) or to both (homozygous)."""
        for h in (0, 1) if zygosity == "homozygous" else (haplotype,):
            self.haplotypes[h] = EVENT_FUNCTIONS[kind](self.haplotypes[h], *where)
        self.events.append((kind, zygosity, where))

    def gain(self, chrom, start, end):
        """A copy-number gain without a junction in the map: an extra copy of [start, end) of chrom as a
        chromosome of its own (e.g. an isochromosome arm), homozygous events unaffected."""
        self.haplotypes[0] = self.haplotypes[0] + [[(chrom, start, end, "+")]]

    def junctions(self):
        """Breakpoints with their zygosity: ((c1, p1), (c2, p2), orientation, copies holding it)."""
        names = list(self.chromsizes)
        copies = {}
        for h in self.haplotypes:
            for j in set(sim.junctions(h, names)):
                copies[j] = copies.get(j, 0) + 1
        return [(*j, n) for j, n in sorted(copies.items())]


EVENT_FUNCTIONS = {
    "deletion": sim.apply_deletion,
    "duplication": sim.apply_tandem_duplication,
    "inversion": sim.apply_inversion,
    "balanced translocation": reciprocal_translocation,
    "unbalanced translocation": unbalanced_translocation,
}


def random_diploid(chromsizes, binsize, rng, kinds, lengths_bins=(8, 150), gains=1):
    """A diploid sample with the given events at random, non-overlapping places, each heterozygous or
    homozygous at even odds; lengths log-uniform in bins (short ones, whose junctions lie near the diagonal,
    are as common as long ones); breakpoints anywhere within a bin; plus copy-number gains without a
    junction. Translocations come last, as they may reverse a chromosome arm."""
    names = list(chromsizes)
    diploid = DiploidGenome(chromsizes)
    place = placer(chromsizes, binsize, rng)

    zygosity = lambda: rng.choice(["heterozygous", "homozygous"])
    spread = rng.permutation(names)
    within = [k for k in kinds if "translocation" not in k]
    for k, kind in enumerate(within):
        chrom = spread[k % len(names)]
        length = int(np.exp(rng.uniform(*np.log(lengths_bins))) * binsize + rng.integers(binsize))
        start = place(chrom, length)
        diploid.apply(kind, zygosity(), int(rng.integers(2)), chrom, start, start + length)
    order = list(rng.permutation(names))
    for k, kind in enumerate(k for k in kinds if "translocation" in k):
        c1, c2 = sorted(order[(2 * k) % len(names):(2 * k) % len(names) + 2], key=names.index)
        p1, p2 = place(c1, 0), place(c2, 0)
        if kind == "balanced translocation":
            where = (c1, p1, c2, p2, bool(rng.random() < 0.5))
        else:
            s1, s2 = rng.choice(["+", "-"], 2)
            where = (c1, p1, str(s1), c2, p2, str(s2))
        diploid.apply(kind, zygosity(), int(rng.integers(2)), *where)
    for _ in range(gains):
        chrom = names[int(rng.integers(len(names)))]
        length = int(rng.uniform(0.1, 0.4) * chromsizes[chrom])
        start = int(rng.integers(0, chromsizes[chrom] - length))
        diploid.gain(chrom, start, start + length)
    return diploid


def world_counts(chromsizes, binsize, genome, landscape, world, depth, rng, loops=()):
    """Counts (upper triangle) of a sample at the model store's depth D, its coverage bias and the loops made."""
    from common import contacts_for_band_depth

    expected, made = world_expected(chromsizes, binsize, genome, landscape, world, loops)
    bias = coverage_bias(len(expected), world, rng)
    counts = sim.overdispersed_counts(expected * np.outer(bias, bias), contacts_for_band_depth(depth, len(expected)),
                                      rng, world["dispersion"])
    return counts, bias, made
