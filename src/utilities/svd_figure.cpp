// The Discovery heat map: square image or 45° triangle, colour range, frame and ticks.
#include <QStringList>
#include <algorithm>

#include "models/svd_model.h"
#include "utilities/library/settings.h"
#include "utilities/svd_canvas.h"

namespace {

constexpr double kTickLabelSize = 5;
constexpr double kTickWidth = 0.5;
constexpr double kFrameWidth = 0.5;
// In base pairs; loops are left out when bins are wider than this.
constexpr std::int64_t kCoarsestLoopRes = 1000000;
// The side colour bar: its size, its gap to the map, and the room its labels need, as figure fractions.
constexpr double kSideBarWidth = 0.02;
constexpr double kSideBarHeight = 0.15;
constexpr double kSideBarGap = 0.02;
constexpr double kSideBarLabelRoom = 0.07;

// The end tick of a region lies up to half a bin past the image and would not be drawn: keep it on the edge.
std::vector<double> onto_image(std::vector<double> ticks, int cells) {
    // With 500 cells, an end tick at 499.8 moves to 499.5. The ticks are a copy, so those in the
    // heat map keep their values.
    for (double& t : ticks) t = std::clamp(t, -0.5, cells - 0.5);
    return ticks;
}

QStringList to_qt(const std::vector<std::string>& labels) {
    QStringList list;
    for (const std::string& label : labels) list.push_back(QString::fromStdString(label));
    return list;
}

bool same_ignoring_case(const std::string& a, const std::string& b) {
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

}  // namespace

// Draws the map first, then tracks, genes and loops over the same axes, and last the frame, ticks
// and side bar. The model must already hold the heat map and its labels. `_height` and `_len1`
// must match that map, since the annotations are placed by them.
std::shared_ptr<plot::Figure> SvdCanvas::_generate_fig(SvdModel& model, int le_sc, int ri_sc, int bins,
                                                       double rotation) {
    // Without this, genes drawn with no tracks would start at the distance left by an earlier
    // figure.
    _growth = 0;
    const auto [vmin, vmax] = _color_range(model, le_sc, ri_sc);
    const plot::ColorMap map = _interaction_map();
    auto figure = _new_figure(model.get_dpi1().value_or(library::DEFAULT_STD_DPI));
    plot::Axes& ax = figure->addAxes();
    const numeric::Matrix& matrix = *model.get_heatmap1().big();

    if (_tri_mode) {
        ax.setPosition(plot::Position::fromEdges(0.05, 0.95, 0.1, 0.9));
        ax.triangle(matrix, map, vmin, vmax);
        // `_plot_loops` uses these to find cell centres in the triangle, so they must match the
        // matrix just drawn.
        _vertices = TriangleVertices{static_cast<int>(matrix.rows())};
        _add_color_bar(*figure, map, vmin, vmax);
        // The triangle's base is y = 0; tracks and genes lie at negative y below it.
        ax.spine(plot::Side::Bottom).position = 0.0;
    } else {
        ax.setTightLayout();
        ax.imshow(matrix, map, vmin, vmax);
        ax.xTicks().side = plot::Side::Top;
        // Keeps the bottom edge at the map's last row, with the annotations further down.
        ax.spine(plot::Side::Bottom).position = static_cast<double>(_height);
    }

    const std::string& chr1 = model.get_chr1();
    const bool whole_genome = chr1 == "ALL";
    // The whole genome also has equal chromosome names, so it has to be ruled out by itself.
    const bool intra = !whole_genome && chr1 == model.get_chr2();
    // Tracks and genes belong to chr1. In a square map of two chromosomes the x axis shows chr2,
    // so they would not line up with it.
    if (intra || _tri_mode) {
        // Tracks come before genes because the gene rows start where `_growth` ends.
        if (!model.get_track_list().empty()) _plot_track(model, bins, ax);
        if (!library::GENE_LIST.empty()) _plot_gene(model, ax);
    }
    // Unlike tracks and genes, loops are also marked on maps of two different chromosomes.
    if (model.get_loop_list_size() > 0 && model.get_res() <= kCoarsestLoopRes) _plot_loops(model, ax);

    // Only a square map of two different chromosomes gets a frame.
    const bool framed = !whole_genome && !intra && !_tri_mode;
    for (plot::Side side : {plot::Side::Left, plot::Side::Right, plot::Side::Bottom, plot::Side::Top}) {
        plot::Spine& spine = ax.spine(side);
        spine.visible = framed;
        spine.width = kFrameWidth;
    }
    _set_ticks(model, ax, rotation);
    // Comes after the ticks and annotations, since it takes its place from the axes' box.
    if (!_tri_mode) _add_side_color_bar(*figure, ax, map, vmin, vmax);

    // Model and caller share the same figure.
    model.set_figure1(figure);
    return figure;
}

void SvdCanvas::_set_ticks(const SvdModel& model, plot::Axes& ax, double rotation) const {
    const HeatMap& heatmap = model.get_heatmap1();
    for (plot::Ticks* ticks : {&ax.xTicks(), &ax.yTicks()}) {
        ticks->width = kTickWidth;
        ticks->label.size = kTickLabelSize;
        ticks->label.bold = true;
        // A region's start labels meet at the top-left corner.
        ticks->endsInside = model.get_chr1() != "ALL";
    }
    ax.xTicks().label.rotation = rotation;
    // Triangle bins span k to k + 1, so its last tick may lie at the cell count itself; clamping
    // would pull 500 back to 499.5. Only the square view's ticks are clamped.
    ax.setXTicks(_tri_mode ? heatmap.get_x_ticks() : onto_image(heatmap.get_x_ticks(), _len1),
                 to_qt(heatmap.get_x_label()));

    const std::string& chr1 = model.get_chr1();
    // When rows and columns show the same region, the x labels already give its bounds and the y
    // axis is left bare. Bounds are compared as text, so "0" and "all" count as different starts.
    // The whole genome keeps its names on both axes.
    const bool symmetric_view = chr1 == model.get_chr2() && !same_ignoring_case(chr1, "ALL") &&
                                model.get_loci1() == model.get_loci3() && model.get_loci2() == model.get_loci4();
    if (_tri_mode || symmetric_view) {
        ax.setYTicks({});
        return;
    }
    // Region labels run along the y axis; chromosome names of the whole genome read across.
    ax.yTicks().label.rotation = rotation == 0 ? 90 : 0;
    // Rows are counted by `_height`, as columns are by `_len1` above.
    ax.setYTicks(onto_image(heatmap.get_y_ticks(), _height), to_qt(heatmap.get_y_label()));
}

// Works in figure fractions measured from the bottom left, while the axes' box is in pixels
// measured from the top.
void SvdCanvas::_add_side_color_bar(plot::Figure& figure, const plot::Axes& ax, const plot::ColorMap& map,
                                    double vmin, double vmax) {
    const QRectF box = ax.transform().box();
    const QSize size = figure.pixelSize();
    const double right = box.right() / size.width();
    // Leaves the bar out when it and its labels would pass the figure's right edge: a map ending
    // at 0.85 needs 0.96 and fits, one ending at 0.90 needs 1.01 and does not.
    if (right + kSideBarGap + kSideBarWidth + kSideBarLabelRoom > 1.0) return;
    // Turns the pixel distance from the top into a height from the bottom: 50 of 1000 pixels gives
    // 0.95. The bar's lower edge is then 0.80, which lines its top up with the map's.
    const double top = 1.0 - box.top() / size.height();
    _add_color_bar(figure, map, vmin, vmax, {right + kSideBarGap, top - kSideBarHeight, kSideBarWidth, kSideBarHeight});
}
