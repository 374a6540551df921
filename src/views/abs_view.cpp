#include "views/abs_view.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QScrollArea>
#include <QStandardItem>
#include <QVBoxLayout>

#include "utilities/library/settings.h"
#include "views/modal_seam.h"
#include "views/view_helpers.h"

AbsView::AbsView(QWidget* parent) : QMainWindow(parent) {}

AbsView::~AbsView() = default;

void AbsView::_init_regular_items() {
    main_widget = new QWidget(this);
    main_layout = new QVBoxLayout(main_widget);
    _display_widget = new QWidget(main_widget);
    _display_widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    _display_layout = new QHBoxLayout(_display_widget);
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
}

void AbsView::_set_regular_menu_items() {
    auto make = [this](const QString& text, const QString& shortcut, bool enabled) {
        auto* action = new QAction(text, this);
        if (!shortcut.isEmpty()) action->setShortcut(QKeySequence(shortcut));
        action->setEnabled(enabled);
        return action;
    };
    imp_cl_action = make("Import Cooler", "Ctrl+I", true);
    imp_bw_action = make("Import BigWig", "", false);
    imp_lp_action = make("Import Loop List", "", false);
    save_action = make("Save Figure", "Ctrl+S", false);
    ref_action = make("Refresh", "Ctrl+R", false);
    clear_gene_action = make("Clear All Genes", "", false);
    remove_lp_action = make("Clear Loops", "", false);
    hg38_action = make("hg38 ✓", "", true);
    hg19_action = make("hg19", "", true);
    mm10_action = make("mm10", "", true);
    raw_norm_action = make("Raw ✓", "", true);
    ice_norm_action = make("ICE", "", true);
    cnv_norm_action = make("CNV", "", true);
    hide_gene_action = make("Hide Gene", "", true);
    gene_name_action = make("Hide Gene Name", "", true);
    hide_track_lab_action = make("Hide Track Label", "", true);
    col_perc_action = make("Color Scale Percentile", "", true);
    map_col_action = make("Heatmap Color", "Ctrl+C", true);
    loop_col_action = make("Loop Color", "", true);
    quit_action = make("Quit", "Ctrl+Q", true);
}

void AbsView::_set_gat_list() {
    gene_list = new QListWidget(_display_widget);
    track_list = new QListWidget(_display_widget);
}

void AbsView::_set_color_perc_window() { col_perc_window = new QDialog(this); }

void AbsView::_set_gene_window() { gene_window = new QDialog(this); }

void AbsView::_set_track_window() { track_window = new QDialog(this); }

void AbsView::_set_message_box() {}

void AbsView::place_on_screen(int width, int height) {
    _in_width = width;
    _in_height = height;
    resize(width, height);
    QRect frame = frameGeometry();
    frame.moveCenter(QGuiApplication::primaryScreen()->availableGeometry().center());
    move(frame.topLeft());
}

int AbsView::refresh_message_box(const QString& title, const QString& msg, const QString& msg_type) {
    const QMessageBox::StandardButton answer = show_message_kind(this, title, msg, msg_type);
    return msg_type == "Confirm" && answer == QMessageBox::Cancel ? 0 : 1;
}

QString AbsView::read_file(const QString& file_type) {
    return ModalSeam::current().file({this, "Import", "/", file_type, false});
}

QString AbsView::save_file() {
    return ModalSeam::current().file({this, "Export", QString::fromStdString(library::HOME_DIR()), "", true});
}

void AbsView::clear_canvas() { fig1_canvas->setWidget(make_placeholder("Drag your Cooler file here")); }

void AbsView::set_cursor(const QString& cursor_type, int fig_num) {
    const Qt::CursorShape shape = cursor_type == "search" ? Qt::CrossCursor
                                  : cursor_type == "gene" ? Qt::PointingHandCursor
                                                          : Qt::ArrowCursor;
    (fig_num == 1 ? fig1_canvas : fig2_canvas)->setCursor(shape);
}

void AbsView::add_gene_name(const QString& gene_name) {
    auto* item = new QListWidgetItem(gene_name, gene_list);
    const bool onco = library::ONCO_GENE_LIST().count(gene_name.toStdString()) > 0;
    item->setForeground(QColor(onco ? "red" : "blue"));
}

void AbsView::add_track_file_name(const QString& file_name) {
    auto* item = new QListWidgetItem(file_name, track_list);
    item->setForeground(QColor("blue"));
}

void AbsView::set_track_color(int idx, const QString& color) {
    track_list->item(idx)->setForeground(QColor(color));
    color_label->setStyleSheet("background-color: " + color);
}

void AbsView::refresh_track_window(const QString&, int, double, double, int) {}

QStandardItem* AbsView::set_item_color(const QString& name, const QString& color) const {
    auto* item = new QStandardItem(name);
    item->setForeground(QColor(color));
    return item;
}

void AbsView::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (!heatmap_info_box || _in_height == 0) return;
    const int diff = height() - _in_height;
    const int h_diff = diff / 2;  // C++ division truncates toward zero, as the rule asks
    heatmap_info_box->setMinimumHeight(std::max(200 + diff, 0));
    gene_list->setMinimumHeight(std::max(150 + h_diff, 0));
    track_list->setMinimumHeight(std::max(150 + h_diff, 0));
}
