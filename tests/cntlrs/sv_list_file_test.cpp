/*
 * Checks how tab-separated SV list text becomes comma-joined entries, given the chromosome lengths
 * of the open file. One test compares the entries of a valid text in full; the other puts one bad
 * line at a time between valid ones and expects a BadLine exception with the exact message. Both
 * use the same small table of lengths.
 */
#include "cntlrs/sv_list_file.h"

#include <gtest/gtest.h>

namespace {

const sv_list_file::ChromSizes sizes{{"chr3", 198'295'559}, {"chr7", 159'345'973}, {"chr12", 133'275'309}};

TEST(SvListFile, EntriesJoinTheFieldsOfEachLine) {
    // A blank line keeps its place as an empty entry, a CRLF ending leaves no carriage return, and
    // the final newline adds no entry. Positions 0 and 198295559, the full length of chr3, are
    // both accepted.
    const std::string text =
        "chr7\tchr12\t+-\t1000000\t2000000\ttranslocation\n"
        "\n"
        "chr3\tchr3\t-+\t5000000\t9000000\tduplication\r\n"
        "chr3\tchr3\t++\t0\t198295559\tinversion\n";
    EXPECT_EQ(sv_list_file::read_entries(text, sizes),
              (std::vector<std::string>{"chr7,chr12,+-,1000000,2000000,translocation", "",
                                        "chr3,chr3,-+,5000000,9000000,duplication",
                                        "chr3,chr3,++,0,198295559,inversion"}));
    EXPECT_TRUE(sv_list_file::read_entries("", sizes).empty());
}

TEST(SvListFile, ABadLineRefusesTheWholeListNamingTheLine) {
    const std::string good = "chr7\tchr12\t+-\t1000000\t2000000\ttranslocation\n";
    struct Case {
        std::string bad_line;
        std::string message;
    };
    // 133275310 is one past chr12 but still within chr7, so that case fails only if the second
    // position is checked against the second chromosome.
    const std::vector<Case> cases{
        {"chr7\tchr99\t+-\t1\t2\ttranslocation",
         "Line 2 names chromosome chr99, which the open file does not hold."},
        {"chr7\tchr12\t+-\t159345974\t2\ttranslocation",
         "Line 2 has the position 159345974, beyond the chromosome's 159345973 base pairs."},
        {"chr7\tchr12\t+-\t1000\t133275310\ttranslocation",
         "Line 2 has the position 133275310, beyond the chromosome's 133275309 base pairs."},
        {"chr7\tchr12\t+-\t1e6\t2\ttranslocation",
         "Line 2 has the position \"1e6\", which is not a whole number."},
        {"chr7\tchr12\t+-\t-5\t2\ttranslocation",
         "Line 2 has the position \"-5\", which is not a whole number."},
        {"chr7\tchr12\t+-\t\t2\ttranslocation", "Line 2 has the position \"\", which is not a whole number."},
        {"chr7\tchr12\t+x\t1\t2\ttranslocation",
         "Line 2 has the strand pair \"+x\" instead of two of + and -."},
        {"chr7\tchr12\t+-\t1\t2", "Line 2 has 5 fields instead of 6."},
        {"chr7 chr12 +- 1 2 translocation", "Line 2 has 1 fields instead of 6."},
    };
    for (const Case& c : cases) {
        try {
            sv_list_file::read_entries(good + c.bad_line + "\n" + good, sizes);
            ADD_FAILURE() << "accepted: " << c.bad_line;
        } catch (const sv_list_file::BadLine& error) {
            EXPECT_EQ(error.what(), c.message);
        }
    }
}

}  // namespace
