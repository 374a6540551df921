// The handlers that change how the current map is shown without changing which region is shown.
#include <QAction>
#include <QColor>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSlider>
#include <QStandardItemModel>
#include <algorithm>
#include <cmath>
#include <iterator>

#include "cntlrs/abs_cntlr.h"
#include "cntlrs/number_text.h"
#include "models/abs_model.h"
#include "platform/annotation/gene_database.h"
#include "platform/widgets/range_slider.h"
#include "utilities/library/canvas_files.h"
#include "utilities/library/colors.h"
#include "utilities/library/settings.h"
#include "views/abs_view.h"
#include "views/modal_seam.h"

namespace {

// Divides balanced scale values for display: a slider value of 250,000 stands for 0.25.
constexpr double kBalancedUnit = 1000000.0;

QString qt(const std::string& text) { return QString::fromStdString(text); }

// The standard colour dialog with white preselected; nothing when cancelled.
std::optional<std::string> ask_color(QWidget* parent) {
    // A cancelled dialog returns an invalid colour. A valid one becomes upper-case text such as
    // #FF3333.
    const QColor chosen = ModalSeam::current().color(parent, Qt::white);
    if (!chosen.isValid()) return std::nullopt;
    return chosen.name().toUpper().toStdString();
}

}  // namespace

// Draws the first map and then the second, whatever is shown. The result code of _plot() is
// ignored here, unlike in _set_norm.
void AbsCntlr::_redraw() {
    _plot();
    plot_heatmap2();
}

// For settings that can change before a file is open: the change is kept and only the drawing is
// skipped.
void AbsCntlr::_redraw_if_open() {
    if (file_path) _redraw();
}

// Unlike _redraw, this leaves an empty first map empty, so toggling a display option does not draw
// a map that was not there.
void AbsCntlr::_replot_shown() {
    if (!_model->heatmap1_is_empty()) _plot();
    plot_heatmap2();
}

// Raw counts lose their fraction, so 12.7 shows as 12. Other values are divided by the unit and
// rounded to four places: 12,345 becomes 0.0123.
QString AbsCntlr::_scale_text(double value) const {
    if (_model->get_balance() == "raw") return QString::number(static_cast<std::int64_t>(value));
    return decimal_text(round_to(value / kBalancedUnit, 4));
}

void AbsCntlr::_set_col() {
    _set_col_label();
    _redraw_if_open();
}

// Reads the slider itself, so any change to the slider's position has to come first.
void AbsCntlr::_set_col_label() {
    const auto [low, high] = _view->col_slider->value();
    _view->counts->setText("Color Scale: " + _scale_text(low) + " ~ " + _scale_text(high));
}

void AbsCntlr::_set_col_scale() {
    const auto cap = static_cast<std::int64_t>(_model->get_counts());
    // The chosen limits survive as long as the maximum stays the same. A new maximum resets them
    // to 0 and half of it, rounded down: 41 gives 0 to 20. The range is set before the values so
    // that they fall inside it.
    if (cap != _max_col_sc) {
        _max_col_sc = cap;
        _view->col_slider->setRange(0, static_cast<int>(cap));
        _ri_col_sc = static_cast<int>(cap / 2);
        _le_col_sc = 0;
        _view->col_slider->setValue(0, _ri_col_sc);
    }
    // Tabs let the label spread the three values under the slider's ends and middle; spaces ran past its edge.
    const QString gap = "\t\t";
    const bool raw = _model->get_balance() == "raw";
    const QString middle = raw ? QString::number(cap / 2) : decimal_text(round_to(cap / kBalancedUnit / 2, 4));
    // The labels are written even when the maximum did not change, since the same number reads
    // differently after a switch between raw and balanced.
    _view->col_label->setText("0" + gap + middle + gap + _scale_text(static_cast<double>(cap)));
}

// Loads the stored fractions each time, so edits that were closed without being applied do not
// come back. Index 0 is for maps within one chromosome, index 1 for maps between two.
void AbsCntlr::_open_col_scale_perc_window() {
    _view->col_perc_intra_box->setValue(_col_perc[0]);
    _view->col_perc_inter_box->setValue(_col_perc[1]);
    _view->col_perc_window->show();
}

void AbsCntlr::_close_col_scale_perc_window() { _view->col_perc_window->close(); }

void AbsCntlr::_set_col_scale_perc() {
    _view->col_perc_window->close();
    // Without a file the entered values are dropped. With the whole-genome view they are stored
    // below but not applied.
    if (!file_path) return;
    _col_perc = {_view->col_perc_intra_box->value(), _view->col_perc_inter_box->value()};
    if (_chr1 == "ALL" || _chr2 == "ALL") return;
    const double fraction = _chr1 == _chr2 ? _col_perc[0] : _col_perc[1];
    // Rounding removes floating-point error: 0.29 * 100 gives 28.999999999999996, which becomes
    // 29.
    const double percent = std::nearbyint(fraction * 100);
    _model->set_counts(
        static_cast<double>(library::get_col_perc_value(_model->get_count_list(), percent)));
    // The order matters: the scale reads the count set just above and may move the slider, the
    // label reads the slider, and the redraw comes last.
    _set_col_scale();
    _set_col_label();
    _redraw();
}

void AbsCntlr::_set_heatmap_color() {
    const std::optional<std::string> color = ask_color(_view);
    if (!color) return;
    // The palette is global and changes even with no file open; in that case the user is asked for
    // a file instead of a redraw.
    library::HEATMAP_COLOR = library::derive_heatmap_palette(*color);
    if (!file_path) return _import_cooler_file();
    _redraw();
}

void AbsCntlr::_show_norm_texts(const std::string& balance) {
    _view->raw_norm_action->setText(balance == "raw" ? "Raw ✓" : "Raw");
    _view->ice_norm_action->setText(balance == "ice" ? "ICE ✓" : "ICE");
    _view->cnv_norm_action->setText(balance == "cnv" ? "CNV ✓" : "CNV");
}

void AbsCntlr::_set_raw_norm() { _set_norm("raw"); }
void AbsCntlr::_set_ice_norm() { _set_norm("ice"); }
void AbsCntlr::_set_cnv_norm() { _set_norm("cnv"); }

// Switches the balancing and returns to the previous one when the map cannot be drawn with it.
// Going from raw to a missing CNV column, _plot() returns a negative code, the tick moves back to
// Raw and the raw map is drawn again. With no map shown, the code stays 0 and the choice simply
// stands.
void AbsCntlr::_set_norm(const std::string& balance) {
    const std::string previous = _model->get_balance();
    _show_norm_texts(balance);
    _model->set_balance(balance);
    int code = 0;
    if (!_model->heatmap1_is_empty()) {
        _model->clear_heatmap1();
        code = _plot();
        // The second map is cleared and rebuilt only after the first was drawn, so a failed switch
        // leaves it in place.
        if (code == 0 && !_model->heatmap2_is_empty()) {
            _model->clear_heatmap2();
            _reconstruct();
        }
    }
    // Raw counts are always there; only a missing balancing column sends the choice back.
    if (code >= 0 || balance == "raw") return;
    if (previous != balance) {
        _show_norm_texts(previous);
        _model->set_balance(previous);
    }
    // The first map was cleared before the failed attempt, so it has to be drawn again under the
    // restored balancing.
    _plot();
}

void AbsCntlr::_open_add_gene_window() {
    // Looked up by name because not every window has this box; without it the step is skipped.
    if (QComboBox* breakpoint = _view->findChild<QComboBox*>(QStringLiteral("add_gene_bp"))) {
        breakpoint->setCurrentIndex(0);
    }
    _refresh_add_gene_list();
    _view->add_gene_window->show();
}

void AbsCntlr::_refresh_add_gene_list() {
    QComboBox* list = _view->add_gene_list;
    list->clear();
    // addItem only takes plain text here, so coloured rows for oncogenes go in through the box's
    // item model.
    auto* items = qobject_cast<QStandardItemModel*>(list->model());
    const std::set<std::string>& onco = library::ONCO_GENE_LIST();
    for (const std::string& name : _get_gene_list()) {
        if (onco.count(name)) {
            items->appendRow(_view->set_item_color(qt(name), "#ff3333"));
        } else {
            list->addItem(qt(name));
        }
    }
    list->setCurrentIndex(0);
}

void AbsCntlr::_close_add_gene_window() { _view->add_gene_window->close(); }

// The binary search needs GENE_LIST in sorted order. While the list is empty, as after genes are
// hidden, no name is found.
bool AbsCntlr::_listed_gene(const std::string& name) {
    const std::vector<std::string>& known = library::GENE_LIST;
    return std::binary_search(known.begin(), known.end(), name);
}

InputError AbsCntlr::_unknown_gene(const std::string& name) const {
    return InputError("The " + genome + " genes hold no gene named \"" + name + "\".");
}

void AbsCntlr::_add_gene() {
    const QString name = _view->add_gene_list->currentText().trimmed();
    // A refused name keeps the window open, so that it can be corrected.
    if (name.isEmpty()) throw InputError("Choose a gene or type its name.");
    // Both checks come before the window closes and before the model changes, so a refused name
    // leaves nothing half done.
    if (!_listed_gene(name.toStdString())) throw _unknown_gene(name.toStdString());
    _view->add_gene_window->close();
    _model->add_gene_name(name.toStdString());
    _view->add_gene_name(name);
    _view->clear_gene_action->setEnabled(true);
    _redraw_if_open();
}

// The list row doubles as the index into the model's names, so the two must keep the same order
// and change together.
void AbsCntlr::_remove_gene() {
    const int row = _view->gene_list->currentRow();
    if (row < 0) return;
    _model->remove_gene_name(static_cast<std::size_t>(row));
    // takeItem hands over ownership of the row, so it must be deleted here.
    delete _view->gene_list->takeItem(row);
    _view->gene_window->close();
    if (_model->get_gene_name_list().empty()) _view->clear_gene_action->setEnabled(false);
    _redraw_if_open();
}

void AbsCntlr::_clear_gene() {
    _model->remove_all_gene_names();
    _view->gene_list->clear();
    _view->clear_gene_action->setEnabled(false);
    _redraw_if_open();
}

void AbsCntlr::_open_gene_window() {
    const int row = _view->gene_list->currentRow();
    if (row < 0) return;
    const std::string name = _model->get_gene_name_list().at(static_cast<std::size_t>(row));
    // Uses the first record when a name has several, and needs at least one, since front() on an
    // empty result is undefined.
    const annotation::GeneRecord gene = _model->get_gene_database()->genes_by_name(name).front();
    _gene_name = name;
    _view->gene_window->setWindowTitle(qt(name));
    _view->gene_id->setText(qt("Gene ID: " + gene.gene_id));
    _view->gene_chrom->setText(qt("Chromosome: chr" + gene.contig));
    _view->gene_loci->setText(qt("Loci: " + std::to_string(gene.start) + "~" + std::to_string(gene.end)));
    _view->gene_strand->setText(qt("Strand: " + gene.strand));
    _view->gene_window->show();
}

void AbsCntlr::_show_gene_window(const Gene& gene, const std::string& chrom) {
    _gene_name = gene.get_name();
    _view->gene_window->setWindowTitle(qt(_gene_name));
    _view->gene_id->setText(qt("Gene ID: " + gene.get_id()));
    _view->gene_chrom->setText(qt("Chromosome: " + chrom));
    _view->gene_loci->setText(
        qt("Loci: " + std::to_string(gene.get_loci1()) + "~" + std::to_string(gene.get_loci2())));
    _view->gene_strand->setText(qt("Strand: " + gene.get_strand()));
    _view->gene_window->show();
    // When the gene is among the chosen ones, its row is selected so that _remove_gene acts on the
    // gene in the window.
    const QList<QListWidgetItem*> rows = _view->gene_list->findItems(qt(_gene_name), Qt::MatchExactly);
    if (!rows.isEmpty()) _view->gene_list->setCurrentItem(rows.front());
}

// Keeps the order of GENE_LIST, which _unchosen_genes_at relies on for its binary search. The
// chosen names are searched one by one because they need not be sorted.
std::vector<std::string> AbsCntlr::_unchosen_genes() const {
    const auto& chosen = _model->get_gene_name_list();
    std::vector<std::string> names;
    std::copy_if(library::GENE_LIST.begin(), library::GENE_LIST.end(), std::back_inserter(names),
                 [&](const std::string& name) { return std::find(chosen.begin(), chosen.end(), name) == chosen.end(); });
    return names;
}

// Takes the database's names at the locus and keeps those not chosen yet, in the database's order.
// The prefix is cut by position, so "chr12" becomes "12", and a name under three characters would
// make substr throw.
std::vector<std::string> AbsCntlr::_unchosen_genes_at(const std::string& chrom, std::int64_t start,
                                                      std::int64_t end) const {
    // The annotation store names chromosomes without "chr", X and Y in lower case.
    const std::string contig = chrom == "chrX" ? "x" : chrom == "chrY" ? "y" : chrom.substr(3);
    const std::vector<std::string> candidates = _unchosen_genes();
    std::vector<std::string> names;
    for (const std::string& name : _model->get_gene_database()->gene_names_at_locus(contig, start, end)) {
        if (std::binary_search(candidates.begin(), candidates.end(), name)) names.push_back(name);
    }
    return names;
}

void AbsCntlr::_display_gene() {
    _show_gene = !_show_gene;
    _view->hide_gene_action->setText(_show_gene ? "Hide Gene" : "Show Gene");
    if (_show_gene) {
        // hg38 and hg19 have their own lists, for example "hg38_gene_list"; any other assembly
        // uses the mm10 list. The list is loaded or emptied before the gene box is filled again.
        library::read_gene_list(genome == "hg38" || genome == "hg19" ? genome + "_gene_list" : "mm10_gene_list");
    } else {
        library::GENE_LIST.clear();
    }
    _fill_gene_box(false);
    _replot_shown();
}

void AbsCntlr::_display_gene_name() {
    _show_gene_name = !_show_gene_name;
    _view->gene_name_action->setText(_show_gene_name ? "Hide Gene Name" : "Show Gene Name");
    _replot_shown();
}

void AbsCntlr::_display_track_label() {
    _show_track_label = !_show_track_label;
    _view->hide_track_lab_action->setText(_show_track_label ? "Hide Track Label" : "Show Track Label");
    _replot_shown();
}

// Only the first map is drawn again. Without a file the slider's new value is not taken over.
void AbsCntlr::_set_fig1_size() {
    if (!file_path) return;
    _dpi1 = _view->fig1_size_slider->value();
    _plot();
}

// The label follows the slider at all times, but bins only affect tracks, so the map is redrawn
// only when there are some.
void AbsCntlr::_set_track_bins() {
    _view->bins->setText("Bins: " + QString::number(_view->bins_slider->value()));
    if (!_model->get_track_list().empty()) _redraw_if_open();
}

// Gives -1 when no row is selected, which the callers test before using it as an index.
int AbsCntlr::_selected_track() const { return _view->track_list->currentRow(); }

void AbsCntlr::_open_track_window() {
    const int row = _selected_track();
    if (row < 0) return;
    const auto idx = static_cast<std::size_t>(row);
    const QString title = _view->track_list->item(row)->text();
    _view->track_window->setWindowTitle(title);
    _view->track_file_path->setText(qt(_model->get_track_list().at(idx).get_file_path()));
    _view->track_name->setText(title);
    static const std::vector<std::string> types = {"Min", "Mean", "Max"};
    // The position in the list is the index passed to the window: Min 0, Mean 1, Max 2.
    const auto type = std::find(types.begin(), types.end(), _model->get_track_type(idx)) - types.begin();
    _view->refresh_track_window(qt(_model->get_track_color(idx)), static_cast<int>(type),
                                _model->get_track_min(idx), _model->get_track_max(idx),
                                _model->get_track_height(idx));
    _view->track_window->show();
}

// Changes the row's text and the window title, which _open_track_window later reads back; the
// model's track is not touched here.
void AbsCntlr::_rename_track() {
    const int row = _selected_track();
    if (row < 0) return;
    const QString name = _view->track_name->text();
    if (name == _view->track_list->item(row)->text()) return;
    _view->track_list->item(row)->setText(name);
    _view->track_window->setWindowTitle(name);
}

void AbsCntlr::_set_track_color() {
    const int row = _selected_track();
    if (row < 0) return;
    const QString color = _view->color_box->currentText();
    _model->set_color(static_cast<std::size_t>(row), color.toStdString());
    _view->set_track_color(row, color);
    _redraw_if_open();
}

void AbsCntlr::_add_more_color() {
    const int row = _selected_track();
    if (row < 0) return;
    const std::optional<std::string> color = ask_color(_view);
    if (!color) return;
    _model->set_color(static_cast<std::size_t>(row), *color);
    library::COLOR_LIST.push_back(*color);
    _view->color_box->addItem(qt(*color));
    _view->set_track_color(row, qt(*color));
    // The new colour was added at the end of both the list and the box, so the last index fits
    // both as long as they hold the same entries: with 9 colours it is 8.
    _view->color_box->setCurrentIndex(static_cast<int>(library::COLOR_LIST.size()) - 1);
    _redraw_if_open();
}

// Runs the edit on the selected track and redraws only when it returns true, so an edit that
// changes nothing costs no redraw. With no selection the edit is not called.
void AbsCntlr::_edit_selected_track(const std::function<bool(std::size_t)>& edit) {
    const int row = _selected_track();
    if (row >= 0 && edit(static_cast<std::size_t>(row))) _redraw_if_open();
}

void AbsCntlr::_set_track_type() {
    _edit_selected_track([this](std::size_t row) {
        _model->set_track_type(row, _view->track_type_box->currentText().toStdString());
        return true;
    });
}

void AbsCntlr::_set_track_min() {
    _edit_selected_track([this](std::size_t row) {
        // Rounding comes before the comparison, so 1.234 counts as unchanged when the stored
        // minimum is 1.23.
        const double value = round_to(_view->track_min->value(), 2);
        if (value == _model->get_track_min(row)) return false;
        _model->set_track_min(row, value);
        return true;
    });
}

void AbsCntlr::_set_track_max() {
    _edit_selected_track([this](std::size_t row) {
        const double value = round_to(_view->track_max->value(), 2);
        if (value == _model->get_track_max(row)) return false;
        _model->set_track_max(row, value);
        return true;
    });
}

void AbsCntlr::_set_track_height() {
    _edit_selected_track([this](std::size_t row) {
        _model->set_track_height(row, _view->track_height_slider->value());
        return true;
    });
}

void AbsCntlr::_remove_track() {
    const int row = _selected_track();
    if (row < 0) return;
    // Model and list drop the same row together, which keeps later row numbers valid for both.
    _model->remove_track(static_cast<std::size_t>(row));
    delete _view->track_list->takeItem(row);
    _view->track_window->close();
    _redraw_if_open();
}

void AbsCntlr::_remove_loops() {
    _model->remove_all_loops();
    // The colour is global, so it is reset here to keep the next loops from taking on the old
    // choice.
    library::LOOP_COLOR = library::DEFAULT_LOOP_COLOR;
    _view->remove_lp_action->setEnabled(false);
    _replot_shown();
}

void AbsCntlr::_set_loop_color() {
    const std::optional<std::string> color = ask_color(_view);
    if (!color) return;
    library::LOOP_COLOR = *color;
    _replot_shown();
}
