#pragma once
// The Reconstruction figure builder: the reference map of two breakpoint windows (or the whole genome) and
// the reconstructed map of the rearranged genome, drawn as square or triangle heat maps with the SV mark,
// the block lines, the segment arrows and the genes, tracks and loops that follow the rearranged axis.
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "utilities/abs_canvas.h"
#include "utilities/svr_axis.h"
#include "utilities/svr_matrices.h"

class SvrModel;
namespace plot {
class FigureCanvas;
}

class SvrCanvas : public AbsCanvas {
  public:
    // The figure widget, or -1 (no "weight" column for ICE) / -2 (no "sweight" column for CNV).
    using PlotResult = std::variant<std::unique_ptr<plot::FigureCanvas>, int>;

    SvrCanvas();
    ~SvrCanvas() override;

    // Figure 1. chrom: the two chromosomes; res: the bin size; le_sc, ri_sc, max_sc: colour slider handles and
    // maximum in count units; bins: the track bin size in base pairs; hide_parm: (show gene names, show track
    // labels); perc: (intra, inter) percentiles; bps: the breakpoints, "0" when not given (the whole genome,
    // drawn at the file's own bin size); strand: their strands; ext: the extension in base pairs.
    PlotResult plot(SvrModel& model, const std::string& file, const std::pair<std::string, std::string>& chrom,
                    const std::string& res, int le_sc, int ri_sc, int max_sc, int bins, bool tri,
                    std::pair<bool, bool> hide_parm, std::pair<int, int> perc,
                    const std::pair<std::string, std::string>& bps, const std::pair<std::string, std::string>& strand,
                    const std::string& ext);
    // Figure 2, after plot has drawn a regional reference map; builds the reconstructed matrix unless the model
    // holds one. inter_scale multiplies the contacts between the two segments.
    std::unique_ptr<plot::FigureCanvas> reconstruct(SvrModel& model, int lef_ran, int rig_ran, int bin_size,
                                                    double inter_scale);
    void get_new_matrix(SvrModel& model, double inter_scale);

    // Bins of a drawn map: the reference (original) of one chromosome or two, or the reconstructed one.
    int height(bool intra, bool original) const;

    // Rows of the reference map and of the reconstructed map, for marks, loops and the loop caller.
    const ReferenceLayout& reference() const { return _reference; }
    const ReconstructionLayout& reconstruction() const { return _reconstruction; }

  private:
    std::unique_ptr<plot::FigureCanvas> _generate_fig(SvrModel& model, int le_sc, int ri_sc, int bins, bool orig);
    void _draw_heat_map(const SvrModel& model, plot::Figure& figure, plot::Axes& ax, const numeric::Matrix& big,
                        int le_sc, int ri_sc, bool orig);
    void _set_ticks(const SvrModel& model, plot::Axes& ax) const;
    void plot_arrow(const SvrModel& model, plot::Axes& ax, int num) const;
    void plot_sv_point(const SvrModel& model, plot::Axes& ax) const;

    // The x axis of the annotations of figure 1 (orig) or figure 2.
    SvrAxis _axis(const SvrModel& model, bool orig) const;
    void _plot_gene(SvrModel& model, plot::Axes& ax, bool orig);
    // How a gene meets the breakpoint of its segment on the reconstructed figure.
    struct GeneCut {
        bool whole = true;
        bool keeps_arrow = true;
        bool keeps_left = true;  // the segment holds the positions before the breakpoint
        std::int64_t breakpoint = 0;
    };
    void _plot_exons(plot::Axes& ax, const std::vector<annotation::ExonRecord>& exons, const std::string& strand,
                     const SvrAxis& axis, int part, double y, GeneCut cut) const;
    void _plot_track(SvrModel& model, int bins, plot::Axes& ax, bool orig);
    void _plot_loops(const SvrModel& model, plot::Axes& ax, bool orig) const;

    ReferenceLayout _reference;
    ReconstructionLayout _reconstruction;
};
