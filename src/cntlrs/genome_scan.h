#pragma once
// Discovery's genome scan: runs it in the background, appends its calls to the SV list file, shows them in
// the scan window and saves them as BEDPE. Belongs to the Discovery window.
#include <QObject>
#include <string>
#include <vector>

#include "utilities/genome_scan_api.h"

class GenomeScanRunner;
class SvdView;

class GenomeScan : public QObject {
  public:
    explicit GenomeScan(SvdView* view);

    // Starts a scan unless one runs. When it ends, its calls replace the window's, are appended to the SV
    // list `list_path` and the window opens; a failure is reported in the Discovery window.
    void start(const genome_scan_api::ScanRequest& request, const std::string& list_path);
    bool running() const;
    GenomeScanRunner* runner() const { return runner_; }

    // The call at a place of the list, nullptr outside it.
    const genome_scan_api::ScanCall* call(int index) const;
    // The calls as SV list box entries ("chr1,chr2,+-,1000000,2000000,translocation").
    std::vector<std::string> entries() const;
    // File > "Export SV List as BEDPE".
    void export_bedpe();

  private:
    void show_calls(const genome_scan_api::ScanRequest& request, const std::string& list_path);

    SvdView* view_;
    GenomeScanRunner* runner_;
    std::vector<genome_scan_api::ScanCall> calls_;
};
