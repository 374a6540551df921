#include "utilities/svr_canvas.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "models/svr_model.h"
#include "platform/annotation/database_writer.h"
#include "platform/annotation/gene_database.h"
#include "platform/annotation/gtf_import.h"
#include "platform/plot/figure.h"
#include "support/plot_requests.h"
#include "utilities/library/resolution.h"
#include "utilities/library/settings.h"

namespace {

const std::string kData = CORVEX_TEST_DATA_DIR "/reconstruction/";
const std::string kTranslocation = kData + "translocation.cool";
const QColor kSegment1("#33a02c");
const QColor kSegment2("#1f78b4");

// The hit record of a gene on figure 2, drawn after figure 1.
const Gene* reconstructed_gene(const SvrModel& model, const std::string& name) {
    const Gene* found = nullptr;
    for (const Gene& gene : model.get_gene_list())
        if (gene.get_name() == name) found = &gene;
    return found;
}

template <class A>
std::vector<const A*> artists_of(const plot::Figure& figure) {
    std::vector<const A*> found;
    for (const auto& artist : figure.axes().front()->artists())
        if (const auto* a = dynamic_cast<const A*>(artist.get())) found.push_back(a);
    return found;
}

// A Reconstruction model and canvas with the hand-made genes of the fixtures in a temporary home.
class SvrCanvasTest : public ::testing::Test {
  protected:
    void SetUp() override {
        annotation::write_gene_database(annotation::read_gtf(kData + "genes.gtf"), 97, "human",
                                        home_.filePath(library::GENE_DATABASE_NAME).toStdString());
        annotation::GeneDatabase::set_home(home_.path().toStdString());
        model_.init_data();
        saved_gene_list_ = library::GENE_LIST;
    }
    void TearDown() override { library::GENE_LIST = saved_gene_list_; }

    // Both figures of the translocation's junction with the given strands.
    void draw(const std::string& s1, const std::string& s2, bool triangle = false) {
        const PlotResult reference = canvas_.plot(
            model_, test_requests::svr(kTranslocation, {"chr1", "chr2"}, "10000", {1000000, 1200000}, {s1, s2},
                                       500000, triangle));
        ASSERT_TRUE(reference.drawn());
        canvas_.reconstruct(model_, 0, 20, 1000, 1.5);
    }

    QTemporaryDir home_;
    SvrModel model_;
    SvrCanvas canvas_;
    std::vector<std::string> saved_gene_list_;
};

TEST_F(SvrCanvasTest, SegmentArrowsPointTheWayTheirPositionsRise) {
    for (const auto& [s1, s2, first_right, second_right] :
         {std::tuple{"+", "-", true, true}, std::tuple{"-", "+", false, false}, std::tuple{"+", "+", true, false},
          std::tuple{"-", "-", false, true}}) {
        SCOPED_TRACE(std::string(s1) + s2);
        model_.clear();
        draw(s1, s2);
        const double m = canvas_.reconstruction().re_len / 2;
        std::vector<QPointF> tips;
        for (const auto* head : artists_of<plot::PolygonArtist>(*model_.get_figure2()))
            if (head->style().face == kSegment1 || head->style().face == kSegment2) tips.push_back(head->points()[2]);
        ASSERT_EQ(2u, tips.size());
        EXPECT_EQ(first_right ? m : 0, tips[0].x());
        EXPECT_EQ(second_right ? 2 * m : m, tips[1].x());
        // The far end and the breakpoint of each segment are written under its arrow.
        QStringList texts;
        for (const auto* text : artists_of<plot::TextArtist>(*model_.get_figure2())) texts.push_back(text->text());
        EXPECT_TRUE(texts.contains("1Mb") && texts.contains("1.2Mb") && texts.contains("chr1") &&
                    texts.contains("chr2"));
    }
}

TEST_F(SvrCanvasTest, SvMarkSitsOnTheBreakpointCellsOfTheReferenceMap) {
    draw("+", "-");
    const auto marks = artists_of<plot::MarkerArtist>(*model_.get_figure1());
    ASSERT_EQ(1u, marks.size());
    const int r1 = canvas_.reference().map_coordinates_ori.at({"chr1", 1000000});
    const int r2 = canvas_.reference().map_coordinates_ori.at({"chr2", 1200000});
    EXPECT_EQ(50, r1);
    EXPECT_EQ(150, r2);
    EXPECT_EQ(QPolygonF({QPointF(r2, r1), QPointF(r1, r2)}), marks[0]->centres());
    EXPECT_EQ(40, marks[0]->style().area);
    EXPECT_TRUE(artists_of<plot::MarkerArtist>(*model_.get_figure2()).empty());

    // The blocks of the two windows are parted by solid lines, the fusion of figure 2 by a dashed cross.
    std::vector<QPolygonF> solid;
    for (const auto* line : artists_of<plot::LineArtist>(*model_.get_figure1()))
        if (line->style().dashes.empty()) solid.push_back(line->points());
    EXPECT_EQ(QPolygonF({QPointF(0, 99.5), QPointF(199, 99.5)}), solid.at(0));
    std::vector<QPolygonF> dashed;
    for (const auto* line : artists_of<plot::LineArtist>(*model_.get_figure2()))
        if (!line->style().dashes.empty()) dashed.push_back(line->points());
    EXPECT_EQ(QPolygonF({QPointF(25, 50), QPointF(75, 50)}), dashed.at(0));
}

TEST_F(SvrCanvasTest, TriangleViewMarksTheCellAndItsMirror) {
    draw("+", "-", true);
    const auto marks = artists_of<plot::MarkerArtist>(*model_.get_figure1());
    ASSERT_EQ(1u, marks.size());
    // Cell (50, 150) at the centre of its diamond; its mirror two units higher.
    EXPECT_EQ(QPolygonF({QPointF(100.5, 100), QPointF(100.5, 102)}), marks[0]->centres());
}

TEST_F(SvrCanvasTest, GeneAcrossTheBreakpointIsCutAndPointsIntoTheFusion) {
    model_.add_gene_name("CUTP");
    model_.add_gene_name("WHOLEM");
    library::GENE_LIST = {"CUTP", "WHOLEM"};
    draw("+", "-");
    const std::int64_t res = 10000;
    const double times = library::get_times(res);
    const double err = library::get_error(res);
    const double at_breakpoint = (1000000 - 500000) / 1e6 * times - err;  // segment 1 starts at 0.5 Mb
    const Gene* cut = reconstructed_gene(model_, "CUTP");
    ASSERT_NE(nullptr, cut);
    EXPECT_EQ(1000000, cut->get_loci2());
    // The gene body ends at the breakpoint; the exon across it is cut there; an arrowhead points right
    // from the breakpoint, and the gene's own end arrow (beyond the cut) is gone.
    const double hh = 100.0 / 64;
    bool body = false;
    for (const auto* line : artists_of<plot::LineArtist>(*model_.get_figure2()))
        body |= line->points().back().x() == at_breakpoint && line->style().width == 0.2;
    EXPECT_TRUE(body);
    int exon_boxes_ending_at_breakpoint = 0;
    int fusion_heads = 0;
    for (const auto* patch : artists_of<plot::PolygonArtist>(*model_.get_figure2())) {
        const QPolygonF& p = patch->points();
        if (p.size() == 3 && p[0].x() == at_breakpoint && p[2].x() == at_breakpoint + hh / 2) ++fusion_heads;
        if (p.size() != 3 && std::abs(p.boundingRect().right() - at_breakpoint) < 1e-9)
            ++exon_boxes_ending_at_breakpoint;
    }
    EXPECT_EQ(1, fusion_heads);
    EXPECT_EQ(1, exon_boxes_ending_at_breakpoint);

    // On a "-" segment 1 the same gene keeps its right part, mirrored, with its own end arrow.
    model_.clear();
    draw("-", "-");
    cut = reconstructed_gene(model_, "CUTP");
    ASSERT_NE(nullptr, cut);
    EXPECT_EQ(1000000, cut->get_loci1());
    EXPECT_EQ(1080000, cut->get_loci2());
}

TEST_F(SvrCanvasTest, TrackFollowsTheDirectionOfEachSegment) {
    model_.add_track(kData + "signal.bw");
    for (const auto& [s1, rising] : {std::pair{"+", true}, std::pair{"-", false}}) {
        SCOPED_TRACE(s1);
        model_.clear();
        draw(s1, "-");
        // The first filled area of figure 2 is segment 1's profile; chr1's signal is its position in Mb.
        const auto* area = artists_of<plot::PolygonArtist>(*model_.get_figure2()).front();
        const QPolygonF& p = area->points();
        ASSERT_GT(p.size(), 10);
        // The curve runs from the second point to the last but one; y grows downward in the square view, so a
        // higher value is a smaller y.
        const double left = p[1].y();
        const double right = p[p.size() - 2].y();
        EXPECT_EQ(rising, right < left);
    }
}

TEST_F(SvrCanvasTest, LoopsAreDrawnOnTheReconstructedMapOnly) {
    model_.add_loop(900000, 1300000, "chr1", "chr2", 10000);
    model_.add_loop(100000, 1900000, "chr1", "chr2", 10000);  // outside both segments
    draw("+", "-");
    EXPECT_TRUE(artists_of<plot::MarkerArtist>(*model_.get_figure1()).size() == 1);  // the SV mark only
    const auto marks = artists_of<plot::MarkerArtist>(*model_.get_figure2());
    ASSERT_EQ(1u, marks.size());
    ASSERT_EQ(1, marks[0]->centres().size());
    const QPointF at = marks[0]->centres()[0];
    const auto& rows = canvas_.reconstruction().map_coordinates;
    // The strongest of the candidate cells around the anchors, drawn below the diagonal.
    EXPECT_NEAR(rows.at({"chr1", 900000}), at.x(), 1);
    EXPECT_NEAR(rows.at({"chr2", 1300000}), at.y(), 1);
    EXPECT_LT(at.x(), at.y());
}

TEST_F(SvrCanvasTest, WholeGenomeViewPutsChromosomeLabelsOnTop) {
    const PlotResult reference = canvas_.plot(
        model_, test_requests::svr(kTranslocation, {"", ""}, "1000000", {0, 0}, {"+", "+"}, 500000, false));
    ASSERT_TRUE(reference.drawn());
    const plot::Axes& ax = *model_.get_figure1()->axes().front();
    EXPECT_EQ(plot::Side::Top, const_cast<plot::Axes&>(ax).xTicks().side);
    EXPECT_EQ(90, const_cast<plot::Axes&>(ax).xTicks().label.rotation);
    EXPECT_TRUE(artists_of<plot::MarkerArtist>(*model_.get_figure1()).empty());
    EXPECT_EQ(400, model_.get_heatmap1().big()->rows());  // two 2 Mb chromosomes at the file's 10 kb
}

}  // namespace
