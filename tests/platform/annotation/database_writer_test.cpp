/*
 * Checks that write_gene_database either installs a complete database or leaves the target folder
 * as it was. One test makes a write fail over an installed database and then queries the old one;
 * the other passes arguments that must be refused and looks for leftovers.
 */
#include "platform/annotation/database_writer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "annotation_test_support.h"
#include "platform/annotation/errors.h"
#include "platform/annotation/gene_database.h"
#include "platform/annotation/gene_table_import.h"

namespace {

using annotation_test::TempFolder;
using ::testing::ElementsAre;

// The order of a directory listing is unspecified, so an exact comparison is reliable only for a
// folder with at most one file.
std::vector<std::filesystem::path> files_in(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path());
    return files;
}

TEST(DatabaseWriter, AFailureWhileWritingLeavesTheEarlierDatabaseAndNoPartialFile) {
    TempFolder home;
    const auto folder = home.path() / "gene_database";
    const auto installed = annotation::write_gene_database(
        annotation::read_gene_table(annotation_test::data_dir() / "shared_names.tsv"), 97, "human", folder);

    annotation::AnnotationSet broken("test");
    // A valid gene comes first, so that the set is not empty and the refusal concerns the second
    // gene alone.
    broken.add_gene({"G1", "ALPHA", "7", 100, 200, "+"});
    broken.add_gene({"G2", "BETA", "7", 300, 400, ""});  // the store refuses a gene without strand
    EXPECT_THROW(annotation::write_gene_database(broken, 97, "human", folder), annotation::Error);

    EXPECT_THAT(files_in(folder), ElementsAre(installed));
    annotation::GeneDatabase::set_home(home.path().string());
    // SOLO occurs in the installed table but not in the broken set, so finding it shows that the
    // earlier contents still answer.
    EXPECT_EQ(annotation::GeneDatabase(97, "human").genes_by_name("SOLO").size(), 1u);
}

TEST(DatabaseWriter, RefusesABadTargetOrAnEmptySource) {
    annotation::AnnotationSet genes("test");
    genes.add_gene({"G1", "ALPHA", "7", 100, 200, "+"});
    const annotation::AnnotationSet empty("empty");
    const struct {
        // Held by reference, so both sets must outlive the array.
        const annotation::AnnotationSet& set;
        int release;
        std::string species;
    } cases[] = {
        {genes, 0, "human"}, {genes, 97, "Human"}, {genes, 97, "../human"},
        {genes, 97, ""},     {empty, 97, "human"},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        EXPECT_THROW(annotation::write_gene_database(c.set, c.release, c.species, folder.path()),
                     annotation::ImportError)
            << c.release << " " << c.species;
        // The folder is shared by the cases, so a file left by one refusal is caught before the
        // next case runs.
        EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
    }
}

}  // namespace
