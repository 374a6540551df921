#pragma once
// Non-increasing isotonic regression with equal weights, as scikit-learn's
// IsotonicRegression(increasing=False, out_of_bounds="clip") fits and predicts.
#include <span>
#include <vector>

namespace numeric {

// A fitted curve: made only by fit_isotonic_non_increasing, so it always holds at least one point, x strictly
// ascending, y non-increasing and every value finite.
class IsotonicFit {
  public:
    // The fitted points kept for interpolation.
    const std::vector<double>& x_thresholds() const { return x_thresholds_; }
    const std::vector<double>& y_thresholds() const { return y_thresholds_; }
    double x_min() const { return x_thresholds_.front(); }
    double x_max() const { return x_thresholds_.back(); }

    // Clips t to [x_min, x_max], then interpolates linearly between the fitted points.
    double predict(double t) const;
    std::vector<double> predict(std::span<const double> at) const;

  private:
    friend IsotonicFit fit_isotonic_non_increasing(std::span<const double> x, std::span<const double> y);
    IsotonicFit() = default;

    std::vector<double> x_thresholds_;
    std::vector<double> y_thresholds_;
};

// Fits y against x. Points whose x lie within 1e-15 of the first x of a run count as one point with the
// mean of their y. Throws Error for no points, unequal lengths or values that are not finite.
IsotonicFit fit_isotonic_non_increasing(std::span<const double> x, std::span<const double> y);

// Fits y against x and evaluates the fit at every value of `at` (throws Error for non-finite values).
std::vector<double> isotonic_regression(std::span<const double> x, std::span<const double> y,
                                        std::span<const double> at);

}  // namespace numeric
