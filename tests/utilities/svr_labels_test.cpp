/*
 * Runs megabase_label over a table of positions and resolutions and compares the whole text, so
 * rounding, trailing zeros and the suffix are checked together.
 */
#include "utilities/svr_labels.h"

#include <gtest/gtest.h>

namespace {

TEST(SvrLabels, PositionsAreWrittenInMegabasesRoundedToTwoDecimals) {
    // Trailing zeros go: 12300000 is 12.30 at two decimals and must read 12.3Mb.
    for (const auto& [position, res, text] : {std::tuple{12345678, 10000, "12.35Mb"}, std::tuple{5000000, 10000, "5Mb"},
                                              std::tuple{12300000, 10000, "12.3Mb"}, std::tuple{0, 100000, "0Mb"},
                                              std::tuple{48129895, 100000, "48.13Mb"},
                                              // 0.125 is exact in binary: the tie goes to the even digit.
                                              std::tuple{125000, 5000, "0.12Mb"}, std::tuple{2000000, 2000000, "2Mb"}}) {
        EXPECT_EQ(text, megabase_label(position, res)) << position;
    }
}

}  // namespace
