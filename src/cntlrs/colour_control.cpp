/*
 * Moves the colour range between the model, the view state and the slider, and turns the user's
 * range, percentile and palette choices into redraws. The cap is read from the model's counts,
 * fixes the slider's range and end labels, and the handle positions are then read back for the
 * text line. Confirmed percentiles take the longest path: they give the model a new cap, after
 * which scale, label and figure must follow in that order, since each step reads what the one
 * before it left.
 */
#include "cntlrs/colour_control.h"

#include <QAction>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <cmath>

#include "cntlrs/ask_color.h"
#include "cntlrs/cntlr_context.h"
#include "cntlrs/number_text.h"
#include "models/abs_model.h"
#include "platform/widgets/range_slider.h"
#include "utilities/library/canvas_files.h"
#include "utilities/library/colors.h"
#include "utilities/library/settings.h"
#include "views/abs_view.h"

namespace {

// The slider works in whole numbers, so balanced values are held a million times larger and
// divided by this for display: 2500 on the slider is shown as 0.0025.
constexpr double kBalancedUnit = 1000000.0;

}  // namespace

void ColourControl::connect() {
    AbsView* v = _ctx.view;
    _ctx.on(v->col_perc_action, [this] { _open_col_scale_perc_window(); });
    _ctx.on(v->map_col_action, [this] { _set_heatmap_color(); });
    _ctx.on(v->col_perc_cncl_button, [this] { _close_col_scale_perc_window(); });
    _ctx.on(v->col_perc_conf_button, [this] { _set_col_scale_perc(); });
    // Waiting for the release keeps a drag from redrawing at each step of the handle.
    QObject::connect(v->col_slider, &QSlider::sliderReleased, v,
                     [this] { _ctx.guard([this] { _set_col(); }); });
}

QString ColourControl::_scale_text(double value) const {
    if (_ctx.model->balance() == library::Balance::Raw) return QString::number(static_cast<std::int64_t>(value));
    return decimal_text(round_to(value / kBalancedUnit, 4));
}

void ColourControl::_set_col() {
    _set_col_label();
    _ctx.redraw_if_open();
}

void ColourControl::_set_col_label() {
    const auto [low, high] = _ctx.view->col_slider->value();
    _ctx.view->counts->setText("Color Scale: " + _scale_text(low) + " ~ " + _scale_text(high));
}

void ColourControl::_set_col_scale() {
    ViewState& s = _ctx.state;
    AbsView* v = _ctx.view;
    const auto cap = static_cast<std::int64_t>(_ctx.model->get_counts());
    // The handles are reset only when the cap has changed, so a range the user chose survives a
    // redraw with the same cap. A new cap of 301 puts them at 0 and 150.
    if (cap != s.max_col_sc) {
        s.max_col_sc = cap;
        v->col_slider->setRange(0, static_cast<int>(cap));
        s.ri_col_sc = static_cast<int>(cap / 2);
        s.le_col_sc = 0;
        v->col_slider->setValue(0, s.ri_col_sc);
    }
    // Tabs let the label spread the three values under the slider's ends and middle; spaces ran past its
    // edge.
    const QString gap = "\t\t";
    const bool raw = _ctx.model->balance() == library::Balance::Raw;
    const QString middle =
        raw ? QString::number(cap / 2) : decimal_text(round_to(cap / kBalancedUnit / 2, 4));
    v->col_label->setText("0" + gap + middle + gap + _scale_text(static_cast<double>(cap)));
}

void ColourControl::_open_col_scale_perc_window() {
    _ctx.view->col_perc_intra_box->setValue(_ctx.state.col_perc[0]);
    _ctx.view->col_perc_inter_box->setValue(_ctx.state.col_perc[1]);
    _ctx.view->col_perc_window->show();
}

void ColourControl::_close_col_scale_perc_window() { _ctx.view->col_perc_window->close(); }

void ColourControl::_set_col_scale_perc() {
    ViewState& s = _ctx.state;
    AbsView* v = _ctx.view;
    v->col_perc_window->close();
    // Without an open file the entered values are dropped, and the next opening shows the stored
    // ones again.
    if (!s.file_path) return;
    s.col_perc = {v->col_perc_intra_box->value(), v->col_perc_inter_box->value()};
    // In the whole-genome view the percentiles are kept for later views, but the cap and the
    // figure stay as they are.
    if (s.chr1 == "ALL" || s.chr2 == "ALL") return;
    const double fraction = s.chr1 == s.chr2 ? s.col_perc[0] : s.col_perc[1];
    // Rounding absorbs the error of the product: 0.29 * 100 comes out just below 29.
    const double percent = std::nearbyint(fraction * 100);
    _ctx.model->set_counts(
        static_cast<double>(library::get_col_perc_value(_ctx.model->get_count_list(), percent)));
    // Must follow set_counts, because the cap is read back from the model, and precede the label,
    // which reads the handles this may move.
    _set_col_scale();
    _set_col_label();
    _ctx.redraw();
}

void ColourControl::_set_heatmap_color() {
    const std::optional<std::string> color = ask_color(_ctx.view);
    if (!color) return;
    library::HEATMAP_COLOR = library::derive_heatmap_palette(*color);
    // The palette is already set here, so the import started in place of a redraw finds the new
    // colours.
    if (!_ctx.state.file_path) return _ctx._import_cooler_file();
    _ctx.redraw();
}

std::pair<int, int> ColourControl::_percents() const {
    const auto percent = [](double fraction) {
        // The cast alone would cut 28.999… down to 28 for a fraction of 0.29; rounding first gives
        // 29.
        return static_cast<int>(std::nearbyint(round_to(fraction, 2) * 100));
    };
    return {percent(_ctx.state.col_perc[0]), percent(_ctx.state.col_perc[1])};
}
