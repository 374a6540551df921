/*
 * Builds the Reconstruction window: a query bar with two breakpoints, a control column, two figure
 * areas side by side, and the dialogs for adding genes and calling loops. init_ui() has the base
 * create its regular items before it adds the loop dialog, then sizes and titles the window. The
 * widgets are kept in members for other code to read, fill and enable, as no signal is connected
 * here. clear_canvas(), set_genome() and closeEvent() act on those members afterwards and need
 * them to be set.
 */
#include "views/svr_view.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSlider>
#include <QSplitter>
#include <QVBoxLayout>

#include "utilities/library/genome.h"
#include "utilities/library/settings.h"
#include "views/styles.h"
#include "views/view_helpers.h"

namespace {

// Designated fields must be named in the order in which styles::Combo declares them, and those
// left out keep their defaults: here the font stays at 15 px and the box sets its own colours.
const styles::Combo kSvListCombo{.left_padding = 5, .right_padding = 2};
const styles::Combo kZoomCombo{.left_padding = 30, .selected_right_padding = 1, .drop_down_right_padding = 5};
// Without colours the sheet sets neither text nor background colour for the box itself; its
// borders, paddings and selection colours remain.
const styles::Combo kAddGeneListCombo{.colours = false};

}  // namespace

// Creates none of this class's widgets; init_ui() has to run before the members are used.
SvrView::SvrView(QWidget* parent) : AbsView(parent) {}

// _set_cl_window() is called here because the loop dialog belongs to this window alone. It uses
// this window as the dialog's parent and touches none of the bars.
void SvrView::init_ui() {
    _init_regular_items();
    _set_cl_window();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // An available area of 1920 x 1040 leads to a request for 1820 x 940.
    place_on_screen(available.width() - 100, available.height() - 100);
    setWindowTitle("Reconstruction Mode");
}

void SvrView::_set_menu_bar() {
    // Has to come first, since the menus below mix its actions, such as imp_cl_action and
    // ref_action, with the ones created here.
    _set_regular_menu_items();
    imp_sv_action = named(new QAction("Import SV List", this), "imp_sv_action");
    call_lp_action = named(new QAction("Call Loop", this), "call_lp_action");
    // Starts greyed out, and no code in this class enables it; that is left to whoever knows that
    // loops can be called.
    call_lp_action->setEnabled(false);
    svd_mode_action = named(new QAction("Switch to Discovery Mode", this), "svd_mode_action");
    svd_mode_action->setShortcut(QKeySequence("Ctrl+M"));
    export_loop_action = named(new QAction("Export Loop List as BEDPE", this), "export_loop_action");
    // Joins the factor to a common caption, so "2" becomes "Color Scale x 2", and names the action
    // for lookup.
    auto factor = [this](const char* name, const QString& text) {
        return named(new QAction("Color Scale x " + text, this), name);
    };
    inter_cl_fct1_action = factor("inter_cl_fct1_action", "1");
    // The tick is part of the action's text, not the mark of a checkable action, so moving it
    // means changing the text of two actions.
    inter_cl_fct2_action = factor("inter_cl_fct2_action", "1.5 ✓");
    inter_cl_fct3_action = factor("inter_cl_fct3_action", "2");
    inter_cl_fct4_action = factor("inter_cl_fct4_action", "2.5");
    inter_cl_fct5_action = factor("inter_cl_fct5_action", "3");
    inter_cl_fct6_action = factor("inter_cl_fct6_action", "3.5");
    inter_cl_fct7_action = factor("inter_cl_fct7_action", "4");

    QMenu* file_menu = menuBar()->addMenu("&File");
    file_menu->addActions({imp_cl_action, imp_sv_action, imp_bw_action, imp_lp_action});
    file_menu->addSeparator();
    file_menu->addActions({save_action, export_loop_action});
    QMenu* functions_menu = menuBar()->addMenu("&Functions");
    functions_menu->addActions(
        {ref_action, clear_gene_action, remove_track_action, call_lp_action, remove_lp_action});
    QMenu* settings_menu = menuBar()->addMenu("&Settings");
    // The gene menu is returned so that its font can be set together with the others at the end.
    QMenu* gene_menu = _add_display_submenus(settings_menu);
    settings_menu->addAction(hide_track_lab_action);
    settings_menu->addMenu("&Interaction Color Scale")
        ->addActions({inter_cl_fct1_action, inter_cl_fct2_action, inter_cl_fct3_action, inter_cl_fct4_action,
                      inter_cl_fct5_action, inter_cl_fct6_action, inter_cl_fct7_action});
    settings_menu->addActions({col_perc_action, map_col_action, loop_col_action});
    _add_settings_tail(settings_menu, svd_mode_action);
    _set_menu_fonts({file_menu, functions_menu, settings_menu, gene_menu});
}

void SvrView::_set_query_bar() {
    auto* bar = new QWidget(main_widget);
    // The bar may shrink but not grow beyond its hinted height, which leaves extra window height
    // to the figures.
    bar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);

    // Shared by the breakpoint fields and the extend length, so all three have the same minimum
    // size and are fitted to the same widest position.
    auto position_edit = [](const char* name, QWidget* parent) {
        auto* edit = named(make_line_edit(14, styles::WHITE_BORDERED_LINE_EDIT, parent), name);
        edit->setMinimumSize(100, 25);
        fit_text_width(edit, WIDEST_POSITION);
        return edit;
    };
    // Builds a chromosome box, a position field and a strand button in one group. The three
    // pointers are references to the members, so one lambda sets up both breakpoints; it captures
    // the local bar by reference and must not outlive this method.
    auto breakpoint_group = [&](const QString& title, const char* box_name, QComboBox*& box,
                                const char* bp_name, QLineEdit*& bp, const char* strand_name,
                                QPushButton*& strand) {
        auto* group = make_group(title, bar);
        group->setMinimumSize(200, 85);
        group->setMaximumWidth(500);
        auto* group_layout = new QHBoxLayout(group);
        box = named(make_combo({}, styles::combo(styles::REGION_COMBO), group), box_name);
        box->setMinimumSize(75, 20);
        bp = position_edit(bp_name, group);
        strand = named(make_button("+/-", styles::CHECKABLE_BUTTON, group), strand_name);
        // The button keeps its state after a click, so the choice of strand can be read from
        // isChecked(). It starts unchecked.
        strand->setCheckable(true);
        strand->setMinimumSize(50, 25);
        group_layout->addWidget(box);
        group_layout->addWidget(bp);
        group_layout->addWidget(strand);
        return group;
    };
    QGroupBox* bp1_group = breakpoint_group("Breakpoint #1", "chr1_box", chr1_box, "bp1", bp1, "str1", str1);
    QGroupBox* bp2_group = breakpoint_group("Breakpoint #2", "chr2_box", chr2_box, "bp2", bp2, "str2", str2);
    // Needs both chromosome boxes, so it follows the two breakpoint groups.
    set_genome(library::DEFAULT_GENOME);

    auto* ext_group = make_group("Extend Length", bar);
    ext_group->setMinimumSize(120, 85);
    // The stretch factors below let this group grow, but only up to 350 px; a breakpoint group
    // stops at 500 px. Width beyond those limits is left to the colour-scale group.
    ext_group->setMaximumWidth(350);
    auto* ext_layout = new QHBoxLayout(ext_group);
    ext = position_edit("ext", ext_group);
    ext_layout->addWidget(ext);

    QGroupBox* res_group = _make_res_group(bar);
    QGroupBox* color_group = _make_color_scale_group(bar, 25);

    auto* sv_group = make_group("SV List", bar);
    sv_group->setMinimumSize(120, 25);
    auto* sv_layout = new QHBoxLayout(sv_group);
    sv_list_box = named(make_combo({"None"}, styles::combo(kSvListCombo), sv_group), "sv_list_box");
    sv_list_box->setMinimumSize(80, 20);
    sv_layout->addWidget(sv_list_box);

    // The position fields and the slider share the spare width; the boxes keep their natural width.
    const std::pair<QGroupBox*, int> groups[] = {{bp1_group, 1}, {bp2_group, 1},   {ext_group, 1},
                                                 {res_group, 0}, {color_group, 1}, {sv_group, 0}};
    // Groups with stretch 0 stay near their hinted width while those with 1 can take the spare
    // width.
    for (const auto& [group, stretch] : groups) layout->addWidget(group, stretch);
    main_layout->addWidget(bar);
    main_layout->addWidget(_display_widget);
}

void SvrView::_set_ctrl_bar() {
    auto* column = new QWidget(_display_widget);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);

    // Hands over the address of each label member with its object name and starting text.
    // heatmap_info_box is placed right after, so this call must come first.
    make_heatmap_info_box(column, 180,
                          {{&file_name, "file_name", "No File"},
                           {&depth, "depth", "Seq Depth:"},
                           {&sv_type, "sv_type", "SV Type: "},
                           {&chrom, "chrom", "Chrom:"},
                           {&location1, "location1", "Loci  #1:"},
                           {&strand1, "strand1", "Strand #1:   +"},
                           {&location2, "location2", "Loci  #2:"},
                           {&strand2, "strand2", "Strand #2:   +"},
                           {&resolution, "resolution", "Resolution:"},
                           {&counts, "counts", "Color Scale:"}});
    // Added without an alignment, so the box fills the column's width; the groups below are
    // centred at their own width.
    layout->addWidget(heatmap_info_box);
    QGroupBox* button_group = _make_button_group(column);
    // The last argument is a reference to the member that receives the slider, so each call must
    // name a different one.
    QGroupBox* fig1_group = _make_size_group(column, "Figure #1 Size", "fig1_size_slider", fig1_size_slider);
    QGroupBox* fig2_group = _make_size_group(column, "Figure #2 Size", "fig2_size_slider", fig2_size_slider);
    for (QGroupBox* group : {button_group, fig1_group, fig2_group, _make_zoom_group(column)}) {
        layout->addWidget(group, 0, Qt::AlignHCenter);
    }
    // Absorbs the remaining height so that the groups stay together at the top.
    layout->addStretch();
    _display_layout->addWidget(column);
}

// Lays out four buttons in a 2 x 2 grid with a common size range and point size. Refresh and Clear
// Gene start disabled, and nothing in this class enables them.
QGroupBox* SvrView::_make_button_group(QWidget* column) {
    auto* button_group = make_group("", column);
    button_group->setMinimumSize(200, 50);
    auto* button_layout = new QGridLayout(button_group);
    tri_mode = named(make_button("Tri Mode", styles::CHECKABLE_BUTTON, button_group), "tri_mode");
    tri_mode->setCheckable(true);
    reconst = named(make_button("Reconst", styles::ROUNDED_BUTTON, button_group), "reconst");
    refresh = named(make_button("Refresh", styles::ROUNDED_BUTTON, button_group), "refresh");
    refresh->setEnabled(false);
    clear_gene = named(make_button("Clear Gene", styles::ROUNDED_BUTTON, button_group), "clear_gene");
    clear_gene->setEnabled(false);
    for (QPushButton* button : {tri_mode, reconst, refresh, clear_gene}) {
        set_point_size(button, styles::CONTROL_BUTTON_POINT_SIZE);
        button->setMinimumSize(80, 20);
        button->setMaximumSize(100, 25);
    }
    button_layout->addWidget(tri_mode, 0, 0);
    button_layout->addWidget(reconst, 0, 1);
    button_layout->addWidget(refresh, 1, 0);
    button_layout->addWidget(clear_gene, 1, 1);
    return button_group;
}

// Builds the size control of one figure; called once for each of the two. The new slider is
// written to the caller's pointer through the reference, and only the group is returned.
QGroupBox* SvrView::_make_size_group(QWidget* column, const QString& title, const char* name, QSlider*& slider) {
    auto* group = make_group(title, column);
    group->setMinimumSize(200, 25);
    auto* group_layout = new QVBoxLayout(group);
    slider = named(make_slider(50, 300, 110, group), name);
    // Counted in slider values, not pixels.
    slider->setTickInterval(20);
    slider->setMinimumSize(165, 15);
    group_layout->addWidget(slider, 0, Qt::AlignHCenter);
    return group;
}

QGroupBox* SvrView::_make_zoom_group(QWidget* column) {
    auto* zoom_group = make_group("Zoom", column);
    // Together with the maximum below this fixes the group's width at 200 px, while its height can
    // vary up to 120 px.
    zoom_group->setMinimumWidth(200);
    zoom_group->setMaximumSize(200, 120);
    auto* zoom_layout = new QGridLayout(zoom_group);
    zoom_in = named(make_button("In (+)", styles::ROUNDED_BUTTON, zoom_group), "zoom_in");
    zoom_out = named(make_button("Out (-)", styles::ROUNDED_BUTTON, zoom_group), "zoom_out");
    for (QPushButton* button : {zoom_in, zoom_out}) {
        set_point_size(button, styles::CONTROL_BUTTON_POINT_SIZE);
        button->setMinimumSize(60, 20);
    }
    // The entries match those in SvdView::_make_zoom_group(), so a change to the factors concerns
    // both windows.
    zoom_times = named(
        make_combo({"x1.2", "x1.5", "x2.5", "x3", "x5", "x8", "x10"}, styles::combo(kZoomCombo), zoom_group),
        "zoom_times");
    zoom_times->setMinimumSize(80, 15);
    zoom_layout->addWidget(zoom_in, 0, 0);
    zoom_layout->addWidget(zoom_out, 0, 1);
    // One row high and two columns wide, which centres the box under both buttons.
    zoom_layout->addWidget(zoom_times, 1, 0, 1, 2, Qt::AlignHCenter);
    return zoom_group;
}

void SvrView::_set_canvas() {
    auto* splitter = new QSplitter(Qt::Horizontal, _display_widget);
    // Keeps the user from dragging the handle until one of the two figures disappears.
    splitter->setChildrenCollapsible(false);
    fig1_canvas = named(make_figure_area(400, 400, splitter), "fig1_canvas");
    fig1_canvas->setWidget(make_placeholder("Drag Your Cooler File Here"));
    // Unlike the first area, this one is given no widget here; clear_canvas() later puts a blank
    // label into it.
    fig2_canvas = named(make_figure_area(400, 400, splitter), "fig2_canvas");
    splitter->addWidget(fig1_canvas);
    splitter->addWidget(fig2_canvas);
    // A splitter shares out space left over by the given sizes according to their ratio, so these
    // small numbers act as weights and not as widths in pixels.
    splitter->setSizes({1, 1});  // the two maps start equally wide
    _display_layout->addWidget(splitter, 1);
}

// Differs from the Discovery window's dialog by the additional box that says which breakpoint the
// gene belongs to: index 0 is the first, index 1 the second.
void SvrView::_set_add_gene_window() {
    add_gene_window = named(make_dialog("Add gene", 250, 150, this), "add_gene_window");
    auto* layout = new QGridLayout(add_gene_window);
    auto* group = make_group("Gene", add_gene_window);
    group->setMinimumSize(100, 50);
    auto* group_layout = new QVBoxLayout(group);
    add_gene_bp =
        named(make_combo({"Break Point #1", "Break Point #2"}, styles::combo(), group), "add_gene_bp");
    add_gene_bp->setMaximumSize(150, 50);
    add_gene_list = named(make_gene_entry(styles::combo(kAddGeneListCombo), group), "add_gene_list");
    add_gene_list->setMaximumSize(200, 50);
    group_layout->addWidget(add_gene_bp, 0, Qt::AlignCenter);
    group_layout->addWidget(add_gene_list, 0, Qt::AlignCenter);
    add_gene_cncl_button =
        named(make_button("Cancel", styles::BORDERED_BUTTON, add_gene_window), "add_gene_cncl_button");
    add_gene_conf_button =
        named(make_button("Confirm", styles::BORDERED_BUTTON, add_gene_window), "add_gene_conf_button");
    // The group takes rows 0 and 1 across both columns, and the buttons share row 2 beneath it.
    layout->addWidget(group, 0, 1, 2, 2);
    layout->addWidget(add_gene_cncl_button, 2, 1);
    layout->addWidget(add_gene_conf_button, 2, 2);
}

// Builds the form with the settings for calling loops and fills in starting values. Captions and
// fields are paired in a table, and the loop below turns each pair into a grid row.
void SvrView::_set_cl_window() {
    cl_window = named(make_dialog("Call Loop", 350, 250, this), "cl_window");
    auto* layout = new QGridLayout(cl_window);
    auto* group = make_group("", cl_window);
    group->setMinimumSize(120, 200);
    auto* grid = new QGridLayout(group);

    // Sets the text at once, because the width fitting further down measures it.
    auto field = [group](const char* name, const QString& text) {
        auto* edit = named(make_line_edit(14, styles::PADDED_WHITE_BORDERED_LINE_EDIT, group), name);
        edit->setMinimumSize(80, 30);
        edit->setText(text);
        return edit;
    };
    auto cutoff = [group](const char* name, double value) {
        auto* box = named(make_decimal_box(value, group), name);
        box->setAlignment(Qt::AlignCenter);
        return box;
    };
    // The distance is held as plain text in a line edit, so whoever reads it has to convert it to
    // a number.
    cl_max_dist = field("cl_max_dist", "3000000");
    cl_fc_cutoff = cutoff("cl_fc_cutoff", 1.5);
    cl_prob_cutoff = cutoff("cl_prob_cutoff", 0.95);
    // The box carries no text of its own; its caption comes from the table below, like those of
    // the other fields.
    cl_pooling = named(new QCheckBox(group), "cl_pooling");
    cl_pooling->setChecked(true);
    cl_output_name = field("cl_output_name", library::DEFAULT_CL_LIST_NAME);
    // Fitted to their starting texts and not to the widest position, so a longer default also
    // widens its field.
    fit_text_width(cl_max_dist, cl_max_dist->text());
    fit_text_width(cl_output_name, cl_output_name->text());

    // The order here is the order of the rows. A new setting needs its widget created above and
    // one entry in this table; the row numbers follow by themselves.
    const std::pair<const char*, QWidget*> rows[] = {{"Max distance", cl_max_dist},
                                                     {"Fold Enrichment Cutoff", cl_fc_cutoff},
                                                     {"Probability Cutoff", cl_prob_cutoff},
                                                     {"Pooling", cl_pooling},
                                                     {"Output File Name", cl_output_name}};
    int row = 0;
    for (const auto& [caption, widget] : rows) {
        auto* label = new QLabel(caption, group);
        label->setAlignment(Qt::AlignCenter);
        grid->addWidget(label, row, 0);
        grid->addWidget(widget, row, 1);
        ++row;
    }
    // After the five pairs row is 5, so this blank label ends the grid. The group and the buttons
    // share row 1 of the dialog, and the empty row leaves a strip for the buttons.
    grid->addWidget(new QLabel(group), row, 0);

    // Created after the group, which stacks them above it where they overlap.
    cl_cncl_button = named(make_button("Cancel", styles::BORDERED_BUTTON, cl_window), "cl_cncl_button");
    cl_sub_button = named(make_button("Submit", styles::BORDERED_BUTTON, cl_window), "cl_sub_button");
    layout->addWidget(group, 0, 1, 2, 2);
    layout->addWidget(cl_cncl_button, 1, 1);
    layout->addWidget(cl_sub_button, 1, 2);
    // Comes last, when the dialog's layout holds all its widgets and the fields have their fitted
    // widths.
    fit_dialog(cl_window);
}

// The base does its own clearing first; the code here adds only the second figure. setWidget()
// takes ownership of the blank label and deletes the widget shown before, so pointers to the old
// content must not be used afterwards.
void SvrView::clear_canvas() {
    AbsView::clear_canvas();
    auto* blank = new QLabel();
    blank->setStyleSheet(styles::WHITE_LABEL);
    fig2_canvas->setWidget(blank);
}

// Made with the same helper as the first figure's drag hint, so the result can be put into a
// scroll area in the same way.
QLabel* SvrView::get_no_figure() const { return make_placeholder("Reconstruct the Heatmap"); }

// Replaces the entries of both breakpoint boxes, so they list chromosomes of the same genome. It
// takes the "sv" list, where SvdView uses "std" for its query bar, and requires the boxes from
// _set_query_bar().
void SvrView::set_genome(const QString& genome) {
    for (QComboBox* box : {chr1_box, chr2_box})
        fill_combo(box, library::get_chrom_list(genome.toStdString(), "sv"));
}

// Closes the dialogs along with the main window, as they are windows of their own. Each pointer
// must be set, so init_ui() has to have finished; a dialog added to this class also needs an entry
// in the list.
void SvrView::closeEvent(QCloseEvent* event) {
    for (QDialog* dialog : {col_perc_window, gene_window, add_gene_window, track_window, cl_window})
        dialog->close();
    event->accept();
}
