/*
 * Connects the genome scan to the shared background runner by giving it the scan as a job and a
 * report callback that moves the progress window and carries Cancel back.
 */
#include "cntlrs/genome_scan_runner.h"

#include <QPointer>
#include <QProgressDialog>

GenomeScanRunner::GenomeScanRunner(QWidget* parent)
    : BackgroundRunner(parent, "scan_progress", "Scan Genome") {}

void GenomeScanRunner::start(const genome_scan_api::ScanRequest& request,
                             std::function<void(const Outcome&)> done) {
    begin("Preparing the scan...");

    QPointer<QProgressDialog> dialog = progress_;
    const genome_scan_api::ScanProgress report = [dialog, cancel = cancel_](int done_pairs, int total,
                                                                            const std::string& current) {
        QMetaObject::invokeMethod(dialog, [dialog, done_pairs, total, current] {
            // An update queued from the scan's thread can run after the window was hidden or
            // destroyed; it is then dropped.
            if (!dialog || !dialog->isVisible()) return;
            dialog->setRange(0, total);
            dialog->setValue(done_pairs);
            dialog->setLabelText(QString("Chromosome pairs scanned: %1 / %2\n%3")
                                     .arg(done_pairs)
                                     .arg(total)
                                     .arg(QString::fromStdString(current)));
        });
        // The return value is how Cancel reaches the scan, so a cancel takes effect only when the
        // scan next reports.
        return !*cancel;
    };
    run<std::vector<genome_scan_api::ScanCall>>(
        [request, report] { return genome_scan_api::scan_genome(request, report); }, std::move(done));
}
