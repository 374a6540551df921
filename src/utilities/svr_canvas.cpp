/*
 * Builds the two Reconstruction figures from a shared drawing routine. plot fetches the reference
 * matrix if the model has none and stores its layout; reconstruct does the same for the rearranged
 * matrix; both then go through _generate_fig, which draws the map first and the annotations around
 * it. _growth is the shared state: it holds how far tracks and genes have spread from the map, so
 * tracks, genes and segment arrows must be drawn in that order. Finished figures are stored in the
 * model as well as returned.
 */
#include "utilities/svr_canvas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "models/svr_model.h"
#include "utilities/library/canvas_files.h"
#include "utilities/library/genome.h"
#include "utilities/library/resolution.h"
#include "utilities/library/settings.h"

namespace {

constexpr int kDefaultDpi = library::DEFAULT_SVR_DPI;
const QColor kSegment1Colour("#33a02c");
const QColor kSegment2Colour("#1f78b4");

plot::Position axes_position(bool triangle, bool whole_genome) {
    if (whole_genome) return plot::Position::fromEdges(0.1, 0.95, 0.1, 0.9);
    if (triangle) return plot::Position::fromEdges(0.05, 0.95, 0.1, 0.9);
    return plot::Position::fromEdges(0.1, 0.95, 0.1, 0.95);
}

QStringList qt_labels(const std::vector<std::string>& labels) {
    QStringList out;
    for (const std::string& label : labels) out.push_back(QString::fromStdString(label));
    return out;
}

// Empty text counts as 0; other text that isn't a number makes std::stoll throw.
std::int64_t parse_position(const std::string& text) { return text.empty() ? 0 : std::stoll(text); }

}  // namespace

SvrCanvas::SvrCanvas() = default;
SvrCanvas::~SvrCanvas() = default;

// Fetches only when the model holds no reference matrix; otherwise the layout and lengths of the
// earlier fetch are used again, so they must belong to that matrix. A missing column ends the call
// before anything is drawn.
PlotResult SvrCanvas::plot(SvrModel& model, const SvrPlotRequest& request) {
    _start_plot(request.file, request.options);
    if (model.heatmap1_is_empty()) {
        const auto [intra, inter] = request.options.percents;
        const FetchStatus missing =
            fetch_reference(model, *clr, clr->address(), request.query, {intra, inter}, _tri_mode, _reference);
        if (missing) return PlotResult::missing_column(*missing);
        // The whole-genome map has no two windows, so both lengths take its full row count.
        if (model.get_bp1().empty()) _reference.len1 = _reference.len2 = int(model.get_heatmap1().big()->rows());
        _len1 = _reference.len1;
        _len2 = _reference.len2;
    }
    // Drawing registers the genes anew, so the earlier ones have to go first.
    model.remove_all_genes();
    const ColorScale& scale = request.scale;
    // A count in the model that differs from the scale's maximum takes precedence, and half of it
    // becomes the upper limit: 300 against a maximum of 200 gives 150. If they are equal, the
    // scale's own right value is used.
    const int right = model.get_counts() != scale.max ? int(model.get_counts() / 2) : scale.right;
    return _generate_fig(model, scale.left, right, request.options.track_bins, true);
}

// Empties the gene rows so that the new figure's genes don't have to avoid old ones. While the
// model holds a reconstructed matrix, inter_scale has no effect; get_new_matrix must be called to
// apply another value.
std::shared_ptr<plot::Figure> SvrCanvas::reconstruct(SvrModel& model, int lef_ran, int rig_ran, int bin_size,
                                                     double inter_scale) {
    _gene_level1.clear();
    _gene_level2.clear();
    if (model.heatmap2_is_empty()) get_new_matrix(model, inter_scale);
    return _generate_fig(model, lef_ran, rig_ran, bin_size, false);
}

// Replaces _reconstruction, whose length, fusion point and coordinate map place everything drawn
// on figure 2, so it has to match the matrix in the model.
void SvrCanvas::get_new_matrix(SvrModel& model, double inter_scale) {
    _reconstruction = build_reconstruction(model, clr, inter_scale, _tri_mode);
}

// On one chromosome _len1 already covers the span of both windows, so adding _len2 would count it
// twice.
int SvrCanvas::height(bool intra, bool original) const {
    if (!original) return _reconstruction.re_len;
    return intra ? _len1 : _len1 + _len2;
}

std::shared_ptr<plot::Figure> SvrCanvas::_generate_fig(SvrModel& model, int le_sc, int ri_sc, int bins,
                                                       bool orig) {
    // Both figures use the same _growth, so what the last one left behind must be cleared.
    _growth = 0;
    const HeatMap& record = orig ? model.get_heatmap1() : model.get_heatmap2();
    const bool whole_genome = orig && model.get_bp1().empty();
    auto figure = _new_figure((orig ? model.get_dpi1() : model.get_dpi2()).value_or(kDefaultDpi));
    plot::Axes& ax = figure->addAxes(axes_position(_tri_mode, whole_genome));
    _draw_heat_map(model, *figure, ax, *record.big(), le_sc, ri_sc, orig);
    for (const plot::Side side : {plot::Side::Left, plot::Side::Right, plot::Side::Bottom, plot::Side::Top})
        ax.spine(side).visible = false;

    // The annotation code parses both breakpoints as numbers and would throw on empty text.
    const bool regional = !model.get_bp1().empty() && !model.get_bp2().empty();
    if (orig && regional) plot_sv_point(model, ax);
    if (regional && !model.get_track_list().empty()) _plot_track(model, bins, ax, orig);
    if (regional && !library::GENE_LIST.empty()) {
        _plot_gene(model, ax, orig);
        if (!orig) {
            const int rows = _gene_level2.used_rows();
            // Moves the arrows out beyond the gene rows: in the square view, a length of 320 with
            // 3 used rows adds 10 * 4 = 40.
            _growth += _reconstruction.re_len / (_tri_mode ? 16.0 : 32.0) * (rows + 1);
        }
    }
    if (regional && model.get_loop_list_size() > 0) _plot_loops(model, ax, orig);
    if (orig) {
        _set_ticks(model, ax);
        model.set_figure1(figure);
    } else {
        // The arrows are placed from _growth, so they come after the tracks and genes.
        plot_arrow(model, ax, 1);
        plot_arrow(model, ax, 2);
        ax.setAxisOn(false);
        model.set_figure2(figure);
    }
    return figure;
}

void SvrCanvas::_draw_heat_map(const SvrModel& model, plot::Figure& figure, plot::Axes& ax,
                               const numeric::Matrix& big, int le_sc, int ri_sc, bool orig) {
    const auto [vmin, vmax] = _color_range(model, le_sc, ri_sc);
    const plot::ColorMap map = _interaction_map();
    const int n = int(big.rows());
    const plot::LineStyle block_line(Qt::black, 0.5);
    const plot::LineStyle dashed(Qt::black, 1, 1.0, plot::kDashed);
    const bool two_chromosomes = model.get_chr1() != model.get_chr2();
    if (_tri_mode) {
        ax.triangle(big, map, vmin, vmax);
        _vertices = TriangleVertices{n};
        _add_color_bar(figure, map, vmin, vmax);
        ax.spine(plot::Side::Bottom).position = 0;
        const double half = _reconstruction.re_len / 2;
        const double a = orig ? _len1 : half;
        const double b = orig ? _len2 : half;
        // Draws a V that separates the two blocks from the contacts between them, from the top of
        // each block's triangle down to their shared point on the base line. With a = 100 and b =
        // 60 it runs (50, 100), (100, 0), (130, 60). A one-chromosome reference has no such
        // border.
        if (!orig || (two_chromosomes && !model.get_bp1().empty()))
            ax.plot(QPolygonF({{a / 2, a}, {a, 0}, {a + b / 2, b}}), dashed);
        return;
    }
    ax.imshow(big, map, vmin, vmax);
    ax.spine(plot::Side::Bottom).position = n;
    if (orig && two_chromosomes && !model.get_bp1().empty()) {
        // Cell centres lie on whole numbers, so with _len1 = 100 the border between cells 99 and
        // 100 is at 99.5.
        const double edge = _len1 - 0.5;
        const double far = _len1 + _len2 - 1;
        ax.plot(QPolygonF({{0, edge}, {far, edge}}), block_line);
        ax.plot(QPolygonF({{edge, 0}, {edge, far}}), block_line);
    }
    if (!orig) {
        const double fusion = _reconstruction.bound_pt;
        // Half the extension in bins: 2,000,000 at a resolution of 10,000 gives arms of 100 cells
        // on each side of the fusion point.
        const double h = double(parse_position(model.get_ext()) / (2 * model.get_res()));
        ax.plot(QPolygonF({{fusion - h, fusion}, {fusion + h, fusion}}), dashed);
        ax.plot(QPolygonF({{fusion, fusion - h}, {fusion, fusion + h}}), dashed);
    }
}

// The whole-genome map has its chromosome labels on top and turned; a regional map may come
// without y ticks, and then an empty list is set.
void SvrCanvas::_set_ticks(const SvrModel& model, plot::Axes& ax) const {
    const HeatMap& record = model.get_heatmap1();
    ax.setXTicks(record.get_x_ticks(), qt_labels(record.get_x_label()));
    ax.xTicks().width = 0.5;
    ax.yTicks().width = 0.5;
    if (model.get_bp1().empty()) {
        ax.setYTicks(record.get_y_ticks(), qt_labels(record.get_y_label()));
        ax.xTicks().side = plot::Side::Top;
        ax.xTicks().label = plot::TextStyle(5, true, {}, Qt::black, 1.0, kWholeGenomeLabelRotation);
        ax.yTicks().label = plot::TextStyle(5, true);
        return;
    }
    ax.xTicks().label = plot::TextStyle(6, true, "arial");
    if (!record.get_y_ticks().empty()) {
        ax.setYTicks(record.get_y_ticks(), qt_labels(record.get_y_label()));
        ax.yTicks().label = plot::TextStyle(6, true, "arial", Qt::black, 1.0, 90);
    } else {
        ax.setYTicks({});
    }
}

// Draws one segment's arrow and up to three position labels outside the map, past the tracks and
// genes that _growth accounts for.
void SvrCanvas::plot_arrow(const SvrModel& model, plot::Axes& ax, int num) const {
    const double r = _reconstruction.re_len;
    // Truncated to a whole number like the half in reconstructed_axis, so that the arrows meet
    // where the segments do.
    const double m = int(r / 2);
    const double h = r / 64;
    const double t = r / 32;
    const double y_a = _tri_mode ? r / 64 - _growth : r + _growth + r / 32;
    const double y_t = _tri_mode ? y_a - r / 16 : y_a + r / 16;
    const bool first = num == 1;
    const QColor colour = first ? kSegment1Colour : kSegment2Colour;
    // Each arrow points the way the segment's genome positions rise.
    const bool rightwards = first ? model.get_str1() == "+" : model.get_str2() == "-";
    const double left = first ? 0 : m;
    const double right = first ? m : 2 * m;
    // The shaft stops where the head begins: for r = 320 and segment 1 pointing right, the shaft
    // runs from 0 to 150 and the head from 150 to 160. Pointing left, the head takes 0 to 10.
    const double base = rightwards ? right - t : left + t;
    const double tip = rightwards ? right : left;
    ax.plot(QPolygonF({{rightwards ? left : base, y_a}, {rightwards ? base : right, y_a}}), plot::LineStyle(colour, 2));
    ax.fill(QPolygonF({{base, y_a - h}, {base, y_a + h}, {tip, y_a}}), plot::PatchStyle(colour, colour, 0.1));

    const HeatMap& record = model.get_heatmap2();
    // The square view labels segment 1 from the y axis and segment 2 from the x axis. The triangle
    // has one list for both, so segment 2 starts at its fourth entry.
    const std::vector<std::string>& source = _tri_mode || !first ? record.get_x_label() : record.get_y_label();
    const std::size_t from = _tri_mode && !first ? 3 : 0;
    const std::array<double, 3> xs = first ? std::array<double, 3>{0, m / 2, m - 3 * t}
                                           : std::array<double, 3>{m + t / 2, m + m / 2, 2 * m - 2 * t};
    const plot::TextStyle style(6, false, "arial", colour);
    for (std::size_t k = 0; k < 3 && from + k < source.size(); ++k)
        ax.text(xs[k], y_t, QString::fromStdString(source[from + k]), style);
}

// Marks the cell where the two breakpoints meet, along with its mirror image. It relies on the
// coordinate map that plot stored.
void SvrCanvas::plot_sv_point(const SvrModel& model, plot::Axes& ax) const {
    const std::int64_t res = model.get_res();
    const auto row = [&](const std::string& chrom, const std::string& bp) {
        // Rounds down to the bin's start, so 1,234,567 at 10,000 looks up 1,230,000; at() throws
        // if the reference map has no such bin.
        return _reference.map_coordinates_ori.at({chrom, parse_position(bp) / res * res});
    };
    const int r1 = row(model.get_chr1(), model.get_bp1());
    const int r2 = row(model.get_chr2(), model.get_bp2());
    QPolygonF centres;
    for (const auto& [u, v] : {std::pair{r1, r2}, std::pair{r2, r1}})
        centres.push_back(_tri_mode ? QPointF(triangle_cell_point(u, v).x, triangle_cell_point(u, v).y) : QPointF(v, u));
    ax.scatter(centres, plot::MarkerStyle(mark_area(res, _tri_mode), Qt::black, 1.0, std::nullopt, 0.5));
}
