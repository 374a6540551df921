#pragma once
// A tab-separated table with a header line, read row by row; columns are found by their header names.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/annotation/line_reader.h"

namespace annotation {

class TsvTable {
  public:
    // Fails when the header lacks one of `columns`.
    TsvTable(const std::filesystem::path& path, const std::vector<std::string_view>& columns);

    // Moves to the next non-blank row; fails on a row whose field count differs from the header's.
    bool next();

    // Field of the current row; `column` indexes the names given to the constructor.
    std::string_view operator[](std::size_t column) const { return fields_[indexes_[column]]; }
    const LineReader& reader() const { return reader_; }

  private:
    LineReader reader_;
    std::string line_;
    std::vector<std::string_view> fields_;
    std::size_t width_ = 0;
    std::vector<std::size_t> indexes_;
};

}  // namespace annotation
