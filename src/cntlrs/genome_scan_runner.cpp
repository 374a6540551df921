#include "cntlrs/genome_scan_runner.h"

#include <QFutureWatcher>
#include <QPointer>
#include <QProgressDialog>
#include <QtConcurrent>

GenomeScanRunner::GenomeScanRunner(QWidget* parent)
    : QObject(parent),
      progress_(new QProgressDialog(parent)),
      cancel_(std::make_shared<std::atomic<bool>>(false)) {
    progress_->setObjectName("scan_progress");
    progress_->setWindowTitle("Scan Genome");
    progress_->setWindowModality(Qt::WindowModal);
    progress_->setAutoClose(false);
    progress_->setAutoReset(false);
    progress_->setMinimumDuration(0);
    progress_->reset();
    connect(progress_, &QProgressDialog::canceled, this, [cancel = cancel_] { *cancel = true; });
}

// A scan still running when the window goes is told to stop; its result is dropped with the watcher.
GenomeScanRunner::~GenomeScanRunner() { *cancel_ = true; }

void GenomeScanRunner::start(const genome_scan_api::ScanRequest& request,
                             std::function<void(const Outcome&)> done) {
    running_ = true;
    *cancel_ = false;
    progress_->setLabelText("Preparing the scan...");
    progress_->setRange(0, 0);
    progress_->setValue(0);
    progress_->show();

    QPointer<QProgressDialog> dialog = progress_;
    const genome_scan_api::ScanProgress report = [dialog, cancel = cancel_](int done_pairs, int total,
                                                                            const std::string& current) {
        QMetaObject::invokeMethod(dialog, [dialog, done_pairs, total, current] {
            if (!dialog || !dialog->isVisible()) return;
            dialog->setRange(0, total);
            dialog->setValue(done_pairs);
            dialog->setLabelText(QString("Chromosome pairs scanned: %1 / %2\n%3")
                                     .arg(done_pairs)
                                     .arg(total)
                                     .arg(QString::fromStdString(current)));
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
    watcher->setFuture(QtConcurrent::run([request, report]() -> Outcome {
        try {
            return {genome_scan_api::scan_genome(request, report), "", false, false};
        } catch (const corvex_api::Cancelled&) {
            return {std::nullopt, "", true, false};
        } catch (const corvex_api::NoNetwork& error) {
            return {std::nullopt, error.what(), false, true};
        } catch (const std::exception& error) {
            return {std::nullopt, error.what(), false, false};
        }
    }));
}
