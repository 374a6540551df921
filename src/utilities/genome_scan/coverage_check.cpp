#include "utilities/genome_scan/coverage_check.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace genome_scan {

namespace {

using corvex_api::SvRecord;

constexpr std::int64_t kDiagonalBins = 2;  // the matching tolerance of a call
constexpr std::int64_t kMinCoveredBins = 3;
// A heterozygous duplication or deletion changes the sequence's copies by half, which the balancing weights
// of simulated diploid maps showed as 1.39x and 0.72x (medians; tools/train/worlds.py, 10 and 50 kb). The
// thresholds lie about halfway (in log) between no change and those: a change of a fifth either way. Most
// domain corners that the networks took for duplications measured 0.8-1.2x on held-out simulated maps
// (tools/scan_evaluation.py).
constexpr double kCopyChange = 1.2;
constexpr std::size_t kDeletion = 1, kDuplication = 2;  // "+-" and "-+" in the records' orientation order

double median_of_covered(std::vector<double> values) {
    std::erase_if(values, [](double v) { return !(v > 0); });
    if (static_cast<std::int64_t>(values.size()) < kMinCoveredBins)
        return std::numeric_limits<double>::quiet_NaN();
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

}  // namespace

std::vector<double> bin_coverage(const cooler::Cooler& clr, const std::string& chrom,
                                 const std::string& column) {
    const cooler::BinRange extent = clr.extent(chrom);
    const std::vector<double>& weights = clr.bin_weights(column);
    std::vector<double> coverage;
    for (std::int64_t i = extent.first; i < extent.first + extent.size(); ++i) {
        const double w = weights[static_cast<std::size_t>(i)];
        coverage.push_back(std::isfinite(w) && w > 0 ? 1.0 / w : 0.0);
    }
    return coverage;
}

double segment_ratio(const std::vector<double>& coverage, std::int64_t first, std::int64_t last) {
    const auto n = static_cast<std::int64_t>(coverage.size());
    first = std::clamp<std::int64_t>(first, -1, n);
    last = std::clamp<std::int64_t>(last, first, n);
    const std::int64_t length = last - first - 1;
    const auto at = [&](std::int64_t from, std::int64_t to) {  // bins [from, to) inside the chromosome
        from = std::clamp<std::int64_t>(from, 0, n);
        to = std::clamp<std::int64_t>(to, from, n);
        return std::vector<double>(coverage.begin() + from, coverage.begin() + to);
    };
    std::vector<double> flanks = at(first - length, first);
    const std::vector<double> right = at(last + 1, last + 1 + length);
    flanks.insert(flanks.end(), right.begin(), right.end());
    return median_of_covered(at(first + 1, last)) / median_of_covered(std::move(flanks));
}

std::vector<SvRecord> agreeing_with_coverage(std::vector<SvRecord> records,
                                             const std::vector<double>& coverage, std::int64_t binsize) {
    for (SvRecord& r : records) {
        const std::int64_t first = r.pos1 / binsize, last = r.pos2 / binsize;  // folded: pos1 <= pos2
        if (last - first <= kDiagonalBins) {
            r.probabilities.fill(0.0);
            continue;
        }
        // NaN (too little covered sequence to tell, or none: a homozygous deletion) keeps the call.
        if (coverage.empty()) continue;
        const double ratio = segment_ratio(coverage, first, last);
        if (ratio < kCopyChange) r.probabilities[kDuplication] = 0.0;
        if (ratio > 1.0 / kCopyChange) r.probabilities[kDeletion] = 0.0;
    }
    std::erase_if(records, [](const SvRecord& r) {
        return std::none_of(r.probabilities.begin(), r.probabilities.end(),
                            [](double p) { return p > corvex_api::kLineProbability; });
    });
    return records;
}

}  // namespace genome_scan
