/*
 * Counts how often cooler tables are opened while library::OpenedFile hands out levels, and checks
 * how it answers for levels and files that are not there.
 */
#include "utilities/library/opened_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cooler/error.h"

namespace {

std::string fixture(const std::string& name) { return CORVEX_TEST_DATA_DIR "/cooler/" + name; }

// Opening the file and each level used, once: asking again hands out the same reader.
TEST(OpenedFile, OpensTheResolutionListAndEachLevelOnce) {
    // The counter keeps running across tests, so only its difference has a meaning.
    const std::int64_t before = cooler::table_opens();
    library::OpenedFile file(fixture("gm12878.mcool"));
    EXPECT_EQ(file.resolutions(), (std::vector<std::string>{"100000", "200000", "500000", "1000000"}));
    const auto level = file.at("500000");
    EXPECT_EQ(level->binsize(), 500000);
    EXPECT_EQ(file.at("500000"), level);
    EXPECT_EQ(file.check_res("500000"), level);
    EXPECT_EQ(file.whole_genome_res(), "1000000");
    // One open for the list and one for 500000; naming the whole-genome level does not open it.
    EXPECT_EQ(cooler::table_opens() - before, 2);
}

TEST(OpenedFile, ASingleResolutionFileIsOpenedOnceAsItsOneLevel) {
    const std::int64_t before = cooler::table_opens();
    library::OpenedFile file(fixture("gm12878.2000kb.cool"));
    EXPECT_EQ(file.resolutions(), std::vector<std::string>{"2000000"});
    EXPECT_EQ(file.whole_genome_res(), "2000000");
    EXPECT_EQ(file.at("2000000")->binsize(), 2000000);
    // The reader made for the list also serves as the level, so at() adds no second open.
    EXPECT_EQ(cooler::table_opens() - before, 1);
}

TEST(OpenedFile, AMissingLevelIsNoneForCheckResAndAnErrorForAt) {
    library::OpenedFile file(fixture("gm12878.mcool"));
    // Callers of check_res have to test for null before using the level.
    EXPECT_EQ(file.check_res("250000"), nullptr);
    EXPECT_THROW(file.at("250000"), cooler::MissingGroupError);
    EXPECT_THROW(library::OpenedFile(fixture("absent.mcool")), cooler::Error);
}

}  // namespace
