#pragma once
// Runs the genome scan off the interface thread, with a progress window (chromosome pairs scanned out of
// all) whose Cancel stops the scan at its next check.
#include <QObject>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "utilities/genome_scan_api.h"

class QProgressDialog;
class QWidget;

class GenomeScanRunner : public QObject {
    Q_OBJECT
  public:
    struct Outcome {
        std::optional<std::vector<genome_scan_api::ScanCall>> calls;  // none after a failure or a cancel
        std::string error;
        bool cancelled = false;
        bool model_fault = false;  // no SV network fits the file
    };

    // The progress window is a child of `parent`.
    explicit GenomeScanRunner(QWidget* parent);
    ~GenomeScanRunner() override;

    // `done` runs on the interface thread when the scan ends, however it ends.
    void start(const genome_scan_api::ScanRequest& request, std::function<void(const Outcome&)> done);
    bool running() const { return running_; }
    QProgressDialog* progress() const { return progress_; }

  signals:
    // Emitted on the interface thread after `done` has run.
    void finished();

  private:
    QProgressDialog* progress_;
    std::shared_ptr<std::atomic<bool>> cancel_;
    bool running_ = false;
};
