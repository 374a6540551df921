/*
 * Turns the text of the region fields into base pairs and checks the two bounds against each other
 * and the chromosome. A caller passes each field through read_bound, then hands the pair to
 * check_region, where an unset bound stays unset. Both report by throwing InputError, so nothing
 * is returned for a bad field.
 */
#include "cntlrs/region_input.h"

#include <charconv>

std::optional<std::int64_t> parse_whole_number(const std::string& text, bool trim) {
    std::size_t first = 0, last = text.size();
    if (trim) {
        const char* blanks = " \t\r\n\v\f";
        first = text.find_first_not_of(blanks);
        if (first == std::string::npos) return std::nullopt;
        last = text.find_last_not_of(blanks) + 1;
    }
    // from_chars takes a minus sign but no plus, so a leading plus is stepped over here.
    if (first < last && text[first] == '+') ++first;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data() + first, text.data() + last, value);
    // from_chars stops at the first character it cannot use: "12kb" parses as 12 but ends early,
    // and is refused.
    if (error != std::errc() || end != text.data() + last || first == last) return std::nullopt;
    return value;
}

std::optional<std::int64_t> read_bound(const QString& text) {
    // Only a truly empty field counts as unset; a field of blanks goes on to the parser and is
    // refused.
    if (text.isEmpty()) return std::nullopt;
    const std::optional<std::int64_t> value = parse_whole_number(text.toStdString(), true);
    if (!value || *value < 0) {
        throw InputError("\"" + text.toStdString() + "\" is not a position: type a whole number of base pairs.");
    }
    return value;
}

void check_region(std::optional<std::int64_t> start, std::optional<std::int64_t> end, std::int64_t length,
                  const std::string& chrom) {
    // An unset start is checked as 0. With a length of 1000, start 999 passes and start 1000 is
    // refused.
    const std::int64_t first = start.value_or(0);
    if (first >= length) {
        throw InputError("The region starts at " + std::to_string(first) + ", beyond the end of " + chrom + " (" +
                         std::to_string(length) + " bp).");
    }
    if (end && first >= *end) {
        throw InputError("The region start " + std::to_string(first) + " is not before its end " +
                         std::to_string(*end) + ".");
    }
}
