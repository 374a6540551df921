"""Simulated reconstructed maps with planted loops for the loop classifiers, at a chosen intra-chromosomal
depth: one chromosome without rearrangement, TADs whose corners carry the loops, A/B compartments, coverage
bias with empty bins and overdispersed counts, balanced like the application's maps (iterative correction,
undefined values 0).

Depths share one simulation: counts are drawn once at the deepest depth of the ladder and thinned binomially
(each contact kept with probability depth ÷ deepest), which is a draw at the lower depth with the same bias
and overdispersion.
"""
import numpy as np

from common import GENOME_LENGTH, INTRA_FRACTION, simulate_hic as sim

LOCAL_FRACTION = 0.7  # share of a bin's intra-chromosomal contacts within a few Mb of it


def loop_expected(res, n, rng):
    """Expected contacts of one chromosome of n bins, the planted loops (bin pairs x < y) and the bias."""
    chromsizes = {"chrS": n * res}
    landscape = sim.Landscape(chromsizes, rng, domain_bp=(max(100_000, 12 * res), max(600_000, 40 * res)))
    expected = sim.realistic_expected(chromsizes, res, sim.reference_genome(chromsizes), landscape,
                                      alpha=rng.uniform(0.8, 1.2), tad_boost=rng.uniform(0.3, 1.2),
                                      compartment=rng.uniform(0.1, 0.4), loop_strength=rng.uniform(3, 8))
    edges = landscape.domains["chrS"] // res
    loops = [(int(a), int(b) - 1) for a, b in zip(edges[:-1], edges[1:]) if b - 1 - a >= 8]
    return expected, loops, sim.coverage_bias(n, rng)


def contacts_at(depth, res, n):
    """Contacts of an n-bin region at the model store's intra-chromosomal depth for resolution res."""
    return LOCAL_FRACTION * depth * n * res / GENOME_LENGTH


def deepest_counts(expected, bias, res, depth, rng):
    counts = sim.overdispersed_counts(expected * np.outer(bias, bias), contacts_at(depth, res, len(expected)),
                                      rng, rng.uniform(5, 30))
    return counts


def thinned(counts, fraction, rng):
    return rng.binomial(counts, fraction)


def balanced(upper_counts):
    """The symmetric map balanced by iterative correction, undefined values 0."""
    weight = np.nan_to_num(sim.ice_weights(upper_counts))
    m = upper_counts + np.triu(upper_counts, 1).T
    return m * np.outer(weight, weight)


def loop_distance(xy, loops):
    """Bins from each pixel to the nearest planted loop (the larger of the two offsets)."""
    if len(loops) == 0:
        return np.full(len(xy), np.iinfo(np.int32).max)
    return np.abs(xy[:, None, :] - np.asarray(loops)[None, :, :]).max(axis=2).min(axis=1)


def loop_labels(xy, loops):
    """1 within one bin of a planted loop, 0 three bins or more away, -1 between (left out of training)."""
    dist = loop_distance(xy, loops)
    return np.where(dist <= 1, 1, np.where(dist >= 3, 0, -1)).astype(np.int8)


# Worlds of worlds.py: reference maps and maps rebuilt around a junction ---------------------------------------

def world_reference_map(res, n, world, rng):
    """Expected contacts of one chromosome of n bins in a world, its loops (bins x < y) and its bias."""
    import worlds

    chromsizes = {"chrS": n * res}
    landscape = worlds.Landscape(chromsizes, world, rng)
    expected, made = worlds.world_expected(chromsizes, res, sim.reference_genome(chromsizes), landscape, world)
    loops = sorted((min(x, y), max(x, y)) for x, y in made if abs(x - y) >= 3)
    return expected, loops, worlds.coverage_bias(n, world, rng)


NEO_LOOPS_PER_JUNCTION = (2, 4)  # loops across a junction map's junction, fewest and most


class JunctionMap:
    """Two chromosomes of n bins with one rearrangement between them (heterozygous or homozygous) and loops
    across its junction: expected contacts, bias, the loops made (global reference bins) and the junction as
    Reconstruction mode takes it (bin starts and strands of the breakpoints)."""

    KINDS = ["balanced translocation", "unbalanced translocation", "deletion", "inversion"]

    def __init__(self, res, n, world, rng, neo_per_junction=NEO_LOOPS_PER_JUNCTION):
        import worlds

        self.res, self.chromsizes = res, {"chrA": n * res, "chrB": n * res}
        landscape = worlds.Landscape(self.chromsizes, world, rng)
        diploid = worlds.DiploidGenome(self.chromsizes)
        kind = self.KINDS[int(rng.integers(len(self.KINDS)))]
        zygosity = rng.choice(["heterozygous", "homozygous"])
        p1 = int(rng.uniform(0.35, 0.65) * n * res)
        if "translocation" in kind:
            p2 = int(rng.uniform(0.35, 0.65) * n * res)
            where = (("chrA", p1, "chrB", p2, bool(rng.random() < 0.5)) if kind.startswith("balanced") else
                     ("chrA", p1, str(rng.choice(["+", "-"])), "chrB", p2, str(rng.choice(["+", "-"]))))
        else:
            p1 = int(rng.uniform(0.2, 0.4) * n * res)
            where = ("chrA", p1, p1 + int(rng.uniform(0.2, 0.4) * n * res))
        diploid.apply(kind, zygosity, int(rng.integers(2)), *where)
        self.kind, self.zygosity = kind, str(zygosity)
        (c1, q1), (c2, q2), orientation, _ = diploid.junctions()[int(rng.integers(len(diploid.junctions())))]
        self.junction = (c1, q1 // res * res, orientation[0], c2, q2 // res * res, orientation[1])
        neo = worlds.neo_loops(diploid.genome, self.chromsizes, world, rng, per_junction=neo_per_junction)
        self.expected, self.made = worlds.world_expected(self.chromsizes, res, diploid.genome, landscape, world, neo)
        self.bias = worlds.coverage_bias(len(self.expected), world, rng)
        self.dispersion = world["dispersion"]

    def deepest_counts(self, depth, rng):
        """Counts at the model store's intra-chromosomal loop depth `depth` for this file."""
        total = depth * sum(self.chromsizes.values()) / (INTRA_FRACTION * GENOME_LENGTH)
        return sim.overdispersed_counts(self.expected * np.outer(self.bias, self.bias), total, rng, self.dispersion)


def reconstructed(jmap, counts, scratch, extension_bins=200, factor=1.5, raw=True):
    """The map Reconstruction mode shows for the junction (balanced), each row's reference bin and block, as the
    application rebuilds it (SvAssembly; the interaction factor 1.5 is its default); unless not asked for, also
    the balanced map and the raw counts without the factor, as standing_out takes them."""
    from common import run, tool, write_map

    cool = scratch + ".cool"
    write_map(cool, jmap.chromsizes, jmap.res, counts)
    c1, p1, s1, c2, p2, s2 = jmap.junction
    maps = []
    for balance in ("weight", "") if raw else ("weight",):
        out = scratch + ".assembly"
        run([tool("export_windows"), "assembly", cool, c1, p1, s1, c2, p2, s2, extension_bins * jmap.res, balance,
             factor, out])
        rows = [line.split() for line in open(out + ".rows")]
        maps.append(np.fromfile(out, dtype=np.float64).reshape(len(rows), len(rows)))
    offsets = {"chrA": 0, "chrB": jmap.chromsizes["chrA"] // jmap.res}
    ref_bin = np.array([offsets[c] + int(start) // jmap.res for c, start, _ in rows])
    block = np.array([int(b) for _, _, b in rows])
    # Both maps scale the pixels between the two blocks by the factor; the visibility test wants counts.
    scale = np.where(np.not_equal.outer(block, block), factor, 1)
    return maps[0], (maps[0] / scale, maps[-1] / scale) if raw else None, ref_bin, block


def loops_in_rows(made, ref_bin, block):
    """Planted loops as rows of a rebuilt map (x < y), and whether each spans the junction."""
    row_of = {}
    for r, b in enumerate(ref_bin):
        row_of.setdefault(int(b), r)
    loops, across = [], []
    for x, y in made:
        if x in row_of and y in row_of:
            a, b = sorted((row_of[x], row_of[y]))
            if b - a >= 3:
                loops.append((a, b))
                across.append(bool(block[a] != block[b]))
    return np.asarray(loops, dtype=np.int64).reshape(-1, 2), np.asarray(across, dtype=bool)


VISIBLE_FDR = 0.1  # the false discovery rate of the classifier-free loop test, as loop callers without training use


def _neighbourhoods():
    """Masks of the four neighbourhoods (11 × 11, centre at 5, 5; rows first, the diagonal towards the lower
    left) a pixel is compared with: the donut, the lower left, the horizontal and the vertical, each without
    the 3 × 3 core that a loop's own spread fills."""
    offsets = np.arange(-5, 6)
    i, j = np.meshgrid(offsets, offsets, indexing="ij")
    outside = np.maximum(abs(i), abs(j)) >= 2
    return [outside & (i != 0) & (j != 0), outside & (i > 0) & (j < 0), outside & (abs(i) <= 1),
            outside & (abs(j) <= 1)]


def bin_coverage(big, raw, rounds=60):
    """Each bin's coverage c (raw = balanced × c_i × c_j), 0 for bins balancing left out, recovered from the
    pixels both maps hold (log(raw ÷ balanced) = log c_i + log c_j, fitted by alternating row means)."""
    both = (big > 0) & (raw > 0)
    log_ratio = np.where(both, np.log(np.where(both, raw, 1) / np.where(both, big, 1)), 0)
    held = both.sum(axis=1)
    log_c = np.zeros(len(big))
    for _ in range(rounds):
        row_mean = (log_ratio - both * log_c[None, :]).sum(axis=1) / np.maximum(held, 1)
        log_c = 0.5 * (log_c + row_mean)
    return np.where(held > 0, np.exp(log_c), 0)


def standing_out(big, raw, fdr=VISIBLE_FDR):
    """Pixels whose raw count stands out of every neighbourhood around them, found without a classifier.

    Each pixel's expected raw count is what its distance and its two bins' coverage lead one to expect (the
    balanced map's mean at that distance, scaled back by the coverage), raised by the largest ratio of observed
    to expected raw counts over the four neighbourhoods (a pseudo-count of one contact keeps an almost empty
    neighbourhood from claiming an expectation of zero). Counts are tested against a negative binomial whose
    overdispersion is estimated from the map's own pixels, and the pixels kept at a false discovery rate `fdr`
    (Benjamini-Hochberg) over every pixel tested: upper triangle, 3 bins or more off the diagonal and 5 from
    the edges, both bins covered. A per-pixel Poisson test instead passes several per cent of a map's
    background: counts are overdispersed and tens of thousands of pixels are tested."""
    from scipy import ndimage, stats

    n = len(big)
    distance = np.abs(np.subtract.outer(np.arange(n), np.arange(n)))
    by_distance = np.array([np.mean(np.diagonal(big, d)) for d in range(n)])
    coverage = bin_coverage(big, raw)
    covered = np.outer(coverage > 0, coverage > 0)
    raw = np.where(covered, raw, 0)  # counts of bins balancing left out are not compared with anything
    expected = by_distance[distance] * np.outer(coverage, coverage)
    lift = np.zeros_like(expected)
    for mask in _neighbourhoods():
        kernel = mask.astype(float)
        ratio = ((ndimage.correlate(raw, kernel, mode="constant") + 1)
                 / (ndimage.correlate(expected, kernel, mode="constant") + 1))
        lift = np.maximum(lift, ratio)
    expected = expected * lift
    inside = np.zeros(n, bool)
    inside[5:n - 5] = True
    tested = (distance >= 3) & np.triu(np.ones((n, n), bool)) & covered & np.outer(inside, inside)
    observed, mean = raw[tested], expected[tested]
    excess = np.sum((observed - mean) ** 2 - mean)  # variance beyond Poisson; moments give the shape
    if excess > 0:
        shape = np.sum(mean ** 2) / excess
        p = stats.nbinom.sf(observed - 1, shape, shape / (shape + mean))
    else:
        p = stats.poisson.sf(observed - 1, mean)
    order = np.sort(p)
    passing = np.nonzero(order <= fdr * np.arange(1, len(order) + 1) / max(1, len(order)))[0]
    out = np.zeros((n, n), bool)
    if len(passing):
        out[tested] = p <= order[passing[-1]]
    return out


def seen_loops(standing, loops):
    """Whether a careful eye could find each planted loop: a pixel within one bin of it is among the pixels
    standing_out found."""
    return np.array([standing[max(0, x - 1):x + 2, max(0, y - 1):y + 2].any() for x, y in loops], dtype=bool)
