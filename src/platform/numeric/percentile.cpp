#include "platform/numeric/percentile.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/numeric/error.h"

namespace numeric {

PercentileRank percentile_rank(std::size_t n, double p) {
    if (n == 0) throw Error("A percentile needs at least one value.");
    const double q = p / 100.0;
    if (!(q >= 0.0 && q <= 1.0)) throw Error("Percentiles must be in the range 0 to 100.");
    const auto last = static_cast<std::ptrdiff_t>(n) - 1;
    const double virtual_index = static_cast<double>(last) * q;
    // Above the last index NumPy takes the last value twice, with a weight measured from index -1.
    const bool at_end = virtual_index >= static_cast<double>(last);
    const std::ptrdiff_t below = at_end ? last : static_cast<std::ptrdiff_t>(std::floor(virtual_index));
    return {below, at_end ? last : below + 1, virtual_index - static_cast<double>(at_end ? -1 : below)};
}

double interpolate(double below_value, double above_value, const PercentileRank& rank) {
    // NumPy's lerp: the form that keeps the end points exact on the side the weight is closer to.
    const double diff = above_value - below_value;
    return rank.gamma >= 0.5 ? above_value - diff * (1.0 - rank.gamma) : below_value + diff * rank.gamma;
}

double percentile(std::span<const double> values, double p) {
    const PercentileRank rank = percentile_rank(values.size(), p);
    if (std::ranges::any_of(values, [](double v) { return std::isnan(v); }))
        return std::numeric_limits<double>::quiet_NaN();
    std::vector<double> sorted(values.begin(), values.end());
    std::ranges::nth_element(sorted, sorted.begin() + rank.below);
    const double a = sorted[static_cast<std::size_t>(rank.below)];
    const double b = rank.above == rank.below ? a : *std::min_element(sorted.begin() + rank.above, sorted.end());
    return interpolate(a, b, rank);
}

}  // namespace numeric
