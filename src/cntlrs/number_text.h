#pragma once
// How the windows write numbers: rounding half to even, and the shortest decimal form with at least one
// digit after the point (3.0, 12.3457).
#include <QString>
#include <string>

double round_to(double value, int decimals);
QString decimal_text(double value);

// A text of the program as the window shows it.
inline QString qt(const std::string& text) { return QString::fromStdString(text); }
