#pragma once
// The Discovery controller: browse a contact map (chromosomes, regions, genes, zoom, move, wheel), select a
// rectangle and call SVs in it. It draws; its collaborators navigate, zoom, follow the pointer and call SVs.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cntlrs/abs_cntlr.h"
#include "cntlrs/svd_navigation.h"
#include "cntlrs/svd_pointer.h"
#include "cntlrs/svd_sv_call.h"
#include "cntlrs/svd_zoom.h"
#include "utilities/plot_request.h"

class GenomeScan;
class SvdCanvas;
class SvdModel;
class SvdView;

class SvdCntlr : public AbsCntlr {
  public:
    SvdCntlr();
    ~SvdCntlr() override;

    void set_view(AbsView* view) override;
    // The calls of the last genome scan as SV list entries, for Reconstruction to open.
    std::vector<std::string> scan_entries() const;

  protected:
    // What the figure builder needs besides the controller's state: the four bounds and the percentiles.
    struct FigureRequest {
        std::array<std::string, 4> bounds;
        std::pair<int, int> percents;
    };
    // The figure of the current state, or why it could not be drawn.
    PlotResult _build_figure(const FigureRequest& request);

    // Catches what plot_state throws: a refused region as "Warning!", anything else as "Plotting heatmap
    // wrong!" with its reason; either way the figure on show stays.
    PlotOutcome _plot() override;
    PlotOutcome plot_state();
    void _get_chr1(int index) override { _navigation._get_chr1(index); }
    void _get_chr2(int index) override { _navigation._get_chr2(index); }
    std::vector<std::string> _get_gene_list() override;
    void _zoom_in() override { _zoom._zoom_in(); }
    void _zoom_out() override { _zoom._zoom_out(); }
    void _set_button(bool status) override;
    void _set_tri_mode() override { _navigation._set_tri_mode(); }
    void _save_fig() override;
    void _key_event(QKeyEvent* event) override { _zoom._key_event(event); }
    void _reset_mode_state() override;
    std::string _empty_bound() const override { return "all"; }
    void _clear_loci();
    void _fill_gene_box(bool colour_oncogenes) override;
    void _file_opened() override;

    SvdView* view() const;
    SvdModel* model() const;

    std::unique_ptr<SvdCanvas> _canvas;
    SvdNavigation _navigation{_ctx, _genes};
    SvdZoom _zoom{_ctx, _navigation, _display};
    SvdPointer _pointer;
    SvdSvCall _sv_call{_ctx};
    GenomeScan* _genome_scan = nullptr;  // belongs to the window

  private:
    // The region fields as the figure builder takes them, with the spans they cover in base pairs.
    struct Region {
        std::array<std::string, 4> bins;
        std::int64_t range1;
        std::int64_t range2;
    };
    Region read_region() const;
    // Sets the resolution the region needs; false when the user declines one too fine for it.
    bool choose_resolution(const Region& region);
    // Drops the matrix held when it is not the one of `bins` at the current resolution.
    void forget_other_region(const std::array<std::string, 4>& bins);
    void show_figure(std::shared_ptr<plot::Figure> figure);
    void show_info_texts();

    // Genome scan.
    void wire_genome_scan();
    void scan_genome();
    // Shows the chromosome pair of a scan call centred on its junction.
    void show_scan_call(int call);
};
