/*
 * Checks that library::Region turns chromosome and bound texts into a whole genome, a whole
 * chromosome or a span, and back into texts.
 */
#include "utilities/library/region.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using library::Region;

TEST(Region, TextsOfTheWindowsReadAsTheThreeForms) {
    const Region genome = Region::from_texts("ALL", "all", "all");
    EXPECT_TRUE(genome.is_whole_genome());
    EXPECT_FALSE(genome.is_whole_chromosome());
    EXPECT_EQ(genome, Region::whole_genome());

    // Either bound "all" shows the whole chromosome.
    for (const auto& [start, end] :
         {std::pair{"all", "all"}, std::pair{"0", "all"}, std::pair{"all", "500"}}) {
        // One "all" is enough to discard the other bound: "0" and "500" do not survive in the
        // texts read back.
        const Region chrom = Region::from_texts("chr2", start, end);
        EXPECT_TRUE(chrom.is_whole_chromosome());
        EXPECT_EQ(chrom.fetch_text(), "chr2");
        EXPECT_EQ(chrom.start_text(), "all");
        EXPECT_EQ(chrom.end_text(), "all");
    }

    const Region span = Region::from_texts("chr2", "1000", "25000");
    ASSERT_TRUE(span.bounds());
    EXPECT_EQ(*span.bounds(), (library::Span{1000, 25000}));
    EXPECT_EQ(span.fetch_text(), "chr2:1000-25000");
    EXPECT_EQ(span.start_text(), "1000");
    EXPECT_EQ(span, Region::span("chr2", 1000, 25000));
}

TEST(Region, BoundsThatAreNotPositionsAreRefused) {
    // "12kb" and "1e6" start with digits, so a parser that stops at the first other character
    // would take them as 12 and 1; the whole text has to be a number.
    for (const char* bad : {"", "12kb", "1e6", "abc"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(Region::from_texts("chr1", bad, "2000"), std::invalid_argument);
    }
}

}  // namespace
