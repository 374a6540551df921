// A square block of a symmetric cooler reads the same whether its rows are decoded straight into the matrix
// on several threads (rows not read before, holding few pixels beyond the block, as most diagonal blocks of
// these files) or taken from rows kept by an earlier request.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "cooler_golden.h"
#include "platform/cooler/cooler.h"

namespace {

bool same(const numeric::Matrix& a, const numeric::Matrix& b) {
    if (a.rows() != b.rows() || a.cols() != b.cols()) return false;
    for (Eigen::Index i = 0; i < a.size(); ++i) {
        const double x = a.data()[i], y = b.data()[i];
        if (!(x == y || (std::isnan(x) && std::isnan(y)))) return false;
    }
    return true;
}

TEST(SquareBlock, ReadsTheSameFromKeptRows) {
    // Integer counts on many chromosomes, real counts with weights missing for some bins.
    for (const char* key : {"gm_1m", "nochr"}) {
        const std::string address = cooler_golden::address(key);
        const cooler::Cooler names(address);
        for (const std::string& chrom : names.chromnames()) {
            for (const std::string balance : {"", "weight"}) {
                SCOPED_TRACE(std::string(key) + " " + chrom + " balance '" + balance + "'");
                const numeric::Matrix fresh = cooler::Cooler(address).fetch(chrom, chrom, balance);
                const cooler::Cooler keeping(address);
                keeping.fetch_sparse(chrom, chrom);  // keeps the chromosome's rows
                EXPECT_TRUE(same(keeping.fetch(chrom, chrom, balance), fresh));
            }
        }
    }
}

}  // namespace
