/*
 * Turns the text fields of one source line into checked values. Each check reports through the
 * reader it is given, so the error carries the number of the line read last; fields must therefore
 * be checked before the reader moves on.
 */
#include "platform/annotation/field_parsing.h"

#include <charconv>
#include <limits>

#include "platform/annotation/contig_name.h"

namespace annotation {

// The views point into the caller's line and are valid only while it is unchanged. "a", two tabs
// and "b" give three fields, the middle one empty; an empty line gives one empty field.
std::vector<std::string_view> split_tabs(std::string_view line) {
    std::vector<std::string_view> fields;
    for (std::size_t begin = 0;;) {
        const std::size_t tab = line.find('\t', begin);
        fields.push_back(
            line.substr(begin, tab == std::string_view::npos ? std::string_view::npos : tab - begin));
        if (tab == std::string_view::npos) return fields;
        begin = tab + 1;
    }
}

std::string parse_identifier(std::string_view text, std::string_view what, const LineReader& where) {
    if (text.empty()) where.fail("the " + std::string(what) + " is empty");
    return std::string(text);
}

std::int64_t parse_position(std::string_view text, std::string_view what, const LineReader& where) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops quietly at the first character that is no digit, so "12x" yields 12 and
    // only the end check rejects it. Empty text sets the error, and 0 or 2147483648 fails the
    // range.
    if (error != std::errc() || end != text.data() + text.size() || value < 1 ||
        value > std::numeric_limits<std::int32_t>::max()) {
        where.fail("the " + std::string(what) + " \"" + std::string(text) + "\" is not a position");
    }
    return value;
}

Span parse_span(std::string_view start, std::string_view end, const LineReader& where) {
    // Braces evaluate left to right, so a bad start is reported before a bad end.
    const Span span{parse_position(start, "start", where), parse_position(end, "end", where)};
    if (span.start > span.end) where.fail("the start lies after the end");
    return span;
}

std::string parse_contig(std::string_view text, const LineReader& where) {
    std::string contig = canonical_contig(text);
    if (contig.empty()) where.fail("the contig name is empty");
    return contig;
}

std::string parse_strand(std::string_view text, const LineReader& where) {
    if (text == "+" || text == "1") return "+";
    if (text == "-" || text == "-1") return "-";
    where.fail("the strand \"" + std::string(text) + "\" is neither + nor -");
}

}  // namespace annotation
