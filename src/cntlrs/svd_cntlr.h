#pragma once
// The Discovery controller: browse a contact map (chromosomes, regions, genes, zoom, move, wheel), select a
// rectangle and call SVs in it.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "cntlrs/abs_cntlr.h"
#include "utilities/plot_request.h"

class HeatMapCanvas;
class SvCallRunner;
class SvdCanvas;
class SvdModel;
class SvdView;

class SvdCntlr : public AbsCntlr {
public:
    SvdCntlr();
    ~SvdCntlr() override;

    void set_view(AbsView* view) override;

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
    int _plot() override;
    int plot_state();
    void _get_chr1(int index) override;
    void _get_chr2(int index) override;
    std::vector<std::string> _get_gene_list() override;
    void _zoom_in() override;
    void _zoom_out() override;
    void _set_button(bool status) override;
    void _set_tri_mode() override;
    void _save_fig() override;
    void _key_event(QKeyEvent* event) override;
    void _reset_mode_state() override;
    std::string _empty_bound() const override { return "all"; }
    void _clear_loci() override;
    void _fill_gene_box(bool colour_oncogenes) override;
    void _file_opened() override;

    // Navigation.
    void disable_tri_mode(bool status);
    void go_chrom();
    void goto_gene();
    void back_to_chrom();
    // Moves the rows or the columns by the move factor toward the start (-1) or the end (1).
    void shift(bool rows, int direction);
    void move_up();
    void move_down();
    void move_left();
    void move_right();
    // The four fields as integers: an empty start is 0, an empty end the chromosome's length.
    std::array<std::int64_t, 4> get_loci(std::int64_t len1, std::int64_t len2) const;
    void _wheel_move(const plot::MouseEvent& event);
    // Opens the chromosome pair under a whole-genome position at 500 kb when the file offers it.
    void open_chromosome_pair(double x_bins, double y_bins);
    // The view a third as large, centred on the genome position (megabases) and kept on the chromosomes.
    void point_zoom_in(double x_mb, double y_mb);
    void go_whole_genome();

    // Pointer and selection.
    void _on_press1(const plot::MouseEvent& event);
    void _on_release(const plot::MouseEvent& event);
    void _on_move1(const plot::MouseEvent& event);
    void ms_zoom_in();
    void ms_call_sv();
    void open_sv_window();
    void close_sv_window();
    void call_sv();

    SvdView* view() const;
    SvdModel* model() const;
    std::int64_t len1() const;
    std::int64_t len2() const;
    // Rows of the map on show, in bins.
    double map_height() const;
    // The start of a loci field in megabases (0 when empty).
    double start_mb(const QString& field) const;
    // Genome position (megabases) of a pointer, and whether it is on the heat map.
    struct Position {
        double x_mb;
        double y_mb;
        bool on_map;
    };
    Position pointer_position(double xdata, double ydata) const;
    // The chromosome label under a whole-genome axis position in bins.
    std::string chromosome_at(double bins) const;
    void show_info_texts();
    void show_figure(std::shared_ptr<plot::Figure> figure);

    double orig_x = 0;
    double orig_y = 0;
    std::array<double, 4> current_loci{};
    std::array<std::string, 4> current_bins;
    bool wheel_zoom_lock = false;
    double start_time = 0;
    std::unique_ptr<SvdCanvas> _canvas;
    SvCallRunner* _sv_runner = nullptr;  // belongs to the window
};
