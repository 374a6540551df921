/*
 * Checks the loop caller's steps in the order they feed each other: a map gives the expected
 * contact per distance, the two give candidate pixels, those give scaled feature windows, and
 * scored pixels become loop entries in genome coordinates. The first two tests run the chain on
 * the simulated map and compare each stage with stored reference answers, so a mismatch points to
 * the stage that moved. The others use small maps built by hand, with values placed on either side
 * of one limit at a time. Lists stay parallel by index throughout: x with y in the candidates,
 * kept pixels with feature rows, and row starts with chains.
 */
#include "utilities/crestova_api.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "loops_golden.h"

namespace {

using crestova_api::Candidates;
using crestova_api::LoopEntry;
using crestova_api::Pixel;
using library::GenomeBin;

constexpr std::int64_t kRes = 10'000;

// The tolerance is relative above 1 and absolute below it: with 1e-10, an expected 200 may be off
// by 2e-8, while an expected 0.01 may be off by 1e-10. The size check guards the indexing, but
// being an ASSERT in a helper it ends only the helper; the calling test runs on.
void expect_close(const std::vector<double>& expected, const std::vector<double>& actual, double tolerance) {
    ASSERT_EQ(expected.size(), actual.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(expected[i], actual[i], tolerance * std::max(1.0, std::abs(expected[i]))) << "at " << i;
}

// Copies the row through a pointer range, which is right only while the values of a row lie next
// to each other in memory. It therefore depends on numeric::Matrix being stored row by row.
std::vector<double> row_of(const numeric::Matrix& m, Eigen::Index r) {
    return {m.row(r).data(), m.row(r).data() + m.cols()};
}

// ---- the steps against the reference answers on the simulated map ----

TEST(LoopCaller, MatchesTheReferenceStepsOnASimulatedMap) {
    const auto& golden = loops_golden::document();
    const numeric::Matrix big = loops_golden::big();

    const auto expected = crestova_api::calculate_distance_average(big);
    ASSERT_TRUE(expected.has_value());
    expect_close(golden["expected"].numbers(), *expected, 1e-12);

    const auto& c = golden["candidates"];
    const Candidates candidates = crestova_api::get_candidates(
        big, *expected, loops_golden::integer(c["upper"]), c["fc_cutoff"].number());
    // Vector equality also pins the order of the candidates, which decides the order of the
    // windows below.
    EXPECT_EQ(loops_golden::integers(c["x"]), candidates.x);
    EXPECT_EQ(loops_golden::integers(c["y"]), candidates.y);

    const auto& w = golden["windows"];
    const crestova_api::Windows windows =
        crestova_api::get_window(big, *expected, candidates, loops_golden::integer(w["w"]));
    // get_window may drop candidates, so the pixels to read beside the feature rows are the ones
    // it returns, not the ones passed in.
    EXPECT_EQ(loops_golden::pixels(w["kept"]), windows.candidates);
    ASSERT_EQ(static_cast<Eigen::Index>(windows.candidates.size()), windows.features.rows());
    // The sums cover each row of the feature matrix with one number; the sampled rows below then
    // compare single features, which would reveal values swapped within a row that a sum cannot
    // show.
    const Eigen::VectorXd row_sums = windows.features.rowwise().sum();
    expect_close(w["row_sums"].numbers(), std::vector<double>(row_sums.begin(), row_sums.end()), 1e-10);
    for (const auto& sample : w["sample"].array()) {
        SCOPED_TRACE("feature row " + std::to_string(loops_golden::integer(sample["row"])));
        expect_close(sample["features"].numbers(),
                     row_of(windows.features, loops_golden::integer(sample["row"])), 1e-10);
    }
}

// The reference takes each window's smoothed centre as its probability, which gives clouds of accepted pixels
// around the planted loops.
TEST(LoopCaller, PoolsAndTranslatesLikeTheReference) {
    const auto& golden = loops_golden::document();
    const numeric::Matrix big = loops_golden::big();
    const auto expected = crestova_api::calculate_distance_average(big);
    ASSERT_TRUE(expected.has_value());
    const auto& c = golden["candidates"];
    const Candidates candidates = crestova_api::get_candidates(
        big, *expected, loops_golden::integer(c["upper"]), c["fc_cutoff"].number());
    const int w = loops_golden::integer(golden["windows"]["w"]);
    const crestova_api::Windows windows = crestova_api::get_window(big, *expected, candidates, w);
    // A window is flattened row by row with side 2w + 1, so its centre is cell w(2w + 1) + w =
    // 2w(w + 1). For w = 6 that is column 84 of 169. The column is a view into windows.features,
    // hence the copy into a vector of its own.
    const auto centre = windows.features.col(2 * w * (w + 1));
    const std::vector<double> probabilities(centre.begin(), centre.end());

    const auto& pooling = golden["pooling"];
    const double cutoff = pooling["prob_cutoff"].number();
    const std::vector<GenomeBin> reverse = loops_golden::reverse();
    const std::vector<int> chains = loops_golden::chains();
    std::vector<crestova_api::ValuedPixel> accepted;
    for (std::size_t i = 0; i < windows.candidates.size(); ++i) {
        const Pixel p = windows.candidates[i];
        // The cut-off is inclusive, as in select_loops, which repeats this filter itself further
        // down. The contact value goes along because pooling ranks pixels by it.
        if (probabilities[i] >= cutoff) accepted.push_back({p, big(p.x, p.y)});
    }
    ASSERT_EQ(pooling["accepted"].size(), accepted.size());

    // At 10 and 25 kb the reference keeps these calls one pixel beside a stronger one (or beside an equal one
    // at a larger pixel); pooling drops them. Pooled by blocks, (69, 87) and (70, 86) both stay: the first
    // spans the junction, the second does not.
    const std::vector<Pixel> beside{{23, 78}, {37, 89}, {70, 104}, {91, 142}};
    const std::vector<Pixel> beside_by_block{{37, 89}, {91, 142}};
    for (const auto& run : pooling["runs"].array()) {
        const auto res = static_cast<std::int64_t>(run["res"].number());
        SCOPED_TRACE("bin size " + std::to_string(res));
        // Only the coarser bin sizes differ from the reference; at 5 kb and below its lists are
        // compared whole.
        const bool coarse = res > 5'000;
        EXPECT_EQ(loops_golden::without(loops_golden::pixels(run["pooled"]),
                                        coarse ? beside : std::vector<Pixel>{}),
                  crestova_api::local_clustering(accepted, res));
        const std::vector<Pixel> dropped = coarse ? beside_by_block : std::vector<Pixel>{};
        EXPECT_EQ(loops_golden::without(loops_golden::pixels(run["pooled_by_block"]), dropped),
                  crestova_api::local_clustering(accepted, res, 2, 15'000, chains));
        std::vector<LoopEntry> entries = loops_golden::entries(run["entries"]);
        // The reference entries are in genome coordinates, so the dropped pixels are translated
        // the same way before being erased by equality. The unpooled entries below need no such
        // step, since only pooling drops these calls.
        for (const LoopEntry& gone : crestova_api::index_to_coordinates(dropped, res, reverse, chains))
            std::erase(entries, gone);
        EXPECT_EQ(entries, crestova_api::select_loops(big, probabilities, windows.candidates, res, cutoff,
                                                      true, 2, reverse, chains));
        EXPECT_EQ(loops_golden::entries(run["unpooled_entries"]),
                  crestova_api::select_loops(big, probabilities, windows.candidates, res, cutoff, false, 2,
                                             reverse, chains));
    }
}

// ---- expected contact by distance ----

// A 20-bin map whose listed diagonals hold a constant (distance 0 holds 100, then falling).
numeric::Matrix with_diagonals(const std::vector<int>& distances) {
    // Unlisted distances stay zero and so count as empty. Both triangles are filled to keep the
    // map symmetric; distance 4, for example, holds 100 / 5 = 20.
    numeric::Matrix m = numeric::Matrix::Zero(20, 20);
    for (const int d : distances)
        for (Eigen::Index i = 0; i + d < 20; ++i) m(i, i + d) = m(i + d, i) = 100.0 / (d + 1);
    return m;
}

// In a 20-bin map distance d has 20 - d values, so distance 9 with eleven is the last that counts
// and distance 10 with ten is already too short. That is why the third case fails with ten filled
// diagonals: only distances 0 to 3 qualify.
TEST(DistanceAverage, NeedsFivePositiveDiagonalsOfMoreThanTenValues) {
    struct Case {
        const char* name;
        std::vector<int> diagonals;
        bool formed;
    };
    const Case cases[] = {
        {"four diagonals", {0, 1, 2, 3}, false},
        {"five diagonals", {0, 1, 2, 3, 4}, true},
        {"the last ten distances never count", {0, 1, 2, 3, 10, 11, 12, 13, 14, 15}, false},
        {"distance 9 still has eleven values", {0, 1, 2, 3, 9}, true},
        {"empty map", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.formed,
                  crestova_api::calculate_distance_average(with_diagonals(c.diagonals)).has_value());
    }
}

TEST(DistanceAverage, FitsANonIncreasingProfileAndClipsBeyondIt) {
    numeric::Matrix m = numeric::Matrix::Zero(20, 20);
    const double means[] = {5, 4, 4.5, 3, 0, 2};  // distance 4 is empty and left out of the fit
    for (int d = 0; d < 6; ++d)
        for (Eigen::Index i = 0; i + d < 20; ++i) m(i, i + d) = m(i + d, i) = means[d];
    const auto expected = crestova_api::calculate_distance_average(m);
    ASSERT_TRUE(expected.has_value());
    // The means 4 and 4.5 rise, so the fit levels both to 4.25. This is their plain average:
    // weighting by the 19 and 18 values of the diagonals would give about 4.243. Distance 4 is
    // interpolated between 3 and 2, giving 2.5, and distances from 6 on take the last fitted
    // value, 2.
    std::vector<double> want{5, 4.25, 4.25, 3, 2.5, 2};
    want.resize(20, 2.0);
    expect_close(want, *expected, 1e-15);
}

// ---- candidates ----

TEST(Candidates, AreStrictlyEnrichedPixelsFromDistanceFourBelowTheLimit) {
    numeric::Matrix m = numeric::Matrix::Constant(30, 30, 1.0);
    // With an expected contact of 1 everywhere, the enrichment of a pixel is simply its map value.
    const std::vector<double> expected(30, 1.0);
    m(0, 3) = 9;    // distance 3: never a candidate
    m(2, 7) = 1.5;  // exactly the cut-off: not above it
    m(5, 10) = 1.5 + 1e-12;
    m(1, 9) = 2;  // distance 8, first of its diagonal
    m(0, 8) = 2;
    m(4, 24) = 5;  // distance 20: the limit itself
    m(3, 22) = 5;  // distance 19
    const Candidates c = crestova_api::get_candidates(m, expected, 20, 1.5);
    // Candidates come by distance and then by row: distance 5, the two at distance 8 with row 0
    // before row 1, then distance 19. The order in which the map was filled plays no part.
    EXPECT_EQ((std::vector<int>{5, 0, 1, 3}), c.x);
    EXPECT_EQ((std::vector<int>{10, 8, 9, 22}), c.y);
}

TEST(Candidates, SkipDistancesWithoutExpectedContact) {
    // Each pixel is three times the expected contact, so a missing distance can only come from a
    // rule that skips it. The last candidate has the largest distance because the list is ordered
    // by distance.
    numeric::Matrix m = numeric::Matrix::Constant(12, 12, 3.0);
    std::vector<double> expected(12, 1.0);
    expected[5] = 0;
    const Candidates c = crestova_api::get_candidates(m, expected, 12, 1.5);
    for (std::size_t i = 0; i < c.x.size(); ++i) EXPECT_NE(5, c.y[i] - c.x[i]);
    // Distance 11 has a single value, so it is skipped too.
    EXPECT_EQ(10, c.y.back() - c.x.back());
}

// ---- windows ----

constexpr int kW = 6;
constexpr int kSide = 2 * kW + 1;
constexpr Eigen::Index kMapSize = 60;
// get_window returns nothing when fewer than two candidates fit on the map, so the control makes
// up the pair. It covers rows 2 to 14 and columns 24 to 36, the probe rows 24 to 36 and columns 46
// to 58, so neither overwrites the other.
const Pixel kControl{8, 30};  // a well-formed window that always survives
const Pixel kProbe{30, 52};   // the window under test

// The window must be kSide by kSide and its centre at least kW from each edge, or the block would
// reach outside the map.
void fill_window(numeric::Matrix& m, Pixel at, const numeric::Matrix& window) {
    m.block(at.x - kW, at.y - kW, kSide, kSide) = window;
}

numeric::Matrix map_with_probe(const numeric::Matrix& probe) {
    numeric::Matrix m = numeric::Matrix::Zero(kMapSize, kMapSize);
    numeric::Matrix control(kSide, kSide);
    for (int u = 0; u < kSide; ++u)
        for (int v = 0; v < kSide; ++v) control(u, v) = 1 + (u + v) % 3;
    control(kW, kW) = 5;
    fill_window(m, kControl, control);
    fill_window(m, kProbe, probe);
    return m;
}

// A window with `nonzero` values: the centre, one value in the corner, the rest spread after them.
numeric::Matrix window_with_nonzeros(int nonzero) {
    // Counting starts at 2 because the centre and the corner value are already set. The rest fill
    // cells from the start of the middle row and step over the centre: for 17 values, cells 78 to
    // 83 and 85 to 93. They stay out of the top left corner, so only the density changes between
    // cases.
    numeric::Matrix w = numeric::Matrix::Zero(kSide, kSide);
    w(kW, kW) = 10;
    w(0, 0) = 1;
    for (int k = 2, cell = kW * kSide; k < nonzero; ++k, ++cell) {
        if (cell == kW * kSide + kW) ++cell;
        w(cell / kSide, cell % kSide) = 1;
    }
    return w;
}

// The corner mean is 10, which puts the limit for the centre at 1.0. The 36 corner cells and the
// centre fill 37 of 169 cells, about 22%, so the density rule cannot be what drops this window.
numeric::Matrix window_with_centre(double centre) {
    numeric::Matrix w = numeric::Matrix::Zero(kSide, kSide);
    w.topLeftCorner(kW, kW).setConstant(10);
    w(kW, kW) = centre;
    return w;
}

// Dense, with a strong centre, but nothing before the centre row and column.
numeric::Matrix window_without_corner() {
    // Seven full rows give 91 of 169 cells, so density is no obstacle and the empty corner alone
    // decides.
    numeric::Matrix w = numeric::Matrix::Zero(kSide, kSide);
    w.bottomRows(kW + 1).setConstant(1);
    w(kW, kW) = 10;
    return w;
}

TEST(Windows, DropSparseWindowsAndWeakCentres) {
    struct Case {
        const char* name;
        numeric::Matrix probe;
        bool kept;
    };
    // Each probe is meant to trip one rule. The flat one is dense and has a strong enough centre,
    // but its smoothed values have no spread, so there is no range to scale to 0 .. 1.
    const Case cases[] = {
        {"15 of 169 values (8.9%)", window_with_nonzeros(15), false},
        {"16 of 169 values (9.5%)", window_with_nonzeros(16), false},
        {"17 of 169 values (10.1%)", window_with_nonzeros(17), true},
        {"centre exactly a tenth of the corner mean", window_with_centre(1.0), false},
        {"centre above a tenth of the corner mean", window_with_centre(1.5), true},
        {"empty corner", window_without_corner(), false},
        {"flat after smoothing", numeric::Matrix::Constant(kSide, kSide, 2.0), false},
    };
    const std::vector<double> expected(kMapSize, 1.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const crestova_api::Windows windows = crestova_api::get_window(
            map_with_probe(c.probe), expected, {{kControl.x, kProbe.x}, {kControl.y, kProbe.y}}, kW);
        std::vector<Pixel> want{kControl};
        if (c.kept) want.push_back(kProbe);
        EXPECT_EQ(want, windows.candidates);
        EXPECT_EQ(static_cast<Eigen::Index>(want.size()), windows.features.rows());
        EXPECT_EQ(kSide * kSide, windows.features.cols());
    }
}

TEST(Windows, NeedRoomAroundTheCandidateAndDistanceFromTheDiagonal) {
    struct Case {
        Pixel candidate;
        bool fits;
    };
    const Case cases[] = {
        {{20, 27}, false},                    // y - x = 7 < w + 2
        {{20, 28}, true},  {{5, 28}, false},  // x - w < 0
        {{6, 28}, true},   {{20, 53}, true},  // y + w + 1 = 60
        {{20, 54}, false},
    };
    // Values cycle through 1 to 5, so the windows are dense and uneven and only the position of a
    // candidate can rule it out.
    numeric::Matrix m(kMapSize, kMapSize);
    for (Eigen::Index i = 0; i < kMapSize; ++i)
        for (Eigen::Index j = 0; j < kMapSize; ++j) m(i, j) = 1.0 + static_cast<double>((i * 7 + j * 3) % 5);
    const std::vector<double> expected(kMapSize, 1.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.candidate.x) + ", " + std::to_string(c.candidate.y));
        const Candidates candidates{{kControl.x, c.candidate.x}, {kControl.y, c.candidate.y}};
        const auto windows = crestova_api::get_window(m, expected, candidates, kW);
        // A candidate that does not fit leaves the control alone, and a single fitting window
        // yields none, hence 0 rather than 1.
        EXPECT_EQ(c.fits ? 2u : 0u, windows.candidates.size())
            << "fewer than two fitting windows give nothing";
    }
}

TEST(Windows, ScaleEachSmoothedWindowToTheUnitRange) {
    const std::vector<double> expected(kMapSize, 1.0);
    const auto windows = crestova_api::get_window(map_with_probe(window_with_centre(4.0)), expected,
                                                  {{kControl.x, kProbe.x}, {kControl.y, kProbe.y}}, kW);
    ASSERT_EQ(2, windows.features.rows());
    // Minimum and maximum are checked per row because each window is scaled by its own range, not
    // by one shared by both.
    for (Eigen::Index r = 0; r < 2; ++r) {
        EXPECT_DOUBLE_EQ(0.0, windows.features.row(r).minCoeff());
        EXPECT_DOUBLE_EQ(1.0, windows.features.row(r).maxCoeff());
    }
}

TEST(Windows, RefuseCandidateListsOfDifferentLengths) {
    EXPECT_THROW(crestova_api::get_window(numeric::Matrix::Zero(30, 30), std::vector<double>(30, 1.0),
                                          {{1, 2}, {20}}, kW),
                 crestova_api::Error);
}

// ---- selection and translation ----

// Rows 0 .. 4 are chr5 read backwards from 1,040,000; rows 5 .. 9 are chr12 forwards from 2,000,000.
struct Layout {
    std::vector<GenomeBin> reverse;
    std::vector<int> chains;
};

// Row 4 starts at 1,000,000 and row 5 at 2,000,000, so the junction lies between them. On chr5 a
// higher row means a lower coordinate, which is what makes anchors swap in the tests below.
Layout chr5_then_chr12() {
    Layout layout;
    for (int row = 0; row < 5; ++row) {
        layout.reverse.emplace_back("chr5", 1'040'000 - row * kRes);
        layout.chains.push_back(0);
    }
    for (int row = 5; row < 10; ++row) {
        layout.reverse.emplace_back("chr12", 2'000'000 + (row - 5) * kRes);
        layout.chains.push_back(1);
    }
    return layout;
}

TEST(SelectLoops, KeepsProbabilitiesAtTheCutOffAndEveryPixelWithoutPooling) {
    const Layout layout = chr5_then_chr12();
    numeric::Matrix big = numeric::Matrix::Ones(10, 10);
    big(1, 3) = 4;
    const std::vector<Pixel> candidates{{0, 2}, {1, 3}, {0, 3}, {1, 2}};
    const std::vector<double> probabilities{0.95, 0.97, 0.9499999, 0.96};
    const auto unpooled = crestova_api::select_loops(big, probabilities, candidates, kRes, 0.95, false, 2,
                                                     layout.reverse, layout.chains);
    const std::vector<LoopEntry> want{
        {"chr5", 1'020'000, 1'030'000, "chr5", 1'030'000, 1'040'000, 10'000, 0},  // (1, 2)
        {"chr5", 1'020'000, 1'030'000, "chr5", 1'040'000, 1'050'000, 20'000, 0},  // (0, 2)
        {"chr5", 1'010'000, 1'020'000, "chr5", 1'030'000, 1'040'000, 20'000, 0},  // (1, 3)
    };
    // Results come back sorted, while want keeps the order of writing because the pooled check
    // picks (1, 3) from it by index.
    std::vector<LoopEntry> sorted = want;
    std::ranges::sort(sorted);
    EXPECT_EQ(sorted, unpooled);

    // Pooled, the three neighbours collapse onto the pixel with the highest contact value.
    const auto pooled = crestova_api::select_loops(big, probabilities, candidates, kRes, 0.95, true, 2,
                                                   layout.reverse, layout.chains);
    EXPECT_EQ((std::vector<LoopEntry>{want[2]}), pooled);
}

TEST(IndexToCoordinates, OrdersAnchorsAsTextAndMarksLoopsAcrossTheJunction) {
    const Layout layout = chr5_then_chr12();
    const std::vector<Pixel> pixels{{4, 6}, {0, 1}, {6, 9}};
    // The distance counts rows, not genome positions: (4, 6) is two rows apart and gives 20,000
    // even across chromosomes. Its label is 1 because rows 4 and 6 belong to different chains. The
    // entries are sorted, so the input order is not kept.
    const std::vector<LoopEntry> want{
        {"chr12", 2'010'000, 2'020'000, "chr12", 2'040'000, 2'050'000, 30'000, 0},
        {"chr12", 2'010'000, 2'020'000, "chr5", 1'000'000, 1'010'000, 20'000, 1},  // chr12 sorts before chr5
        {"chr5", 1'030'000, 1'040'000, "chr5", 1'040'000, 1'050'000, 10'000, 0},   // anchors swapped
    };
    EXPECT_EQ(want, crestova_api::index_to_coordinates(pixels, kRes, layout.reverse, layout.chains));
}

TEST(IndexToCoordinates, GivesEachEntryOnceWhenSharedBinsRepeatIt) {
    // Rows 1, 2 and rows 3, 4 hold the same two bins (blocks that overlap on one chromosome).
    const std::vector<GenomeBin> reverse{
        {"chr1", 0}, {"chr1", 10'000}, {"chr1", 20'000}, {"chr1", 10'000}, {"chr1", 20'000}};
    // Each pixel lies within one chain, so both get label 0 and the two entries agree in every
    // field.
    const std::vector<int> chains{0, 0, 0, 1, 1};
    const std::vector<Pixel> pixels{{1, 2}, {3, 4}};
    EXPECT_EQ(1u, crestova_api::index_to_coordinates(pixels, kRes, reverse, chains).size());
}

TEST(IndexToCoordinates, RefusesPixelsOutsideTheRowMaps) {
    const Layout layout = chr5_then_chr12();
    // Ten rows are numbered 0 to 9, so 10 is the first index outside; row 3 alone would be valid.
    const std::vector<Pixel> pixels{{3, 10}};
    EXPECT_THROW(crestova_api::index_to_coordinates(pixels, kRes, layout.reverse, layout.chains),
                 crestova_api::Error);
}

}  // namespace
