/*
 * Keeps the genes chosen for drawing in step between the model, which holds their names, and the
 * list widget, which shows them. Adding, removing and clearing change both and then redraw if a
 * file is open. The row of a gene in the widget is also its index in the model, so neither may be
 * changed or reordered alone. Names are checked against the sorted GENE_LIST, while details and
 * positions come from the gene database. Both ways of opening the gene window end in one method
 * that fills it.
 */
#include "cntlrs/gene_control.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStandardItemModel>
#include <algorithm>
#include <iterator>
#include <set>

#include "cntlrs/cntlr_context.h"
#include "cntlrs/gene_import.h"
#include "cntlrs/number_text.h"
#include "gene.h"
#include "models/abs_model.h"
#include "platform/annotation/gene_database.h"
#include "utilities/library/settings.h"
#include "views/abs_view.h"

void GeneControl::connect() {
    AbsView* v = _ctx.view;
    _ctx.on(v->clear_gene_action, [this] { _clear_gene(); });
    // The import gets a callback because the gene box can be refilled only after the new names
    // have been read.
    _ctx.on(v->import_gtf_action,
            [this] { gene_import::import_genes(*_ctx.view, *_ctx.model, [this] { set_onco_gene(); }); });
    _ctx.on(v->add_gene, [this] { _open_add_gene_window(); });
    _ctx.on(v->add_gene_cncl_button, [this] { _close_add_gene_window(); });
    _ctx.on(v->add_gene_conf_button, [this] { _add_gene(); });
    _ctx.on(v->remove_gene, [this] { _remove_gene(); });
    QObject::connect(v->gene_list, &QListWidget::itemDoubleClicked, v,
                     [this] { _ctx.guard([this] { _open_gene_window(); }); });
}

void GeneControl::set_onco_gene() { _ctx.steps._fill_gene_box(true); }

void GeneControl::_open_add_gene_window() {
    // Looked up by object name, so a view without such a box gives null and skips the reset.
    if (QComboBox* breakpoint = _ctx.view->findChild<QComboBox*>(QStringLiteral("add_gene_bp"))) {
        breakpoint->setCurrentIndex(0);
    }
    // Built anew at each opening, so the window does not show names from before a change of genome
    // or choice.
    _refresh_add_gene_list();
    _ctx.view->add_gene_window->show();
}

void GeneControl::_refresh_add_gene_list() {
    QComboBox* list = _ctx.view->add_gene_list;
    list->clear();
    // A QComboBox holds a QStandardItemModel unless given another model, and this code relies on
    // that: a coloured entry has to be appended as an item, while addItem takes plain text.
    auto* items = qobject_cast<QStandardItemModel*>(list->model());
    const std::set<std::string>& onco = library::ONCO_GENE_LIST();
    for (const std::string& name : _ctx.steps._get_gene_list()) {
        if (onco.count(name)) {
            items->appendRow(_ctx.view->set_item_color(qt(name), "#ff3333"));
        } else {
            list->addItem(qt(name));
        }
    }
    list->setCurrentIndex(0);
}

void GeneControl::_close_add_gene_window() { _ctx.view->add_gene_window->close(); }

bool GeneControl::_listed_gene(const std::string& name) {
    const std::vector<std::string>& known = library::GENE_LIST;
    // Binary search needs GENE_LIST sorted in plain string order. The match is exact and depends
    // on case, so "myc" does not find "MYC".
    return std::binary_search(known.begin(), known.end(), name);
}

InputError GeneControl::_unknown_gene(const std::string& name) const {
    return InputError("The " + _ctx.state.genome + " genes hold no gene named \"" + name + "\".");
}

void GeneControl::_add_gene() {
    AbsView* v = _ctx.view;
    // Trimmed because the name can be typed: " MYC " is looked up as "MYC".
    const QString name = v->add_gene_list->currentText().trimmed();
    // A refused name keeps the window open, so that it can be corrected.
    if (name.isEmpty()) throw InputError("Choose a gene or type its name.");
    if (!_listed_gene(name.toStdString())) throw _unknown_gene(name.toStdString());
    v->add_gene_window->close();
    _ctx.model->add_gene_name(name.toStdString());
    v->add_gene_name(name);
    v->clear_gene_action->setEnabled(true);
    _ctx.redraw_if_open();
}

void GeneControl::_remove_gene() {
    AbsView* v = _ctx.view;
    const int row = v->gene_list->currentRow();
    // The row is -1 when nothing is selected, and the cast below would turn that into a huge
    // index.
    if (row < 0) return;
    _ctx.model->remove_gene_name(static_cast<std::size_t>(row));
    // takeItem gives up ownership of the item, so it has to be deleted here.
    delete v->gene_list->takeItem(row);
    v->gene_window->close();
    // Clearing stays possible until the last chosen gene is gone.
    if (_ctx.model->get_gene_name_list().empty()) v->clear_gene_action->setEnabled(false);
    _ctx.redraw_if_open();
}

void GeneControl::_clear_gene() {
    _ctx.model->remove_all_gene_names();
    _ctx.view->gene_list->clear();
    _ctx.view->clear_gene_action->setEnabled(false);
    _ctx.redraw_if_open();
}

void GeneControl::_fill_gene_window(const std::string& name, const std::string& id, const std::string& chrom,
                                    std::int64_t start, std::int64_t end, const std::string& strand) {
    AbsView* v = _ctx.view;
    // Records in the state which gene the window is showing, whichever way it was opened.
    _ctx.state.gene_name = name;
    v->gene_window->setWindowTitle(qt(name));
    v->gene_id->setText(qt("Gene ID: " + id));
    v->gene_chrom->setText(qt("Chromosome: " + chrom));
    v->gene_loci->setText(qt("Loci: " + std::to_string(start) + "~" + std::to_string(end)));
    v->gene_strand->setText(qt("Strand: " + strand));
    v->gene_window->show();
}

void GeneControl::_open_gene_window() {
    const int row = _ctx.view->gene_list->currentRow();
    if (row < 0) return;
    const std::string name = _ctx.model->get_gene_name_list().at(static_cast<std::size_t>(row));
    // When several records share the name, the first one is shown. The lookup must find at least
    // one, as front() needs an element.
    const annotation::GeneRecord gene = _ctx.model->get_gene_database()->genes_by_name(name).front();
    _fill_gene_window(name, gene.gene_id, "chr" + gene.contig, gene.start, gene.end, gene.strand);
}

void GeneControl::_show_gene_window(const Gene& gene, const std::string& chrom) {
    _fill_gene_window(gene.get_name(), gene.get_id(), chrom, gene.get_loci1(), gene.get_loci2(),
                      gene.get_strand());
    QListWidget* list = _ctx.view->gene_list;
    const QList<QListWidgetItem*> rows = list->findItems(qt(gene.get_name()), Qt::MatchExactly);
    // Makes the shown gene the current row, the one that _remove_gene and _open_gene_window act
    // on. A gene that is not in the list leaves the selection alone.
    if (!rows.isEmpty()) list->setCurrentItem(rows.front());
}

std::vector<std::string> GeneControl::_unchosen_genes() const {
    const auto& chosen = _ctx.model->get_gene_name_list();
    std::vector<std::string> names;
    // Copying keeps the order of GENE_LIST, so the result is sorted whenever that list is, which
    // _unchosen_genes_at depends on.
    std::copy_if(library::GENE_LIST.begin(), library::GENE_LIST.end(), std::back_inserter(names),
                 [&](const std::string& name) {
                     return std::find(chosen.begin(), chosen.end(), name) == chosen.end();
                 });
    return names;
}

std::vector<std::string> GeneControl::_unchosen_genes_at(const std::string& chrom, std::int64_t start,
                                                         std::int64_t end) const {
    // The annotation store names chromosomes without "chr", X and Y in lower case.
    const std::string contig = chrom == "chrX" ? "x" : chrom == "chrY" ? "y" : chrom.substr(3);
    const std::vector<std::string> candidates = _unchosen_genes();
    std::vector<std::string> names;
    for (const std::string& name : _ctx.model->get_gene_database()->gene_names_at_locus(contig, start, end)) {
        // Drops genes at the locus that are already chosen or not in GENE_LIST. The order of the
        // result is the database's, not the alphabet's.
        if (std::binary_search(candidates.begin(), candidates.end(), name)) names.push_back(name);
    }
    return names;
}
