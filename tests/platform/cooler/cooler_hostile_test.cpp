// Crafted and damaged coolers (tests/data/cooler/hostile, made by make_hostile.py beside them): each is
// either refused with one sentence naming the file and the fault, or read as python3-cooler reads it. Nothing
// is sized from a claim the file cannot back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expect_refusal.h"
#include "platform/cooler/cooler.h"
#include "platform/cooler/error.h"
#include "support/json.h"

namespace {

// CORVEX_TEST_DATA_DIR must expand to a string literal, since it is joined to the next literal at
// compile time.
std::string hostile(const std::string& name) { return CORVEX_TEST_DATA_DIR "/cooler/hostile/" + name; }

TEST(CoolerHostileFiles, TablesThatContradictEachOtherAreRefusedOnOpening) {
    // `words` is a fragment looked for anywhere in the message. A file listed twice has two
    // fragments of its message checked, one on each side of the path.
    struct Case {
        const char* file;
        const char* words;
    };
    // A length and a bin count must agree: 20000 bp at 1000 bp a bin makes 20 bins, not 6. The
    // length 9223372036854775807 is the largest 64-bit signed integer, so rounding it up to whole
    // bins by adding to it first would overflow.
    const Case cases[] = {
        {"bin_size_half.cool", "has no fixed bin size (bin-size 0.5 is not a positive whole number)"},
        {"bin_size_nan.cool", "(bin-size nan is not a positive whole number)"},
        {"bin_size_huge.cool", "(bin-size 1e+30 is not a positive whole number)"},
        {"chrom_length_huge.cool",
         "is 9223372036854775807 bp long, which at 1000 bp a bin does not make the 20 bins the file gives "
         "it"},
        {"chrom_offset_short.cool", "is 20000 bp long, which at 1000 bp a bin does not make the 6 bins"},
        {"duplicate_chroms.cool", "names two chromosomes \"chr1\""},
        {"row_too_long.cool", "The bin1_offset table of"},
        {"many_pixels.cool", "/pixels/bin2_id of"},
        {"many_pixels.cool", "claims 1073741824 entries but stores fewer; the file is truncated or damaged"},
        {"many_bins.cool", "claims 1099511627776 entries but stores fewer"},
        {"float_bin_ids.cool", "pixels/bin2_id table of"},
        {"float_bin_ids.cool", "holds non-integer values where the Cooler format stores integers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string file = hostile(c.file);
        // Only the constructor runs here, so the refusal has to come from opening, before any
        // matrix is asked for.
        expect_refusal(file, c.words, [&] { cooler::Cooler clr(file); });
    }
}

// Pixels out of the format's order are refused by every read that meets them, dense or sparse, decoded
// straight into a square block or kept as strips, and by the sum, so no two answers disagree.
TEST(CoolerHostileFiles, PixelsOutOfCoolerOrderAreRefusedByEveryRead) {
    struct Case {
        const char* file;
        const char* chrom;  // the chromosome holding the bad row
        const char* words;
    };
    const Case cases[] = {
        {"unsorted.cool", "chr1", "row 2 lists its bin2_id values out of order or twice"},
        {"lower_triangle.cool", "chr1", "row 3 holds a pixel below the diagonal of a symmetric-upper matrix"},
        {"past_last_bin.cool", "chr2", "row 31 holds a bin id past the last bin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string file = hostile(c.file);
        const std::string words = std::string("is not in Cooler order: ") + c.words;
        // Built outside expect_refusal: these files must open without error, and an exception here
        // fails the test. The fault shows only once pixels are read.
        const cooler::Cooler clr(file);
        // All four reads share one Cooler, so a refused read must not leave behind rows that a
        // later read would accept.
        expect_refusal(file, words, [&] { clr.fetch(c.chrom, c.chrom); });
        expect_refusal(file, words, [&] { clr.fetch_sparse(c.chrom, c.chrom); });
        // The bad pixel need not lie in the block asked for. In lower_triangle.cool, row 3's pixel
        // below the diagonal has a column under 3, outside chr2, yet reading that row must still
        // be refused.
        expect_refusal(file, words, [&] { clr.fetch(c.chrom, "chr2"); });
        expect_refusal(file, words, [&] { clr.pixel_count_sum(); });
    }
}

TEST(CoolerHostileFiles, AWholeBinSizeStoredAsARealReadsAsPythonCoolerReadsIt) {
    const test_json::Value golden = test_json::parse_file(hostile("golden.json"))["bin_size_real"];
    const cooler::Cooler clr(hostile("bin_size_real.cool"));
    EXPECT_EQ(clr.binsize(), 1000);
    const numeric::Matrix matrix = clr.fetch(golden["region1"].string(), golden["region2"].string());
    const auto& rows = golden["matrix"].array();
    // The sizes are asserted, not just expected, so a mismatch ends the test before the loops
    // index past the matrix.
    ASSERT_EQ(matrix.rows(), static_cast<Eigen::Index>(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto& row = rows[r].array();
        ASSERT_EQ(matrix.cols(), static_cast<Eigen::Index>(row.size()));
        // Cells are compared exactly, with no tolerance. A NaN would fail even against NaN, so
        // this golden matrix can hold only real numbers.
        for (std::size_t c = 0; c < row.size(); ++c)
            EXPECT_EQ(matrix(static_cast<Eigen::Index>(r), static_cast<Eigen::Index>(c)), row[c].number());
    }
    EXPECT_EQ(clr.pixel_count_sum(), golden["sum"].number());
}

TEST(CoolerHostileFiles, ResolutionsThatCannotBeOpenedAreLeftOutWithTheirReasons) {
    // With at least one usable level, the others are dropped without an exception; the whole list
    // is compared, so an extra level fails too.
    EXPECT_EQ(cooler::list_resolutions(hostile("levels.mcool")), std::vector<std::int64_t>{1000});
    const std::string file = hostile("no_level.mcool");
    // With no usable level left, listing throws instead of returning an empty list, and the one
    // sentence gives each group's reason, separated by semicolons.
    expect_refusal(file,
                   "holds no resolution this reader can open: the group \"2000\" has no fixed bin size (its "
                   "bins vary in size); the group \"abc\" is not named by a bin size",
                   [&] { cooler::list_resolutions(file); });
}

}  // namespace
