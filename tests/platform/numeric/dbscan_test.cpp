/*
 * Holds numeric::dbscan to the labels and core flags of a golden table, then to distances exactly
 * equal to eps and to arguments it must refuse. Labels and flags come back in the order of the
 * points, with -1 for noise.
 */
#include "platform/numeric/dbscan.h"

#include <gtest/gtest.h>

#include <vector>

#include "golden.h"
#include "platform/numeric/error.h"

namespace {

TEST(Dbscan, MatchesScikitLearnOnTheGoldenTable) {
    for (const auto& c : golden::cases("dbscan")) {
        SCOPED_TRACE(c["name"].string());
        const numeric::Matrix points = golden::matrix(c["points"]);
        const double eps = c["eps"].number();
        const int min_samples = static_cast<int>(c["min_samples"].number());
        if (golden::expects_error(c)) {
            EXPECT_THROW(numeric::dbscan(points, eps, min_samples), numeric::Error);
            continue;
        }
        const numeric::DbscanResult result = numeric::dbscan(points, eps, min_samples);
        std::vector<int> labels;
        // Labels are compared as numbers, so the clusters must be numbered as in the table, not
        // merely grouped alike.
        for (const double l : c["labels"].numbers()) labels.push_back(static_cast<int>(l));
        std::vector<bool> core;
        for (const auto& flag : c["core"].array()) core.push_back(flag.boolean());
        EXPECT_EQ(labels, result.labels);
        EXPECT_EQ(core, result.core);
    }
}

// At base-pair scale, points exactly eps apart are neighbours; scikit-learn's brute-force path (fewer than
// 12 points) loses some of these ties to rounding, so they are checked here rather than in the table.
TEST(Dbscan, PointsExactlyEpsApartAtBasePairScaleAreNeighbours) {
    const double base1 = 187'654'321, base2 = 43'210'987;
    for (const auto& [dx, dy] :
         std::vector<std::pair<double, double>>{{30000, 40000}, {50000, 0}, {0, -50000}}) {
        numeric::Matrix points(3, 2);
        // Each pair of values fills one row. With {30000, 40000} the first two points are exactly
        // 50000 apart and form cluster 0, each counting itself towards the 2 samples. The extra 1
        // puts the third about 50000.6 from the second, so it is noise. With {0, -50000} the
        // excess is only about 0.00001, which leaves little room for a tolerance.
        points << base1, base2, base1 + dx, base2 + dy, base1 + 2 * dx + 1, base2 + 2 * dy;
        const numeric::DbscanResult result = numeric::dbscan(points, 50000.0, 2);
        EXPECT_EQ(result.labels, (std::vector<int>{0, 0, -1})) << dx << ", " << dy;
    }
}

TEST(Dbscan, RefusesBadArguments) {
    // This single point is valid, so each call below has just one thing wrong with it.
    const numeric::Matrix one = numeric::Matrix::Zero(1, 2);
    EXPECT_THROW(numeric::dbscan(numeric::Matrix(0, 2), 1.0, 2), numeric::Error);
    EXPECT_THROW(numeric::dbscan(one, -1.0, 2), numeric::Error);
    EXPECT_THROW(numeric::dbscan(one, 1.0, 0), numeric::Error);
    numeric::Matrix nan_point = one;
    nan_point(0, 1) = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(numeric::dbscan(nan_point, 1.0, 2), numeric::Error);
}

}  // namespace
