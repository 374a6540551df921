/*
 * Joins a mode's model and window through one shared context and passes the shell's requests on to
 * the controls for files and assembly. The view is stored in that context before any control
 * connects, because the connections are made on its widgets. Menu and chromosome handlers then run
 * through the context, and buttons are switched off once everything is connected.
 */
#include "cntlrs/abs_cntlr.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>

#include "cntlrs/event_hook.h"
#include "models/abs_model.h"
#include "views/abs_view.h"

AbsCntlr::~AbsCntlr() = default;

void AbsCntlr::set_model(AbsModel* model) {
    _ctx.model = model;
    model->init_data();
}

void AbsCntlr::set_view(AbsView* view) {
    _ctx.view = view;
    _files.connect();
    _assembly.connect();
    _resolution.connect();
    _colour.connect();
    _display.connect();
    _genes.connect();
    _tracks.connect();
    _connect_mode_handlers();
    _set_button(false);
}

void AbsCntlr::_connect_mode_handlers() {
    AbsView* v = _ctx.view;
    _ctx.on(v->save_action, [this] { _save_fig(); });
    _ctx.on(v->ref_action, [this] { _plot(); });
    _ctx.on(v->quit_action, [this] { _quit_app(); });
    _ctx.on(v->tri_mode, [this] { _set_tri_mode(); });
    _ctx.on(v->zoom_in, [this] { _zoom_in(); });
    _ctx.on(v->zoom_out, [this] { _zoom_out(); });
    // activated fires only when the user picks an entry, so filling or presetting the box in code
    // does not start this handler.
    QObject::connect(v->chr1_box, &QComboBox::activated, v,
                     [this](int i) { _ctx.guard([&] { _get_chr1(i); }); });
    QObject::connect(v->chr2_box, &QComboBox::activated, v,
                     [this](int i) { _ctx.guard([&] { _get_chr2(i); }); });
    // Returns true for every key press, whether or not the mode acts on it, and false for other
    // events.
    new EventHook(v->main_widget, [this](QEvent* event) {
        if (event->type() != QEvent::KeyPress) return false;
        _ctx.guard([&] { _key_event(static_cast<QKeyEvent*>(event)); });
        return true;
    });
}

void AbsCntlr::launch() { _ctx.view->show(); }

void AbsCntlr::check_cooler_file(const std::string& path) { _files.open(path); }

void AbsCntlr::set_genome(const std::string& chosen) { _assembly.set_genome(chosen); }

bool AbsCntlr::assembly_picked_for(const std::string& path) const { return _assembly.picked_for(path); }

void AbsCntlr::keep_assembly_for(const std::string& path) { _assembly.keep_pick_for(path); }

const std::string& AbsCntlr::open_file() const { return _ctx.open_file(); }

void AbsCntlr::_quit_app() { QApplication::quit(); }
