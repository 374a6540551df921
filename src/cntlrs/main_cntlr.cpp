/*
 * Connects the models, views and controllers it is given, prepares the data both modes share and
 * switches between the windows. The setters have to run before launch, which already uses the
 * views. When a folder is missing, launch starts a chain driven by signals: the download's report
 * leads to close_progress_bar, a timer then starts the unpacking in another thread, and
 * finish_installation tells the user how it ended. Mode switches go through open_mode, which
 * launches a mode on first use and carries genome and file across.
 */
#include "cntlrs/main_cntlr.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTimer>
#include <QtConcurrent>

#include "cntlrs/scan_handover.h"
#include "cntlrs/svd_cntlr.h"
#include "cntlrs/svr_cntlr.h"
#include "models/svd_model.h"
#include "models/svr_model.h"
#include "platform/annotation/gene_database.h"
#include "platform/install/archive_installer.h"
#include "platform/install/download_progress.h"
#include "platform/install/download_source.h"
#include "platform/install/download_thread.h"
#include "platform/install/progress_thread.h"
#include "utilities/library/settings.h"
#include "views/genome_scan_window.h"
#include "views/main_view.h"
#include "views/svd_view.h"
#include "views/svr_view.h"

namespace {

// Shown a moment with the full bar before unpacking starts.
constexpr int kDownloadDoneMs = 2000;

// Full paths are cut to their last component because the functions that receive this list get the
// home folder separately.
std::vector<install::Archive> installed_archives() {
    const auto name = [](const std::string& path) {
        return QFileInfo(QString::fromStdString(path)).fileName();
    };
    return {{name(library::MODEL_FILE_NAME()), name(library::MODEL_FOLDER())},
            {name(library::GENE_DATABASE_FILE_NAME()), name(library::GENE_DATABASE_FOLDER())}};
}

QString home_dir() { return QString::fromStdString(library::HOME_DIR()); }

}  // namespace

MainCntlr::MainCntlr() {
    // Connected once here, before a future is set, so the end of an unpacking cannot be missed.
    connect(&installing, &QFutureWatcher<QString>::finished, this, &MainCntlr::finish_installation);
}

// The workers stop with their owners; an unpacking in progress is let finish so nothing is half-moved.
MainCntlr::~MainCntlr() { installing.waitForFinished(); }

void MainCntlr::set_dual_mode_model(SvdModel* svd, SvrModel* svr) {
    svd_model = svd;
    svr_model = svr;
}

void MainCntlr::set_dual_mode_view(SvdView* svd, SvrView* svr) {
    svd_view = svd;
    svd_view->init_ui();
    connect(svd_view->svr_mode_action, &QAction::triggered, this, &MainCntlr::launch_svr_mode);
    connect(svd_view->scan_window, &GenomeScanWindow::reconstruct_requested, this,
            &MainCntlr::open_scan_call);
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
    const QString home = home_dir();
    // mkdir creates only the last level of the path, so the parent folder must exist.
    if (!QDir(home).exists()) QDir().mkdir(home);
    annotation::GeneDatabase::set_home(library::HOME_DIR());
    // Colours are appended rather than assigned, and the gene loop below adds rows too, so launch
    // is meant to run once per process.
    library::HEATMAP_COLOR.insert(library::HEATMAP_COLOR.end(), library::DEFAULT_HEATMAP_COLOR().begin(),
                                  library::DEFAULT_HEATMAP_COLOR().end());
    library::read_gene_list("hg38_gene_list");

    // The cast relies on the combo box holding a QStandardItemModel, which is its default.
    // Coloured rows go in as items and plain ones through addItem; both are added at the end, so
    // the order of GENE_LIST is kept.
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
    // One missing folder is enough to fetch both archives again, since the installation works on
    // the whole list.
    if (!QFileInfo(QString::fromStdString(library::MODEL_FOLDER())).isDir() ||
        !QFileInfo(QString::fromStdString(library::GENE_DATABASE_FOLDER())).isDir()) {
        start_first_run_installation();
    }
}

void MainCntlr::start_first_run_installation() {
    view->progress->show();
    pg_thread = std::make_unique<install::ProgressThread>();
    connect(pg_thread.get(), &install::ProgressThread::trigger, this, &MainCntlr::set_progress_value);
    pg_thread->start();
    // The old folders stay until the new ones are unpacked, so a failed download loses nothing.
    dl_thread = std::make_unique<install::DownloadThread>(home_dir(), install::download_folder(),
                                                          installed_archives());
    // With this object as context, the lambda runs in its thread, the same one in which
    // set_progress_value reads download_total. Connecting before start ensures that an early
    // signal is not lost.
    connect(dl_thread.get(), &install::DownloadThread::total_known, this,
            [this](qint64 bytes) { download_total = bytes; });
    connect(dl_thread.get(), &install::DownloadThread::trigger, this, &MainCntlr::close_progress_bar);
    dl_thread->start();
}

void MainCntlr::set_progress_value(int) {
    // A tick still queued when the download ended must not pull the full bar back.
    if (pg_thread->isFinished()) return;
    // download_total is still 0 for ticks that arrive before the worker has announced the size.
    dp = install::download_percentage(QDir(home_dir()), installed_archives(), download_total);
    view->progress->setValue(dp);
    view->show_progress_status("Downloading models and gene database...");
}

void MainCntlr::close_progress_bar(const QString& status) {
    // Stopping comes first on both paths: set_progress_value ignores ticks only once the progress
    // thread has finished, and the full bar set below depends on that.
    stop_workers();
    if (status != install::DownloadThread::success_text) {
        fail_installation(status);
        return;
    }
    view->progress->setValue(100);
    view->show_progress_status("Downloading models and gene database done.");
    // A timer instead of a sleep lets the event loop paint the full bar. It is bound to this
    // object and does not fire after its destruction.
    QTimer::singleShot(kDownloadDoneMs, this, &MainCntlr::install_downloads);
}

void MainCntlr::install_downloads() {
    view->show_progress_status("Installing models and gene database...");
    // The worker gets copies of the home path and the list, so it touches no member. Exceptions
    // are turned into text here, and an empty string stands for success in finish_installation.
    installing.setFuture(QtConcurrent::run([home = home_dir(), archives = installed_archives()] {
        try {
            install::install_archives(home, archives);
            return QString();
        } catch (const std::exception& error) {
            return QString::fromStdString(error.what());
        }
    }));
}

void MainCntlr::finish_installation() {
    const QString failure = installing.result();
    if (!failure.isEmpty()) {
        fail_installation(failure);
        return;
    }
    view->progress->close();
    view->refresh_message_box("Done!", "Installing models and gene database successfully!", "Message");
}

void MainCntlr::fail_installation(const QString& reason) {
    view->show_progress_status(reason);
    view->refresh_message_box(
        "Warning!",
        QString(
            "Installing models and gene database failed. %1 Corvex Explorer tries again at its next start.")
            .arg(reason),
        "Warning");
    view->progress->close();
}

void MainCntlr::stop_workers() {
    // Both pointers are null until an installation has started, and close_progress_bar is a public
    // slot that can be called without one.
    if (pg_thread) pg_thread->stop();
    // Its report is its last act, so this wait is short once it has reported.
    if (dl_thread) {
        dl_thread->requestInterruption();
        dl_thread->wait();
    }
}

void MainCntlr::launch_svd_mode() {
    // The status strings are passed by pointer so that open_mode can switch the target's to "On".
    open_mode({svd_model, svd_view, svd_cntlr, &svd_mode_status},
              {svr_model, svr_view, svr_cntlr, &svr_mode_status});
}

void MainCntlr::launch_svr_mode() {
    open_mode({svr_model, svr_view, svr_cntlr, &svr_mode_status},
              {svd_model, svd_view, svd_cntlr, &svd_mode_status});
}

void MainCntlr::open_scan_call(int call) {
    // A negative index is dropped before any window changes.
    if (call < 0) return;
    // Opening the mode first means that, on first use, its controller has been launched and the
    // file carried over before the SV is picked.
    launch_svr_mode();
    scan_handover::pick_sv(*svr_view, svd_cntlr->scan_entries(), call);
}

void MainCntlr::open_mode(const Mode& target, const Mode& other) {
    // Model and view are attached only on the first visit; later visits show the existing window
    // with its state.
    if (*target.status == "Off") {
        target.cntlr->set_model(target.model);
        target.cntlr->set_view(target.view);
        target.cntlr->launch();
        *target.status = "On";
    } else {
        target.view->show();
    }
    view->hide();
    // The window the user comes from holds what they worked on last: its assembly and its file.
    const std::optional<std::string>& latest = other.cntlr->file_path;
    // True only when the other mode has a file and the target holds a different one or none. With
    // "a.cool" there and "b.cool" here the file moves; with "a.cool" in both, the target keeps
    // what it has.
    const bool new_file = latest && latest != target.cntlr->file_path;
    // The file being replaced need not be drawn again under the new assembly.
    if (new_file) target.cntlr->file_path.reset();
    // The genome is passed on at each switch, with or without a file, and before the file check so
    // that the check already runs under the other mode's assembly.
    target.cntlr->set_genome(other.cntlr->genome);
    if (new_file) {
        // An assembly picked for this file in the other mode is handed to the target before the
        // check, so the pick is in place when the check runs.
        if (other.cntlr->assembly_picked_for(*latest)) target.cntlr->keep_assembly_for(*latest);
        target.cntlr->check_cooler_file(*latest);
    }
    // Closing comes last, after genome and path have been read from the other controller. Coming
    // from the entrance window, the other mode may never have been launched, and its view is then
    // left alone.
    if (*other.status == "On") other.view->close();
}
