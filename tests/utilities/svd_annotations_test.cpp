// Tracks, genes and loops of the Discovery figure: real Ensembl 75 chrY genes, a small chrY BigWig
// (tests/data/discovery/make_fixtures.py), the real GM12878 map; checked on the built figure's artists.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>
#include <filesystem>
#include <map>

#include "models/svd_model.h"
#include "platform/annotation/database_writer.h"
#include "platform/annotation/ensembl_tables_import.h"
#include "platform/annotation/gene_database.h"
#include "platform/plot/artists.h"
#include "support/plot_requests.h"
#include "utilities/library/resolution.h"
#include "utilities/library/settings.h"
#include "utilities/svd_canvas.h"
#include "utilities/whole_genome_map.h"

namespace {

const std::string kMcool = CORVEX_TEST_DATA_DIR "/cooler/gm12878.mcool";
const std::string kSignal = CORVEX_TEST_DATA_DIR "/discovery/chrY_signal.bw";
const std::string kOtherChromosomes = CORVEX_TEST_DATA_DIR "/bigwig/test.bw";  // holds "1" and "10" only
constexpr double kRes = 100000;
const double kError = library::get_error(100000);

template <class A>
std::vector<const A*> artists_of(const plot::Axes& ax) {
    std::vector<const A*> found;
    for (const auto& artist : ax.artists()) {
        if (auto* a = dynamic_cast<const A*>(artist.get())) found.push_back(a);
    }
    return found;
}

const plot::TextArtist* text_named(const plot::Axes& ax, const QString& text) {
    for (const auto* t : artists_of<plot::TextArtist>(ax)) {
        if (t->text() == text) return t;
    }
    return nullptr;
}

// Figure x of a chrY position in a view starting at `start`.
double fig_x(double position, double start) { return (position - start) / 1000000.0 * (1000000.0 / kRes) - kError; }

class SvdAnnotations : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        home_ = new QTemporaryDir;
        annotation::write_gene_database(
            annotation::read_ensembl_tables(CORVEX_TEST_DATA_DIR "/annotation/ensembl75-chrY"), 75, "human",
            std::filesystem::path(home_->path().toStdString()) / "gene_database");
    }
    static void TearDownTestSuite() { delete home_; }

    void SetUp() override {
        annotation::GeneDatabase::set_home(home_->path().toStdString());
        model.set_genome("hg19");
        saved_gene_list = library::GENE_LIST;
        library::GENE_LIST = {"USP9Y"};  // gene display on
    }
    void TearDown() override { library::GENE_LIST = saved_gene_list; }

    // chrY:12-20 Mb at 100 kb (80 bins), square unless tri.
    plot::Axes& draw(bool tri = false, std::pair<bool, bool> shown = {true, true},
                     std::array<std::string, 4> loci = {"12000000", "20000000", "12000000", "20000000"}) {
        model.clear_heatmap1();
        const PlotResult result = canvas.plot(
            model, test_requests::svd(kMcool, {"chrY", "chrY"}, "100000", loci, {0, 10, 10},
                                      {160, tri, shown.first, shown.second, {95, 100}}));
        EXPECT_TRUE(result.drawn());
        return *model.get_figure1()->axes()[0];
    }

    static QTemporaryDir* home_;
    std::vector<std::string> saved_gene_list;
    SvdModel model;
    SvdCanvas canvas;
};
QTemporaryDir* SvdAnnotations::home_ = nullptr;

TEST_F(SvdAnnotations, OverlappingGenesTakeThreeRowsAndAFourthIsLeftOut) {
    for (const char* name : {"USP9Y", "DDX3Y", "UTY", "AC010877.1", "NLGN4Y", "KDM5D", "NOTAGENE"})
        model.add_gene_name(name);
    const plot::Axes& ax = draw();
    const double H = 80;
    const double W = 80;
    const double y0 = H + H / 24;  // no tracks: no gap before the first row

    std::map<std::string, const Gene*> drawn;
    for (const Gene& gene : model.get_gene_list()) drawn[gene.get_name()] = &gene;
    // AC010877.1 overlaps the names of all three rows; KDM5D lies outside 12-20 Mb.
    ASSERT_EQ(drawn.size(), 4u);
    ASSERT_FALSE(drawn.count("AC010877.1") || drawn.count("KDM5D") || drawn.count("NOTAGENE"));
    const double shift = 12000000 / 1000000.0 * 10;  // the record's y is in whole-chromosome bins
    EXPECT_DOUBLE_EQ(drawn["USP9Y"]->get_y_pos(), y0 + shift);
    EXPECT_DOUBLE_EQ(drawn["DDX3Y"]->get_y_pos(), y0 + H / 24 + shift);
    EXPECT_DOUBLE_EQ(drawn["UTY"]->get_y_pos(), y0 + 2 * H / 24 + shift);
    EXPECT_DOUBLE_EQ(drawn["NLGN4Y"]->get_y_pos(), y0 + shift);  // row 1 is free again past USP9Y's name

    // "+" names start W/128 past the gene end; "-" names at the gene end (UTY is on "-").
    const double usp9y_end = fig_x(14972764, 12000000);
    EXPECT_DOUBLE_EQ(drawn["USP9Y"]->get_x_pos().second, usp9y_end + W / 128);
    EXPECT_DOUBLE_EQ(drawn["UTY"]->get_x_pos().second, fig_x(15592553, 12000000));
    const plot::TextArtist* name = text_named(ax, "USP9Y");
    ASSERT_NE(name, nullptr);
    EXPECT_DOUBLE_EQ(name->position().y(), y0 + W / 128);
    EXPECT_EQ(name->style().size, 6);
    EXPECT_EQ(text_named(ax, "AC010877.1"), nullptr);

    // The unknown name is reported, not fatal.
    ASSERT_EQ(canvas.skipped().size(), 1u);
    EXPECT_NE(canvas.skipped()[0].sentence.find("NOTAGENE"), std::string::npos);
}

TEST_F(SvdAnnotations, ExonsAreBoxesWithOneArrowheadAtTheStrandEnd) {
    model.add_gene_name("UTY");  // "-": the arrowhead sits on the leftmost exon and points left
    const plot::Axes& ax = draw();
    const auto gene_db = model.get_gene_database();
    std::vector<annotation::ExonRecord> exons;
    for (const auto& id : gene_db->exon_ids_of_gene_name("UTY")) exons.push_back(gene_db->exon_by_id(id));
    std::int64_t leftmost = exons.front().start;
    for (const auto& e : exons) leftmost = std::min(leftmost, e.start);
    const std::size_t arrow_exons = static_cast<std::size_t>(
        std::count_if(exons.begin(), exons.end(), [&](const auto& e) { return e.start == leftmost; }));

    const auto patches = artists_of<plot::PolygonArtist>(ax);
    std::vector<const plot::PolygonArtist*> arrows;
    for (const auto* p : patches) {
        if (p->points().size() == 3) arrows.push_back(p);
    }
    EXPECT_EQ(patches.size(), exons.size());
    ASSERT_EQ(arrows.size(), arrow_exons);
    const double h = 80 / 96.0;
    const QPolygonF& tip = arrows[0]->points();
    EXPECT_DOUBLE_EQ(tip[0].x(), fig_x(static_cast<double>(leftmost), 12000000));
    EXPECT_DOUBLE_EQ(tip[2].x(), tip[0].x() - h / 2);
    EXPECT_NEAR(tip[1].y() - tip[0].y(), 2 * h, 1e-9);
    EXPECT_EQ(arrows[0]->style().alpha, 0.5);
}

TEST_F(SvdAnnotations, TracksFillTheirBandsAndStackAboveTheGenes) {
    model.add_track(kSignal);
    model.add_track(kSignal);
    model.set_track_height(1, 5);
    model.add_gene_name("USP9Y");
    const plot::Axes& ax = draw();
    const double H = 80;
    const auto fills = artists_of<plot::PolygonArtist>(ax);
    // Two profiles (first added), then the gene's exons.
    ASSERT_GE(fills.size(), 2u);
    const double band1 = H * 0.1;  // height 10 % of H: the maximum 5 is stretched to fill it
    const double band2 = H * 0.05;
    const double gap = H / 24;
    const QPolygonF& first = fills[0]->points();
    double top = 1e9;
    double bottom = -1e9;
    for (const QPointF& p : first) {
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    EXPECT_DOUBLE_EQ(bottom, H + gap + band1);  // base line at the far edge of the band
    EXPECT_NEAR(top, H + gap, 1e-9);            // clipped values reach the near edge
    EXPECT_EQ(first.front().x(), -kError);
    EXPECT_EQ(fills[0]->style().alpha, 0.65);
    double second_bottom = -1e9;
    for (const QPointF& p : fills[1]->points()) second_bottom = std::max(second_bottom, p.y());
    EXPECT_DOUBLE_EQ(second_bottom, H + gap + band1 + band2);

    // Range labels: the stored bounds, minimum at the far edge, maximum at the near edge.
    const plot::TextArtist* max_label = text_named(ax, "5");
    const plot::TextArtist* min_label = text_named(ax, "0");
    ASSERT_TRUE(max_label && min_label);
    EXPECT_DOUBLE_EQ(max_label->position().y(), H + gap);
    EXPECT_DOUBLE_EQ(min_label->position().y(), H + gap + band1);
    EXPECT_EQ(artists_of<plot::LineArtist>(ax).size(), 3u);  // two brackets and the gene body

    // Genes come after all bands.
    ASSERT_EQ(model.get_gene_list().size(), 1u);
    EXPECT_DOUBLE_EQ(model.get_gene_list()[0].get_y_pos(), H + gap + band1 + band2 + H / 24 + 120);

    // Hidden labels drop the brackets and numbers but keep the layout.
    const plot::Axes& hidden = draw(false, {true, false});
    EXPECT_EQ(text_named(hidden, "5"), nullptr);
    EXPECT_EQ(artists_of<plot::LineArtist>(hidden).size(), 1u);
    EXPECT_DOUBLE_EQ(model.get_gene_list()[0].get_y_pos(), H + gap + band1 + band2 + H / 24 + 120);
}

TEST_F(SvdAnnotations, TrackWithoutTheChromosomeIsSkippedAndTheRestDrawn) {
    model.add_track(kOtherChromosomes);
    model.add_gene_name("USP9Y");
    const plot::Axes& ax = draw();
    ASSERT_EQ(canvas.skipped().size(), 1u);
    EXPECT_NE(canvas.skipped()[0].sentence.find("test.bw"), std::string::npos);
    EXPECT_EQ(model.get_gene_list().size(), 1u);
    EXPECT_NE(text_named(ax, "USP9Y"), nullptr);
}

TEST_F(SvdAnnotations, TriangleViewPutsTracksAndGenesBelowTheBaseLine) {
    model.add_track(kSignal);
    model.add_gene_name("USP9Y");
    const plot::Axes& ax = draw(true);
    const double H = 80;
    const auto fills = artists_of<plot::PolygonArtist>(ax);
    double lowest = 0;
    for (const QPointF& p : fills[0]->points()) lowest = std::min(lowest, p.y());
    EXPECT_DOUBLE_EQ(lowest, -(H / 12 + H * 0.1));
    ASSERT_EQ(model.get_gene_list().size(), 1u);
    EXPECT_DOUBLE_EQ(model.get_gene_list()[0].get_y_pos(), -(H / 12 + H * 0.1 + H / 12));
    EXPECT_EQ(text_named(ax, "USP9Y")->style().size, 7);
}

// At 2 Mb a region rarely starts on a bin edge: the triangle begins with the whole bin that holds the start,
// so ticks and genes sit where that bin puts them (bin k spans x from k to k + 1).
TEST_F(SvdAnnotations, TriangleTicksAndGenesShareTheTrianglesBinsAtACoarseResolution) {
    model.add_gene_name("USP9Y");
    const std::string file = CORVEX_TEST_DATA_DIR "/cooler/gm12878.2000kb.cool";
    const std::array<std::string, 4> loci{"13000000", "19000000", "13000000", "19000000"};
    const PlotResult result =
        canvas.plot(model, test_requests::svd(file, {"chrY", "chrY"}, "2000000", loci, {0, 10, 10}, {130, true}));
    ASSERT_TRUE(result.drawn());
    ASSERT_EQ(model.get_heatmap1().big()->rows(), 4);  // bins 12-14, 14-16, 16-18 and 18-20 Mb
    const auto triangle_x = [](double position) { return (position - 12000000) / 2000000; };
    const auto& ticks = model.get_heatmap1().get_x_ticks();
    ASSERT_EQ(ticks.size(), 2u);
    EXPECT_DOUBLE_EQ(ticks[0], triangle_x(13000000));
    EXPECT_DOUBLE_EQ(ticks[1], triangle_x(19000000));
    ASSERT_EQ(model.get_gene_list().size(), 1u);
    const Gene& gene = model.get_gene_list()[0];
    EXPECT_NEAR(gene.get_x_pos().first, triangle_x(static_cast<double>(gene.get_loci1())), 1e-9);
}

TEST_F(SvdAnnotations, LoopsMarkTheStrongestCellNearTheirAnchors) {
    // chr21 at 100 kb: one loop inside 30-45 Mb, one outside it, one on another chromosome pair.
    model.add_loop(33000000, 36000000, "chr21", "chr21", 100000);
    model.add_loop(10000000, 11000000, "chr21", "chr21", 100000);
    model.add_loop(33000000, 36000000, "chr21", "chr22", 100000);
    const std::array<std::string, 4> loci{"30000000", "45000000", "30000000", "45000000"};
    const PlotResult result =
        canvas.plot(model, test_requests::svd(kMcool, {"chr21", "chr21"}, "100000", loci, {0, 10, 10}, {160, false}));
    ASSERT_TRUE(result.drawn());
    const numeric::Matrix& m = *model.get_heatmap1().big();
    // The candidates: rows 29..31 and columns 59..61 of the view; the first strongest wins.
    std::pair<int, int> best{29, 59};
    for (int j = 29; j <= 31; ++j)
        for (int k = 59; k <= 61; ++k)
            if (m(j, k) > m(best.first, best.second)) best = {j, k};

    auto markers = artists_of<plot::MarkerArtist>(*model.get_figure1()->axes()[0]);
    ASSERT_EQ(markers.size(), 1u);
    ASSERT_EQ(markers[0]->centres().size(), 1);
    EXPECT_EQ(markers[0]->centres()[0], QPointF(best.second, best.first));
    EXPECT_EQ(markers[0]->style().area, 20);
    EXPECT_EQ(markers[0]->style().edge, QColor("blue"));

    const PlotResult tri =
        canvas.plot(model, test_requests::svd(kMcool, {"chr21", "chr21"}, "100000", loci, {0, 10, 10}, {160, true}));
    ASSERT_TRUE(tri.drawn());
    markers = artists_of<plot::MarkerArtist>(*model.get_figure1()->axes()[0]);
    ASSERT_EQ(markers.size(), 1u);
    const auto [i, j] = best;
    EXPECT_EQ(markers[0]->centres()[0], QPointF((i + j + 1) / 2.0, std::abs(j - i - 1) + 1));
    EXPECT_EQ(markers[0]->style().area, 50);
}

TEST(SvdCanvasCache, SecondWholeGenomePlotIsServedFromTheCache) {
    SvdModel model;
    model.set_genome("hg19");
    SvdCanvas canvas;
    const std::string file = CORVEX_TEST_DATA_DIR "/cooler/gm12878.mcool";
    const std::string key = whole_genome_key(file + "::resolutions/1000000", "cnv");
    // A stand-in entry: a plot that fetched would not draw it.
    library::WHOLE_GENOME_HEAT_MAP_LIST[key] = numeric::Matrix::Constant(3113, 3113, 7.0);
    library::WHOLE_GENOME_COUNTS_LIST[key] = {1e6, 3e6, 5e6};
    model.set_balance("cnv");
    model.add_count(42);
    const PlotResult result = canvas.plot(model, test_requests::svd(file, {"ALL", "ALL"}, "1000000",
                                                                    {"all", "all", "all", "all"}, {0, 10, 10},
                                                                    {1000, false, true, true, {50, 100}}));
    ASSERT_TRUE(result.drawn());
    EXPECT_EQ((*model.get_heatmap1().big())(5, 9), 7.0);
    EXPECT_EQ(model.get_counts(), 3e6);
    EXPECT_EQ(model.get_count_list(), std::vector<double>{42});  // left as it was on a cache hit
    library::WHOLE_GENOME_HEAT_MAP_LIST.erase(key);
    library::WHOLE_GENOME_COUNTS_LIST.erase(key);
}

TEST(SvdCanvasRedraw, LeavingTheTriangleViewRestoresTheYTicks) {
    SvdModel model;
    model.set_genome("hg19");
    SvdCanvas canvas;
    const std::array<std::string, 4> loci{"all", "all", "all", "all"};
    const std::string file = CORVEX_TEST_DATA_DIR "/cooler/gm12878.2000kb.cool";
    canvas.plot(model, test_requests::svd(file, {"chr21", "chr21"}, "2000000", loci, {0, 10, 10}, {1000, true}));
    EXPECT_TRUE(model.get_heatmap1().get_y_label().empty());
    canvas.plot(model, test_requests::svd(file, {"chr21", "chr21"}, "2000000", loci, {0, 10, 10}, {1000, false}));
    EXPECT_EQ(model.get_heatmap1().get_y_label(), model.get_heatmap1().get_x_label());
    EXPECT_EQ(model.get_heatmap1().get_y_ticks(), model.get_heatmap1().get_x_ticks());
    // Drawn again from the held matrix: the loops and genes are re-placed but nothing is refetched.
    EXPECT_EQ(model.get_heatmap1().big()->rows(), 25);
}

TEST(SvdCanvasResolution, WholeGenomeUsesTheFilesOwnOrItsOneMegabaseLevel) {
    const auto whole_genome_res = [](const std::string& file) { return library::OpenedFile(file).whole_genome_res(); };
    EXPECT_EQ(whole_genome_res(CORVEX_TEST_DATA_DIR "/cooler/gm12878.2000kb.cool"), "2000000");
    EXPECT_EQ(whole_genome_res(CORVEX_TEST_DATA_DIR "/cooler/gm12878.mcool"), "1000000");
    // Only 5 kb: the one level there is.
    EXPECT_EQ(whole_genome_res(CORVEX_TEST_DATA_DIR "/cooler/nochr.mcool"), "5000");
}

}  // namespace
