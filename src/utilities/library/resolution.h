#pragma once
// The resolution ladder: names such as "10kb" ↔ bin sizes, and the numbers that place base pairs on
// a figure axis whose unit is one bin.
#include <cstdint>
#include <string>
#include <vector>

namespace library {

// The resolution names offered before any file is opened.
const std::vector<std::string>& DEFAULT_RES_LABELS();

std::int64_t get_res_num(const std::string& res_name);
std::string get_res_name(std::int64_t res);

// An axis label in megabases rounded to two decimals (printf rounding of the exact binary value, ties to
// even, as Python's round), without trailing zeros: "0Mb", "12.5Mb", "248.96Mb".
std::string megabase_label(double megabases);

// Bins per megabase.
double get_times(std::int64_t res);

// Drawing offset in bins, by resolution band.
double get_error(std::int64_t res);

}  // namespace library
