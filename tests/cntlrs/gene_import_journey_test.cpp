// Settings > Assembly > Import Genes (GTF): a user's GTF file becomes the assembly's gene database, its genes
// the names on offer; a file with bad lines, or an import cancelled half-way, leaves the installed one as it
// was.
#include <QProgressDialog>
#include <QPushButton>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "cntlrs/discovery_fixture.h"
#include "cntlrs/gene_import.h"
#include "platform/annotation/gtf_import.h"

namespace {

using namespace discovery_test;

const QString kGenesGtf = CORVEX_TEST_DATA_DIR "/annotation/chrY_genes.gtf";
const QString kBadLinesGtf = CORVEX_TEST_DATA_DIR "/annotation/chrY_bad_lines.gtf";

std::string file_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class GeneImport : public DiscoveryTest {
  protected:
    void TearDown() override {
        gene_import::set_progress_probe({});
        DiscoveryTest::TearDown();
    }
    void import(const QString& gtf) {
        modals.paths = {gtf};
        QAction* action = find<QAction>("import_gtf_action");
        ASSERT_NE(action, nullptr);
        action->trigger();
    }
    std::filesystem::path hg19_database() const {
        return home.dir() / "gene_database" / "ensembl_75_human.sqlite";
    }
    bool gene_box_offers(const QString& name) const { return view.gene_box->findText(name) >= 0; }
};

// The imported genes are offered by name in place of the old list, also after switching assemblies, and going
// to one draws it with its exons.
TEST_F(GeneImport, ImportedGenesAreOfferedAndDrawnWithTheirExons) {
    open_hg19(kMcool);
    take_messages();
    import(kGenesGtf);
    EXPECT_EQ(modals.file_requests.back().filter, "GTF Files (*.gtf *.gtf.gz)");
    const std::size_t exons = annotation::read_gtf(kGenesGtf.toStdString()).exons().size();
    EXPECT_EQ(take_messages(),
              QStringList{
                  QString("Done!: Imported 3 genes and %1 exons from chrY_genes.gtf for hg19.").arg(exons)});
    for (const char* name : {"SRY", "ZFY", "KDM5D"}) EXPECT_TRUE(gene_box_offers(name)) << name;
    EXPECT_FALSE(gene_box_offers("MYC"));
    // The imported names stay the assembly's after a round trip through another one.
    view.hg38_action->trigger();
    EXPECT_TRUE(gene_box_offers("MYC"));
    view.hg19_action->trigger();
    EXPECT_TRUE(gene_box_offers("ZFY"));
    EXPECT_FALSE(gene_box_offers("MYC"));
    take_messages();

    choose(view.gene_box, "ZFY");
    EXPECT_TRUE(take_messages().isEmpty());
    EXPECT_EQ(model.get_chr1(), "chrY");
    const auto& drawn = model.get_gene_list();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn.front().get_name(), "ZFY");
    EXPECT_EQ(drawn.front().get_id(), "ENSG00000067646");
    EXPECT_FALSE(model.get_gene_database()->exon_ids_of_gene_name("ZFY").empty());
}

// Whatever stops an import, the installed database stays byte for byte, the gene box stays, and the user is
// told why: every bad line counted, the first few shown with their line numbers.
TEST_F(GeneImport, AFailedOrCancelledImportLeavesTheInstalledDatabase) {
    const struct {
        const char* why;
        QString gtf;
        bool cancel_at_first_progress;
        QString message;
    } cases[] = {
        {"bad lines", kBadLinesGtf, false,
         "Error!: chrY_bad_lines.gtf has 6 bad line(s); the gene database was left as it was.\n"
         "Line 4: 7 fields where a GTF line has 9.\n"
         "Line 7: the start \"start\" is not a position.\n"
         "Line 10: the gene_id attribute is missing.\n"
         "Line 13: exon E3 comes before the line of its gene ENSG00000000000.\n"
         "Line 16: the start lies after the end.\n…"},
        {"cancelled", kGenesGtf, true,
         "Warning!: The gene import was cancelled; the gene database was left as it was."},
        {"absent file", CORVEX_TEST_DATA_DIR "/annotation/absent.gtf", false,
         "Error!: Cannot open the annotation source " CORVEX_TEST_DATA_DIR
         "/annotation/absent.gtf.\nThe gene database was left as it was."},
    };
    open_hg19(kMcool);
    take_messages();
    const std::string installed = file_bytes(hg19_database());
    const std::vector<std::string> names = library::GENE_LIST;
    const int entries = view.gene_box->count();
    ASSERT_FALSE(installed.empty());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        gene_import::set_progress_probe({});
        if (c.cancel_at_first_progress) {
            // The worker waits until the window's Cancel button was clicked, so that it meets the request.
            gene_import::set_progress_probe([](QProgressDialog* dialog) {
                QMetaObject::invokeMethod(
                    dialog, [dialog] { dialog->findChild<QPushButton*>()->click(); },
                    Qt::BlockingQueuedConnection);
            });
        }
        import(c.gtf);
        EXPECT_EQ(take_messages(), QStringList{c.message});
        EXPECT_EQ(file_bytes(hg19_database()), installed);
        EXPECT_EQ(library::GENE_LIST, names);
        for (const char* left : {"hg19_gene_list", "hg19_gene_list.partial"}) {
            EXPECT_FALSE(std::filesystem::exists(home.dir() / "gene_database" / left)) << left;
        }
        EXPECT_EQ(view.gene_box->count(), entries);
    }
}

}  // namespace
