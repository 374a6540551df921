#pragma once
// Runs the genome scan off the interface thread, with a progress window (chromosome pairs scanned out of
// all) whose Cancel stops the scan at its next check.
#include <functional>
#include <vector>

#include "cntlrs/background_runner.h"
#include "utilities/genome_scan_api.h"

class GenomeScanRunner : public BackgroundRunner {
    Q_OBJECT
  public:
    using Outcome = BackgroundOutcome<std::vector<genome_scan_api::ScanCall>>;

    // The progress window is a child of `parent`.
    explicit GenomeScanRunner(QWidget* parent);

    // `done` runs on the interface thread when the scan ends, however it ends.
    void start(const genome_scan_api::ScanRequest& request, std::function<void(const Outcome&)> done);
};
