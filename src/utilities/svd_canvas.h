#pragma once
// The Discovery figure builder: fetches the contact matrix of a region or of the whole genome into the
// model (with colour cap, depth and ticks), then draws it as a square or 45° triangle heat map with the
// user's tracks, genes and loops.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "utilities/abs_canvas.h"
#include "utilities/library/region.h"

class SvdModel;

// One Discovery figure: the file at the resolution drawn (OpenedFile::whole_genome_res for the whole
// genome), the region of the rows (chromosome 1) and of the columns (chromosome 2), both the whole genome or
// neither; the triangle view draws the rows' region against itself.
struct SvdPlotRequest {
    std::shared_ptr<const cooler::Cooler> file;
    library::Region rows = library::Region::whole_genome();
    library::Region cols = library::Region::whole_genome();
    ColorScale scale;
    DrawOptions options;
};

class SvdCanvas : public AbsCanvas {
  public:
    SvdCanvas();
    ~SvdCanvas() override;

    PlotResult plot(SvdModel& model, const SvdPlotRequest& request);

  private:
    // Fetch the map into the model; none, or the normalisation whose column the file lacks.
    std::optional<library::Balance> _cal_whole_genome(SvdModel& model);
    std::optional<library::Balance> _get_matrix(SvdModel& model, const library::Region& rows,
                                                const library::Region& cols);
    void _store_region(SvdModel& model, const library::Region& rows, const library::Region& cols) const;
    // Region ticks and labels of the model's region, as (x ticks, y ticks, x labels, y labels).
    struct Labels {
        std::vector<double> x_ticks;
        std::vector<double> y_ticks;
        std::vector<std::string> x_label;
        std::vector<std::string> y_label;
    };
    Labels _get_label(const SvdModel& model) const;
    Labels _get_whole_genome_label(const SvdModel& model, const std::vector<std::int64_t>& cum_sum) const;

    std::shared_ptr<plot::Figure> _generate_fig(SvdModel& model, int le_sc, int ri_sc, int bins, double rotation);
    void _set_ticks(const SvdModel& model, plot::Axes& ax, double rotation) const;
    // The square view's colour bar, right of the map's top corner when the figure has room there.
    static void _add_side_color_bar(plot::Figure& figure, const plot::Axes& ax, const plot::ColorMap& map,
                                    double vmin, double vmax);

    // The x region of the annotations: chr1 from loci1/loci2 (triangle) or loci3/loci4 (square).
    struct XRegion {
        double start;
        double end;
    };
    XRegion _x_region(const SvdModel& model) const;
    // Figure x of a base-pair position of the x region.
    double _figure_x(const SvdModel& model, double position) const;
    // What _figure_x subtracts after dividing by the bin size: the resolution's drawing offset in the square
    // view; in the triangle view, where bin k spans k to k + 1, minus the part of the first bin before the
    // start.
    double _x_offset(const SvdModel& model) const;

    void _plot_track(SvdModel& model, int bins, plot::Axes& ax);
    void _plot_gene(SvdModel& model, plot::Axes& ax);
    void _plot_exons(plot::Axes& ax, const std::vector<annotation::ExonRecord>& exons, const std::string& strand,
                     const SvdModel& model, double y) const;
    void _plot_loops(const SvdModel& model, plot::Axes& ax) const;
};
