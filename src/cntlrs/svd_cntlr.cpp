/*
 * Drives the window that draws one contact map, of a chromosome pair or of the whole genome. Each
 * redraw goes through _plot to plot_state, which reads the region fields, settles the resolution,
 * drops a model that holds another region, has the canvas build the figure and then updates the
 * labels. The shared view state carries chromosomes, resolution, triangle mode and colour limits
 * between these steps and the collaborators, with chr1 equal to "ALL" meaning the whole genome.
 * The order counts: the file and bounds passed to the canvas depend on what the earlier steps left
 * in the state.
 */
#include "cntlrs/svd_cntlr.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QStandardItemModel>
#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

#include "cntlrs/number_text.h"
#include "cntlrs/region_input.h"
#include "models/svd_model.h"
#include "platform/plot/figure.h"
#include "platform/widgets/range_slider.h"
#include "utilities/library/canvas_files.h"
#include "utilities/library/genome.h"
#include "utilities/library/resolution.h"
#include "utilities/library/settings.h"
#include "utilities/svd_canvas.h"
#include "views/heat_map_canvas.h"
#include "views/svd_view.h"

namespace {

constexpr std::int64_t kWholeGenomeRes = 1000000;

// Shows the wait cursor while a first whole-genome map is assembled.
class BusyCursor {
  public:
    explicit BusyCursor(bool on) : on_(on) {
        if (on_) QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~BusyCursor() {
        if (on_) QApplication::restoreOverrideCursor();
    }
    // A copy would restore the override cursor a second time, and Qt keeps those cursors on a
    // stack.
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

  private:
    bool on_;
};

}  // namespace

SvdCntlr::SvdCntlr()
    : _canvas(std::make_unique<SvdCanvas>()), _pointer(_ctx, *_canvas, _navigation, _zoom, _genes) {
    // plot_state dereferences this optional, so it needs a value before the first drawing.
    _state.dpi1 = library::DEFAULT_STD_DPI;
}

SvdCntlr::~SvdCntlr() = default;

// The cast is unchecked: the context must hold an SvdView, and for model() an SvdModel.
SvdView* SvdCntlr::view() const { return static_cast<SvdView*>(_ctx.view); }
SvdModel* SvdCntlr::model() const { return static_cast<SvdModel*>(_ctx.model); }

void SvdCntlr::set_view(AbsView* base_view) {
    // The base class goes first, since view() in the next line reads the window from the context.
    AbsCntlr::set_view(base_view);
    _ctx.on(view()->clear_action, [this] { _clear_loci(); });
    _navigation.connect();
    _zoom.connect();
    _pointer.connect();
    _sv_call.connect();
    wire_genome_scan();
}

void SvdCntlr::_set_button(bool status) {
    SvdView* v = view();
    for (QWidget* widget : std::initializer_list<QWidget*>{
             v->tri_mode, v->zoom_in, v->zoom_out, v->move_up, v->move_down, v->move_left, v->move_right,
             v->zoom_times, v->move_times, v->loci11, v->loci12, v->loci21, v->loci22, v->add_track}) {
        widget->setEnabled(status);
    }
}

// Also forgets that the user chose the resolution, so the next drawing may pick one automatically.
void SvdCntlr::_clear_loci() {
    for (QLineEdit* field : {view()->loci11, view()->loci12, view()->loci21, view()->loci22}) field->clear();
    _state.res_clicked = false;
}

void SvdCntlr::_fill_gene_box(bool colour_oncogenes) {
    QComboBox* box = view()->gene_box;
    box->clear();
    box->addItem("None");
    auto* items = qobject_cast<QStandardItemModel*>(box->model());
    const std::set<std::string>& onco = library::ONCO_GENE_LIST();
    for (const std::string& gene : library::GENE_LIST) {
        if (colour_oncogenes && onco.count(gene)) {
            // addItem takes no ready-made item, so a coloured gene is appended straight to the
            // box's model, keeping its place in the list order.
            items->appendRow(view()->set_item_color(qt(gene), "#ff3333"));
        } else {
            box->addItem(qt(gene));
        }
    }
}

// Puts the state and the controls back to the whole-genome view together; if only one side were
// reset, the next drawing would mix old and new settings. It does not draw anything itself.
void SvdCntlr::_reset_mode_state() {
    SvdView* v = view();
    _state.chr1 = _state.chr2 = "ALL";
    _state.res = kWholeGenomeRes;
    _state.dpi1 = library::DEFAULT_STD_DPI;
    _state.gene_name.clear();
    _clear_loci();
    v->tri_mode->setEnabled(false);
    v->chr2_box->setEnabled(true);
    // Entry 0 is the "None" that _fill_gene_box puts first.
    v->gene_box->setCurrentIndex(0);
    v->coord_x->setText("Chr #1: ");
    v->coord_y->setText("Chr #2: ");
}

void SvdCntlr::_file_opened() {
    SvdView* v = view();
    // A chromosome the new file lacks cannot be shown from it: its whole genome instead.
    if (!_files._fill_chrom_boxes(true)) _navigation.go_whole_genome();
    // go_whole_genome may just have run, so the chromosome is tested only after the boxes are
    // filled.
    if (_state.chr1 == "ALL") {
        _set_button(false);
    } else {
        // This enables tri_mode as well, which is why two different chromosomes have to switch it
        // off again below.
        _set_button(true);
        if (_state.chr1 != _state.chr2) {
            v->tri_mode->setEnabled(false);
        } else if (_state.tri_mode) {
            v->tri_mode->setEnabled(true);
            v->tri_mode->setChecked(true);
            _navigation.disable_tri_mode(false);
            // Triangle mode starts from the first entry in the box. Setting the index emits no
            // activated signal, so _set_res does not run and the state is updated by hand in the
            // next line.
            v->res_box->setCurrentIndex(0);
            _state.res = library::get_res_num(v->res_box->currentText().toStdString());
        }
    }
    v->call_sv_action->setEnabled(true);
    v->scan_action->setEnabled(true);
}

PlotOutcome SvdCntlr::_plot() {
    return _ctx.plot_guarded([this] { return plot_state(); }, "Plotting heatmap wrong!");
}

// Checks the typed bounds first, then turns them into the four texts the model uses, where "all"
// stands for an open bound. Throws InputError on a bad field, before anything has been changed.
SvdCntlr::Region SvdCntlr::read_region() const {
    const SvdView* v = view();
    const std::int64_t l1 = _ctx.chr_len(_state.chr1), l2 = _ctx.chr_len(_state.chr2);
    if (_state.chr1 != "ALL") {
        check_region(read_bound(v->loci11->text()), read_bound(v->loci12->text()), l1, _state.chr1);
        // In triangle mode the second pair of fields is not checked, because both axes show the
        // first region.
        if (!_state.tri_mode) {
            check_region(read_bound(v->loci21->text()), read_bound(v->loci22->text()), l2, _state.chr2);
        }
    }
    std::array<std::string, 4> bins = {
        _ctx._filter_bin(v->loci11->text(), 1), _ctx._filter_bin(v->loci12->text(), 1),
        _ctx._filter_bin(v->loci21->text(), 2), _ctx._filter_bin(v->loci22->text(), 2)};
    // Makes an axis either fully open or fully numeric: an open start with end 5000000 becomes "0"
    // and "5000000", and start 5000000 with an open end gets the chromosome's length as its end.
    const auto close_axis = [](std::string& start, std::string& end, std::int64_t length) {
        if (start == "all" && end != "all") start = "0";
        if (end == "all" && start != "all") end = std::to_string(length);
    };
    close_axis(bins[0], bins[1], l1);
    close_axis(bins[2], bins[3], l2);
    const auto span = [](const std::string& start, const std::string& end, std::int64_t length) {
        // After close_axis the bounds are both "all" or both numbers, so stoll never meets "all".
        return start == "all" && end == "all" ? length : std::stoll(end) - std::stoll(start);
    };
    const std::int64_t range1 = span(bins[0], bins[1], l1);
    return {bins, range1, _state.tri_mode ? range1 : span(bins[2], bins[3], l2)};
}

// Returns false only when the user declines. A resolution the user picked is questioned but never
// altered here, while one they did not pick is adjusted without asking.
bool SvdCntlr::choose_resolution(const Region& region) {
    const bool whole = _state.chr1 == "ALL";
    const std::int64_t widest = std::max(region.range1, region.range2);
    const bool too_fine = _state.res_clicked && (whole ? _state.res < kWholeGenomeRes
                                                       : ResolutionControl::_too_fine(widest, _state.res));
    // Returning at once keeps a confirmed pick: on the whole genome, the branch below would
    // otherwise replace it with the coarser default.
    if (too_fine) return _resolution._still_wanted_at_fine_resolution();
    if (whole) {
        if (_state.res < kWholeGenomeRes) {
            _state.res = _resolution._whole_genome_res();
            view()->res_box->setCurrentText(qt(library::get_res_name(_state.res)));
        }
    } else if (!_state.res_clicked) {
        _resolution._auto_res(region.range1, region.range2);
    }
    return true;
}

// Clears the model unless it already holds this view, so a redraw that changes only colours or
// labels can keep its data.
void SvdCntlr::forget_other_region(const std::array<std::string, 4>& bins) {
    if (_ctx.model->heatmap1_is_empty()) return;
    const SvdModel* m = model();
    // Bounds are compared as texts, so "0" and "all" count as different even though both start at
    // the same base. The whole genome has no bounds to compare.
    const bool same_bounds =
        _state.chr1 == "ALL" ||
        std::array<std::string, 4>{m->get_loci1(), m->get_loci2(), m->get_loci3(), m->get_loci4()} == bins;
    if (m->get_chr1() != _state.chr1 || m->get_chr2() != _state.chr2 || !same_bounds ||
        m->get_res() != _state.res) {
        _ctx.model->clear();
    }
}

// Everything that can refuse the drawing comes before the model is touched, so a bad field or a
// declined question leaves the present map in place.
PlotOutcome SvdCntlr::plot_state() {
    SvdView* v = view();
    const bool whole = _state.chr1 == "ALL";
    const Region region = read_region();
    // Declining counts as Drawn, so _set_res does not fall back to the previous resolution.
    if (!choose_resolution(region)) return PlotOutcome::Drawn;
    if (_files._chr_y_missing("ALL")) return PlotOutcome::Drawn;

    std::tie(_state.le_col_sc, _state.ri_col_sc) = v->col_slider->value();
    v->coord_x->setText("Chr #1(Y): ");
    v->coord_y->setText("Chr #2(X): ");
    // Done only after the region is read and the resolution settled, because it also resets
    // res_clicked, which choose_resolution needs.
    if (whole) _clear_loci();
    // Has to precede the busy-cursor test below, which takes an empty heatmap as the sign that the
    // map must be assembled.
    forget_other_region(region.bins);
    _ctx.model->set_dpi1(_state.dpi1);
    v->fig1_size_slider->setValue(*_state.dpi1);

    // The lambda bounds the cursor's lifetime: the normal cursor is back before any message box
    // opens, and also when building the figure throws.
    const PlotResult result = [&] {
        const BusyCursor busy(whole && _ctx.model->heatmap1_is_empty());
        return _build_figure({region.bins, _colour._percents()});
    }();
    if (!result.drawn()) {
        v->refresh_message_box("Warning!", qt(result.reason()), "Warning");
        // Tells ResolutionControl::_set_res to return to the previous resolution with raw balance.
        return PlotOutcome::MissingColumn;
    }
    show_figure(result.figure());
    _colour._set_col_scale();
    show_info_texts();
    _files._tell_skipped(_canvas->skipped());
    return PlotOutcome::Drawn;
}

void SvdCntlr::show_figure(std::shared_ptr<plot::Figure> drawn) {
    auto figure = std::make_unique<HeatMapCanvas>(std::move(drawn));
    // The pointer handler needs the canvas before release() below empties the unique_ptr.
    _pointer.watch(figure.get());
    const bool tri = _state.tri_mode;
    _ctx.show_in_area(view()->fig1_canvas, figure.release(), tri ? 30 : 120, tri ? 0 : 50);
}

void SvdCntlr::show_info_texts() {
    SvdView* v = view();
    const QString name = qt(open_file()).section('/', -1);
    // A name of 25 or more characters is cut to its first 23 plus three dots; one of 24 is shown
    // whole.
    v->file_name->setText(name.size() >= 25 ? name.left(23) + "..." : name);
    // The depth is shown in millions: 123456789 reads "123.46M".
    v->depth->setText(
        "Seq Depth: " + decimal_text(round_to(static_cast<double>(_ctx.model->get_depth()) / 1e6, 2)) + "M");
    v->chrom->setText(qt("Chrom: " + _state.chr1 + " vs " + _state.chr2));
    v->resolution->setText(qt("Resolution: " + library::get_res_name(_state.res)));
    _colour._set_col_label();
    if (_state.chr1 == "ALL") {
        v->location1->setText("Loci  #1:");
        v->location2->setText("Loci  #2:");
        return;
    }
    // The ranges come from the model rather than the input fields, so the labels describe what was
    // drawn.
    const SvdModel* m = model();
    // Bounds are written in megabases: 1500000 to 3000000 reads "1.5 ~ 3.0". An open start shows
    // as 0 and an open end as the chromosome's length.
    const auto start = [](const std::string& bound) {
        return bound == "all" ? QString("0") : decimal_text(round_to(std::stod(bound) / 1e6, 2));
    };
    const auto end = [](const std::string& bound, std::int64_t length) {
        return decimal_text(
            round_to((bound == "all" ? static_cast<double>(length) : std::stod(bound)) / 1e6, 2));
    };
    const QString rows = start(m->get_loci1()) + " ~ " + end(m->get_loci2(), _ctx.chr_len(_state.chr1));
    if (_state.tri_mode) {
        v->location1->setText("Loci: " + rows);
        v->location2->setText("Triangle Mode");
    } else {
        v->location1->setText("Loci. #1: " + rows);
        v->location2->setText("Loci. #2: " + start(m->get_loci3()) + " ~ " +
                              end(m->get_loci4(), _ctx.chr_len(_state.chr2)));
    }
}

void SvdCntlr::_save_fig() {
    const QString path = view()->save_file();
    // An empty path ends the save without a message.
    if (path.isEmpty()) return;
    try {
        const std::shared_ptr<plot::Figure> figure = _ctx.model->get_figure1();
        if (!figure) throw std::runtime_error("No figure is shown.");
        figure->save(path);
    } catch (const std::exception&) {
        view()->refresh_message_box("Warning!", "Illegal file name, please try again!", "Warning");
    }
}

std::vector<std::string> SvdCntlr::_get_gene_list() {
    SvdView* v = view();
    // With no single chromosome there is no range to narrow the list by, so the range lookup is
    // skipped.
    if (_state.chr1 == "ALL" || _state.chr2 == "ALL") return _genes._unchosen_genes();
    const QString start_text = _state.tri_mode ? v->loci11->text() : v->loci21->text();
    const QString end_text = _state.tri_mode ? v->loci12->text() : v->loci22->text();
    const std::string first = _ctx._filter_bin(start_text, 1), last = _ctx._filter_bin(end_text, 1);
    const std::int64_t start = first == "all" ? 0 : std::stoll(first);
    const std::int64_t end = last == "all" ? _ctx.chr_len(_state.chr1) : std::stoll(last);
    std::vector<std::string> names = _genes._unchosen_genes_at(_state.chr1, start, end);
    std::sort(names.begin(), names.end());
    return names;
}

// Packs the state and the request into what the canvas expects. It must run after
// choose_resolution, because the file is selected by the resolution held in the state.
PlotResult SvdCntlr::_build_figure(const FigureRequest& request) {
    const ViewState& s = _state;
    const bool whole = s.chr1 == "ALL";
    const auto& b = request.bounds;
    // The whole genome uses its own file, and "ALL" is given for both axes whatever chr2 holds.
    const SvdPlotRequest plot{whole ? _ctx.whole_genome_file() : _ctx.file_at(s.res),
                              library::Region::from_texts(s.chr1, b[0], b[1]),
                              library::Region::from_texts(whole ? s.chr1 : s.chr2, b[2], b[3]),
                              {s.le_col_sc, s.ri_col_sc, static_cast<int>(s.max_col_sc)},
                              {view()->bins_slider->value(), s.tri_mode, s.show_gene_name, s.show_track_label,
                               request.percents}};
    return _canvas->plot(*model(), plot);
}
