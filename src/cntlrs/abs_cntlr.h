#pragma once
// Shared part of the two mode controllers: the state both modes keep and the handlers that behave
// alike in both windows (file import, assembly, resolution, colour scale, normalisation, genes, tracks,
// loops). Each mode supplies the drawing and navigation operations.
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cntlrs/region_input.h"
#include "cntlrs/skipped_notice.h"
#include "cntlrs/sv_list_file.h"
#include "utilities/library/genome.h"

class AbsModel;
class AbsView;
class Gene;
class QAbstractButton;
class QAction;
class QDropEvent;
class QEvent;
class QKeyEvent;
class QObject;
class QScrollArea;
class QWidget;

namespace plot {
struct MouseEvent;
}

class AbsCntlr {
  public:
    virtual ~AbsCntlr();

    virtual void set_model(AbsModel* model);
    virtual void set_view(AbsView* view);
    // Shows the mode window.
    virtual void launch();
    // Accepts a newly chosen contact-matrix file and plots it; an empty path does nothing. A file that
    // cannot be read is reported and leaves the open file and the figure as they were.
    virtual void check_cooler_file(const std::string& path);
    // Switches the assembly and draws the open file again under it; the shell calls it to carry one mode's
    // assembly over, the menu entries through _set_genome_action.
    void set_genome(const std::string& chosen);

    // Whether the user picked the assembly in the menu for the file at `path`; a window taking the file over
    // keeps that pick instead of taking the assembly from the file.
    bool assembly_picked_for(const std::string& path) const { return _assembly_picked_for == path; }
    void keep_assembly_for(const std::string& path) { _assembly_picked_for = path; }

    // Read and written by the shell when switching modes.
    std::optional<std::string> file_path;
    // The open file's path; refuses (InputError) when no file is open, so that no step reads a closed one.
    const std::string& open_file() const;
    std::string genome;

  protected:
    AbsCntlr();

    // Redraws figure 1: 0 when drawn (or declined), -1/-2 when a balancing column is missing, a positive
    // value after a failure it has reported.
    virtual int _plot() = 0;
    // Redraws the reconstructed map; nothing in Discovery.
    virtual void _reconstruct() {}
    virtual void _set_button(bool status) = 0;
    // The operations below do nothing until a mode gives them a meaning.
    virtual void _get_chr1(int index) { (void)index; }
    virtual void _get_chr2(int index) { (void)index; }
    virtual std::vector<std::string> _get_gene_list() { return {}; }
    virtual void _zoom_in() {}
    virtual void _zoom_out() {}
    virtual void _set_tri_mode() {}
    virtual void _save_fig() {}
    virtual void _key_event(QKeyEvent* event) { (void)event; }

    // Mode-specific parts of the shared handlers.
    // The window's own reset after an assembly change (step 2 of the reset).
    virtual void _reset_mode_state() {}
    // The bound an empty coordinate field stands for: the chromosome start in Reconstruction.
    virtual std::string _empty_bound() const { return "0"; }
    // Empties the region fields; nothing in Reconstruction.
    virtual void _clear_loci() {}
    // Refills the mode's gene box, if it has one, from the current gene list (oncogenes coloured or not).
    virtual void _fill_gene_box(bool colour_oncogenes) { (void)colour_oncogenes; }
    // The mode's own steps once a new file is open, before it is drawn.
    virtual void _file_opened() {}

    // Runs a plot step: a refused field is reported as "Warning!" with its reason, any other failure as
    // "Error!" with `failure` and the reason; either way the figures on show stay and the result is 1.
    int _plot_guarded(const std::function<int()>& plot, const QString& failure);
    // Runs one user action; a failure is reported once, as "Error!" with its reason.
    void _guard(const std::function<void()>& action);
    // Connects an action or a button to a handler that runs through the guard.
    void _on(QAction* action, std::function<void()> handler);
    void _on(QAbstractButton* button, std::function<void()> handler);

    // Import, assembly and resolution.
    void _import_cooler_file();
    void _import_bw_file();
    void _import_loop_file();
    void _set_hg38();
    void _set_hg19();
    void _set_mm10();
    // The user's pick in the Assembly menu: switches, and warns when the open file's chromosomes disagree.
    void _set_genome_action(const std::string& chosen);
    // Switches to the one known assembly whose chromosomes the newly chosen file has, and says so in the
    // status line; with none, keeps the current one and warns there that genes may be misplaced.
    void _take_assembly_of(const library::FileChroms& chroms);
    // A chromosome's length in the open file (the assembly's table length without a file, or when it lacks
    // it).
    std::int64_t _chr_len(const std::string& chrom) const;
    // Lists the open file's chromosomes in both boxes ("ALL" first when asked) and selects the current ones;
    // false when either is not listed.
    bool _fill_chrom_boxes(bool whole_genome_first);
    void _reset_genome(const std::string& new_genome);
    // Removes the chosen genes that the assembly's gene list lacks, and says which.
    void _drop_genes_unknown_to(const std::string& assembly);
    void _set_res();
    // Fills the resolution box with the open file's resolutions.
    void _set_res_box(const std::vector<std::string>& resolutions);
    void _auto_res(std::int64_t range1, std::int64_t range2);
    std::string _filter_bin(const QString& num, int chr_num) const;
    // The zoom factor (0) or the move factor (any other type).
    double _get_times(int time_type) const;
    bool _drag_event(QEvent* event);
    bool _drop_event(QDropEvent* event);
    void _quit_app();
    void plot_heatmap2();
    void set_onco_gene();
    // The open file's resolutions as decimal texts, ascending, as listed when it was opened.
    virtual std::vector<std::string> _file_resolutions() const;
    // Listed once per opened file: every zoom and move asks for them.
    std::vector<std::string> _resolutions;
    // The open file's chromosomes and their lengths, also read once when it was opened.
    sv_list_file::ChromSizes _file_chromosomes;
    library::FileChroms _file_chroms;
    // The file for which the user picked the assembly in the menu: reopening it keeps that pick.
    std::optional<std::string> _assembly_picked_for;
    SkippedNotice _skipped_notice;
    // The bin size of a whole-genome view: 1 Mb when the file offers it, else its coarsest.
    std::int64_t _whole_genome_res() const;
    // The intra and inter percentiles in whole percent, as the figure builders take them.
    std::pair<int, int> _percents() const;
    // A view wider than the user's resolution suits: true when they confirm it is still wanted.
    static bool _too_fine(std::int64_t widest, std::int64_t res);
    bool _still_wanted_at_fine_resolution();
    // A view on chrY in a file without it: says so, shows `fallback` in both boxes and returns true.
    bool _chr_y_missing(const std::string& fallback);
    // Puts a figure into its area at the given scroll position. The figure it replaces may be the one whose
    // event led here: it goes once that event has returned.
    void _show_in_area(QScrollArea* area, QWidget* figure, int horizontal, int vertical);
    // Tells the user what a figure was drawn without, each thing once while the same file is open.
    void _tell_skipped(const std::vector<Omission>& skipped);

    // Display settings.
    void _set_col();
    void _set_col_label();
    void _set_col_scale();
    void _open_col_scale_perc_window();
    void _close_col_scale_perc_window();
    void _set_col_scale_perc();
    void _set_heatmap_color();
    void _set_raw_norm();
    void _set_ice_norm();
    void _set_cnv_norm();
    // Shows `balance` and redraws; on a missing balancing column goes back to the previous choice.
    void _set_norm(const std::string& balance);
    void _open_add_gene_window();
    void _refresh_add_gene_list();
    void _close_add_gene_window();
    void _add_gene();
    // Whether the current assembly's gene list holds `name`; and the refusal of a name it lacks.
    static bool _listed_gene(const std::string& name);
    InputError _unknown_gene(const std::string& name) const;
    void _remove_gene();
    void _clear_gene();
    void _open_gene_window();
    // Shows a gene drawn on a figure in the gene window, on chromosome `chrom`, and selects its row in the list.
    void _show_gene_window(const Gene& gene, const std::string& chrom);
    // The names of GENE_LIST not chosen yet; and of those, the genes in [start, end] of a chromosome ("chr1").
    std::vector<std::string> _unchosen_genes() const;
    std::vector<std::string> _unchosen_genes_at(const std::string& chrom, std::int64_t start, std::int64_t end) const;
    void _display_gene();
    void _display_gene_name();
    void _display_track_label();
    void _set_fig1_size();
    void _set_track_bins();
    void _open_track_window();
    void _rename_track();
    void _set_track_color();
    void _add_more_color();
    void _set_track_type();
    void _set_track_min();
    void _set_track_max();
    void _set_track_height();
    void _remove_track();
    void _remove_loops();
    void _set_loop_color();
    // Redraws figure 1 and then figure 2.
    void _redraw();
    // Redraws only while a file is open.
    void _redraw_if_open();
    // Figure 1 again when it holds a map, then figure 2.
    void _replot_shown();
    void _show_norm_texts(const std::string& balance);
    // The text a colour-scale value is shown as: counts for raw maps, balanced values otherwise.
    QString _scale_text(double value) const;
    int _selected_track() const;
    // Applies `edit` to the track chosen in the list; redraws when it reports a change.
    void _edit_selected_track(const std::function<bool(std::size_t)>& edit);

    AbsModel* _model = nullptr;
    AbsView* _view = nullptr;

    std::string _chr1 = "ALL";
    std::string _chr2 = "ALL";
    std::string _str1 = "+";
    std::string _str2 = "+";
    std::int64_t _res = 1000000;
    int _le_col_sc = 0;
    int _ri_col_sc = 50;
    std::int64_t _max_col_sc = 1;
    std::array<double, 2> _col_perc{0.95, 1.0};
    std::optional<int> _dpi1;
    std::optional<int> _dpi2;
    bool _tri_mode = false;
    std::string _gene_name;
    bool _show_gene = true;
    bool _show_gene_name = true;
    bool _show_track_label = true;
    bool _res_clicked = false;
};
