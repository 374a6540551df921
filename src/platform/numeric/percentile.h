#pragma once
// Percentile with linear interpolation between the two nearest order statistics (NumPy's default method).
#include <cstddef>
#include <span>

namespace numeric {

// p is in percent, 0..100. Any NaN among the values gives NaN, as NumPy does.
// Throws Error for no values or for p outside 0..100 (NaN included).
double percentile(std::span<const double> values, double p);

// Where the p-th percentile of n values falls: the ranks (0-based, ascending) of the two order statistics it
// interpolates between and the weight of the upper one. Throws as `percentile` does. For callers that find the
// order statistics their own way.
struct PercentileRank {
    std::ptrdiff_t below;
    std::ptrdiff_t above;
    double gamma;
};
PercentileRank percentile_rank(std::size_t n, double p);

// The percentile from the values at the two ranks, by NumPy's interpolation.
double interpolate(double below_value, double above_value, const PercentileRank& rank);

}  // namespace numeric
