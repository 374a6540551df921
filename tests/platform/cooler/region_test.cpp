/*
 * Checks that a region's text is split into a chromosome name and optional start and end
 * positions, by parsing each sample and comparing all three parts.
 */
#include "platform/cooler/region.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(Region, ReadsTheFormsCoolersOwnToolsAccept) {
    struct Case {
        const char* text;
        const char* chrom;
        std::optional<std::int64_t> start, end;
    };
    // A bound left out stays nullopt instead of becoming 0 or the chromosome's length. Commas are
    // dropped wherever they stand, so 1,5,00 is 1500, and 2.25mb is 2250000.
    const Case cases[] = {
        {"chr1", "chr1", std::nullopt, std::nullopt},
        {"  1_random ", "1_random", std::nullopt, std::nullopt},
        {"chr5:10,100,000-30,000,000", "chr5", 10100000, 30000000},
        {"chr5:100-100", "chr5", 100, 100},
        {"chrX: 5 - 7 ", "chrX", 5, 7},
        {"chrX:500k-", "chrX", 500000, std::nullopt},
        {"chrX:1.5M-2.25mb", "chrX", 1500000, 2250000},
        {"chrX:1Kb-1g", "chrX", 1000, 1000000000},
        {"chrX:1,5,00-2000", "chrX", 1500, 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const cooler::RegionText region = cooler::parse_region(c.text);
        EXPECT_EQ(region.chrom, c.chrom);
        EXPECT_EQ(region.start, c.start);
        EXPECT_EQ(region.end, c.end);
    }
}

}  // namespace
