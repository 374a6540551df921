#include "platform/numeric/isotonic_regression.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "platform/numeric/error.h"

namespace numeric {

namespace {

constexpr double kSameX = 1e-15;  // float64 resolution, scikit-learn's tie tolerance

bool all_finite(std::span<const double> values) {
    return std::ranges::all_of(values, [](double v) { return std::isfinite(v); });
}

struct Points {
    std::vector<double> x, y, weight;
};

// Sorted by x then y; runs of nearly equal x become one point with the mean y and the run's size as weight.
Points merge_ties(std::span<const double> x, std::span<const double> y) {
    std::vector<std::pair<double, double>> sorted(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) sorted[i] = {x[i], y[i]};
    std::ranges::sort(sorted);

    Points merged;
    double run_x = sorted.front().first, run_sum = 0.0, run_weight = 0.0;
    for (const auto& [xi, yi] : sorted) {
        if (xi - run_x >= kSameX) {
            merged.x.push_back(run_x);
            merged.y.push_back(run_sum / run_weight);
            merged.weight.push_back(run_weight);
            run_x = xi;
            run_sum = 0.0;
            run_weight = 0.0;
        }
        run_sum += yi;
        run_weight += 1.0;
    }
    merged.x.push_back(run_x);
    merged.y.push_back(run_sum / run_weight);
    merged.weight.push_back(run_weight);
    return merged;
}

// Pool adjacent violators for a non-decreasing fit, in place (scikit-learn's single-pass variant).
void pool_adjacent_violators(std::vector<double>& y, std::vector<double>& w) {
    const auto n = static_cast<std::ptrdiff_t>(y.size());
    // For an active block [i..j]: target[i] == j and target[j] == i.
    std::vector<std::ptrdiff_t> target(y.size());
    for (std::ptrdiff_t i = 0; i < n; ++i) target[i] = i;

    std::ptrdiff_t i = 0;
    while (i < n) {
        std::ptrdiff_t k = target[i] + 1;
        if (k == n) break;
        if (y[i] < y[k]) {
            i = k;
            continue;
        }
        double sum_wy = w[i] * y[i];
        double sum_w = w[i];
        while (true) {
            const double prev_y = y[k];
            sum_wy += w[k] * y[k];
            sum_w += w[k];
            k = target[k] + 1;
            if (k == n || prev_y < y[k]) {
                y[i] = sum_wy / sum_w;
                w[i] = sum_w;
                target[i] = k - 1;
                target[k - 1] = i;
                if (i > 0) i = target[i - 1];
                break;
            }
        }
    }
    for (i = 0; i < n;) {
        const std::ptrdiff_t k = target[i] + 1;
        std::fill(y.begin() + i + 1, y.begin() + k, y[i]);
        i = k;
    }
}

}  // namespace

IsotonicFit fit_isotonic_non_increasing(std::span<const double> x, std::span<const double> y) {
    if (x.empty()) throw Error("Isotonic regression needs at least one point.");
    if (x.size() != y.size()) throw Error("Isotonic regression needs as many y values as x values.");
    if (!all_finite(x) || !all_finite(y)) throw Error("Isotonic regression needs finite values.");

    Points points = merge_ties(x, y);
    // A non-increasing fit is the non-decreasing fit of the reversed sequence, reversed back.
    std::ranges::reverse(points.y);
    std::ranges::reverse(points.weight);
    pool_adjacent_violators(points.y, points.weight);
    std::ranges::reverse(points.y);

    IsotonicFit fit;
    // Interior points whose y equals both neighbours change no interpolated value: drop them.
    const std::size_t n = points.x.size();
    for (std::size_t i = 0; i < n; ++i) {
        const bool interior_flat =
            i > 0 && i + 1 < n && points.y[i] == points.y[i - 1] && points.y[i] == points.y[i + 1];
        if (interior_flat) continue;
        fit.x_thresholds_.push_back(points.x[i]);
        fit.y_thresholds_.push_back(points.y[i]);
    }
    return fit;
}

double IsotonicFit::predict(double t) const {
    if (!std::isfinite(t)) throw Error("Isotonic regression predicts only at finite values.");
    if (y_thresholds_.size() == 1) return y_thresholds_.front();
    t = std::clamp(t, x_min(), x_max());
    // NumPy's interp: the segment [x_j, x_j+1) holding t; the last point and exact hits take y_j.
    const auto upper = std::ranges::upper_bound(x_thresholds_, t);
    const auto j = static_cast<std::size_t>(upper - x_thresholds_.begin()) - 1;
    if (j + 1 == x_thresholds_.size() || x_thresholds_[j] == t) return y_thresholds_[j];
    const double slope = (y_thresholds_[j + 1] - y_thresholds_[j]) / (x_thresholds_[j + 1] - x_thresholds_[j]);
    return slope * (t - x_thresholds_[j]) + y_thresholds_[j];
}

std::vector<double> IsotonicFit::predict(std::span<const double> at) const {
    std::vector<double> values(at.size());
    std::ranges::transform(at, values.begin(), [this](double t) { return predict(t); });
    return values;
}

std::vector<double> isotonic_regression(std::span<const double> x, std::span<const double> y,
                                        std::span<const double> at) {
    return fit_isotonic_non_increasing(x, y).predict(at);
}

}  // namespace numeric
