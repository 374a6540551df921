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

// Rounds to four decimals, so 1.23456 becomes 1.2346; a tie follows the current rounding mode, by
// default to the even digit.
double round4(double v) { return std::nearbyint(v * 10000) / 10000; }

// Rounds half to even, as the placement test of the gene glyphs does.
double round_even(double v) { return std::nearbyint(v); }


}  // namespace

// Gathers the SV from the model and picks the layout. The breakpoints and the extension are parsed
// with std::stoll, which throws on empty text, so a whole-genome model must not come here;
// _generate_fig calls the track and gene code only when both breakpoints are set. A chromosome
// length that can't be found is passed on as 0.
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

// What the genes of one figure share: the axis, the breakpoints, and the rows' spacing and start.
struct SvrCanvas::GeneFrame {
    SvrAxis axis;
    std::array<std::int64_t, 2> bp;
    double span;
    double step;
    double y0;
    double font;
    double e_shift;  // from figure y to the y the model keeps for the gene under the pointer
};

// A gene's drawn span on its segment and which way its name reads.
struct SvrCanvas::GeneSpan {
    std::int64_t start;
    std::int64_t end;
    GeneCut cut;
    bool right_name = true;
};

// Reads _growth, which _plot_track has advanced past the tracks, so the tracks must be drawn first
// or the genes would land on them.
SvrCanvas::GeneFrame SvrCanvas::_gene_frame(const SvrModel& model, bool orig) const {
    GeneFrame frame{_axis(model, orig), {std::stoll(model.get_bp1()), std::stoll(model.get_bp2())}, 0, 0, 0, 0, 0};
    frame.span = frame.axis.a() + frame.axis.b();
    frame.step = frame.span / 24;
    // The triangle view has its map above y = 0, so rows start just beyond the tracks and are
    // negated later; the square view has to get past the map's own height, span, as well.
    frame.y0 = _tri_mode ? _growth + frame.span / 16 : _growth + frame.span + frame.step;
    frame.font = _tri_mode ? 7 : 6;
    const double times = library::get_times(model.get_res());
    // Window 1's left edge, held at 0, in axis units: with a breakpoint at 5,000,000 and an
    // extension of 2,000,000 it is 3.0 * times.
    frame.e_shift = std::max<std::int64_t>(frame.bp[0] - std::stoll(model.get_ext()), 0) / 1000000.0 * times;
    return frame;
}

// Trims the gene to what its segment holds and decides on which side the name goes. On the
// reference axis the gene comes back whole with its name on the right.
SvrCanvas::GeneSpan SvrCanvas::_cut_gene(const annotation::GeneRecord& record, const GeneFrame& frame, int part,
                                         bool keeps_left, double name_room) {
    const std::int64_t bp = frame.bp[part];
    GeneSpan gene{record.start, record.end, {}, true};
    gene.cut.breakpoint = bp;
    gene.cut.keeps_left = keeps_left;
    if (!frame.axis.reconstructed) return gene;
    // A segment keeps the side of its breakpoint that its strand names; a gene across it is cut there and
    // loses the end arrow that lay beyond.
    if (gene.start < bp && bp < gene.end) {
        (keeps_left ? gene.end : gene.start) = bp;
        // With the breakpoint at 1000, a gene over 900-1200 becomes 900-1000 if the left side is
        // kept, else 1000-1200. A "+" gene loses its arrow in the first case, a "-" gene in the
        // second. A gene that merely touches the breakpoint stays whole.
        gene.cut.whole = false;
        if (record.strand == (keeps_left ? "+" : "-")) gene.cut.keeps_arrow = false;
    }
    // On segment 1 the breakpoint is the right edge, so a name that would run over it into segment
    // 2 goes to the left. If the right side is kept the segment is mirrored and rightwards means
    // falling positions, hence the test on start. Segment 2 keeps right_name true, having free
    // room on its right.
    if (part == 0) gene.right_name = keeps_left ? gene.end + name_room <= bp : gene.start - name_room >= bp;
    return gene;
}

namespace {

// Where a gene's name is anchored: after the end the gene reads towards, moved a little off an arrowhead.
double name_x(const SvrAxis& axis, int part, bool plus, bool forward, bool right_name, double x_s, double x_e) {
    const double a = axis.a();
    if (!axis.reconstructed) return plus ? x_e + a / 64 : x_e;
    // On segment 1 a gene reads rightwards when plus equals forward, as mirroring swaps the drawn
    // ends: a "-" gene on a mirrored segment has its start on the right. The name goes to the
    // drawn right end if right_name is set, else to the left one, and the a / 64 gap is added only
    // where that end carries the arrow.
    if (part == 0) {
        if (plus == forward) return right_name ? (plus ? x_e + a / 64 : x_s + a / 64) : (plus ? x_s : x_e);
        return right_name ? (plus ? x_s : x_e) : (plus ? x_e - a / 64 : x_s - a / 64);
    }
    // Segment 2 is mirrored when forward is true, so x_s is then the drawn right end and otherwise
    // x_e is. The name is anchored there, with the gap where the gene reads rightwards.
    const double tip = axis.b() / 64;
    return plus ? (forward ? x_s : x_e + tip) : (forward ? x_s + tip : x_e);
}

}  // namespace

void SvrCanvas::_plot_gene(SvrModel& model, plot::Axes& ax, bool orig) {
    const GeneFrame frame = _gene_frame(model, orig);
    // A one-chromosome axis takes a single pass: part 0's scale runs on unbroken past the middle,
    // and a second pass would draw the genes twice.
    for (int part = 0; part < (frame.axis.one_chromosome ? 1 : 2); ++part) {
        for (const std::string& name : model.get_gene_name_list()) _plot_one_gene(model, ax, orig, frame, part, name);
    }
}

// Looks the gene up, cuts it, checks that it lies on the figure, finds it a row and only then
// draws and registers it. A gene that fails any step leaves no trace in the model or in the rows.
void SvrCanvas::_plot_one_gene(SvrModel& model, plot::Axes& ax, bool orig, const GeneFrame& frame, int part,
                               const std::string& name) {
    const SvrAxis& axis = frame.axis;
    const bool single = axis.one_chromosome;
    const SvrRange& range = axis.ranges[part];
    const std::int64_t range_end = single ? axis.ranges[1].end : range.end;
    const auto record = _find_gene(model, name);
    if (!record || "chr" + record->contig != range.chrom) return;
    const bool forward = (part == 0 ? model.get_str1() : model.get_str2()) == "+";
    // Each letter counts as a twentieth of the part's range, or a tenth of the whole span on a
    // one-chromosome axis: four letters on a 2,000,000 bp part need 400,000 bp.
    const double name_room = double(name.size()) * double(range_end - range.start) / (single ? 10 : 20);
    const GeneSpan gene = _cut_gene(*record, frame, part, forward, name_room);
    const double x_s = axis.x(part, double(gene.start));
    const double x_e = axis.x(part, double(gene.end));
    const double low = part == 0 ? 0 : axis.a();
    const double high = single || part == 1 ? frame.span : axis.a();
    // Rounding first gives half a unit of leeway at the edges: an x_s of -0.4 still counts as 0,
    // while -0.6 becomes -1 and the gene is left out.
    if (!(low <= round_even(x_s) && round_even(x_s) <= high && round_even(x_e) <= high)) return;
    const double x_n = name_x(axis, part, record->strand == "+", forward, gene.right_name, x_s, x_e);

    GeneRows& rows = orig ? _gene_level1 : _gene_level2;
    // The interval to reserve is in base pairs, not axis units, and includes the name's room so
    // that names take part in the row search.
    const double from = gene.right_name ? double(gene.start) : double(gene.start) - name_room;
    const double reach = gene.right_name ? double(gene.end) + name_room : double(gene.end);
    const auto row = rows.free_row(from, reach);
    if (!row) return;
    // The reference figure starts one row further out than the reconstructed one.
    const int level = *row + (orig ? 1 : 0);
    const double y = _tri_mode ? -frame.y0 - level * frame.step : frame.y0 + level * frame.step;
    if (_show_gene_name) {
        plot::TextStyle style(frame.font);
        style.ha = gene.right_name ? plot::HAlign::Left : plot::HAlign::Right;
        ax.text(x_n, _tri_mode ? y - frame.span / 128 : y + frame.span / 128, QString::fromStdString(name), style);
    }
    // Registered whether or not names are shown. The pair holds the x of the gene's start, or of
    // its end when the name is on the left, and the name's anchor.
    model.add_gene(record->gene_id, model.get_genome(), name, range.chrom, record->strand, gene.start, gene.end,
                   gene.right_name ? std::pair{x_s, x_n} : std::pair{x_e, x_n}, y + frame.e_shift, gene.right_name);
    _draw_gene_body(ax, x_s, x_e, y);
    _plot_exons(ax, _exons_of(*model.get_gene_database(), name), record->strand, axis, part, y, gene.cut);
    // Must use the interval given to free_row; without this step the next gene could be put on top
    // of this one.
    rows.place(*row, {name, from, reach});
}

// Draws each exon as a box, except the one that starts at the arrow position, which becomes the
// arrow. On a cut gene, exons beyond the breakpoint are dropped and one across it is clipped.
void SvrCanvas::_plot_exons(plot::Axes& ax, const std::vector<annotation::ExonRecord>& exons,
                            const std::string& strand, const SvrAxis& axis, int part, double y, GeneCut cut) const {
    const double hh = (axis.a() + axis.b()) / 64;
    const std::int64_t fusion = cut.breakpoint;
    const bool keeps_left = cut.keeps_left;
    const std::optional<std::int64_t> arrow_pos = _get_arrow_pos(exons, strand);
    double d = strand == "+" ? hh / 2 : -hh / 2;
    // Mirroring swaps left and right, so the arrow has to turn with the segment.
    if (axis.reconstructed && axis.ranges[part].mirrored) d = -d;
    // Taken by value, as clipping changes the exon. With the breakpoint at 1000 and the left side
    // kept, 950-1050 is drawn as 950-1000 and 1000-1100 is skipped.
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
    // A gene that lost its end arrow reads towards the breakpoint, which lies in the middle of the
    // figure: rightwards on segment 1, leftwards on segment 2. The arrow drawn there takes the
    // lost one's place.
    if (!cut.keeps_arrow) _draw_exon_arrow(ax, axis.x(part, double(fusion)), y, hh, part == 0 ? hh / 2 : -hh / 2);
}

void SvrCanvas::_plot_track(SvrModel& model, int bins, plot::Axes& ax, bool orig) {
    const SvrAxis axis = _axis(model, orig);
    const double u = orig ? (axis.one_chromosome ? _len1 : _len1 + _len2) : _reconstruction.re_len;
    // Sets _growth rather than adding to it: this is the gap between map and first track, and it
    // stays even if an empty range ends the method below.
    _growth = orig ? u / (_tri_mode ? 12 : 16) : u / (_tri_mode ? 20 : 32);
    for (const SvrRange& range : axis.ranges)
        if (range.start >= range.end) return;
    for (const Track& track : model.get_track_list()) {
        // Height is a percentage of the map's extent: a track height of 5 on 400 bins gives 20
        // units. It also stands in when a part yields no values, so a track without data still
        // gets its bracket and its space.
        const double target = u * 0.01 * track.get_track_height();
        double m = target;
        double base = 0;
        for (int part = 0; part < 2; ++part) {
            const SvrRange& range = axis.ranges[part];
            // Whole track bins in the part; a bin size larger than the part gives 0 and the part
            // is skipped.
            const int n = int((range.end - range.start) / bins);
            if (n <= 0) continue;
            auto summary = _track_summary(track, range.chrom, range.start, range.end, n);
            if (!summary) continue;
            // Values run the way the segment is drawn.
            if (axis.reconstructed && range.mirrored) std::reverse(summary->begin(), summary->end());
            const TrackProfile profile = _scale_track(*summary, track, target);
            const std::size_t k = profile.values.size();
            m = k > 0 ? profile.m : target;
            // The baseline is the track's edge away from the map, and values rise from it towards
            // the map. The sign differs because y grows downwards in the square view and upwards
            // in the triangle.
            base = _tri_mode ? -(_growth + m) : u + _growth + m;
            if (k == 0) continue;
            std::vector<double> xs;
            std::vector<double> ys;
            for (std::size_t i = 0; i < k; ++i) {
                // Spreads the values evenly over the part: with width 100, 50 values and shift
                // 100, value 10 lies at x = 120.
                xs.push_back(round4(range.width / double(k) * double(i) + range.shift));
                ys.push_back(_tri_mode ? base + profile.values[i] : base - profile.values[i]);
            }
            _fill_track(ax, xs, ys, base, track);
        }
        _draw_track_bracket(ax, m, _tri_mode ? -(_growth + m) : u + _growth + m, _tri_mode ? -_growth : u + _growth,
                            track);
        // Moves the next track, and later the genes and arrows, out past this one.
        _growth += m;
    }
}

// Marks each loop on the reconstructed map at the strongest cell near its anchors. It reads the
// model's second heat map, so the matrix and _reconstruction must be in place.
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
        // With r = 10,000, x = 50,000 and q = 25,000, j runs from 4 to 8: bins 5 to 7 cover the
        // anchor and one is added at each end. Bins that the rearranged map doesn't hold are
        // absent from rows and are skipped.
        for (std::int64_t j = x / r - 1; j <= (x + q + r - 1) / r; ++j) {
            const auto row = rows.find({loop.get_chr1(), j * r});
            if (row == rows.end()) continue;
            for (std::int64_t k = y / r - 1; k <= (y + q + r - 1) / r; ++k) {
                const auto col = rows.find({loop.get_chr2(), k * r});
                if (col == rows.end()) continue;
                // Ordering the rows gives a cell and its mirror image one key, so the set merges
                // loops that peak at the same place. On equal values the first cell found stays.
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
