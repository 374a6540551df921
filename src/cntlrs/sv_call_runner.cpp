#include "cntlrs/sv_call_runner.h"

#include <QFutureWatcher>
#include <QProgressDialog>
#include <QtConcurrent>

#include "platform/cooler/cooler.h"
#include "platform/nn/error.h"
#include "utilities/corvex_api.h"
#include "utilities/library/model_store.h"
#include "utilities/library/settings.h"

SvCallRunner::SvCallRunner(QWidget* parent)
    : QObject(parent), progress_(new QProgressDialog(parent)), cancel_(std::make_shared<std::atomic<bool>>(false)) {
    progress_->setObjectName("sv_progress");
    progress_->setWindowTitle("Call SV");
    progress_->setLabelText("Scoring windows...");
    progress_->setWindowModality(Qt::WindowModal);
    progress_->setAutoClose(false);
    progress_->setAutoReset(false);
    progress_->setMinimumDuration(0);
    progress_->reset();
    connect(progress_, &QProgressDialog::canceled, this, [cancel = cancel_] { *cancel = true; });
}

SvCallRunner::~SvCallRunner() { *cancel_ = true; }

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
    running_ = true;
    *cancel_ = false;
    progress_->setLabelText("Scoring windows...");
    progress_->setRange(0, 0);
    progress_->setValue(0);
    progress_->show();

    QPointer<QProgressDialog> dialog = progress_;
    const auto report_progress = [dialog, cancel = cancel_](std::int64_t scored, std::int64_t total) {
        QMetaObject::invokeMethod(dialog, [dialog, scored, total] {
            if (!dialog) return;
            // QProgressDialog counts in int; the ratio is all it shows.
            const double scale = total > 1000000 ? static_cast<double>(total) / 1000000 : 1.0;
            dialog->setRange(0, static_cast<int>(static_cast<double>(total) / scale));
            dialog->setValue(static_cast<int>(static_cast<double>(scored) / scale));
            dialog->setLabelText(QString("Windows scored: %1 / %2").arg(scored).arg(total));
        });
        return !*cancel;
    };
    auto* watcher = new QFutureWatcher<Outcome>(this);
    connect(watcher, &QFutureWatcher<Outcome>::finished, this, [this, watcher, done] {
        const Outcome outcome = watcher->result();
        watcher->deleteLater();
        running_ = false;
        progress_->reset();
        progress_->hide();
        done(outcome);
        emit finished();
    });
    watcher->setFuture(QtConcurrent::run([r, report_progress]() -> Outcome {
        try {
            return {corvex_api::call_sv(r.cool_uri, r.chr1, r.start1, r.end1, r.chr2, r.start2, r.end2, r.bal_type,
                                        r.cutoff, r.output, report_progress),
                    "", false};
        } catch (const corvex_api::Cancelled&) {
            return {std::nullopt, "", true, false};
        } catch (const corvex_api::NoNetwork& error) {
            return {std::nullopt, error.what(), false, true};
        } catch (const std::exception& error) {
            return {std::nullopt, error.what(), false, false};
        }
    }));
}
