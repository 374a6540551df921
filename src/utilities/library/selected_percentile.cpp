#include "utilities/library/selected_percentile.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/numeric/percentile.h"

namespace library {

namespace {

constexpr int kBucketBits = 16;
constexpr std::uint64_t kSign = std::uint64_t{1} << 63;

// Bucket of a value: its leading bits, flipped so that buckets rise with the value (negatives included).
std::uint32_t bucket(double v) {
    const auto bits = std::bit_cast<std::uint64_t>(v);
    const std::uint64_t key = bits & kSign ? ~bits : bits | kSign;
    return static_cast<std::uint32_t>(key >> (64 - kBucketBits));
}

}  // namespace

double selected_percentile(std::span<const double> values, double p) {
    // The order statistics numeric::percentile interpolates between, by its rule.
    const numeric::PercentileRank rank = numeric::percentile_rank(values.size(), p);
    const std::ptrdiff_t below = rank.below, above = rank.above;

    std::vector<std::ptrdiff_t> counts(std::size_t{1} << kBucketBits, 0);
    for (const double v : values) {
        if (std::isnan(v)) return v;
        ++counts[bucket(v)];
    }
    // The buckets holding ranks below and above, and the rank of the first value of the lower one.
    std::size_t low = 0;
    std::ptrdiff_t before = 0;
    while (before + counts[low] <= below) before += counts[low++];
    std::size_t high = low;
    std::ptrdiff_t through = before + counts[low];
    while (through <= above) through += counts[++high];

    std::vector<double> candidates;
    candidates.reserve(static_cast<std::size_t>(through - before));
    for (const double v : values) {
        const std::uint32_t b = bucket(v);
        if (b >= low && b <= high) candidates.push_back(v);
    }
    const auto at_below = candidates.begin() + (below - before);
    std::nth_element(candidates.begin(), at_below, candidates.end());
    const double a = *at_below;
    const double b = above == below ? a : *std::min_element(at_below + 1, candidates.end());
    return numeric::interpolate(a, b, rank);
}

}  // namespace library
