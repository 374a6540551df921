/*
 * Checks gene and exon queries against databases built in temporary folders from real chromosome Y
 * tables and from a small table with shared names. The path is the same throughout: a reader
 * produces an annotation set, write_gene_database stores it under a home's gene_database folder,
 * set_home selects that home, and a GeneDatabase for a release and species answers from it. The
 * home is shared by the whole process, so it must be set before a store is created. The last tests
 * cover missing databases, a change of home and a file of the wrong release.
 */
#include "platform/annotation/gene_database.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "annotation_test_support.h"
#include "platform/annotation/database_writer.h"
#include "platform/annotation/ensembl_tables_import.h"
#include "platform/annotation/gene_table_import.h"

namespace {

using annotation::ExonRecord;
using annotation::GeneDatabase;
using annotation::GeneRecord;
using annotation_test::data_dir;
using annotation_test::TempFolder;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Names = std::vector<std::string>;

// Exon bounds straight from the raw Ensembl exon table, to check the store against.
std::map<std::string, ExonRecord> raw_exon_table() {
    std::istringstream lines(annotation_test::read_text(data_dir() / "ensembl75-chrY" / "ens_exon.txt"));
    std::map<std::string, ExonRecord> exons;
    std::string line;
    std::getline(lines, line);  // header
    // The loop ends when no further id can be read. It relies on the columns being id, start and
    // end in that order, with no empty field.
    for (std::string id; lines >> id;) lines >> exons[id].start >> exons[id].end;
    return exons;
}

// The real Ensembl release 75 chromosome Y tables, imported once, as the release 75 human store.
class ChrYStore : public ::testing::Test {
  protected:
    // The import runs once for the suite, and its tests share the result, which they only read.
    static void SetUpTestSuite() {
        home_ = std::make_unique<TempFolder>();
        annotation::write_gene_database(annotation::read_ensembl_tables(data_dir() / "ensembl75-chrY"), 75,
                                        "human", home_->path() / "gene_database");
    }
    // Resetting the pointer deletes the folder as soon as the suite ends instead of at process
    // exit.
    static void TearDownTestSuite() { home_.reset(); }
    // Set again before each test, because other suites in the same process point the home
    // elsewhere.
    void SetUp() override { GeneDatabase::set_home(home_->path().string()); }

    static GeneDatabase store() { return GeneDatabase(75, "human"); }

    static std::unique_ptr<TempFolder> home_;
};
std::unique_ptr<TempFolder> ChrYStore::home_;

TEST_F(ChrYStore, FindsGenesByNameLowestIdFirst) {
    const GeneDatabase db = store();
    EXPECT_EQ(db.release(), 75);
    EXPECT_EQ(db.species(), "human");
    EXPECT_THAT(db.genes_by_name("KDM5D"),
                ElementsAre(GeneRecord{"ENSG00000012817", "KDM5D", "Y", 21865751, 21906825, "-"}));
    // Two real snoRNA genes share this name.
    EXPECT_THAT(db.genes_by_name("SNORA70"),
                ElementsAre(GeneRecord{"ENSG00000251796", "SNORA70", "Y", 28393531, 28393668, "+"},
                            GeneRecord{"ENSG00000251925", "SNORA70", "Y", 25569246, 25569383, "-"}));
}

TEST_F(ChrYStore, ExonsOfAGeneNameCarryTheirRawBounds) {
    const GeneDatabase db = store();
    const Names ids = db.exon_ids_of_gene_name("KDM5D");
    // 62 distinct exons over the gene's ten transcripts; shared exons are listed once.
    ASSERT_EQ(ids.size(), 62u);
    // Putting the ids into a set drops repeats, so equal sizes prove that no exon shared by
    // transcripts is listed twice.
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size());
    EXPECT_EQ(ids.front(), "ENSE00001954294");
    EXPECT_EQ(ids.back(), "ENSE00002279676");
    const auto raw = raw_exon_table();
    std::int64_t previous_start = 0;
    for (const std::string& id : ids) {
        const ExonRecord exon = db.exon_by_id(id);
        // at() throws for an id that the raw table lacks, so an invented exon fails the test
        // instead of being compared with zeros.
        EXPECT_EQ(exon, raw.at(id)) << id;
        EXPECT_GE(exon.start, previous_start) << "exons are ordered by start";
        EXPECT_GE(exon.start, 21865751);
        EXPECT_LE(exon.end, 21906825);
        previous_start = exon.start;
    }
}

TEST_F(ChrYStore, ReadsEverySpellingOfTheChromosomeAtALocus) {
    const GeneDatabase db = store();
    // The same list is expected for each spelling, with or without "chr", in either case, and for
    // 24, the number of Y, both as text and as an integer.
    const Names expected{"RPS4Y1", "ZFY", "ZFY-AS1", "EEF1A1P41", "LINC00278"};  // by start
    for (const std::string contig : {"y", "Y", "chrY", "chry", "24"}) {
        EXPECT_EQ(db.gene_names_at_locus(contig, 2800000, 2900000), expected) << contig;
    }
    EXPECT_EQ(db.gene_names_at_locus(24, 2800000, 2900000), expected);
}

TEST_F(ChrYStore, LocusEndsAreIncluded) {
    const GeneDatabase db = store();
    // Both ends belong to the interval, so a query for one base, with start equal to end, can
    // still find a gene. A reversed interval or an absent chromosome gives an empty list and does
    // not throw.
    const struct {
        std::string contig;
        std::int64_t start, end;
        Names names;
    } cases[] = {
        {"y", 2800041, 2800041, {"RPS4Y1"}},  // last base of RPS4Y1
        {"y", 2800042, 2803111, {}},          // the gap between RPS4Y1 and ZFY
        {"y", 2803112, 2803112, {"ZFY"}},     // first base of ZFY
        {"y", 2803112, 2800042, {}},          // start after end: an empty interval
        {"7", 2800000, 2900000, {}},          // a chromosome these tables do not hold
        {"x", 2800000, 2900000, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(db.gene_names_at_locus(c.contig, c.start, c.end), c.names) << c.contig << ":" << c.start;
    }
}

TEST_F(ChrYStore, UnknownNamesAndExonsRaiseOneSentence) {
    const GeneDatabase db = store();
    try {
        db.genes_by_name("NOT_A_GENE");
        FAIL() << "an unknown name must raise";
    } catch (const annotation::UnknownGene& error) {
        EXPECT_STREQ(error.what(), "Gene NOT_A_GENE is not in the annotation database.");
    }
    // Asking for the exons of an unknown name throws the same type as asking for its genes, so
    // callers can handle both in one place.
    EXPECT_THROW(db.exon_ids_of_gene_name("NOT_A_GENE"), annotation::UnknownGene);
    EXPECT_THROW(db.genes_by_name(""), annotation::UnknownGene);
    EXPECT_THROW(db.exon_by_id("ENSE00000000000"), annotation::UnknownExon);
}

// A gene table in which one name belongs to genes on a scaffold, chromosome 7 and chrX.
class SharedNameStore : public ::testing::Test {
  protected:
    // Unlike the chromosome Y suite, this writes a new database for each test, in a folder that
    // goes away with the fixture object.
    void SetUp() override {
        annotation::write_gene_database(annotation::read_gene_table(data_dir() / "shared_names.tsv"), 97,
                                        "human", home_.path() / "gene_database");
        GeneDatabase::set_home(home_.path().string());
    }
    TempFolder home_;
};

TEST_F(SharedNameStore, ChromosomesComeBeforeScaffoldsThenLowestId) {
    const GeneDatabase db(97, "human");
    std::vector<std::pair<std::string, std::string>> order;
    for (const GeneRecord& gene : db.genes_by_name("DUPNAME")) order.emplace_back(gene.gene_id, gene.contig);
    // The scaffold gene has the lowest id, ending in 1, but comes last. Between the two
    // chromosomes the id decides, so X with 5 precedes 7 with 9.
    EXPECT_THAT(order, ElementsAre(std::pair<std::string, std::string>{"ENSG00000000005", "X"},
                                   std::pair<std::string, std::string>{"ENSG00000000009", "7"},
                                   std::pair<std::string, std::string>{"ENSG00000000001", "KI270728.1"}));
    EXPECT_EQ(db.genes_by_name("DUPNAME").front().strand, "+");  // written "1" in the table
    // Gene tables derived from NCBI Gene map some genes of different names to one Ensembl id.
    EXPECT_EQ(db.genes_by_name("SOLO-AS1").front().gene_id, db.genes_by_name("SOLO").front().gene_id);
}

TEST_F(SharedNameStore, LocusListsEachNamedGeneOnce) {
    const GeneDatabase db(97, "human");
    // The unnamed gene inside 5000-7000 is left out; SOLO and SOLO-AS1 start together.
    EXPECT_EQ(db.gene_names_at_locus("7", 5000, 7000), (Names{"DUPNAME", "SOLO", "SOLO-AS1"}));
    EXPECT_EQ(db.gene_names_at_locus(7, 5000, 7000), (Names{"DUPNAME", "SOLO", "SOLO-AS1"}));
    EXPECT_EQ(db.gene_names_at_locus("x", 1, 1000), Names{"DUPNAME"});
    // 23 stands for X here, as 24 does for Y.
    EXPECT_EQ(db.gene_names_at_locus(23, 1, 1000), Names{"DUPNAME"});
}

TEST_F(SharedNameStore, AGenesOnlyDatabaseKnowsNamesButNoExons) {
    const GeneDatabase db(97, "human");
    // A known gene without exon data gives an empty list, while an unknown name throws, so callers
    // can tell the two apart.
    EXPECT_TRUE(db.exon_ids_of_gene_name("SOLO").empty());
    EXPECT_THROW(db.exon_ids_of_gene_name("ABSENT"), annotation::UnknownGene);
}

TEST(GeneDatabaseHome, AMissingDatabaseIsReportedByEachQueryUntilItIsInstalled) {
    TempFolder home;
    GeneDatabase::set_home(home.path().string());
    // Creating the store must not throw when the file is absent; the error comes with each query.
    const GeneDatabase db(97, "human");  // the application may start before the data are installed
    EXPECT_EQ(db.path(), home.path() / "gene_database" / "ensembl_97_human.sqlite");
    try {
        db.genes_by_name("SOLO");
        FAIL() << "a missing database must raise";
    } catch (const annotation::MissingDatabase& error) {
        EXPECT_THAT(error.what(), HasSubstr(db.path().string()));
        EXPECT_THAT(error.what(), HasSubstr("release 97 (human)"));
    }
    EXPECT_THROW(db.gene_names_at_locus("7", 1, 10), annotation::MissingDatabase);

    annotation::write_gene_database(annotation::read_gene_table(data_dir() / "shared_names.tsv"), 97, "human",
                                    home.path() / "gene_database");
    // The same db object answers once the file exists, so an earlier failure must not be
    // remembered.
    EXPECT_EQ(db.genes_by_name("SOLO").front().gene_id, "ENSG00000000002");
}

TEST(GeneDatabaseHome, StoresReadFromTheHomeSetBeforeTheyWereCreated) {
    TempFolder first, second;
    GeneDatabase::set_home(first.path().string());
    const GeneDatabase early(97, "human");
    GeneDatabase::set_home(second.path().string());
    const GeneDatabase late(97, "human");
    // The path is the home, then gene_database, then the file name, so two steps up lead back to
    // the home. The early store keeps the first folder even after set_home has moved on.
    EXPECT_EQ(early.path().parent_path().parent_path(), first.path());
    EXPECT_EQ(late.path().parent_path().parent_path(), second.path());

    GeneDatabase::set_home("");
    EXPECT_THROW(GeneDatabase(97, "human").genes_by_name("SOLO"), annotation::MissingDatabase);
}

TEST(GeneDatabaseHome, RefusesAFileOfAnotherRelease) {
    TempFolder home;
    const auto written =
        annotation::write_gene_database(annotation::read_gene_table(data_dir() / "shared_names.tsv"), 75,
                                        "human", home.path() / "gene_database");
    // Only the name now says release 97 while the contents still say 75, so the refusal has to
    // come from what is stored inside the file.
    std::filesystem::rename(written, home.path() / "gene_database" / "ensembl_97_human.sqlite");
    GeneDatabase::set_home(home.path().string());
    try {
        GeneDatabase(97, "human").genes_by_name("SOLO");
        FAIL() << "a file of release 75 must not answer for release 97";
    } catch (const annotation::Error& error) {
        EXPECT_THAT(error.what(), HasSubstr("is not a gene database of Ensembl release 97 (human)"));
    }
}

}  // namespace
