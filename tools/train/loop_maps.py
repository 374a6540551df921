"""Simulated reconstructed maps with planted loops for the loop classifiers, at a chosen intra-chromosomal
depth: one chromosome without rearrangement, TADs whose corners carry the loops, A/B compartments, coverage
bias with empty bins and overdispersed counts, balanced like the application's maps (iterative correction,
undefined values 0).

Depths share one simulation: counts are drawn once at the deepest depth of the ladder and thinned binomially
(each contact kept with probability depth ÷ deepest), which is a draw at the lower depth with the same bias
and overdispersion.
"""
import numpy as np

from common import GENOME_LENGTH, simulate_hic as sim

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
