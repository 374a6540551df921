// What a new user met around the assembly and the genes of the Discovery window: a switch that closed the file
// behind enabled buttons (which then read a closed file), and gene names that were refused without a word.
#include <QLabel>
#include <QGroupBox>
#include <QListWidget>

#include "cntlrs/discovery_fixture.h"

namespace {

using namespace discovery_test;

class AssemblyAndGenes : public DiscoveryTest {
protected:
    void show_chr1() {
        choose(view.chr1_box, "chr1");
        choose(view.chr2_box, "chr1");
        type_region("10000000", "20000000", "10000000", "20000000");
        view.go_button->click();
        ASSERT_EQ(model.get_chr1(), "chr1");
    }
    bool gene_box_offers(const QString& name) const { return view.gene_box->findText(name) >= 0; }
};

// The file stays open under the new assembly and is drawn again; genes the new assembly lacks leave the chosen
// list with a word; Zoom and Move, which need a chromosome, are off on the whole genome.
TEST_F(AssemblyAndGenes, SwitchingTheAssemblyKeepsTheFileAndDropsGenesItLacks) {
    open_hg19(kMcool);
    choose(view.gene_box, "MYC");
    ASSERT_EQ(model.get_gene_name_list(), std::vector<std::string>{"MYC"});
    show_chr1();
    ASSERT_TRUE(view.zoom_in->isEnabled());
    take_messages();

    view.mm10_action->trigger();
    EXPECT_EQ(cntlr.file_path, kMcool);
    EXPECT_EQ(view.file_name->text(), "gm12878.mcool");
    EXPECT_EQ(model.get_chr1(), "ALL");
    EXPECT_FALSE(model.heatmap1_is_empty());
    EXPECT_NE(figure_widget(), nullptr);
    EXPECT_FALSE(view.zoom_in->isEnabled());
    EXPECT_FALSE(view.move_left->isEnabled());
    EXPECT_TRUE(model.get_gene_name_list().empty());
    EXPECT_EQ(view.gene_list->count(), 0);
    EXPECT_FALSE(gene_box_offers("MYC"));
    EXPECT_EQ(
        take_messages(),
        (QStringList{
            "Warning!: mm10 has no gene MYC: removed from the chosen genes.",
            "Warning!: The open file's chromosomes are those of hg19: genes of mm10 may be misplaced."}));

    // Back to an assembly that knows MYC: it is offered again, and the map is still there.
    view.hg38_action->trigger();
    EXPECT_TRUE(gene_box_offers("MYC"));
    EXPECT_EQ(cntlr.file_path, kMcool);
    EXPECT_EQ(
        take_messages(),
        QStringList{
            "Warning!: The open file's chromosomes are those of hg19: genes of hg38 may be misplaced."});
}

// Whatever leads a handler to draw without a file, it says so instead of reading a file that is gone.
TEST_F(AssemblyAndGenes, DrawingWithoutAFileSaysSo) {
    open_hg19(kMcool);
    show_chr1();
    take_messages();
    cntlr.file_path.reset();
    view.zoom_in->click();
    EXPECT_EQ(take_messages(), QStringList{"Warning!: No Cooler file is open: choose one with File > Import."});
}

// A typed gene the assembly's list or gene database lacks is refused with its name; the typed text stays to be
// corrected, and no made-up entry joins the box.
TEST_F(AssemblyAndGenes, UnknownGenesAreRefusedByName) {
    open_hg19(kMcool);
    const int entries = view.gene_box->count();
    const struct {
        const char* typed;
        const char* why;
    } cases[] = {{"NOTAGENE", "not in the gene list"}, {"SRY", "listed, but not in the gene database"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        view.gene_box->lineEdit()->setText(c.typed);
        // Keys go to the box, as the keyboard's do: it hands them to its line edit.
        QTest::keyClick(view.gene_box, Qt::Key_Return);
        EXPECT_EQ(take_messages(), QStringList{QString("Warning!: The hg19 genes hold no gene named \"%1\".").arg(c.typed)});
        EXPECT_EQ(view.gene_box->count(), entries);
        EXPECT_EQ(view.gene_box->currentText(), c.typed);
        EXPECT_EQ(model.get_chr1(), "ALL");
    }
}

// Add Gene where the database has no gene in view: the box is labelled, takes a typed name, adds a known one
// and refuses an unknown one with its name, keeping the window open to correct it.
TEST_F(AssemblyAndGenes, AddGeneTakesATypedName) {
    open_hg19(kMcool);
    choose(view.chr1_box, "chr2");
    choose(view.chr2_box, "chr2");
    view.go_button->click();
    view.add_gene->click();
    ASSERT_TRUE(view.add_gene_window->isVisible());
    EXPECT_EQ(view.add_gene_list->count(), 0);
    ASSERT_TRUE(view.add_gene_list->isEditable());
    EXPECT_FALSE(view.add_gene_list->lineEdit()->placeholderText().isEmpty());
    EXPECT_FALSE(qobject_cast<QGroupBox*>(view.add_gene_list->parentWidget())->title().isEmpty());

    QTest::keyClicks(view.add_gene_list, "NOTAGENE");
    view.add_gene_conf_button->click();
    EXPECT_EQ(take_messages(), QStringList{"Warning!: The hg19 genes hold no gene named \"NOTAGENE\"."});
    EXPECT_TRUE(view.add_gene_window->isVisible());
    EXPECT_TRUE(model.get_gene_name_list().empty());

    view.add_gene_list->lineEdit()->clear();
    QTest::keyClicks(view.add_gene_list, "TP53");
    view.add_gene_conf_button->click();
    EXPECT_TRUE(take_messages().isEmpty());
    EXPECT_FALSE(view.add_gene_window->isVisible());
    EXPECT_EQ(model.get_gene_name_list(), std::vector<std::string>{"TP53"});
    EXPECT_EQ(view.gene_list->count(), 1);
}

}  // namespace
