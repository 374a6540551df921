#pragma once
// One line of a loop list: tab-separated, the first five fields used (chromosome, start, end of the first
// anchor; chromosome and start of the second).
#include <cstdint>
#include <stdexcept>
#include <string>

struct LoopLine {
    std::string chr1;
    std::int64_t start1;
    std::int64_t end1;
    std::string chr2;
    std::int64_t start2;
};

// Throws std::invalid_argument for fewer than five fields or a field that is not a whole number.
LoopLine parse_loop_line(const std::string& line);
