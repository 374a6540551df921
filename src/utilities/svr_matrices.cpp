/*
 * Fetches the contact matrices of the reference and reconstructed figures and stores them in the
 * model with ticks, labels and, for the reference, a colour cap. fetch_reference sets the depth
 * and hands over to the whole-genome or the breakpoint-window path. build_reconstruction reads
 * chromosomes, breakpoints, strands, extension and bin size back from the model, so they must be
 * set first, as fetch_breakpoint_windows does. A missing bins column is reported by the return
 * value, while breakpoints in the wrong order or an unknown chromosome length throw.
 */
#include "utilities/svr_matrices.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <stdexcept>

#include "models/svr_model.h"
#include "platform/cooler/cooler.h"
#include "utilities/library/canvas_files.h"
#include "utilities/library/genome.h"
#include "utilities/svr_labels.h"
#include "utilities/whole_genome_map.h"

namespace {

// The chromosome's length in the file: windows are cut at the file's own chromosome ends.
std::int64_t chrom_len(const cooler::Cooler& clr, const std::string& genome, const std::string& chrom) {
    const auto length = library::get_file_chr_len(clr, genome, chrom);
    if (!length) throw std::invalid_argument("The genome " + genome + " has no table of chromosome lengths.");
    return *length;
}

std::string region(const std::string& chrom, const Window& window) {
    return chrom + ":" + std::to_string(window.start) + "-" + std::to_string(window.end);
}

// Appends the row of every file bin overlapping the window, in order.
void map_bins(const cooler::Cooler& clr, const std::string& chrom, const Window& window,
              std::map<library::GenomeBin, int>& rows) {
    const std::int64_t res = clr.binsize();
    // Rounds the start down to its bin, as the first bin may begin before the window: at a bin
    // size of 10000, start 25000 gives 20000.
    const std::int64_t first = window.start / res * res;
    const std::int64_t n = clr.extent(region(chrom, window)).size();
    // The row number is the map's size before the insert, so a second call goes on where the first
    // stopped: after 40 bins of window 1, window 2 begins at row 40, just as its block does in the
    // matrix.
    for (std::int64_t k = 0; k < n; ++k)
        rows.emplace(library::GenomeBin{chrom, first + k * res}, int(rows.size()));
}

// Positive values of a block, scaled to colour-scale units, into the model's list and, truncated, into the
// list the cap is taken from.
void count_block(const numeric::Matrix& block, bool balanced, AbsModel& model, std::vector<double>& counts) {
    std::vector<double>& list = model.get_count_list();
    // Kept as an index, not an iterator, because appending may move the list. It also stops values
    // of earlier blocks from being counted again.
    const std::size_t first = list.size();
    append_positive(block, balanced ? kBalancedScale : 1.0, list);
    counts.reserve(counts.size() + (list.size() - first));
    std::transform(list.begin() + std::ptrdiff_t(first), list.end(), std::back_inserter(counts),
                   [](double value) { return std::trunc(value); });
}

// Writes the transpose of the upper-right block into the lower-left corner of the square block matrix, tile
// by tile: an element-wise transpose of a large block touches a new cache line for every element it reads.
void mirror_below(const numeric::Matrix& upper_right, numeric::Matrix& big) {
    constexpr Eigen::Index kTile = 32;
    const Eigen::Index rows = upper_right.rows();
    const Eigen::Index cols = upper_right.cols();
    for (Eigen::Index r = 0; r < rows; r += kTile) {
        // The last tile is cut to what is left: 70 rows give tiles of 32, 32 and 6.
        const Eigen::Index height = std::min(kTile, rows - r);
        for (Eigen::Index c = 0; c < cols; c += kTile) {
            const Eigen::Index width = std::min(kTile, cols - c);
            // Element (r, c) of the upper-right block lands at (rows + c, r), so big must already
            // have its full size of rows + cols on each side.
            big.block(rows + c, r, width, height) = upper_right.block(r, c, height, width).transpose();
        }
    }
}

}  // namespace

Window breakpoint_window(std::int64_t bp, std::int64_t ext, std::int64_t chrom_len) {
    return {std::max<std::int64_t>(bp - ext, 0), std::min(bp + ext, chrom_len)};
}

FetchStatus fetch_whole_genome(AbsModel& model, const cooler::Cooler& clr, const std::string& file_name,
                               int perc_intra) {
    // Checked before the rest, so a missing column leaves the model as this function found it.
    if (const FetchStatus missing = library::missing_column(clr, model.balance())) return missing;
    std::vector<double> new_values;
    const WholeGenomeMap map = whole_genome_map(clr, whole_genome_key(file_name, model.get_balance()),
                                                library::column(model.balance()), new_values);
    if (!map.from_cache) {
        model.clear_count_list();
        for (const double value : new_values) model.add_count(value);
    }
    const WholeGenomeAxis axis = whole_genome_axis(clr, model.get_genome(), map.offsets);
    model.set_res(clr.binsize());
    // The cap comes from map.values, which a cached map carries too, and not from new_values,
    // which stays empty on a cache hit.
    model.set_counts(double(library::get_col_perc_value(map.values, perc_intra)));
    // The cache keeps its entries for the whole run, so the model may share the entry without owning it.
    model.set_heatmap1(std::shared_ptr<const numeric::Matrix>(std::shared_ptr<void>(), &map.matrix),
                       axis.ticks, axis.ticks, axis.labels, axis.labels);
    return std::nullopt;
}

FetchStatus fetch_breakpoint_windows(SvrModel& model, const cooler::Cooler& clr, const SvQuery& query,
                                     const std::array<int, 2>& perc, bool triangle, ReferenceLayout& layout) {
    const auto& [chr1, chr2] = query.chrom;
    const bool same = chr1 == chr2;
    // On one chromosome the span below runs from w1.start to w2.end, so the breakpoints must come
    // in ascending order; equal ones pass.
    if (same && query.bp[0] > query.bp[1])
        throw std::invalid_argument("The first breakpoint lies after the second on one chromosome.");
    model.clear_count_list();
    const Window w1 = breakpoint_window(query.bp[0], query.ext, chrom_len(clr, model.get_genome(), chr1));
    const Window w2 = breakpoint_window(query.bp[1], query.ext, chrom_len(clr, model.get_genome(), chr2));
    if (const FetchStatus missing = library::missing_column(clr, model.balance())) return missing;
    const std::string column = library::column(model.balance());
    const std::int64_t res = clr.binsize();

    layout.map_coordinates_ori.clear();
    numeric::Matrix big;
    std::vector<double> counts;
    AxisLabels labels;
    if (same) {
        const Window span{w1.start, w2.end};
        map_bins(clr, chr1, span, layout.map_coordinates_ori);
        big = clr.fetch(region(chr1, span), region(chr1, span), column);
        layout.len1 = layout.len2 = int(big.rows());
        count_block(big, !column.empty(), model, counts);
        labels = reference_labels(chr1, chr2, res, {span.start, span.end, span.start, span.end}, layout.len1,
                                  layout.len2, triangle);
    } else {
        map_bins(clr, chr1, w1, layout.map_coordinates_ori);
        map_bins(clr, chr2, w2, layout.map_coordinates_ori);
        const numeric::Matrix m1 = clr.fetch(region(chr1, w1), region(chr1, w1), column);
        const numeric::Matrix m2 = clr.fetch(region(chr2, w2), region(chr2, w2), column);
        // This is the one block read between the windows; contacts are symmetric, so mirror_below
        // fills the opposite corner from it.
        const numeric::Matrix m3 = clr.fetch(region(chr1, w1), region(chr2, w2), column);
        layout.len1 = int(m1.rows());
        layout.len2 = int(m2.rows());
        big.resize(m1.rows() + m2.rows(), m1.cols() + m2.cols());
        big.topLeftCorner(m1.rows(), m1.cols()) = m1;
        big.topRightCorner(m3.rows(), m3.cols()) = m3;
        mirror_below(m3, big);
        big.bottomRightCorner(m2.rows(), m2.cols()) = m2;
        count_block(m3, !column.empty(), model, counts);
        labels = reference_labels(chr1, chr2, res, {w1.start, w1.end, w2.start, w2.end}, layout.len1,
                                  layout.len2, triangle);
    }

    model.set_chr1(chr1);
    model.set_chr2(chr2);
    model.set_res(res);
    // perc[0] is the intra-chromosomal percentile and perc[1] the inter-chromosomal one. counts
    // holds truncated values, so 2.7 enters as 2.
    model.set_counts(double(library::get_col_perc_value(counts, perc[same ? 0 : 1])));
    model.set_bp1(std::to_string(query.bp[0]));
    model.set_bp2(std::to_string(query.bp[1]));
    model.set_str1(query.strand[0]);
    model.set_str2(query.strand[1]);
    model.set_ext(std::to_string(query.ext));
    model.set_heatmap1(std::make_shared<const numeric::Matrix>(std::move(big)), labels.x_ticks,
                       labels.y_ticks, labels.x_labels, labels.y_labels);
    return std::nullopt;
}

FetchStatus fetch_reference(SvrModel& model, const cooler::Cooler& clr, const std::string& file_name,
                            const SvQuery& query, const std::array<int, 2>& perc, bool triangle,
                            ReferenceLayout& layout) {
    // Set before either path is taken, so the depth is stored even when the fetch then reports a
    // missing column.
    model.set_depth(static_cast<std::int64_t>(std::ceil(library::estimate_total_contacts(clr))));
    // A 0 in either breakpoint selects the whole genome, and layout is then left as the caller
    // passed it.
    if (query.bp[0] == 0 || query.bp[1] == 0) return fetch_whole_genome(model, clr, file_name, perc[0]);
    return fetch_breakpoint_windows(model, clr, query, perc, triangle, layout);
}

ReconstructionLayout build_reconstruction(SvrModel& model, std::shared_ptr<const cooler::Cooler> clr,
                                          double inter_scale, bool triangle) {
    const std::string& chr1 = model.get_chr1();
    const std::string& chr2 = model.get_chr2();
    // stoll throws on text that is not a number, so the model must hold both breakpoints and the
    // extension before this call.
    const std::int64_t bp1 = std::stoll(model.get_bp1());
    const std::int64_t bp2 = std::stoll(model.get_bp2());
    const std::int64_t ext = std::stoll(model.get_ext());
    const std::int64_t res = model.get_res();
    // Both lengths are read before clr is handed over by move, after which the pointer may be
    // empty.
    const std::int64_t len1 = chrom_len(*clr, model.get_genome(), chr1);
    const std::int64_t len2 = chrom_len(*clr, model.get_genome(), chr2);

    library::SvAssembly assembly(std::move(clr), chr1, chr2, model.get_str1(), model.get_str2(), bp1, bp2,
                                 len1, len2, library::column(model.balance()), ext, res);
    assembly.reorganize_matrix({1.0, inter_scale, 1.0});

    ReconstructionLayout layout;
    // The layout keeps its own values, as the assembly ends with this function.
    layout.re_len = int(assembly.big()->rows());
    layout.bound_pt = assembly.fusion_point();
    layout.map_coordinates = assembly.map();
    layout.map_bin_indices = assembly.reverse();
    layout.chains = assembly.chains();

    const Window w1 = breakpoint_window(bp1, ext, len1);
    const Window w2 = breakpoint_window(bp2, ext, len2);
    // With + the far end of a segment is the window start, and any other strand text takes the
    // window end: breakpoint 5000000 with extension 1000000 gives 4000000 for + and 6000000
    // otherwise, if the chromosome is that long.
    const std::int64_t far1 = model.get_str1() == "+" ? w1.start : w1.end;
    const std::int64_t far2 = model.get_str2() == "+" ? w2.start : w2.end;
    const AxisLabels labels = reconstructed_labels(chr1, chr2, res, far1, bp1, bp2, far2, triangle);
    model.set_heatmap2(*assembly.big(), labels.x_ticks, labels.y_ticks, labels.x_labels, labels.y_labels);
    return layout;
}
