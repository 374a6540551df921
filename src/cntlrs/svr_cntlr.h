#pragma once
// The Reconstruction controller: reads one SV from the query bar, draws its reference map (figure 1) and the
// map the rearranged genome would show (figure 2), and calls loops on the reconstruction. Its collaborators
// move the query and follow the pointer.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cntlrs/abs_cntlr.h"
#include "cntlrs/svr_navigation.h"
#include "cntlrs/svr_pointer.h"

class SvrCanvas;
class SvrModel;
class SvrView;
namespace plot {
class Figure;
}

class SvrCntlr : public AbsCntlr {
  public:
    SvrCntlr();
    ~SvrCntlr() override;

    void set_view(AbsView* view) override;

    // The factor that multiplies the contacts between the two segments of figure 2.
    double inter_cl_scale = 1.5;

  protected:
    // Catches what plot_state throws: a refused field as "Warning!" with its reason, anything else as
    // "Plotting heatmap error!"; either way the figures on show stay.
    PlotOutcome _plot() override;
    PlotOutcome plot_state();
    void _reconstruct() override;
    void _set_button(bool status) override;
    void _get_chr1(int index) override { _navigation._get_chr1(index); }
    void _get_chr2(int index) override { _navigation._get_chr2(index); }
    void _reset_mode_state() override;
    void _file_opened() override;

    // Menus.
    void open_cp_window();
    void close_cp_window();
    void set_inter_color_scale(double factor);
    void call_loop();

    // Genes, zoom, view, saving and keys.
    std::vector<std::string> _get_gene_list() override;
    // The genes cut by breakpoint k (0 or 1) first, then those on the side its strand keeps, nearest first.
    std::vector<std::string> get_sorted_gene_list(const std::vector<std::string>& names,
                                                  std::int64_t breakpoint, int k) const;
    void _zoom_in() override { _navigation._zoom_in(); }
    void _zoom_out() override { _navigation._zoom_out(); }
    void _set_tri_mode() override { _navigation._set_tri_mode(); }
    void _save_fig() override;
    void _key_event(QKeyEvent* event) override { _navigation._key_event(event); }

    SvrView* view() const;
    SvrModel* model() const;

    bool _show_whole_genome = false;
    std::unique_ptr<SvrCanvas> _canvas;
    SvrNavigation _navigation{_ctx, _display};
    SvrPointer _pointer;

  private:
    // The breakpoints and extension the query bar holds, checked against the open file.
    struct Query {
        std::string bp1;
        std::string bp2;
        std::int64_t ext;
        bool whole;
    };
    Query read_query() const;
    // Sets the resolution the query needs; false when the user declines one too fine for it.
    bool choose_resolution(const Query& query);
    // Drops the maps held when they are not those of `query`.
    void forget_other_query(const Query& query);
    // Puts a figure into its area and routes its pointer events to the handlers of figure `number`.
    void show_figure(std::shared_ptr<plot::Figure> figure, int number);
    // "Reconst": the SV as the fields read now, drawn afresh first when they were edited since the last
    // drawing.
    void reconstruct_as_typed();
    void show_info_texts(std::int64_t bp1, std::int64_t bp2, std::int64_t ext);
    // The type of the SV picked from the list while the drawn breakpoints are still that SV's; none
    // otherwise.
    void show_sv_type(const std::string& bp1, const std::string& bp2);
};
