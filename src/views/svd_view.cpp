#include "views/svd_view.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include "utilities/library/genome.h"
#include "utilities/library/resolution.h"
#include "views/view_helpers.h"

SvdView::SvdView(QWidget* parent) : AbsView(parent) {}

void SvdView::init_ui() {
    _init_regular_items();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    place_on_screen(available.width() - 200, available.height() - 50);
    setWindowTitle("Discovery Mode");
}

void SvdView::_set_menu_bar() {
    _set_regular_menu_items();
    clear_action = new QAction("Clear Loci Input", this);
    call_sv_action = new QAction("Call SV", this);
    call_sv_action->setEnabled(false);
    svr_mode_action = new QAction("Switch to Reconstruction Mode", this);
    svr_mode_action->setShortcut(QKeySequence("Ctrl+M"));

    QMenu* file_menu = menuBar()->addMenu("&File");
    file_menu->addActions({imp_cl_action, imp_bw_action, imp_lp_action});
    file_menu->addSeparator();
    file_menu->addAction(save_action);
    QMenu* functions_menu = menuBar()->addMenu("&Functions");
    functions_menu->addActions({ref_action, clear_action, clear_gene_action, remove_lp_action});
    functions_menu->addSeparator();
    functions_menu->addAction(call_sv_action);
    QMenu* settings_menu = menuBar()->addMenu("&Settings");
    settings_menu->addMenu("&Assembly")->addActions({hg38_action, hg19_action, mm10_action});
    settings_menu->addMenu("&Normalization")->addActions({raw_norm_action, ice_norm_action, cnv_norm_action});
    settings_menu->addMenu("&Gene Display")->addActions({hide_gene_action, gene_name_action});
    settings_menu->addActions({hide_track_lab_action, col_perc_action, map_col_action, loop_col_action});
    settings_menu->addSeparator();
    settings_menu->addAction(svr_mode_action);
    settings_menu->addSeparator();
    settings_menu->addAction(quit_action);
}

void SvdView::_set_query_bar() {
    auto* bar = new QWidget(main_widget);
    auto* layout = new QHBoxLayout(bar);
    chr1_box = new QComboBox(bar);
    chr2_box = new QComboBox(bar);
    layout->addWidget(chr1_box);
    layout->addWidget(chr2_box);
    set_genome("hg38");
    res_box = new QComboBox(bar);
    for (const std::string& name : library::DEFAULT_RES_LABELS()) res_box->addItem(QString::fromStdString(name));
    res_box->setCurrentIndex(4);
    layout->addWidget(res_box);
    gene_box = new QComboBox(bar);
    gene_box->setEditable(true);
    gene_box->addItem("None");
    layout->addWidget(gene_box);
    main_layout->addWidget(bar);
    main_layout->addWidget(_display_widget);
}

void SvdView::_set_ctrl_bar() {}

void SvdView::_set_canvas() {
    fig1_canvas = new QScrollArea(_display_widget);
    fig1_canvas->setAcceptDrops(true);
    fig1_canvas->setWidget(make_placeholder("Drag Your Cooler File Here"));
    _display_layout->addWidget(fig1_canvas);
}

void SvdView::_set_add_gene_window() { add_gene_window = new QDialog(this); }

void SvdView::set_genome(const QString& genome) {
    fill_combo(chr1_box, library::get_chrom_list(genome.toStdString(), "std"));
    fill_combo(chr2_box, library::get_chrom_list(genome.toStdString(), "std"));
}

void SvdView::closeEvent(QCloseEvent* event) {
    for (QDialog* dialog : {col_perc_window, gene_window, add_gene_window, track_window}) dialog->close();
    event->accept();
}
