// The genes, signal tracks and loops under and on the Reconstruction figures. On the reconstructed figure they
// follow the rearranged axis: genes are cut at the breakpoints, a segment read backwards is mirrored.
#include <algorithm>
#include <cmath>
#include <set>

#include "models/svr_model.h"
#include "platform/annotation/gene_database.h"
#include "track.h"
#include "utilities/library/genome.h"
#include "utilities/library/resolution.h"
#include "utilities/library/settings.h"
#include "utilities/svr_canvas.h"

namespace {

double round4(double v) { return std::nearbyint(v * 10000) / 10000; }

// Rounds half to even, as the placement test of the gene glyphs does.
double round_even(double v) { return std::nearbyint(v); }


}  // namespace

SvrAxis SvrCanvas::_axis(const SvrModel& model, bool orig) const {
    const std::string& genome = model.get_genome();
    SvrSv sv{{model.get_chr1(), model.get_chr2()},
             {std::stoll(model.get_bp1()), std::stoll(model.get_bp2())},
             {model.get_str1(), model.get_str2()},
             std::stoll(model.get_ext()),
             {library::get_file_chr_len(*clr, genome, model.get_chr1()).value_or(0),
              library::get_file_chr_len(*clr, genome, model.get_chr2()).value_or(0)}};
    return orig ? reference_axis(sv, model.get_res(), _len1, _len2)
                : reconstructed_axis(sv, model.get_res(), _reconstruction.re_len);
}

void SvrCanvas::_plot_gene(SvrModel& model, plot::Axes& ax, bool orig) {
    const SvrAxis axis = _axis(model, orig);
    const std::int64_t res = model.get_res();
    const double times = library::get_times(res);
    const double a = axis.a();
    const double b = axis.b();
    const double span = a + b;
    const double step = span / 24;
    const double y0 = _tri_mode ? _growth + span / 16 : _growth + span + step;
    const double font = _tri_mode ? 7 : 6;
    const std::array<std::int64_t, 2> bp{std::stoll(model.get_bp1()), std::stoll(model.get_bp2())};
    const double e_shift = std::max<std::int64_t>(bp[0] - std::stoll(model.get_ext()), 0) / 1000000.0 * times;
    const bool single = axis.one_chromosome;
    GeneRows& rows = orig ? _gene_level1 : _gene_level2;
    const auto& gene_db = *model.get_gene_database();

    for (int part = 0; part < (single ? 1 : 2); ++part) {
        const SvrRange& range = axis.ranges[part];
        const std::int64_t range_start = range.start;
        const std::int64_t range_end = single ? axis.ranges[1].end : range.end;
        const std::string& strand_of_part = part == 0 ? model.get_str1() : model.get_str2();
        for (const std::string& name : model.get_gene_name_list()) {
            const auto record = _find_gene(model, name);
            if (!record || "chr" + record->contig != range.chrom) continue;
            std::int64_t s = record->start;
            std::int64_t e = record->end;
            GeneCut cut;
            cut.breakpoint = bp[part];
            cut.keeps_left = strand_of_part == "+";
            bool right_name = true;
            const double t = double(name.size()) * double(range_end - range_start) / (single ? 10 : 20);
            if (axis.reconstructed) {
                // A segment keeps the side of its breakpoint that its strand names; a gene across it is cut
                // there and loses the end arrow that lay beyond.
                if (s < bp[part] && bp[part] < e) {
                    (cut.keeps_left ? e : s) = bp[part];
                    cut.whole = false;
                    if (record->strand == (cut.keeps_left ? "+" : "-")) cut.keeps_arrow = false;
                }
                if (part == 0) right_name = cut.keeps_left ? e + t <= bp[0] : s - t >= bp[0];
            }
            double x_s = axis.x(part, double(s));
            double x_e = axis.x(part, double(e));
            const double low = part == 0 ? 0 : a;
            const double high = single ? span : (part == 0 ? a : a + b);
            if (!(low <= round_even(x_s) && round_even(x_s) <= high && round_even(x_e) <= high)) continue;

            const bool plus = record->strand == "+";
            const double width = part == 0 ? a : b;
            double x_n;
            if (!axis.reconstructed) {
                x_n = plus ? x_e + a / 64 : x_e;
            } else if (part == 0) {
                const bool forward = strand_of_part == "+";
                if (plus == forward)
                    x_n = right_name ? (plus ? x_e + a / 64 : x_s + a / 64) : (plus ? x_s : x_e);
                else
                    x_n = right_name ? (plus ? x_s : x_e) : (plus ? x_e - a / 64 : x_s - a / 64);
            } else {
                const bool mirrored = strand_of_part == "+";
                x_n = plus ? (mirrored ? x_s : x_e + width / 64) : (mirrored ? x_s + width / 64 : x_e);
            }

            const double from = right_name ? double(s) : double(s) - t;
            const double reach = right_name ? double(e) + t : double(e);
            const auto row = rows.free_row(from, reach);
            if (!row) continue;
            const int level = *row + (orig ? 1 : 0);
            const double y = _tri_mode ? -y0 - level * step : y0 + level * step;
            if (_show_gene_name) {
                plot::TextStyle style(font);
                style.ha = right_name ? plot::HAlign::Left : plot::HAlign::Right;
                ax.text(x_n, _tri_mode ? y - span / 128 : y + span / 128, QString::fromStdString(name), style);
            }
            model.add_gene(record->gene_id, model.get_genome(), name, range.chrom, record->strand, s, e,
                           right_name ? std::pair{x_s, x_n} : std::pair{x_e, x_n}, y + e_shift, right_name);
            _draw_gene_body(ax, x_s, x_e, y);
            _plot_exons(ax, _exons_of(gene_db, name), record->strand, axis, part, y, cut);
            rows.place(*row, {name, from, reach});
        }
    }
}

void SvrCanvas::_plot_exons(plot::Axes& ax, const std::vector<annotation::ExonRecord>& exons,
                            const std::string& strand, const SvrAxis& axis, int part, double y, GeneCut cut) const {
    const double hh = (axis.a() + axis.b()) / 64;
    const std::int64_t fusion = cut.breakpoint;
    const bool keeps_left = cut.keeps_left;
    const std::optional<std::int64_t> arrow_pos = _get_arrow_pos(exons, strand);
    double d = strand == "+" ? hh / 2 : -hh / 2;
    if (axis.reconstructed && axis.ranges[part].mirrored) d = -d;
    for (annotation::ExonRecord exon : exons) {
        if (!cut.whole) {
            if (keeps_left ? exon.start >= fusion : exon.end <= fusion) continue;
            if (keeps_left) exon.end = std::min(exon.end, fusion);
            else exon.start = std::max(exon.start, fusion);
        }
        const double x_a = axis.x(part, double(exon.start));
        const double x_b = axis.x(part, double(exon.end));
        if (cut.keeps_arrow && arrow_pos && exon.start == *arrow_pos)
            _draw_exon_arrow(ax, x_a, y, hh, d);
        else
            _draw_exon_box(ax, x_a, x_b, y, hh);
    }
    if (!cut.keeps_arrow) _draw_exon_arrow(ax, axis.x(part, double(fusion)), y, hh, part == 0 ? hh / 2 : -hh / 2);
}

void SvrCanvas::_plot_track(SvrModel& model, int bins, plot::Axes& ax, bool orig) {
    const SvrAxis axis = _axis(model, orig);
    const double u = orig ? (axis.one_chromosome ? _len1 : _len1 + _len2) : _reconstruction.re_len;
    _growth = orig ? u / (_tri_mode ? 12 : 16) : u / (_tri_mode ? 20 : 32);
    for (const SvrRange& range : axis.ranges)
        if (range.start >= range.end) return;
    for (const Track& track : model.get_track_list()) {
        const double target = u * 0.01 * track.get_track_height();
        double m = target;
        double base = 0;
        for (int part = 0; part < 2; ++part) {
            const SvrRange& range = axis.ranges[part];
            const int n = int((range.end - range.start) / bins);
            if (n <= 0) continue;
            auto summary = _track_summary(track, range.chrom, range.start, range.end, n);
            if (!summary) continue;
            // Values run the way the segment is drawn.
            if (axis.reconstructed && range.mirrored) std::reverse(summary->begin(), summary->end());
            const TrackProfile profile = _scale_track(*summary, track, target);
            const std::size_t k = profile.values.size();
            m = k > 0 ? profile.m : target;
            base = _tri_mode ? -(_growth + m) : u + _growth + m;
            if (k == 0) continue;
            std::vector<double> xs;
            std::vector<double> ys;
            for (std::size_t i = 0; i < k; ++i) {
                xs.push_back(round4(range.width / double(k) * double(i) + range.shift));
                ys.push_back(_tri_mode ? base + profile.values[i] : base - profile.values[i]);
            }
            _fill_track(ax, xs, ys, base, track);
        }
        _draw_track_bracket(ax, m, _tri_mode ? -(_growth + m) : u + _growth + m, _tri_mode ? -_growth : u + _growth,
                            track);
        _growth += m;
    }
}

void SvrCanvas::_plot_loops(const SvrModel& model, plot::Axes& ax, bool orig) const {
    if (orig) return;
    const std::int64_t r = model.get_res();
    const numeric::Matrix& big = *model.get_heatmap2().big();
    const auto& rows = _reconstruction.map_coordinates;
    std::set<std::pair<int, int>> marked;
    for (std::size_t i = 0; i < model.get_loop_list_size(); ++i) {
        const Loop& loop = model.get_loop(i);
        const auto x = std::int64_t(loop.get_x());
        const auto y = std::int64_t(loop.get_y());
        const std::int64_t q = loop.get_res();
        // Any resolution: the bins that cover each anchor, one more on each side.
        std::optional<std::pair<int, int>> best;
        for (std::int64_t j = x / r - 1; j <= (x + q + r - 1) / r; ++j) {
            const auto row = rows.find({loop.get_chr1(), j * r});
            if (row == rows.end()) continue;
            for (std::int64_t k = y / r - 1; k <= (y + q + r - 1) / r; ++k) {
                const auto col = rows.find({loop.get_chr2(), k * r});
                if (col == rows.end()) continue;
                const std::pair cell{std::min(row->second, col->second), std::max(row->second, col->second)};
                if (!best || big(cell.first, cell.second) > big(best->first, best->second)) best = cell;
            }
        }
        if (best) marked.insert(*best);
    }
    if (marked.empty()) return;
    QPolygonF centres;
    for (const auto& [u, v] : marked)
        centres.push_back(_tri_mode ? QPointF(triangle_cell_point(u, v).x, triangle_cell_point(u, v).y) : QPointF(u, v));
    ax.scatter(centres, plot::MarkerStyle(mark_area(r, _tri_mode), _color_of(library::LOOP_COLOR), 1.0,
                                          std::nullopt, 0.5));
}
