/*
 * Holds the percentile to NumPy's reference answers, with error cases that must throw, and checks
 * that computing one leaves the input vector as it was.
 */
#include "platform/numeric/percentile.h"

#include <gtest/gtest.h>

#include <vector>

#include "golden.h"
#include "platform/numeric/error.h"

namespace {

TEST(Percentile, MatchesNumpyOnTheGoldenTable) {
    for (const auto& c : golden::cases("percentile")) {
        SCOPED_TRACE(c["name"].string());
        const std::vector<double> values = c["values"].numbers();
        const double p = c["p"].number();
        if (golden::expects_error(c)) {
            EXPECT_THROW(numeric::percentile(values, p), numeric::Error);
        } else {
            EXPECT_TRUE(golden::same_real(c["expected"].number(), numeric::percentile(values, p)));
        }
    }
}

TEST(Percentile, LeavesTheCallersValuesInTheirOrder) {
    const std::vector<double> values{5, 1, 4, 2, 3};
    // In order the values are 1 to 5 and the middle one is 3, though it stands last in the input.
    EXPECT_EQ(numeric::percentile(values, 50), 3.0);
    EXPECT_EQ(values, (std::vector<double>{5, 1, 4, 2, 3}));
}

}  // namespace
