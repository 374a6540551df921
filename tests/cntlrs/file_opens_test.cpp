// How often drawing opens the contact-matrix file: each resolution once while the file stays open, so that
// one plot at a new resolution opens the file once and redraws at a resolution already shown open nothing.
#include <functional>

#include "cntlrs/discovery_fixture.h"
#include "platform/cooler/cooler.h"

namespace {

using namespace discovery_test;

class FileOpens : public DiscoveryTest {
protected:
    static std::int64_t opens_during(const std::function<void()>& step) {
        const std::int64_t before = cooler::table_opens();
        step();
        return cooler::table_opens() - before;
    }
};

TEST_F(FileOpens, EachResolutionIsOpenedOnceWhileTheFileStaysOpen) {
    // The resolution list, then the 1 Mb level the whole genome is drawn at.
    EXPECT_EQ(opens_during([&] { open_hg19(kMcool); }), 2);
    ASSERT_EQ(model.get_chr1(), "ALL");

    // One plot at a resolution not shown yet: that level, once.
    EXPECT_EQ(opens_during([&] {
                  choose(view.chr1_box, "chr1");
                  choose(view.chr2_box, "chr1");
                  type_region("0", "20000000", "0", "20000000");
                  choose(view.res_box, "100kb");
              }),
              1);
    ASSERT_EQ(model.get_res(), 100000);

    // Zoom, move, the whole genome and back: every level drawn is open already.
    EXPECT_EQ(opens_during([&] {
                  view.zoom_in->click();
                  view.move_right->click();
                  choose(view.chr1_box, "ALL");
                  view.go_button->click();
                  choose(view.chr1_box, "chr1");
                  choose(view.chr2_box, "chr1");
                  type_region("0", "20000000", "0", "20000000");
                  choose(view.res_box, "100kb");
              }),
              0);
    EXPECT_EQ(model.get_res(), 100000);
    EXPECT_TRUE(take_messages().isEmpty());
}

}  // namespace
