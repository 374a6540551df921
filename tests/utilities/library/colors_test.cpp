#include "utilities/library/colors.h"

#include <gtest/gtest.h>

namespace {

using Palette = std::vector<std::string>;

TEST(ColorsTest, ConversionsBothWays) {
    EXPECT_EQ(library::hex_to_rgb("#ffcdcd"), (library::Rgb{255, 205, 205}));
    EXPECT_EQ(library::hex_to_rgb("#FFcdCD#"), (library::Rgb{255, 205, 205}));
    EXPECT_EQ(library::rgb_to_hex({255, 205, 205}), "#FFCDCD");
    EXPECT_EQ(library::rgb_to_hex({0, 9, 255}), "#0009FF");
    EXPECT_EQ(library::rgb_to_hex({0, 0, 0}), "#000000");
    for (const char* bad : {"#fff", "#gg0000", "", "#1234567"}) {
        EXPECT_THROW(library::hex_to_rgb(bad), std::invalid_argument) << bad;
    }
}

TEST(ColorsTest, DominantComponentTiesGoToRedThenGreen) {
    EXPECT_EQ(library::get_rgb_pos({100, 100, 50}, 100), (std::array<int, 3>{0, 1, 2}));
    EXPECT_EQ(library::get_rgb_pos({10, 200, 200}, 200), (std::array<int, 3>{1, 0, 2}));
    EXPECT_EQ(library::get_rgb_pos({10, 20, 200}, 200), (std::array<int, 3>{2, 0, 1}));
}

TEST(ColorsTest, PaletteDerivation) {
    struct Case {
        const char* picked;
        Palette palette;
    };
    const Case cases[] = {
        {"#FF8040", {"#ffffff", "#FFFEC0", "#FFE0A0", "#FFC080", "#FFA060", "#FF8040"}},
        {"#C86432", {"#ffffff", "#C8C796", "#C8AF7D", "#C89664", "#C87D4B", "#C86432"}},
        {"#ff0000", {"#ffffff", "#FF0000", "#FF0000", "#FF0000", "#FF0000", "#FF0000"}},
        {"#0AC80A", {"#ffffff", "#12C812", "#10C810", "#0EC80E", "#0CC80C", "#0AC80A"}},
        // A pure-black pick has no lighter tint below its largest component: white then five blacks.
        {"#000000", {"#ffffff", "#000000", "#000000", "#000000", "#000000", "#000000"}},
    };
    for (const Case& c : cases) EXPECT_EQ(library::derive_heatmap_palette(c.picked), c.palette) << c.picked;
}

}  // namespace
