#include "platform/numeric/argsort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <vector>

namespace {

// Whatever the tie order, the result must sort the values (NaN last) and be a permutation; the exact tie
// order is held to NumPy's through the peak-distance cases of the golden table.
TEST(Argsort, SortsLongInputsWithManyTiesAndNaN) {
    std::mt19937 random(7);
    for (const std::size_t n : {0u, 1u, 2u, 16u, 17u, 100u, 5000u}) {
        std::vector<double> values(n);
        for (double& v : values) v = static_cast<double>(random() % 4);
        const bool with_nan = n > 2;
        if (with_nan) values[n / 2] = std::numeric_limits<double>::quiet_NaN();
        const std::vector<std::size_t> order = numeric::argsort(values);
        ASSERT_EQ(order.size(), n);
        std::vector<std::size_t> seen = order;
        std::ranges::sort(seen);
        for (std::size_t i = 0; i < n; ++i) ASSERT_EQ(seen[i], i);
        const std::size_t sortable = with_nan ? n - 1 : n;
        for (std::size_t i = 1; i < sortable; ++i) EXPECT_LE(values[order[i - 1]], values[order[i]]);
        if (with_nan) {
            EXPECT_EQ(order.back(), n / 2);
        }
    }
}

}  // namespace
