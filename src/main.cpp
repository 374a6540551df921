// Corvex Explorer: builds the nine main objects, wires them and runs the event loop.
#include <QApplication>
#include <exception>

#include "cntlrs/main_cntlr.h"
#include "cntlrs/svd_cntlr.h"
#include "cntlrs/svr_cntlr.h"
#include "models/main_model.h"
#include "models/svd_model.h"
#include "models/svr_model.h"
#include "utilities/library/heap_tuning.h"
#include "utilities/library/settings.h"
#include "views/main_view.h"
#include "views/modal_seam.h"
#include "views/svd_view.h"
#include "views/svr_view.h"

int main(int argc, char* argv[]) {
    // Comes first, ahead of the allocations made by Qt and the objects below.
    library::keep_freed_memory_for_reuse();
    QApplication app(argc, argv);
    QApplication::setApplicationName("Corvex Explorer");
    // applicationDirPath needs the QApplication built above, so the folder cannot be handed on
    // earlier.
    library::set_application_dir(QApplication::applicationDirPath().toStdString());

    // The controllers are given the addresses of these locals, so the objects must stay in scope
    // until exec returns. They are destroyed in reverse order, all before app.
    MainModel main_model;
    MainView main_view;
    MainCntlr main_cntlr;
    SvdModel svd_model;
    SvdView svd_view;
    SvdCntlr svd_cntlr;
    SvrModel svr_model;
    SvrView svr_view;
    SvrCntlr svr_cntlr;

    // All wiring is done before launch, which is the first call guarded by the try block.
    main_cntlr.set_dual_mode_model(&svd_model, &svr_model);
    main_cntlr.set_dual_mode_view(&svd_view, &svr_view);
    main_cntlr.set_dual_mode_cntlr(&svd_cntlr, &svr_cntlr);
    main_cntlr.set_model(&main_model);
    main_cntlr.set_view(&main_view);
    try {
        main_cntlr.launch();
    } catch (const std::exception& error) {
        // Start-up needs the resource lists; without them say why instead of aborting.
        show_message_kind(nullptr, "Error!", QString("Corvex Explorer cannot start: %1").arg(error.what()),
                          "Warning");
        return 1;
    }
    // Blocks until the application quits, and its result becomes the process exit code.
    return QApplication::exec();
}
