/*
 * Builds the Discovery window's menus, query bar, control column, figure area and dialogs, and
 * keeps the widgets in members through which other code can fill, enable and read them; no signal
 * is connected here. init_ui() drives the work: the base's _init_regular_items() comes first, then
 * the windows that belong to this mode. The _set_ methods for the bars and the canvas put their
 * widgets into main_layout and _display_layout, which must exist by then. set_genome() and
 * closeEvent() work on boxes and dialogs created along the way, so those have to be there first.
 */
#include "views/svd_view.h"

#include <QAction>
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
#include <QVBoxLayout>

#include "utilities/library/genome.h"
#include "utilities/library/settings.h"
#include "views/genome_scan_window.h"
#include "views/styles.h"
#include "views/view_helpers.h"

namespace {

// Fields left out keep the defaults of styles::Combo, so the factor boxes differ from a plain
// combo() only in their left padding, 30 px instead of 20.
const styles::Combo kFactorCombo{.left_padding = 30};
const styles::Combo kSvWindowCombo{.font_px = 14};

// Gives a control-column button its style, object name and the shared small point size. Size
// limits are left to the caller, because the mode buttons and the zoom and move buttons use
// different ones.
QPushButton* control_button(const QString& text, const char* style, const char* name, QWidget* parent) {
    QPushButton* button = named(make_button(text, style, parent), name);
    set_point_size(button, styles::CONTROL_BUTTON_POINT_SIZE);
    return button;
}

// Equal minimum and maximum heights pin the button at 20 px, while its width may settle between 60
// and 80 px.
QPushButton* sized_button(const QString& text, const char* name, QWidget* parent) {
    QPushButton* button = control_button(text, styles::ROUNDED_BUTTON, name, parent);
    button->setMinimumSize(60, 20);
    button->setMaximumSize(80, 20);
    return button;
}

// The height is pinned at 15 px and the width stays within 80 to 100 px, however long the entries
// are.
QComboBox* factor_box(const QStringList& items, const char* name, QWidget* parent) {
    auto* box = named(make_combo(items, styles::combo(kFactorCombo), parent), name);
    box->setMinimumSize(80, 15);
    box->setMaximumSize(100, 15);
    return box;
}

}  // namespace

// Creates none of this class's widgets: its member pointers stay null until init_ui() has run, so
// that call has to come before set_genome() and before the window is used.
SvdView::SvdView(QWidget* parent) : AbsView(parent) {}

void SvdView::init_ui() {
    _init_regular_items();
    _set_sv_window();
    _set_mouse_select_window();
    scan_window = new GenomeScanWindow(this);
    // availableGeometry() excludes space taken by the system, such as a taskbar. An available area
    // of 1920 x 1040 leads to a request for 1720 x 990.
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    place_on_screen(available.width() - 200, available.height() - 50);
    setWindowTitle("Discovery Mode");
}

void SvdView::_set_menu_bar() {
    // Has to come first: the menus below also take actions that this method does not create, such
    // as imp_cl_action and save_action.
    _set_regular_menu_items();
    clear_action = named(new QAction("Clear Loci Input", this), "clear_action");
    call_sv_action = named(new QAction("Call SV", this), "call_sv_action");
    // Calling SVs, scanning and exporting start greyed out, and nothing in this class enables
    // them; the code that supplies the data has to do it through the members.
    call_sv_action->setEnabled(false);
    svr_mode_action = named(new QAction("Switch to Reconstruction Mode", this), "svr_mode_action");
    // The Reconstruction window gives its switch action the same shortcut, so Ctrl+M leads back
    // and forth between the two modes.
    svr_mode_action->setShortcut(QKeySequence("Ctrl+M"));
    scan_action = named(new QAction("Scan Genome", this), "scan_action");
    scan_action->setEnabled(false);
    export_sv_action = named(new QAction("Export SV List as BEDPE", this), "export_sv_action");
    export_sv_action->setEnabled(false);

    QMenu* file_menu = menuBar()->addMenu("&File");
    file_menu->addActions({imp_cl_action, imp_bw_action, imp_lp_action});
    file_menu->addSeparator();
    file_menu->addActions({save_action, export_sv_action});
    QMenu* functions_menu = menuBar()->addMenu("&Functions");
    functions_menu->addActions(
        {ref_action, clear_action, clear_gene_action, remove_track_action, remove_lp_action});
    functions_menu->addSeparator();
    functions_menu->addActions({call_sv_action, scan_action});
    QMenu* settings_menu = menuBar()->addMenu("&Settings");
    // The returned menu is kept only so that _set_menu_fonts() below can treat it like the
    // top-level menus.
    QMenu* gene_menu = _add_display_submenus(settings_menu);
    settings_menu->addActions({hide_track_lab_action, col_perc_action, map_col_action, loop_col_action});
    _add_settings_tail(settings_menu, svr_mode_action);
    _set_menu_fonts({file_menu, functions_menu, settings_menu, gene_menu});
}

void SvdView::_set_query_bar() {
    auto* bar = new QWidget(main_widget);
    // With the vertical policy Maximum the bar cannot grow beyond its size hint, so extra window
    // height goes to the display widget beneath it.
    bar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* chrom_group = make_group("Chromosome", bar);
    auto* chrom_layout = new QHBoxLayout(chrom_group);
    chr1_box = named(make_combo({}, styles::combo(styles::REGION_COMBO), chrom_group), "chr1_box");
    chr2_box = named(make_combo({}, styles::combo(styles::REGION_COMBO), chrom_group), "chr2_box");
    // Fills both boxes with the default genome's chromosomes. It works on chr1_box and chr2_box,
    // so it must stay below the two lines that create them.
    set_genome(library::DEFAULT_GENOME);
    go_button = named(make_button("Go", styles::ROUNDED_BUTTON, chrom_group), "go_button");
    go_button->setMinimumSize(30, 25);
    go_button->setMaximumSize(35, 30);
    for (QComboBox* box : {chr1_box, chr2_box}) {
        box->setMinimumSize(75, 25);
        chrom_layout->addWidget(box);
    }
    chrom_layout->addWidget(go_button);

    QGroupBox* res_group = _make_res_group(bar);
    QGroupBox* color_group = _make_color_scale_group(bar, 30);

    // Builds one pair of start and end fields. The pointers are taken by reference so that the
    // same code can set loci11 and loci12 on the first call and loci21 and loci22 on the second.
    auto loci_group = [bar](const QString& title, const char* left_name, QLineEdit*& left,
                            const char* right_name, QLineEdit*& right) {
        auto* group = make_group(title, bar);
        auto* group_layout = new QHBoxLayout(group);
        left = named(make_line_edit(14, styles::WHITE_BORDERED_LINE_EDIT, group), left_name);
        right = named(make_line_edit(14, styles::WHITE_BORDERED_LINE_EDIT, group), right_name);
        auto* tilde = new QLabel("\t~", group);
        tilde->setAlignment(Qt::AlignCenter);
        tilde->setMinimumWidth(20);
        for (QLineEdit* edit : {left, right}) {
            edit->setMinimumSize(65, 30);
            fit_text_width(edit, WIDEST_POSITION);
            // The fields start disabled and stay so until code outside this class enables them.
            edit->setEnabled(false);
        }
        group_layout->addWidget(left);
        group_layout->addWidget(tilde);
        group_layout->addWidget(right);
        return group;
    };
    QGroupBox* loci1_group = loci_group("Loci #1", "loci11", loci11, "loci12", loci12);
    QGroupBox* loci2_group = loci_group("Loci #2", "loci21", loci21, "loci22", loci22);

    auto* gene_group = make_group("Gene", bar);
    auto* gene_layout = new QHBoxLayout(gene_group);
    gene_box = named(make_combo({"None"}, styles::combo({.right_padding = 2}), gene_group), "gene_box");
    // Editable, so a gene can be typed as well as picked. The maximum width below keeps long names
    // from taking space from the other groups.
    gene_box->setEditable(true);
    gene_box->setMinimumSize(80, 25);
    gene_box->setMaximumWidth(150);
    gene_layout->addWidget(gene_box);

    // The slider and the loci fields share the spare width; the boxes keep their natural width.
    const std::pair<QGroupBox*, int> groups[] = {{chrom_group, 0}, {res_group, 0},   {color_group, 1},
                                                 {loci1_group, 1}, {loci2_group, 1}, {gene_group, 0}};
    // A stretch of 0 leaves a group at its hinted width as long as others can grow; the groups
    // with 1 divide the remainder.
    for (const auto& [group, stretch] : groups) layout->addWidget(group, stretch);
    main_layout->addWidget(bar);
    main_layout->addWidget(_display_widget);
}

void SvdView::_set_ctrl_bar() {
    auto* column = new QWidget(_display_widget);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);

    // Each entry pairs the address of a label member with its object name and starting text, so
    // the call can set the members. It has to precede the loop below, which places
    // heatmap_info_box.
    make_heatmap_info_box(column, 150,
                          {{&file_name, "file_name", "No File"},
                           {&depth, "depth", "Seq Depth:"},
                           {&chrom, "chrom", "Chrom:"},
                           {&resolution, "resolution", "Resolution:"},
                           {&counts, "counts", "Color Scale:"},
                           {&location1, "location1", "Loci  #1:"},
                           {&location2, "location2", "Loci  #2:"},
                           {&coord_x, "coord_x", "Chr #1: "},
                           {&coord_y, "coord_y", "Chr #2: "}});
    // A braced list is evaluated from left to right, so the groups are created, and then stacked,
    // in the order written here.
    for (QGroupBox* group : {heatmap_info_box, _make_mode_group(column), _make_size_group(column),
                             _make_zoom_group(column), _make_move_group(column)}) {
        layout->addWidget(group, 0, Qt::AlignHCenter);
    }
    // Takes up the spare height, which keeps the groups packed at the top instead of spread over
    // the column.
    layout->addStretch();
    // Added without stretch, while _set_canvas() adds the figure with 1, so the figure gets the
    // extra width. The order in which the two methods run decides which of them comes first in the
    // layout.
    _display_layout->addWidget(column);
}

// Both buttons share one size range, set in the loop. Only tri_mode is checkable: it keeps its
// state after a click, and the style fills it with the accent colour while checked.
QGroupBox* SvdView::_make_mode_group(QWidget* column) {
    auto* mode_group = make_group("", column);
    mode_group->setMinimumSize(200, 50);
    auto* mode_layout = new QGridLayout(mode_group);
    tri_mode = control_button("TRI Mode", styles::CHECKABLE_BUTTON, "tri_mode", mode_group);
    tri_mode->setCheckable(true);
    clear = control_button("Clear", styles::ROUNDED_BUTTON, "clear", mode_group);
    for (QPushButton* button : {tri_mode, clear}) {
        button->setMinimumSize(80, 20);
        button->setMaximumSize(100, 25);
    }
    mode_layout->addWidget(tri_mode, 0, 0);
    mode_layout->addWidget(clear, 0, 1);
    return mode_group;
}

QGroupBox* SvdView::_make_size_group(QWidget* column) {
    auto* size_group = make_group("Figure Size", column);
    size_group->setMinimumSize(200, 20);
    auto* size_layout = new QVBoxLayout(size_group);
    fig1_size_slider = named(make_slider(100, 400, 110, size_group), "fig1_size_slider");
    // The interval is counted in slider values, not in pixels.
    fig1_size_slider->setTickInterval(20);
    fig1_size_slider->setMinimumSize(165, 15);
    size_layout->addWidget(fig1_size_slider, 0, Qt::AlignHCenter);
    return size_group;
}

QGroupBox* SvdView::_make_zoom_group(QWidget* column) {
    auto* zoom_group = make_group("Zoom", column);
    zoom_group->setMinimumSize(200, 120);
    auto* zoom_layout = new QGridLayout(zoom_group);
    zoom_in = sized_button("In (+)", "zoom_in", zoom_group);
    zoom_out = sized_button("Out (-)", "zoom_out", zoom_group);
    // The same entries appear in SvrView::_make_zoom_group(); a change to the factors concerns
    // both windows.
    zoom_times = factor_box({"x1.2", "x1.5", "x2.5", "x3", "x5", "x8", "x10"}, "zoom_times", zoom_group);
    zoom_layout->addWidget(zoom_in, 0, 0);
    zoom_layout->addWidget(zoom_out, 0, 1);
    // Spans one row and both columns, so the box sits centred below the two buttons.
    zoom_layout->addWidget(zoom_times, 1, 0, 1, 2, Qt::AlignHCenter);
    return zoom_group;
}

QGroupBox* SvdView::_make_move_group(QWidget* column) {
    auto* move_group = make_group("Move", column);
    move_group->setMinimumSize(200, 150);
    auto* move_layout = new QGridLayout(move_group);
    move_up = sized_button("Move ↑", "move_up", move_group);
    move_down = sized_button("Move ↓", "move_down", move_group);
    move_left = sized_button("Move ←", "move_left", move_group);
    move_right = sized_button("Move →", "move_right", move_group);
    move_times = factor_box({"25%", "50%", "75%", "100%"}, "move_times", move_group);
    // Index 1 is "50%". The default is chosen by position, so an entry inserted before it would
    // change the starting step.
    move_times->setCurrentIndex(1);
    move_layout->addWidget(move_up, 0, 0);
    move_layout->addWidget(move_down, 0, 1);
    move_layout->addWidget(move_left, 1, 0);
    move_layout->addWidget(move_right, 1, 1);
    move_layout->addWidget(move_times, 2, 0, 1, 2, Qt::AlignHCenter);
    return move_group;
}

void SvdView::_set_canvas() {
    fig1_canvas = named(make_figure_area(750, 625, _display_widget), "fig1_canvas");
    // The scroll area takes ownership of the placeholder and deletes it when another widget is
    // set, so no pointer to it is kept.
    fig1_canvas->setWidget(make_placeholder("Drag Your Cooler File Here"));
    _display_layout->addWidget(fig1_canvas, 1);
}

void SvdView::_set_add_gene_window() {
    add_gene_window = named(make_dialog("Add gene", 250, 150, this), "add_gene_window");
    auto* layout = new QGridLayout(add_gene_window);
    auto* group = make_group("Gene", add_gene_window);
    group->setMinimumSize(100, 50);
    auto* group_layout = new QVBoxLayout(group);
    add_gene_list = named(make_gene_entry(styles::combo(), group), "add_gene_list");
    add_gene_list->setMaximumSize(200, 50);
    group_layout->addWidget(add_gene_list, 0, Qt::AlignCenter);
    add_gene_cncl_button =
        named(make_button("Cancel", styles::BORDERED_BUTTON, add_gene_window), "add_gene_cncl_button");
    add_gene_conf_button =
        named(make_button("Confirm", styles::BORDERED_BUTTON, add_gene_window), "add_gene_conf_button");
    // The group covers rows 0 and 1 and columns 1 and 2, which leaves row 2 to the buttons, one
    // under each half.
    layout->addWidget(group, 0, 1, 2, 2);
    layout->addWidget(add_gene_cncl_button, 2, 1);
    layout->addWidget(add_gene_conf_button, 2, 2);
}

// Builds the form for calling SVs in one pair of regions. The three lambdas make its captions,
// chromosome boxes and text fields, all as children of the group, so the group's grid can place
// them.
void SvdView::_set_sv_window() {
    sv_window = named(make_dialog("Call SV", 400, 350, this), "sv_window");
    auto* layout = new QGridLayout(sv_window);
    auto* group = make_group("", sv_window);
    group->setMinimumSize(100, 320);
    auto* grid = new QGridLayout(group);

    auto caption = [group](const QString& text, bool default_font) {
        auto* label = new QLabel(text, group);
        label->setAlignment(Qt::AlignCenter);
        // Sets the application's point size explicitly; captions without the flag keep the size
        // they inherit from the group.
        if (default_font) set_point_size(label, QGuiApplication::font().pointSize());
        return label;
    };
    auto chrom_box = [group](const char* name) {
        auto* box = named(make_combo({}, styles::combo(kSvWindowCombo), group), name);
        // These boxes take the "sv" chromosome list, whereas set_genome() fills the query bar's
        // boxes from the "std" one.
        fill_combo(box, library::get_chrom_list(library::DEFAULT_GENOME, "sv"));
        box->setMaximumSize(80, 25);
        return box;
    };
    auto field = [group](const char* name) {
        auto* edit = named(make_line_edit(14, styles::WHITE_BORDERED_LINE_EDIT, group), name);
        edit->setMinimumSize(80, 30);
        fit_text_width(edit, WIDEST_POSITION);
        return edit;
    };
    // Qt's default tab order follows creation order, so making the fields row by row lets Tab walk
    // through the form as it is laid out below.
    sv_chr1 = chrom_box("sv_chr1");
    sv_loci11 = field("sv_loci11");
    sv_loci12 = field("sv_loci12");
    sv_chr2 = chrom_box("sv_chr2");
    sv_loci21 = field("sv_loci21");
    sv_loci22 = field("sv_loci22");
    sv_bal = named(make_combo({"Raw", "ICE", "CNV"}, styles::combo(kSvWindowCombo), group), "sv_bal");
    sv_cutoff = named(make_decimal_box(0.5, group), "sv_cutoff");
    sv_cutoff->setAlignment(Qt::AlignCenter);
    sv_output_name = field("sv_output_name");
    sv_output_name->setText(library::DEFAULT_SV_LIST_NAME);
    sv_output_name->setCursorPosition(0);  // show the name's start when it is wider than the field

    grid->addWidget(caption("Chromosome #1", false), 0, 0);
    grid->addWidget(sv_chr1, 0, 1);
    grid->addWidget(sv_loci11, 1, 0);
    grid->addWidget(sv_loci12, 1, 1);
    grid->addWidget(caption("Chromosome #2", false), 2, 0);
    grid->addWidget(sv_chr2, 2, 1);
    grid->addWidget(sv_loci21, 3, 0);
    grid->addWidget(sv_loci22, 3, 1);
    grid->addWidget(caption("Balance Type", false), 4, 0);
    grid->addWidget(sv_bal, 4, 1);
    grid->addWidget(caption("Cutoff", true), 5, 0);
    grid->addWidget(sv_cutoff, 5, 1);
    grid->addWidget(caption("Output File Name", true), 6, 0);
    grid->addWidget(sv_output_name, 6, 1);
    // An empty last row. The group spans rows 0 and 1 of the dialog and the buttons share row 1
    // with it, so this leaves a strip below the fields where the buttons lie.
    grid->addWidget(new QLabel(group), 7, 0);

    // Created after the group so that they are stacked above it where the two overlap.
    sv_cncl_button = named(make_button("Cancel", styles::BORDERED_BUTTON, sv_window), "sv_cncl_button");
    sv_sub_button = named(make_button("Submit", styles::BORDERED_BUTTON, sv_window), "sv_sub_button");
    layout->addWidget(group, 0, 1, 2, 2);
    layout->addWidget(sv_cncl_button, 1, 1);
    layout->addWidget(sv_sub_button, 1, 2);
}

// Offers the two uses of a selected region. The buttons are only created here; what they do is
// connected elsewhere.
void SvdView::_set_mouse_select_window() {
    mouse_select_window = named(make_dialog("Please Select", 200, 80, this), "mouse_select_window");
    auto* layout = new QGridLayout(mouse_select_window);
    mouse_zoom_in_button =
        named(make_button("Zoom In", styles::BORDERED_BUTTON, mouse_select_window), "mouse_zoom_in_button");
    mouse_call_sv_button =
        named(make_button("Call SV", styles::BORDERED_BUTTON, mouse_select_window), "mouse_call_sv_button");
    for (QPushButton* button : {mouse_zoom_in_button, mouse_call_sv_button}) button->setMinimumSize(60, 25);
    layout->addWidget(mouse_zoom_in_button, 0, 1);
    layout->addWidget(mouse_call_sv_button, 0, 2);
}

// Refills both boxes together so that they list chromosomes of the same genome. It needs the boxes
// from _set_query_bar(), which itself calls this once with the default genome.
void SvdView::set_genome(const QString& genome) {
    for (QComboBox* box : {chr1_box, chr2_box})
        fill_combo(box, library::get_chrom_list(genome.toStdString(), "std"));
}

// The dialogs are windows of their own, so they are closed along with the main one. Each pointer
// in the list must be set, which holds once init_ui() has finished; a dialog added to this class
// belongs in the list too.
void SvdView::closeEvent(QCloseEvent* event) {
    // The braced list needs one element type, so scan_window is converted to QDialog*; the cast
    // relies on the full class from genome_scan_window.h.
    for (QDialog* dialog : {col_perc_window, gene_window, add_gene_window, track_window, sv_window,
                            mouse_select_window, static_cast<QDialog*>(scan_window)}) {
        dialog->close();
    }
    event->accept();
}
