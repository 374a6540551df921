#include "cntlrs/svd_cntlr.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStandardItemModel>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <tuple>

#include "cntlrs/number_text.h"
#include "cntlrs/region_input.h"
#include "cntlrs/sv_call_runner.h"
#include "models/svd_model.h"
#include "platform/annotation/gene_database.h"
#include "platform/plot/figure.h"
#include "platform/widgets/range_slider.h"
#include "utilities/library/canvas_files.h"
#include "utilities/library/opened_file.h"
#include "utilities/library/genome.h"
#include "utilities/library/resolution.h"
#include "utilities/library/settings.h"
#include "utilities/svd_canvas.h"
#include "views/heat_map_canvas.h"
#include "views/svd_view.h"

namespace {

constexpr int kTriangleDpi = 130;
constexpr std::int64_t kWholeGenomeRes = 1000000;

QString qt(const std::string& text) { return QString::fromStdString(text); }

bool offered(const std::vector<std::string>& resolutions, std::int64_t res) {
    return std::find(resolutions.begin(), resolutions.end(), std::to_string(res)) != resolutions.end();
}

// Shows the wait cursor while a first whole-genome map is assembled.
class BusyCursor {
public:
    explicit BusyCursor(bool on) : on_(on) {
        if (on_) QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~BusyCursor() {
        if (on_) QApplication::restoreOverrideCursor();
    }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    bool on_;
};

}  // namespace

SvdCntlr::SvdCntlr() : _canvas(std::make_unique<SvdCanvas>()) { _dpi1 = library::DEFAULT_STD_DPI; }

SvdCntlr::~SvdCntlr() = default;

SvdView* SvdCntlr::view() const { return static_cast<SvdView*>(_view); }
SvdModel* SvdCntlr::model() const { return static_cast<SvdModel*>(_model); }
std::int64_t SvdCntlr::len1() const { return _chr_len(_chr1); }
std::int64_t SvdCntlr::len2() const { return _chr_len(_chr2); }

double SvdCntlr::map_height() const { return _canvas->height(); }

double SvdCntlr::start_mb(const QString& field) const {
    return static_cast<double>(read_bound(field).value_or(0)) / 1000000.0;
}

void SvdCntlr::set_view(AbsView* base_view) {
    AbsCntlr::set_view(base_view);
    SvdView* v = view();
    _on(v->clear_action, [this] { _clear_loci(); });
    _on(v->call_sv_action, [this] { open_sv_window(); });
    _on(v->go_button, [this] { go_chrom(); });
    _on(v->clear, [this] { back_to_chrom(); });
    _on(v->move_up, [this] { move_up(); });
    _on(v->move_down, [this] { move_down(); });
    _on(v->move_left, [this] { move_left(); });
    _on(v->move_right, [this] { move_right(); });
    _on(v->sv_sub_button, [this] { call_sv(); });
    _on(v->sv_cncl_button, [this] { close_sv_window(); });
    _on(v->mouse_zoom_in_button, [this] { ms_zoom_in(); });
    _on(v->mouse_call_sv_button, [this] { ms_call_sv(); });
    QObject::connect(v->gene_box, &QComboBox::activated, v, [this] { _guard([this] { goto_gene(); }); });
    // A region typed into the fields is drawn on Enter, as the Go button would.
    for (QLineEdit* field : {v->loci11, v->loci12, v->loci21, v->loci22}) {
        QObject::connect(field, &QLineEdit::returnPressed, v, [this] { _guard([this] { go_chrom(); }); });
    }
    _sv_runner = new SvCallRunner(v);
}

void SvdCntlr::_set_button(bool status) {
    SvdView* v = view();
    for (QWidget* widget : std::initializer_list<QWidget*>{
             v->tri_mode, v->zoom_in, v->zoom_out, v->move_up, v->move_down, v->move_left, v->move_right,
             v->zoom_times, v->move_times, v->loci11, v->loci12, v->loci21, v->loci22, v->add_track}) {
        widget->setEnabled(status);
    }
}

void SvdCntlr::disable_tri_mode(bool status) {
    SvdView* v = view();
    for (QWidget* widget :
         std::initializer_list<QWidget*>{v->chr2_box, v->loci21, v->loci22, v->move_up, v->move_down}) {
        widget->setEnabled(status);
    }
}

void SvdCntlr::_clear_loci() {
    for (QLineEdit* field : {view()->loci11, view()->loci12, view()->loci21, view()->loci22}) field->clear();
    _res_clicked = false;
}

void SvdCntlr::_fill_gene_box(bool colour_oncogenes) {
    QComboBox* box = view()->gene_box;
    box->clear();
    box->addItem("None");
    auto* items = qobject_cast<QStandardItemModel*>(box->model());
    const std::set<std::string>& onco = library::ONCO_GENE_LIST();
    for (const std::string& gene : library::GENE_LIST) {
        if (colour_oncogenes && onco.count(gene)) {
            items->appendRow(_view->set_item_color(qt(gene), "#ff3333"));
        } else {
            box->addItem(qt(gene));
        }
    }
}

void SvdCntlr::_reset_mode_state() {
    _chr1 = _chr2 = "ALL";
    _res = kWholeGenomeRes;
    _dpi1 = library::DEFAULT_STD_DPI;
    _gene_name.clear();
    _clear_loci();
    view()->tri_mode->setEnabled(false);
    view()->chr2_box->setEnabled(true);
    view()->gene_box->setCurrentIndex(0);
    view()->coord_x->setText("Chr #1: ");
    view()->coord_y->setText("Chr #2: ");
}

void SvdCntlr::_file_opened() {
    SvdView* v = view();
    // A chromosome the new file lacks cannot be shown from it: its whole genome instead.
    if (!_fill_chrom_boxes(true)) go_whole_genome();
    if (_chr1 == "ALL") {
        _set_button(false);
    } else {
        _set_button(true);
        if (_chr1 != _chr2) {
            v->tri_mode->setEnabled(false);
        } else if (_tri_mode) {
            v->tri_mode->setEnabled(true);
            v->tri_mode->setChecked(true);
            disable_tri_mode(false);
            v->res_box->setCurrentIndex(0);
            _res = library::get_res_num(v->res_box->currentText().toStdString());
        }
    }
    v->call_sv_action->setEnabled(true);
}

int SvdCntlr::_plot() { return _plot_guarded([this] { return plot_state(); }, "Plotting heatmap wrong!"); }

int SvdCntlr::plot_state() {
    SvdView* v = view();
    const bool whole = _chr1 == "ALL";
    std::array<std::string, 4> bins;
    std::int64_t range1 = 0, range2 = 0;
    {
        const std::int64_t l1 = len1(), l2 = len2();
        if (!whole) {
            check_region(read_bound(v->loci11->text()), read_bound(v->loci12->text()), l1, _chr1);
            if (!_tri_mode) check_region(read_bound(v->loci21->text()), read_bound(v->loci22->text()), l2, _chr2);
        }
        bins = {_filter_bin(v->loci11->text(), 1), _filter_bin(v->loci12->text(), 1),
                _filter_bin(v->loci21->text(), 2), _filter_bin(v->loci22->text(), 2)};
        const auto close_axis = [](std::string& start, std::string& end, std::int64_t length) {
            if (start == "all" && end != "all") start = "0";
            if (end == "all" && start != "all") end = std::to_string(length);
        };
        close_axis(bins[0], bins[1], l1);
        close_axis(bins[2], bins[3], l2);
        const auto span = [](const std::string& start, const std::string& end, std::int64_t length) {
            return start == "all" && end == "all" ? length : std::stoll(end) - std::stoll(start);
        };
        range1 = span(bins[0], bins[1], l1);
        range2 = _tri_mode ? range1 : span(bins[2], bins[3], l2);
    }

    const std::int64_t widest = std::max(range1, range2);
    const bool too_fine = _res_clicked && (whole ? _res < kWholeGenomeRes : _too_fine(widest, _res));
    if (too_fine) {
        if (!_still_wanted_at_fine_resolution()) return 0;
    } else if (whole) {
        if (_res < kWholeGenomeRes) {
            _res = _whole_genome_res();
            v->res_box->setCurrentText(qt(library::get_res_name(_res)));
        }
    } else if (!_res_clicked) {
        _auto_res(range1, range2);
    }

    if (_chr_y_missing("ALL")) return 0;

    std::tie(_le_col_sc, _ri_col_sc) = v->col_slider->value();
    v->coord_x->setText("Chr #1(Y): ");
    v->coord_y->setText("Chr #2(X): ");

    if (whole) _clear_loci();
    if (!_model->heatmap1_is_empty()) {
        const SvdModel* m = model();
        const bool same_bounds = whole || std::array<std::string, 4>{m->get_loci1(), m->get_loci2(), m->get_loci3(),
                                                                     m->get_loci4()} == bins;
        if (m->get_chr1() != _chr1 || m->get_chr2() != _chr2 || !same_bounds || m->get_res() != _res) {
            _model->clear();
        }
    }
    _model->set_dpi1(_dpi1);
    v->fig1_size_slider->setValue(*_dpi1);

    const PlotResult result = [&] {
        const BusyCursor busy(whole && _model->heatmap1_is_empty());
        return _build_figure({bins, _percents()});
    }();
    if (!result.drawn()) {
        _view->refresh_message_box("Warning!", qt(result.reason()), "Warning");
        return result.missing() == library::Balance::Ice ? -1 : -2;
    }
    show_figure(result.figure());
    _set_col_scale();
    show_info_texts();
    _tell_skipped(_canvas->skipped());
    return 0;
}

void SvdCntlr::show_figure(std::shared_ptr<plot::Figure> drawn) {
    auto figure = std::make_unique<HeatMapCanvas>(std::move(drawn));
    HeatMapCanvas* canvas = figure.get();
    // A figure on its way out (its replacement drawn by an earlier event) reports nothing more.
    const auto handle = [this, canvas](void (SvdCntlr::*handler)(const plot::MouseEvent&)) {
        return [this, canvas, handler](const plot::MouseEvent& event) {
            if (_view->fig1_canvas->widget() == canvas) _guard([&] { (this->*handler)(event); });
        };
    };
    QObject::connect(canvas, &plot::FigureCanvas::pressed, _view, handle(&SvdCntlr::_on_press1));
    QObject::connect(canvas, &plot::FigureCanvas::released, _view, handle(&SvdCntlr::_on_release));
    QObject::connect(canvas, &plot::FigureCanvas::moved, _view, handle(&SvdCntlr::_on_move1));
    QObject::connect(canvas, &plot::FigureCanvas::scrolled, _view, handle(&SvdCntlr::_wheel_move));
    _show_in_area(_view->fig1_canvas, figure.release(), _tri_mode ? 30 : 120, _tri_mode ? 0 : 50);
}

void SvdCntlr::show_info_texts() {
    SvdView* v = view();
    const QString name = qt(open_file()).section('/', -1);
    v->file_name->setText(name.size() >= 25 ? name.left(23) + "..." : name);
    v->depth->setText("Seq Depth: " + decimal_text(round_to(static_cast<double>(_model->get_depth()) / 1e6, 2)) +
                      "M");
    v->chrom->setText(qt("Chrom: " + _chr1 + " vs " + _chr2));
    v->resolution->setText(qt("Resolution: " + library::get_res_name(_res)));
    _set_col_label();
    if (_chr1 == "ALL") {
        v->location1->setText("Loci  #1:");
        v->location2->setText("Loci  #2:");
        return;
    }
    const SvdModel* m = model();
    const auto start = [](const std::string& bound) {
        return bound == "all" ? QString("0") : decimal_text(round_to(std::stod(bound) / 1e6, 2));
    };
    const auto end = [](const std::string& bound, std::int64_t length) {
        return decimal_text(round_to((bound == "all" ? static_cast<double>(length) : std::stod(bound)) / 1e6, 2));
    };
    const QString rows = start(m->get_loci1()) + " ~ " + end(m->get_loci2(), len1());
    if (_tri_mode) {
        v->location1->setText("Loci: " + rows);
        v->location2->setText("Triangle Mode");
    } else {
        v->location1->setText("Loci. #1: " + rows);
        v->location2->setText("Loci. #2: " + start(m->get_loci3()) + " ~ " + end(m->get_loci4(), len2()));
    }
}

void SvdCntlr::_get_chr1(int index) {
    SvdView* v = view();
    const std::string name = v->chr1_box->itemText(index).toStdString();
    if (name == _chr1) return;
    _chr1 = name;
    if (name == "ALL") {
        _chr2 = "ALL";
        v->chr2_box->setCurrentIndex(0);
        _set_button(false);
        if (!v->chr2_box->isEnabled()) {
            v->chr2_box->setEnabled(true);
            v->tri_mode->setChecked(false);
            _tri_mode = false;
        }
        _dpi1 = library::DEFAULT_STD_DPI;
        return;
    }
    _set_button(true);
    if (_chr2 == "ALL") {
        _chr2 = name;
        v->chr2_box->setCurrentIndex(index);
    }
    if (_tri_mode) {
        v->chr2_box->setCurrentIndex(index);
        _chr2 = _chr1;
        disable_tri_mode(false);
    }
    if (_chr1 != _chr2) {
        v->tri_mode->setEnabled(false);
        _tri_mode = false;
    }
}

void SvdCntlr::_get_chr2(int index) {
    SvdView* v = view();
    const std::string name = v->chr2_box->itemText(index).toStdString();
    if (name == _chr2) return;
    _chr2 = name;
    if (name == "ALL") {
        _chr1 = "ALL";
        v->chr1_box->setCurrentIndex(0);
        _set_button(false);
        _dpi1 = library::DEFAULT_STD_DPI;
        return;
    }
    _set_button(true);
    if (_chr1 == "ALL") {
        _chr1 = name;
        v->chr1_box->setCurrentIndex(index);
    }
    if (_chr1 != _chr2) {
        v->tri_mode->setEnabled(false);
        _tri_mode = false;
    }
}

void SvdCntlr::go_chrom() {
    if (!file_path) return _import_cooler_file();
    _res_clicked = false;
    _model->clear();
    _plot();
}

void SvdCntlr::goto_gene() {
    SvdView* v = view();
    const std::string name = v->gene_box->currentText().toStdString();
    if (name == "None" || name.empty()) return;
    if (!_listed_gene(name)) {
        // The box took the typed name in as an entry of its own: take it out again, keep the text to correct.
        v->gene_box->removeItem(v->gene_box->currentIndex());
        v->gene_box->setEditText(QString::fromStdString(name));
        throw _unknown_gene(name);
    }
    std::vector<annotation::GeneRecord> records;
    try {
        records = _model->get_gene_database()->genes_by_name(name);
    } catch (const annotation::UnknownGene&) {
        throw _unknown_gene(name);
    }
    _gene_name = name;
    const annotation::GeneRecord& gene = records.front();
    const int index = v->chr1_box->findText(qt("chr" + gene.contig));
    if (index <= 0) {
        throw InputError("The gene " + name + " lies on " + gene.contig + ", which the map does not show.");
    }
    // A gene near the chromosome's start gets a region from position 0, not from before it.
    const std::int64_t start = std::max<std::int64_t>(gene.start - 500000, 0);
    const std::int64_t end = gene.end + 500000;
    _chr1 = _chr2 = "chr" + gene.contig;
    v->chr1_box->setCurrentIndex(index);
    v->chr2_box->setCurrentIndex(index);
    v->loci11->setText(QString::number(start));
    v->loci12->setText(QString::number(end));
    v->loci21->clear();
    v->loci22->clear();
    v->tri_mode->setEnabled(true);
    v->tri_mode->setChecked(true);
    v->clear_gene_action->setEnabled(true);
    disable_tri_mode(false);
    _tri_mode = true;
    _dpi1 = kTriangleDpi;
    auto& names = _model->get_gene_name_list();
    if (std::find(names.begin(), names.end(), name) == names.end()) {
        _model->add_gene_name(name);
        _view->add_gene_name(qt(name));
    }
    if (!file_path) return _import_cooler_file();
    _set_button(true);
    disable_tri_mode(false);
    _model->clear();
    v->res_box->setCurrentIndex(0);
    _res = library::get_res_num(v->res_box->currentText().toStdString());
    _res_clicked = false;
    _plot();
}

void SvdCntlr::back_to_chrom() {
    if (!file_path || _chr1 == "ALL") return;
    SvdView* v = view();
    for (QLineEdit* field : {v->loci11, v->loci12, v->loci21, v->loci22}) field->clear();
    _gene_name.clear();
    v->gene_box->setCurrentIndex(0);
    const std::vector<std::string> resolutions = _file_resolutions();
    _res = offered(resolutions, 250000)   ? 250000
           : offered(resolutions, 500000) ? 500000
                                          : library::get_res_num(v->res_box->itemText(v->res_box->count() - 1).toStdString());
    v->res_box->setCurrentText(qt(library::get_res_name(_res)));
    _res_clicked = false;
    _plot();
}

void SvdCntlr::_set_tri_mode() {
    if (!file_path) return _import_cooler_file();
    if (_model->get_chr1() != _model->get_chr2()) return;
    SvdView* v = view();
    if (v->tri_mode->isChecked()) {
        _tri_mode = true;
        v->loci21->clear();
        v->loci22->clear();
        disable_tri_mode(false);
        _dpi1 = kTriangleDpi;
    } else {
        _tri_mode = false;
        v->loci21->setText(v->loci11->text());
        v->loci22->setText(v->loci12->text());
        disable_tri_mode(true);
        _dpi1 = std::max(*_dpi1, library::DEFAULT_STD_DPI);
    }
    _plot();
}

void SvdCntlr::_save_fig() {
    const QString path = _view->save_file();
    if (path.isEmpty()) return;
    try {
        const std::shared_ptr<plot::Figure> figure = _model->get_figure1();
        if (!figure) throw std::runtime_error("No figure is shown.");
        figure->save(path);
    } catch (const std::exception&) {
        _view->refresh_message_box("Warning!", "Illegal file name, please try again!", "Warning");
    }
}

std::vector<std::string> SvdCntlr::_get_gene_list() {
    SvdView* v = view();
    if (_chr1 == "ALL" || _chr2 == "ALL") return _unchosen_genes();
    const QString start_text = _tri_mode ? v->loci11->text() : v->loci21->text();
    const QString end_text = _tri_mode ? v->loci12->text() : v->loci22->text();
    const std::string first = _filter_bin(start_text, 1), last = _filter_bin(end_text, 1);
    const std::int64_t start = first == "all" ? 0 : std::stoll(first);
    const std::int64_t end = last == "all" ? len1() : std::stoll(last);
    std::vector<std::string> names = _unchosen_genes_at(_chr1, start, end);
    std::sort(names.begin(), names.end());
    return names;
}

PlotResult SvdCntlr::_build_figure(const FigureRequest& request) {
    library::OpenedFile file(open_file());
    const bool whole = _chr1 == "ALL";
    const auto& b = request.bounds;
    SvdPlotRequest plot{whole ? file.at(file.whole_genome_res()) : file.at(std::to_string(_res)),
                        library::Region::from_texts(_chr1, b[0], b[1]),
                        library::Region::from_texts(whole ? _chr1 : _chr2, b[2], b[3]),
                        {_le_col_sc, _ri_col_sc, static_cast<int>(_max_col_sc)},
                        {_view->bins_slider->value(), _tri_mode, _show_gene_name, _show_track_label, request.percents}};
    return _canvas->plot(*model(), plot);
}
