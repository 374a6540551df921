/*
 * Checks SvdModel and SvrModel: their starting values, what a genome change resets, when a heat
 * map is accepted, track defaults and which gene lies under a pointer position. fill_state loads a
 * model with map data, names, a track and a loop, so that a later set_genome can be seen to drop
 * some of it and keep the rest. draw_genes places genes at given coordinates, and found turns the
 * pointer from get_gene_by_pos into a name that can be compared. Each test builds its own models,
 * and an SvdModel has neither a gene database nor a dpi until init_data has run.
 */
#include <gtest/gtest.h>

#include "models/svd_model.h"
#include "models/svr_model.h"
#include "platform/annotation/gene_database.h"
#include "utilities/library/settings.h"

namespace {

const std::string kBigWig = CORVEX_TEST_DATA_DIR "/bigwig/test.bw";

// The model must not hold a heat map yet, because set_heatmap1 throws on a full one. A second call
// therefore works only after set_genome or clear has emptied the map.
void fill_state(AbsModel& model) {
    model.set_heatmap1(numeric::Matrix::Ones(2, 2), {0, 1}, {0, 1}, {"a", "b"}, {"c", "d"});
    model.set_chr1("chr1");
    model.set_chr2("chr2");
    model.set_res(10000);
    model.set_depth(42);
    model.set_counts(7);
    model.add_count(3);
    model.add_gene_name("TP53");
    model.add_track(kBigWig);
    model.add_loop(100, 200, "chr1", "chr1", 10000);
}

TEST(ModeModelsTest, InitialValuesAndInit) {
    SvdModel svd;
    EXPECT_EQ(svd.get_genome(), "hg38");
    EXPECT_EQ(svd.get_balance(), "raw");
    // dpi1 counts as unset until init_data fills it in, with 160 here and 110 in SvrModel.
    EXPECT_FALSE(svd.get_dpi1());
    EXPECT_EQ(svd.get_gene_database(), nullptr);
    svd.init_data();
    EXPECT_EQ(svd.get_dpi1(), 160);
    ASSERT_NE(svd.get_gene_database(), nullptr);
    // The starting genome hg38 selects the release 97 store; mm10 selects release 102 in the next
    // test.
    EXPECT_EQ(svd.get_gene_database()->release(), 97);

    SvrModel svr;
    svr.init_data();
    EXPECT_EQ(svr.get_dpi1(), 110);
    EXPECT_EQ(svr.get_dpi2(), 110);
    EXPECT_EQ(svr.get_str1(), "+");
    EXPECT_EQ(svr.get_str2(), "+");
    EXPECT_EQ(svr.get_bp1(), "");
    EXPECT_EQ(svr.get_ext(), "");
}

// The values that go with the map are reset, among them bp1 and str1, which returns to "+". The
// balance, gene names, tracks and loops survive the change.
TEST(ModeModelsTest, GenomeChangeSwitchesStoreAndClearsTheMapOnly) {
    SvrModel model;
    model.init_data();
    fill_state(model);
    model.set_bp1("1000");
    model.set_str1("-");
    model.set_balance("ice");

    model.set_genome("mm10");
    ASSERT_NE(model.get_gene_database(), nullptr);
    EXPECT_EQ(model.get_gene_database()->release(), 102);
    EXPECT_EQ(model.get_gene_database()->species(), "mouse");
    EXPECT_EQ(model.get_genome(), "mm10");
    EXPECT_TRUE(model.heatmap1_is_empty());
    EXPECT_EQ(model.get_chr1(), "");
    EXPECT_EQ(model.get_res(), 0);
    EXPECT_EQ(model.get_depth(), 0);
    EXPECT_EQ(model.get_counts(), 0);
    EXPECT_TRUE(model.get_count_list().empty());
    EXPECT_EQ(model.get_bp1(), "");
    EXPECT_EQ(model.get_str1(), "+");
    EXPECT_EQ(model.get_balance(), "ice");
    EXPECT_EQ(model.get_gene_name_list().size(), 1u);
    EXPECT_EQ(model.get_track_list().size(), 1u);
    EXPECT_EQ(model.get_loop_list_size(), 1u);

    // An unknown assembly keeps the store but is still stored, and still clears.
    const auto store = model.get_gene_database();
    // The switch to mm10 has already emptied the map, so it is filled again; otherwise the last
    // check would hold even if "dm6" cleared nothing.
    fill_state(model);
    model.set_genome("dm6");
    EXPECT_EQ(model.get_gene_database(), store);
    EXPECT_EQ(model.get_genome(), "dm6");
    EXPECT_TRUE(model.heatmap1_is_empty());
}

TEST(ModeModelsTest, HeatMapIsRefusedWhenFullAndAcceptedAfterClear) {
    SvdModel model;
    model.init_data();
    fill_state(model);
    // The second map is refused because one is already held, whatever its size or labels.
    EXPECT_THROW(model.set_heatmap1(numeric::Matrix::Zero(1, 1), {}, {}, {}, {}), std::invalid_argument);
    model.clear();
    EXPECT_EQ(model.get_dpi1(), 160);
    // A 1 by 1 zero matrix without labels still counts as a map, so emptiness does not depend on
    // the values or the label lists.
    model.set_heatmap1(numeric::Matrix::Zero(1, 1), {}, {}, {}, {});
    EXPECT_FALSE(model.heatmap1_is_empty());
}

TEST(ModeModelsTest, NewTrackDefaultsAndUnreadableFile) {
    SvdModel model;
    model.add_track(kBigWig);
    ASSERT_EQ(model.get_track_list().size(), 1u);
    EXPECT_EQ(model.get_track_color(0), "Blue");
    EXPECT_EQ(model.get_track_type(0), "Mean");
    EXPECT_EQ(model.get_track_min(0), 0);
    EXPECT_EQ(model.get_track_max(0), 5);
    EXPECT_EQ(model.get_track_height(0), 10);
    EXPECT_THROW(model.set_track_min(0, -1), std::invalid_argument);
    // A file that cannot be read as a track must throw before the list grows, so the count stays
    // at one.
    EXPECT_THROW(model.add_track(CORVEX_SOURCE_DIR "/README.md"), std::runtime_error);
    EXPECT_EQ(model.get_track_list().size(), 1u);
    model.remove_track(0);
    EXPECT_TRUE(model.get_track_list().empty());
}

// x0 and x1 are handed on in this order as the gene's x_pos. With the name on the left (right is
// false) x0 is the larger one, as in {40, 30}.
struct GeneAt {
    double x0, x1, y;
    bool right;
};

// Names count up from G0 in drawing order and start again at each call, so genes of an earlier
// call must be removed first to keep the names distinct.
template <typename Model>
void draw_genes(Model& model, const std::vector<GeneAt>& genes) {
    int i = 0;
    for (const GeneAt& g : genes) {
        const std::string name = "G" + std::to_string(i++);
        model.add_gene("ENSG" + name, "hg38", name, "chr1", "+", 0, 1, {g.x0, g.x1}, g.y, g.right);
    }
}

// A null pointer, meaning no gene at that position, becomes "none", so hits and misses fit in one
// table of cases.
std::string found(const Gene* gene) { return gene ? gene->get_name() : "none"; }

TEST(ModeModelsTest, GeneByPointerPositionInDiscovery) {
    SvdModel model;
    EXPECT_EQ(model.get_gene_by_pos(64, 0, 0), nullptr);
    draw_genes(model, {{10, 20, 100, true}});
    EXPECT_EQ(found(model.get_gene_by_pos(64, -500, 900)), "G0");  // a single gene answers anywhere
    model.remove_all_genes();
    draw_genes(model, {{10, 20, 100, true}, {30, 40, 100, true}});
    // h = 64 / 64 = 1: x from x0 - 1 to x1 + 2, y within ±1.
    struct Case {
        double x, y;
        const char* gene;
    };
    // G0 spans 10 to 20 and so answers from 9 to 22, and G1 spans 30 to 40 and answers from 29 to
    // 42. 22.5 falls in the gap between them, 8.9 lies just before G0, and y 101.5 is more than 1
    // away from 100.
    for (const Case& c : {Case{9, 100, "G0"}, Case{22, 101, "G0"}, Case{22.5, 100, "none"},
                          Case{29, 99, "G1"}, Case{35, 101.5, "none"}, Case{8.9, 100, "none"}}) {
        EXPECT_EQ(found(model.get_gene_by_pos(64, c.x, c.y)), c.gene) << c.x << "," << c.y;
    }
}

TEST(ModeModelsTest, GeneByPointerPositionInReconstructionUsesTheNameSide) {
    SvrModel model;
    draw_genes(model, {{10, 20, 50, true}, {40, 30, 80, false}});
    // h = 48 / 48 = 1. Name on the left: x from x_pos[1] - 1 to x_pos[0], nothing added on the right.
    struct Case {
        double x, y;
        const char* gene;
    };
    // G0 has its name on the right and answers from 9 to 22. G1 has x_pos {40, 30}, so it answers
    // from 30 - 1 = 29 up to 40 exactly, and 40.01 already misses.
    for (const Case& c : {Case{9, 50, "G0"}, Case{22, 51, "G0"}, Case{29, 80, "G1"}, Case{40, 79, "G1"},
                          Case{40.01, 80, "none"}, Case{28.9, 80, "none"}, Case{35, 81.5, "none"}}) {
        EXPECT_EQ(found(model.get_gene_by_pos(48, c.x, c.y)), c.gene) << c.x << "," << c.y;
    }
}

TEST(ModeModelsTest, GeneNamesAndLoops) {
    SvdModel model;
    model.add_gene_name("A");
    model.add_gene_name("B");
    model.remove_gene_name(0);
    EXPECT_EQ(model.get_gene_name_list(), (std::vector<std::string>{"B"}));
    // A negative start is refused before anything is stored, so the list is still empty
    // afterwards.
    EXPECT_THROW(model.add_loop(-1, 0, "chr1", "chr1", 10), std::invalid_argument);
    EXPECT_EQ(model.get_loop_list_size(), 0u);
    model.add_loop(0, 10, "chr1", "chr2", 10);
    EXPECT_FALSE(model.get_loop(0).is_intra());
    model.remove_all_loops();
    EXPECT_EQ(model.get_loop_list_size(), 0u);
}

}  // namespace
