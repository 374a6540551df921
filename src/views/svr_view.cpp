#include "views/svr_view.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>

#include "utilities/library/genome.h"
#include "utilities/library/resolution.h"
#include "views/view_helpers.h"

SvrView::SvrView(QWidget* parent) : AbsView(parent) {}

void SvrView::init_ui() {
    _init_regular_items();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    place_on_screen(available.width() - 100, available.height() - 100);
    setWindowTitle("Reconstruction Mode");
}

void SvrView::_set_menu_bar() {
    _set_regular_menu_items();
    imp_sv_action = new QAction("Import SV List", this);
    call_lp_action = new QAction("Call Loop", this);
    call_lp_action->setEnabled(false);
    svd_mode_action = new QAction("Switch to Discovery Mode", this);
    svd_mode_action->setShortcut(QKeySequence("Ctrl+M"));
    const char* factors[] = {"1", "1.5 ✓", "2", "2.5", "3", "3.5", "4"};
    for (std::size_t i = 0; i < inter_cl_fct_actions.size(); ++i) {
        inter_cl_fct_actions[i] = new QAction(QString("Color Scale x ") + factors[i], this);
    }

    QMenu* file_menu = menuBar()->addMenu("&File");
    file_menu->addActions({imp_cl_action, imp_sv_action, imp_bw_action, imp_lp_action});
    file_menu->addSeparator();
    file_menu->addAction(save_action);
    menuBar()->addMenu("&Functions")->addActions({ref_action, clear_gene_action, call_lp_action, remove_lp_action});
    QMenu* settings_menu = menuBar()->addMenu("&Settings");
    settings_menu->addMenu("&Assembly")->addActions({hg38_action, hg19_action, mm10_action});
    settings_menu->addMenu("&Normalization")->addActions({raw_norm_action, ice_norm_action, cnv_norm_action});
    settings_menu->addMenu("&Gene Display")->addActions({hide_gene_action, gene_name_action});
    settings_menu->addAction(hide_track_lab_action);
    QMenu* factor_menu = settings_menu->addMenu("&Interaction Color Scale");
    for (QAction* action : inter_cl_fct_actions) factor_menu->addAction(action);
    settings_menu->addActions({col_perc_action, map_col_action, loop_col_action});
    settings_menu->addSeparator();
    settings_menu->addAction(svd_mode_action);
    settings_menu->addSeparator();
    settings_menu->addAction(quit_action);
}

void SvrView::_set_query_bar() {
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
    main_layout->addWidget(bar);
    main_layout->addWidget(_display_widget);
}

void SvrView::_set_ctrl_bar() {}

void SvrView::_set_canvas() {
    auto* splitter = new QSplitter(Qt::Horizontal, _display_widget);
    fig1_canvas = new QScrollArea(splitter);
    fig1_canvas->setAcceptDrops(true);
    fig1_canvas->setWidget(make_placeholder("Drag Your Cooler File Here"));
    fig2_canvas = new QScrollArea(splitter);
    fig2_canvas->setAcceptDrops(true);
    _display_layout->addWidget(splitter);
}

void SvrView::_set_add_gene_window() { add_gene_window = new QDialog(this); }

void SvrView::clear_canvas() {
    AbsView::clear_canvas();
    auto* blank = new QLabel();
    blank->setStyleSheet("QLabel{background-color: #ffffff}");
    fig2_canvas->setWidget(blank);
}

void SvrView::set_genome(const QString& genome) {
    fill_combo(chr1_box, library::get_chrom_list(genome.toStdString(), "sv"));
    fill_combo(chr2_box, library::get_chrom_list(genome.toStdString(), "sv"));
}

void SvrView::closeEvent(QCloseEvent* event) {
    for (QDialog* dialog : {col_perc_window, gene_window, add_gene_window, track_window}) dialog->close();
    event->accept();
}
