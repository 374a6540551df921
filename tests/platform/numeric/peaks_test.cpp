/*
 * Holds peak finding, prominences and widths to SciPy's reference answers, then feeds in hand-made
 * data that must be refused. The golden cases turn null options into absent ones and compare
 * indices exactly but reals within the golden tolerance. The later tests pass prominence data
 * straight to the width computation, which otherwise derives it from the signal and window length.
 */
#include "platform/numeric/peaks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "golden.h"
#include "platform/numeric/error.h"

namespace {

// A null in the table means the option was not given; calling number() on it would yield NaN and
// pass that on as a real condition.
std::optional<double> optional_number(const test_json::Value& v) {
    return v.is_null() ? std::nullopt : std::optional<double>(v.number());
}

TEST(FindPeaks, MatchesScipyOnTheGoldenTable) {
    for (const auto& c : golden::cases("find_peaks")) {
        SCOPED_TRACE(c["name"].string());
        const std::vector<double> x = c["x"].numbers();
        const numeric::PeakConditions conditions{optional_number(c["height"]),
                                                 optional_number(c["distance"])};
        if (golden::expects_error(c)) {
            EXPECT_THROW(numeric::find_peaks(x, conditions), numeric::Error);
        } else {
            EXPECT_EQ(golden::indices(c["peaks"]), numeric::find_peaks(x, conditions));
        }
    }
}

TEST(PeakProminencesAndWidths, MatchScipyOnTheGoldenTable) {
    for (const auto& c : golden::cases("peak_prominences_and_widths")) {
        SCOPED_TRACE(c["name"].string());
        const std::vector<double> x = c["x"].numbers();
        const std::vector<std::size_t> peaks = golden::indices(c["peaks"]);
        const std::optional<double> wlen = optional_number(c["wlen"]);
        const double rel_height = c["rel_height"].number();
        if (golden::expects_error(c)) {
            // Error cases go through the width call alone, so it must also refuse what is wrong
            // with the peaks or the window.
            EXPECT_THROW(numeric::peak_widths(x, peaks, rel_height, wlen), numeric::Error);
            continue;
        }
        const numeric::PeakProminences prominences = numeric::peak_prominences(x, peaks, wlen);
        golden::expect_same_reals(c["prominences"].numbers(), prominences.prominences);
        EXPECT_EQ(golden::indices(c["left_bases"]), prominences.left_bases);
        EXPECT_EQ(golden::indices(c["right_bases"]), prominences.right_bases);

        const numeric::PeakWidths widths = numeric::peak_widths(x, peaks, rel_height, wlen);
        golden::expect_same_reals(c["widths"].numbers(), widths.widths);
        golden::expect_same_reals(c["width_heights"].numbers(), widths.width_heights);
        golden::expect_same_reals(c["left_ips"].numbers(), widths.left_ips);
        golden::expect_same_reals(c["right_ips"].numbers(), widths.right_ips);
    }
}

TEST(PeakWidths, RefusesProminenceDataThatDoNotFitThePeaks) {
    const std::vector<double> x{0, 1, 3, 1, 0};
    const std::vector<std::size_t> peaks{2};
    // One peak but no prominence entries: the lengths disagree.
    EXPECT_THROW(numeric::peak_widths(x, peaks, 1.0, numeric::PeakProminences{}), numeric::Error);
    // The left base 3 lies to the right of the peak at index 2, so the bases do not enclose it.
    EXPECT_THROW(numeric::peak_widths(x, peaks, 1.0, numeric::PeakProminences{{3.0}, {3}, {4}}),
                 numeric::Error);
    // The right base 5 is one past the last index, 4, of the five samples.
    EXPECT_THROW(numeric::peak_widths(x, peaks, 1.0, numeric::PeakProminences{{3.0}, {0}, {5}}),
                 numeric::Error);
}

// A negative prominence put the contour line above a peak at the signal's edge, and the crossing search read
// past the signal; lengths beyond a 64-bit index were an undefined conversion.
TEST(PeakWidths, RefusesNegativeProminencesAndWindowsBeyondAnIndex) {
    const std::vector<double> x{3, 1, 0};
    const std::vector<std::size_t> peaks{0};
    try {
        numeric::peak_widths(x, peaks, 1.0, numeric::PeakProminences{{-2.0}, {0}, {0}});
        // Reached only when nothing was thrown. The message is compared in the handler because
        // another numeric::Error, raised for some other reason, would satisfy a plain
        // EXPECT_THROW.
        ADD_FAILURE() << "accepted";
    } catch (const numeric::Error& e) {
        EXPECT_STREQ(e.what(), "A peak prominence is negative.");
    }
    const std::vector<double> signal{0, 1, 3, 1, 0};
    const std::vector<std::size_t> middle{2};
    // 2^63 is the smallest double too large for a signed 64-bit index, so it marks the exact
    // boundary; the other two lie far beyond it.
    for (const double wlen : {HUGE_VAL, 1e300, 0x1p63}) {
        SCOPED_TRACE(wlen);
        try {
            numeric::peak_prominences(signal, middle, wlen);
            ADD_FAILURE() << "accepted";
        } catch (const numeric::Error& e) {
            EXPECT_STREQ(e.what(), "The peak window length must be below 2^63.");
        }
    }
    EXPECT_THROW(numeric::peak_prominences(signal, middle, -HUGE_VAL), numeric::Error);
    // 2^62 is still accepted and far wider than the signal, so the search runs to both ends: the
    // peak of 3 stands over minima of 0 on either side, a prominence of 3.
    EXPECT_EQ(numeric::peak_prominences(signal, middle, 0x1p62).prominences, std::vector<double>{3.0});
}

}  // namespace
