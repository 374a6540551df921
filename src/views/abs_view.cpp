/*
 * Builds the widgets of a main window and offers the calls that fill and read them.
 * _init_regular_items sets up the frame and then runs the building steps in a fixed order, with
 * the widgets kept in members. remove_track_action has to exist before the track list and the
 * track window are built, because both attach it. place_on_screen stores the reference height in
 * _in_height, and later resizes go through resizeEvent to share_extra_height, which spreads the
 * difference over the info box and the two lists. Imports and exports share one remembered folder.
 */
#include "views/abs_view.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSlider>
#include <QStandardItem>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/widgets/range_slider.h"
#include "utilities/library/resolution.h"
#include "utilities/library/settings.h"
#include "views/modal_seam.h"
#include "views/scale_label.h"
#include "views/styles.h"
#include "views/view_helpers.h"

AbsView::AbsView(QWidget* parent) : QMainWindow(parent) {}

AbsView::~AbsView() = default;

// The main and display widgets come first because later steps use them as parents. The display
// layout fills in the order of the calls, so moving a step such as _set_gat_list also moves its
// column on the screen.
void AbsView::_init_regular_items() {
    main_widget = named(new QWidget(this), "main_widget");
    main_layout = new QVBoxLayout(main_widget);
    main_layout->setContentsMargins(10, 6, 10, 10);
    main_layout->setSpacing(6);
    _display_widget = new QWidget(main_widget);
    _display_widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    _display_layout = new QHBoxLayout(_display_widget);
    _display_layout->setContentsMargins(0, 0, 0, 0);
    _display_layout->setSpacing(10);
    _set_menu_bar();
    _set_query_bar();
    _set_ctrl_bar();
    _set_canvas();
    _set_gat_list();
    _set_color_perc_window();
    _set_gene_window();
    _set_add_gene_window();
    _set_track_window();
    _set_message_box();
    setCentralWidget(main_widget);
    // Created with the window so that its first message does not change the window's height.
    statusBar()->setObjectName("status_bar");
}

void AbsView::_set_regular_menu_items() {
    // The window owns each action, but an action answers its shortcut only once it has been added
    // to a menu or another widget. One made with enabled false is greyed out, and its shortcut
    // does nothing until it is enabled.
    auto make = [this](const char* name, const QString& text, const QString& shortcut, bool enabled) {
        auto* action = named(new QAction(text, this), name);
        if (!shortcut.isEmpty()) action->setShortcut(QKeySequence(shortcut));
        action->setEnabled(enabled);
        return action;
    };
    imp_cl_action = make("imp_cl_action", "Import Cooler", "Ctrl+I", true);
    imp_bw_action = make("imp_bw_action", "Import BigWig", "", false);
    imp_lp_action = make("imp_lp_action", "Import Loop List", "", false);
    save_action = make("save_action", "Save Figure", "Ctrl+S", false);
    ref_action = make("ref_action", "Refresh", "Ctrl+R", false);
    clear_gene_action = make("clear_gene_action", "Clear All Genes", "", false);
    remove_lp_action = make("remove_lp_action", "Clear Loops", "", false);
    // The check mark is part of the action's text, not a Qt checked state, so showing another
    // choice means rewriting the texts. hg38 here and Raw below start as marked.
    hg38_action = make("hg38_action", "hg38 ✓", "", true);
    hg19_action = make("hg19_action", "hg19", "", true);
    mm10_action = make("mm10_action", "mm10", "", true);
    import_gtf_action = make("import_gtf_action", "Import Genes (GTF)…", "", true);
    raw_norm_action = make("raw_norm_action", "Raw ✓", "", true);
    ice_norm_action = make("ice_norm_action", "ICE", "", true);
    cnv_norm_action = make("cnv_norm_action", "CNV", "", true);
    hide_gene_action = make("hide_gene_action", "Hide Gene", "", true);
    gene_name_action = make("gene_name_action", "Hide Gene Name", "", true);
    hide_track_lab_action = make("hide_track_lab_action", "Hide Track Label", "", true);
    col_perc_action = make("col_perc_action", "Color Scale Percentile", "", true);
    map_col_action = make("map_col_action", "Heatmap Color", "Ctrl+C", true);
    loop_col_action = make("loop_col_action", "Loop Color", "", true);
    quit_action = make("quit_action", "Quit", "Ctrl+Q", true);
    // Delete removes the chosen track only where tracks are handled: the track list and the track window.
    remove_track_action = make("remove_track_action", "Remove Track", "Del", false);
    remove_track_action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
}

QMenu* AbsView::_add_display_submenus(QMenu* settings_menu) {
    QMenu* assembly_menu = settings_menu->addMenu("&Assembly");
    assembly_menu->addActions({hg38_action, hg19_action, mm10_action});
    assembly_menu->addSeparator();
    assembly_menu->addAction(import_gtf_action);
    settings_menu->addMenu("&Normalization")->addActions({raw_norm_action, ice_norm_action, cnv_norm_action});
    QMenu* gene_menu = settings_menu->addMenu("&Gene Display");
    gene_menu->addActions({hide_gene_action, gene_name_action});
    return gene_menu;
}

// Appends to whatever the menu already holds, so it has to run after the other entries are in for
// Quit to stay last.
void AbsView::_add_settings_tail(QMenu* settings_menu, QAction* mode_action) {
    settings_menu->addSeparator();
    settings_menu->addAction(mode_action);
    settings_menu->addSeparator();
    settings_menu->addAction(quit_action);
}

void AbsView::_set_menu_fonts(std::initializer_list<QMenu*> menus) {
    set_point_size(menuBar(), 16);
    // A menu is a window of its own, and Qt does not pass a parent's font on to windows by
    // default, so the size is set on each one.
    for (QMenu* menu : menus) set_point_size(menu, 16);
}

QGroupBox* AbsView::_make_res_group(QWidget* bar) {
    auto* group = make_group("Resolution", bar);
    group->setMaximumWidth(150);
    auto* layout = new QHBoxLayout(group);
    QStringList labels;
    for (const std::string& label : library::DEFAULT_RES_LABELS()) labels << QString::fromStdString(label);
    res_box = named(make_combo(labels, styles::combo(styles::REGION_COMBO), group), "res_box");
    // The index counts from 0, so the fifth label is chosen at the start; a list of fewer than
    // five labels would leave the box without a choice.
    res_box->setCurrentIndex(4);
    res_box->setMinimumSize(80, 25);
    res_box->setMaximumWidth(150);
    layout->addWidget(res_box);
    return group;
}

QGroupBox* AbsView::_make_color_scale_group(QWidget* bar, int slider_min_height) {
    auto* group = make_group("Color Scale", bar);
    group->setMaximumSize(250, 85);
    auto* layout = new QVBoxLayout(group);
    layout->setSpacing(0);
    col_slider = named(new RangeSlider(group), "col_slider");
    col_slider->setStyleSheet(styles::RANGE_SLIDER);
    // The range is 0 to 50 with the handles at 0 and 25. The text of col_label below repeats these
    // three numbers by hand and has to change with them.
    col_slider->setRange(0, 50);
    col_slider->setValue(0, 25);
    col_slider->setTickInterval(1);
    col_slider->setMinimumSize(100, slider_min_height);
    col_label = named(new ScaleLabel("0\t\t25\t\t50", group), "col_label");
    set_point_size(col_label, 12);
    layout->addWidget(col_slider);
    layout->addWidget(col_label);
    return group;
}

// Fills a column widget with the gene group above the track group and adds it to the display
// layout last. The minimum heights given to the two lists here hold only until share_extra_height
// sets its own.
void AbsView::_set_gat_list() {
    auto* column = new QWidget(_display_widget);
    auto* column_layout = new QVBoxLayout(column);
    column_layout->setContentsMargins(0, 0, 0, 0);

    auto* gene_group = make_group("Gene List", column);
    gene_group->setMinimumSize(150, 250);
    auto* gene_layout = new QVBoxLayout(gene_group);
    // The panel's add buttons and lists share their sizes and styles; only the lists' heights differ.
    auto panel_button = [](const QString& text, const char* name, QWidget* parent) {
        QPushButton* button = named(make_button(text, styles::ROUNDED_BUTTON, parent), name);
        button->setMinimumSize(80, 25);
        button->setMaximumSize(100, 30);
        return button;
    };
    auto panel_list = [](const char* name, int min_height, QWidget* parent) {
        auto* list = named(new QListWidget(parent), name);
        list->setMinimumSize(120, min_height);
        list->setMaximumWidth(200);
        list->setStyleSheet(styles::LIST);
        return list;
    };
    add_gene = panel_button("Add Gene", "add_gene", gene_group);
    gene_list = panel_list("gene_list", 120, gene_group);
    gene_layout->addWidget(add_gene, 0, Qt::AlignHCenter);
    gene_layout->addWidget(gene_list, 0, Qt::AlignHCenter);

    auto* track_group = make_group("Track List", column);
    track_group->setMinimumSize(150, 300);
    auto* track_layout = new QVBoxLayout(track_group);
    add_track = panel_button("Add Track", "add_track", track_group);
    bins_slider = named(make_slider(1000, 10000, 1000, track_group), "bins_slider");
    bins_slider->setMinimumSize(120, 30);
    bins = named(new QLabel("Bins: 1000", track_group), "bins");
    bins->setMaximumSize(120, 50);
    track_list = panel_list("track_list", 150, track_group);
    track_layout->addWidget(add_track, 0, Qt::AlignHCenter);
    track_layout->addWidget(bins_slider);
    track_layout->addWidget(bins, 0, Qt::AlignHCenter);
    track_layout->addWidget(track_list, 0, Qt::AlignHCenter);
    track_list->addAction(remove_track_action);
    // The row is -1 when nothing is current, as after the last track is removed, while row 0 is a
    // real track. The track window shares this action, so Delete works there too only while the
    // list has a current row.
    connect(track_list, &QListWidget::currentRowChanged, remove_track_action,
            [this](int row) { remove_track_action->setEnabled(row >= 0); });

    column_layout->addWidget(gene_group);
    column_layout->addWidget(track_group);
    _display_layout->addWidget(column);
}

void AbsView::_set_color_perc_window() {
    col_perc_window = named(make_dialog("Color Scale Percentile", 250, 200, this), "col_perc_window");
    auto* layout = new QGridLayout(col_perc_window);
    auto add_row = [this, layout](int row, const QString& caption, double value) {
        auto* group = new QGroupBox(col_perc_window);
        auto* group_layout = new QHBoxLayout(group);
        group_layout->addWidget(new QLabel(caption, group));
        auto* box = make_decimal_box(value, group);
        // The percentiles are fractions here, and setRange pulls a default outside 0 to 1 to the
        // nearer end.
        box->setRange(0, 1);
        group_layout->addWidget(box);
        layout->addWidget(group, row, 0, 1, 2);
        return box;
    };
    col_perc_intra_box =
        named(add_row(0, "Intra-Chrom Color", library::DEFAULT_INTRA_COLOR_SCALE_PERC), "col_perc_intra_box");
    col_perc_inter_box =
        named(add_row(1, "Inter-Chrom Color", library::DEFAULT_INTER_COLOR_SCALE_PERC), "col_perc_inter_box");
    col_perc_cncl_button =
        named(make_button("Cancel", styles::BORDERED_BUTTON, col_perc_window), "col_perc_cncl_button");
    col_perc_conf_button =
        named(make_button("Confirm", styles::BORDERED_BUTTON, col_perc_window), "col_perc_conf_button");
    layout->addWidget(col_perc_cncl_button, 2, 0);
    layout->addWidget(col_perc_conf_button, 2, 1);
}

void AbsView::_set_gene_window() {
    gene_window = named(make_dialog("Gene Info", 200, 200, this), "gene_window");
    auto* layout = new QVBoxLayout(gene_window);
    gene_id = named(new QLabel("Gene ID: ", gene_window), "gene_id");
    gene_loci = named(new QLabel("Loci: ", gene_window), "gene_loci");
    gene_chrom = named(new QLabel("Chromosome: ", gene_window), "gene_chrom");
    gene_strand = named(new QLabel("Strand: ", gene_window), "gene_strand");
    remove_gene = named(make_button("Remove", styles::BORDERED_BUTTON, gene_window), "remove_gene");
    remove_gene->setMinimumSize(80, 25);
    for (QLabel* label : {gene_id, gene_loci, gene_chrom, gene_strand}) layout->addWidget(label);
    layout->addWidget(remove_gene, 0, Qt::AlignHCenter);
}

void AbsView::_set_track_window() {
    // Made before the colour and range groups, since both helpers use track_window as the parent
    // of what they create.
    track_window = named(make_dialog("Track Info", 550, 500, this), "track_window");
    auto* layout = new QVBoxLayout(track_window);

    track_file_path = named(new QLabel("BW File Path", track_window), "track_file_path");
    track_name = named(new QLineEdit("Track Name", track_window), "track_name");
    track_name->setMinimumSize(200, 30);
    track_name->setStyleSheet(styles::GREY_BORDERED_LINE_EDIT);
    track_rename = named(make_button("Rename", styles::BORDERED_BUTTON, track_window), "track_rename");
    track_rename->setMinimumSize(60, 25);

    QGroupBox* color_group = _make_track_color_group();
    QGroupBox* range_group = _make_track_range_group();

    auto* height_label = new QLabel("Track Height", track_window);
    track_height_slider = named(make_slider(1, 20, 10, track_window), "track_height_slider");
    track_height_slider->setMinimumSize(80, 40);
    remove_track = named(make_button("Remove Track", styles::BORDERED_BUTTON, track_window), "remove_track");
    remove_track->setFixedSize(120, 25);

    layout->addWidget(track_file_path, 0, Qt::AlignHCenter);
    layout->addWidget(track_name, 0, Qt::AlignHCenter);
    layout->addWidget(track_rename, 0, Qt::AlignHCenter);
    layout->addWidget(color_group);
    layout->addWidget(range_group);
    layout->addWidget(height_label, 0, Qt::AlignHCenter);
    layout->addWidget(track_height_slider);
    layout->addWidget(remove_track, 0, Qt::AlignHCenter);
    track_window->addAction(remove_track_action);
}

QGroupBox* AbsView::_make_track_color_group() {
    auto* color_group = new QGroupBox(track_window);
    color_group->setMinimumSize(150, 80);
    auto* color_layout = new QHBoxLayout(color_group);
    QStringList colors;
    // The box keeps the order of COLOR_LIST, and refresh_track_window relies on it: a position in
    // the list is used directly as an index in the box.
    for (const std::string& color : library::COLOR_LIST) colors << QString::fromStdString(color);
    color_box = named(make_combo(colors, styles::combo(), color_group), "color_box");
    color_box->setMaximumSize(100, 25);
    color_label = named(new QLabel(color_group), "color_label");
    color_label->setMinimumSize(60, 30);  // an empty label would otherwise shrink to a sliver
    color_label->setMaximumSize(60, 30);
    color_label->setStyleSheet("background-color: blue");
    more_color = named(make_button("+", styles::ROUNDED_BUTTON, color_group), "more_color");
    more_color->setMinimumSize(50, 30);
    color_layout->addStretch();
    // The list type is spelled out because the three pointers have different types, from which the
    // loop could not deduce one.
    for (QWidget* widget : std::initializer_list<QWidget*>{color_box, color_label, more_color}) {
        color_layout->addWidget(widget);
    }
    color_layout->addStretch();
    return color_group;
}

QGroupBox* AbsView::_make_track_range_group() {
    auto* range_group = make_group("Data Range", track_window);
    range_group->setMinimumSize(150, 80);
    auto* range_layout = new QHBoxLayout(range_group);
    track_type_box =
        named(make_combo({"Min", "Mean", "Max"}, styles::combo(), range_group), "track_type_box");
    track_type_box->setMaximumSize(100, 20);
    // Index 1 is Mean. The order Min, Mean, Max also gives type_idx in refresh_track_window its
    // meaning, so a reordering here would change what callers select.
    track_type_box->setCurrentIndex(1);
    track_min = named(make_decimal_box(library::DEFAULT_TRACK_MIN, range_group), "track_min");
    track_max = named(make_decimal_box(library::DEFAULT_TRACK_MAX, range_group), "track_max");
    range_layout->addStretch();
    range_layout->addWidget(track_type_box);
    range_layout->addWidget(new QLabel("Min", range_group));
    range_layout->addWidget(track_min);
    range_layout->addWidget(new QLabel("Max", range_group));
    range_layout->addWidget(track_max);
    range_layout->addStretch();
    return range_group;
}

// Each message box is built by the modal seam when it is asked for; nothing to prepare here.
void AbsView::_set_message_box() {}

// Needs the info box and both lists to be built, as share_extra_height uses them without a check.
// A positive _in_height is also what lets resizeEvent start sharing out height.
void AbsView::place_on_screen(int width, int height) {
    _in_width = width;
    _in_height = height;
    share_extra_height();
    // On a screen too small for the layout the window starts taller than asked. That height is the
    // reference, so that the boxes grown by the rule never raise the window's own minimum above it.
    ensurePolished();
    // When 800 is asked for and the layout needs 900, the reference becomes 900, so the resize
    // below starts from a difference of 0.
    _in_height = std::max(height, minimumSizeHint().height());
    resize(width, _in_height);
    // The frame, title bar included, is centred in the part of the primary screen that panels
    // leave free. It is read after the resize so that it has the new size, and move places the
    // frame's corner, so topLeft fits as it is.
    QRect frame = frameGeometry();
    frame.moveCenter(QGuiApplication::primaryScreen()->availableGeometry().center());
    move(frame.topLeft());
}

// Gives 0 only when a Confirm box is answered with Cancel. Other kinds return 1 whatever was
// pressed, so the result is worth testing for Confirm alone.
int AbsView::refresh_message_box(const QString& title, const QString& msg, const QString& msg_type) {
    const QMessageBox::StandardButton answer = show_message_kind(message_parent(this), title, msg, msg_type);
    return msg_type == "Confirm" && answer == QMessageBox::Cancel ? 0 : 1;
}

// An empty path goes through remember_folder to the caller without changing the folder, so callers
// have to check for it.
QString AbsView::read_file(const QString& file_type) {
    return remember_folder(
        ModalSeam::current().file({this, "Import", start_folder(QDir::homePath()), file_type, false}));
}

// The library's home folder is the start only until a path has been remembered: importing
// /data/a.cool makes the next export start in /data.
QString AbsView::save_file() {
    const QString home = QString::fromStdString(library::HOME_DIR());
    return remember_folder(ModalSeam::current().file({this, "Export", start_folder(home), "", true}));
}

QString AbsView::start_folder(const QString& fallback) const {
    return _last_folder.isEmpty() ? fallback : _last_folder;
}

QString AbsView::remember_folder(const QString& path) {
    if (!path.isEmpty()) _last_folder = QFileInfo(path).absolutePath();
    return path;
}

// Replaces the content of the first canvas only. A QScrollArea deletes the widget it held when it
// is given another, so pointers to the old content must not be used after this.
void AbsView::clear_canvas() { fig1_canvas->setWidget(make_placeholder("Drag your Cooler file here")); }

// A type other than search or gene gives the arrow, and a fig_num other than 1 goes to
// fig2_canvas, which must then exist.
void AbsView::set_cursor(const QString& cursor_type, int fig_num) {
    const Qt::CursorShape shape = cursor_type == "search" ? Qt::CrossCursor
                                  : cursor_type == "gene" ? Qt::PointingHandCursor
                                                          : Qt::ArrowCursor;
    (fig_num == 1 ? fig1_canvas : fig2_canvas)->setCursor(shape);
}

void AbsView::add_gene_name(const QString& gene_name) {
    // Passing the list to the constructor appends the item and makes the list its owner, so no
    // addItem is needed. The same name added twice gives two rows.
    auto* item = new QListWidgetItem(gene_name, gene_list);
    const bool onco = library::ONCO_GENE_LIST().count(gene_name.toStdString()) > 0;
    item->setForeground(QColor(onco ? "red" : "blue"));
}

void AbsView::add_track_file_name(const QString& file_name) {
    auto* item = new QListWidgetItem(file_name, track_list);
    item->setForeground(QColor("blue"));
}

// idx has to be an existing row, since item() returns null for others. The colour must be readable
// both by QColor and by a style sheet, such as a name or #rrggbb.
void AbsView::set_track_color(int idx, const QString& color) {
    track_list->item(idx)->setForeground(QColor(color));
    color_label->setStyleSheet("background-color: " + color);
}

// Setting a widget to a new value emits its change signal, so handlers connected to these boxes
// and the slider run as if the user had made the edit.
void AbsView::refresh_track_window(const QString& color, int type_idx, double track_min_value,
                                   double track_max_value, int track_height) {
    const auto& colors = library::COLOR_LIST;
    const auto found = std::find(colors.begin(), colors.end(), color.toStdString());
    // A colour outside COLOR_LIST clears the choice with -1, while color_label still shows it.
    color_box->setCurrentIndex(found == colors.end() ? -1 : static_cast<int>(found - colors.begin()));
    color_label->setStyleSheet("background-color: " + color);
    track_type_box->setCurrentIndex(type_idx);
    track_min->setValue(track_min_value);
    track_max->setValue(track_max_value);
    track_height_slider->setValue(track_height);
}

// The new item has no owner yet: the caller must give it to a model or delete it.
QStandardItem* AbsView::set_item_color(const QString& name, const QString& color) const {
    auto* item = new QStandardItem(name);
    item->setForeground(QColor(color));
    return item;
}

void AbsView::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // Resizes that come before the info box is built or before place_on_screen has set the
    // reference height are passed over, as there is no difference to share yet.
    if (heatmap_info_box && _in_height > 0) share_extra_height();
}

void AbsView::share_extra_height() {
    const int diff = height() - _in_height;
    // Safety net: growing the boxes while the window is held at its minimum height would raise that
    // minimum again and the window would grow without end.
    if (diff > 0 && height() <= minimumHeight()) return;
    const int h_diff = diff / 2;  // integer division truncates toward zero, as the rule asks
    // The two lists stand in one column, so each takes half while the info box takes all: 101
    // extra pixels give 301, 200 and 200. In a window 400 shorter than the reference the sums fall
    // below 0 and are held at 0.
    heatmap_info_box->setMinimumHeight(std::max(200 + diff, 0));
    gene_list->setMinimumHeight(std::max(150 + h_diff, 0));
    track_list->setMinimumHeight(std::max(150 + h_diff, 0));
}

// min_height holds until share_extra_height sets a minimum of its own. The labels appear from top
// to bottom in the order of the list.
void AbsView::make_heatmap_info_box(QWidget* column, int min_height, std::initializer_list<InfoLabel> labels) {
    heatmap_info_box = named(make_group("Heatmap Info", column), "heatmap_info_box");
    heatmap_info_box->setMinimumSize(200, min_height);
    auto* info_layout = new QVBoxLayout(heatmap_info_box);
    // field points at the caller's own label pointer, which is filled here, so that pointer can be
    // used only after this call.
    for (const InfoLabel& label : labels) {
        *label.field = named(new QLabel(label.text, heatmap_info_box), label.name);
        info_layout->addWidget(*label.field);
    }
}
