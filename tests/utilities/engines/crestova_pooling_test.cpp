#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "loops_golden.h"
#include "utilities/crestova_pooling_api.h"

namespace {

using crestova_api::Anchor;
using crestova_api::Pixel;
using crestova_api::ValuedPixel;

std::vector<Anchor> sorted(std::vector<Anchor> anchors) {
    std::ranges::sort(anchors, [](const Anchor& a, const Anchor& b) { return a.summit < b.summit; });
    return anchors;
}

// Pixel clouds with ties in value, pooled by the reference at several bin sizes and pile-up thresholds.
TEST(Pooling, MatchesTheReferenceOnPixelClouds) {
    for (const auto& c : loops_golden::document()["anchors"].array()) {
        const auto res = static_cast<std::int64_t>(c["res"].number());
        const int min_count = loops_golden::integer(c["min_count"]);
        SCOPED_TRACE("bin size " + std::to_string(res) + ", min count " + std::to_string(min_count));
        const std::vector<ValuedPixel> pixels = loops_golden::valued_pixels(c["pixels"]);
        std::vector<int> xs;
        std::vector<int> ys;
        for (const ValuedPixel& p : pixels) {
            xs.push_back(p.pixel.x);
            ys.push_back(p.pixel.y);
        }
        EXPECT_EQ(sorted(loops_golden::anchors(c["x_anchors"])),
                  sorted(crestova_api::find_anchors(xs, res, min_count)));
        EXPECT_EQ(sorted(loops_golden::anchors(c["y_anchors"])),
                  sorted(crestova_api::find_anchors(ys, res, min_count)));
        EXPECT_EQ(loops_golden::pixels(c["wrapped"]),
                  crestova_api::cluster_wrap(pixels, res, min_count, 15'000));
        // Where the reference keeps two calls side by side, pooling keeps the stronger (of equal values the
        // larger pixel).
        std::vector<Pixel> beside;
        if (res == 10'000 && min_count == 2) beside = {{48, 312}};
        if (res == 25'000 && min_count == 2) beside = {{98, 257}};
        const std::vector<int> chains = loops_golden::integers(c["chains"]);
        EXPECT_EQ(loops_golden::without(loops_golden::pixels(c["by_block"]), beside),
                  crestova_api::local_clustering(pixels, res, min_count, 15'000, chains));
    }
}

// Pixels per row from row 100, peaking at row 108. The anchor window decides how deep the extent reaches.
std::vector<int> pile_up() {
    std::vector<int> values;
    const int counts[] = {1, 2, 2, 2, 2, 3, 3, 4, 6, 4, 3, 3, 2, 2, 2, 2, 1};
    for (int i = 0; i < 17; ++i) values.insert(values.end(), counts[i], 100 + i);
    return values;
}

// Rows 10 (three pixels) and 12 (two pixels) peak two rows apart.
std::vector<int> twin_peaks() { return {9, 10, 10, 10, 12, 12, 14}; }

TEST(Anchors, FollowTheBinSize) {
    struct Case {
        std::int64_t res;
        std::vector<int> values;
        std::vector<Anchor> anchors;
    };
    const Case cases[] = {
        // A window of 8 rows at 5 kb, 4 rows at 10 and 25 kb; 20 rows at most.
        {5'000, pile_up(), {{108, 104, 112}}},
        {10'000, pile_up(), {{108, 106, 110}}},
        {25'000, pile_up(), {{108, 106, 110}}},
        {1'000, pile_up(), {{108, 100, 116}}},
        // Peaks must be 3 rows apart at 5 kb, 2 rows at 10 and 25 kb; overlapping extents merge.
        {5'000, twin_peaks(), {{10, 9, 11}}},
        {10'000, twin_peaks(), {{10, 9, 13}}},
        {25'000, twin_peaks(), {{10, 9, 13}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("bin size " + std::to_string(c.res));
        EXPECT_EQ(c.anchors, crestova_api::find_anchors(c.values, c.res, 2));
    }
}

TEST(Anchors, NeedAPileUpOfAtLeastTheMinimumCount) {
    EXPECT_TRUE(crestova_api::find_anchors(std::vector<int>{3, 5, 7, 9, 11}, 10'000, 2).empty());
    EXPECT_TRUE(crestova_api::find_anchors(pile_up(), 10'000, 7).empty());
    EXPECT_EQ(1u, crestova_api::find_anchors(pile_up(), 10'000, 6).size());
    EXPECT_TRUE(crestova_api::find_anchors(std::vector<int>{}, 10'000, 2).empty());
}

TEST(ClusterWrap, KeepsTheStrongestOfNeighboursAndLonePixels) {
    // Every row holds one pixel, so there are no anchors and all go to the leftover pass.
    const std::vector<ValuedPixel> pixels{{{100, 150}, 5}, {{101, 151}, 7}, {{200, 300}, 1}};
    EXPECT_EQ((std::vector<Pixel>{{101, 151}, {200, 300}}),
              crestova_api::cluster_wrap(pixels, 10'000, 2, 15'000));
}

TEST(ClusterWrap, ClusteringRadiusFollowsTheBinSize) {
    // Three rows apart: one cluster within R = 3 (5 kb), two pixels within R = 2 (10 and 25 kb).
    const std::vector<ValuedPixel> pixels{{{100, 150}, 2}, {{103, 150}, 1}};
    const std::vector<Pixel> both{{100, 150}, {103, 150}};
    EXPECT_EQ((std::vector<Pixel>{{100, 150}}), crestova_api::cluster_wrap(pixels, 5'000, 2, 15'000));
    EXPECT_EQ(both, crestova_api::cluster_wrap(pixels, 10'000, 2, 15'000));
    EXPECT_EQ(both, crestova_api::cluster_wrap(pixels, 25'000, 2, 15'000));
}

TEST(ClusterWrap, RanksEqualValuesByPixel) {
    const std::vector<ValuedPixel> pixels{{{100, 150}, 3}, {{101, 151}, 3}, {{100, 151}, 3}};
    EXPECT_EQ((std::vector<Pixel>{{101, 151}}), crestova_api::cluster_wrap(pixels, 10'000, 2, 15'000));
}

TEST(ClusterWrap, ReportsAPixelOnceThoughTwoPassesKeepIt) {
    // A cloud under one pair of anchors, and (101, 302) alone in the box of the x anchor and a second y
    // anchor: that box keeps it, and the leftover pass keeps it again as noise.
    const std::vector<ValuedPixel> pixels{{{100, 150}, 2}, {{101, 150}, 3}, {{101, 151}, 9}, {{101, 152}, 4},
                                          {{102, 151}, 5}, {{101, 302}, 1}, {{105, 302}, 1}, {{110, 305}, 1}};
    const std::vector<Pixel> want{{101, 151}, {101, 302}, {105, 302}, {110, 305}};
    EXPECT_EQ(want, crestova_api::cluster_wrap(pixels, 10'000, 2, 15'000));
}

TEST(ClusterCore, GrowsTheClusterFromItsCentreBeyondTheRadius) {
    // A chain along one row: DBSCAN links all of it; the seed's reach grows as the centre moves.
    std::vector<ValuedPixel> ranked;
    for (int k = 0; k < 8; ++k) ranked.push_back({{100, 200 + 2 * k}, 10.0 - k});
    std::set<Pixel> absorbed;
    std::vector<Pixel> result;
    crestova_api::cluster_core(ranked, 2, absorbed, result);
    EXPECT_EQ((std::vector<Pixel>{{100, 200}}), result);
    EXPECT_EQ(8u, absorbed.size());
}

TEST(ClusterCore, LeavesNoiseUnabsorbedAndKeepsASinglePixel) {
    std::set<Pixel> absorbed;
    std::vector<Pixel> result;
    const std::vector<ValuedPixel> apart{{{10, 50}, 2}, {{20, 60}, 1}};
    crestova_api::cluster_core(apart, 2, absorbed, result);
    EXPECT_TRUE(result.empty());
    EXPECT_TRUE(absorbed.empty());

    const std::vector<ValuedPixel> single{{{10, 50}, 2}};
    crestova_api::cluster_core(single, 2, absorbed, result);
    EXPECT_EQ((std::vector<Pixel>{{10, 50}}), result);
    EXPECT_TRUE(absorbed.empty());
}

TEST(LocalClustering, NeverPoolsPixelsOfDifferentBlockPairs) {
    // (100, 150) lies inside block 0; (101, 151) spans the junction at row 151.
    std::vector<int> chains(200, 0);
    std::fill(chains.begin() + 151, chains.end(), 1);
    const std::vector<ValuedPixel> pixels{{{100, 150}, 5}, {{101, 151}, 7}};
    EXPECT_EQ((std::vector<Pixel>{{100, 150}, {101, 151}}),
              crestova_api::local_clustering(pixels, 10'000, 2, 15'000, chains));
    EXPECT_EQ((std::vector<Pixel>{{101, 151}}), crestova_api::local_clustering(pixels, 10'000));
    EXPECT_TRUE(crestova_api::local_clustering({}, 10'000).empty());
}

// An anchor box (rows 9-11 by columns 49-51) cuts a cloud: the box's strongest pixel (11, 50) lies on its
// edge and the cloud's strongest, (12, 50), just outside. The box and the leftover pass keep one each, side
// by side; pooling reports the stronger alone.
TEST(LocalClustering, LeavesNoTwoCallsOnePixelApart) {
    const std::vector<ValuedPixel> cloud{{{9, 50}, 1},  {{10, 49}, 2}, {{10, 50}, 3},
                                         {{10, 51}, 2}, {{11, 50}, 8}, {{12, 50}, 10}};
    EXPECT_EQ((std::vector<Pixel>{{11, 50}, {12, 50}}), crestova_api::cluster_wrap(cloud, 10'000, 2, 15'000));
    EXPECT_EQ((std::vector<Pixel>{{12, 50}}), crestova_api::local_clustering(cloud, 10'000));
}

TEST(LocalClustering, KeepsTheStrongestOfCallsOnePixelApart) {
    struct Case {
        const char* what;
        std::vector<ValuedPixel> survivors;
        std::vector<Pixel> kept;
    };
    const Case cases[] = {
        {"side by side", {{{10, 50}, 2}, {{10, 51}, 5}}, {{10, 51}}},
        {"diagonal", {{{10, 50}, 5}, {{11, 51}, 2}}, {{10, 50}}},
        {"equal values: the larger pixel", {{{10, 50}, 3}, {{11, 49}, 3}}, {{11, 49}}},
        {"two apart", {{{10, 50}, 2}, {{10, 52}, 5}}, {{10, 50}, {10, 52}}},
        {"a chain: the middle one goes", {{{10, 50}, 9}, {{10, 51}, 5}, {{10, 52}, 7}}, {{10, 50}, {10, 52}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.kept, crestova_api::keep_strongest_apart(c.survivors));
    }
}

TEST(LocalClustering, RefusesPixelsOutsideTheBlockMap) {
    const std::vector<int> chains(100, 0);
    const std::vector<ValuedPixel> pixels{{{10, 150}, 5}};
    EXPECT_THROW(crestova_api::local_clustering(pixels, 10'000, 2, 15'000, chains), crestova_api::Error);
}

}  // namespace
