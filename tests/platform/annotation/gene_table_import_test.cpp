/*
 * Checks that read_gene_table refuses a malformed row with a message giving its line, the file and
 * the reason. Each case joins the shared header to its own rows, writes them to one path and
 * compares the whole message.
 */
#include "platform/annotation/gene_table_import.h"

#include <gtest/gtest.h>

#include "annotation_test_support.h"
#include "platform/annotation/errors.h"

namespace {

using annotation_test::TempFolder;

const std::string kHeader = "gene_id\tgene_name\tcontig\tstart\tend\tstrand\tgene_type\n";

TEST(GeneTableImport, NamesTheLineOfABadRow) {
    const struct {
        std::string rows;
        int line;
        std::string reason;
    } cases[] = {
        {"G1\tALPHA\t7\t100\t900\t+\tncRNA\nG2\tBETA\t7\t100\t900\t?\tncRNA\n", 3,
         "the strand \"?\" is neither + nor -"},
        {"G1\tALPHA\t7\t100\t900\t+\n", 2, "6 fields where the header has 7"},
        {"G1\tALPHA\t7\t100\t900\t+\tncRNA\nG1\tALPHA\t8\t100\t900\t+\tncRNA\n", 3,
         "gene G1 named ALPHA was already defined"},
        {"\tALPHA\t7\t100\t900\t+\tncRNA\n", 2, "the gene id is empty"},
        {"G1\tALPHA\t\t100\t900\t+\tncRNA\n", 2, "the contig name is empty"},
        {"G1\tALPHA\t7\t0\t900\t+\tncRNA\n", 2, "the start \"0\" is not a position"},
    };
    TempFolder folder;
    const auto path = folder.path() / "genes.tsv";
    for (const auto& c : cases) {
        // Each write replaces the previous contents, so no rows carry over between cases.
        annotation_test::write_text(path, kHeader + c.rows);
        try {
            annotation::read_gene_table(path);
            ADD_FAILURE() << "accepted: " << c.reason;
        } catch (const annotation::ImportError& error) {
            EXPECT_EQ(error.what(), "Line " + std::to_string(c.line) + " of " + path.string() +
                                        " is malformed: " + c.reason + ".");
        }
    }
}

}  // namespace
