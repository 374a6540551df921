// The switch from Discovery to Reconstruction through the shell: the file and the assembly open in Discovery
// are carried over, and Reconstruction draws the file at once.
#include <QPushButton>

#include "cntlrs/main_cntlr.h"
#include "cntlrs/reconstruction_fixture.h"
#include "cntlrs/svd_cntlr.h"
#include "models/main_model.h"
#include "models/svd_model.h"
#include "views/main_view.h"
#include "views/svd_view.h"

namespace {

using namespace reconstruction_test;

const std::string gm12878 = CORVEX_TEST_DATA_DIR "/cooler/gm12878.mcool";

// The shell with both mode windows, wired as the application wires them.
class ReconstructionCarryOver : public ::testing::Test {
  protected:
    void SetUp() override {
        library::set_application_dir(CORVEX_SOURCE_DIR);
        shell.set_dual_mode_model(&svd_model, &svr_model);
        shell.set_dual_mode_view(&svd_view, &svr_view);
        shell.set_dual_mode_cntlr(&svd_cntlr, &svr_cntlr);
        shell.set_model(&main_model);
        shell.set_view(&main_view);
    }

    test_home::ModelHome home;
    ScriptedModals modals;
    MainModel main_model;
    MainView main_view;
    MainCntlr shell;
    SvdModel svd_model;
    SvdView svd_view;
    SvdCntlr svd_cntlr;
    SvrModel svr_model;
    SvrView svr_view;
    Cntlr svr_cntlr;
};

TEST_F(ReconstructionCarryOver, TheDiscoveryFileAndAssemblyOpenInReconstruction) {
    main_view.svd_mode->click();
    ASSERT_TRUE(svd_view.isVisible());
    svd_view.hg19_action->trigger();
    modals.paths.push_back(QString::fromStdString(gm12878));
    svd_view.imp_cl_action->trigger();
    ASSERT_EQ(svd_cntlr.file_path, gm12878);

    svd_view.svr_mode_action->trigger();
    EXPECT_TRUE(svr_view.isVisible());
    EXPECT_FALSE(svd_view.isVisible());
    EXPECT_EQ(svr_cntlr.file_path, gm12878);
    EXPECT_EQ(svr_cntlr.genome, "hg19");
    EXPECT_EQ(svr_view.hg19_action->text(), "hg19 ✓");
    EXPECT_EQ(svr_model.get_genome(), "hg19");
    EXPECT_TRUE(svr_cntlr._show_whole_genome);
    EXPECT_FALSE(svr_model.heatmap1_is_empty());
    EXPECT_TRUE(svr_view.reconst->isEnabled());
    svr_view.close();
}

// The assembly the user picked against the file's chromosomes goes with the file into the other window: it is
// not taken from the file again there.
TEST_F(ReconstructionCarryOver, AnAssemblyPickedAgainstTheFileIsCarriedOver) {
    main_view.svd_mode->click();
    modals.paths.push_back(QString::fromStdString(gm12878));
    svd_view.imp_cl_action->trigger();
    ASSERT_EQ(svd_cntlr.genome, "hg19");  // from the file
    svd_view.mm10_action->trigger();
    ASSERT_EQ(svd_cntlr.genome, "mm10");

    svd_view.svr_mode_action->trigger();
    EXPECT_EQ(svr_cntlr.file_path, gm12878);
    EXPECT_EQ(svr_cntlr.genome, "mm10");
    EXPECT_EQ(svr_view.mm10_action->text(), "mm10 ✓");
    EXPECT_FALSE(svr_model.heatmap1_is_empty());
    svr_view.close();
}

}  // namespace
