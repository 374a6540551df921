/*
 * Calls chromatin loops on the reconstructed map and hands them to a file and to the model. The
 * checks run first, and each failed one warns and returns with nothing changed. The classifier,
 * the map, its layout and the window's settings then go into one request for the loop-call runner.
 * The list is written before the model's loops are replaced, so a failed write leaves the model's
 * loops alone. The window closes and figure 2 is redrawn only after both steps succeed.
 */
#include "cntlrs/svr_call_loop.h"

#include <QCheckBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLineEdit>

#include "cntlrs/loop_call_runner.h"
#include "models/svr_model.h"
#include "platform/classifier/classifier.h"
#include "platform/cooler/cooler.h"
#include "utilities/library/model_store.h"
#include "utilities/library/settings.h"
#include "utilities/svr_canvas.h"
#include "views/svr_view.h"

namespace svr_call_loop {
namespace {

// The limit itself still passes: a 30,000 map is accepted, while a 100,000 one is refused.
constexpr std::int64_t max_loop_res = 30'000;

void warn(SvrView& view, const QString& text) { view.refresh_message_box("Warning!", text, "Warning"); }

// The classifier for the open file, loaded once per file address; nullptr after a warning naming the file.
std::shared_ptr<const classifier::Classifier> classifier_for(SvrView& view, const cooler::Cooler& clr) {
    auto cached = library::CRESTOVA_MODElS.find(clr.address());
    if (cached == library::CRESTOVA_MODElS.end()) {
        try {
            library::load_crestova_model(clr);
        } catch (const std::exception& error) {
            warn(view, "The loop classifier cannot be used: " + QString::fromStdString(error.what()));
            return nullptr;
        }
        // The loaded classifier is read from the shared map, so the lookup that failed above has
        // to be repeated.
        cached = library::CRESTOVA_MODElS.find(clr.address());
    }
    return cached->second;
}

}  // namespace

void call_loop(SvrView& view, SvrModel& model, const SvrCanvas& canvas,
               const std::function<void()>& redraw_figure2) {
    if (model.get_res() > max_loop_res) return warn(view, "Resolution is too low!");
    if (model.balance() == library::Balance::Raw)
        return warn(view,
                    "Sorry, Corvex Explorer currently only supports call loop function on ICE/CNV-normalized "
                    "matrices!");
    bool whole = false;
    // toLongLong clears the flag for empty text, "2.5" or "1e6"; "0" and "-5" do parse and are
    // stopped by the sign test.
    const qlonglong max_dist = view.cl_max_dist->text().toLongLong(&whole);
    if (!whole || max_dist <= 0) return warn(view, "The maximum distance must be a positive whole number!");
    const numeric::Matrix* reconstructed = model.get_heatmap2().big();
    if (reconstructed == nullptr || !canvas.clr) return warn(view, "Please reconstruct the SV first!");

    loop_call::Request request;
    request.classifier = classifier_for(view, *canvas.clr);
    if (!request.classifier) return;
    const ReconstructionLayout& layout = canvas.reconstruction();
    request.matrix = *reconstructed;
    request.res = model.get_res();
    request.re_len = layout.re_len;
    request.map_bin_indices = layout.map_bin_indices;
    request.chains = layout.chains;
    request.max_dist = max_dist;
    request.fc_cutoff = view.cl_fc_cutoff->value();
    request.prob_cutoff = view.cl_prob_cutoff->value();
    request.perform_pooling = view.cl_pooling->isChecked();

    try {
        const std::optional<loop_call::Result> result = loop_call::run_loop_call(&view, request);
        // No result ends the call silently: nothing is written, the model keeps its loops and the
        // window stays open.
        if (!result) return;
        if (result->status == -1) return warn(view, "Matrix size is too small!");
        if (result->status == -2) return warn(view, "Input matrix is either too small or too sparse!");
        loop_call::write_loop_list(loop_call::output_path(view.cl_output_name->text().toStdString()),
                                   result->loops);
        loop_call::replace_model_loops(model, result->loops, request.res);
    } catch (const std::exception& error) {
        return warn(view, QString::fromStdString(error.what()));
    }
    // Reached only on success; after a fault the window stays open with its settings, ready for
    // another try.
    view.cl_window->close();
    redraw_figure2();
    view.refresh_message_box(
        "Call loop", "Loop list is exported to " + QString::fromStdString(library::HOME_DIR()), "Message");
}

}  // namespace svr_call_loop
