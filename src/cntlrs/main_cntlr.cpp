#include "cntlrs/main_cntlr.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>

#include "cntlrs/svd_cntlr.h"
#include "cntlrs/svr_cntlr.h"
#include "models/svd_model.h"
#include "models/svr_model.h"
#include "platform/annotation/gene_database.h"
#include "utilities/library/settings.h"
#include "views/main_view.h"
#include "views/svd_view.h"
#include "views/svr_view.h"

MainCntlr::MainCntlr() = default;

void MainCntlr::set_dual_mode_model(SvdModel* svd, SvrModel* svr) {
    svd_model = svd;
    svr_model = svr;
}

void MainCntlr::set_dual_mode_view(SvdView* svd, SvrView* svr) {
    svd_view = svd;
    svd_view->init_ui();
    connect(svd_view->svr_mode_action, &QAction::triggered, this, &MainCntlr::launch_svr_mode);
    svr_view = svr;
    svr_view->init_ui();
    connect(svr_view->svd_mode_action, &QAction::triggered, this, &MainCntlr::launch_svd_mode);
}

void MainCntlr::set_dual_mode_cntlr(SvdCntlr* svd, SvrCntlr* svr) {
    svd_cntlr = svd;
    svr_cntlr = svr;
}

void MainCntlr::set_model(MainModel* main_model) { model = main_model; }

void MainCntlr::set_view(MainView* main_view) {
    view = main_view;
    view->init_ui();
    connect(view->svd_mode, &QPushButton::clicked, this, &MainCntlr::launch_svd_mode);
    connect(view->svr_mode, &QPushButton::clicked, this, &MainCntlr::launch_svr_mode);
}

void MainCntlr::launch() {
    const QString home = QString::fromStdString(library::HOME_DIR());
    if (!QDir(home).exists()) QDir().mkdir(home);
    annotation::GeneDatabase::set_home(library::HOME_DIR());
    library::HEATMAP_COLOR.insert(library::HEATMAP_COLOR.end(), library::DEFAULT_HEATMAP_COLOR().begin(),
                                  library::DEFAULT_HEATMAP_COLOR().end());
    library::read_gene_list("hg38_gene_list");

    auto* items = qobject_cast<QStandardItemModel*>(svd_view->gene_box->model());
    const std::set<std::string>& onco = library::ONCO_GENE_LIST();
    for (const std::string& gene : library::GENE_LIST) {
        const QString name = QString::fromStdString(gene);
        if (onco.count(gene)) {
            items->appendRow(svd_view->set_item_color(name, "#FF3333"));
        } else {
            svd_view->gene_box->addItem(name);
        }
    }

    view->show();
    const QDir home_dir(home);
    if (!home_dir.exists("models") || !home_dir.exists(library::GENE_DATABASE_NAME)) start_first_run_installation();
}

void MainCntlr::start_first_run_installation() { view->progress->show(); }

void MainCntlr::launch_svd_mode() {
    open_mode({svd_model, svd_view, svd_cntlr, &svd_mode_status}, {svr_model, svr_view, svr_cntlr, &svr_mode_status});
}

void MainCntlr::launch_svr_mode() {
    open_mode({svr_model, svr_view, svr_cntlr, &svr_mode_status}, {svd_model, svd_view, svd_cntlr, &svd_mode_status});
}

void MainCntlr::open_mode(const Mode& target, const Mode& other) {
    if (*target.status == "Off") {
        target.cntlr->set_model(target.model);
        target.cntlr->set_view(target.view);
        target.cntlr->launch();
        *target.status = "On";
    } else {
        target.view->show();
    }
    view->hide();
    if (!target.cntlr->file_path && other.cntlr->file_path) {
        target.cntlr->genome = other.cntlr->genome;
        target.view->hg38_action->setText(other.view->hg38_action->text());
        target.view->hg19_action->setText(other.view->hg19_action->text());
        target.view->mm10_action->setText(other.view->mm10_action->text());
        target.cntlr->check_cooler_file(*other.cntlr->file_path);
    }
    if (*other.status == "On") other.view->close();
}
