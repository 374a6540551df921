#include "cntlrs/abs_cntlr.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStatusBar>
#include <QStringList>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <utility>

#include "cntlrs/event_hook.h"
#include "cntlrs/gene_import.h"
#include "cntlrs/loop_list.h"
#include "cntlrs/number_text.h"
#include "cntlrs/region_input.h"
#include "models/abs_model.h"
#include "platform/cooler/cooler.h"
#include "platform/plot/figure.h"
#include "platform/plot/figure_canvas.h"
#include "platform/widgets/range_slider.h"
#include "utilities/library/canvas_files.h"
#include "utilities/library/genome.h"
#include "utilities/library/resolution.h"
#include "utilities/library/settings.h"
#include "views/abs_view.h"

namespace {

QString qt(const std::string& text) { return QString::fromStdString(text); }

bool listed(const std::vector<std::string>& list, std::int64_t res) {
    return std::find(list.begin(), list.end(), std::to_string(res)) != list.end();
}

// The first dropped file when it is a contact-matrix file of either kind, as the import dialog offers them.
std::optional<QString> dropped_cooler_file(const QMimeData& data) {
    const QList<QUrl> urls = data.urls();
    if (urls.isEmpty()) return std::nullopt;
    const QString path = urls.front().toLocalFile();
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != "cool" && suffix != "mcool") return std::nullopt;
    return path;
}

}  // namespace

AbsCntlr::AbsCntlr() : genome(library::DEFAULT_GENOME) {}

AbsCntlr::~AbsCntlr() = default;

void AbsCntlr::set_model(AbsModel* model) {
    _model = model;
    _model->init_data();
}

void AbsCntlr::_guard(const std::function<void()>& action) {
    try {
        action();
    } catch (const InputError& error) {
        _view->refresh_message_box("Warning!", qt(error.what()), "Warning");
    } catch (const std::exception& error) {
        _view->refresh_message_box("Error!", qt(error.what()), "Warning");
    }
}

int AbsCntlr::_plot_guarded(const std::function<int()>& plot, const QString& failure) {
    try {
        return plot();
    } catch (const InputError& error) {
        _view->refresh_message_box("Warning!", qt(error.what()), "Warning");
    } catch (const std::exception& error) {
        _view->refresh_message_box("Error!", failure + "\n" + qt(error.what()), "Warning");
    }
    return 1;
}

void AbsCntlr::_on(QAction* action, std::function<void()> handler) {
    QObject::connect(action, &QAction::triggered, _view, [this, handler] { _guard(handler); });
}

void AbsCntlr::_on(QAbstractButton* button, std::function<void()> handler) {
    QObject::connect(button, &QAbstractButton::clicked, _view, [this, handler] { _guard(handler); });
}

void AbsCntlr::set_view(AbsView* view) {
    _view = view;
    AbsView* v = _view;
    _on(v->imp_cl_action, [this] { _import_cooler_file(); });
    _on(v->imp_bw_action, [this] { _import_bw_file(); });
    _on(v->add_track, [this] { _import_bw_file(); });
    _on(v->imp_lp_action, [this] { _import_loop_file(); });
    _on(v->save_action, [this] { _save_fig(); });
    _on(v->ref_action, [this] { _plot(); });
    _on(v->clear_gene_action, [this] { _clear_gene(); });
    _on(v->remove_lp_action, [this] { _remove_loops(); });
    _on(v->hg38_action, [this] { _set_hg38(); });
    _on(v->hg19_action, [this] { _set_hg19(); });
    _on(v->mm10_action, [this] { _set_mm10(); });
    _on(v->import_gtf_action,
        [this] { gene_import::import_genes(*_view, *_model, [this] { set_onco_gene(); }); });
    _on(v->raw_norm_action, [this] { _set_raw_norm(); });
    _on(v->ice_norm_action, [this] { _set_ice_norm(); });
    _on(v->cnv_norm_action, [this] { _set_cnv_norm(); });
    _on(v->hide_gene_action, [this] { _display_gene(); });
    _on(v->gene_name_action, [this] { _display_gene_name(); });
    _on(v->hide_track_lab_action, [this] { _display_track_label(); });
    _on(v->col_perc_action, [this] { _open_col_scale_perc_window(); });
    _on(v->map_col_action, [this] { _set_heatmap_color(); });
    _on(v->loop_col_action, [this] { _set_loop_color(); });
    _on(v->quit_action, [this] { _quit_app(); });
    _on(v->tri_mode, [this] { _set_tri_mode(); });
    _on(v->zoom_in, [this] { _zoom_in(); });
    _on(v->zoom_out, [this] { _zoom_out(); });
    _on(v->col_perc_cncl_button, [this] { _close_col_scale_perc_window(); });
    _on(v->col_perc_conf_button, [this] { _set_col_scale_perc(); });
    _on(v->add_gene, [this] { _open_add_gene_window(); });
    _on(v->add_gene_cncl_button, [this] { _close_add_gene_window(); });
    _on(v->add_gene_conf_button, [this] { _add_gene(); });
    _on(v->remove_gene, [this] { _remove_gene(); });
    _on(v->track_rename, [this] { _rename_track(); });
    _on(v->more_color, [this] { _add_more_color(); });
    _on(v->remove_track, [this] { _remove_track(); });
    _on(v->remove_track_action, [this] { _remove_track(); });

    const auto guarded = [this](std::function<void()> handler) {
        return [this, handler] { _guard(handler); };
    };
    QObject::connect(v->chr1_box, &QComboBox::activated, v, [this](int i) { _guard([&] { _get_chr1(i); }); });
    QObject::connect(v->chr2_box, &QComboBox::activated, v, [this](int i) { _guard([&] { _get_chr2(i); }); });
    QObject::connect(v->res_box, &QComboBox::activated, v, guarded([this] { _set_res(); }));
    QObject::connect(v->col_slider, &QSlider::sliderReleased, v, guarded([this] { _set_col(); }));
    QObject::connect(v->fig1_size_slider, &QSlider::sliderReleased, v, guarded([this] { _set_fig1_size(); }));
    QObject::connect(v->gene_list, &QListWidget::itemDoubleClicked, v,
                     guarded([this] { _open_gene_window(); }));
    QObject::connect(v->bins_slider, &QSlider::sliderReleased, v, guarded([this] { _set_track_bins(); }));
    QObject::connect(v->track_list, &QListWidget::itemDoubleClicked, v,
                     guarded([this] { _open_track_window(); }));
    QObject::connect(v->color_box, &QComboBox::activated, v, guarded([this] { _set_track_color(); }));
    QObject::connect(v->track_type_box, &QComboBox::activated, v, guarded([this] { _set_track_type(); }));
    QObject::connect(v->track_min, &QDoubleSpinBox::valueChanged, v, guarded([this] { _set_track_min(); }));
    QObject::connect(v->track_max, &QDoubleSpinBox::valueChanged, v, guarded([this] { _set_track_max(); }));
    QObject::connect(v->track_height_slider, &QSlider::sliderReleased, v,
                     guarded([this] { _set_track_height(); }));

    // Drops land on the scroll area's viewport; it must accept them for the drag to be offered at all.
    QWidget* drop_area = v->fig1_canvas->viewport();
    drop_area->setAcceptDrops(true);
    new EventHook(drop_area, [this](QEvent* event) {
        switch (event->type()) {
            case QEvent::DragEnter:
            case QEvent::DragMove:
                return _drag_event(event);
            case QEvent::Drop:
                return _drop_event(static_cast<QDropEvent*>(event));
            default:
                return false;
        }
    });
    new EventHook(v->main_widget, [this](QEvent* event) {
        if (event->type() != QEvent::KeyPress) return false;
        _guard([&] { _key_event(static_cast<QKeyEvent*>(event)); });
        return true;
    });
    _set_button(false);
}

void AbsCntlr::launch() { _view->show(); }

void AbsCntlr::check_cooler_file(const std::string& path) {
    if (path.empty()) return;
    _guard([&] {
        // Read the file before anything changes, so that a file that cannot be read leaves all as it was.
        const std::vector<std::string> resolutions = library::get_res(path);
        const std::string res = listed(resolutions, _res) ? std::to_string(_res) : resolutions.back();
        const std::shared_ptr<cooler::Cooler> clr = library::check_res(path, res);
        library::FileChroms chroms = clr ? library::get_file_chroms(*clr) : library::FileChroms{};
        // A file reopened under the assembly the user picked for it keeps that pick.
        if (_assembly_picked_for != path) {
            _assembly_picked_for.reset();
            _take_assembly_of(chroms);
        }
        file_path = path;
        _file_chromosomes = sv_list_file::ChromSizes(chroms.begin(), chroms.end());
        _file_chroms = std::move(chroms);
        // Nothing fetched from the previous file may be drawn again under the new one's name.
        _model->clear();
        _resolutions = resolutions;
        _view->ref_action->setEnabled(true);
        _set_res_box(resolutions);
        _file_opened();
        for (QAction* action : {_view->imp_bw_action, _view->imp_lp_action, _view->save_action}) {
            action->setEnabled(true);
        }
        _model->set_genome(genome);
        _plot();
    });
}

void AbsCntlr::_take_assembly_of(const library::FileChroms& chroms) {
    const std::optional<std::string> match = library::matching_assembly(chroms);
    if (match && *match != genome) {
        // The file being replaced is not drawn again under the new assembly: this one is drawn once, below.
        file_path.reset();
        set_genome(*match);
    }
    _view->statusBar()->showMessage(match ? qt("Assembly " + *match + ", from the file's chromosomes.")
                                          : qt("The file's chromosomes match no known assembly: genes of " +
                                               genome + " may be misplaced."));
}

std::int64_t AbsCntlr::_chr_len(const std::string& chrom) const {
    const std::optional<std::int64_t> length = file_path
                                                   ? library::get_file_chr_len(_file_chroms, genome, chrom)
                                                   : library::get_chr_len(genome, chrom);
    return length.value_or(0);
}

bool AbsCntlr::_fill_chrom_boxes(bool whole_genome_first) {
    QStringList names;
    if (whole_genome_first) names << "ALL";
    for (const std::string& name : library::get_listed_chroms(genome, _file_chroms)) names << qt(name);
    bool both_listed = true;
    for (auto [box, chosen] : {std::pair{_view->chr1_box, _chr1}, std::pair{_view->chr2_box, _chr2}}) {
        box->clear();
        box->addItems(names);
        const int index = box->findText(qt(chosen));
        box->setCurrentIndex(std::max(index, 0));
        both_listed = both_listed && index >= 0;
    }
    return both_listed;
}

const std::string& AbsCntlr::open_file() const {
    if (!file_path) throw InputError("No Cooler file is open: choose one with File > Import.");
    return *file_path;
}

std::vector<std::string> AbsCntlr::_file_resolutions() const { return _resolutions; }

std::int64_t AbsCntlr::_whole_genome_res() const {
    constexpr std::int64_t whole_genome_res = 1000000;
    const std::vector<std::string> resolutions = _file_resolutions();
    return listed(resolutions, whole_genome_res) ? whole_genome_res : std::stoll(resolutions.back());
}

std::pair<int, int> AbsCntlr::_percents() const {
    const auto percent = [](double fraction) { return static_cast<int>(std::nearbyint(round_to(fraction, 2) * 100)); };
    return {percent(_col_perc[0]), percent(_col_perc[1])};
}

namespace {

constexpr double kDrawnMargin = 4;  // pixels kept free around the drawn content

// The scroll position nearest to `preferred` that shows all of [lo, hi] in `view` pixels, or at least its
// start.
int keep_in_view(int preferred, double lo, double hi, int view) {
    const int fit_end = static_cast<int>(std::ceil(hi + kDrawnMargin)) - view;
    const int start = static_cast<int>(std::floor(lo - kDrawnMargin));
    return std::max(std::min(std::max(preferred, fit_end), start), 0);
}

}  // namespace

void AbsCntlr::_show_in_area(QScrollArea* area, QWidget* figure, int horizontal, int vertical) {
    if (QWidget* previous = area->takeWidget()) previous->deleteLater();
    area->setWidget(figure);
    // The preferred scroll hides the white margins; it must not hide tick labels or the colour bar's numbers.
    if (const auto* canvas = qobject_cast<const plot::FigureCanvas*>(figure)) {
        const QRectF drawn = canvas->figure().tightBounds();
        const QSize view = area->viewport()->size();
        horizontal = keep_in_view(horizontal, drawn.left(), drawn.right(), view.width());
        vertical = keep_in_view(vertical, drawn.top(), drawn.bottom(), view.height());
    }
    area->horizontalScrollBar()->setValue(horizontal);
    area->verticalScrollBar()->setValue(vertical);
}

bool AbsCntlr::_too_fine(std::int64_t widest, std::int64_t res) {
    return (widest > 50000000 && res <= 10000) || (widest > 100000000 && res <= 100000);
}

bool AbsCntlr::_still_wanted_at_fine_resolution() {
    return _view->refresh_message_box(
               "Warning!", "Resolution is too high for the selected range! Do you still want to plot the heatmap?",
               "Confirm") != 0;
}

bool AbsCntlr::_chr_y_missing(const std::string& fallback) {
    if ((_chr1 != "chrY" && _chr2 != "chrY") || _file_chromosomes.contains("chrY")) return false;
    _view->refresh_message_box("Warning!", "Chromosome Y not found!", "Warning");
    _chr1 = _chr2 = fallback;
    _view->chr1_box->setCurrentIndex(0);
    _view->chr2_box->setCurrentIndex(0);
    return true;
}

void AbsCntlr::_tell_skipped(const std::vector<Omission>& skipped) {
    if (const auto notice = _skipped_notice.take(file_path.value_or(""), skipped))
        _view->refresh_message_box("Warning!", *notice, "Warning");
}

void AbsCntlr::_import_cooler_file() {
    check_cooler_file(_view->read_file(library::COOL_TYPE).toStdString());
}

void AbsCntlr::_import_bw_file() {
    const QString path = _view->read_file(library::BW_TYPE);
    if (path.isEmpty()) return;
    _model->add_track(path.toStdString());
    _view->add_track_file_name(path.section('/', -1));
    if (!file_path) return _import_cooler_file();
    _redraw();
}

void AbsCntlr::_import_loop_file() {
    const QString path = _view->read_file(library::LOOP_TYPE);
    if (path.isEmpty()) return;
    _view->remove_lp_action->setEnabled(true);
    _model->remove_all_loops();
    try {
        std::ifstream file(path.toStdString());
        if (!file) throw std::runtime_error("The loop list cannot be opened.");
        for (std::string line; std::getline(file, line);) {
            const LoopLine loop = parse_loop_line(line);
            _model->add_loop(static_cast<double>(loop.start1), static_cast<double>(loop.start2), loop.chr1,
                             loop.chr2, loop.end1 - loop.start1);
        }
    } catch (const std::exception&) {
        _view->refresh_message_box("Error!", "Illegal loop file format!", "Warning");
        return;
    }
    if (!file_path) return _import_cooler_file();
    _redraw();
}

void AbsCntlr::_set_hg38() { _set_genome_action("hg38"); }
void AbsCntlr::_set_hg19() { _set_genome_action("hg19"); }
void AbsCntlr::_set_mm10() { _set_genome_action("mm10"); }

void AbsCntlr::_set_genome_action(const std::string& chosen) {
    const bool changed = genome != chosen;
    set_genome(chosen);
    if (!changed || !file_path) return;
    if (library::fits_assembly(chosen, _file_chroms)) {
        _view->statusBar()->showMessage(qt("Assembly " + chosen + ", from the file's chromosomes."));
        return;
    }
    const std::optional<std::string> match = library::matching_assembly(_file_chroms);
    const QString warning =
        match ? qt("The open file's chromosomes are those of " + *match + ": genes of " + chosen +
                   " may be misplaced.")
              : qt("The open file's chromosomes are not those of " + chosen + ": genes may be misplaced.");
    _view->statusBar()->showMessage(warning);
    _view->refresh_message_box("Warning!", warning, "Warning");
}

void AbsCntlr::set_genome(const std::string& chosen) {
    const std::pair<QAction*, const char*> actions[] = {
        {_view->hg38_action, "hg38"}, {_view->hg19_action, "hg19"}, {_view->mm10_action, "mm10"}};
    for (const auto& [action, name] : actions) action->setText(name == chosen ? QString(name) + " ✓" : name);
    if (genome == chosen) return;
    // The assembly changes how the map is annotated, not what it holds: the open file stays open and is drawn
    // again, under the new assembly's genes.
    const std::optional<std::string> open = std::exchange(file_path, std::nullopt);
    _reset_genome(chosen);
    library::read_gene_list(chosen + "_gene_list");
    set_onco_gene();
    _drop_genes_unknown_to(chosen);
    if (!open) return;
    _assembly_picked_for = open;
    check_cooler_file(*open);
}

void AbsCntlr::_drop_genes_unknown_to(const std::string& assembly) {
    std::vector<std::string>& chosen = _model->get_gene_name_list();
    QStringList dropped;
    for (std::size_t row = chosen.size(); row-- > 0;) {
        if (_listed_gene(chosen[row])) continue;
        dropped.prepend(qt(chosen[row]));
        _model->remove_gene_name(row);
        delete _view->gene_list->takeItem(static_cast<int>(row));
    }
    if (chosen.empty()) _view->clear_gene_action->setEnabled(false);
    if (dropped.isEmpty()) return;
    _view->refresh_message_box(
        "Warning!", qt(assembly) + " has no gene " + dropped.join(", ") + ": removed from the chosen genes.", "Warning");
}

void AbsCntlr::_reset_genome(const std::string& new_genome) {
    genome = new_genome;
    _model->set_genome(new_genome);
    _reset_mode_state();
    file_path.reset();
    _set_button(false);
    _le_col_sc = 0;
    _ri_col_sc = 50;
    _max_col_sc = library::DEFAULT_MIN_COLOR_SCALE;
    _tri_mode = false;
    _show_gene_name = true;
    _view->gene_name_action->setText("Hide Gene Name");
    _view->res_box->clear();
    for (std::int64_t res : {50000, 100000, 250000, 500000, 1000000}) {
        _view->res_box->addItem(qt(library::get_res_name(res)));
    }
    _view->res_box->setCurrentIndex(4);
    _view->clear_canvas();
    _view->set_genome(qt(new_genome));
    const std::pair<QLabel*, const char*> labels[] = {
        {_view->file_name, "No File"},      {_view->depth, "Seq Depth:"},    {_view->chrom, "Chrom:"},
        {_view->resolution, "Resolution:"}, {_view->counts, "Color Scale:"}, {_view->location1, "Loci  #1:"},
        {_view->location2, "Loci  #2:"}};
    for (const auto& [label, text] : labels) label->setText(text);
}

void AbsCntlr::_set_res() {
    _res_clicked = true;
    _res = library::get_res_num(_view->res_box->currentText().toStdString());
    if (_chr1 == "ALL") _dpi1 = library::DEFAULT_STD_DPI;
    if (_res == _model->get_res()) return;
    if (!file_path) return _import_cooler_file();
    const std::int64_t previous = _model->get_res();
    const bool had_reconstruction = !_model->heatmap2_is_empty();
    const int code = _plot();
    if (code == 0 && had_reconstruction) _reconstruct();
    if (code >= 0) return;
    _res = previous;
    _view->res_box->setCurrentText(qt(library::get_res_name(previous)));
    _show_norm_texts("raw");
    _model->set_balance("raw");
    _plot();
    if (had_reconstruction) _reconstruct();
}

void AbsCntlr::_set_res_box(const std::vector<std::string>& resolutions) {
    if (!listed(resolutions, _res)) {
        _res = std::stoll(resolutions.back());
        _view->refresh_message_box("Warning!", "Resolution not found!", "Warning");
    }
    _view->res_box->clear();
    for (const std::string& res : resolutions)
        _view->res_box->addItem(qt(library::get_res_name(std::stoll(res))));
    _view->res_box->setCurrentText(qt(library::get_res_name(_res)));
}

void AbsCntlr::_auto_res(std::int64_t range1, std::int64_t range2) {
    struct Step {
        std::int64_t span;
        std::int64_t bound;
        std::vector<std::int64_t> wanted;
    };
    static const Step zoom_out[] = {
        {200000000, 500000, {500000}},     {100000000, 250000, {250000}},    {40000000, 100000, {100000}},
        {16000000, 50000, {40000, 50000}}, {8000000, 20000, {20000, 25000}}, {4000000, 10000, {10000}},
        {2000000, 5000, {5000}},           {1600000, 2000, {2000}},          {800000, 1000, {1000}}};
    static const Step zoom_in[] = {
        {800000, 1000, {1000}},        {1600000, 2000, {2000}},           {4000000, 5000, {5000}},
        {8000000, 10000, {10000}},     {16000000, 25000, {20000, 25000}}, {40000000, 50000, {40000, 50000}},
        {100000000, 100000, {100000}}, {200000000, 250000, {250000}}};
    const std::vector<std::string> list = _file_resolutions();
    const int last = static_cast<int>(list.size()) - 1;
    const int cur = std::clamp(_view->res_box->currentIndex(), 0, last);
    const std::int64_t coarser = std::stoll(list[static_cast<std::size_t>(std::min(cur + 1, last))]);
    const std::int64_t finer = std::stoll(list[static_cast<std::size_t>(std::max(cur - 1, 0))]);
    const auto pick = [&](const Step& step, std::int64_t fallback) {
        for (std::int64_t res : step.wanted) {
            if (listed(list, res)) return res;
        }
        return fallback;
    };
    for (const Step& step : zoom_out) {
        if (range1 <= step.span && range2 <= step.span) continue;
        if (_res < step.bound) _res = pick(step, coarser);
        break;
    }
    for (const Step& step : zoom_in) {
        if (range1 >= step.span && range2 >= step.span) continue;
        // Below 800 kb the finest entry stands in for a missing 1 kb, not the next finer one.
        if (_res > step.bound) _res = pick(step, step.span == 800000 ? std::stoll(list.front()) : finer);
        break;
    }
    _view->res_box->setCurrentText(qt(library::get_res_name(_res)));
}

std::string AbsCntlr::_filter_bin(const QString& num, int chr_num) const {
    const std::optional<std::int64_t> value = read_bound(num);
    if (!value) return _empty_bound();
    return std::to_string(std::min(*value, _chr_len(chr_num == 1 ? _chr1 : _chr2)));
}

double AbsCntlr::_get_times(int time_type) const {
    static const std::pair<const char*, double> factors[] = {
        {"x1.2", 1.2}, {"x1.5", 1.5}, {"x2.5", 2.5}, {"x3", 3},    {"x5", 5},
        {"x8", 8},     {"x10", 10},   {"25%", 0.25}, {"50%", 0.5}, {"75%", 0.75}};
    const QComboBox* box =
        time_type == 0 ? _view->zoom_times : _view->findChild<QComboBox*>(QStringLiteral("move_times"));
    const QString text = box ? box->currentText() : QString();
    for (const auto& [name, factor] : factors) {
        if (text == name) return factor;
    }
    return 1;
}

bool AbsCntlr::_drag_event(QEvent* event) {
    auto* drag = static_cast<QDragMoveEvent*>(event);
    // Refusing anything else shows the user at once that it cannot be dropped here.
    if (dropped_cooler_file(*drag->mimeData())) {
        drag->acceptProposedAction();
    } else {
        drag->ignore();
    }
    return true;
}

bool AbsCntlr::_drop_event(QDropEvent* event) {
    const std::optional<QString> path = dropped_cooler_file(*event->mimeData());
    if (!path) return false;
    event->acceptProposedAction();
    check_cooler_file(path->toStdString());
    return true;
}

void AbsCntlr::_quit_app() { QApplication::quit(); }

void AbsCntlr::plot_heatmap2() {
    if (!_model->heatmap2_is_empty()) _reconstruct();
}

void AbsCntlr::set_onco_gene() { _fill_gene_box(true); }
