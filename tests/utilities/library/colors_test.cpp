/*
 * Checks colour conversion between hex text and RGB, the ordering of components by dominance, and
 * the six-step heatmap palette derived from one picked colour. Hex input is read in either case,
 * while converted colours come out in upper case, which matters because the palettes are compared
 * as text.
 */
#include "utilities/library/colors.h"

#include <gtest/gtest.h>

namespace {

using Palette = std::vector<std::string>;

TEST(ColorsTest, ConversionsBothWays) {
    EXPECT_EQ(library::hex_to_rgb("#ffcdcd"), (library::Rgb{255, 205, 205}));
    EXPECT_EQ(library::hex_to_rgb("#FFcdCD#"), (library::Rgb{255, 205, 205}));
    EXPECT_EQ(library::rgb_to_hex({255, 205, 205}), "#FFCDCD");
    // Components below 16 need a leading zero, or the text would be shorter than six digits.
    EXPECT_EQ(library::rgb_to_hex({0, 9, 255}), "#0009FF");
    EXPECT_EQ(library::rgb_to_hex({0, 0, 0}), "#000000");
    for (const char* bad : {"#fff", "#gg0000", "", "#1234567"}) {
        EXPECT_THROW(library::hex_to_rgb(bad), std::invalid_argument) << bad;
    }
}

TEST(ColorsTest, DominantComponentTiesGoToRedThenGreen) {
    // The second argument is the largest component. The result holds its index first, then the
    // other two indices in ascending order.
    EXPECT_EQ(library::get_rgb_pos({100, 100, 50}, 100), (std::array<int, 3>{0, 1, 2}));
    EXPECT_EQ(library::get_rgb_pos({10, 200, 200}, 200), (std::array<int, 3>{1, 0, 2}));
    EXPECT_EQ(library::get_rgb_pos({10, 20, 200}, 200), (std::array<int, 3>{2, 0, 1}));
}

// Each tint lies k fifths of the way from white to the pick, as the default palette runs from white to red.
TEST(ColorsTest, PaletteDerivation) {
    struct Case {
        const char* picked;
        Palette palette;
    };
    // For "#FF8040" the first tint has green 255 - 127 / 5 = 229.6, rounded to 230 (E6), and blue
    // 255 - 191 / 5 = 216.8, rounded to 217 (D9).
    const Case cases[] = {
        {"#FF8040", {"#ffffff", "#FFE6D9", "#FFCCB3", "#FFB38C", "#FF9966", "#FF8040"}},
        {"#c86432", {"#ffffff", "#F4E0D6", "#E9C1AD", "#DEA284", "#D3835B", "#C86432"}},
        {"#ff0000", {"#ffffff", "#FFCCCC", "#FF9999", "#FF6666", "#FF3333", "#FF0000"}},
        {"#0AC80A", {"#ffffff", "#CEF4CE", "#9DE99D", "#6CDE6C", "#3BD33B", "#0AC80A"}},
        {"#000000", {"#ffffff", "#CCCCCC", "#999999", "#666666", "#333333", "#000000"}},
    };
    for (const Case& c : cases) EXPECT_EQ(library::derive_heatmap_palette(c.picked), c.palette) << c.picked;
}

}  // namespace
