/*
 * Turns edits of the query bar into changes of the shared ViewState and then asks the controller's
 * steps for a new plot. The chromosome, strand, SV and triangle handlers store the choice before
 * they look for an open file, so a choice made early is kept. Breakpoints and extension are not in
 * the state: they are read from their text fields whenever they are needed. Where a handler plots
 * and then reconstructs, the second step runs only if the plot reports Drawn.
 */
#include "cntlrs/svr_navigation.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <algorithm>
#include <cmath>
#include <vector>

#include "cntlrs/cntlr_context.h"
#include "cntlrs/display_control.h"
#include "cntlrs/number_text.h"
#include "cntlrs/region_input.h"
#include "models/svr_model.h"
#include "utilities/library/genome.h"
#include "utilities/library/settings.h"
#include "views/svr_view.h"

namespace {

// The extension that zooming starts from when the field is empty.
constexpr std::int64_t kZoomStart = 1000000;
constexpr std::int64_t kMinExtension = 1000;
constexpr std::int64_t kMaxExtension = 100000000;
constexpr int kMinDpi = 50;
constexpr int kMaxDpi = 300;
constexpr int kDpiStep = 25;

}  // namespace

SvrView& SvrNavigation::view() const { return _ctx.view_as<SvrView>(); }

void SvrNavigation::connect() {
    SvrView& v = view();
    _ctx.on(v.imp_sv_action, [this] { import_sv_list(); });
    _ctx.on(v.str1, [this] { set_str1(); });
    _ctx.on(v.str2, [this] { set_str2(); });
    // QComboBox::activated comes from the user's own choice and not from setCurrentIndex or
    // addItem, so filling the list does not load an SV.
    QObject::connect(v.sv_list_box, &QComboBox::activated, &v,
                     [this] { _ctx.guard([this] { get_sv_bp(); }); });
    // The signal comes once, at the end of a drag, so figure 2 is not rebuilt for the values in
    // between. Setting the slider from code does not emit it.
    QObject::connect(v.fig2_size_slider, &QSlider::sliderReleased, &v,
                     [this] { _ctx.guard([this] { set_fig2_size(); }); });
}

std::string SvrNavigation::breakpoint(int chr_num) const {
    // Not cut at the chromosome's end: a breakpoint past it is refused by the plot, with the reason.
    const std::optional<std::int64_t> value = read_bound((chr_num == 1 ? view().bp1 : view().bp2)->text());
    return value ? std::to_string(*value) : _ctx.steps._empty_bound();
}

std::optional<std::int64_t> SvrNavigation::extension() const {
    const QString text = view().ext->text();
    if (text.isEmpty()) return std::nullopt;
    const std::optional<std::int64_t> value = parse_whole_number(text.toStdString(), true);
    // Zero is refused like a negative number or unreadable text; only an empty field counts as no
    // extension.
    if (!value || *value <= 0) {
        throw InputError("\"" + text.toStdString() +
                         "\" is not an extension: type a positive whole number of base pairs.");
    }
    return value;
}

void SvrNavigation::_get_chr1(int index) { _choose_chr(_ctx.state.chr1, view().chr1_box->itemText(index)); }
void SvrNavigation::_get_chr2(int index) { _choose_chr(_ctx.state.chr2, view().chr2_box->itemText(index)); }

// `chosen` refers to chr1 or chr2 inside the shared state, so assigning to it is what stores the
// choice. Picking the name already stored returns before anything is cleared or drawn.
void SvrNavigation::_choose_chr(std::string& chosen, const QString& name) {
    if (name.toStdString() == chosen) return;
    chosen = name.toStdString();
    if (!_ctx.state.file_path) return _ctx._import_cooler_file();
    // Dropping the user's pick lets the resolution follow the new region again.
    _ctx.state.res_clicked = false;
    _ctx.model->clear();
    _ctx.steps._plot();
}

void SvrNavigation::set_str1() { set_strand(1); }
void SvrNavigation::set_str2() { set_strand(2); }

void SvrNavigation::set_strand(int which) {
    SvrView& v = view();
    // A checked button means the minus strand. The state and the label are updated even when no
    // file is open.
    const std::string strand = (which == 1 ? v.str1 : v.str2)->isChecked() ? "-" : "+";
    (which == 1 ? _ctx.state.str1 : _ctx.state.str2) = strand;
    (which == 1 ? v.strand1 : v.strand2)->setText(QString("Strand #%1:   ").arg(which) + qt(strand));
    if (!_ctx.state.file_path) return;
    // The stored reference map holds both orientations: only the model's record of the strand changes.
    SvrModel& model = _ctx.model_as<SvrModel>();
    which == 1 ? model.set_str1(strand) : model.set_str2(strand);
    // Remembered before plotting, so that the rebuild depends on what was on show before the
    // strand changed.
    const bool had_reconstruction = !model.heatmap2_is_empty();
    if (_ctx.steps._plot() != PlotOutcome::Drawn || !had_reconstruction) return;
    // The old reconstruction was made for the previous strand, so it is dropped before the new one
    // is built.
    model.clear_heatmap2();
    _ctx.steps._reconstruct();
}

void SvrNavigation::import_sv_list() {
    sv_list_file::ChromSizes sizes;
    const ViewState& s = _ctx.state;
    if (s.file_path) {
        sizes = s.file_chromosomes;
    } else {
        // Before a file is open the list is checked against the assembly.
        for (const std::string& chrom :
             library::get_chrom_list(s.genome, "sv").value_or(std::vector<std::string>{})) {
            // A chromosome without a known length is entered with length 0 rather than left out.
            sizes.emplace(chrom, library::get_chr_len(s.genome, chrom).value_or(0));
        }
    }
    svr_sv_list::import_sv_list(view(), sizes);
}

void SvrNavigation::get_sv_bp() {
    const std::string entry = view().sv_list_box->currentText().toStdString();
    // Choosing "None" leaves the fields, the state and the figures as they are.
    if (entry == "None") return;
    const std::optional<svr_sv_list::PickedSv> sv = svr_sv_list::parse_entry(entry);
    // Thrown before the state or a widget is touched, so a malformed entry leaves the current
    // query whole.
    if (!sv) throw InputError("This entry is not an SV: it needs six fields separated by commas.");
    ViewState& s = _ctx.state;
    s.chr1 = sv->chr1;
    s.chr2 = sv->chr2;
    s.str1 = sv->str1;
    s.str2 = sv->str2;
    // The fields must be filled before the plot below, because breakpoint() reads their text and
    // not the picked SV.
    svr_sv_list::show_sv(view(), *sv);
    picked_sv = sv;
    if (!s.file_path) return _ctx._import_cooler_file();
    s.res_clicked = false;
    _ctx.model->clear();
    _ctx.steps._plot();
}

// Takes the extension, or 1000000 when the field is empty, scales it by the chosen factor and
// writes it back for the plot to read. With a factor of 2, zooming in turns 1000000 into 500000,
// and 1500 would give 750 but is held at 1000. Text that is not a valid extension throws before
// anything changes.
void SvrNavigation::zoom(bool in) {
    const double e = static_cast<double>(extension().value_or(kZoomStart));
    const double f = _ctx._get_times(0);
    const auto next = static_cast<std::int64_t>(std::nearbyint(in ? e / f : e * f));
    // Each direction is held only at the end it moves towards: 1000 going in, 100000000 going out.
    const std::int64_t bounded = in ? std::max(kMinExtension, next) : std::min(kMaxExtension, next);
    view().ext->setText(QString::number(bounded));
    _ctx.state.res_clicked = false;
    // Unlike a strand or triangle change, a zoom reconstructs even if no reconstruction was on
    // show before.
    if (_ctx.steps._plot() == PlotOutcome::Drawn) _ctx.steps._reconstruct();
}

void SvrNavigation::_zoom_in() { zoom(true); }

void SvrNavigation::_zoom_out() { zoom(false); }

void SvrNavigation::_set_tri_mode() {
    _ctx.state.tri_mode = view().tri_mode->isChecked();
    // Asked before the model is cleared, so that the answer tells what was on show.
    const bool had_reconstruction = !_ctx.model->heatmap2_is_empty();
    _ctx.model->clear();
    if (!_ctx.state.file_path) return _ctx._import_cooler_file();
    if (_ctx.steps._plot() == PlotOutcome::Drawn && had_reconstruction) _ctx.steps._reconstruct();
}

void SvrNavigation::_key_event(QKeyEvent* event) {
    if (!_ctx.state.file_path) return;
    SvrView& v = view();
    switch (event->key()) {
        case Qt::Key_Equal:
        case Qt::Key_Minus: {
            const bool up = event->key() == Qt::Key_Equal;
            // Moves a size by 25 and holds it within 50 to 300: 290 goes up to 300, and 60 goes
            // down to 50.
            const auto resize = [up](int dpi) {
                return up ? std::min(dpi + kDpiStep, kMaxDpi) : std::max(dpi - kDpiStep, kMinDpi);
            };
            // The sliders are set first because set_fig2_size() reads its value from there. As
            // setValue does not emit sliderReleased, both size handlers are then called directly.
            v.fig1_size_slider->setValue(resize(_ctx.state.dpi1.value_or(library::DEFAULT_SVR_DPI)));
            v.fig2_size_slider->setValue(resize(_ctx.state.dpi2.value_or(library::DEFAULT_SVR_DPI)));
            _display._set_fig1_size();
            return set_fig2_size();
        }
        case Qt::Key_I:
            return _zoom_in();
        case Qt::Key_O:
            return _zoom_out();
        case Qt::Key_P:
            _ctx.steps._plot();
            return;
        case Qt::Key_R:
            return _ctx.steps._reconstruct();
        default:
            return;
    }
}

void SvrNavigation::set_fig2_size() {
    if (!_ctx.state.file_path) return;
    _ctx.state.dpi2 = view().fig2_size_slider->value();
    _ctx.model_as<SvrModel>().set_dpi2(_ctx.state.dpi2);
    // The new size is stored in any case, but figure 2 is rebuilt only if it holds a
    // reconstruction.
    if (!_ctx.model->heatmap2_is_empty()) _ctx.steps._reconstruct();
}
