#pragma once
// Argsort in NumPy's default order (introsort, not stable): ties come out exactly as np.argsort gives them,
// which decides the winners among equal values in SciPy's peak-distance selection. NaN sorts last.
#include <cstddef>
#include <span>
#include <vector>

namespace numeric {

std::vector<std::size_t> argsort(std::span<const double> values);

}  // namespace numeric
