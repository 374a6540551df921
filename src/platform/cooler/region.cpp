/*
 * Turns a region text into a chromosome name and optional start and end in base pairs.
 * parse_region splits at the first colon and the first hyphen after it, and parse_position reads
 * each side; whatever does not fit ends in reject, which quotes the whole text. Whether the
 * chromosome exists or the range fits it is not checked here.
 */
#include "platform/cooler/region.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>

#include "platform/cooler/error.h"

namespace cooler {

namespace {

[[noreturn]] void reject(const std::string& text, const std::string& why) {
    throw Error("The region \"" + text + "\" is not valid: " + why + ".");
}

std::string trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") + 1 - first);
}

std::string lower(std::string text) {
    // Taken as unsigned char because tolower is undefined for negative values.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// A position: digits with optional thousands commas, optionally a fraction and a unit (k, kb, m, mb, g, gb).
std::int64_t parse_position(const std::string& region, const std::string& token) {
    std::string digits;
    std::size_t i = 0;
    for (; i < token.size() && (std::isdigit(static_cast<unsigned char>(token[i])) || token[i] == ','); ++i)
        if (token[i] != ',') digits += token[i];
    // Also refuses ".5M", which has no digit before the point.
    if (digits.empty()) reject(region, "a position is missing");
    std::string fraction;
    if (i < token.size() && token[i] == '.') {
        for (++i; i < token.size() && std::isdigit(static_cast<unsigned char>(token[i])); ++i)
            fraction += token[i];
    }
    // Everything left over counts as the unit, so "1.5 mb" fails on its inner space.
    const std::string unit = lower(token.substr(i));
    if (unit.empty()) {
        if (token.find('.') != std::string::npos) reject(region, "a position without a unit must be whole");
        // Any 18 digits fit in 64 bits, so stoll cannot overflow.
        if (digits.size() > 18) reject(region, "a position is too large");
        return std::stoll(digits);
    }
    static const std::map<std::string, double> scales{{"k", 1e3},  {"kb", 1e3}, {"m", 1e6},
                                                      {"mb", 1e6}, {"g", 1e9},  {"gb", 1e9}};
    const auto scale = scales.find(unit);
    if (scale == scales.end()) reject(region, "the unit \"" + unit + "\" is unknown");
    // from_chars reports hundreds of digits as out of range instead of throwing, whatever the C locale.
    const std::string number = digits + "." + fraction + "0";
    double mantissa = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), mantissa);
    const double value = mantissa * scale->second;
    // The limit rounds up to 2^63 as a double, so the strict comparison keeps the cast below in
    // range.
    if (error != std::errc() || !(value < static_cast<double>(std::numeric_limits<std::int64_t>::max())))
        reject(region, "a position is too large");
    // Drops any part of a base pair: "1.2345k" becomes 1234.
    return static_cast<std::int64_t>(value);
}

}  // namespace

RegionText parse_region(const std::string& text) {
    const auto colon = text.find(':');
    RegionText region{trim(text.substr(0, colon)), std::nullopt, std::nullopt};
    if (region.chrom.empty()) reject(text, "the chromosome name is empty");
    if (colon == std::string::npos) return region;
    const std::string range = text.substr(colon + 1);
    const auto hyphen = range.find('-');
    if (hyphen == std::string::npos) reject(text, "the range needs a hyphen between start and end");
    region.start = parse_position(text, trim(range.substr(0, hyphen)));
    const std::string end = trim(range.substr(hyphen + 1));
    // An empty end stays unset, meaning the chromosome end, whereas an empty start is refused.
    if (!end.empty()) region.end = parse_position(text, end);
    // Equal positions pass, as an empty range.
    if (region.end && *region.end < *region.start) reject(text, "its end lies before its start");
    return region;
}

}  // namespace cooler
