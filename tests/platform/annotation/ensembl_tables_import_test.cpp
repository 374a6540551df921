/*
 * Checks how read_ensembl_tables joins four tab-separated tables into genes, exons and the links
 * between them, and how it reports bad input. Each test starts from valid_tables, a map from file
 * name to text, changes or removes one table and writes the set to a folder with write_tables.
 * With a single table altered, the expected message can name exactly one cause. Rows are reported
 * by file and line, missing columns and tables by name.
 */
#include "platform/annotation/ensembl_tables_import.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "annotation_test_support.h"
#include "platform/annotation/errors.h"

namespace {

using annotation_test::TempFolder;
using ::testing::HasSubstr;
using Tables = std::map<std::string, std::string>;

// One gene with one transcript of two exons, in the layout of the EnsDb dumps.
Tables valid_tables() {
    // The gene sits on strand -1, its entrezid is empty and the coding bounds are NULL, so the
    // valid case also covers these spellings.
    return {
        {"ens_gene.txt",
         "gene_id\tgene_name\tentrezid\tgene_biotype\tgene_seq_start\tgene_seq_end\tseq_name\tseq_strand\t"
         "seq_coord_system\nG1\tALPHA\t\tprotein_coding\t100\t900\tY\t-1\tchromosome\n"},
        {"ens_tx.txt",
         "tx_id\ttx_biotype\ttx_seq_start\ttx_seq_end\ttx_cds_seq_start\ttx_cds_seq_end\tgene_id\n"
         "T1\tprotein_coding\t100\t900\tNULL\tNULL\tG1\n"},
        {"ens_exon.txt", "exon_id\texon_seq_start\texon_seq_end\nE1\t100\t200\nE2\t700\t900\n"},
        {"ens_tx2exon.txt", "tx_id\texon_id\texon_idx\nT1\tE1\t1\nT1\tE2\t2\n"},
    };
}

void write_tables(const std::filesystem::path& folder, const Tables& tables) {
    // The folder is emptied first, since a table erased from the map would otherwise survive from
    // an earlier call. write_text creates the folder again.
    std::filesystem::remove_all(folder);
    for (const auto& [name, text] : tables) annotation_test::write_text(folder / name, text);
}

TEST(EnsemblTablesImport, JoinsExonsToGenesThroughTranscripts) {
    TempFolder folder;
    write_tables(folder.path(), valid_tables());
    const annotation::AnnotationSet set = annotation::read_ensembl_tables(folder.path());
    ASSERT_EQ(set.genes().size(), 1u);
    // The strand written as -1 in the table comes out as "-".
    EXPECT_EQ(set.genes()[0], (annotation::GeneRecord{"G1", "ALPHA", "Y", 100, 900, "-"}));
    ASSERT_EQ(set.exons().size(), 2u);
    // Each link is a gene index followed by an exon index, so {0, 1} ties gene G1 to exon E2. The
    // transcript only serves the join and does not appear.
    EXPECT_EQ(set.links(), (std::vector<std::pair<std::size_t, std::size_t>>{{0, 0}, {0, 1}}));
}

TEST(EnsemblTablesImport, NamesTheTableAndLineOfABadRow) {
    const struct {
        std::string table;
        std::string text;
        int line;
        std::string reason;
    } cases[] = {
        {"ens_tx.txt", "tx_id\tgene_id\nT1\tG9\n", 2, "gene G9 is not in the gene table"},
        {"ens_tx2exon.txt", "tx_id\texon_id\nT1\tE1\nT9\tE2\n", 3,
         "transcript T9 is not in the transcript table"},
        {"ens_tx2exon.txt", "tx_id\texon_id\nT1\tE9\n", 2, "exon E9 is not in the exon table"},
        {"ens_exon.txt", "exon_id\texon_seq_start\texon_seq_end\nE1\t100\t200\n\nE2\t700\n", 4,
         "2 fields where the header has 3"},
        {"ens_exon.txt", "exon_id\texon_seq_start\texon_seq_end\nE1\t100\t200\nE1\t100\t250\n", 3,
         "exon E1 was already defined with other bounds"},
        {"ens_gene.txt",
         "gene_id\tgene_name\tgene_seq_start\tgene_seq_end\tseq_name\tseq_"
         "strand\nG1\tALPHA\t100\t900\tY\t0\n",
         2, "the strand \"0\" is neither + nor -"},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        Tables tables = valid_tables();
        tables[c.table] = c.text;
        write_tables(folder.path(), tables);
        try {
            annotation::read_ensembl_tables(folder.path());
            // ADD_FAILURE records the failure without leaving the loop, so the remaining cases
            // still run.
            ADD_FAILURE() << "accepted: " << c.reason;
        } catch (const annotation::ImportError& error) {
            EXPECT_EQ(error.what(), "Line " + std::to_string(c.line) + " of " +
                                        (folder.path() / c.table).string() + " is malformed: " + c.reason +
                                        ".");
        }
    }
}

TEST(EnsemblTablesImport, AMissingTableOrColumnIsNamed) {
    TempFolder folder;
    Tables tables = valid_tables();
    // The row matches its shortened header, so the missing column is the only thing to complain
    // about.
    tables["ens_exon.txt"] = "exon_id\texon_seq_start\nE1\t100\n";
    write_tables(folder.path(), tables);
    EXPECT_THAT([&] { annotation::read_ensembl_tables(folder.path()); },
                ::testing::ThrowsMessage<annotation::ImportError>(
                    HasSubstr("ens_exon.txt has no column exon_seq_end")));

    // The full set is restored first, so that the error can come only from the erased table.
    tables = valid_tables();
    tables.erase("ens_tx2exon.txt");
    write_tables(folder.path(), tables);
    EXPECT_THAT([&] { annotation::read_ensembl_tables(folder.path()); },
                ::testing::ThrowsMessage<annotation::ImportError>(HasSubstr("ens_tx2exon.txt")));
}

}  // namespace
