/*
 * Applies the user's edits of signal tracks and loops to the model and asks for a redraw. The row
 * selected in track_list is also the track's index in the model, so the two must keep the same
 * order and length. Handlers for a single track start from that row and do nothing when none is
 * selected. Loop actions concern the loops as a whole and use a colour held in the library
 * settings, not in the model.
 */
#include "cntlrs/track_control.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <algorithm>
#include <string>
#include <vector>

#include "cntlrs/ask_color.h"
#include "cntlrs/cntlr_context.h"
#include "cntlrs/number_text.h"
#include "models/abs_model.h"
#include "utilities/library/settings.h"
#include "views/abs_view.h"

void TrackControl::connect() {
    AbsView* v = _ctx.view;
    _ctx.on(v->track_rename, [this] { _rename_track(); });
    _ctx.on(v->more_color, [this] { _add_more_color(); });
    _ctx.on(v->remove_track, [this] { _remove_track(); });
    _ctx.on(v->remove_track_action, [this] { _remove_track(); });
    _ctx.on(v->remove_lp_action, [this] { _remove_loops(); });
    _ctx.on(v->loop_col_action, [this] { _set_loop_color(); });
    // Wraps a member function so that it runs inside guard. The lambda takes no arguments, which
    // lets one wrapper serve signals with different parameters, as Qt drops the ones a slot does
    // not take.
    const auto guarded = [this](void (TrackControl::*handler)()) {
        return [this, handler] { _ctx.guard([this, handler] { (this->*handler)(); }); };
    };
    // Sliders report on release, so a drag causes one redraw and not one for each value passed.
    QObject::connect(v->bins_slider, &QSlider::sliderReleased, v, guarded(&TrackControl::_set_track_bins));
    QObject::connect(v->track_list, &QListWidget::itemDoubleClicked, v,
                     guarded(&TrackControl::_open_track_window));
    QObject::connect(v->color_box, &QComboBox::activated, v, guarded(&TrackControl::_set_track_color));
    QObject::connect(v->track_type_box, &QComboBox::activated, v, guarded(&TrackControl::_set_track_type));
    // valueChanged is also emitted when code sets the box, for example while the track window is
    // being filled; _set_track_limit() filters out values that change nothing.
    QObject::connect(v->track_min, &QDoubleSpinBox::valueChanged, v, guarded(&TrackControl::_set_track_min));
    QObject::connect(v->track_max, &QDoubleSpinBox::valueChanged, v, guarded(&TrackControl::_set_track_max));
    QObject::connect(v->track_height_slider, &QSlider::sliderReleased, v,
                     guarded(&TrackControl::_set_track_height));
}

void TrackControl::_set_track_bins() {
    _ctx.view->bins->setText("Bins: " + QString::number(_ctx.view->bins_slider->value()));
    // The label follows the slider at once, but without tracks there is nothing to redraw.
    if (!_ctx.model->get_track_list().empty()) _ctx.redraw_if_open();
}

// Qt gives -1 when no row is current, hence the checks for a negative row in the callers.
int TrackControl::_selected_track() const { return _ctx.view->track_list->currentRow(); }

void TrackControl::_open_track_window() {
    const int row = _selected_track();
    if (row < 0) return;
    AbsView* v = _ctx.view;
    const AbsModel* model = _ctx.model;
    const auto idx = static_cast<std::size_t>(row);
    const QString title = v->track_list->item(row)->text();
    v->track_window->setWindowTitle(title);
    v->track_file_path->setText(qt(model->get_track_list().at(idx).get_file_path()));
    v->track_name->setText(title);
    static const std::vector<std::string> types = {"Min", "Mean", "Max"};
    // The position in `types` is the index handed to the view: "Min" is 0, "Mean" 1 and "Max" 2. A
    // type outside the three would give 3.
    const auto type = std::find(types.begin(), types.end(), model->get_track_type(idx)) - types.begin();
    v->refresh_track_window(qt(model->get_track_color(idx)), static_cast<int>(type),
                            model->get_track_min(idx), model->get_track_max(idx),
                            model->get_track_height(idx));
    v->track_window->show();
}

// The new name goes to the list entry and the window title; the model is not told and no redraw is
// asked for.
void TrackControl::_rename_track() {
    const int row = _selected_track();
    if (row < 0) return;
    AbsView* v = _ctx.view;
    const QString name = v->track_name->text();
    if (name == v->track_list->item(row)->text()) return;
    v->track_list->item(row)->setText(name);
    v->track_window->setWindowTitle(name);
}

// The colour goes both to the model, which the redraw uses, and to the view, for the same row.
void TrackControl::_set_track_color() {
    const int row = _selected_track();
    if (row < 0) return;
    const QString color = _ctx.view->color_box->currentText();
    _ctx.model->set_color(static_cast<std::size_t>(row), color.toStdString());
    _ctx.view->set_track_color(row, color);
    _ctx.redraw_if_open();
}

void TrackControl::_add_more_color() {
    const int row = _selected_track();
    if (row < 0) return;
    const std::optional<std::string> color = ask_color(_ctx.view);
    // No colour means the dialog gave none; this must come before the shared colour list grows.
    if (!color) return;
    AbsView* v = _ctx.view;
    _ctx.model->set_color(static_cast<std::size_t>(row), *color);
    // The colour is appended to the list and to the box in step, because the index set below is
    // taken from the list's size and is right only while both hold the same entries in the same
    // order.
    library::COLOR_LIST.push_back(*color);
    v->color_box->addItem(qt(*color));
    v->set_track_color(row, qt(*color));
    v->color_box->setCurrentIndex(static_cast<int>(library::COLOR_LIST.size()) - 1);
    // Selecting the colour from code does not emit activated, so _set_track_color() does not run
    // and the redraw has to be asked for here.
    _ctx.redraw_if_open();
}

void TrackControl::_edit_selected_track(const std::function<bool(std::size_t)>& edit) {
    const int row = _selected_track();
    // `edit` is not called without a selected row, so it may use its index without a check.
    if (row >= 0 && edit(static_cast<std::size_t>(row))) _ctx.redraw_if_open();
}

void TrackControl::_set_track_type() {
    _edit_selected_track([this](std::size_t row) {
        _ctx.model->set_track_type(row, _ctx.view->track_type_box->currentText().toStdString());
        return true;
    });
}

void TrackControl::_set_track_min() {
    _set_track_limit(_ctx.view->track_min, &AbsModel::get_track_min, &AbsModel::set_track_min);
}

void TrackControl::_set_track_max() {
    _set_track_limit(_ctx.view->track_max, &AbsModel::get_track_max, &AbsModel::set_track_max);
}

// The getter and setter are passed as member pointers so that the minimum and the maximum share
// one rule. A value of 1.234 is stored as 1.23, and if the model already holds 1.23 the edit
// reports no change.
void TrackControl::_set_track_limit(const QDoubleSpinBox* box, double (AbsModel::*get)(std::size_t) const,
                                    void (AbsModel::*set)(std::size_t, double)) {
    _edit_selected_track([this, box, get, set](std::size_t row) {
        const double value = round_to(box->value(), 2);
        if (value == (_ctx.model->*get)(row)) return false;
        (_ctx.model->*set)(row, value);
        return true;
    });
}

void TrackControl::_set_track_height() {
    _edit_selected_track([this](std::size_t row) {
        // The height comes from the slider as a whole number and is stored without a comparison,
        // so each release redraws.
        _ctx.model->set_track_height(row, _ctx.view->track_height_slider->value());
        return true;
    });
}

// Removes the track from the model and from the list together; dropping only one would shift the
// rows against the indexes, and later edits would reach the wrong track.
void TrackControl::_remove_track() {
    const int row = _selected_track();
    if (row < 0) return;
    _ctx.model->remove_track(static_cast<std::size_t>(row));
    // takeItem hands ownership of the item to the caller, so it must be deleted here.
    delete _ctx.view->track_list->takeItem(row);
    // The window may still show the removed track, and its controls would act on whichever row is
    // selected next.
    _ctx.view->track_window->close();
    _ctx.redraw_if_open();
}

void TrackControl::_remove_loops() {
    _ctx.model->remove_all_loops();
    // The colour outlives the loops, so it is reset here; otherwise loops added later would take
    // the last one chosen.
    library::LOOP_COLOR = library::DEFAULT_LOOP_COLOR;
    _ctx.view->remove_lp_action->setEnabled(false);
    _ctx.replot_shown();
}

void TrackControl::_set_loop_color() {
    const std::optional<std::string> color = ask_color(_ctx.view);
    if (!color) return;
    // Held in the library settings, so the choice is not tied to the loops now loaded and also
    // applies to later ones.
    library::LOOP_COLOR = *color;
    _ctx.replot_shown();
}
