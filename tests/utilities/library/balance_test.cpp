/*
 * Checks that the three balance kinds map to their window text, model text and column name, and
 * that the two texts parse back to the same kind. The spellings differ between places, partly only
 * in case, so each parser has to match its own set exactly.
 */
#include "utilities/library/balance.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <tuple>

namespace {

using library::Balance;

TEST(Balance, EachNormalisationHasOneSpellingPerPlaceAndReadsBackFromIt) {
    for (const auto& [balance, window, model, column] :
         {std::tuple{Balance::Raw, "Raw", "raw", ""}, std::tuple{Balance::Ice, "ICE", "ice", "weight"},
          std::tuple{Balance::Cnv, "CNV", "cnv", "sweight"}}) {
        EXPECT_EQ(library::window_text(balance), window);
        EXPECT_EQ(library::model_text(balance), model);
        EXPECT_EQ(library::column(balance), column);
        EXPECT_EQ(library::balance_of_window_text(window), balance);
        EXPECT_EQ(library::balance_of_model_text(model), balance);
    }
    EXPECT_EQ(library::missing_column_message(Balance::Ice), "ICE not found!");
    EXPECT_EQ(library::missing_column_message(Balance::Cnv), "CNV not found!");
}

TEST(Balance, OtherSpellingsAreRefusedRatherThanReadAsRaw) {
    // Each input is a valid spelling somewhere else: "raw" and "ICE" swap model and window case,
    // and "weight" is a column name.
    EXPECT_THROW(library::balance_of_window_text("raw"), std::invalid_argument);
    EXPECT_THROW(library::balance_of_model_text("ICE"), std::invalid_argument);
    EXPECT_THROW(library::balance_of_model_text("weight"), std::invalid_argument);
}

}  // namespace
