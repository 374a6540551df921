#include "cntlrs/svr_cntlr.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>
#include <variant>

#include "cntlrs/number_text.h"
#include "cntlrs/region_input.h"
#include "cntlrs/svr_call_loop.h"
#include "models/svr_model.h"
#include "platform/plot/figure_canvas.h"
#include "platform/widgets/range_slider.h"
#include "utilities/library/canvas_files.h"
#include "utilities/library/opened_file.h"
#include "utilities/library/genome.h"
#include "utilities/library/resolution.h"
#include "utilities/library/settings.h"
#include "utilities/svr_canvas.h"
#include "views/svr_view.h"

namespace {

constexpr std::int64_t kStartRes = 100000;

QString qt(const std::string& text) { return QString::fromStdString(text); }

// A read-out of megabases: two decimals, at least one shown.
QString megabases(std::int64_t bp) { return decimal_text(round_to(static_cast<double>(bp) / 1e6, 2)); }

// The length of a chromosome in the open file; nothing when the file lacks it.
// The interaction-factor menu entries with the factor each stands for.
std::array<std::pair<QAction*, double>, 7> interaction_actions(const SvrView& v) {
    return {{{v.inter_cl_fct1_action, 1},
             {v.inter_cl_fct2_action, 1.5},
             {v.inter_cl_fct3_action, 2},
             {v.inter_cl_fct4_action, 2.5},
             {v.inter_cl_fct5_action, 3},
             {v.inter_cl_fct6_action, 3.5},
             {v.inter_cl_fct7_action, 4}}};
}

}  // namespace

SvrCntlr::SvrCntlr() : _canvas(std::make_unique<SvrCanvas>()) {
    _chr1 = _chr2 = "chr1";
    _res = kStartRes;
    _dpi1 = _dpi2 = library::DEFAULT_SVR_DPI;
}

SvrCntlr::~SvrCntlr() = default;

SvrView* SvrCntlr::view() const { return static_cast<SvrView*>(_view); }
SvrModel* SvrCntlr::model() const { return static_cast<SvrModel*>(_model); }
std::int64_t SvrCntlr::len1() const { return _chr_len(_chr1); }
std::int64_t SvrCntlr::len2() const { return _chr_len(_chr2); }

void SvrCntlr::set_view(AbsView* base_view) {
    AbsCntlr::set_view(base_view);
    SvrView* v = view();
    _on(v->imp_sv_action, [this] { import_sv_list(); });
    _on(v->call_lp_action, [this] { open_cp_window(); });
    _on(v->str1, [this] { set_str1(); });
    _on(v->str2, [this] { set_str2(); });
    _on(v->reconst, [this] { reconstruct_as_typed(); });
    _on(v->refresh, [this] { _plot(); });
    _on(v->clear_gene, [this] { _clear_gene(); });
    _on(v->cl_cncl_button, [this] { close_cp_window(); });
    _on(v->cl_sub_button, [this] { call_loop(); });
    for (const auto& [action, factor] : interaction_actions(*v)) {
        _on(action, [this, factor = factor] { set_inter_color_scale(factor); });
    }
    QObject::connect(v->sv_list_box, &QComboBox::activated, v, [this] { _guard([this] { get_sv_bp(); }); });
    QObject::connect(v->add_gene_bp, &QComboBox::activated, v,
                     [this] { _guard([this] { _refresh_add_gene_list(); }); });
    QObject::connect(v->fig2_size_slider, &QSlider::sliderReleased, v,
                     [this] { _guard([this] { set_fig2_size(); }); });
}

void SvrCntlr::_set_button(bool status) {
    SvrView* v = view();
    for (QAction* action : {v->imp_bw_action, v->imp_lp_action, v->save_action, v->ref_action}) {
        action->setEnabled(status);
    }
    for (QWidget* widget : std::initializer_list<QWidget*>{v->reconst, v->refresh, v->zoom_in, v->zoom_out,
                                                           v->zoom_times, v->add_track}) {
        widget->setEnabled(status);
    }
}

void SvrCntlr::_file_opened() {
    _set_button(true);
    // The picked SV was called on the previous map.
    _picked_sv.reset();
    // An SV on chromosomes the new file lacks cannot be drawn from it: show its whole genome instead, with
    // its first chromosome in both boxes.
    if (!_fill_chrom_boxes(false)) {
        view()->bp1->clear();
        view()->bp2->clear();
        _chr1 = _chr2 = view()->chr1_box->itemText(0).toStdString();
        view()->chr2_box->setCurrentIndex(0);
        view()->chr1_box->setCurrentIndex(0);
    }
}

void SvrCntlr::_reset_mode_state() {
    SvrView* v = view();
    _chr1 = _chr2 = "chr1";
    _str1 = _str2 = "+";
    _res = kStartRes;
    _dpi1 = _dpi2 = library::DEFAULT_SVR_DPI;
    v->ref_action->setEnabled(false);
    v->sv_type->setText("SV Type:");
    _picked_sv.reset();
    v->strand1->setText("Strand #1:   +");
    v->strand2->setText("Strand #2:   +");
}

std::string SvrCntlr::breakpoint(int chr_num) const {
    // Not cut at the chromosome's end: a breakpoint past it is refused by the plot, with the reason.
    const std::optional<std::int64_t> value = read_bound((chr_num == 1 ? view()->bp1 : view()->bp2)->text());
    return value ? std::to_string(*value) : _empty_bound();
}

std::optional<std::int64_t> SvrCntlr::extension() const {
    const QString text = view()->ext->text();
    if (text.isEmpty()) return std::nullopt;
    const std::optional<std::int64_t> value = parse_whole_number(text.toStdString(), true);
    if (!value || *value <= 0) {
        throw InputError("\"" + text.toStdString() + "\" is not an extension: type a positive whole number of base pairs.");
    }
    return value;
}

int SvrCntlr::_plot() { return _plot_guarded([this] { return plot_state(); }, "Plotting heatmap error!"); }

int SvrCntlr::plot_state() {
    SvrView* v = view();
    // Every field is read and checked before anything changes, so that a refused one leaves all as it was.
    const std::string bp1 = breakpoint(1), bp2 = breakpoint(2);
    const std::int64_t ext = extension().value_or(library::DEFAULT_SV_RANGE);
    const bool whole = bp1 == "0" || bp2 == "0";
    const std::int64_t pos1 = std::stoll(bp1), pos2 = std::stoll(bp2);
    if (!whole && _chr1 == _chr2 && pos1 > pos2) {
        throw InputError("Breakpoint #1 (" + bp1 + ") lies after breakpoint #2 (" + bp2 + ") on " + _chr1 + ".");
    }
    if (!whole) {
        // The assembly's table allows positions the file may not hold (a map of shorter chromosomes).
        for (const auto& [chrom, position] : {std::pair{_chr1, pos1}, std::pair{_chr2, pos2}}) {
            const auto length = _file_chromosomes.find(chrom);
            if (length == _file_chromosomes.end()) throw InputError("The file has no " + chrom + ".");
            if (position > length->second) {
                throw InputError("The breakpoint " + std::to_string(position) + " lies beyond the end of " + chrom +
                                 " (" + std::to_string(length->second) + " bp) in the file.");
            }
        }
    }
    v->ext->setText(QString::number(ext));

    std::int64_t range1 = len1(), range2 = len2();
    if (!whole) range1 = range2 = _chr1 == _chr2 ? (pos2 + ext) - (pos1 - ext) : 2 * ext;
    const std::int64_t widest = std::max(range1, range2);
    if (_res_clicked) {
        if (_too_fine(widest, _res) && !_still_wanted_at_fine_resolution()) return 0;
    } else {
        _auto_res(range1, range2);
    }

    if (_chr_y_missing("chr1")) return 0;

    std::tie(_le_col_sc, _ri_col_sc) = v->col_slider->value();
    if (!_model->heatmap1_is_empty()) {
        const SvrModel* m = model();
        const std::optional<std::int64_t> held_ext = parse_whole_number(m->get_ext(), false);
        const bool moved = m->get_bp1() != bp1 || m->get_bp2() != bp2 || held_ext != ext;
        const bool turned = m->get_str1() != _str1 || m->get_str2() != _str2;
        if (moved || turned || m->get_res() != _res) _model->clear();
    }
    _model->set_dpi1(_dpi1);
    v->fig1_size_slider->setValue(*_dpi1);
    if (_model->heatmap1_is_empty()) {
        _show_in_area(_view->fig2_canvas, v->get_no_figure(), 0, 0);
        v->call_lp_action->setEnabled(false);
    }
    _show_whole_genome = whole;
    if (whole) {
        _res = _whole_genome_res();
        v->res_box->setCurrentText(qt(library::get_res_name(_res)));
    }

    const SvrPlotRequest request{library::OpenedFile(open_file()).at(std::to_string(_res)),
                                 SvQuery{{_chr1, _chr2}, {pos1, pos2}, {_str1, _str2}, ext},
                                 {_le_col_sc, _ri_col_sc, static_cast<int>(_max_col_sc)},
                                 {_view->bins_slider->value(), v->tri_mode->isChecked(), _show_gene_name,
                                  _show_track_label, _percents()}};
    const PlotResult result = _canvas->plot(*model(), request);
    if (!result.drawn()) {
        _view->refresh_message_box("Warning!", qt(result.reason()), "Warning");
        return result.missing() == library::Balance::Ice ? -1 : -2;
    }
    show_figure(result.figure(), 1);
    _set_col_scale();
    show_info_texts(pos1, pos2, ext);
    show_sv_type(bp1, bp2);
    _set_col_label();
    _tell_skipped(_canvas->skipped());
    return 0;
}

void SvrCntlr::show_figure(std::shared_ptr<plot::Figure> drawn, int number) {
    auto figure = std::make_unique<plot::FigureCanvas>(std::move(drawn));
    plot::FigureCanvas* canvas = figure.get();
    QScrollArea* area = number == 1 ? _view->fig1_canvas : _view->fig2_canvas;
    // A figure on its way out (its replacement drawn by an earlier event) reports nothing more.
    const auto handle = [this, canvas, area](void (SvrCntlr::*handler)(const plot::MouseEvent&)) {
        return [this, canvas, area, handler](const plot::MouseEvent& event) {
            if (area->widget() == canvas) _guard([&] { (this->*handler)(event); });
        };
    };
    QObject::connect(canvas, &plot::FigureCanvas::pressed, _view,
                     handle(number == 1 ? &SvrCntlr::_on_press1 : &SvrCntlr::_on_press2));
    QObject::connect(canvas, &plot::FigureCanvas::moved, _view,
                     handle(number == 1 ? &SvrCntlr::_on_move1 : &SvrCntlr::_on_move2));
    _show_in_area(area, figure.release(), 130, 50);
}

void SvrCntlr::show_info_texts(std::int64_t bp1, std::int64_t bp2, std::int64_t ext) {
    SvrView* v = view();
    const QString name = qt(open_file()).section('/', -1);
    v->file_name->setText(name.size() >= 25 ? name.left(25) + "\n" + name.mid(25) : name);
    v->depth->setText("Seq Depth: " + megabases(_model->get_depth()) + "M");
    v->chrom->setText(qt("Chrom: " + _chr1 + " vs " + _chr2));
    const auto loci = [ext](std::int64_t bp, std::int64_t length) {
        return megabases(std::max<std::int64_t>(bp - ext, 0)) + " ~ " + megabases(std::min(bp + ext, length));
    };
    v->location1->setText("Loci  #1: " + loci(bp1, len1()));
    v->location2->setText("Loci  #2: " + loci(bp2, len2()));
    v->resolution->setText(qt("Resolution: " + library::get_res_name(_res)));
}

void SvrCntlr::reconstruct_as_typed() {
    const SvrModel* m = model();
    const std::optional<std::int64_t> ext = extension();
    const bool as_drawn = !_model->heatmap1_is_empty() && m->get_chr1() == _chr1 && m->get_chr2() == _chr2 &&
                          m->get_bp1() == breakpoint(1) && m->get_bp2() == breakpoint(2) &&
                          (!ext || m->get_ext() == std::to_string(*ext)) && m->get_str1() == _str1 &&
                          m->get_str2() == _str2;
    // Drawn again only when edited: every drawing may move the automatic resolution a step.
    if (!as_drawn && _plot() != 0) return;
    _reconstruct();
}

void SvrCntlr::show_sv_type(const std::string& bp1, const std::string& bp2) {
    const bool still_picked = _picked_sv && std::tie(_picked_sv->chr1, _picked_sv->bp1, _picked_sv->str1,
                                                     _picked_sv->chr2, _picked_sv->bp2, _picked_sv->str2) ==
                                                std::tie(_chr1, bp1, _str1, _chr2, bp2, _str2);
    if (!still_picked) _picked_sv.reset();
    view()->sv_type->setText(still_picked ? qt("SV Type: " + _picked_sv->sv_type) : QString("SV Type:"));
}

void SvrCntlr::_reconstruct() {
    try {
        const SvrModel* m = model();
        const std::int64_t ext = std::stoll(m->get_ext()), bp1 = std::stoll(m->get_bp1()),
                           bp2 = std::stoll(m->get_bp2());
        if (bp1 - ext < 0 || bp1 + ext > len1() || bp2 - ext < 0 || bp2 + ext > len2()) {
            if (_view->refresh_message_box("Wait!", "Extend length is too big! Are you sure still use it?",
                                           "Confirm") == 0) {
                return;
            }
        }
        if (_model->heatmap1_is_empty() || _show_whole_genome) throw std::runtime_error("No breakpoints are drawn.");
        show_figure(_canvas->reconstruct(*model(), _le_col_sc, _ri_col_sc, _view->bins_slider->value(), inter_cl_scale),
                    2);
        view()->call_lp_action->setEnabled(true);
        _view->remove_lp_action->setEnabled(true);
        _tell_skipped(_canvas->skipped());
    } catch (const std::exception&) {
        _view->refresh_message_box("Error!", "Reconstruct heatmap error!", "Warning");
    }
}

void SvrCntlr::set_str1() { set_strand(1); }
void SvrCntlr::set_str2() { set_strand(2); }

void SvrCntlr::set_strand(int which) {
    SvrView* v = view();
    const std::string strand = (which == 1 ? v->str1 : v->str2)->isChecked() ? "-" : "+";
    (which == 1 ? _str1 : _str2) = strand;
    (which == 1 ? v->strand1 : v->strand2)->setText(QString("Strand #%1:   ").arg(which) + qt(strand));
    if (!file_path) return;
    // The stored reference map holds both orientations: only the model's record of the strand changes.
    which == 1 ? model()->set_str1(strand) : model()->set_str2(strand);
    const bool had_reconstruction = !_model->heatmap2_is_empty();
    if (_plot() != 0 || !had_reconstruction) return;
    _model->clear_heatmap2();
    _reconstruct();
}

void SvrCntlr::_get_chr1(int index) { _choose_chr(_chr1, view()->chr1_box->itemText(index)); }
void SvrCntlr::_get_chr2(int index) { _choose_chr(_chr2, view()->chr2_box->itemText(index)); }

void SvrCntlr::_choose_chr(std::string& chosen, const QString& name) {
    if (name.toStdString() == chosen) return;
    chosen = name.toStdString();
    if (!file_path) return _import_cooler_file();
    _res_clicked = false;
    _model->clear();
    _plot();
}

void SvrCntlr::set_inter_color_scale(double factor) {
    SvrView* v = view();
    for (const auto& [action, value] : interaction_actions(*v)) {
        const QString text = "Color Scale x " + QString::number(value);
        action->setText(value == factor ? text + " ✓" : text);
    }
    inter_cl_scale = factor;
    if (_model->heatmap2_is_empty()) return;
    _model->clear_heatmap2();
    _reconstruct();
}

void SvrCntlr::open_cp_window() { view()->cl_window->show(); }

void SvrCntlr::close_cp_window() { view()->cl_window->close(); }

void SvrCntlr::call_loop() {
    svr_call_loop::call_loop(*view(), *model(), *_canvas, [this] { _reconstruct(); });
}
