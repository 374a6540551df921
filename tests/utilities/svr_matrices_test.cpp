/*
 * Checks the map of the two windows around a pair of breakpoints, and the map of the fused
 * segments rebuilt from it, against direct Cooler fetches and layouts worked out by hand. The
 * fetch helper runs fetch_reference on a new model, which fills heatmap 1, the count list and the
 * cap. build_reconstruction is then called on that same model and fills heatmap 2; it takes no
 * query of its own, so the fetch has to come first. Whole-genome maps also go into a cache shared
 * by all models, which the last test reads back.
 */
#include "utilities/svr_matrices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "models/svr_model.h"
#include "platform/cooler/cooler.h"
#include "support/json.h"
#include "utilities/library/canvas_files.h"
#include "utilities/library/genome.h"
#include "utilities/library/resolution.h"
#include "utilities/library/settings.h"

namespace {

const std::string kData = CORVEX_TEST_DATA_DIR;
// Built from kData, so it must stay below it. The part after the double colon selects the 100 kb
// map inside the multi-resolution file.
const std::string kGm12878 = kData + "/cooler/gm12878.mcool::resolutions/100000";
// The first percentile sets the cap for two windows on one chromosome, the second for windows on
// different chromosomes, where 100 means the maximum.
constexpr std::array<int, 2> kPerc{95, 100};

std::shared_ptr<const cooler::Cooler> open(const std::string& address) {
    return std::make_shared<const cooler::Cooler>(address);
}

// Takes each breakpoint as chromosome, position and strand, and regroups them into the pairs the
// query holds. Positions and extension are in bases.
SvQuery query(const std::string& c1, std::int64_t p1, const std::string& s1, const std::string& c2,
              std::int64_t p2, const std::string& s2, std::int64_t ext) {
    return {{c1, c2}, {p1, p2}, {s1, s2}, ext};
}

// Everything one fetch produces. An empty status means success; otherwise it names the balancing
// that was not found.
struct Fetched {
    SvrModel model;
    ReferenceLayout layout;
    FetchStatus status;
};

// Genome and balance are set on the model before the call because fetch_reference is not given
// them as arguments. With "hg38" the new model's genome is left as it is.
std::unique_ptr<Fetched> fetch(const cooler::Cooler& clr, const SvQuery& sv, const std::string& genome = "hg38",
                               const std::string& balance = "raw", bool triangle = false) {
    auto fetched = std::make_unique<Fetched>();
    if (genome != "hg38") fetched->model.set_genome(genome);
    fetched->model.set_balance(balance);
    fetched->status = fetch_reference(fetched->model, clr, clr.address(), sv, kPerc, triangle, fetched->layout);
    return fetched;
}

// Mean contact at each distance 1 … max_distance, over the pairs that straddle the fusion or over those that
// lie within one segment.
std::vector<double> mean_by_distance(const numeric::Matrix& big, int fusion, int max_distance, bool across) {
    std::vector<double> means;
    for (int d = 1; d <= max_distance; ++d) {
        double sum = 0;
        int n = 0;
        for (int i = 0; i + d < big.rows(); ++i) {
            // Keeps a pair only if its side of the fusion matches the request. With the fusion at
            // 50 and distance 3, rows 47, 48 and 49 straddle it.
            if ((i < fusion && i + d >= fusion) != across) continue;
            sum += big(i, i + d);
            ++n;
        }
        // Needs at least one pair per distance, or the mean is 0/0. With 100 rows, the fusion at
        // 50 and distance 20 there are 20 pairs across and 60 inside.
        means.push_back(sum / n);
    }
    return means;
}

TEST(SvrMatrices, ReconstructionReproducesTheRearrangedGenomeAtEachJunction) {
    const test_json::Value cases = test_json::parse_file(kData + "/reconstruction/cases.json");
    ASSERT_EQ(6u, cases["cases"].size());
    for (const test_json::Value& c : cases["cases"].array()) {
        SCOPED_TRACE(c["name"].string());
        const auto clr = open(kData + "/reconstruction/" + c["file"].string());
        auto fetched = fetch(*clr, query(c["c1"].string(), std::int64_t(c["p1"].number()), c["s1"].string(),
                                         c["c2"].string(), std::int64_t(c["p2"].number()), c["s2"].string(),
                                         std::int64_t(c["ext"].number())));
        ASSERT_FALSE(fetched->status);
        // A factor of 1.0 leaves the contacts between segments unscaled, which the exact
        // comparison below depends on.
        const ReconstructionLayout layout = build_reconstruction(fetched->model, clr, 1.0, false);
        const numeric::Matrix& big = *fetched->model.get_heatmap2().big();

        // The derivative chromosome's own map, over the bins the rows stand for, in row order.
        const cooler::Cooler direct(kData + "/reconstruction/" + c["direct"].string());
        const int first = int(c["der_first"].number());
        const int last = int(c["der_last"].number());
        const int lo = std::min(first, last);
        const std::string der = c["der"].string();
        // The end of a region is exclusive, so one bin is added: bins 10 to 12 are fetched as
        // 100000-130000.
        numeric::Matrix expected = direct.fetch(der + ":" + std::to_string(lo * 10000) + "-" +
                                                    std::to_string((std::max(first, last) + 1) * 10000),
                                                der + ":" + std::to_string(lo * 10000) + "-" +
                                                    std::to_string((std::max(first, last) + 1) * 10000));
        // When the rows run against the derivative chromosome both axes are flipped. eval() makes
        // a temporary first; without it the matrix would be overwritten while still being read.
        if (first > last) expected = expected.colwise().reverse().rowwise().reverse().eval();
        ASSERT_EQ(expected.rows(), big.rows());
        EXPECT_EQ(expected, big);
        EXPECT_EQ(50, layout.bound_pt);
        EXPECT_EQ(100, layout.re_len);

        const std::vector<double> across = mean_by_distance(big, layout.bound_pt, 20, true);
        const std::vector<double> inside = mean_by_distance(big, layout.bound_pt, 20, false);
        // At equal distance, contacts across the fusion should be about as strong as those inside
        // a segment. A segment turned the wrong way would bring distant bins together and pull the
        // ratio from 1.
        for (std::size_t d = 0; d < across.size(); ++d)
            EXPECT_NEAR(1.0, across[d] / inside[d], 0.2) << "distance " << d + 1;
    }
}

TEST(SvrMatrices, InteractionFactorScalesOnlyTheContactsBetweenSegments) {
    const auto clr = open(kData + "/reconstruction/translocation.cool");
    const SvQuery sv = query("chr1", 1000000, "+", "chr2", 1200000, "-", 500000);
    // Two separate fetches, since each model holds one reconstructed map and both are needed for
    // the comparison.
    auto at_one_and_a_half = fetch(*clr, sv);
    auto at_three = fetch(*clr, sv);
    build_reconstruction(at_one_and_a_half->model, clr, 1.5, false);
    const ReconstructionLayout layout = build_reconstruction(at_three->model, clr, 3.0, false);
    const numeric::Matrix& a = *at_one_and_a_half->model.get_heatmap2().big();
    const numeric::Matrix& b = *at_three->model.get_heatmap2().big();
    const int f = layout.bound_pt;
    const int n = layout.re_len;
    EXPECT_EQ(a.topLeftCorner(f, f), b.topLeftCorner(f, f));
    EXPECT_EQ(a.bottomRightCorner(n - f, n - f), b.bottomRightCorner(n - f, n - f));
    // The factors 3.0 and 1.5 differ by exactly 2 and both are exact in binary, so no tolerance is
    // needed: a contact of 10 becomes 30 and 15.
    EXPECT_EQ(2 * a.topRightCorner(f, n - f), b.topRightCorner(f, n - f));
    EXPECT_EQ(b.topRightCorner(f, n - f).transpose(), b.bottomLeftCorner(n - f, f));
    // Without this an empty corner would satisfy the doubling check.
    EXPECT_GT(b.topRightCorner(f, n - f).sum(), 0);
}

TEST(SvrMatrices, WindowsAreClippedAtZeroAndAtTheChromosomeEnd) {
    const auto clr = open(kGm12878);
    // The first window would start at -3 Mb and is cut to 0-7 Mb, 70 bins. The second would reach
    // 52 Mb and stops at the chromosome end, 48129895; its last bin is partial but counts, giving
    // 62.
    auto fetched = fetch(*clr, query("chr1", 2000000, "+", "chr21", 47000000, "-", 5000000), "hg19");
    ASSERT_FALSE(fetched->status);
    const HeatMap& map = fetched->model.get_heatmap1();
    EXPECT_EQ((std::vector<std::string>{"0Mb", "chr1", "7Mb"}), map.get_y_label());
    EXPECT_EQ((std::vector<std::string>{"42Mb", "chr21", "48.13Mb"}), map.get_x_label());
    EXPECT_EQ(70, fetched->layout.len1);
    EXPECT_EQ(62, fetched->layout.len2);
    const double err = library::get_error(100000);
    // The second window follows the first on the same axis, so its middle is at 70 + 62 / 2 = 101,
    // less the offset from get_error.
    EXPECT_EQ((std::vector<double>{70 - err, 70 + 31 - err, 132 - err}), map.get_x_ticks());
    EXPECT_EQ((std::vector<double>{-err, 35 - err, 70 - err}), map.get_y_ticks());

    const auto& rows = fetched->layout.map_coordinates_ori;
    EXPECT_EQ(0, rows.at({"chr1", 0}));
    EXPECT_EQ(70, rows.at({"chr21", 42000000}));
    // The last, partial bin is keyed by its start: 61 bins after 42 Mb, so row 70 + 61.
    EXPECT_EQ(131, rows.at({"chr21", 48100000}));
    EXPECT_EQ(132u, rows.size());

    // The blocks of the two windows and the block between them, mirrored.
    const numeric::Matrix& big = *map.big();
    const numeric::Matrix between = clr->fetch("chr1:0-7000000", "chr21:42000000-48129895");
    EXPECT_EQ(clr->fetch("chr1:0-7000000", "chr1:0-7000000"), big.topLeftCorner(70, 70));
    EXPECT_EQ(between, big.topRightCorner(70, 62));
    EXPECT_EQ(between.transpose(), big.bottomLeftCorner(62, 70));

    // Only the contacts between the windows set the colour scale (inter percentile: their maximum).
    EXPECT_EQ(std::max(1.0, std::ceil(between.maxCoeff())), fetched->model.get_counts());
    EXPECT_EQ(std::size_t((between.array() > 0).count()), fetched->model.get_count_list().size());

    // The reconstructed segments' labels run from the clipped far ends to the breakpoints.
    build_reconstruction(fetched->model, clr, 1.5, false);
    EXPECT_EQ((std::vector<std::string>{"0Mb", "chr1", "2Mb"}), fetched->model.get_heatmap2().get_y_label());
    EXPECT_EQ((std::vector<std::string>{"47Mb", "chr21", "48.13Mb"}),
              fetched->model.get_heatmap2().get_x_label());
}

TEST(SvrMatrices, OverlappingWindowsOnOneChromosomeShareTheirBins) {
    const auto clr = open(kGm12878);
    // The windows 5-15 Mb and 9-19 Mb overlap and are merged into one of 5-19 Mb, 140 bins; both
    // lengths then report the merged size.
    auto fetched = fetch(*clr, query("chr1", 10000000, "-", "chr1", 14000000, "+", 5000000), "hg19");
    const HeatMap& map = fetched->model.get_heatmap1();
    EXPECT_EQ(clr->fetch("chr1:5000000-19000000", "chr1:5000000-19000000"), *map.big());
    EXPECT_EQ(140, fetched->layout.len1);
    EXPECT_EQ(140, fetched->layout.len2);
    const double err = library::get_error(100000);
    EXPECT_EQ((std::vector<double>{-err, 70 - err, 140 - err}), map.get_x_ticks());
    // Both axes cover the same region, so no y ticks are set.
    EXPECT_TRUE(map.get_y_ticks().empty());
    EXPECT_EQ((std::vector<std::string>{"5Mb", "chr1", "19Mb"}), map.get_x_label());
    EXPECT_EQ(map.get_x_label(), map.get_y_label());

    // "-" then "+" with an extension longer than the gap: both segments hold 10.1 … 13.8 Mb, read backwards
    // from 13.8 and 13.9 Mb: each of those bins has two rows, and the map gives its row in segment 2.
    const ReconstructionLayout layout = build_reconstruction(fetched->model, clr, 1.5, false);
    EXPECT_EQ(39, layout.bound_pt);
    EXPECT_EQ(78, layout.re_len);
    // Row 0 is 13.8 Mb, so 37 bins back is 10.1 Mb. Segment 2 starts at row 39 with 13.9 Mb and
    // reaches the same bin 38 rows later, at row 77.
    EXPECT_EQ((library::GenomeBin{"chr1", 10100000}), layout.map_bin_indices[37]);
    EXPECT_EQ((library::GenomeBin{"chr1", 10100000}), layout.map_bin_indices[77]);
    EXPECT_EQ(77, layout.map_coordinates.at({"chr1", 10100000}));
    // The entry for each row is its segment, 0 or 1, and changes exactly at bound_pt.
    EXPECT_EQ(0, layout.chains[38]);
    EXPECT_EQ(1, layout.chains[39]);

    auto triangle = fetch(*clr, query("chr1", 10000000, "-", "chr1", 14000000, "+", 5000000), "hg19", "raw", true);
    // Triangle ticks sit on the bin edges, without the get_error offset of the square view.
    EXPECT_EQ((std::vector<double>{0, 70, 140}), triangle->model.get_heatmap1().get_x_ticks());
    EXPECT_TRUE(triangle->model.get_heatmap1().get_y_label().empty());
}

TEST(SvrMatrices, TriangleLabelsOfTwoChromosomesJoinTheWindowEnds) {
    const auto clr = open(kGm12878);
    auto fetched = fetch(*clr, query("chr1", 20000000, "+", "chr2", 30000000, "-", 5000000), "hg19", "raw", true);
    const HeatMap& map = fetched->model.get_heatmap1();
    // Each window is 100 bins, so the end of the first and the start of the second meet at 100 and
    // share one label.
    EXPECT_EQ((std::vector<double>{0, 50, 100, 150, 200}), map.get_x_ticks());
    EXPECT_EQ((std::vector<std::string>{"15Mb", "chr1", "25Mb 25Mb", "chr2", "35Mb"}), map.get_x_label());
    EXPECT_TRUE(map.get_y_ticks().empty());

    build_reconstruction(fetched->model, clr, 1.5, true);
    const HeatMap& rebuilt = fetched->model.get_heatmap2();
    // There is one tick for six labels here, so the two lists cannot be matched by index.
    EXPECT_EQ((std::vector<double>{0}), rebuilt.get_x_ticks());
    EXPECT_EQ((std::vector<std::string>{"15Mb", "chr1", "20Mb", "30Mb", "chr2", "35Mb"}), rebuilt.get_x_label());
}

TEST(SvrMatrices, BalancedMapsCountInMillionthsAndKeepTheirGaps) {
    const auto clr = open(kGm12878);
    auto fetched = fetch(*clr, query("chr1", 10000000, "+", "chr1", 12000000, "-", 3000000), "hg19", "ice");
    ASSERT_FALSE(fetched->status);
    const numeric::Matrix& big = *fetched->model.get_heatmap1().big();
    const numeric::Matrix expected = clr->fetch("chr1:7000000-15000000", "chr1:7000000-15000000", "weight");
    // NaN equals nothing, itself included, so plain matrix equality would fail. Equal cells plus
    // the gaps of the direct fetch must add up to the whole map.
    EXPECT_TRUE(big.cwiseEqual(expected).count() + expected.array().isNaN().count() == expected.size());
    std::vector<double> scaled;
    // The test v > 0 drops zeros and NaN alike. The lists are compared in order, so the walk over
    // the matrix matters as well as the values.
    for (const double v : expected.reshaped())
        if (v > 0) scaled.push_back(v * 1e6);
    EXPECT_EQ(scaled, fetched->model.get_count_list());
    std::vector<double> truncated;
    // The percentile is taken over whole counts: 25.7 enters as 25.
    for (const double v : scaled) truncated.push_back(std::trunc(v));
    EXPECT_EQ(library::get_col_perc_value(truncated, 95), fetched->model.get_counts());

    build_reconstruction(fetched->model, clr, 1.5, false);
    // The gaps of the reference map must not carry over into the reconstructed one.
    EXPECT_FALSE(fetched->model.get_heatmap2().big()->array().isNaN().any());
}

TEST(SvrMatrices, MissingBalancingColumnsStopTheFetchBeforeAnythingIsStored) {
    const auto raw_only = open(kData + "/reconstruction/translocation.direct.cool");
    const auto weight_only = open(kData + "/reconstruction/translocation.cool");
    const SvQuery on_raw_only = query("der1", 500000, "+", "der2", 700000, "-", 300000);
    const SvQuery on_weight_only = query("chr1", 1000000, "+", "chr2", 1200000, "-", 500000);
    // Two refusals, each naming the balancing that is absent, and one success as a control. The
    // model must be filled in the last case only.
    for (const auto& [clr, sv, balance, status] :
         {std::tuple{raw_only, on_raw_only, "ice", FetchStatus(library::Balance::Ice)},
          std::tuple{weight_only, on_weight_only, "cnv", FetchStatus(library::Balance::Cnv)},
          std::tuple{weight_only, on_weight_only, "ice", FetchStatus()}}) {
        SCOPED_TRACE(balance);
        auto fetched = fetch(*clr, sv, "hg38", balance);
        EXPECT_EQ(status, fetched->status);
        EXPECT_EQ(status.has_value(), fetched->model.heatmap1_is_empty());
        EXPECT_EQ(status.has_value(), fetched->model.get_chr1().empty());
    }
}

TEST(SvrMatrices, BreakpointsInTheWrongOrderOnOneChromosomeAreRefused) {
    const auto clr = open(kGm12878);
    // Both breakpoints are on chr1 and the first lies behind the second, 14 Mb against 10 Mb.
    EXPECT_THROW(fetch(*clr, query("chr1", 14000000, "+", "chr1", 10000000, "-", 5000000), "hg19"),
                 std::invalid_argument);
}

TEST(SvrMatrices, SingleResolutionFileShowsTheWholeGenomeAtItsOwnBinSize) {
    const std::string path = kData + "/cooler/gm12878.2000kb.cool";
    const cooler::Cooler clr(path);
    // Empty chromosome names ask for the whole genome; the positions are given as 0.
    auto fetched = fetch(clr, query("", 0, "+", "", 0, "+", 5000000), "hg19");
    ASSERT_FALSE(fetched->status);
    const std::vector<std::int64_t> bounds = library::get_cum_sum(clr, 2000000);
    const numeric::Matrix& big = *fetched->model.get_heatmap1().big();
    EXPECT_EQ(bounds.back(), big.rows());
    EXPECT_EQ(2000000, fetched->model.get_res());
    // bounds[k] is the first row of chromosome k, counted from 0, so chr2 starts at bounds[1] and
    // has bounds[2] - bounds[1] rows. The next two checks cover a block between chromosomes and
    // its mirror.
    EXPECT_EQ(clr.fetch("chr2", "chr2"), big.block(bounds[1], bounds[1], bounds[2] - bounds[1], bounds[2] - bounds[1]));
    EXPECT_EQ(clr.fetch("chr1", "chr3"), big.block(0, bounds[2], bounds[1], bounds[3] - bounds[2]));
    EXPECT_EQ(clr.fetch("chr3", "chr1"), big.block(bounds[2], 0, bounds[3] - bounds[2], bounds[1]));
    const HeatMap& map = fetched->model.get_heatmap1();
    // Ticks sit at the middle of each chromosome: bounds of 0 and 125 put the first at 62.5.
    EXPECT_EQ(double(bounds[0] + bounds[1]) / 2, map.get_x_ticks().front());
    EXPECT_EQ(map.get_x_ticks(), map.get_y_ticks());
    EXPECT_EQ("1", map.get_x_label().front());
    EXPECT_EQ(library::get_kept_chroms(clr).size(), map.get_x_label().size());
    EXPECT_TRUE(fetched->model.get_bp1().empty());
    EXPECT_TRUE(fetched->model.get_chr1().empty());

    // Served from the cache the second time: the model's own count list is left as it was.
    ASSERT_TRUE(library::WHOLE_GENOME_HEAT_MAP_LIST.contains(path + "%raw"));
    SvrModel again;
    again.set_genome("hg19");
    // A marker value: if the cached path cleared or extended the count list, the comparison with
    // {7} below would fail.
    again.add_count(7);
    ReferenceLayout layout;
    // The extension differs from the first fetch, yet the cached map must still be used, as it
    // plays no part in a whole-genome view.
    ASSERT_FALSE(fetch_reference(again, clr, path, query("", 0, "+", "", 0, "+", 0), kPerc, false, layout));
    EXPECT_EQ(std::vector<double>{7}, again.get_count_list());
    EXPECT_EQ(big, *again.get_heatmap1().big());
    EXPECT_EQ(fetched->model.get_counts(), again.get_counts());
}

}  // namespace
