#pragma once
// The Reconstruction figure builder: the reference map of two breakpoint windows (or the whole genome) and
// the reconstructed map of the rearranged genome, drawn as square or triangle heat maps with the SV mark,
// the block lines, the segment arrows and the genes, tracks and loops that follow the rearranged axis.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "utilities/abs_canvas.h"
#include "utilities/svr_axis.h"
#include "utilities/svr_matrices.h"

class SvrModel;

// The reference figure: the file at the resolution drawn, and the SV (a breakpoint 0: the whole genome, drawn
// at the file's own bin size). track_bins is the track bin size in base pairs.
struct SvrPlotRequest {
    std::shared_ptr<const cooler::Cooler> file;
    SvQuery query;
    ColorScale scale;
    DrawOptions options;
};

class SvrCanvas : public AbsCanvas {
  public:
    SvrCanvas();
    ~SvrCanvas() override;

    // Figure 1.
    PlotResult plot(SvrModel& model, const SvrPlotRequest& request);
    // Figure 2, after plot has drawn a regional reference map; builds the reconstructed matrix unless the model
    // holds one. inter_scale multiplies the contacts between the two segments.
    std::shared_ptr<plot::Figure> reconstruct(SvrModel& model, int lef_ran, int rig_ran, int bin_size,
                                              double inter_scale);
    void get_new_matrix(SvrModel& model, double inter_scale);

    // Bins of a drawn map: the reference (original) of one chromosome or two, or the reconstructed one.
    int height(bool intra, bool original) const;

    // Rows of the reference map and of the reconstructed map, for marks, loops and the loop caller.
    const ReferenceLayout& reference() const { return _reference; }
    const ReconstructionLayout& reconstruction() const { return _reconstruction; }

  private:
    std::shared_ptr<plot::Figure> _generate_fig(SvrModel& model, int le_sc, int ri_sc, int bins, bool orig);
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
    struct GeneFrame;
    struct GeneSpan;
    GeneFrame _gene_frame(const SvrModel& model, bool orig) const;
    // The gene's span on segment `part`, cut at its breakpoint on the reconstructed figure; name_room is the
    // room its name needs, in base pairs.
    static GeneSpan _cut_gene(const annotation::GeneRecord& record, const GeneFrame& frame, int part,
                              bool keeps_left, double name_room);
    void _plot_one_gene(SvrModel& model, plot::Axes& ax, bool orig, const GeneFrame& frame, int part,
                        const std::string& name);
    void _plot_exons(plot::Axes& ax, const std::vector<annotation::ExonRecord>& exons, const std::string& strand,
                     const SvrAxis& axis, int part, double y, GeneCut cut) const;
    void _plot_track(SvrModel& model, int bins, plot::Axes& ax, bool orig);
    void _plot_loops(const SvrModel& model, plot::Axes& ax, bool orig) const;

    ReferenceLayout _reference;
    ReconstructionLayout _reconstruction;
};
