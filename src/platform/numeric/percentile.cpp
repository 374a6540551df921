#include "platform/numeric/percentile.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/numeric/error.h"

namespace numeric {

namespace {

// NumPy's lerp: the form that keeps the end points exact on the side t is closer to.
double lerp(double a, double b, double t) {
    const double diff = b - a;
    return t >= 0.5 ? b - diff * (1.0 - t) : a + diff * t;
}

}  // namespace

double percentile(std::span<const double> values, double p) {
    if (values.empty()) throw Error("A percentile needs at least one value.");
    const double q = p / 100.0;
    if (!(q >= 0.0 && q <= 1.0)) throw Error("Percentiles must be in the range 0 to 100.");
    if (std::ranges::any_of(values, [](double v) { return std::isnan(v); }))
        return std::numeric_limits<double>::quiet_NaN();

    const auto n = static_cast<std::ptrdiff_t>(values.size());
    const double virtual_index = static_cast<double>(n - 1) * q;
    // Above the last index NumPy takes the last value twice, with a weight measured from index -1.
    const bool at_end = virtual_index >= static_cast<double>(n - 1);
    const std::ptrdiff_t below = at_end ? n - 1 : static_cast<std::ptrdiff_t>(std::floor(virtual_index));
    const std::ptrdiff_t above = at_end ? n - 1 : below + 1;
    const double gamma = virtual_index - static_cast<double>(at_end ? -1 : below);

    std::vector<double> sorted(values.begin(), values.end());
    std::ranges::nth_element(sorted, sorted.begin() + below);
    const double a = sorted[below];
    const double b = above == below ? a : *std::min_element(sorted.begin() + above, sorted.end());
    return lerp(a, b, gamma);
}

}  // namespace numeric
