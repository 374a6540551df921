/*
 * Maps requested column names to header positions once, then splits each row into fields that
 * operator[] reaches through those positions. The fields are views, so they hold only until the
 * next call of next() overwrites the line.
 */
#include "platform/annotation/tsv_table.h"

#include <algorithm>

#include "platform/annotation/errors.h"
#include "platform/annotation/field_parsing.h"

namespace annotation {

TsvTable::TsvTable(const std::filesystem::path& path, const std::vector<std::string_view>& columns)
    : reader_(path) {
    if (!reader_.next(line_)) throw ImportError("The annotation source " + path.string() + " is empty.");
    const std::vector<std::string_view> header = split_tabs(line_);
    width_ = header.size();
    for (std::string_view column : columns) {
        const auto found = std::find(header.begin(), header.end(), column);
        if (found == header.end()) {
            throw ImportError("The annotation source " + path.string() + " has no column " +
                              std::string(column) + ".");
        }
        // With the header "a, b, c" and the requested columns {c, a}, indexes_ becomes {2, 0}, so
        // table[0] reads the third field. A repeated header name resolves to its first occurrence.
        indexes_.push_back(static_cast<std::size_t>(found - header.begin()));
    }
}

bool TsvTable::next() {
    do {
        if (!reader_.next(line_)) return false;
    } while (line_.empty());
    fields_ = split_tabs(line_);
    if (fields_.size() != width_) {
        reader_.fail(std::to_string(fields_.size()) + " fields where the header has " +
                     std::to_string(width_));
    }
    return true;
}

}  // namespace annotation
