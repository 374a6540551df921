/*
 * Carries a genome scan from request to results. The runner does the work in the background, and
 * its completion callback either reports an error in the Discovery window or stores the calls in
 * calls_ and hands over to show_calls. That vector is what the lookup, the list entries and the
 * BEDPE export read afterwards, so a cancelled or failed scan leaves the previous calls in use.
 */
#include "cntlrs/genome_scan.h"

#include <QAction>
#include <QFileInfo>
#include <fstream>

#include "cntlrs/bedpe_export.h"
#include "cntlrs/genome_scan_runner.h"
#include "utilities/library/settings.h"
#include "views/genome_scan_window.h"
#include "views/svd_view.h"

namespace {

QString qt(const std::string& text) { return QString::fromStdString(text); }

// Append mode keeps the entries of earlier scans. The explicit close flushes the buffer before the
// stream state is tested, so one check covers a failed open, write or flush.
void append_text(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::app);
    file << text;
    file.close();
    if (!file) throw corvex_api::Error("The SV list " + path + " cannot be written.");
}

}  // namespace

GenomeScan::GenomeScan(SvdView* view) : QObject(view), view_(view), runner_(new GenomeScanRunner(view)) {}

bool GenomeScan::running() const { return runner_->running(); }

void GenomeScan::start(const genome_scan_api::ScanRequest& request, const std::string& list_path) {
    if (runner_->running()) return;
    // The request and the path are captured by value because the callback can run after start has
    // returned.
    runner_->start(request, [this, request, list_path](const GenomeScanRunner::Outcome& outcome) {
        if (outcome.cancelled) return;
        if (!outcome.value) {
            const QString advice = outcome.model_fault ? "Something wrong! Please make sure you download the "
                                                         "correct model file and put it under " +
                                                             qt(library::HOME_DIR()) + "\n"
                                                       : QString();
            view_->refresh_message_box("Error!", advice + qt(outcome.error), "Warning");
            return;
        }
        calls_ = *outcome.value;
        show_calls(request, list_path);
    });
}

void GenomeScan::show_calls(const genome_scan_api::ScanRequest& request, const std::string& list_path) {
    // Rows follow the order of calls_, so a row's position is also the index that call() takes and
    // the position in entries().
    std::vector<GenomeScanWindow::Row> rows;
    for (const genome_scan_api::ScanCall& c : calls_) {
        rows.push_back({qt(c.record.chr1), c.record.pos1, qt(c.record.chr2), c.record.pos2, qt(c.orientation),
                        qt(c.type), c.probability});
    }
    QString summary = QString("Found %1 %2 in %3.")
                          .arg(calls_.size())
                          .arg(calls_.size() == 1 ? "SV" : "SVs")
                          .arg(QFileInfo(qt(request.file)).fileName());
    // A list file that cannot be written costs only the export line of the summary: the error is
    // shown, and the calls still reach the window.
    try {
        append_text(list_path, genome_scan_api::sv_list_text(calls_));
        summary += "\nSV list is exported to " + qt(list_path);
    } catch (const std::exception& error) {
        view_->refresh_message_box("Error!", qt(error.what()), "Warning");
    }
    view_->scan_window->show_calls(summary, rows);
    view_->export_sv_action->setEnabled(true);
    view_->scan_window->show();
    view_->scan_window->raise();
}

const genome_scan_api::ScanCall* GenomeScan::call(int index) const {
    // The sign is tested before the cast, since -1 as a size_t would be a huge number. With three
    // calls, 2 is valid while -1 and 3 give nullptr. The pointer leads into calls_, so do not keep
    // it across another scan.
    return index >= 0 && static_cast<std::size_t>(index) < calls_.size()
               ? &calls_[static_cast<std::size_t>(index)]
               : nullptr;
}

std::vector<std::string> GenomeScan::entries() const {
    std::vector<std::string> list;
    for (const genome_scan_api::ScanCall& c : calls_) {
        list.push_back(c.record.chr1 + "," + c.record.chr2 + "," + c.orientation + "," +
                       std::to_string(c.record.pos1) + "," + std::to_string(c.record.pos2) + "," + c.type);
    }
    return list;
}

void GenomeScan::export_bedpe() {
    // completeBaseName drops only the last suffix, so a name like "a.b.txt" would become
    // "a.b.bedpe".
    const QString stem = QFileInfo(qt(library::DEFAULT_SV_LIST_NAME)).completeBaseName();
    bedpe_export::save_bedpe(*view_, stem + ".bedpe", genome_scan_api::bedpe_text(calls_));
}
