// The matrix of several regions read in one pass equals the blocks fetched one by one and placed side by
// side, as the whole-genome map is assembled, for symmetric-upper and square storage, raw and balanced.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cooler_golden.h"
#include "platform/cooler/cooler.h"
#include "platform/cooler/error.h"

namespace {

numeric::Matrix assembled(const cooler::Cooler& clr, const std::vector<std::string>& regions,
                          const std::string& balance) {
    std::vector<Eigen::Index> edges{0};
    for (const auto& region : regions) edges.push_back(edges.back() + clr.extent(region).size());
    numeric::Matrix matrix(edges.back(), edges.back());
    for (std::size_t i = 0; i < regions.size(); ++i)
        for (std::size_t j = 0; j < regions.size(); ++j)
            matrix.block(edges[i], edges[j], edges[i + 1] - edges[i], edges[j + 1] - edges[j]) =
                clr.fetch(regions[i], regions[j], balance);
    return matrix;
}

TEST(CoolerRegions, OnePassEqualsTheBlocksPlacedSideBySide) {
    struct Case {
        const char* key;
        std::vector<std::string> regions;
    };
    const Case cases[] = {
        {"gm_1m", {"chr1", "chr2", "chr3", "chrX", "chrY"}},  // a gap between chr3 and chrX
        {"gm_1m", {"chr2:10,000,000-60,500,000", "chr2:70,000,000-90,000,000", "chr7"}},
        {"nochr", {"1", "2", "X", "Y"}},  // real-valued counts, weights missing for some bins
        {"square", {"chr1", "chr2"}},     // both triangles stored
    };
    for (const Case& c : cases) {
        const cooler::Cooler& clr = cooler_golden::open(c.key);
        for (const std::string balance : {"", "weight"}) {
            SCOPED_TRACE(std::string(c.key) + " " + c.regions.front() + " balance '" + balance + "'");
            const numeric::Matrix expected = assembled(clr, c.regions, balance);
            const numeric::Matrix matrix = clr.fetch_regions(c.regions, balance);
            ASSERT_EQ(matrix.rows(), expected.rows());
            ASSERT_EQ(matrix.cols(), expected.cols());
            for (Eigen::Index i = 0; i < matrix.size(); ++i) {
                const double x = matrix.data()[i], y = expected.data()[i];
                ASSERT_TRUE(x == y || (std::isnan(x) && std::isnan(y)))
                    << "cell " << i << ": " << x << " vs " << y;
            }
        }
    }
}

TEST(CoolerRegions, RegionsOutOfTheFilesOrderAreRefused) {
    const cooler::Cooler& clr = cooler_golden::open("gm_1m");
    EXPECT_THROW(clr.fetch_regions({"chr2", "chr1"}), cooler::Error);
    EXPECT_THROW(clr.fetch_regions({"chr1:0-20,000,000", "chr1:10,000,000-30,000,000"}), cooler::Error);
}

}  // namespace
