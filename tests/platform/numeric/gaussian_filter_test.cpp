/*
 * Compares Gaussian smoothing with a golden table, through the one-call function and through a
 * filter object that is built once and applied to many inputs. Results are compared by shape first
 * and then element by element, and nothing from an earlier input may show in a later result.
 */
#include "platform/numeric/gaussian_filter.h"

#include <gtest/gtest.h>

#include "golden.h"
#include "platform/numeric/error.h"

namespace {

void expect_same_matrix(const numeric::Matrix& expected, const numeric::Matrix& actual) {
    // A failed ASSERT leaves this function, so the loops never index a matrix of another shape;
    // the calling test carries on.
    ASSERT_EQ(expected.rows(), actual.rows());
    ASSERT_EQ(expected.cols(), actual.cols());
    for (Eigen::Index i = 0; i < expected.rows(); ++i)
        for (Eigen::Index j = 0; j < expected.cols(); ++j)
            EXPECT_TRUE(golden::same_real(expected(i, j), actual(i, j))) << "at " << i << ", " << j;
}

TEST(GaussianFilter, MatchesScipyOnTheGoldenTable) {
    for (const auto& c : golden::cases("gaussian_filter")) {
        SCOPED_TRACE(c["name"].string());
        const numeric::Matrix input = golden::matrix(c["input"]);
        const double sigma = c["sigma"].number();
        const double truncate = c["truncate"].number();
        if (golden::expects_error(c)) {
            EXPECT_THROW(numeric::gaussian_filter(input, sigma, truncate), numeric::Error);
        } else {
            expect_same_matrix(golden::matrix(c["expected"]),
                               numeric::gaussian_filter(input, sigma, truncate));
        }
    }
}

TEST(GaussianFilter, KernelOfSigmaOneHasRadiusFourAndSumsToOne) {
    const numeric::GaussianFilter filter(1.0);
    // The weights cover the offsets -4 to 4, hence 2 * 4 + 1 = 9, and the two ends must be exactly
    // equal because the kernel is symmetric.
    EXPECT_EQ(filter.radius(), 4);
    ASSERT_EQ(filter.weights().size(), 9u);
    double sum = 0.0;
    for (const double w : filter.weights()) sum += w;
    EXPECT_NEAR(sum, 1.0, 1e-15);
    EXPECT_EQ(filter.weights().front(), filter.weights().back());
}

// One filter serves windows of different shapes, into a reused buffer or in place, with the same results.
TEST(GaussianFilter, ReusedFilterAndBuffersGiveTheSameResultAsAFreshFilter) {
    numeric::GaussianFilter filter(1.0);
    numeric::Matrix buffer;
    for (const auto& c : golden::cases("gaussian_filter")) {
        // The shared filter is fixed to sigma 1.0 and the default truncate, so only cases with
        // those settings can be compared with it.
        if (golden::expects_error(c) || c["sigma"].number() != 1.0 || c["truncate"].number() != 4.0) continue;
        SCOPED_TRACE(c["name"].string());
        const numeric::Matrix input = golden::matrix(c["input"]);
        const numeric::Matrix fresh = numeric::gaussian_filter(input, 1.0);
        // The buffer still has the shape and values of the previous case, so apply must resize it
        // and overwrite all of it.
        filter.apply(input, buffer);
        expect_same_matrix(fresh, buffer);
        numeric::Matrix in_place = input;
        // Input and output are one matrix here, so apply must not take values it has already
        // overwritten for input.
        filter.apply(in_place, in_place);
        expect_same_matrix(fresh, in_place);
    }
}

TEST(GaussianFilter, EmptyArrayStaysEmpty) {
    // With 3 columns but no rows there is no edge value to extend, and the call must still return
    // normally.
    EXPECT_EQ(numeric::gaussian_filter(numeric::Matrix(0, 3), 1.0).size(), 0);
}

}  // namespace
