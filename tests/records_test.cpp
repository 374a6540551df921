/*
 * Checks the rules that the heat map, loop and track records enforce on their input, including the
 * exact text of each refusal. Most checks pass a call to refusal(), which turns the exception into
 * its message, and then read the record again to see that a refused call changed nothing. BigWig
 * files that cannot be opened raise a different exception type and are checked directly.
 */
#include <gtest/gtest.h>

#include "heat_map.h"
#include "loop.h"
#include "track.h"

namespace {

// Catches only std::invalid_argument. Any other exception leaves the helper and fails the running
// test.
std::string refusal(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::invalid_argument& error) {
        return error.what();
    }
    return "";
}

TEST(HeatMapTest, ValuesAreSetOnceUntilCleared) {
    HeatMap map;
    EXPECT_TRUE(map.is_empty());
    numeric::Matrix big = numeric::Matrix::Constant(2, 2, 1.0);
    map.set_big(big);
    EXPECT_EQ(refusal([&] { map.set_big(big); }), "The heat map is not empty.");

    // Setting an empty list leaves the ticks unset, so the next call is accepted and not refused.
    map.set_x_ticks({});
    EXPECT_TRUE(map.get_x_ticks().empty());
    map.set_x_ticks({0.5, 1.5});
    map.set_y_ticks({1});
    map.set_x_label({"a"});
    map.set_y_label({"b"});
    EXPECT_EQ(refusal([&] { map.set_x_ticks({2}); }), "The x ticks is not empty.");
    EXPECT_EQ(refusal([&] { map.set_y_ticks({2}); }), "The y ticks is not empty.");
    EXPECT_EQ(refusal([&] { map.set_x_label({"c"}); }), "The x label is not empty.");
    EXPECT_EQ(refusal([&] { map.set_y_label({"c"}); }), "The y label is not empty.");
    // The refused call with 2 left the first values in place.
    EXPECT_EQ(map.get_x_ticks(), (std::vector<double>{0.5, 1.5}));

    // Clears the y ticks along with the y label, but leaves the x side alone.
    map.clear_y_label();
    EXPECT_TRUE(map.get_y_ticks().empty() && map.get_y_label().empty());
    EXPECT_FALSE(map.get_x_ticks().empty());
    map.clear();
    EXPECT_TRUE(map.is_empty() && map.get_x_ticks().empty() && map.get_x_label().empty());
    // After clear() the matrix may be set again.
    map.set_big(big);
    EXPECT_FALSE(map.is_empty());
}

TEST(HeatMapTest, MatrixComesBackAsACopy) {
    HeatMap map;
    map.set_big(numeric::Matrix::Zero(2, 2));
    numeric::Matrix copy = *map.get_big();
    copy(0, 0) = 7;
    EXPECT_EQ((*map.get_big())(0, 0), 0);
}

TEST(LoopTest, RefusalsInOrderAndIntraFlag) {
    struct Case {
        double x, y;
        std::int64_t res;
        const char* message;
    };
    // The first case breaks two rules, a negative x and a zero resolution, and the coordinate
    // message must win. Zero coordinates are valid, so the last two cases reach the resolution
    // checks.
    for (const Case& c : {Case{-1, 5, 0, "The coordinates are below zero."},
                          Case{5, -0.5, 100, "The coordinates are below zero."},
                          Case{0, 0, 0, "The resolution equals to zero."},
                          Case{0, 0, -5, "The resolution is below zero."}}) {
        EXPECT_EQ(refusal([&] { Loop(c.x, c.y, "chr1", "chr1", c.res); }), c.message);
    }
    EXPECT_FALSE(Loop(0, 0, "chr1", "chr2", 10000).is_intra());
    const Loop loop(100, 200, "chr3", "chr3", 5000);
    EXPECT_TRUE(loop.is_intra());
    EXPECT_EQ(loop.get_res(), 5000);
}

TEST(TrackTest, OwnsItsBigWigAndGuardsItsRange) {
    // The folder macro is joined to the file name by literal concatenation, so the build must
    // define it as a quoted string.
    Track track(open_bigwig(CORVEX_TEST_DATA_DIR "/bigwig/test.bw"), "test.bw", "Blue", "Mean", 0, 5, 10);
    ASSERT_NE(track.get_bigwig(), nullptr);
    EXPECT_GT(track.get_bigwig()->cl->nKeys, 0u);
    // Zero is the lowest accepted minimum; -0.01 is already refused.
    track.set_track_min(0);
    EXPECT_EQ(refusal([&] { track.set_track_min(-0.01); }), "the track min is below zero");
    EXPECT_EQ(refusal([&] { track.set_track_max(-1); }), "the track max is below zero");
    // Both refused calls left the limits at 0 and 5.
    EXPECT_EQ(track.get_track_min(), 0);
    EXPECT_EQ(track.get_track_max(), 5);
    EXPECT_THROW(open_bigwig(CORVEX_TEST_DATA_DIR "/bigwig/missing.bw"), std::runtime_error);
    // An existing file that is not a bigWig is refused with the same exception type as a missing
    // one.
    EXPECT_THROW(open_bigwig(CORVEX_SOURCE_DIR "/README.md"), std::runtime_error);
}

}  // namespace
