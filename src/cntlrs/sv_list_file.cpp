/*
 * Parses the list text line by line into comma-joined entries, checking each line before its entry
 * is built. read_entries cuts the text into lines, and read_entry cuts a line into fields, trims
 * them and checks names, strands and positions in that order. The first bad line throws through
 * refuse, so the caller gets either the whole list or none of it. The fields are views into the
 * caller's text and are copied only when an entry is joined.
 */
#include "cntlrs/sv_list_file.h"

#include <charconv>
#include <system_error>

namespace sv_list_file {
namespace {

constexpr std::size_t field_count = 6;

// Gives one more field than there are separators, so "a\t\tb" yields three with an empty middle
// one, and an empty text yields a single empty field.
std::vector<std::string_view> split(std::string_view line, char separator) {
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t end = line.find(separator, start);
        // At the last field end is npos, and substr cuts the oversized length to what is left.
        fields.push_back(line.substr(start, end - start));
        if (end == std::string_view::npos) return fields;
        start = end + 1;
    }
}

// A line as written on some systems keeps its carriage return; commas would split the entry again.
std::string_view trim(std::string_view field) {
    const std::string_view strip = ",\r\n";
    const std::size_t first = field.find_first_not_of(strip);
    if (first == std::string_view::npos) return {};
    return field.substr(first, field.find_last_not_of(strip) - first + 1);
}

// Being noreturn matters to the callers: chromosome_size dereferences its iterator straight after
// the check.
[[noreturn]] void refuse(std::size_t line_number, const std::string& why) {
    throw BadLine("Line " + std::to_string(line_number) + " " + why + ".");
}

std::int64_t chromosome_size(std::string_view name, const ChromSizes& sizes, std::size_t line_number) {
    // The map's transparent comparison lets a string_view be looked up without building a string.
    const auto found = sizes.find(name);
    if (found == sizes.end())
        refuse(line_number, "names chromosome " + std::string(name) + ", which the open file does not hold");
    return found->second;
}

void check_position(std::string_view text, std::int64_t size, std::size_t line_number) {
    std::int64_t position = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), position);
    // from_chars stops at the first character that is not a digit, so "1e6" and "12.5" parse in
    // part and are refused by the end check.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || position < 0)
        refuse(line_number, "has the position \"" + std::string(text) + "\", which is not a whole number");
    // A position equal to the chromosome's length is still accepted.
    if (position > size)
        refuse(line_number, "has the position " + std::string(text) + ", beyond the chromosome's " +
                                std::to_string(size) + " base pairs");
}

bool is_strand_pair(std::string_view text) {
    return text.size() == 2 && (text[0] == '+' || text[0] == '-') && (text[1] == '+' || text[1] == '-');
}

std::string read_entry(std::string_view line, const ChromSizes& sizes, std::size_t line_number) {
    // A line holding only commas or a carriage return counts as empty. Tabs are not stripped, so a
    // line of tabs goes on to the checks and is refused.
    if (trim(line).empty()) return {};
    const std::vector<std::string_view> raw = split(line, '\t');
    std::vector<std::string_view> fields;
    for (std::string_view field : raw) fields.push_back(trim(field));
    // This has to come before the fields are indexed below. The sixth field is counted but its
    // content is not checked.
    if (fields.size() != field_count)
        refuse(line_number, "has " + std::to_string(fields.size()) + " fields instead of 6");
    const std::int64_t size1 = chromosome_size(fields[0], sizes, line_number);
    const std::int64_t size2 = chromosome_size(fields[1], sizes, line_number);
    if (!is_strand_pair(fields[2]))
        refuse(line_number,
               "has the strand pair \"" + std::string(fields[2]) + "\" instead of two of + and -");
    check_position(fields[3], size1, line_number);
    check_position(fields[4], size2, line_number);
    std::string entry;
    for (std::string_view field : fields) {
        if (!entry.empty()) entry += ',';
        entry += field;
    }
    return entry;
}

}  // namespace

std::vector<std::string> read_entries(std::string_view text, const ChromSizes& sizes) {
    // A final newline ends the last line rather than starting another: "a\nb\n" is two lines. Just
    // one is removed, so a further blank line at the end still gives an empty entry.
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    std::vector<std::string> entries;
    if (text.empty()) return entries;
    const std::vector<std::string_view> lines = split(text, '\n');
    // Empty lines keep their place in the result, so entry i always comes from line i + 1.
    for (std::size_t i = 0; i < lines.size(); ++i) entries.push_back(read_entry(lines[i], sizes, i + 1));
    return entries;
}

}  // namespace sv_list_file
