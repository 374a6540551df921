#pragma once
// Percentile with linear interpolation between the two nearest order statistics (NumPy's default method).
#include <span>

namespace numeric {

// p is in percent, 0..100. Any NaN among the values gives NaN, as NumPy does.
// Throws Error for no values or for p outside 0..100 (NaN included).
double percentile(std::span<const double> values, double p);

}  // namespace numeric
