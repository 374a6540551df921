/*
 * Keeps the shared view state and the window's controls in step while the user picks chromosomes,
 * jumps to a gene, switches the triangle view or returns to whole chromosomes. The methods change
 * the state in _ctx.state and the widgets together, and drawing goes through _ctx.steps._plot().
 * plot_region and plot_region_at settle the resolution flag first and then call draw, which can
 * empty the model beforehand. Several actions lead to the file import when no file is open.
 * Choosing a chromosome and go_whole_genome do not draw, so their callers plot afterwards.
 */
#include "cntlrs/svd_navigation.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <vector>

#include "cntlrs/cntlr_context.h"
#include "cntlrs/gene_control.h"
#include "cntlrs/number_text.h"
#include "cntlrs/resolution_control.h"
#include "models/svd_model.h"
#include "platform/annotation/gene_database.h"
#include "utilities/library/genome.h"
#include "utilities/library/resolution.h"
#include "utilities/library/settings.h"
#include "views/svd_view.h"

namespace {

// Set on entering the triangle view; leaving it through _set_tri_mode raises the value to at least
// DEFAULT_STD_DPI.
constexpr int kTriangleDpi = 130;

}  // namespace

SvdView& SvdNavigation::view() const { return _ctx.view_as<SvdView>(); }

void SvdNavigation::connect() {
    SvdView& v = view();
    _ctx.on(v.go_button, [this] { go_chrom(); });
    _ctx.on(v.clear, [this] { back_to_chrom(); });
    // Qt emits activated for a choice the user makes, not for setCurrentIndex, so resetting the
    // box in back_to_chrom does not start a gene search.
    QObject::connect(v.gene_box, &QComboBox::activated, &v, [this] { _ctx.guard([this] { goto_gene(); }); });
    // A region typed into the fields is drawn on Enter, as the Go button would.
    for (QLineEdit* field : {v.loci11, v.loci12, v.loci21, v.loci22}) {
        QObject::connect(field, &QLineEdit::returnPressed, &v,
                         [this] { _ctx.guard([this] { go_chrom(); }); });
    }
}

// Hands the resolution back to the automatic choice before drawing; plot_region_at is the
// counterpart that holds a given one.
void SvdNavigation::plot_region(bool afresh) {
    _ctx.state.res_clicked = false;
    draw(afresh);
}

// The state, the box and the flag must agree: res_clicked marks the resolution as chosen, so the
// automatic choice does not replace it.
void SvdNavigation::plot_region_at(std::int64_t res) {
    _ctx.state.res = res;
    view().res_box->setCurrentText(qt(library::get_res_name(res)));
    _ctx.state.res_clicked = true;
    draw(true);
}

void SvdNavigation::draw(bool afresh) {
    if (afresh) _ctx.model->clear();
    _ctx.steps._plot();
}

// The argument is the enabled state of the column and vertical controls: false is passed on
// entering the triangle view, true on leaving it.
void SvdNavigation::disable_tri_mode(bool status) {
    SvdView& v = view();
    for (QWidget* widget :
         std::initializer_list<QWidget*>{v.chr2_box, v.loci21, v.loci22, v.move_up, v.move_down}) {
        widget->setEnabled(status);
    }
}

void SvdNavigation::_get_chr1(int index) { choose_chromosome(true, index); }

void SvdNavigation::_get_chr2(int index) { choose_chromosome(false, index); }

// Brings the state, the other box and the triangle controls in line with a new choice in one box.
// first selects the row box as the source. An index is used for both boxes, so they must list the
// chromosomes in the same order.
void SvdNavigation::choose_chromosome(bool first, int index) {
    SvdView& v = view();
    ViewState& s = _ctx.state;
    QComboBox* other_box = first ? v.chr2_box : v.chr1_box;
    std::string& chosen = first ? s.chr1 : s.chr2;
    std::string& other = first ? s.chr2 : s.chr1;
    const std::string name = (first ? v.chr1_box : v.chr2_box)->itemText(index).toStdString();
    // Ends a repeated call for the same name. Where the other box is moved below, its state is
    // written beforehand, so a handler answering that move would stop here.
    if (name == chosen) return;
    chosen = name;
    if (name == "ALL") {
        // The whole genome is shown against itself, so "ALL" on one axis forces it on the other.
        other = "ALL";
        other_box->setCurrentIndex(0);
        _ctx.steps._set_button(false);
        // Leaving a triangle view by the row box gives the column box back.
        if (first && !v.chr2_box->isEnabled()) {
            v.chr2_box->setEnabled(true);
            v.tri_mode->setChecked(false);
            s.tri_mode = false;
        }
        s.dpi1 = library::DEFAULT_STD_DPI;
        return;
    }
    _ctx.steps._set_button(true);
    // Coming from the whole genome, the first choice fills both axes: picking chr3 gives chr3
    // against chr3, and picking chr5 for the columns afterwards gives chr3 against chr5.
    if (other == "ALL") {
        other = name;
        other_box->setCurrentIndex(index);
    }
    // The triangle view shows one chromosome against itself: the column box follows the row box.
    if (first && s.tri_mode) {
        v.chr2_box->setCurrentIndex(index);
        s.chr2 = s.chr1;
        disable_tri_mode(false);
    }
    // Two different chromosomes have no triangle view, so its button is disabled and the mode is
    // dropped.
    if (s.chr1 != s.chr2) {
        v.tri_mode->setEnabled(false);
        s.tri_mode = false;
    }
}

void SvdNavigation::go_chrom() {
    if (!_ctx.state.file_path) return _ctx._import_cooler_file();
    plot_region(true);
}

// Finds the named gene and shows it with 500,000 base pairs on either side. A gene from 2,000,000
// to 2,050,000 gives 1,500,000 to 2,550,000; one starting at 300,000 gives a region from 0.
void SvdNavigation::goto_gene() {
    SvdView& v = view();
    const std::string name = v.gene_box->currentText().toStdString();
    if (name == "None" || name.empty()) return;
    if (!GeneControl::_listed_gene(name)) {
        // The box took the typed name in as an entry of its own: take it out again, keep the text to correct.
        v.gene_box->removeItem(v.gene_box->currentIndex());
        v.gene_box->setEditText(QString::fromStdString(name));
        throw _genes._unknown_gene(name);
    }
    std::vector<annotation::GeneRecord> records;
    try {
        records = _ctx.model->get_gene_database()->genes_by_name(name);
    } catch (const annotation::UnknownGene&) {
        // The database's own exception becomes the same message as for a name missing from the
        // list.
        throw _genes._unknown_gene(name);
    }
    _ctx.state.gene_name = name;
    // When several records share the name, the first one decides the region.
    const annotation::GeneRecord& gene = records.front();
    const int index = v.chr1_box->findText(qt("chr" + gene.contig));
    // findText gives -1 for a missing entry, and entry 0 is the whole genome; neither is a
    // chromosome to show.
    if (index <= 0) {
        throw InputError("The gene " + name + " lies on " + gene.contig + ", which the map does not show.");
    }
    // A gene near the chromosome's start gets a region from position 0, not from before it.
    show_gene_region(name, index, std::max<std::int64_t>(gene.start - 500000, 0), gene.end + 500000);
}

// Sets up a triangle view of one chromosome, with both axes on the same entry and the column
// fields empty. Without a file the selection is still prepared, and the import is started instead
// of a plot.
void SvdNavigation::show_gene_region(const std::string& name, int index, std::int64_t start,
                                     std::int64_t end) {
    SvdView& v = view();
    ViewState& s = _ctx.state;
    s.chr1 = s.chr2 = v.chr1_box->itemText(index).toStdString();
    v.chr1_box->setCurrentIndex(index);
    v.chr2_box->setCurrentIndex(index);
    v.loci11->setText(QString::number(start));
    v.loci12->setText(QString::number(end));
    v.loci21->clear();
    v.loci22->clear();
    v.tri_mode->setEnabled(true);
    v.tri_mode->setChecked(true);
    v.clear_gene_action->setEnabled(true);
    disable_tri_mode(false);
    s.tri_mode = true;
    s.dpi1 = kTriangleDpi;
    auto& names = _ctx.model->get_gene_name_list();
    // A gene visited before is not added a second time to the model's list or the view.
    if (std::find(names.begin(), names.end(), name) == names.end()) {
        _ctx.model->add_gene_name(name);
        v.add_gene_name(qt(name));
    }
    if (!s.file_path) return _ctx._import_cooler_file();
    _ctx.steps._set_button(true);
    // Repeated after _set_button so that the column controls end up disabled whatever that step
    // did to them.
    disable_tri_mode(false);
    v.res_box->setCurrentIndex(0);
    // The first entry is the starting point for the automatic choice, which plot_region then
    // allows.
    s.res = library::get_res_num(v.res_box->currentText().toStdString());
    plot_region(true);
}

// Empties the bounds, which stands for whole chromosomes, and forgets the gene, while the
// chromosome pair stays. It does nothing over the whole genome or without a file.
void SvdNavigation::back_to_chrom() {
    ViewState& s = _ctx.state;
    if (!s.file_path || s.chr1 == "ALL") return;
    SvdView& v = view();
    for (QLineEdit* field : {v.loci11, v.loci12, v.loci21, v.loci22}) field->clear();
    s.gene_name.clear();
    v.gene_box->setCurrentIndex(0);
    const std::vector<std::string>& resolutions = s.resolutions;
    // Prefers 250 kb, then 500 kb, then the last entry of the resolution box: a file offering
    // 500,000 but not 250,000 is shown at 500 kb.
    s.res = offers_resolution(resolutions, 250000) ? 250000
            : offers_resolution(resolutions, 500000)
                ? 500000
                : library::get_res_num(v.res_box->itemText(v.res_box->count() - 1).toStdString());
    v.res_box->setCurrentText(qt(library::get_res_name(s.res)));
    // The model is not cleared here, unlike in the other uses of plot_region.
    plot_region(false);
}

void SvdNavigation::_set_tri_mode() {
    ViewState& s = _ctx.state;
    if (!s.file_path) return _ctx._import_cooler_file();
    // Compares the chromosomes held by the model, not those in the boxes, so a pair chosen but not
    // yet plotted does not count.
    if (_ctx.model->get_chr1() != _ctx.model->get_chr2()) return;
    SvdView& v = view();
    if (v.tri_mode->isChecked()) {
        s.tri_mode = true;
        v.loci21->clear();
        v.loci22->clear();
        disable_tri_mode(false);
        s.dpi1 = kTriangleDpi;
    } else {
        s.tri_mode = false;
        // The column fields were emptied for the triangle; copying the row bounds makes the square
        // map show the same region on both axes.
        v.loci21->setText(v.loci11->text());
        v.loci22->setText(v.loci12->text());
        disable_tri_mode(true);
        s.dpi1 = std::max(*s.dpi1, library::DEFAULT_STD_DPI);
    }
    // Draws directly and leaves res_clicked alone, so a resolution the user picked survives the
    // switch.
    _ctx.steps._plot();
}

// Opens the map of two chromosomes given by their names without "chr". Both are looked up before a
// box or the state changes, so a failed look-up leaves the view as it was.
void SvdNavigation::open_chromosome_pair(const std::string& row_key, const std::string& column_key) {
    SvdView& v = view();
    ViewState& s = _ctx.state;
    // The boxes list the file's own names ("chr1" or "1").
    const auto listed = [](QComboBox* box, const std::string& key) {
        for (int i = 1; i < box->count(); ++i) {
            if (library::chrom_key(box->itemText(i).toStdString()) == key) return i;
        }
        throw std::runtime_error("The chromosome " + key + " is not listed.");
    };
    const int rows = listed(v.chr1_box, row_key), cols = listed(v.chr2_box, column_key);
    v.chr1_box->setCurrentIndex(rows);
    v.chr2_box->setCurrentIndex(cols);
    s.chr1 = v.chr1_box->currentText().toStdString();
    s.chr2 = v.chr2_box->currentText().toStdString();
    _ctx.steps._set_button(true);
    if (s.chr1 != s.chr2) v.tri_mode->setEnabled(false);
    // Without 500 kb in the file the present resolution stays as the starting point.
    if (offers_resolution(s.resolutions, 500000)) {
        s.res = 500000;
        v.res_box->setCurrentText("500kb");
    }
    plot_region(true);
}

// Puts both axes back to "ALL" and undoes what the triangle view set. The bounds fields are not
// touched, and drawing is left to the caller.
void SvdNavigation::go_whole_genome() {
    SvdView& v = view();
    ViewState& s = _ctx.state;
    s.chr1 = s.chr2 = "ALL";
    v.chr1_box->setCurrentIndex(0);
    v.chr2_box->setCurrentIndex(0);
    _ctx.steps._set_button(false);
    v.chr2_box->setEnabled(true);
    v.tri_mode->setChecked(false);
    s.tri_mode = false;
    s.dpi1 = library::DEFAULT_STD_DPI;
}
