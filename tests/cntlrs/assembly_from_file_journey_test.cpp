// The assembly comes from the file: a newly opened map switches to the one known assembly its chromosomes
// are, its own chromosomes fill the boxes, and every window is cut at the file's own chromosome ends.
#include <QStatusBar>

#include "cntlrs/discovery_fixture.h"
#include "cntlrs/reconstruction_fixture.h"
#include "views/view_test_support.h"

namespace {

QStringList with_prefix(const QString& prefix, const QStringList& names) {
    QStringList named;
    for (const QString& name : names) named << prefix + name;
    return named;
}

QStringList human_chromosomes() {
    QStringList names;
    for (int i = 1; i <= 22; ++i) names << QString::number(i);
    return with_prefix("chr", names << "X"
                                    << "Y");
}

// The yeast map's chromosomes, in its own order: chrMito and chr2-micron are neither contigs nor mitochondria
// by the whole-genome map's rule, and its chrX is yeast's tenth chromosome, not a human one.
const QStringList kYeast = with_prefix("chr", {"Mito", "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX",
                                               "X", "XI", "XII", "XIII", "XIV", "XV", "XVI", "2-micron"});

using namespace discovery_test;
using AssemblyFromFile = DiscoveryTest;

QString status_of(const QMainWindow& window) { return window.statusBar()->currentMessage(); }

// The GM12878 map is hg19: opened under hg38 it switches, says so, and lists the human chromosomes without
// chrM.
TEST_F(AssemblyFromFile, AnHg19FileOpenedUnderHg38SwitchesToHg19AndSaysSo) {
    ASSERT_EQ(cntlr.genome, "hg38");
    drop({kMcool});
    EXPECT_TRUE(take_messages().isEmpty());
    EXPECT_EQ(cntlr.genome, "hg19");
    EXPECT_EQ(model.get_genome(), "hg19");
    EXPECT_EQ(view.hg19_action->text(), "hg19 ✓");
    EXPECT_EQ(view.hg38_action->text(), "hg38");
    EXPECT_EQ(status_of(view), "Assembly hg19, from the file's chromosomes.");
    EXPECT_EQ(cntlr.file_path, kMcool);
    EXPECT_FALSE(model.heatmap1_is_empty());
    EXPECT_NE(figure_widget(), nullptr);
    EXPECT_EQ(items(view.chr1_box), QStringList{"ALL"} + human_chromosomes());
    EXPECT_EQ(items(view.chr2_box), items(view.chr1_box));

    // The user's pick stands, with a warning, and is kept when the file is drawn again under it.
    view.hg38_action->trigger();
    const QString warning = "The open file's chromosomes are those of hg19: genes of hg38 may be misplaced.";
    EXPECT_EQ(take_messages(), QStringList{"Warning!: " + warning});
    EXPECT_EQ(status_of(view), warning);
    EXPECT_EQ(cntlr.genome, "hg38");
    EXPECT_EQ(view.hg38_action->text(), "hg38 ✓");
    EXPECT_EQ(cntlr.file_path, kMcool);
    EXPECT_FALSE(model.heatmap1_is_empty());

    // Back to the file's own assembly: no warning.
    view.hg19_action->trigger();
    EXPECT_TRUE(take_messages().isEmpty());
    EXPECT_EQ(status_of(view), "Assembly hg19, from the file's chromosomes.");
}

// A map of no known assembly keeps the current one with a word in the status line, lists its own chromosomes
// in its own order, and draws its whole genome and one of its chromosomes, cut at the file's length.
TEST_F(AssemblyFromFile, AYeastMapListsItsOwnChromosomesAndDraws) {
    const std::string yeast = cooler_fixture("yeast.100kb.cool");
    drop({yeast});
    EXPECT_EQ(take_messages(), QStringList{"Warning!: Resolution not found!"});  // 100 kb only
    EXPECT_EQ(cntlr.genome, "hg38");
    EXPECT_EQ(status_of(view),
              "The file's chromosomes match no known assembly: genes of hg38 may be misplaced.");
    EXPECT_EQ(items(view.chr1_box), QStringList{"ALL"} + kYeast);
    EXPECT_EQ(items(view.chr2_box), items(view.chr1_box));
    ASSERT_FALSE(model.heatmap1_is_empty());
    EXPECT_EQ(model.get_heatmap1().big()->rows(), 130);  // each chromosome's 100 kb bins, rounded up

    // A double-click opens the pair of the file's own chromosomes under the pointer: chrV (rows), chrII
    // (columns).
    const auto& ticks = model.get_heatmap1().get_x_ticks();
    ASSERT_EQ(ticks.size(), 18u);
    QTest::mouseDClick(figure_widget(), Qt::LeftButton, {}, pixel_of(ticks[2], ticks[5]));
    EXPECT_TRUE(take_messages().isEmpty());
    EXPECT_EQ(model.get_chr1(), "chrV");
    EXPECT_EQ(model.get_chr2(), "chrII");
    EXPECT_EQ(view.chr1_box->currentText(), "chrV");
    EXPECT_EQ(view.chr2_box->currentText(), "chrII");

    choose(view.chr2_box, "chrV");
    view.go_button->click();
    EXPECT_TRUE(take_messages().isEmpty());
    EXPECT_EQ(model.get_chr1(), "chrV");
    EXPECT_EQ(model.get_chr2(), "chrV");
    EXPECT_EQ(model.get_heatmap1().big()->rows(), 6);  // 576,870 bp
    EXPECT_EQ(view.location1->text(), "Loci. #1: 0 ~ 0.58");

    // A region typed past the end is cut at the file's chromosome end, not at the assembly's.
    type_region("200000", "900000", "", "");
    view.go_button->click();
    EXPECT_TRUE(take_messages().isEmpty());
    EXPECT_EQ(model.get_loci2(), "576870");
}

}  // namespace

namespace {

using namespace reconstruction_test;
using ShortChromosomes = ReconstructionTest;

// The simulated map's chr1 and chr2 are 2 Mb long: a 5 Mb extension reaches past both ends of either, and the
// windows are cut at 0 and at the file's chromosome ends.
TEST_F(ShortChromosomes, ReconstructsAWideExtensionCutAtTheFilesOwnEnds) {
    open(kTranslocation);
    EXPECT_TRUE(no_messages());
    EXPECT_EQ(items(view.chr1_box), (QStringList{"chr1", "chr2"}));
    type_sv("chr1", "1000000", "+", "chr2", "1200000", "-", "5000000");
    ASSERT_TRUE(no_messages());
    EXPECT_EQ(model.get_res(), 10000);
    EXPECT_EQ(view.location1->text(), "Loci  #1: 0.0 ~ 2.0");
    EXPECT_EQ(view.location2->text(), "Loci  #2: 0.0 ~ 2.0");
    const ReferenceLayout& reference = cntlr._canvas->reference();
    EXPECT_EQ(reference.len1, 200);
    EXPECT_EQ(reference.len2, 200);

    view.reconst->click();
    EXPECT_EQ(take_messages(), QStringList{"Wait!: Extend length is too big! Are you sure still use it?"});
    ASSERT_FALSE(model.heatmap2_is_empty());
    // chr1 from its start to its breakpoint (1 Mb) joined to chr2 from its breakpoint to its end (0.8 Mb).
    EXPECT_EQ(cntlr._canvas->reconstruction().re_len, 180);
}

}  // namespace
