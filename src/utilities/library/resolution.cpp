#include "utilities/library/resolution.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace library {
namespace {

// Numbers beyond this are no resolution; refusing them keeps the products with a unit far from overflow.
constexpr double kLargestNumber = 1e9;

[[noreturn]] void refuse(const std::string& res_name) {
    throw std::invalid_argument("Illegal resolution name: " + res_name);
}

std::int64_t parse_integer(const std::string& text, const std::string& res_name) {
    std::size_t used = 0;
    long long value = 0;
    try {
        value = std::stoll(text, &used);
    } catch (const std::out_of_range&) {
        refuse(res_name);
    }
    if (used != text.size() || std::abs(static_cast<double>(value)) > kLargestNumber) refuse(res_name);
    return value;
}

double parse_decimal(const std::string& text, const std::string& res_name) {
    std::size_t used = 0;
    double value = 0;
    try {
        value = std::stod(text, &used);
    } catch (const std::out_of_range&) {
        refuse(res_name);
    }
    if (used != text.size() || !(std::abs(value) <= kLargestNumber)) refuse(res_name);
    return value;
}

// The value rounded to the nearest tenth, keeping ".0" for whole values. printf rounds the exact binary
// value, so a tie is only a value that is exactly one, and it goes to even: 1.05 (stored
// as 1.0500000000000000444) gives 1.1, as a correctly rounding decimal conversion does.
std::string one_decimal_text(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", value);
    return buffer;
}

}  // namespace

const std::vector<std::string>& DEFAULT_RES_LABELS() {
    static const std::vector<std::string> labels{"1kb",  "2kb",   "5kb",   "10kb",  "20kb", "40kb",
                                                 "50kb", "100kb", "250kb", "500kb", "1mb"};
    return labels;
}

std::int64_t get_res_num(const std::string& res_name) {
    if (res_name.size() < 3) refuse(res_name);
    const std::string number = res_name.substr(0, res_name.size() - 2);
    if (res_name.find("mb") != std::string::npos) {
        if (number.find('.') != std::string::npos)
            return static_cast<std::int64_t>(parse_decimal(number, res_name) * 1000000.0);
        return parse_integer(number, res_name) * 1000000;
    }
    return parse_integer(number, res_name) * 1000;
}

std::string get_res_name(std::int64_t res) {
    if (res >= 1000000) {
        if (res % 1000000 == 0) return std::to_string(res / 1000000) + "mb";
        return one_decimal_text(static_cast<double>(res) / 1000000.0) + "mb";
    }
    return std::to_string(res / 1000) + "kb";
}

std::string megabase_label(double megabases) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", megabases);
    std::string label(text);
    label.erase(label.find_last_not_of('0') + 1);
    if (label.back() == '.') label.pop_back();
    if (label == "-0") label = "0";
    return label + "Mb";
}

double get_times(std::int64_t res) {
    if (res > 1000000) return 1.0 / (static_cast<double>(res) / 1000000.0);
    return std::max(1000000.0 / static_cast<double>(res), 1.0);
}

double get_error(std::int64_t res) {
    if (res >= 1000000) return 0.642;
    if (res >= 500000) return 0.533;
    if (res >= 100000) return 0.495;
    if (res >= 50000) return 0.482;
    if (res >= 25000) return 0.451;
    if (res >= 10000) return 0.394;
    return 0.244;
}

}  // namespace library
