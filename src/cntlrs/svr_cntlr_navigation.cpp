// The SV list, the add-gene list, zoom, the triangle view, saving, keys and the figure-2 size of the
// Reconstruction window: each ends in a redraw of the figures or in a dialog.
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tuple>

#include "cntlrs/region_input.h"
#include "cntlrs/svr_cntlr.h"
#include "cntlrs/svr_sv_list.h"
#include "models/svr_model.h"
#include "platform/annotation/gene_database.h"
#include "platform/plot/figure.h"
#include "utilities/library/canvas_files.h"
#include "utilities/library/genome.h"
#include "utilities/library/settings.h"
#include "views/svr_view.h"

namespace {

// The extension a zoom starts from when the field holds no usable one.
constexpr std::int64_t kZoomStart = 1000000;
constexpr std::int64_t kMinExtension = 1000;
constexpr std::int64_t kMaxExtension = 100000000;
constexpr int kMinDpi = 50;
constexpr int kMaxDpi = 300;
constexpr int kDpiStep = 25;

}  // namespace

void SvrCntlr::import_sv_list() {
    sv_list_file::ChromSizes sizes;
    if (file_path) {
        sizes = _file_chromosomes;
    } else {
        // Before a file is open the list is checked against the assembly.
        for (const std::string& chrom : library::get_chrom_list(genome, "sv").value_or(std::vector<std::string>{})) {
            // A chromosome without a known length is still entered, with length 0. An assembly
            // without a chromosome list leaves the table empty.
            sizes.emplace(chrom, library::get_chr_len(genome, chrom).value_or(0));
        }
    }
    svr_sv_list::import_sv_list(*view(), sizes);
}

void SvrCntlr::get_sv_bp() {
    const std::string entry = view()->sv_list_box->currentText().toStdString();
    if (entry == "None") return;
    const std::optional<svr_sv_list::PickedSv> sv = svr_sv_list::parse_entry(entry);
    // Thrown before any field or state changes, so a malformed entry leaves the current query as
    // it was.
    if (!sv) throw InputError("This entry is not an SV: it needs six fields separated by commas.");
    _chr1 = sv->chr1;
    _chr2 = sv->chr2;
    _str1 = sv->str1;
    _str2 = sv->str2;
    svr_sv_list::show_sv(*view(), *sv);
    _picked_sv = sv;
    // The SV is already in the fields and the state at this point, so choosing it before opening a
    // file does not lose it.
    if (!file_path) return _import_cooler_file();
    // The new SV may span a very different range, so a resolution chosen for the previous one no
    // longer binds.
    _res_clicked = false;
    _model->clear();
    _plot();
}

std::vector<std::string> SvrCntlr::_get_gene_list() {
    const int k = std::max(view()->add_gene_bp->currentIndex(), 0);
    const std::string bp1 = breakpoint(1), bp2 = breakpoint(2);
    const std::optional<std::int64_t> ext = extension();
    if (bp1 == "0" || bp2 == "0" || !ext) return _unchosen_genes();
    const std::int64_t bp = std::stoll(k == 0 ? bp1 : bp2);
    const std::int64_t length = k == 0 ? len1() : len2();
    // The window is cut at both chromosome ends: a breakpoint at 300,000 with an extension of
    // 1,000,000 searches from 0 to 1,300,000.
    return get_sorted_gene_list(
        _unchosen_genes_at(k == 0 ? _chr1 : _chr2, std::max<std::int64_t>(bp - *ext, 0), std::min(bp + *ext, length)),
        bp, k);
}

std::vector<std::string> SvrCntlr::get_sorted_gene_list(const std::vector<std::string>& names,
                                                        std::int64_t breakpoint, int k) const {
    const std::string& strand = k == 0 ? _str1 : _str2;
    std::vector<std::pair<std::int64_t, std::string>> kept;
    for (const std::string& name : names) {
        std::vector<annotation::GeneRecord> records;
        try {
            records = _model->get_gene_database()->genes_by_name(name);
        } catch (const annotation::UnknownGene&) {
            // A name the database does not know is dropped from the list; the remaining names are
            // still sorted.
            continue;
        }
        if (records.empty()) continue;
        const std::int64_t s = records.front().start, e = records.front().end;
        // Both ends count as inside, so a gene that starts exactly at the breakpoint is cut by it
        // and gets distance 0, ahead of the uncut ones.
        if (s <= breakpoint && breakpoint <= e) {
            kept.emplace_back(0, name);
        } else if ((strand == "+" && e < breakpoint) || (strand == "-" && s > breakpoint)) {
            kept.emplace_back(std::abs(s - breakpoint), name);
        }
    }
    std::sort(kept.begin(), kept.end());
    std::vector<std::string> sorted;
    // Only the names are returned; the distances serve the sort alone.
    for (auto& [distance, name] : kept) sorted.push_back(std::move(name));
    return sorted;
}

void SvrCntlr::zoom(bool in) {
    const double e = static_cast<double>(extension().value_or(kZoomStart));
    const double f = _get_times(0);
    // Rounds to a whole number, with ties to even in the default rounding mode: 2,001 halved is
    // 1000.5 and becomes 1,000.
    const auto next = static_cast<std::int64_t>(std::nearbyint(in ? e / f : e * f));
    // Only the limit in the direction of the zoom applies. With a factor of 2, zooming in from
    // 1,500 gives 750, raised to 1,000, and zooming out from 60,000,000 stops at 100,000,000. A
    // typed 300,000,000 zooms in to 150,000,000, still above the upper limit.
    const std::int64_t bounded = in ? std::max(kMinExtension, next) : std::min(kMaxExtension, next);
    view()->ext->setText(QString::number(bounded));
    _res_clicked = false;
    // Figure 2 is rebuilt from what _plot leaves in the model, so it is skipped unless _plot
    // returns 0.
    if (_plot() == 0) _reconstruct();
}

void SvrCntlr::_zoom_in() { zoom(true); }

void SvrCntlr::_zoom_out() { zoom(false); }

void SvrCntlr::_set_tri_mode() {
    _tri_mode = view()->tri_mode->isChecked();
    // Has to be read before clear() drops the maps, or figure 2 would not come back after the
    // switch.
    const bool had_reconstruction = !_model->heatmap2_is_empty();
    _model->clear();
    if (!file_path) return _import_cooler_file();
    if (_plot() == 0 && had_reconstruction) _reconstruct();
}

void SvrCntlr::_save_fig() {
    const QString path = _view->save_file();
    if (!path.contains('/')) return;
    const int cut = static_cast<int>(path.lastIndexOf('/')) + 1;
    const QString directory = path.left(cut), name = path.mid(cut);
    try {
        // Figure 1 stays written when figure 2 fails, as it does before any reconstruction.
        for (const auto& [figure, prefix] : {std::pair{_model->get_figure1(), "original_"},
                                             std::pair{_model->get_figure2(), "reconstruct_"}}) {
            if (!figure) throw std::runtime_error("No figure is drawn.");
            figure->save(directory + prefix + name);
        }
    } catch (const std::exception&) {
        _view->refresh_message_box("Warning!", "Illegal file name, please try again!", "Warning");
    }
}

void SvrCntlr::_key_event(QKeyEvent* event) {
    if (!file_path) return;
    SvrView* v = view();
    switch (event->key()) {
        case Qt::Key_Equal:
        case Qt::Key_Minus: {
            const bool up = event->key() == Qt::Key_Equal;
            // Steps by 25 and stops at the limits: 290 grows to 300, and 60 shrinks to 50. The two
            // figures step separately, each from its own size or the default.
            const auto resize = [up](int dpi) { return up ? std::min(dpi + kDpiStep, kMaxDpi) : std::max(dpi - kDpiStep, kMinDpi); };
            v->fig1_size_slider->setValue(resize(_dpi1.value_or(library::DEFAULT_SVR_DPI)));
            // Both sliders are moved before the size handlers run, because set_fig2_size takes its
            // value from the slider.
            v->fig2_size_slider->setValue(resize(_dpi2.value_or(library::DEFAULT_SVR_DPI)));
            _set_fig1_size();
            return set_fig2_size();
        }
        case Qt::Key_I:
            return _zoom_in();
        case Qt::Key_O:
            return _zoom_out();
        case Qt::Key_P:
            _plot();
            return;
        case Qt::Key_R:
            // Builds figure 2 from the last drawing; edited fields count only after a new plot.
            return _reconstruct();
        default:
            return;
    }
}

void SvrCntlr::set_fig2_size() {
    if (!file_path) return;
    _dpi2 = view()->fig2_size_slider->value();
    // Passed to the model even without a figure 2, so that the size is already in place for the
    // first reconstruction.
    _model->set_dpi2(_dpi2);
    if (!_model->heatmap2_is_empty()) _reconstruct();
}
