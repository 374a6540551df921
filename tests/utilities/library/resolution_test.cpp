/*
 * Checks the conversions between bin sizes and their names, such as 250000 and 250kb, and two
 * values derived from the bin size: the bins per megabase and a drawing offset.
 */
#include "utilities/library/resolution.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

TEST(ResolutionTest, NamesAndBinSizes) {
    struct Case {
        const char* name;
        std::int64_t res;
    };
    for (const Case& c : {Case{"1mb", 1000000}, Case{"2.5mb", 2500000}, Case{"250kb", 250000},
                          Case{"5kb", 5000}, Case{"2mb", 2000000}}) {
        EXPECT_EQ(library::get_res_num(c.name), c.res) << c.name;
        EXPECT_EQ(library::get_res_name(c.res), c.name) << c.res;
    }
    // 1.25 is exactly halfway and goes to the even digit, giving 1.2. The name then reads back as
    // 1200000, so rounded names do not round-trip.
    EXPECT_EQ(library::get_res_name(1250000), "1.2mb");
    EXPECT_EQ(library::get_res_num("1.2mb"), 1200000);
    // Only a whole number of megabases loses its decimal: 1020000 keeps 1.0mb, while 1000000 is
    // 1mb.
    EXPECT_EQ(library::get_res_name(1020000), "1.0mb");
    EXPECT_EQ(library::get_res_name(500), "0kb");
    EXPECT_EQ(library::get_res_name(2500), "2kb");
    EXPECT_EQ(library::DEFAULT_RES_LABELS().size(), 11u);
    EXPECT_THROW(library::get_res_num("tenkb"), std::invalid_argument);
    // Numbers that overflow a bin size or cannot be one are refused the same way.
    for (const char* name : {"99999999999999mb", "1.e300mb", "123456789012345678901kb", "1e999.5mb"})
        EXPECT_THROW(library::get_res_num(name), std::invalid_argument) << name;
}

// Names of a sweep of bin sizes against Python's round(size / 1e6, 1) (tests/data/resolution/make_res_names.py).
TEST(ResolutionTest, MegabaseNamesRoundTheStoredValueLikePython) {
    std::ifstream in(CORVEX_TEST_DATA_DIR "/resolution/res_names.txt");
    ASSERT_TRUE(in) << "missing res_names.txt";
    std::int64_t res = 0;
    std::string name;
    int checked = 0;
    while (in >> res >> name) {
        EXPECT_EQ(library::get_res_name(res), name) << res;
        ++checked;
    }
    // The read loop also ends at a malformed line, so the count proves that the whole table was
    // compared.
    EXPECT_EQ(checked, 3801);
}

TEST(ResolutionTest, BinsPerMegabaseAndDrawingOffsets) {
    EXPECT_DOUBLE_EQ(library::get_times(2500000), 0.4);
    EXPECT_DOUBLE_EQ(library::get_times(10000), 100);
    EXPECT_DOUBLE_EQ(library::get_times(5000), 200);
    struct Case {
        std::int64_t res;
        double offset;
    };
    // The steps at 1000000, 500000, 25000 and 10000 include the bound itself: 500000 gives 0.533
    // and 499999 gives 0.495.
    for (const Case& c : {Case{1000000, 0.642}, Case{999999, 0.533}, Case{500000, 0.533}, Case{499999, 0.495},
                          Case{100000, 0.495}, Case{50000, 0.482}, Case{25000, 0.451}, Case{24999, 0.394},
                          Case{10000, 0.394}, Case{9999, 0.244}}) {
        EXPECT_DOUBLE_EQ(library::get_error(c.res), c.offset) << c.res;
    }
}

}  // namespace
