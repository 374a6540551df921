/*
 * Converts between "#RRGGBB" texts and integer components, and blends a picked colour with white
 * into a six-entry palette. The palette goes through both conversions, so a malformed pick throws
 * there too.
 */
#include "utilities/library/colors.h"

#include <cstdio>
#include <stdexcept>

namespace library {

Rgb hex_to_rgb(const std::string& color) {
    const std::size_t first = color.find_first_not_of('#');
    const std::size_t last = color.find_last_not_of('#');
    const std::string digits = first == std::string::npos ? "" : color.substr(first, last - first + 1);
    // Checking the digits first matters because std::stoi would accept a sign or leading space.
    if (digits.size() != 6 || digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
        throw std::invalid_argument("Illegal colour name " + color + ".");
    }
    Rgb rgb{};
    for (int i = 0; i < 3; ++i) rgb[i] = std::stoi(digits.substr(2 * i, 2), nullptr, 16);
    return rgb;
}

std::string rgb_to_hex(const Rgb& rgb) {
    char buffer[8];
    // The masks keep two digits per component, so seven characters and the terminator fill the
    // buffer exactly.
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", rgb[0] & 0xff, rgb[1] & 0xff, rgb[2] & 0xff);
    return buffer;
}

std::array<int, 3> get_rgb_pos(const Rgb& rgb, int largest) {
    if (rgb[0] == largest) return {0, 1, 2};
    if (rgb[1] == largest) return {1, 0, 2};
    return {2, 0, 1};
}

std::vector<std::string> derive_heatmap_palette(const std::string& picked) {
    const Rgb c = hex_to_rgb(picked);
    constexpr int kSteps = 5;
    std::vector<std::string> palette{"#ffffff"};
    for (int k = 1; k <= kSteps; ++k) {
        // For a component of 0 the first tint is (1020 + 2) / 5 = 204, and the fifth step returns
        // the pick itself.
        Rgb tint{};
        // k fifths of the way from white to the pick, rounded to the nearest whole component.
        for (int i = 0; i < 3; ++i) tint[i] = (255 * (kSteps - k) + c[i] * k + kSteps / 2) / kSteps;
        palette.push_back(rgb_to_hex(tint));
    }
    return palette;
}

}  // namespace library
