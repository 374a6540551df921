#pragma once
// Field checks shared by the importers; a bad field fails the line it was read from.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/annotation/line_reader.h"

namespace annotation {

// Fields between tabs, empty ones included.
std::vector<std::string_view> split_tabs(std::string_view line);

// A non-empty identifier; `what` names the field.
std::string parse_identifier(std::string_view text, std::string_view what, const LineReader& where);

// A 1-based position that the locus index can hold (up to 2^31 - 1); `what` names the field.
std::int64_t parse_position(std::string_view text, std::string_view what, const LineReader& where);

// Both ends are positions and start <= end.
struct Span {
    std::int64_t start;
    std::int64_t end;
};
Span parse_span(std::string_view start, std::string_view end, const LineReader& where);

// A non-empty contig name in the store's spelling (see canonical_contig).
std::string parse_contig(std::string_view text, const LineReader& where);

// "+" or "-"; Ensembl's tables write "1" and "-1".
std::string parse_strand(std::string_view text, const LineReader& where);

}  // namespace annotation
