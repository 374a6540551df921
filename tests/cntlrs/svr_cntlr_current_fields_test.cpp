// What a new user met in the Reconstruction window: "Reconst" rebuilt the breakpoints of the last drawing
// rather than those typed since, a breakpoint past the chromosome's end was dropped without a word, and the
// info panel kept naming the type of an SV no longer on show.
#include "cntlrs/reconstruction_fixture.h"

namespace {

using namespace reconstruction_test;

using CurrentFields = ReconstructionTest;

TEST_F(CurrentFields, ReconstUsesTheBreakpointsAsTypedAndRefusesOnesPastTheEnd) {
    open(kTranslocation);
    type_sv("chr1", "1000000", "+", "chr2", "1200000", "-", "500000");
    view.reconst->click();
    ASSERT_TRUE(no_messages());
    ASSERT_NE(figure(2), nullptr);

    view.bp1->setText("900000");
    view.reconst->click();
    EXPECT_TRUE(no_messages());
    EXPECT_EQ(model.get_bp1(), "900000");
    EXPECT_FALSE(model.heatmap2_is_empty());
    EXPECT_EQ(view.location1->text(), "Loci  #1: 0.4 ~ 1.4");

    // chr1 of the file is 2 Mb long, far shorter than in the assembly.
    view.bp1->setText("3000000");
    view.reconst->click();
    EXPECT_EQ(take_messages(),
              QStringList{"Warning!: The breakpoint 3000000 lies beyond the end of chr1 (2000000 bp) in the file."});
    EXPECT_EQ(model.get_bp1(), "900000");
    EXPECT_EQ(view.bp1->text(), "3000000");
}

TEST_F(CurrentFields, TheSvTypeIsNamedOnlyWhileThatSvIsDrawn) {
    open(kTranslocation);
    view.sv_list_box->addItem("chr1,chr2,+-,1000000,1200000,translocation");
    view.ext->setText("500000");
    choose(view.sv_list_box, "chr1,chr2,+-,1000000,1200000,translocation");
    ASSERT_TRUE(no_messages());
    EXPECT_EQ(view.sv_type->text(), "SV Type: translocation");

    view.bp2->setText("1300000");
    view.refresh->click();
    EXPECT_EQ(view.sv_type->text(), "SV Type:");

    // Picked again, it is named again; a map opened afterwards was not where it was called.
    choose(view.sv_list_box, "chr1,chr2,+-,1000000,1200000,translocation");
    EXPECT_EQ(view.sv_type->text(), "SV Type: translocation");
    open(kData + "inverted_translocation.cool");
    EXPECT_EQ(view.sv_type->text(), "SV Type:");
}

}  // namespace
