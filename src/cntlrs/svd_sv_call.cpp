/*
 * Runs the "Call SV" window from opening to report. call_sv turns the window's fields into one
 * request, closes the window and starts the runner, whose outcome comes back through a callback
 * that shows a message box. connect has to run first, because it creates the runner that call_sv
 * uses.
 */
#include "cntlrs/svd_sv_call.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <optional>

#include "cntlrs/cntlr_context.h"
#include "cntlrs/number_text.h"
#include "cntlrs/region_input.h"
#include "cntlrs/sv_call_runner.h"
#include "utilities/library/balance.h"
#include "utilities/library/canvas_files.h"
#include "utilities/library/settings.h"
#include "views/svd_view.h"

SvdView& SvdSvCall::view() const { return _ctx.view_as<SvdView>(); }

void SvdSvCall::connect() {
    SvdView& v = view();
    _ctx.on(v.call_sv_action, [this] { open_sv_window(); });
    _ctx.on(v.sv_sub_button, [this] { call_sv(); });
    _ctx.on(v.sv_cncl_button, [this] { close_sv_window(); });
    _sv_runner = new SvCallRunner(&v);
}

void SvdSvCall::open_sv_window() { view().sv_window->show(); }

// Serves both the cancel button and a submitted call, so the next opening starts from the
// defaults. The output name is the one input left as it was.
void SvdSvCall::close_sv_window() {
    SvdView& v = view();
    v.sv_window->close();
    v.sv_chr1->setCurrentIndex(0);
    v.sv_chr2->setCurrentIndex(0);
    for (QLineEdit* field : {v.sv_loci11, v.sv_loci12, v.sv_loci21, v.sv_loci22}) field->clear();
    v.sv_bal->setCurrentIndex(0);
    v.sv_cutoff->setValue(0.5);
}

void SvdSvCall::call_sv() {
    SvdView& v = view();
    // One call at a time: a second submit during a run is ignored, and the window keeps its input.
    if (_sv_runner->running()) return;
    const std::string chr1 = v.sv_chr1->currentText().toStdString();
    const std::string chr2 = v.sv_chr2->currentText().toStdString();
    if (!_ctx.state.file_path) throw InputError("Open a Cooler file before calling SVs.");
    // The boxes can name chrY even when the open file lacks it. Unlike the thrown input errors,
    // this case also closes and resets the window.
    if ((chr1 == "chrY" || chr2 == "chrY") && !_ctx.state.file_chromosomes.contains("chrY")) {
        v.refresh_message_box("Warning!", "Chromosome Y not found! Please re-select!", "Warning");
        close_sv_window();
        return;
    }
    // The fields accept any text: each must hold a position, and the request is checked before anything runs.
    const auto position = [](const QLineEdit* field) {
        const std::optional<std::int64_t> value = read_bound(field->text());
        if (!value) throw InputError("Each SV region needs a start and an end in base pairs.");
        return *value;
    };
    // Has to be complete before close_sv_window, which clears the very fields read here. A missing
    // position throws while the window is still open, so the user's text survives for correction.
    SvCallRunner::Request request{library::file_address(_ctx.open_file(), std::to_string(_ctx.state.res)),
                                  chr1,
                                  position(v.sv_loci11),
                                  position(v.sv_loci12),
                                  chr2,
                                  position(v.sv_loci21),
                                  position(v.sv_loci22),
                                  library::balance_of_window_text(v.sv_bal->currentText().toStdString()),
                                  v.sv_cutoff->value(),
                                  v.sv_output_name->text().toStdString()};
    close_sv_window();
    // A cancelled run ends silently. A result names the export folder, a model fault adds advice
    // on where the model file belongs, and other errors are shown as they are.
    _sv_runner->start(request, [&v](const SvCallRunner::Outcome& outcome) {
        if (outcome.cancelled) return;
        const QString home = qt(library::HOME_DIR());
        if (outcome.value) {
            v.refresh_message_box("Call SV", qt(*outcome.value) + "\nSV list is exported to " + home,
                                  "Message");
        } else if (outcome.model_fault) {
            const QString advice =
                "Something wrong! Please make sure you download the correct model file and put it under " +
                home;
            v.refresh_message_box("Error!", advice + "\n" + qt(outcome.error), "Warning");
        } else {
            v.refresh_message_box("Error!", qt(outcome.error), "Warning");
        }
    });
}
