#include "utilities/library/selected_percentile.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/numeric/error.h"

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

// NumPy's lerp, as numeric::percentile interpolates.
double lerp(double a, double b, double t) {
    const double diff = b - a;
    return t >= 0.5 ? b - diff * (1.0 - t) : a + diff * t;
}

}  // namespace

double selected_percentile(std::span<const double> values, double p) {
    if (values.empty()) throw numeric::Error("A percentile needs at least one value.");
    const double q = p / 100.0;
    if (!(q >= 0.0 && q <= 1.0)) throw numeric::Error("Percentiles must be in the range 0 to 100.");

    // The order statistics numeric::percentile interpolates between, by its rule.
    const auto n = static_cast<std::ptrdiff_t>(values.size());
    const double virtual_index = static_cast<double>(n - 1) * q;
    const bool at_end = virtual_index >= static_cast<double>(n - 1);
    const std::ptrdiff_t below = at_end ? n - 1 : static_cast<std::ptrdiff_t>(std::floor(virtual_index));
    const std::ptrdiff_t above = at_end ? n - 1 : below + 1;
    const double gamma = virtual_index - static_cast<double>(at_end ? -1 : below);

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
    const auto rank = candidates.begin() + (below - before);
    std::nth_element(candidates.begin(), rank, candidates.end());
    const double a = *rank;
    const double b = above == below ? a : *std::min_element(rank + 1, candidates.end());
    return lerp(a, b, gamma);
}

}  // namespace library
