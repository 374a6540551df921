/*
 * Reduces the records of all pairs and resolutions to one sorted list of calls. Records are first
 * thinned across resolutions, then split by orientation, and last sorted by position in the given
 * chromosome order. Thinning comes first because it compares whole records, so a coarser record
 * goes with all its orientations at once.
 */
#include "utilities/genome_scan/scan_calls.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace genome_scan {

namespace {

using genome_scan_api::ScanCall;

// A record is dropped when a record of a finer resolution lies within the merging radius of its own.
std::vector<ResolvedRecord> finest_of_each_junction(std::vector<ResolvedRecord> records) {
    // Finer records must come first: each record is compared only with those already kept. The
    // stable sort leaves records of one resolution in their incoming order.
    std::stable_sort(records.begin(), records.end(), [](const ResolvedRecord& a, const ResolvedRecord& b) {
        return a.resolution < b.resolution;
    });
    std::vector<ResolvedRecord> kept;
    for (ResolvedRecord& r : records) {
        // The radius is measured in the bins of the coarser record, so at 50 kb it is 50000 times
        // kMergeRadiusBins base pairs, however fine the other record is.
        const double radius = corvex_api::kMergeRadiusBins * static_cast<double>(r.resolution);
        const bool finer_near = std::any_of(kept.begin(), kept.end(), [&](const ResolvedRecord& k) {
            // The strict comparison means that records of the same resolution never remove each
            // other. Only kept records count: a 25 kb record dropped for a 10 kb one no longer
            // removes a 50 kb record near it.
            return k.resolution < r.resolution && k.record.chr1 == r.record.chr1 &&
                   k.record.chr2 == r.record.chr2 &&
                   std::hypot(static_cast<double>(k.record.pos1 - r.record.pos1),
                              static_cast<double>(k.record.pos2 - r.record.pos2)) <= radius;
        });
        if (!finer_near) kept.push_back(std::move(r));
    }
    return kept;
}

}  // namespace

std::vector<ScanCall> scan_calls(std::vector<ResolvedRecord> records,
                                 const std::vector<std::string>& chromosomes) {
    std::vector<ScanCall> calls;
    for (const ResolvedRecord& r : finest_of_each_junction(std::move(records))) {
        for (std::size_t k = 0; k < 4; ++k) {
            const double p = r.record.probabilities[k];
            // Written as a negated comparison so that a NaN probability is skipped too.
            if (!(p > corvex_api::kLineProbability)) continue;
            const std::string orientation = corvex_api::kOrientations[k];
            calls.push_back({r.record, orientation,
                             corvex_api::sv_type(r.record.chr1, r.record.chr2, orientation), p,
                             r.resolution});
        }
    }
    // Position in the file's list, so chr2 comes before chr10 if the file has them so. A name not
    // in the list ranks after all others.
    const auto rank = [&](const std::string& chrom) {
        return std::find(chromosomes.begin(), chromosomes.end(), chrom) - chromosomes.begin();
    };
    const auto key = [&](const ScanCall& c) {
        return std::make_tuple(rank(c.record.chr1), c.record.pos1, rank(c.record.chr2), c.record.pos2,
                               c.orientation, c.resolution);
    };
    std::sort(calls.begin(), calls.end(),
              [&](const ScanCall& a, const ScanCall& b) { return key(a) < key(b); });
    return calls;
}

}  // namespace genome_scan
