// Saves pictures of the two mode windows as they look at start, and of their side windows, for a
// visual check of the layout: screenshot_windows [output folder, default /tmp].
// Run it on a real or virtual display, e.g. xvfb-run -a -s "-screen 0 1600x1000x24" screenshot_windows.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTextStream>
#include <QTimer>
#include <utility>
#include <vector>

#include "views/svd_view.h"
#include "views/svr_view.h"

namespace {

bool save(QWidget* widget, const QString& path) {
    widget->show();
    QApplication::processEvents();
    const bool saved = widget->grab().save(path);
    QTextStream(stdout) << path << (saved ? "" : " (not written)") << " " << widget->width() << "x"
                        << widget->height() << "\n";
    return saved;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QTextStream(stdout) << "screen " << available.width() << "x" << available.height() << "\n";

    SvdView svd;
    svd.init_ui();
    SvrView svr;
    svr.init_ui();

    const std::vector<std::pair<QWidget*, QString>> shots{
        {&svd, "discovery.png"},
        {&svr, "reconstruction.png"},
        {svd.sv_window, "discovery_sv_window.png"},
        {svd.mouse_select_window, "discovery_mouse_select_window.png"},
        {svd.add_gene_window, "discovery_add_gene_window.png"},
        {svd.track_window, "track_window.png"},
        {svd.col_perc_window, "color_percentile_window.png"},
        {svd.gene_window, "gene_window.png"},
        {svr.cl_window, "reconstruction_cl_window.png"},
        {svr.add_gene_window, "reconstruction_add_gene_window.png"},
    };
    int failures = 0;
    QTimer::singleShot(300, [&] {
        for (const auto& [widget, name] : shots) {
            if (!save(widget, QDir(folder).filePath(name))) ++failures;
            widget->hide();
        }
        app.exit(failures == 0 ? 0 : 1);
    });
    return app.exec();
}
