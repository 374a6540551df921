/*
 * Applies the display choices of a window to the state or the model and then has the figures drawn
 * again. The toggles share one pattern: flip a flag in the view state, retitle the menu entry to
 * what the next click will do, and replot what is shown. A change of normalisation goes through
 * the model instead, throws away the heat maps computed under the old one, and is undone when the
 * plot reports a missing balancing column.
 */
#include "cntlrs/display_control.h"

#include <QAction>
#include <QSlider>

#include "cntlrs/cntlr_context.h"
#include "cntlrs/number_text.h"
#include "models/abs_model.h"
#include "utilities/library/settings.h"
#include "views/abs_view.h"

void DisplayControl::connect() {
    AbsView* v = _ctx.view;
    _ctx.on(v->raw_norm_action, [this] { _set_raw_norm(); });
    _ctx.on(v->ice_norm_action, [this] { _set_ice_norm(); });
    _ctx.on(v->cnv_norm_action, [this] { _set_cnv_norm(); });
    _ctx.on(v->hide_gene_action, [this] { _display_gene(); });
    _ctx.on(v->gene_name_action, [this] { _display_gene_name(); });
    _ctx.on(v->hide_track_lab_action, [this] { _display_track_label(); });
    QObject::connect(v->fig1_size_slider, &QSlider::sliderReleased, v,
                     [this] { _ctx.guard([this] { _set_fig1_size(); }); });
}

void DisplayControl::_show_norm_texts(library::Balance balance) {
    const AbsView* v = _ctx.view;
    // All three texts are rewritten on each call, so the mark of the earlier choice disappears
    // without being tracked.
    for (const auto& [action, shown] : {std::pair{v->raw_norm_action, library::Balance::Raw},
                                        std::pair{v->ice_norm_action, library::Balance::Ice},
                                        std::pair{v->cnv_norm_action, library::Balance::Cnv}})
        action->setText(qt(library::window_text(shown) + (shown == balance ? " ✓" : "")));
}

void DisplayControl::_set_raw_norm() { _set_norm(library::Balance::Raw); }
void DisplayControl::_set_ice_norm() { _set_norm(library::Balance::Ice); }
void DisplayControl::_set_cnv_norm() { _set_norm(library::Balance::Cnv); }

void DisplayControl::_set_norm(library::Balance balance) {
    AbsModel* model = _ctx.model;
    // Has to be read before set_balance replaces it, as it is the choice to go back to.
    const library::Balance previous = model->balance();
    _show_norm_texts(balance);
    model->set_balance(balance);
    PlotOutcome outcome = PlotOutcome::Drawn;
    // With no heat map yet the choice is only recorded: outcome stays Drawn and the method returns
    // below.
    if (!model->heatmap1_is_empty()) {
        model->clear_heatmap1();
        outcome = _ctx.steps._plot();
        // The second heat map is discarded only once the first was drawn, so a missing column
        // leaves it untouched.
        if (outcome == PlotOutcome::Drawn && !model->heatmap2_is_empty()) {
            model->clear_heatmap2();
            _ctx.steps._reconstruct();
        }
    }
    // Raw counts are always there; only a missing balancing column sends the choice back.
    if (outcome != PlotOutcome::MissingColumn || balance == library::Balance::Raw) return;
    if (previous != balance) {
        _show_norm_texts(previous);
        model->set_balance(previous);
    }
    // The first heat map was cleared above, so it has to be plotted again even when the choice did
    // not change.
    _ctx.steps._plot();
}

void DisplayControl::_display_gene() {
    ViewState& s = _ctx.state;
    s.show_gene = !s.show_gene;
    _ctx.view->hide_gene_action->setText(s.show_gene ? "Hide Gene" : "Show Gene");
    if (s.show_gene) {
        // Genomes other than hg38 and hg19 take the mm10 list.
        library::read_gene_list(s.genome == "hg38" || s.genome == "hg19" ? s.genome + "_gene_list"
                                                                         : "mm10_gene_list");
    } else {
        // Names are looked up in this list when a gene is added, so while genes are hidden it
        // refuses each name.
        library::GENE_LIST.clear();
    }
    _ctx.steps._fill_gene_box(false);
    _ctx.replot_shown();
}

void DisplayControl::_display_gene_name() {
    bool& shown = _ctx.state.show_gene_name;
    shown = !shown;
    _ctx.view->gene_name_action->setText(shown ? "Hide Gene Name" : "Show Gene Name");
    _ctx.replot_shown();
}

void DisplayControl::_display_track_label() {
    bool& shown = _ctx.state.show_track_label;
    shown = !shown;
    _ctx.view->hide_track_lab_action->setText(shown ? "Hide Track Label" : "Show Track Label");
    _ctx.replot_shown();
}

void DisplayControl::_set_fig1_size() {
    // Without an open file the slider's position is not taken into dpi1.
    if (!_ctx.state.file_path) return;
    _ctx.state.dpi1 = _ctx.view->fig1_size_slider->value();
    _ctx.steps._plot();
}
