#pragma once
// The Discovery figure builder: fetches the contact matrix of a region or of the whole genome into the
// model (with colour cap, depth and ticks), then draws it as a square or 45° triangle heat map with the
// user's tracks, genes and loops.
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "utilities/abs_canvas.h"
#include "views/heat_map_canvas.h"

class SvdModel;

class SvdCanvas : public AbsCanvas {
  public:
    // The figure widget, or -1 (no "weight" column for ICE) / -2 (no "sweight" column for CNV).
    using PlotResult = std::variant<std::unique_ptr<HeatMapCanvas>, int>;

    SvdCanvas();
    ~SvdCanvas() override;

    // chrom: the two chromosomes, the first "ALL" for the whole genome; loci: start 1, end 1, start 2,
    // end 2 as decimal base pairs or "all"; le_sc, ri_sc, max_sc: colour slider handles and maximum in
    // count units; bins: track bins; hide_parm: (show gene names, show track labels); perc: (intra, inter).
    // The whole genome is drawn at whole_genome_res(file); a single-resolution file at its own bin size.
    PlotResult plot(SvdModel& model, const std::string& file, const std::pair<std::string, std::string>& chrom,
                    const std::string& res, const std::array<std::string, 4>& loci, int le_sc, int ri_sc,
                    int max_sc, int bins, bool tri, std::pair<bool, bool> hide_parm, std::pair<int, int> perc);

  private:
    int _cal_whole_genome(SvdModel& model, const std::string& file_name, const std::array<std::string, 4>& loci);
    int _get_matrix(SvdModel& model, const std::pair<std::string, std::string>& chrom,
                    const std::array<std::string, 4>& loci);
    // Region ticks and labels of the model's region, as (x ticks, y ticks, x labels, y labels).
    struct Labels {
        std::vector<double> x_ticks;
        std::vector<double> y_ticks;
        std::vector<std::string> x_label;
        std::vector<std::string> y_label;
    };
    Labels _get_label(const SvdModel& model) const;
    Labels _get_whole_genome_label(const SvdModel& model, const std::vector<std::int64_t>& cum_sum) const;

    std::unique_ptr<HeatMapCanvas> _generate_fig(SvdModel& model, int le_sc, int ri_sc, int bins, double rotation);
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
