#pragma once
// Reading the region fields a user types: whole numbers of base pairs, a start before its end, inside the
// chromosome. A refused field leaves the figure as it is; the message says why.
#include <QString>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

// A mistake in what the user typed, as opposed to a failure of the program.
class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The integer the text spells (an optional sign, decimal digits), white space around it allowed when
// `trim`; nothing otherwise.
std::optional<std::int64_t> parse_whole_number(const std::string& text, bool trim);

// A region field: nothing for an empty field, else its base pairs. Throws InputError for anything else.
std::optional<std::int64_t> read_bound(const QString& text);

// Refuses a start after its end, or a start at or past the end of a chromosome of `length` bp (an end past
// it is cut to the chromosome). Unset bounds are the chromosome's start and end.
void check_region(std::optional<std::int64_t> start, std::optional<std::int64_t> end, std::int64_t length,
                  const std::string& chrom);
