/*
 * Turns doubles into display text: round_to cuts the digits first, then decimal_text writes the
 * shortest text that reads back as the same value.
 */
#include "cntlrs/number_text.h"

#include <charconv>
#include <cmath>
#include <string>

double round_to(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return std::nearbyint(value * scale) / scale;
}

QString decimal_text(double value) {
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    std::string text(buffer, end);
    // An exponent, "inf" and "nan" all hold an 'e' or 'n' and stay as they are; a bare "3" becomes
    // "3.0".
    if (text.find_first_of(".en") == std::string::npos) text += ".0";
    return QString::fromStdString(text);
}
