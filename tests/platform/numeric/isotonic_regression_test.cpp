/*
 * Holds the non-increasing isotonic fit to scikit-learn's reference answers, then checks its
 * refusals on small inputs. A golden case either carries an error, and the one-call form must
 * throw, or is checked in two stages: the fitted thresholds and x range first, then the
 * predictions at the query points.
 */
#include "platform/numeric/isotonic_regression.h"

#include <gtest/gtest.h>

#include <vector>

#include "golden.h"
#include "platform/numeric/error.h"

namespace {

TEST(IsotonicRegression, MatchesScikitLearnOnTheGoldenTable) {
    for (const auto& c : golden::cases("isotonic_regression")) {
        SCOPED_TRACE(c["name"].string());
        const std::vector<double> x = c["x"].numbers();
        const std::vector<double> y = c["y"].numbers();
        const std::vector<double> at = c["at"].numbers();
        if (golden::expects_error(c)) {
            EXPECT_THROW(numeric::isotonic_regression(x, y, at), numeric::Error);
            continue;
        }
        const numeric::IsotonicFit fit = numeric::fit_isotonic_non_increasing(x, y);
        golden::expect_same_reals(c["x_thresholds"].numbers(), fit.x_thresholds());
        golden::expect_same_reals(c["y_thresholds"].numbers(), fit.y_thresholds());
        // The range ends must match bit for bit in value, while the thresholds above may differ by
        // 1e-12 relative.
        EXPECT_EQ(c["x_min"].number(), fit.x_min());
        EXPECT_EQ(c["x_max"].number(), fit.x_max());
        golden::expect_same_reals(c["expected"].numbers(), numeric::isotonic_regression(x, y, at));
    }
}

TEST(IsotonicRegression, RefusesMismatchedLengthsAndNonFiniteQueries) {
    const std::vector<double> x{1, 2, 3};
    const std::vector<double> y{3, 2};
    EXPECT_THROW(numeric::fit_isotonic_non_increasing(x, y), numeric::Error);
    // Three x and three y values fit, so the throw below can come only from the NaN query.
    const numeric::IsotonicFit fit = numeric::fit_isotonic_non_increasing(x, std::vector<double>{3, 2, 1});
    EXPECT_THROW(fit.predict(std::numeric_limits<double>::quiet_NaN()), numeric::Error);
}

}  // namespace
