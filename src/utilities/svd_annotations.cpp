// The Discovery annotations: signal-track bands and gene rows under the map, loop marks on it.
#include <cmath>
#include <optional>
#include <set>

#include "models/svd_model.h"
#include "platform/annotation/gene_database.h"
#include "track.h"
#include "utilities/library/resolution.h"
#include "utilities/library/settings.h"
#include "utilities/svd_canvas.h"

namespace {

constexpr double kSquareNameSize = 6;
constexpr double kTriangleNameSize = 7;
constexpr double kSquareLoopArea = 20;
constexpr double kTriangleLoopArea = 50;
constexpr double kLoopAlpha = 0.8;
constexpr double kLoopEdgeWidth = 1.5;

// Rounds to four decimals, halves away from zero.
double round4(double value) { return std::round(value * 10000.0) / 10000.0; }

// Floor and ceiling rather than integer division, so a value below zero still goes to the lower
// bin: -1 over 10000 gives -1, not 0.
std::int64_t floor_div(double value, std::int64_t by) { return static_cast<std::int64_t>(std::floor(value / by)); }
std::int64_t ceil_div(double value, std::int64_t by) { return static_cast<std::int64_t>(std::ceil(value / by)); }

}  // namespace

// Stacks the tracks outward from the map's edge. `_growth` is the distance already used up beyond
// that edge: it starts as a small gap and each track adds its own height. `_plot_gene` reads it
// afterwards to find where its rows begin, so tracks have to be drawn first.
void SvdCanvas::_plot_track(SvdModel& model, int bins, plot::Axes& ax) {
    const XRegion region = _x_region(model);
    // An end bound of "all" becomes 0 when the chromosome's length is not found, which makes the
    // region empty. Nothing is drawn then and `_growth` keeps its value.
    if (!(region.start < region.end)) return;
    const double H = _height;
    const double W = _len1;
    const double e = _x_offset(model);
    _growth = _tri_mode ? H / 12 : H / 24;
    for (const Track& track : model.get_track_list()) {
        // Track height is a percentage of the map's height: 10 on a map of 240 rows asks for 24
        // rows.
        const double target = H * 0.01 * track.get_track_height();
        const auto summary = _track_summary(track, model.get_chr1(), static_cast<std::int64_t>(region.start),
                                            static_cast<std::int64_t>(region.end), bins);
        // A track without a summary goes on as an empty vector; its bracket is drawn all the same
        // and it still takes up `m`.
        const TrackProfile profile = _scale_track(summary.value_or(std::vector<double>{}), track, target);
        const double m = profile.m;
        // Square y grows downwards past the last row, triangle y falls below the base at 0. With H
        // = 240, `_growth` = 10 and m = 24 in the square view, near is 250 and far is 274. Values
        // rise from far towards the map, so a value of 5 lands at 269.
        const double near = _tri_mode ? -_growth : H + _growth;
        const double far = _tri_mode ? -(_growth + m) : H + _growth + m;
        if (!profile.values.empty()) {
            const auto n = static_cast<double>(profile.values.size());
            std::vector<double> xs;
            std::vector<double> ys;
            for (std::size_t i = 0; i < profile.values.size(); ++i) {
                // Spreads the n values evenly over the map's W columns: with W = 200 and n = 1000,
                // value 5 sits at 1.0 before the offset is taken off.
                xs.push_back(round4(W / n * static_cast<double>(i)) - e);
                ys.push_back(_tri_mode ? far + profile.values[i] : far - profile.values[i]);
            }
            _fill_track(ax, xs, ys, far, track);
        }
        _draw_track_bracket(ax, m, far, near, track);
        // The next track's near edge is this one's far edge.
        _growth += m;
    }
}

// Places each gene in the first row that `_gene_level1` offers, draws it and records it in the
// model. Rows start beyond the space the tracks used and move away from the map, H / 24 apart.
void SvdCanvas::_plot_gene(SvdModel& model, plot::Axes& ax) {
    const double H = _height;
    const double W = _len1;
    const double g = H / 24;
    const double e = _x_offset(model);
    const XRegion region = _x_region(model);
    const double y0 = _tri_mode ? -(_growth + H / 12) : H + _growth + H / 24;
    const auto gene_db = model.get_gene_database();
    plot::TextStyle name_style(_tri_mode ? kTriangleNameSize : kSquareNameSize);

    for (const std::string& name : model.get_gene_name_list()) {
        const std::optional<annotation::GeneRecord> gene = _find_gene(model, name);
        if (!gene) continue;
        const double x_s = _figure_x(model, static_cast<double>(gene->start));
        const double x_e = _figure_x(model, static_cast<double>(gene->end));
        // `-e` is the figure x of the region's start, so a gene that begins before it, or ends
        // past column W, is left out whole instead of being cut. The record's contig has no "chr"
        // prefix, while the model's chromosome does.
        if (x_s < -e || x_e > W || "chr" + gene->contig != model.get_chr1()) continue;
        const double x_n = gene->strand == "+" ? x_e + W / 128 : x_e;
        // Reserves room for the name as well as the gene, in base pairs: a fiftieth of the region
        // per character, so a four-letter name in a 5 Mb region holds 400 kb after the gene's end.
        const double reach =
            static_cast<double>(gene->end) + static_cast<double>(name.size()) * (region.end - region.start) / 50;
        const std::optional<int> row = _gene_level1.free_row(static_cast<double>(gene->start), reach);
        // With no free row the gene is neither drawn nor added to the model.
        if (!row) continue;
        const double y = _tri_mode ? y0 - *row * g : y0 + *row * g;

        if (_show_gene_name)
            ax.text(x_n, _tri_mode ? y - W / 128 : y + W / 128, QString::fromStdString(name), name_style);
        // The y stored in the model differs from the drawn one in the square view: the region's
        // start, in bins, is added. A start of 2 Mb at 10 kb adds 200.
        const double y_pos =
            _tri_mode ? y : y + region.start / 1000000.0 * library::get_times(model.get_res());
        model.add_gene(gene->gene_id, model.get_genome(), name, model.get_chr1(), gene->strand, gene->start,
                       gene->end, {x_s, x_n}, y_pos, true);
        _draw_gene_body(ax, x_s, x_e, y);
        _plot_exons(ax, _exons_of(*gene_db, name), gene->strand, model, y);
        // Takes the row only now, so that the genes that follow see it as occupied.
        _gene_level1.place(*row, {name, static_cast<double>(gene->start), reach});
    }
}

// Draws one exon as the strand's arrow and the others as boxes. The tip's sign turns the arrow
// left for "-" and right for other strands.
void SvdCanvas::_plot_exons(plot::Axes& ax, const std::vector<annotation::ExonRecord>& exons,
                            const std::string& strand, const SvdModel& model, double y) const {
    const double h = _tri_mode ? _height / 64.0 : _height / 96.0;
    const double tip = strand == "-" ? -h / 2 : h / 2;
    const std::optional<std::int64_t> arrow = _get_arrow_pos(exons, strand);
    for (const annotation::ExonRecord& exon : exons) {
        const double x_s = _figure_x(model, static_cast<double>(exon.start));
        // An empty `arrow` equals no start, so all exons are then boxes.
        if (exon.start == arrow) {
            _draw_exon_arrow(ax, x_s, y, h, tip);
        } else {
            _draw_exon_box(ax, x_s, _figure_x(model, static_cast<double>(exon.end)), y, h);
        }
    }
}

// Marks each loop on the strongest cell near its anchors rather than on the exact position. Needs
// the heat map in the model and, in the triangle view, the `_vertices` that `_generate_fig` sets.
void SvdCanvas::_plot_loops(const SvdModel& model, plot::Axes& ax) const {
    const std::int64_t R = model.get_res();
    const auto start_of = [](const std::string& bound) { return bound == "all" ? 0.0 : std::stod(bound); };
    const double s1 = start_of(model.get_loci1());
    const double s2 = _tri_mode ? s1 : start_of(model.get_loci3());
    const std::int64_t rows = _height;
    const std::int64_t cols = _tri_mode ? _height : _len1;
    const numeric::Matrix& matrix = *model.get_heatmap1().big();
    const std::string& chr1 = model.get_chr1();
    const std::string& chr2 = model.get_chr2();

    // A set, so loops that settle on the same cell get one marker.
    std::set<std::pair<std::int64_t, std::int64_t>> marked;
    for (std::size_t l = 0; l < model.get_loop_list_size(); ++l) {
        const Loop& loop = model.get_loop(l);
        const bool same_pair = (loop.get_chr1() == chr1 && loop.get_chr2() == chr2) ||
                               (loop.get_chr1() == chr2 && loop.get_chr2() == chr1);
        if (!same_pair) continue;
        const auto r = static_cast<double>(loop.get_res());
        // Covers the anchor's bins plus one before them. With R = 10000, an anchor at 100000 of a
        // 10 kb loop gives bins 9 to 11; a 25 kb loop gives 9 to 13.
        std::pair<std::int64_t, std::int64_t> row_range{floor_div(loop.get_x(), R) - 1, ceil_div(loop.get_x() + r, R)};
        std::pair<std::int64_t, std::int64_t> col_range{floor_div(loop.get_y(), R) - 1, ceil_div(loop.get_y() + r, R)};
        // A loop stored with its chromosomes the other way round is turned so that rows belong to
        // `chr1`.
        if (loop.get_chr1() != chr1) std::swap(row_range, col_range);
        std::optional<std::pair<std::int64_t, std::int64_t>> kept;
        for (std::int64_t j = row_range.first; j <= row_range.second; ++j) {
            for (std::int64_t k = col_range.first; k <= col_range.second; ++k) {
                // Chromosome bins become matrix cells by taking off the bin that holds the
                // region's start: a start of 105000 at 10 kb is bin 10, so bin 11 is cell 1.
                const std::int64_t i_cell = j - floor_div(s1, R);
                const std::int64_t j_cell = k - floor_div(s2, R);
                if (i_cell < 0 || j_cell < 0 || i_cell >= rows || j_cell >= cols) continue;
                // The strict comparison keeps the first cell on a tie.
                if (!kept || matrix(i_cell, j_cell) > matrix(kept->first, kept->second)) kept = std::pair{i_cell, j_cell};
            }
        }
        // A loop whose window lies wholly outside the region leaves no mark.
        if (kept) marked.insert(*kept);
    }
    if (marked.empty()) return;

    QPolygonF centres;
    for (const auto& [i, j] : marked) {
        if (_tri_mode) {
            // The triangle counts its rows from the other end: row 0 of a 200-row matrix is r =
            // 199.
            const int r = _vertices->n - 1 - static_cast<int>(i);
            centres.push_back({_vertices->hx(r, static_cast<int>(j)), _vertices->hy(r, static_cast<int>(j)) + 1});
        } else {
            // Cells are centred on whole numbers, with the column as x and the row as y.
            centres.push_back({static_cast<double>(j), static_cast<double>(i)});
        }
    }
    ax.scatter(centres, plot::MarkerStyle(_tri_mode ? kTriangleLoopArea : kSquareLoopArea,
                                          _color_of(library::LOOP_COLOR), kLoopEdgeWidth, std::nullopt, kLoopAlpha));
}
