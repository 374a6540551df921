// The switch from Discovery to Reconstruction through the shell: the file and the assembly open in Discovery
// are carried over, and Reconstruction draws the file at once.
#include <QPushButton>

#include "cntlrs/two_mode_app.h"

namespace {

using namespace reconstruction_test;

const std::string gm12878 = CORVEX_TEST_DATA_DIR "/cooler/gm12878.mcool";

// The shell with both mode windows, wired as the application wires them.
class ReconstructionCarryOver : public ::testing::Test, protected TwoModeApp {
  protected:
    void SetUp() override {
        wire();
    }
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
