/*
 * Checks how name lists and the gene list are read from disk and how the application's paths
 * follow the home folder.
 */
#include "utilities/library/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

TEST(SettingsTest, NameListsDropTheLastCharacterOfEachLine) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "corvex_names_test";
    // The temporary stream closes at the end of the statement, so the text is on disk before it is
    // read.
    std::ofstream(path, std::ios::binary) << "B\na\nA\n";
    EXPECT_EQ(library::read_name_lines(path.string()), (std::vector<std::string>{"B", "a", "A"}));
    std::ofstream(path, std::ios::binary) << "TP53\nMYC";
    // The last character goes whether or not it is a newline, so an unterminated MYC becomes MY.
    EXPECT_EQ(library::read_name_lines(path.string()), (std::vector<std::string>{"TP53", "MY"}));
    std::filesystem::remove(path);
    EXPECT_THROW(library::read_name_lines(path.string()), std::runtime_error);
}

TEST(SettingsTest, GeneListIsSortedByCharacterCodes) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "corvex_app" / "resources";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "tiny_gene_list", std::ios::binary) << "B\na\nA\n";
    library::set_application_dir(dir.parent_path().string());
    // The list has to come from the application folder set above, which a resources folder in
    // DEFAULT_DIR() would spoil.
    if (std::filesystem::exists(library::DEFAULT_DIR() + "/resources")) GTEST_SKIP() << "working dir has resources";
    library::read_gene_list("tiny_gene_list");
    EXPECT_EQ(library::GENE_LIST, (std::vector<std::string>{"A", "B", "a"}));
    std::filesystem::remove_all(dir.parent_path());
}

TEST(SettingsTest, HomeFolderFollowsHome) {
    const std::string saved = std::getenv("HOME");
    // The paths are asked for after this change, so they cannot be fixed at program start.
    setenv("HOME", "/tmp/someone", 1);
    EXPECT_EQ(library::HOME_DIR(), "/tmp/someone/Corvex Explorer");
    EXPECT_EQ(library::MODEL_FOLDER(), "/tmp/someone/Corvex Explorer/models");
    EXPECT_EQ(library::GENE_DATABASE_FILE_NAME(), "/tmp/someone/Corvex Explorer/gene_database.zip");
    // HOME belongs to the whole process, and later tests need the old value back.
    setenv("HOME", saved.c_str(), 1);
    EXPECT_EQ(library::DEFAULT_HEATMAP_COLOR().front(), "#ffffff");
    EXPECT_EQ(library::COLOR_LIST.front(), "Blue");
}

}  // namespace
