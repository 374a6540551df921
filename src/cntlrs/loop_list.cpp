/*
 * Splits a line at its tabs and converts the leading fields into a LoopLine, throwing when they do
 * not fit.
 */
#include "cntlrs/loop_list.h"

#include <vector>

#include "cntlrs/region_input.h"

LoopLine parse_loop_line(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1) {
        fields.push_back(line.substr(start, tab - start));
    }
    // The loop stops at the last tab, so the remaining text is added here. A line without tabs
    // gives one field, and a trailing tab gives an empty last one.
    fields.push_back(line.substr(start));
    if (fields.size() < 5) throw std::invalid_argument("A loop line has fewer than five fields.");
    const auto number = [](const std::string& field) {
        const std::optional<std::int64_t> value = parse_whole_number(field, true);
        if (!value) throw std::invalid_argument("A loop field is not a whole number.");
        return *value;
    };
    return {fields[0], number(fields[1]), number(fields[2]), fields[3], number(fields[4])};
}
