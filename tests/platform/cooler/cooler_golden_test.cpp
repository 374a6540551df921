// The reader against what python3-cooler reads from the same files.
#include "cooler_golden.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <variant>

#include "platform/cooler/cooler.h"

namespace {

using cooler_golden::document;
using cooler_golden::open;
using cooler_golden::same_value;
using test_json::Value;

std::vector<std::string> strings(const Value& list) {
    std::vector<std::string> out;
    for (const Value& v : list.array()) out.push_back(v.string());
    return out;
}

// JSON numbers arrive as doubles, which hold integers exactly up to 2^53, so the cast loses
// nothing for sizes and resolutions in that range.
std::vector<std::int64_t> integers(const Value& list) {
    std::vector<std::int64_t> out;
    for (const double d : list.numbers()) out.push_back(static_cast<std::int64_t>(d));
    return out;
}

// Names the failing case in the trace, since one test runs through a whole list of golden cases.
std::string describe(const Value& c) {
    return c["file"].string() + " " + c["region1"].string() + " x " + c["region2"].string() + " balance '" +
           c["balance"].string() + "'";
}

TEST(CoolerGolden, FileDescriptionsMatch) {
    for (const auto& [key, expected] : document()["files"].object()) {
        SCOPED_TRACE(key);
        const cooler::Cooler& clr = open(key);
        EXPECT_EQ(clr.chromnames(), strings(expected["chromnames"]));
        EXPECT_EQ(clr.chromsizes(), integers(expected["chromsizes"]));
        EXPECT_EQ(clr.binsize(), expected["binsize"].number());
        EXPECT_EQ(clr.nbins(), expected["nbins"].number());
        EXPECT_EQ(clr.nnz(), expected["nnz"].number());
        // The number of pixels is checked twice, through nnz() and through the file's info.
        EXPECT_EQ(clr.info_number("nnz"), expected["nnz"].number());
        EXPECT_EQ(clr.bin_columns(), strings(expected["bin_columns"]));
        EXPECT_EQ(clr.symmetric_upper(), expected["storage_mode"].string() == "symmetric-upper");
        // Integer counts must add up exactly; real counts get the relative tolerance of
        // same_value.
        EXPECT_TRUE(
            same_value(expected["count_sum"], clr.pixel_count_sum(), expected["integer_counts"].boolean()));
        if (expected["sum"].is_null()) {
            // A null in the golden file means that the file has no sum, and the reader must say so
            // rather than give 0.
            EXPECT_FALSE(clr.info_number("sum").has_value());
        } else {
            EXPECT_EQ(clr.info_number("sum"), expected["sum"].number());
            // Comparing the number alone would not show whether the sum was read as an integer or
            // a real, so the type held by the variant is checked as well.
            EXPECT_EQ(std::holds_alternative<std::int64_t>(clr.info().at("sum")),
                      expected["sum_is_integer"].boolean());
        }
        if (expected.contains("resolutions")) {
            EXPECT_EQ(cooler::list_resolutions(clr.path()), integers(expected["resolutions"]));
        }
        if (expected.contains("weight")) {
            const std::vector<double>& weights = clr.bin_weights("weight");
            // Fatal, because the loop indexes the golden list by the reader's length.
            ASSERT_EQ(weights.size(), expected["weight"].size());
            // Weights are stored values that are only read back, so they are compared exactly; a
            // NaN weight matches a null.
            for (std::size_t i = 0; i < weights.size(); ++i)
                EXPECT_TRUE(same_value(expected["weight"][i], weights[i], true)) << "bin " << i;
        }
    }
}

TEST(CoolerGolden, DenseFetchesMatch) {
    for (const Value& c : document()["cases"].array()) {
        SCOPED_TRACE(describe(c));
        const numeric::Matrix m =
            open(c["file"].string())
                .fetch(c["region1"].string(), c["region2"].string(), c["balance"].string());
        // The shape has to agree before the loops use it to index the golden rows.
        ASSERT_EQ(m.rows(), c["shape"][0].number());
        ASSERT_EQ(m.cols(), c["shape"][1].number());
        // Without a balance column the values are raw counts and must be equal; balanced ones are
        // products of floating-point numbers and may differ by rounding.
        const bool exact = c["balance"].string().empty();
        for (Eigen::Index r = 0; r < m.rows(); ++r)
            for (Eigen::Index col = 0; col < m.cols(); ++col)
                EXPECT_TRUE(same_value(c["dense"][r][col], m(r, col), exact)) << "at " << r << ", " << col;
    }
}

TEST(CoolerGolden, SparseFetchesMatchInRowOrder) {
    for (const Value& c : document()["cases"].array()) {
        SCOPED_TRACE(describe(c));
        const auto triplets =
            open(c["file"].string())
                .fetch_sparse(c["region1"].string(), c["region2"].string(), c["balance"].string());
        const Value& expected = c["sparse"];
        ASSERT_EQ(triplets.size(), expected.size());
        const bool exact = c["balance"].string().empty();
        // Entries are compared position by position, so the right triplets in another order fail.
        for (std::size_t k = 0; k < triplets.size(); ++k) {
            EXPECT_EQ(triplets[k].row, expected[k][0].number()) << "entry " << k;
            EXPECT_EQ(triplets[k].col, expected[k][1].number()) << "entry " << k;
            EXPECT_TRUE(same_value(expected[k][2], triplets[k].value, exact)) << "entry " << k;
        }
    }
}

// Shape, NaN count, sum, sum weighted by row + 1 and sum weighted by (column + 1)², as make_golden.py takes
// them: a block placed transposed or shifted by a bin changes the weighted sums.
struct Fingerprint {
    // Sums are kept in long double, which is wider than double on many platforms, and narrowed
    // only for the comparison.
    long double s0 = 0, s1 = 0, s2 = 0;
    std::int64_t nan = 0;
    void add(std::int64_t row, std::int64_t col, double value) {
        // One NaN would turn all three sums into NaN and hide other differences, so NaNs are
        // counted apart.
        if (std::isnan(value)) {
            ++nan;
            return;
        }
        s0 += value;
        // Adding 1 makes row 0 and column 0 count. The value 3 at row 1, column 2 adds 3, 6 and 27
        // to s0, s1 and s2; transposed it would add 3, 9 and 12.
        s1 += value * static_cast<long double>(row + 1);
        s2 += value * static_cast<long double>(col + 1) * static_cast<long double>(col + 1);
    }
    void expect(const Value& golden, bool exact) const {
        EXPECT_EQ(nan, golden["nan"].number());
        EXPECT_TRUE(same_value(golden["s0"], static_cast<double>(s0), exact)) << "sum";
        EXPECT_TRUE(same_value(golden["s1"], static_cast<double>(s1), exact)) << "row-weighted sum";
        EXPECT_TRUE(same_value(golden["s2"], static_cast<double>(s2), exact)) << "column-weighted sum";
    }
};

TEST(CoolerGolden, EveryChromosomePairBlockMatches) {
    for (const Value& block : document()["blocks"].array()) {
        SCOPED_TRACE(describe(block));
        const cooler::Cooler& clr = open(block["file"].string());
        const std::string r1 = block["region1"].string(), r2 = block["region2"].string();
        const std::string balance = block["balance"].string();
        // Sums of integer counts are exact; sums of reals may round differently in another order.
        const bool exact =
            balance.empty() && cooler_golden::file(block["file"].string())["integer_counts"].boolean();

        const numeric::Matrix m = clr.fetch(r1, r2, balance);
        ASSERT_EQ(m.rows(), block["dense"]["shape"][0].number());
        ASSERT_EQ(m.cols(), block["dense"]["shape"][1].number());
        Fingerprint dense;
        for (Eigen::Index r = 0; r < m.rows(); ++r)
            for (Eigen::Index c = 0; c < m.cols(); ++c) dense.add(r, c, m(r, c));
        dense.expect(block["dense"], exact);

        // The sparse read goes through the same check with its own golden sums, and its length is
        // compared apart because zeros added to the list would leave the sums unchanged.
        const auto triplets = clr.fetch_sparse(r1, r2, balance);
        EXPECT_EQ(static_cast<double>(triplets.size()), block["sparse"]["nnz"].number());
        Fingerprint sparse;
        for (const auto& t : triplets) sparse.add(t.row, t.col, t.value);
        sparse.expect(block["sparse"], exact);
    }
}

}  // namespace
