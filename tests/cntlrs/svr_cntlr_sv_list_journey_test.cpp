// Journey 2: Discovery's "Call SV" with the committed networks writes an SV list on a simulated map with a
// planted translocation; Reconstruction imports it, the SV is picked and reconstructed at the planted place.
#include <QDoubleSpinBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <cstdlib>

#include "cntlrs/reconstruction_fixture.h"
#include "cntlrs/sv_call_runner.h"
#include "cntlrs/svd_cntlr.h"
#include "models/svd_model.h"
#include "views/svd_view.h"

namespace {

using namespace reconstruction_test;

// tests/data/reconstruction_cntlr/make_fixtures.py: chr1 and chr2 of 4 Mb at 10 kb, chr1:2005000 "+" joined to
// chr2:1505000 "-", at the depth of the networks' band 50M-100M.
const std::string kSvMap = CORVEX_TEST_DATA_DIR "/reconstruction_cntlr/translocation.mcool";
constexpr std::int64_t kPlanted1 = 2005000, kPlanted2 = 1505000, kRes = 10000;

using SvListJourney = ReconstructionTest;

TEST_F(SvListJourney, AnSvCalledInDiscoveryIsReconstructedAtThePlantedBreakpoints) {
    fs::create_directories(home.models());
    fs::copy(kCommittedModels / "corvex", home.models() / "corvex", fs::copy_options::recursive);

    // Discovery: the file, the SV window over ±25 bins around the junction on ICE, Submit.
    SvdModel svd_model;
    SvdView svd_view;
    SvdCntlr svd_cntlr;
    open_window(svd_view, svd_model, svd_cntlr);
    modals.paths.push_back(QString::fromStdString(kSvMap));
    svd_view.imp_cl_action->trigger();
    forget_resolution_notice();
    ASSERT_EQ(svd_cntlr.file_path, kSvMap);
    choose(svd_view.chr1_box, "chr1");
    choose(svd_view.chr2_box, "chr2");
    svd_view.loci11->setText("1000000");
    svd_view.loci12->setText("3000000");
    svd_view.loci21->setText("500000");
    svd_view.loci22->setText("2500000");
    svd_view.go_button->click();
    ASSERT_EQ(svd_model.get_res(), kRes);
    ASSERT_TRUE(no_messages());
    svd_view.call_sv_action->trigger();
    choose(svd_view.sv_chr1, "chr1");
    choose(svd_view.sv_chr2, "chr2");
    svd_view.sv_loci11->setText(QString::number(kPlanted1 - 25 * kRes));
    svd_view.sv_loci12->setText(QString::number(kPlanted1 + 25 * kRes));
    svd_view.sv_loci21->setText(QString::number(kPlanted2 - 25 * kRes));
    svd_view.sv_loci22->setText(QString::number(kPlanted2 + 25 * kRes));
    choose(svd_view.sv_bal, "ICE");
    SvCallRunner* runner = svd_view.findChild<SvCallRunner*>();
    ASSERT_NE(runner, nullptr);
    QSignalSpy finished(runner, &SvCallRunner::finished);
    svd_view.sv_sub_button->click();
    ASSERT_TRUE(finished.count() > 0 || finished.wait(120000));
    QStringList messages = take_messages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("Call SV: Found ")) << messages[0].toStdString();
    svd_view.close();

    // Reconstruction: the same file, the list imported, its translocation picked and reconstructed.
    open(kSvMap);
    modals.paths.push_back(QString::fromStdString((home.dir() / "corvex_sv_list.txt").string()));
    view.imp_sv_action->trigger();
    ASSERT_TRUE(no_messages());
    int pick = -1;
    for (int i = 1; i < view.sv_list_box->count(); ++i) {
        if (view.sv_list_box->itemText(i).startsWith("chr1,chr2,+-,")) pick = i;
    }
    ASSERT_GE(pick, 1) << "no chr1/chr2 \"+-\" call in the list";
    view.ext->setText("500000");
    choose(view.sv_list_box, view.sv_list_box->itemText(pick));
    view.reconst->click();
    EXPECT_TRUE(no_messages());
    EXPECT_EQ(view.chr1_box->currentText(), "chr1");
    EXPECT_EQ(view.chr2_box->currentText(), "chr2");
    EXPECT_EQ(view.strand1->text(), "Strand #1:   +");
    EXPECT_EQ(view.strand2->text(), "Strand #2:   -");
    EXPECT_FALSE(view.str1->isChecked());
    EXPECT_TRUE(view.str2->isChecked());
    const std::int64_t bp1 = view.bp1->text().toLongLong(), bp2 = view.bp2->text().toLongLong();
    EXPECT_LE(std::abs(bp1 / kRes - kPlanted1 / kRes), 2) << bp1;
    EXPECT_LE(std::abs(bp2 / kRes - kPlanted2 / kRes), 2) << bp2;
    EXPECT_EQ(model.get_bp1(), view.bp1->text().toStdString());
    EXPECT_EQ(model.get_bp2(), view.bp2->text().toStdString());
    EXPECT_FALSE(model.heatmap2_is_empty());
    EXPECT_NEAR(cntlr._canvas->reconstruction().re_len, 100, 2);
}

}  // namespace
