// The Discovery figure builder on real GM12878 data against python3-cooler and NumPy
// (tests/data/discovery/golden.json, written by make_golden.py beside it): the fetched matrix, count list,
// colour cap, depth, ticks and labels in the model, and the built figure's image, colour range, ticks and frame.
#include "utilities/svd_canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "models/svd_model.h"
#include "platform/plot/image_artist.h"
#include "support/json.h"
#include "utilities/library/settings.h"
#include "utilities/whole_genome_map.h"
#include "support/plot_requests.h"

namespace {

// Builds a path by plain joining, so the name must carry its own extension and, for a
// multi-resolution file, may carry the group to open.
std::string cooler_fixture(const std::string& name) { return CORVEX_TEST_DATA_DIR "/cooler/" + name; }

// Parsed once, on the first call, then shared by every case. The suite's instantiation at the end
// of the file calls it too, so the JSON has to be readable while tests are being registered,
// before any test body runs.
const test_json::Value& golden() {
    static const test_json::Value doc = test_json::parse_file(CORVEX_TEST_DATA_DIR "/discovery/golden.json");
    return doc;
}

// Relative comparison: 1000000 and 1000000.0005 match, while an expected 0 accepts nothing but 0.
// A NaN on either side fails.
testing::AssertionResult nearly_equal(double expected, double actual) {
    if (expected == actual || std::abs(expected - actual) <= 1e-9 * std::max(std::abs(expected), std::abs(actual)))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "expected " << expected << ", got " << actual;
}

// Compares fingerprints instead of cells. The row and column weights differ, so moved or
// transposed values show: a lone 1 at row 0, column 1 gives s1 = 1 and s2 = 4, its mirror s1 = 2
// and s2 = 1. A failed shape assertion leaves this helper only, and the calling test goes on.
void expect_matrix(const test_json::Value& expected, const numeric::Matrix& m) {
    ASSERT_EQ(m.rows(), expected["shape"][0].number());
    ASSERT_EQ(m.cols(), expected["shape"][1].number());
    double nan = 0, s0 = 0, s1 = 0, s2 = 0;
    for (Eigen::Index r = 0; r < m.rows(); ++r) {
        for (Eigen::Index c = 0; c < m.cols(); ++c) {
            const double v = m(r, c);
            // Gaps are counted apart, since a single NaN would turn all three sums into NaN.
            if (std::isnan(v)) {
                ++nan;
                continue;
            }
            s0 += v;
            s1 += v * static_cast<double>(r + 1);
            s2 += v * static_cast<double>((c + 1) * (c + 1));
        }
    }
    EXPECT_EQ(nan, expected["nan"].number());
    EXPECT_TRUE(nearly_equal(expected["s0"].number(), s0));
    EXPECT_TRUE(nearly_equal(expected["s1"].number(), s1));
    EXPECT_TRUE(nearly_equal(expected["s2"].number(), s2));
}

void expect_values(const test_json::Value& expected, const std::vector<double>& values) {
    ASSERT_EQ(values.size(), expected["n"].number());
    double s0 = 0, s1 = 0;
    for (std::size_t k = 0; k < values.size(); ++k) {
        s0 += values[k];
        // Weighting by position makes the order count: {3, 5} gives 13 and {5, 3} gives 11, though
        // both sum to 8.
        s1 += values[k] * static_cast<double>(k + 1);
    }
    EXPECT_TRUE(nearly_equal(expected["s0"].number(), s0));
    EXPECT_TRUE(nearly_equal(expected["s1"].number(), s1));
}

std::vector<std::string> strings(const test_json::Value& list) {
    std::vector<std::string> out;
    for (const auto& item : list.array()) out.push_back(item.string());
    return out;
}

QStringList qt_strings(const test_json::Value& list) {
    QStringList out;
    for (const auto& item : list.array()) out.push_back(QString::fromStdString(item.string()));
    return out;
}

// The reference points into an artist owned by the axes, so it must not outlive the figure. An
// exception is used because a function returning a reference cannot use the ASSERT macros.
const plot::ImageArtist& image_of(const plot::Axes& ax) {
    for (const auto& artist : ax.artists()) {
        if (auto* image = dynamic_cast<const plot::ImageArtist*>(artist.get())) return *image;
    }
    throw std::runtime_error("The axes holds no image.");
}

class SvdCanvasGolden : public testing::TestWithParam<std::size_t> {
  protected:
    // The golden record this test instance runs on; the parameter is its index in the cases array.
    const test_json::Value& c() const { return golden()["cases"][GetParam()]; }

    // Turns the golden record into a plot request; only the three slider values come from the
    // caller. The loci are ordered as start and end of the first region, then start and end of the
    // second.
    PlotResult plot(SvdModel& model, int le_sc, int ri_sc, int max_sc) {
        const auto& loci = c()["loci"];
        const auto& perc = c()["perc"];
        const DrawOptions options{1000, c()["tri"].boolean(), true, true,
                                  {static_cast<int>(perc[0].number()), static_cast<int>(perc[1].number())}};
        const std::array<std::string, 4> bounds{loci[0].string(), loci[1].string(), loci[2].string(),
                                                loci[3].string()};
        return canvas.plot(model, test_requests::svd(cooler_fixture(c()["file"].string()),
                                                     {c()["chrom"][0].string(), c()["chrom"][1].string()},
                                                     c()["res"].string(), bounds, {le_sc, ri_sc, max_sc}, options));
    }

    SvdCanvas canvas;
};

TEST_P(SvdCanvasGolden, FetchAndFigureMatchCoolerAndNumpy) {
    SvdModel model;
    model.set_genome("hg19");
    model.set_balance(c()["balance"].string());
    const bool whole_genome = c()["chrom"][0].string() == "ALL";
    SCOPED_TRACE(c()["name"].string() + " " + c()["balance"].string());

    // The slider maximum differs from the cap, so the right handle moves to half the cap.
    const PlotResult result = plot(model, 0, 100, -1);
    // Checked ahead of the status, so the depth must be right even for cases that draw nothing.
    EXPECT_EQ(model.get_depth(), c()["depth"].number());
    const int status = static_cast<int>(c()["status"].number());
    // A non-zero status means the balancing asked for is absent: -1 for ICE, otherwise CNV. The
    // refused plot must give the matching reason and leave the model without a map or chromosome.
    if (status != 0) {
        ASSERT_FALSE(result.drawn());
        EXPECT_EQ(result.reason(), status == -1 ? "ICE not found!" : "CNV not found!");
        EXPECT_TRUE(model.heatmap1_is_empty());
        EXPECT_EQ(model.get_chr1(), "");
        return;
    }
    ASSERT_TRUE(result.drawn());

    const HeatMap& heatmap = model.get_heatmap1();
    expect_matrix(c()["matrix"], *heatmap.big());
    const std::string key = whole_genome_key(canvas.clr->address(), c()["balance"].string());
    // Whole-genome counts live in a shared list keyed by file address and balance, not in the
    // model; at() throws if the plot did not store them.
    expect_values(c()["counts"], whole_genome ? library::WHOLE_GENOME_COUNTS_LIST.at(key) : model.get_count_list());
    EXPECT_EQ(model.get_counts(), c()["cap"].number());
    EXPECT_EQ(model.get_res(), std::stoll(c()["res"].string()));
    EXPECT_EQ(model.get_chr1(), c()["chrom"][0].string());
    EXPECT_EQ(model.get_loci2(), c()["loci"][1].string());
    EXPECT_EQ(heatmap.get_x_ticks(), c()["x_ticks"].numbers());
    EXPECT_EQ(heatmap.get_y_ticks(), c()["y_ticks"].numbers());
    EXPECT_EQ(heatmap.get_x_label(), strings(c()["x_labels"]));
    EXPECT_EQ(heatmap.get_y_label(), strings(c()["y_labels"]));
    EXPECT_EQ(canvas.height(), c()["matrix"]["shape"][0].number());

    const plot::Figure& figure = *model.get_figure1();
    const bool tri = c()["tri"].boolean();
    // The triangle view always has its colour bar; the square view beside the map where there is room.
    ASSERT_EQ(figure.axes().size(), tri ? 2u : figure.axes().size());
    // The square view's axes count is left open above, so this is what protects the index on the
    // next line.
    ASSERT_GE(figure.axes().size(), 1u);
    plot::Axes& ax = *figure.axes()[0];
    const plot::ImageArtist& image = image_of(ax);
    const double rows = c()["matrix"]["shape"][0].number();
    const double cols = c()["matrix"]["shape"][1].number();
    const plot::Bounds extent = image.dataBounds();
    if (tri) {
        EXPECT_EQ(extent.xmin, 0);
        EXPECT_EQ(extent.xmax, rows);
        EXPECT_EQ(extent.ymax, rows);
        EXPECT_FALSE(ax.yInverted());
    } else {
        // Square cells are centred on whole numbers, so 10 columns span -0.5 to 9.5. The triangle
        // view starts at 0 instead.
        EXPECT_EQ(extent.xmin, -0.5);
        EXPECT_EQ(extent.xmax, cols - 0.5);
        EXPECT_EQ(extent.ymax, rows - 0.5);
        EXPECT_TRUE(ax.yInverted());
    }
    // The cap is in scaled counts while the image holds the values as fetched, so for balanced
    // data the cap is divided by the scale before it is compared with the colour range.
    const double scale = c()["balance"].string() == "raw" ? 1 : kBalancedScale;
    // Halved as an integer: a cap of 5 gives 2 and a cap of 1 gives 0.
    const auto half_cap = static_cast<double>(static_cast<std::int64_t>(c()["cap"].number()) / 2);
    ASSERT_TRUE(image.valueRange());
    EXPECT_EQ(image.valueRange()->lo, 0);
    EXPECT_DOUBLE_EQ(image.valueRange()->hi, half_cap / scale);

    auto& x_ticks = ax.xTicks();
    auto& y_ticks = ax.yTicks();
    // Drawn end ticks stay on the image edge (a region's end tick lies up to half a bin past it).
    const auto on_image = [&](std::vector<double> ticks, double cells) {
        if (!tri)
            for (double& t : ticks) t = std::clamp(t, -0.5, cells - 0.5);
        // The ticks arrive by value, so the golden list is untouched. With 10 cells a tick at 10
        // is expected at 9.5; triangle ticks pass through unchanged.
        return ticks;
    };
    EXPECT_EQ(x_ticks.positions, on_image(c()["x_ticks"].numbers(), cols));
    EXPECT_EQ(x_ticks.labels, qt_strings(c()["x_labels"]));
    EXPECT_EQ(x_ticks.label.size, 5);
    EXPECT_TRUE(x_ticks.label.bold);
    EXPECT_EQ(x_ticks.label.rotation, whole_genome ? 90 : 0);
    EXPECT_EQ(x_ticks.side, tri ? plot::Side::Bottom : plot::Side::Top);
    const auto& loci = c()["loci"];
    const bool same_bounds = loci[0].string() == loci[2].string() && loci[1].string() == loci[3].string();
    const bool intra = c()["chrom"][0].string() == c()["chrom"][1].string();
    // When both axes show the same region the y ticks would only repeat the x ticks and are not
    // drawn, although the model still holds them, as checked above. The whole-genome square view
    // keeps them.
    if (tri || (intra && !whole_genome && same_bounds)) {
        EXPECT_TRUE(y_ticks.positions.empty());
    } else {
        EXPECT_EQ(y_ticks.positions, on_image(c()["y_ticks"].numbers(), rows));
        EXPECT_EQ(y_ticks.labels, qt_strings(c()["y_labels"]));
        EXPECT_EQ(y_ticks.label.rotation, whole_genome ? 0 : 90);
    }
    const bool framed = !intra;
    EXPECT_EQ(ax.spine(plot::Side::Left).visible, framed);
    // The square view's y axis is inverted, so its bottom edge lies at the row count and not at 0.
    EXPECT_EQ(ax.spine(plot::Side::Bottom).position, tri ? 0.0 : rows);
    // Skipped without failing when the square view has no colour bar.
    if (figure.axes().size() == 2) {
        plot::Axes& bar = *figure.axes()[1];
        // One tick when both ends are equal (a region without contacts has cap 1, so half of it is 0).
        const QStringList expected = half_cap == 0 ? QStringList{"0"}
                                                   : QStringList{"0", QString::asprintf("%.3g", half_cap / scale)};
        EXPECT_EQ(bar.yTicks().labels, expected);
        EXPECT_EQ(bar.yTicks().label.size, 6);
    }
}

// The range excludes its upper end, so 3 cases run as 0, 1 and 2.
INSTANTIATE_TEST_SUITE_P(RealGm12878, SvdCanvasGolden, testing::Range<std::size_t>(0, golden()["cases"].size()),
                         [](const testing::TestParamInfo<std::size_t>& info) {
                             // Names must be unique within the suite and hold only letters, digits
                             // and underscores, so each name and balance pair in the JSON has to
                             // keep to that.
                             const auto& c = golden()["cases"][info.param];
                             return c["name"].string() + "_" + c["balance"].string();
                         });

}  // namespace
