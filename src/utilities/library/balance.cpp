/*
 * Translates a normalisation to and from its texts through one constant table. The forward
 * functions index a row by the enum value, and the reverse ones search the rows by text.
 */
#include "utilities/library/balance.h"

#include <array>
#include <stdexcept>

namespace library {

namespace {

struct Spelling {
    Balance balance;
    const char* window;
    const char* model;
    const char* column;
};

// Rows stand in the order of the enum's values, because spelling() indexes by them: Balance::Ice
// is 1 and must find the "ICE" row.
constexpr std::array<Spelling, 3> kSpellings{{
    {Balance::Raw, "Raw", "raw", ""},
    {Balance::Ice, "ICE", "ice", "weight"},
    {Balance::Cnv, "CNV", "cnv", "sweight"},
}};

const Spelling& spelling(Balance balance) { return kSpellings[static_cast<std::size_t>(balance)]; }

// The field is a member pointer, so one search serves both spellings. The match is exact: "ice" is
// a model text but no window text.
template <class Field>
Balance find(const std::string& text, Field field) {
    for (const Spelling& s : kSpellings) {
        if (text == s.*field) return s.balance;
    }
    throw std::invalid_argument("The normalisation \"" + text + "\" is not known.");
}

}  // namespace

std::string window_text(Balance balance) { return spelling(balance).window; }
std::string model_text(Balance balance) { return spelling(balance).model; }
std::string column(Balance balance) { return spelling(balance).column; }

Balance balance_of_window_text(const std::string& text) { return find(text, &Spelling::window); }
Balance balance_of_model_text(const std::string& text) { return find(text, &Spelling::model); }

std::string missing_column_message(Balance balance) { return window_text(balance) + " not found!"; }

}  // namespace library
