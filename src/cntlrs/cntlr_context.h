#pragma once
// What the collaborators of one mode controller share: its window, its model, the view state and the steps
// only the mode knows; with the guard every user action runs through and the redraws the handlers end in.
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "cntlrs/mode_steps.h"
#include "cntlrs/view_state.h"

namespace cooler {
class Cooler;
}
class AbsModel;
class AbsView;
class QAbstractButton;
class QAction;
class QScrollArea;
class QWidget;

class CntlrContext {
  public:
    CntlrContext(ViewState& state, ModeSteps& steps) : state(state), steps(steps) {}

    ViewState& state;
    ModeSteps& steps;
    AbsView* view = nullptr;
    AbsModel* model = nullptr;

    template <typename View>
    View& view_as() const {
        return static_cast<View&>(*view);
    }
    template <typename Model>
    Model& model_as() const {
        return static_cast<Model&>(*model);
    }

    // Runs one user action; a refused input is reported as "Warning!" with its reason, any other failure as
    // "Error!" with its reason.
    void guard(const std::function<void()>& action) const;
    // Runs a plot step: a refused field is reported as "Warning!" with its reason, any other failure as
    // "Error!" with `failure` and the reason; either way the figures on show stay and the plot has failed.
    PlotOutcome plot_guarded(const std::function<PlotOutcome()>& plot, const QString& failure) const;
    // Connects an action or a button to a handler that runs through the guard.
    void on(QAction* action, std::function<void()> handler) const;
    void on(QAbstractButton* button, std::function<void()> handler) const;

    // Asks for a contact-matrix file and opens it.
    void _import_cooler_file() const;
    // The open file's path; refuses (InputError) when no file is open, so that no step reads a closed one.
    const std::string& open_file() const;
    // The open file at a bin size, and at the one its whole-genome map is drawn at; each opened once while the
    // file stays open. Refuse as open_file does.
    std::shared_ptr<const cooler::Cooler> file_at(std::int64_t res) const;
    std::shared_ptr<const cooler::Cooler> whole_genome_file() const;
    // A chromosome's length in the open file (the assembly's table length without a file, or when it lacks
    // it).
    std::int64_t chr_len(const std::string& chrom) const;
    // A region field as the figure builder takes it: the mode's empty bound, or the position cut at the end
    // of chromosome 1 or 2.
    std::string _filter_bin(const QString& num, int chr_num) const;
    // The zoom factor (0) or the move factor (any other type).
    double _get_times(int time_type) const;
    // Puts a figure into its area at the given scroll position. The figure it replaces may be the one whose
    // event led here: it goes once that event has returned.
    void show_in_area(QScrollArea* area, QWidget* figure, int horizontal, int vertical) const;

    // Redraws figure 1 and then figure 2.
    void redraw() const;
    // Redraws only while a file is open.
    void redraw_if_open() const;
    // Figure 1 again when it holds a map, then figure 2.
    void replot_shown() const;
    // Figure 2 again when it holds a reconstructed map.
    void plot_heatmap2() const;
};
