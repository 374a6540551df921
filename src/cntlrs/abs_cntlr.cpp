#include "cntlrs/abs_cntlr.h"

#include <QAction>

#include "models/abs_model.h"
#include "utilities/library/settings.h"
#include "views/abs_view.h"

AbsCntlr::AbsCntlr() : genome(library::DEFAULT_GENOME) {}

AbsCntlr::~AbsCntlr() = default;

void AbsCntlr::set_model(AbsModel* model) {
    _model = model;
    _model->init_data();
}

void AbsCntlr::set_view(AbsView* view) {
    _view = view;
    _set_button(false);
}

void AbsCntlr::launch() { _view->show(); }

void AbsCntlr::check_cooler_file(const std::string& path) {
    if (path.empty()) return;
    file_path = path;
    for (QAction* action : {_view->ref_action, _view->imp_bw_action, _view->imp_lp_action, _view->save_action}) {
        action->setEnabled(true);
    }
    _model->set_genome(genome);
    _plot();
}
