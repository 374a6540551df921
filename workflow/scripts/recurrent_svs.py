#!/usr/bin/env python3
"""Lists the SV junctions that recur in two or more samples, from each sample's BEDPE file.

Two calls name the same junction when they join the same two chromosomes with the same orientation and both of
their ends lie within --bins bins of each other, a bin being the coarser of the two calls' resolutions (the
width of a BEDPE end). Calls linked that way, directly or through other calls, form one junction; it recurs
when its calls come from two or more samples.

  recurrent_svs.py --out recurrent_svs.tsv [--bins 2] SAMPLE=FILE.bedpe [SAMPLE=FILE.bedpe ...]

Standard library only, so it runs with whatever Python runs snakemake.
"""
import argparse
import re
import sys
from dataclasses import dataclass

COLUMNS = ("chrom1", "start1", "end1", "chrom2", "start2", "end2", "orientation", "type", "sample_count",
           "samples", "probabilities")


@dataclass(frozen=True)
class Call:
    sample: str
    chrom1: str
    start1: int
    end1: int
    chrom2: str
    start2: int
    end2: int
    orientation: str
    probability: float

    @property
    def bin_size(self):
        return self.end1 - self.start1


def chromosome_key(name):
    """chr2 before chr10: digit runs compare as numbers."""
    return [(0, int(part), "") if part.isdigit() else (1, 0, part) for part in re.findall(r"\d+|\D+", name)]


def sv_type(chrom1, chrom2, orientation):
    if chrom1 != chrom2:
        return "translocation"
    return {"+-": "deletion", "-+": "duplication"}.get(orientation, "inversion")


def upper_end_first(call):
    """The call with its ends in genome order; swapping the ends swaps their strands too."""
    first, second = (call.chrom1, call.start1), (call.chrom2, call.start2)
    if (chromosome_key(second[0]), second[1]) >= (chromosome_key(first[0]), first[1]):
        return call
    return Call(call.sample, call.chrom2, call.start2, call.end2, call.chrom1, call.start1, call.end1,
                call.orientation[::-1], call.probability)


def read_bedpe(sample, path):
    """The calls of one BEDPE file (chrom1 … end2, name, score, strand1, strand2, type, probability); lines
    starting with "#" and a header line are skipped."""
    calls = []
    with open(path) as bedpe:
        for number, line in enumerate(bedpe, start=1):
            fields = line.rstrip("\n").split("\t")
            if not line.strip() or line.startswith("#") or fields[0] == "chrom1":
                continue
            try:
                if len(fields) < 12:
                    raise ValueError(f"{len(fields)} fields, 12 expected")
                call = Call(sample, fields[0], int(fields[1]), int(fields[2]), fields[3], int(fields[4]),
                            int(fields[5]), fields[8] + fields[9], float(fields[11]))
                if call.bin_size <= 0 or call.orientation not in ("++", "+-", "-+", "--"):
                    raise ValueError("an empty end or an unknown strand")
            except ValueError as error:
                raise SystemExit(f"{path}, line {number}: not a BEDPE call ({error}).")
            calls.append(upper_end_first(call))
    return calls


def same_junction(a, b, bins):
    reach = bins * max(a.bin_size, b.bin_size)
    return (a.chrom1 == b.chrom1 and a.chrom2 == b.chrom2 and a.orientation == b.orientation
            and abs(a.start1 - b.start1) <= reach and abs(a.start2 - b.start2) <= reach)


def cluster(calls, bins):
    """Groups of calls linked by same_junction, directly or through other calls."""
    parent = list(range(len(calls)))

    def root(k):
        while parent[k] != k:
            parent[k] = parent[parent[k]]
            k = parent[k]
        return k

    by_kind = {}
    for k, call in enumerate(calls):
        by_kind.setdefault((call.chrom1, call.chrom2, call.orientation), []).append(k)
    for members in by_kind.values():
        members.sort(key=lambda k: calls[k].start1)
        reach = bins * max(calls[k].bin_size for k in members)
        for i, a in enumerate(members):
            for b in members[i + 1:]:
                if calls[b].start1 - calls[a].start1 > reach:
                    break
                if same_junction(calls[a], calls[b], bins):
                    parent[root(b)] = root(a)
    groups = {}
    for k, call in enumerate(calls):
        groups.setdefault(root(k), []).append(call)
    return list(groups.values())


def recurrent_rows(calls, samples, bins):
    """One row per junction carried by two or more samples, in genome order; samples in sheet order, each with
    its highest probability."""
    rows = []
    for group in cluster(calls, bins):
        best = {}
        for call in group:
            best[call.sample] = max(best.get(call.sample, 0.0), call.probability)
        if len(best) < 2:
            continue
        carriers = [name for name in samples if name in best]
        first = group[0]
        rows.append((first.chrom1, min(c.start1 for c in group), max(c.end1 for c in group),
                     first.chrom2, min(c.start2 for c in group), max(c.end2 for c in group), first.orientation,
                     sv_type(first.chrom1, first.chrom2, first.orientation), len(carriers), ",".join(carriers),
                     ",".join(f"{best[name]:.3f}" for name in carriers)))
    rows.sort(key=lambda row: (chromosome_key(row[0]), row[1], chromosome_key(row[3]), row[4], row[6]))
    return rows


def parse_sample(text):
    name, sep, path = text.partition("=")
    if not sep or not name or not path:
        raise argparse.ArgumentTypeError(f"'{text}' is not SAMPLE=FILE")
    return name, path


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--out", required=True, help="the cohort table (TSV) to write")
    parser.add_argument("--bins", type=int, default=2, help="how far apart two ends of one junction may lie")
    parser.add_argument("samples", nargs="+", type=parse_sample, metavar="SAMPLE=FILE")
    args = parser.parse_args(argv)
    names = [name for name, _ in args.samples]
    if len(set(names)) != len(names):
        parser.error("a sample is named twice")
    calls = [call for name, path in args.samples for call in read_bedpe(name, path)]
    rows = recurrent_rows(calls, names, args.bins)
    with open(args.out, "w") as out:
        out.write("\t".join(COLUMNS) + "\n")
        out.writelines("\t".join(str(value) for value in row) + "\n" for row in rows)


if __name__ == "__main__":
    sys.exit(main())
