#pragma once
// The Reconstruction controller: reads one SV from the query bar, draws its reference map (figure 1) and the
// map the rearranged genome would show (figure 2), imports SV lists and calls loops on the reconstruction.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cntlrs/abs_cntlr.h"
#include "cntlrs/svr_sv_list.h"

class QLineEdit;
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
    int _plot() override;
    int plot_state();
    void _reconstruct() override;
    void _set_button(bool status) override;
    void _get_chr1(int index) override;
    void _get_chr2(int index) override;
    // Makes `name` (picked in a chromosome box) the `chosen` chromosome and draws it afresh.
    void _choose_chr(std::string& chosen, const QString& name);
    void _reset_mode_state() override;
    void _file_opened() override;

    // Query bar and menus.
    void set_str1();
    void set_str2();
    void open_cp_window();
    void close_cp_window();
    void set_inter_color_scale(double factor);
    void call_loop();
    void import_sv_list();
    void get_sv_bp();

    // Genes, zoom, view, saving, keys and sizes.
    std::vector<std::string> _get_gene_list() override;
    // The genes cut by breakpoint k (0 or 1) first, then those on the side its strand keeps, nearest first.
    std::vector<std::string> get_sorted_gene_list(const std::vector<std::string>& names, std::int64_t breakpoint,
                                                  int k) const;
    void _zoom_in() override;
    void _zoom_out() override;
    void _set_tri_mode() override;
    void _save_fig() override;
    void _key_event(QKeyEvent* event) override;
    void set_fig2_size();

    // The pointer over figure 1 and figure 2.
    void _on_press1(const plot::MouseEvent& event);
    void _on_press2(const plot::MouseEvent& event);
    void _on_move1(const plot::MouseEvent& event);
    void _on_move2(const plot::MouseEvent& event);

    SvrView* view() const;
    SvrModel* model() const;
    std::int64_t len1() const;
    std::int64_t len2() const;
    // A breakpoint field as `_plot` takes it: "0" when empty, else its position.
    std::string breakpoint(int chr_num) const;
    // The extension field's base pairs; nothing when empty. Throws InputError unless a positive whole number.
    std::optional<std::int64_t> extension() const;
    // Sets a strand from its button and redraws what is shown.
    void set_strand(int which);
    // Zooms by changing the extension: in divides it by the chosen factor, out multiplies it.
    void zoom(bool in);
    // Puts a figure into its area and routes its pointer events to the handlers of figure `number`.
    void show_figure(std::shared_ptr<plot::Figure> figure, int number);
    // "Reconst": the SV as the fields read now, drawn afresh first when they were edited since the last drawing.
    void reconstruct_as_typed();
    void show_info_texts(std::int64_t bp1, std::int64_t bp2, std::int64_t ext);
    // The type of the SV picked from the list while the drawn breakpoints are still that SV's; none otherwise.
    void show_sv_type(const std::string& bp1, const std::string& bp2);
    // The double-click over an annotation band of figure `number`: opens the gene drawn there.
    void open_gene_at(const plot::MouseEvent& event, int number);
    void set_pointer_cursor(const plot::MouseEvent& event, int number);

    bool _show_whole_genome = false;
    // The SV last picked from the list, whose type the info panel names.
    std::optional<svr_sv_list::PickedSv> _picked_sv;
    std::unique_ptr<SvrCanvas> _canvas;
};
