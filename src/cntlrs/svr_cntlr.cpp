/*
 * Turns the query fields into a reference map of one SV (figure 1) and a map of the rearranged
 * sequence (figure 2). A drawing runs from read_query through choose_resolution and
 * forget_other_query to the canvas, which works on the model. _reconstruct takes its breakpoints
 * and extension from the model and not from the fields, so a drawing has to come before it;
 * reconstruct_as_typed sees to that order. Chromosomes, strands, resolution and colour limits live
 * in _state, while the picked SV is kept by _navigation. Loop calling needs a reconstruction and
 * ends by building figure 2 again.
 */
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
#include <cstdlib>
#include <tuple>
#include <variant>

#include "cntlrs/bedpe_export.h"
#include "cntlrs/number_text.h"
#include "cntlrs/region_input.h"
#include "cntlrs/svr_call_loop.h"
#include "models/svr_model.h"
#include "platform/annotation/gene_database.h"
#include "platform/plot/figure.h"
#include "platform/plot/figure_canvas.h"
#include "platform/widgets/range_slider.h"
#include "utilities/library/canvas_files.h"
#include "utilities/library/genome.h"
#include "utilities/library/resolution.h"
#include "utilities/library/settings.h"
#include "utilities/svr_canvas.h"
#include "views/svr_view.h"

namespace {

constexpr std::int64_t kStartRes = 100000;

// A read-out of megabases: two decimals, at least one shown.
QString megabases(std::int64_t bp) { return decimal_text(round_to(static_cast<double>(bp) / 1e6, 2)); }

// The interaction-factor menu entries with the factor each stands for.
std::array<std::pair<QAction*, double>, 7> interaction_actions(const SvrView& v) {
    // Serves both the menu connections and the tick marks. The factors are compared with ==, which
    // holds because the same table supplies both sides and halves are exact in a double.
    return {{{v.inter_cl_fct1_action, 1},
             {v.inter_cl_fct2_action, 1.5},
             {v.inter_cl_fct3_action, 2},
             {v.inter_cl_fct4_action, 2.5},
             {v.inter_cl_fct5_action, 3},
             {v.inter_cl_fct6_action, 3.5},
             {v.inter_cl_fct7_action, 4}}};
}

}  // namespace

// _pointer is given *_canvas, and members are built in declaration order, so _canvas must stay
// declared above _pointer in the class.
SvrCntlr::SvrCntlr() : _canvas(std::make_unique<SvrCanvas>()), _pointer(_ctx, *_canvas, _navigation, _genes) {
    _state.chr1 = _state.chr2 = "chr1";
    _state.res = kStartRes;
    _state.dpi1 = _state.dpi2 = library::DEFAULT_SVR_DPI;
}

// Defined here because the header only declares SvrCanvas, and destroying the unique_ptr needs the
// complete type.
SvrCntlr::~SvrCntlr() = default;

// The downcast is unchecked: the context must hold an SvrView, just as model() below needs an
// SvrModel.
SvrView* SvrCntlr::view() const { return static_cast<SvrView*>(_ctx.view); }
SvrModel* SvrCntlr::model() const { return static_cast<SvrModel*>(_ctx.model); }

void SvrCntlr::set_view(AbsView* base_view) {
    AbsCntlr::set_view(base_view);
    SvrView* v = view();
    _navigation.connect();
    _ctx.on(v->export_loop_action, [this] { bedpe_export::export_loop_list(*view()); });
    _ctx.on(v->call_lp_action, [this] { open_cp_window(); });
    _ctx.on(v->reconst, [this] { reconstruct_as_typed(); });
    _ctx.on(v->refresh, [this] { _plot(); });
    _ctx.on(v->clear_gene, [this] { _genes._clear_gene(); });
    _ctx.on(v->cl_cncl_button, [this] { close_cp_window(); });
    _ctx.on(v->cl_sub_button, [this] { call_loop(); });
    for (const auto& [action, factor] : interaction_actions(*v)) {
        // The factor is copied into the lambda because the loop's variables are gone by the time
        // the entry is clicked.
        _ctx.on(action, [this, factor = factor] { set_inter_color_scale(factor); });
    }
    // activated fires on the user's choice, not when code sets the index, so filling the box does
    // not refresh the gene list.
    QObject::connect(v->add_gene_bp, &QComboBox::activated, v,
                     [this] { _ctx.guard([this] { _genes._refresh_add_gene_list(); }); });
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
    _navigation.picked_sv.reset();
    // An SV on chromosomes the new file lacks cannot be drawn from it: show its whole genome instead, with
    // its first chromosome in both boxes.
    if (!_files._fill_chrom_boxes(false)) {
        view()->bp1->clear();
        view()->bp2->clear();
        // Both names come from item 0, the index both boxes are set to, so the state and the boxes
        // agree.
        _state.chr1 = _state.chr2 = view()->chr1_box->itemText(0).toStdString();
        view()->chr2_box->setCurrentIndex(0);
        view()->chr1_box->setCurrentIndex(0);
    }
}

void SvrCntlr::_reset_mode_state() {
    SvrView* v = view();
    _state.chr1 = _state.chr2 = "chr1";
    _state.str1 = _state.str2 = "+";
    _state.res = kStartRes;
    _state.dpi1 = _state.dpi2 = library::DEFAULT_SVR_DPI;
    v->ref_action->setEnabled(false);
    v->sv_type->setText("SV Type:");
    _navigation.picked_sv.reset();
    // The strand labels are plain text, not derived from _state, so they have to be reset together
    // with str1 and str2.
    v->strand1->setText("Strand #1:   +");
    v->strand2->setText("Strand #2:   +");
}

PlotOutcome SvrCntlr::_plot() {
    return _ctx.plot_guarded([this] { return plot_state(); }, "Plotting heatmap error!");
}

// Reads the query without changing anything and throws InputError for a refused one. A missing
// extension becomes the default. A "0" in either breakpoint asks for the whole genome.
SvrCntlr::Query SvrCntlr::read_query() const {
    const std::string bp1 = _navigation.breakpoint(1), bp2 = _navigation.breakpoint(2);
    const std::int64_t ext = _navigation.extension().value_or(library::DEFAULT_SV_RANGE);
    const bool whole = bp1 == "0" || bp2 == "0";
    // With "0" and "5000000" the query is whole, and the second position is returned without the
    // checks below.
    if (whole) return {bp1, bp2, ext, whole};
    const std::int64_t pos1 = std::stoll(bp1), pos2 = std::stoll(bp2);
    // Order matters only within one chromosome, where choose_resolution subtracts pos1 from pos2.
    // There 5,000,000 before 3,000,000 is refused, while equal positions pass.
    if (_state.chr1 == _state.chr2 && pos1 > pos2) {
        throw InputError("Breakpoint #1 (" + bp1 + ") lies after breakpoint #2 (" + bp2 + ") on " +
                         _state.chr1 + ".");
    }
    // The assembly's table allows positions the file may not hold (a map of shorter chromosomes).
    for (const auto& [chrom, position] : {std::pair{_state.chr1, pos1}, std::pair{_state.chr2, pos2}}) {
        const auto length = _state.file_chromosomes.find(chrom);
        if (length == _state.file_chromosomes.end()) throw InputError("The file has no " + chrom + ".");
        // A position equal to the length is still accepted.
        if (position > length->second) {
            throw InputError("The breakpoint " + std::to_string(position) + " lies beyond the end of " +
                             chrom + " (" + std::to_string(length->second) + " bp) in the file.");
        }
    }
    return {bp1, bp2, ext, whole};
}

bool SvrCntlr::choose_resolution(const Query& query) {
    std::int64_t range1 = _ctx.chr_len(_state.chr1), range2 = _ctx.chr_len(_state.chr2);
    if (!query.whole) {
        const std::int64_t pos1 = std::stoll(query.bp1), pos2 = std::stoll(query.bp2);
        // Breakpoints at 10 Mb and 12 Mb with a 1 Mb extension span 13 - 9 = 4 Mb. On two
        // chromosomes each axis spans 2 Mb. Neither span is clipped at the chromosome ends.
        range1 = range2 =
            _state.chr1 == _state.chr2 ? (pos2 + query.ext) - (pos1 - query.ext) : 2 * query.ext;
    }
    // Without a resolution chosen by the user, one is picked for the range and there is nothing to
    // confirm.
    if (!_state.res_clicked) {
        _resolution._auto_res(range1, range2);
        return true;
    }
    // The larger range decides, and the user is asked only when the chosen resolution is too fine
    // for it.
    return !ResolutionControl::_too_fine(std::max(range1, range2), _state.res) ||
           _resolution._still_wanted_at_fine_resolution();
}

void SvrCntlr::forget_other_query(const Query& query) {
    if (_ctx.model->heatmap1_is_empty()) return;
    const SvrModel* m = model();
    // The model keeps the extension as text. If that is not a number, the empty optional differs
    // from every extension and the maps are dropped.
    const std::optional<std::int64_t> held_ext = parse_whole_number(m->get_ext(), false);
    const bool moved = m->get_bp1() != query.bp1 || m->get_bp2() != query.bp2 || held_ext != query.ext;
    const bool turned = m->get_str1() != _state.str1 || m->get_str2() != _state.str2;
    if (moved || turned || m->get_res() != _state.res) _ctx.model->clear();
}

PlotOutcome SvrCntlr::plot_state() {
    SvrView* v = view();
    // Every field is read and checked before anything changes, so that a refused one leaves all as it was.
    const Query query = read_query();
    // Written back so that a default extension becomes visible in the field.
    v->ext->setText(QString::number(query.ext));
    if (!choose_resolution(query)) return PlotOutcome::Drawn;
    if (_files._chr_y_missing("chr1")) return PlotOutcome::Drawn;

    std::tie(_state.le_col_sc, _state.ri_col_sc) = v->col_slider->value();
    forget_other_query(query);
    _ctx.model->set_dpi1(_state.dpi1);
    v->fig1_size_slider->setValue(*_state.dpi1);
    // Has to follow forget_other_query: once the maps are dropped, figure 2 would show another
    // query, so its area is emptied and loop calling stays off until the next reconstruction.
    if (_ctx.model->heatmap1_is_empty()) {
        _ctx.show_in_area(v->fig2_canvas, v->get_no_figure(), 0, 0);
        v->call_lp_action->setEnabled(false);
    }
    _show_whole_genome = query.whole;
    if (query.whole) {
        // Replaces whatever choose_resolution left, and the box is set to match the resolution
        // really drawn.
        _state.res = _resolution._whole_genome_res();
        v->res_box->setCurrentText(qt(library::get_res_name(_state.res)));
    }

    const ViewState& s = _state;
    // Built only now because file_at needs the final resolution, which the whole-genome case has
    // just changed. Both breakpoint texts must parse as numbers here, "0" included.
    const SvrPlotRequest request{
        _ctx.file_at(s.res),
        SvQuery{{s.chr1, s.chr2}, {std::stoll(query.bp1), std::stoll(query.bp2)}, {s.str1, s.str2}, query.ext},
        {s.le_col_sc, s.ri_col_sc, static_cast<int>(s.max_col_sc)},
        {v->bins_slider->value(), v->tri_mode->isChecked(), s.show_gene_name, s.show_track_label,
         _colour._percents()}};
    const PlotResult result = _canvas->plot(*model(), request);
    // Returning before show_figure keeps the figure on show, and the outcome tells callers not to
    // go on to a reconstruction.
    if (!result.drawn()) {
        v->refresh_message_box("Warning!", qt(result.reason()), "Warning");
        return PlotOutcome::MissingColumn;
    }
    show_figure(result.figure(), 1);
    _colour._set_col_scale();
    show_info_texts(std::stoll(query.bp1), std::stoll(query.bp2), query.ext);
    show_sv_type(query.bp1, query.bp2);
    _colour._set_col_label();
    _files._tell_skipped(_canvas->skipped());
    return PlotOutcome::Drawn;
}

void SvrCntlr::show_figure(std::shared_ptr<plot::Figure> drawn, int number) {
    // The canvas is owned here while its pointer events are connected, so a throw in watch still
    // frees it. release() then gives it up to the area.
    auto figure = std::make_unique<plot::FigureCanvas>(std::move(drawn));
    QScrollArea* area = number == 1 ? view()->fig1_canvas : view()->fig2_canvas;
    _pointer.watch(figure.get(), area, number);
    _ctx.show_in_area(area, figure.release(), 130, 50);
}

void SvrCntlr::show_info_texts(std::int64_t bp1, std::int64_t bp2, std::int64_t ext) {
    SvrView* v = view();
    const QString name = qt(open_file()).section('/', -1);
    // A long name is broken once: 30 characters become a line of 25 and a line of 5.
    v->file_name->setText(name.size() >= 25 ? name.left(25) + "\n" + name.mid(25) : name);
    v->depth->setText("Seq Depth: " + megabases(_ctx.model->get_depth()) + "M");
    v->chrom->setText(qt("Chrom: " + _state.chr1 + " vs " + _state.chr2));
    // The window is clipped to the chromosome: a breakpoint at 500,000 with an extension of
    // 1,000,000 reads "0.0 ~ 1.5", not "-0.5 ~ 1.5".
    const auto loci = [ext](std::int64_t bp, std::int64_t length) {
        return megabases(std::max<std::int64_t>(bp - ext, 0)) + " ~ " + megabases(std::min(bp + ext, length));
    };
    v->location1->setText("Loci  #1: " + loci(bp1, _ctx.chr_len(_state.chr1)));
    v->location2->setText("Loci  #2: " + loci(bp2, _ctx.chr_len(_state.chr2)));
    v->resolution->setText(qt("Resolution: " + library::get_res_name(_state.res)));
}

void SvrCntlr::reconstruct_as_typed() {
    const SvrModel* m = model();
    const std::optional<std::int64_t> ext = _navigation.extension();
    // Compares the fields with what the model was drawn from. An extension field without a usable
    // number counts as unedited, so the drawn extension stays in use.
    const bool as_drawn = !_ctx.model->heatmap1_is_empty() && m->get_chr1() == _state.chr1 &&
                          m->get_chr2() == _state.chr2 && m->get_bp1() == _navigation.breakpoint(1) &&
                          m->get_bp2() == _navigation.breakpoint(2) &&
                          (!ext || m->get_ext() == std::to_string(*ext)) && m->get_str1() == _state.str1 &&
                          m->get_str2() == _state.str2;
    // Drawn again only when edited: every drawing may move the automatic resolution a step.
    if (!as_drawn && _plot() != PlotOutcome::Drawn) return;
    _reconstruct();
}

void SvrCntlr::show_sv_type(const std::string& bp1, const std::string& bp2) {
    std::optional<svr_sv_list::PickedSv>& picked = _navigation.picked_sv;
    // Both ties must list the six values in the same order. One edited value forgets the pick for
    // good: typing the old value back does not bring the type back.
    const bool still_picked =
        picked &&
        std::tie(picked->chr1, picked->bp1, picked->str1, picked->chr2, picked->bp2, picked->str2) ==
            std::tie(_state.chr1, bp1, _state.str1, _state.chr2, bp2, _state.str2);
    if (!still_picked) picked.reset();
    view()->sv_type->setText(still_picked ? qt("SV Type: " + picked->sv_type) : QString("SV Type:"));
}

void SvrCntlr::_reconstruct() {
    try {
        const SvrModel* m = model();
        // These are the values of the last drawing. Text that is no number makes stoll throw,
        // which ends in the error box below.
        const std::int64_t ext = std::stoll(m->get_ext()), bp1 = std::stoll(m->get_bp1()),
                           bp2 = std::stoll(m->get_bp2());
        const std::int64_t len1 = _ctx.chr_len(_state.chr1), len2 = _ctx.chr_len(_state.chr2);
        // Asks when a window runs past a chromosome end: a breakpoint at 500,000 with an extension
        // of 1,000,000 would start at -500,000. The answer 0 stops here and leaves figure 2 as it
        // is.
        if (bp1 - ext < 0 || bp1 + ext > len1 || bp2 - ext < 0 || bp2 + ext > len2) {
            if (view()->refresh_message_box("Wait!", "Extend length is too big! Are you sure still use it?",
                                            "Confirm") == 0) {
                return;
            }
        }
        // Without two drawn breakpoints there is nothing to join. The throw is caught below, so
        // the user sees the general error text and not this one.
        if (_ctx.model->heatmap1_is_empty() || _show_whole_genome)
            throw std::runtime_error("No breakpoints are drawn.");
        show_figure(_canvas->reconstruct(*model(), _state.le_col_sc, _state.ri_col_sc,
                                         view()->bins_slider->value(), inter_cl_scale),
                    2);
        // Enabled only once the reconstruction is on show, since loop calling reads its matrix and
        // layout.
        view()->call_lp_action->setEnabled(true);
        view()->remove_lp_action->setEnabled(true);
        _files._tell_skipped(_canvas->skipped());
    } catch (const std::exception&) {
        view()->refresh_message_box("Error!", "Reconstruct heatmap error!", "Warning");
    }
}

void SvrCntlr::set_inter_color_scale(double factor) {
    SvrView* v = view();
    for (const auto& [action, value] : interaction_actions(*v)) {
        const QString text = "Color Scale x " + QString::number(value);
        action->setText(value == factor ? text + " ✓" : text);
    }
    // Stored before the check for a figure 2, so a factor chosen early applies to the first
    // reconstruction.
    inter_cl_scale = factor;
    if (_ctx.model->heatmap2_is_empty()) return;
    // The held map was made with the old factor, so it is dropped before a new one is built.
    _ctx.model->clear_heatmap2();
    _reconstruct();
}

void SvrCntlr::open_cp_window() { view()->cl_window->show(); }

void SvrCntlr::close_cp_window() { view()->cl_window->close(); }

void SvrCntlr::call_loop() {
    // The redraw is a full _reconstruct, so the question about a too long extension can appear
    // again after the loops are called.
    svr_call_loop::call_loop(*view(), *model(), *_canvas, [this] { _reconstruct(); });
}

std::vector<std::string> SvrCntlr::_get_gene_list() {
    // currentIndex is -1 when nothing is selected; that counts as breakpoint 1.
    const int k = std::max(view()->add_gene_bp->currentIndex(), 0);
    const std::string bp1 = _navigation.breakpoint(1), bp2 = _navigation.breakpoint(2);
    const std::optional<std::int64_t> ext = _navigation.extension();
    // Without two breakpoints and an extension there is no window to search, so the list is not
    // narrowed by position.
    if (bp1 == "0" || bp2 == "0" || !ext) return _genes._unchosen_genes();
    const std::int64_t bp = std::stoll(k == 0 ? bp1 : bp2);
    const std::string& chrom = k == 0 ? _state.chr1 : _state.chr2;
    const std::int64_t length = _ctx.chr_len(chrom);
    return get_sorted_gene_list(
        _genes._unchosen_genes_at(chrom, std::max<std::int64_t>(bp - *ext, 0), std::min(bp + *ext, length)),
        bp, k);
}

std::vector<std::string> SvrCntlr::get_sorted_gene_list(const std::vector<std::string>& names,
                                                        std::int64_t breakpoint, int k) const {
    const std::string& strand = k == 0 ? _state.str1 : _state.str2;
    std::vector<std::pair<std::int64_t, std::string>> kept;
    for (const std::string& name : names) {
        std::vector<annotation::GeneRecord> records;
        try {
            records = _ctx.model->get_gene_database()->genes_by_name(name);
        } catch (const annotation::UnknownGene&) {
            continue;
        }
        if (records.empty()) continue;
        // Only the first record of a name is used; further records do not affect the order.
        const std::int64_t s = records.front().start, e = records.front().end;
        if (s <= breakpoint && breakpoint <= e) {
            kept.emplace_back(0, name);
        } else if ((strand == "+" && e < breakpoint) || (strand == "-" && s > breakpoint)) {
            // The distance runs from the gene's start, also for a gene left of the breakpoint.
            // With "+" and a breakpoint at 200, a gene at 100-180 gets 100 and one at 150-170 gets
            // 50, so the latter comes first. A gene wholly on the other side is left out.
            kept.emplace_back(std::abs(s - breakpoint), name);
        }
    }
    // Pairs compare by distance first, so genes at equal distance, such as all those cut by the
    // breakpoint, end up in name order.
    std::sort(kept.begin(), kept.end());
    std::vector<std::string> sorted;
    for (auto& [distance, name] : kept) sorted.push_back(std::move(name));
    return sorted;
}

void SvrCntlr::_save_fig() {
    const QString path = view()->save_file();
    // A path without a slash has no directory to split off; nothing is saved and no message
    // appears.
    if (!path.contains('/')) return;
    const int cut = static_cast<int>(path.lastIndexOf('/')) + 1;
    // One chosen name gives two files: /tmp/map.png becomes /tmp/original_map.png and
    // /tmp/reconstruct_map.png.
    const QString directory = path.left(cut), name = path.mid(cut);
    try {
        // Figure 1 stays written when figure 2 fails, as it does before any reconstruction.
        for (const auto& [figure, prefix] : {std::pair{_ctx.model->get_figure1(), "original_"},
                                             std::pair{_ctx.model->get_figure2(), "reconstruct_"}}) {
            if (!figure) throw std::runtime_error("No figure is drawn.");
            figure->save(directory + prefix + name);
        }
    } catch (const std::exception&) {
        view()->refresh_message_box("Warning!", "Illegal file name, please try again!", "Warning");
    }
}
