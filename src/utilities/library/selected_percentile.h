#pragma once
// The colour-scale percentile of a count list without copying or sorting it: the lists hold up to millions
// of values and a plot needs one percentile of them.
#include <span>

namespace library {

// The same number as numeric::percentile(values, p) (NumPy's linear method, p in percent, NaN when a value
// is NaN, numeric::Error for no values or p outside 0..100), found by counting the values' leading bits
// into buckets and selecting only within the one or two buckets that hold the order statistics it needs.
double selected_percentile(std::span<const double> values, double p);

}  // namespace library
