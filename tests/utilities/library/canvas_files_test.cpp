/*
 * Checks the helpers that open contact map files and prepare what is drawn from them: building the
 * address of a resolution, listing and opening resolutions, finding chromosome Y, capping the
 * colour scale, labelling a whole-genome axis and estimating depth. Most tests read small fixture
 * files through the real cooler code, while the colour cap, labels and addresses are computed from
 * plain values. A recurring point is which failures come back as an ordinary answer and which are
 * thrown.
 */
#include "utilities/library/canvas_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cooler/error.h"

namespace {

// The directory macro is joined to the next literal by the preprocessor's string concatenation, so
// the build must define it as a quoted string.
std::string fixture(const std::string& name) { return CORVEX_TEST_DATA_DIR "/cooler/" + name; }

using Strings = std::vector<std::string>;

TEST(CanvasFiles, AddressesNameTheResolutionGroupOfMultiResolutionFiles) {
    EXPECT_EQ(library::file_address("/d/x.mcool", "10000"), "/d/x.mcool::resolutions/10000");
    // Here "mcool" occurs only in the directory name and the group is still appended: the match is
    // on the whole path text, not on the extension.
    EXPECT_EQ(library::file_address("/d/mcool-data/x.cool", "10000"),
              "/d/mcool-data/x.cool::resolutions/10000");
    EXPECT_EQ(library::file_address("/d/x.cool", "10000"), "/d/x.cool");
}

TEST(CanvasFiles, ResolutionsAreListedAscendingAsDecimalTexts) {
    // The order is numeric, although the values are texts. Sorting them as strings would put
    // "1000000" directly after "100000".
    EXPECT_EQ(library::get_res(fixture("gm12878.mcool")), (Strings{"100000", "200000", "500000", "1000000"}));
    EXPECT_EQ(library::get_res(fixture("nochr.mcool")), Strings{"5000"});
    EXPECT_EQ(library::get_res(fixture("gm12878.2000kb.cool")), Strings{"2000000"});
    EXPECT_EQ(library::get_res(fixture("square.cool")), Strings{"2000"});
    EXPECT_THROW(library::get_res(fixture("absent.mcool")), cooler::Error);
    EXPECT_THROW(library::get_res(fixture("not_cooler.h5")), cooler::Error);
    // Groups not named by their bin size, or holding variable-size bins, are not resolutions of the file.
    EXPECT_EQ(library::get_res(fixture("hostile/levels.mcool")), Strings{"1000"});
    EXPECT_THROW(library::get_res(fixture("hostile/no_level.mcool")), cooler::Error);
}

TEST(CanvasFiles, CheckResOpensAResolutionOrReportsItMissing) {
    const auto opened = library::check_res(fixture("gm12878.mcool"), "500000");
    // A null result is a normal outcome of check_res, so the assertion has to end the test before
    // the pointer is used.
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->binsize(), 500000);
    EXPECT_EQ(opened->address(), fixture("gm12878.mcool") + "::resolutions/500000");
    EXPECT_EQ(library::check_res(fixture("gm12878.mcool"), "250000"), nullptr);
    EXPECT_EQ(library::check_res(fixture("hostile/levels.mcool"), "2000"), nullptr);  // variable-size bins
    // A single-resolution file opens whatever resolution is asked for.
    const auto single = library::check_res(fixture("square.cool"), "5000");
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->binsize(), 2000);
    // Only a missing resolution is an answer; a broken or absent file is an error.
    EXPECT_THROW(library::check_res(fixture("absent.mcool"), "5000"), cooler::Error);
    EXPECT_THROW(library::check_res(fixture("damaged.cool"), "2000"), cooler::Error);
}

TEST(CanvasFiles, ChromosomeYIsFoundOnlyByItsChrName) {
    EXPECT_TRUE(library::check_chr_y(fixture("gm12878.mcool"), "1000000"));
    EXPECT_TRUE(library::check_chr_y(fixture("gm12878.2000kb.cool"), "2000000"));
    EXPECT_FALSE(library::check_chr_y(fixture("nochr.mcool"), "5000"));  // holds "Y"
    EXPECT_FALSE(library::check_chr_y(fixture("square.cool"), "2000"));
    // Unlike check_res, which answers null for this same absent resolution, check_chr_y throws, so
    // a caller can't mistake a missing resolution for a missing chromosome.
    EXPECT_THROW(library::check_chr_y(fixture("gm12878.mcool"), "250000"), cooler::MissingGroupError);
}

TEST(CanvasFiles, ColourCapIsTheRoundedUpPercentileButAtLeastOne) {
    struct Case {
        std::vector<double> counts;
        double perc;
        std::int64_t cap;
    };
    // The percentile is interpolated between the sorted values and then rounded up. For 1, 2, 3, 4
    // at 95 the position is 0.95 * 3 = 2.85, which gives 3 + 0.85 = 3.85 and a cap of 4. The
    // second case is unsorted input, so the function can't rely on order. In the case with
    // 12000000.5 the half would be lost in single precision, giving 12000000 instead of 12000001.
    const Case cases[] = {
        {{1, 2, 3, 4}, 95, 4},     // 3.85
        {{4, 3, 2, 1}, 0, 1},      // the smallest value
        {{1, 2, 3, 4}, 100, 4},    // the largest value
        {{0.2, 0.5, 0.9}, 90, 1},  // all below the minimum cap
        {{10, 20}, 50, 15},        // midway
        {{1.5, 2.5, 3.5}, 50, 3},  // 2.5 rounds up
        {{12000000.5, 7}, 100, 12000001},
        {{}, 95, 1},  // a region without contacts
    };
    for (const Case& c : cases) EXPECT_EQ(library::get_col_perc_value(c.counts, c.perc), c.cap);
}

TEST(CanvasFiles, HasRemainderMeansAWholeNumber) {
    EXPECT_TRUE(library::_has_remainder(5.0));
    EXPECT_TRUE(library::_has_remainder(-3.0));
    EXPECT_TRUE(library::_has_remainder(0.0));
    EXPECT_FALSE(library::_has_remainder(5.25));
    EXPECT_FALSE(library::_has_remainder(-0.5));
}

TEST(CanvasFiles, WholeGenomeLabelsFollowTheAssembly) {
    struct Case {
        const char* genome;
        std::size_t n_chroms;
        std::size_t count;
        const char* last;
    };
    // The number of chromosomes decides how far the labels run: 23 for a human assembly ends at X
    // and 24 adds Y, while mouse reaches X at 20 and Y at 21.
    const Case cases[] = {
        {"hg19", 23, 23, "X"}, {"hg38", 24, 24, "Y"}, {"mm10", 20, 20, "X"}, {"mm10", 21, 21, "Y"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.genome) + " " + std::to_string(c.n_chroms));
        const auto [x, y] = library::_get_whole_genome_wide_label(c.genome, c.n_chroms);
        ASSERT_EQ(x.size(), c.count);
        EXPECT_EQ(x.front(), "1");
        EXPECT_EQ(x.back(), c.last);
        EXPECT_EQ(x, y);
    }
    EXPECT_EQ(library::_get_whole_genome_wide_label("hg38", 24).first[21], "22");
    // An assembly without labels yields two empty lists rather than an exception, so callers must
    // cope with an axis that has no labels.
    const auto [x, y] = library::_get_whole_genome_wide_label("dm6", 8);
    EXPECT_TRUE(x.empty() && y.empty());
}

TEST(CanvasFiles, DepthComesFromSumOrCountsOrTheStoredPixelEstimate) {
    // info "sum" of the 100,000 binned read pairs
    EXPECT_EQ(library::estimate_total_contacts(cooler::Cooler(fixture("gm12878.mcool::resolutions/1000000"))),
              100000);
    // no "sum" and fewer than 100,000,000 pixels: the pixels' counts are summed (python3-cooler: 100,000)
    EXPECT_EQ(library::estimate_total_contacts(cooler::Cooler(fixture("gm12878.2000kb.cool"))), 100000);
    EXPECT_EQ(library::estimate_total_contacts(cooler::Cooler(fixture("nnz_below_1e8.cool"))), 226);
    // This file takes the estimate instead of the summed counts. The estimate is a floating-point
    // result, hence the comparison with a small tolerance where the sums above are compared
    // exactly.
    EXPECT_DOUBLE_EQ(library::estimate_total_contacts(cooler::Cooler(fixture("nnz_1e8.cool"))), 214447683);
}

}  // namespace
