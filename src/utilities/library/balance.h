#pragma once
// The normalisation of a contact map, with its one spelling in each place it appears: the window's menu and
// boxes ("Raw", "ICE", "CNV"), the model ("raw", "ice", "cnv") and the file's bins column ("", "weight",
// "sweight").
#include <string>

namespace library {

enum class Balance { Raw, Ice, Cnv };

std::string window_text(Balance balance);
std::string model_text(Balance balance);
// The bins column the balanced values are read with; empty for raw counts.
std::string column(Balance balance);

// Throw std::invalid_argument for any other text.
Balance balance_of_window_text(const std::string& text);
Balance balance_of_model_text(const std::string& text);

// The warning when the file lacks the balance's column: "ICE not found!", "CNV not found!".
std::string missing_column_message(Balance balance);

}  // namespace library
