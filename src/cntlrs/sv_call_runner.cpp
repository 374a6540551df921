/*
 * Prepares the networks for a contact-matrix file, then hands the SV call to a worker and relays
 * its progress to the dialog. A failure while loading ends the run before any worker starts: done
 * is called at once, inside start, and finished follows. Otherwise the worker reports through a
 * callback whose return value also carries the Cancel state back to it.
 */
#include "cntlrs/sv_call_runner.h"

#include <QPointer>
#include <QProgressDialog>

#include "platform/cooler/cooler.h"
#include "platform/nn/error.h"
#include "utilities/corvex_api.h"
#include "utilities/library/model_store.h"
#include "utilities/library/settings.h"

SvCallRunner::SvCallRunner(QWidget* parent) : BackgroundRunner(parent, "sv_progress", "Call SV") {
    progress_->setLabelText("Scoring windows...");
}

void SvCallRunner::start(const Request& r, std::function<void(const Outcome&)> done) {
    // The model caches belong to the interface thread: fill them here, so the worker only reads them.
    try {
        const cooler::Cooler clr(r.cool_uri);
        if (!library::CNN_MODELS.contains(r.cool_uri)) library::load_cnn_model(clr, r.cool_uri);
    } catch (const nn::Error& error) {
        done({std::nullopt, error.what(), false, true});
        emit finished();
        return;
    } catch (const std::exception& error) {
        done({std::nullopt, error.what(), false, false});
        emit finished();
        return;
    }
    begin("Scoring windows...");

    // The worker may outlive the dialog; a QPointer turns null when the dialog is destroyed, which
    // the queued call checks.
    QPointer<QProgressDialog> dialog = progress_;
    const auto report_progress = [dialog, cancel = cancel_](std::int64_t scored, std::int64_t total) {
        // The callback runs on the worker, while widgets may only be touched on their own thread,
        // so the update is posted there.
        QMetaObject::invokeMethod(dialog, [dialog, scored, total] {
            if (!dialog) return;
            // QProgressDialog counts in int; the ratio is all it shows.
            const double scale = total > 1000000 ? static_cast<double>(total) / 1000000 : 1.0;
            dialog->setRange(0, static_cast<int>(static_cast<double>(total) / scale));
            dialog->setValue(static_cast<int>(static_cast<double>(scored) / scale));
            dialog->setLabelText(QString("Windows scored: %1 / %2").arg(scored).arg(total));
        });
        // False tells the caller of this callback to stop.
        return !*cancel;
    };
    run<std::string>([r, report_progress] { return corvex_api::call_sv(r, report_progress); },
                     std::move(done));
}
