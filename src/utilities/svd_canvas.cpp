/*
 * Turns a plot request into a filled model and then a figure. `plot` fetches a map only when the
 * model holds none, through `_get_matrix` for a region or `_cal_whole_genome` for all chromosomes,
 * and otherwise redraws the stored one. Both fetchers follow the same path: check the
 * normalisation's column, get the contacts, record size, region and colour cap, then build ticks
 * from what was just recorded. The remaining helpers convert base-pair bounds to labels and figure
 * coordinates, which the annotation drawing shares.
 */
#include "utilities/svd_canvas.h"

#include <cmath>

#include "models/svd_model.h"
#include "utilities/library/genome.h"
#include "utilities/library/resolution.h"
#include "utilities/library/canvas_files.h"
#include "utilities/whole_genome_map.h"

namespace {

bool is_all(const std::string& bound) { return bound == "all"; }

// A bound in base pairs: "all" is 0 for a start and the chromosome's length in the file for an end.
double bound_bp(const cooler::ChromosomeSource& clr, const std::string& genome, const std::string& chrom,
                const std::string& bound, bool is_end) {
    // Text that is neither "all" nor a number makes `std::stod` throw.
    if (!is_all(bound)) return std::stod(bound);
    // A chromosome whose length is not found gets an end of 0, which leaves an empty region.
    return is_end ? static_cast<double>(library::get_file_chr_len(clr, genome, chrom).value_or(0)) : 0.0;
}

// The label of a bound, in megabases.
std::string bound_label(const cooler::ChromosomeSource& clr, const std::string& genome,
                        const std::string& chrom, const std::string& bound, bool is_end) {
    return library::megabase_label(bound_bp(clr, genome, chrom, bound, is_end) / 1000000.0);
}

}  // namespace

SvdCanvas::SvdCanvas() = default;
SvdCanvas::~SvdCanvas() = default;

// Returns the missing normalisation without drawing when the file lacks its column; otherwise the
// result holds the figure.
PlotResult SvdCanvas::plot(SvdModel& model, const SvdPlotRequest& request) {
    // Comes first because the fetching and drawing below work on this request's file and options.
    _start_plot(request.file, request.options);
    const bool whole_genome = request.rows.is_whole_genome();
    if (model.heatmap1_is_empty()) {
        const std::optional<library::Balance> missing =
            whole_genome ? _cal_whole_genome(model) : _get_matrix(model, request.rows, request.cols);
        // Runs before the early return, so the depth is stored even when the column is missing.
        _store_depth(model);
        if (missing) return PlotResult::missing_column(*missing);
    } else {
        HeatMap& heatmap = model.get_heatmap1();
        if (_tri_mode) {
            // A stored map may have been labelled for the other view. The triangle has no y axis,
            // so its labels are dropped; the square view fills missing ones from the x axis.
            heatmap.clear_y_label();
        } else if (heatmap.get_y_label().empty()) {
            heatmap.set_y_ticks(heatmap.get_x_ticks());
            heatmap.set_y_label(heatmap.get_x_label());
        }
    }
    // `_plot_gene` adds the genes again at each drawing, so the old ones would otherwise pile up.
    model.remove_all_genes();
    const auto cap = static_cast<std::int64_t>(model.get_counts());
    // The right handle counts only while the slider's maximum matches the cap of this map. With a
    // cap of 37 and a maximum of 50, it moves to 18.
    const int right = cap != request.scale.max ? static_cast<int>(cap / 2) : request.scale.right;
    // The rotation also tells `_set_ticks` which way the y labels run: it is 0 for a region.
    return _generate_fig(model, request.scale.left, right, request.options.track_bins,
                         whole_genome ? kWholeGenomeLabelRotation : 0.0);
}

// Rows fill chr1, loci1 and loci2; columns fill chr2, loci3 and loci4. The resolution is the
// file's own bin size. Label building reads these fields, so this has to run before it.
void SvdCanvas::_store_region(SvdModel& model, const library::Region& rows, const library::Region& cols) const {
    model.set_chr1(rows.chrom());
    model.set_chr2(cols.chrom());
    model.set_res(clr->binsize());
    model.set_loci1(rows.start_text());
    model.set_loci2(rows.end_text());
    model.set_loci3(cols.start_text());
    model.set_loci4(cols.end_text());
}

std::optional<library::Balance> SvdCanvas::_get_matrix(SvdModel& model, const library::Region& rows,
                                                       const library::Region& cols) {
    // Tested before anything is fetched, so this function leaves the model unchanged when the
    // column is missing.
    if (const auto missing = library::missing_column(*clr, model.balance())) return missing;
    const std::string column = library::column(model.balance());
    // The triangle view fetches the rows' region against itself and does not use `cols` here.
    auto matrix = std::make_shared<const numeric::Matrix>(
        clr->fetch_once(rows.fetch_text(), (_tri_mode ? rows : cols).fetch_text(), column));

    std::vector<double>& counts = model.get_count_list();
    // `append_positive` adds to the list, so values of an earlier map must go first or they would
    // shift the percentile.
    counts.clear();
    // An empty column name means raw counts, which keep their scale; balanced values are scaled by
    // `kBalancedScale`.
    append_positive(*matrix, column.empty() ? 1.0 : kBalancedScale, counts);
    const int perc = rows.chrom() == cols.chrom() ? _perc[0] : _perc[1];
    _height = static_cast<int>(matrix->rows());
    _len1 = static_cast<int>(matrix->cols());

    _store_region(model, rows, cols);
    model.set_counts(static_cast<double>(get_col_perc_value(counts, perc)));
    // Needs the region, resolution, `_height` and `_len1` set above.
    const Labels labels = _get_label(model);
    model.set_heatmap1(matrix, labels.x_ticks, labels.y_ticks, labels.x_label, labels.y_label);
    return std::nullopt;
}

std::optional<library::Balance> SvdCanvas::_cal_whole_genome(SvdModel& model) {
    if (const auto missing = library::missing_column(*clr, model.balance())) return missing;
    // File address and normalisation together make the key, so each combination has its own cache
    // entry.
    const std::string key = whole_genome_key(clr->address(), model.get_balance());
    std::vector<double> new_values;
    const WholeGenomeMap map = whole_genome_map(*clr, key, library::column(model.balance()), new_values);
    // `new_values` is used only for a newly built map; on a cache hit the model's list stays as it
    // was. The cap below reads `map.values`, so it does not depend on this.
    if (!map.from_cache) model.get_count_list() = std::move(new_values);
    // The last offset is the total number of bins, and the map is square.
    _height = _len1 = static_cast<int>(map.offsets.back());

    const library::Region whole = library::Region::whole_genome();
    _store_region(model, whole, whole);
    model.set_counts(static_cast<double>(get_col_perc_value(map.values, _perc[0])));
    const Labels labels = _get_whole_genome_label(model, map.offsets);
    // The cache keeps its entries for the whole run, so the model may share the entry without owning it.
    model.set_heatmap1(std::shared_ptr<const numeric::Matrix>(std::shared_ptr<void>(), &map.matrix),
                       labels.x_ticks, labels.y_ticks, labels.x_label, labels.y_label);
    return std::nullopt;
}

SvdCanvas::Labels SvdCanvas::_get_whole_genome_label(const SvdModel& model,
                                                     const std::vector<std::int64_t>& cum_sum) const {
    WholeGenomeAxis axis = whole_genome_axis(*clr, model.get_genome(), cum_sum);
    Labels labels;
    labels.x_ticks = std::move(axis.ticks);
    labels.x_label = std::move(axis.labels);
    // Both axes show the same chromosomes, so y copies x once x has taken over the axis data.
    labels.y_ticks = labels.x_ticks;
    labels.y_label = labels.x_label;
    return labels;
}

SvdCanvas::Labels SvdCanvas::_get_label(const SvdModel& model) const {
    const double e = library::get_error(model.get_res());
    const std::string& genome = model.get_genome();
    Labels labels;
    // The triangle has only an x axis, so its y ticks and labels stay empty.
    if (_tri_mode) {
        const XRegion region = _x_region(model);
        labels.x_ticks = {_figure_x(model, region.start), _figure_x(model, region.end)};
        labels.x_label = {bound_label(*clr, genome, model.get_chr1(), model.get_loci1(), false),
                          bound_label(*clr, genome, model.get_chr1(), model.get_loci2(), true)};
        return labels;
    }
    // Ticks sit on the outer edges of the first and last bins, not on their centres: with an
    // offset of 0.5, 500 rows give -0.5 and 499.5.
    labels.y_ticks = {-e, _height - e};
    labels.y_label = {bound_label(*clr, genome, model.get_chr1(), model.get_loci1(), false),
                      bound_label(*clr, genome, model.get_chr1(), model.get_loci2(), true)};
    labels.x_ticks = {-e, _len1 - e};
    labels.x_label = {bound_label(*clr, genome, model.get_chr2(), model.get_loci3(), false),
                      bound_label(*clr, genome, model.get_chr2(), model.get_loci4(), true)};
    return labels;
}

// The square view takes the column bounds but still looks up lengths under chr1. This holds
// because its callers there draw only when both chromosomes are the same.
SvdCanvas::XRegion SvdCanvas::_x_region(const SvdModel& model) const {
    const std::string& genome = model.get_genome();
    const std::string& chrom = model.get_chr1();
    if (_tri_mode)
        return {bound_bp(*clr, genome, chrom, model.get_loci1(), false),
                bound_bp(*clr, genome, chrom, model.get_loci2(), true)};
    return {bound_bp(*clr, genome, chrom, model.get_loci3(), false),
            bound_bp(*clr, genome, chrom, model.get_loci4(), true)};
}

double SvdCanvas::_figure_x(const SvdModel& model, double position) const {
    // Converts to bins from the region's start: with a start of 2 Mb and 10 kb bins, position 2.5
    // Mb is 50 before the offset.
    return (position - _x_region(model).start) / 1000000.0 * library::get_times(model.get_res()) -
           _x_offset(model);
}

double SvdCanvas::_x_offset(const SvdModel& model) const {
    const std::int64_t res = model.get_res();
    if (!_tri_mode) return library::get_error(res);
    // Negative or zero, so subtracting it moves positions right. A start of 105000 at 10 kb gives
    // -0.5: the first bin begins at 100000, and the start is drawn at x = 0.5.
    return -std::fmod(_x_region(model).start, static_cast<double>(res)) / static_cast<double>(res);
}
