// The genome scan of the Discovery window: starting it from the Functions menu, showing a call of its list
// on the map, and handing the list to Reconstruction.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "cntlrs/genome_scan.h"
#include "cntlrs/svd_cntlr.h"
#include "models/svd_model.h"
#include "utilities/library/settings.h"
#include "views/genome_scan_window.h"
#include "views/svd_view.h"

namespace {

// The junction is shown with this much of each chromosome on either side.
constexpr std::int64_t kScanViewHalfWidth = 1'000'000;
// The scan calls at these resolutions where the file offers them.
constexpr std::int64_t kScanResolutions[] = {50000, 10000};

}  // namespace

void SvdCntlr::wire_genome_scan() {
    SvdView* v = view();
    _genome_scan = new GenomeScan(v);
    _ctx.on(v->scan_action, [this] { scan_genome(); });
    _ctx.on(v->export_sv_action, [this] { _genome_scan->export_bedpe(); });
    QObject::connect(v->scan_window, &GenomeScanWindow::show_requested, v,
                     [this](int call) { _ctx.guard([this, call] { show_scan_call(call); }); });
}

std::vector<std::string> SvdCntlr::scan_entries() const { return _genome_scan->entries(); }

void SvdCntlr::scan_genome() {
    if (_genome_scan->running()) return;
    genome_scan_api::ScanRequest request;
    request.file = _ctx.open_file();
    const std::vector<std::string>& offered = _ctx.state.resolutions;
    request.resolutions.clear();
    for (std::int64_t res : kScanResolutions) {
        if (std::find(offered.begin(), offered.end(), std::to_string(res)) != offered.end()) {
            request.resolutions.push_back(res);
        }
    }
    // A file without them is scanned at its finest resolution.
    if (request.resolutions.empty()) request.resolutions.push_back(std::stoll(offered.front()));
    request.balance = library::window_text(_ctx.model->balance());
    _genome_scan->start(request, library::HOME_DIR() + "/" + view()->sv_output_name->text().toStdString());
}

void SvdCntlr::show_scan_call(int call) {
    const genome_scan_api::ScanCall* sv = _genome_scan->call(call);
    if (sv == nullptr) return;
    SvdView* v = view();
    ViewState& s = _ctx.state;
    const int row = v->chr1_box->findText(QString::fromStdString(sv->record.chr1));
    const int column = v->chr2_box->findText(QString::fromStdString(sv->record.chr2));
    if (row <= 0 || column <= 0) {
        throw InputError("The map does not show " + sv->record.chr1 + " and " + sv->record.chr2 + ".");
    }
    if (s.tri_mode) {
        v->tri_mode->setChecked(false);
        s.tri_mode = false;
        _navigation.disable_tri_mode(true);
        s.dpi1 = std::max(*s.dpi1, library::DEFAULT_STD_DPI);
    }
    v->chr1_box->setCurrentIndex(row);
    _get_chr1(row);
    v->chr2_box->setCurrentIndex(column);
    _get_chr2(column);
    const auto centre_on = [sv](std::int64_t position, std::int64_t length, QLineEdit* start,
                                QLineEdit* end) {
        const std::int64_t centre = position + sv->resolution / 2;
        start->setText(QString::number(std::max<std::int64_t>(centre - kScanViewHalfWidth, 0)));
        end->setText(QString::number(std::min(centre + kScanViewHalfWidth, length)));
    };
    centre_on(sv->record.pos1, _ctx.chr_len(s.chr1), v->loci11, v->loci12);
    centre_on(sv->record.pos2, _ctx.chr_len(s.chr2), v->loci21, v->loci22);
    // At the resolution the call was made at: the automatic choice steps one resolution at a time from the
    // one shown, which from the whole genome leaves a 2-Mb view a few pixels wide.
    _navigation.plot_region_at(sv->resolution);
}
