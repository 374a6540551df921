#pragma once
// Colour conversions and the heat-map palette derived from one picked colour.
#include <array>
#include <string>
#include <vector>

namespace library {

using Rgb = std::array<int, 3>;

// "#RRGGBB" (either case) → components; throws std::invalid_argument on a malformed name.
Rgb hex_to_rgb(const std::string& color);

// Components → "#RRGGBB" in upper case.
std::string rgb_to_hex(const Rgb& rgb);

// Positions (dominant, second, third) of the components; ties go to red, then green.
std::array<int, 3> get_rgb_pos(const Rgb& rgb, int largest);

// White, four tints from lightest to darkest, and the picked colour, at equal steps from white to the pick
// in every component, as the default palette runs from white to red: a map keeps its whole range of
// shades whatever colour is picked.
std::vector<std::string> derive_heatmap_palette(const std::string& picked);

}  // namespace library
