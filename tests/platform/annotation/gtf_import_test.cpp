/*
 * Checks the strict GTF reader, where a malformed line ends the import with an ImportError.
 * Sources are fixtures or lines built by gtf_line, written to a temporary folder as plain text or
 * gzip. The good source goes the whole way, from read_gtf through write_gene_database to queries
 * on a GeneDatabase, after set_home has been pointed at the folder above gene_database. The bad
 * ones check the message and that an installed database is left alone.
 */
#include "platform/annotation/gtf_import.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "annotation_test_support.h"
#include "platform/annotation/database_writer.h"
#include "platform/annotation/errors.h"
#include "platform/annotation/gene_database.h"

namespace {

using annotation::ExonRecord;
using annotation::GeneDatabase;
using annotation::GeneRecord;
using annotation_test::data_dir;
using annotation_test::TempFolder;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Names = std::vector<std::string>;

TEST(GtfImport, ReadsGenesAndExonsFromPlainAndGzipFiles) {
    TempFolder folder;
    annotation_test::write_gzip(folder.path() / "two_genes.gtf.gz",
                                annotation_test::read_text(data_dir() / "two_genes.gtf"));
    GeneDatabase::set_home((folder.path() / "home").string());
    for (const auto& source : {data_dir() / "two_genes.gtf", folder.path() / "two_genes.gtf.gz"}) {
        SCOPED_TRACE(source.string());
        const annotation::AnnotationSet set = annotation::read_gtf(source);
        EXPECT_EQ(set.genes().size(), 2u);
        EXPECT_EQ(set.exons().size(), 5u);  // ENSE00000000101 is in two transcripts
        // Both passes write to the same folder with the same 97 and human, so the second replaces
        // what the first one installed.
        annotation::write_gene_database(set, 97, "human", folder.path() / "home" / "gene_database");

        const GeneDatabase db(97, "human");
        EXPECT_THAT(db.genes_by_name("ALPHA"),
                    ElementsAre(GeneRecord{"ENSG00000000101", "ALPHA", "7", 1000, 5000, "+"}));
        EXPECT_THAT(db.genes_by_name("BETA"),
                    ElementsAre(GeneRecord{"ENSG00000000202", "BETA", "X", 20000, 30000, "-"}));
        // The order is part of the check and is not the order of the ids: 103 comes before 102.
        EXPECT_EQ(db.exon_ids_of_gene_name("ALPHA"),
                  (Names{"ENSE00000000101", "ENSE00000000103", "ENSE00000000102"}));
        EXPECT_EQ(db.exon_ids_of_gene_name("BETA"), (Names{"ENSE00000000202", "ENSE00000000201"}));
        EXPECT_EQ(db.exon_by_id("ENSE00000000103"), (ExonRecord{3000, 4500}));
        // One range touches both genes, ALPHA in 4500 to 5000 and BETA in 20000 to 25000, so
        // partial overlap is enough and the chromosome decides which name comes back.
        EXPECT_EQ(db.gene_names_at_locus("7", 4500, 25000), Names{"ALPHA"});
        // A lower-case x must find the gene stored under X.
        EXPECT_EQ(db.gene_names_at_locus("x", 4500, 25000), Names{"BETA"});
    }
}

// Builds a nine-field line with chromosome, source, score and frame fixed. Start and end are
// strings so that a case can pass text that is no number, such as 1k.
std::string gtf_line(const std::string& feature, const std::string& start, const std::string& end,
                     const std::string& strand, const std::string& attributes) {
    return "7\tensembl\t" + feature + "\t" + start + "\t" + end + "\t.\t" + strand + "\t.\t" + attributes +
           "\n";
}

TEST(GtfImport, NamesTheFileAndLineOfABadLine) {
    const std::string gene = gtf_line("gene", "1000", "5000", "+", "gene_id \"G1\"; gene_name \"ALPHA\";");
    const std::string exon_attributes = "gene_id \"G1\"; transcript_id \"T1\"; exon_id \"E1\";";
    const std::string exon = gtf_line("exon", "1000", "1200", "+", exon_attributes);
    // Lines are counted as they stand in the file, header included: in the first case the #! line
    // is 1, the gene 2 and the short exon 3. The end 3000000000 is above 2147483647, the largest
    // signed 32-bit value. When an exon precedes its gene, the exon's line is blamed, not the
    // gene's. A repeated exon is an error when its bounds differ, here 1300 against 1200.
    const struct {
        std::string text;
        int line;
        std::string reason;
    } cases[] = {
        {"#!genome-build GRCh38\n" + gene + "7\tensembl\texon\t1000\n", 3, "4 fields where a GTF line has 9"},
        {gene + gtf_line("exon", "1k", "1200", "+", exon_attributes), 2,
         "the start \"1k\" is not a position"},
        {gtf_line("gene", "6000", "5000", "+", "gene_id \"G1\";"), 1, "the start lies after the end"},
        {gtf_line("gene", "1000", "3000000000", "+", "gene_id \"G1\";"), 1,
         "the end \"3000000000\" is not a position"},
        {gtf_line("gene", "1000", "5000", ".", "gene_id \"G1\";"), 1, "the strand \".\" is neither + nor -"},
        {gtf_line("gene", "1000", "5000", "+", "gene_name \"ALPHA\";"), 1,
         "the gene_id attribute is missing"},
        {gene + gtf_line("exon", "1000", "1200", "+", "gene_id \"G1\"; transcript_id \"T1\";"), 2,
         "the exon_id attribute is missing"},
        {gtf_line("gene", "1000", "5000", "+", "gene_id \"G1; gene_name \"ALPHA\";"), 1,
         "the attributes are not a list of key \"value\"; pairs"},
        {exon + gene, 1, "exon E1 comes before the line of its gene G1"},
        {gene + exon + gene, 3, "gene G1 was already defined"},
        {gene + exon + gtf_line("exon", "1000", "1300", "+", exon_attributes), 3,
         "exon E1 was already defined with other bounds"},
    };
    TempFolder folder;
    const auto path = folder.path() / "bad.gtf";
    for (const auto& c : cases) {
        annotation_test::write_text(path, c.text);
        try {
            annotation::read_gtf(path);
            ADD_FAILURE() << "accepted: " << c.reason;
        } catch (const annotation::ImportError& error) {
            EXPECT_EQ(error.what(), "Line " + std::to_string(c.line) + " of " + path.string() +
                                        " is malformed: " + c.reason + ".");
        }
    }
}

TEST(GtfImport, ABadFileLeavesTheInstalledDatabaseAsItWas) {
    TempFolder folder;
    const auto databases = folder.path() / "gene_database";
    const auto installed = annotation::write_gene_database(annotation::read_gtf(data_dir() / "two_genes.gtf"),
                                                           97, "human", databases);
    const std::string before = annotation_test::read_text(installed);

    const auto bad = folder.path() / "bad.gtf.gz";
    // The broken line follows all the good ones, so the reader has already taken in complete genes
    // when it fails.
    annotation_test::write_gzip(bad,
                                annotation_test::read_text(data_dir() / "two_genes.gtf") + "7\tbroken\n");
    // read_gtf runs as an argument, so its exception leaves before write_gene_database is entered.
    EXPECT_THROW(annotation::write_gene_database(annotation::read_gtf(bad), 97, "human", databases),
                 annotation::ImportError);

    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(databases)) files.push_back(entry.path());
    // A single expected entry also rules out a leftover partial file, and makes the unspecified
    // order of directory_iterator irrelevant.
    EXPECT_THAT(files, ElementsAre(installed));
    EXPECT_EQ(annotation_test::read_text(installed), before);
}

TEST(GtfImport, ATruncatedOrMissingFileIsAnImportError) {
    TempFolder folder;
    const auto whole = folder.path() / "whole.gtf.gz";
    annotation_test::write_gzip(whole, annotation_test::read_text(data_dir() / "two_genes.gtf"));
    const std::string bytes = annotation_test::read_text(whole);
    const auto cut = folder.path() / "cut.gtf.gz";
    annotation_test::write_text(cut, bytes.substr(0, bytes.size() / 2));  // an interrupted download
    // Half a gzip file can still be opened, so the failure comes while reading; the missing file
    // below fails earlier, with a different message.
    EXPECT_THAT([&] { annotation::read_gtf(cut); }, ::testing::ThrowsMessage<annotation::ImportError>(
                                                        HasSubstr("Cannot read the annotation source")));
    EXPECT_THAT(
        [&] { annotation::read_gtf(folder.path() / "absent.gtf"); },
        ::testing::ThrowsMessage<annotation::ImportError>(HasSubstr("Cannot open the annotation source")));
}

}  // namespace
