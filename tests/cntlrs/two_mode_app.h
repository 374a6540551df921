#pragma once
// The application as the shell wires it: the main window with both modes' models, windows and controllers, in
// a temporary home, with the modal seam answering every dialog.
#include "cntlrs/main_cntlr.h"
#include "cntlrs/reconstruction_fixture.h"
#include "cntlrs/svd_cntlr.h"
#include "models/main_model.h"
#include "models/svd_model.h"
#include "views/main_view.h"
#include "views/svd_view.h"

namespace reconstruction_test {

struct TwoModeApp {
    void wire() {
        library::set_application_dir(CORVEX_SOURCE_DIR);
        shell.set_dual_mode_model(&svd_model, &svr_model);
        shell.set_dual_mode_view(&svd_view, &svr_view);
        shell.set_dual_mode_cntlr(&svd_cntlr, &svr_cntlr);
        shell.set_model(&main_model);
        shell.set_view(&main_view);
    }

    test_home::ModelHome home;
    ScriptedModals modals;
    MainModel main_model;
    MainView main_view;
    MainCntlr shell;
    SvdModel svd_model;
    SvdView svd_view;
    SvdCntlr svd_cntlr;
    SvrModel svr_model;
    SvrView svr_view;
    Cntlr svr_cntlr;
};

}  // namespace reconstruction_test
