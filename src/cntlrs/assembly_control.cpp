/*
 * Switches a mode window between genome assemblies. A menu pick goes through _set_genome_action
 * and a newly chosen file through _take_assembly_of; both end in set_genome, which resets the
 * window, loads the new gene list, drops genes missing from it and reopens the file that was open.
 * The two paths differ through the shared state: _take_assembly_of empties file_path first, so
 * set_genome has nothing to reopen, while a menu pick leaves it set and is remembered in
 * _picked_for.
 */
#include "cntlrs/assembly_control.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QStatusBar>
#include <QStringList>
#include <utility>

#include "cntlrs/cntlr_context.h"
#include "cntlrs/gene_control.h"
#include "cntlrs/number_text.h"
#include "models/abs_model.h"
#include "utilities/library/resolution.h"
#include "utilities/library/settings.h"
#include "views/abs_view.h"

void AssemblyControl::connect() {
    const AbsView* v = _ctx.view;
    _ctx.on(v->hg38_action, [this] { _set_hg38(); });
    _ctx.on(v->hg19_action, [this] { _set_hg19(); });
    _ctx.on(v->mm10_action, [this] { _set_mm10(); });
}

void AssemblyControl::_set_hg38() { _set_genome_action("hg38"); }
void AssemblyControl::_set_hg19() { _set_genome_action("hg19"); }
void AssemblyControl::_set_mm10() { _set_genome_action("mm10"); }

void AssemblyControl::_take_assembly_of(const std::string& path, const library::FileChroms& chroms) {
    // An unset _picked_for equals no path, so this returns early only for the picked file. Any
    // other path ends the pick: after a.cool was picked for and b.cool is opened, a.cool would be
    // matched by its chromosomes again.
    if (_picked_for == path) return;
    _picked_for.reset();
    const std::optional<std::string> match = library::matching_assembly(chroms);
    if (match && *match != _ctx.state.genome) {
        // The file being replaced is not drawn again under the new assembly: this one is drawn once, after.
        _ctx.state.file_path.reset();
        set_genome(*match);
    }
    _ctx.view->statusBar()->showMessage(match
                                            ? qt("Assembly " + *match + ", from the file's chromosomes.")
                                            : qt("The file's chromosomes match no known assembly: genes of " +
                                                 _ctx.state.genome + " may be misplaced."));
}

void AssemblyControl::_set_genome_action(const std::string& chosen) {
    // Read before set_genome, which overwrites the state's assembly.
    const bool changed = _ctx.state.genome != chosen;
    set_genome(chosen);
    if (!changed || !_ctx.state.file_path) return;
    const library::FileChroms& chroms = _ctx.state.file_chroms;
    if (library::fits_assembly(chosen, chroms)) {
        _ctx.view->statusBar()->showMessage(qt("Assembly " + chosen + ", from the file's chromosomes."));
        return;
    }
    // For example, hg19 picked for a file that matches hg38 gives the first warning, naming both;
    // a file that matches nothing gives the second, naming only hg19.
    const std::optional<std::string> match = library::matching_assembly(chroms);
    const QString warning =
        match ? qt("The open file's chromosomes are those of " + *match + ": genes of " + chosen +
                   " may be misplaced.")
              : qt("The open file's chromosomes are not those of " + chosen + ": genes may be misplaced.");
    _ctx.view->statusBar()->showMessage(warning);
    _ctx.view->refresh_message_box("Warning!", warning, "Warning");
}

void AssemblyControl::set_genome(const std::string& chosen) {
    AbsView* v = _ctx.view;
    const std::pair<QAction*, const char*> actions[] = {
        {v->hg38_action, "hg38"}, {v->hg19_action, "hg19"}, {v->mm10_action, "mm10"}};
    // The tick is set before the early return below, so a call with the current assembly still
    // brings the menu texts up to date.
    for (const auto& [action, name] : actions) action->setText(name == chosen ? QString(name) + " ✓" : name);
    if (_ctx.state.genome == chosen) return;
    // The assembly changes how the map is annotated, not what it holds: the open file stays open and is drawn
    // again, under the new assembly's genes.
    const std::optional<std::string> open = std::exchange(_ctx.state.file_path, std::nullopt);
    // The local copy of the path survives this reset, which clears file_path, the labels and the
    // canvas.
    _reset_genome(chosen);
    library::read_gene_list(chosen + "_gene_list");
    _ctx.steps._fill_gene_box(true);
    // _listed_gene is given only a name, not an assembly, so the new gene list has to be read
    // before this call.
    _drop_genes_unknown_to(chosen);
    if (!open) return;
    // Set before check_cooler_file, so that a _take_assembly_of for this path returns at once
    // instead of undoing the switch.
    _picked_for = open;
    _ctx.steps.check_cooler_file(*open);
}

void AssemblyControl::_drop_genes_unknown_to(const std::string& assembly) {
    std::vector<std::string>& chosen = _ctx.model->get_gene_name_list();
    QStringList dropped;
    // Runs from the last row to the first, so a removal never shifts a row still to be checked.
    // Three genes are visited as rows 2, 1, 0; the test comes before the decrement, so the
    // unsigned index is never used after wrapping.
    for (std::size_t row = chosen.size(); row-- > 0;) {
        if (GeneControl::_listed_gene(chosen[row])) continue;
        // Prepending restores the list's own order in the message, and the name is copied before
        // its entry is removed.
        dropped.prepend(qt(chosen[row]));
        _ctx.model->remove_gene_name(row);
        // The widget's rows must match the model's list one to one. takeItem gives up ownership of
        // the item, hence the delete.
        delete _ctx.view->gene_list->takeItem(static_cast<int>(row));
    }
    if (chosen.empty()) _ctx.view->clear_gene_action->setEnabled(false);
    if (dropped.isEmpty()) return;
    _ctx.view->refresh_message_box(
        "Warning!", qt(assembly) + " has no gene " + dropped.join(", ") + ": removed from the chosen genes.",
        "Warning");
}

void AssemblyControl::_reset_genome(const std::string& new_genome) {
    ViewState& s = _ctx.state;
    AbsView* v = _ctx.view;
    s.genome = new_genome;
    _ctx.model->set_genome(new_genome);
    _ctx.steps._reset_mode_state();
    s.file_path.reset();
    _ctx.steps._set_button(false);
    s.le_col_sc = 0;
    s.ri_col_sc = 50;
    s.max_col_sc = library::DEFAULT_MIN_COLOR_SCALE;
    s.tri_mode = false;
    s.show_gene_name = true;
    v->gene_name_action->setText("Hide Gene Name");
    v->res_box->clear();
    for (std::int64_t res : {50000, 100000, 250000, 500000, 1000000}) {
        v->res_box->addItem(qt(library::get_res_name(res)));
    }
    // Index 4 is the last of the five bin sizes just added, 1000000.
    v->res_box->setCurrentIndex(4);
    v->clear_canvas();
    v->set_genome(qt(new_genome));
    _reset_labels();
}

void AssemblyControl::_reset_labels() {
    const AbsView* v = _ctx.view;
    const std::pair<QLabel*, const char*> labels[] = {
        {v->file_name, "No File"},      {v->depth, "Seq Depth:"},    {v->chrom, "Chrom:"},
        {v->resolution, "Resolution:"}, {v->counts, "Color Scale:"}, {v->location1, "Loci  #1:"},
        {v->location2, "Loci  #2:"}};
    for (const auto& [label, text] : labels) label->setText(text);
}
