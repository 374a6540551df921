/*
 * Holds selected_percentile to the results of numeric::percentile, which serves as the reference,
 * over varied lists and for input that has to be refused.
 */
#include "utilities/library/selected_percentile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "platform/numeric/error.h"
#include "platform/numeric/percentile.h"

namespace {

// Lists that put the two order statistics in one bucket, in two, across zero and the sign, among many
// duplicates, and at the ends.
std::vector<std::vector<double>> lists() {
    // The seed is fixed, but the standard leaves the distributions' algorithms to the library, so
    // the values may differ between platforms. The comparison still holds, since both functions
    // get the same list.
    std::mt19937 random(7);
    std::vector<double> counts(20000);
    std::poisson_distribution<int> poisson(3.0);
    for (double& v : counts) v = poisson(random);
    std::vector<double> reals(5001);
    std::lognormal_distribution<double> lognormal(0.0, 2.0);
    for (double& v : reals) v = lognormal(random) * (random() % 3 == 0 ? -1 : 1);
    std::vector<double> balanced(3000);
    std::uniform_real_distribution<double> uniform(1e-6, 3e-6);
    for (double& v : balanced) v = uniform(random) * 1e6;
    return {{5.0}, {2.0, 1.0}, {1.0, 1.0, 1.0, 1.0}, {-0.0, 0.0, -1.0, 3.5, 3.25, 1e300, -1e-300}, counts,
            reals, balanced};
}

TEST(SelectedPercentile, EqualsTheSortingPercentileOnEveryList) {
    for (const auto& values : lists()) {
        for (const double p : {0.0, 0.5, 1.0, 25.0, 50.0, 90.0, 95.0, 99.9, 100.0}) {
            // Compared without a tolerance, so arithmetic done in another order can fail here in
            // the last bit.
            EXPECT_EQ(library::selected_percentile(values, p), numeric::percentile(values, p))
                << values.size() << " values at " << p;
        }
    }
}

TEST(SelectedPercentile, RefusesWhatTheSortingPercentileRefuses) {
    EXPECT_THROW(library::selected_percentile({}, 50), numeric::Error);
    EXPECT_THROW(library::selected_percentile(std::vector<double>{1.0}, 101), numeric::Error);
    EXPECT_THROW(library::selected_percentile(std::vector<double>{1.0}, std::nan("")), numeric::Error);
    // A NaN among the values is not refused but passed on as the result. NaN equals nothing, so
    // isnan has to test for it.
    EXPECT_TRUE(std::isnan(library::selected_percentile(std::vector<double>{1.0, std::nan(""), 2.0}, 50)));
}

}  // namespace
