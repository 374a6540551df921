// The latency a user feels in the Discovery window on a deep map: from the handler's call to the new figure
// painted on screen, for zoom in, move and a resolution change, each starting from a 1,000-bin view (chr1,
// 0–10 Mb at a user-picked 10 kb). The handlers run as the buttons run them, the automatic resolution
// included. Prints median and worst of 10 runs in wall time. Goal: each ≤ 150 ms.
// Usage: discovery_latency_bench DEEP.mcool   (bench/run-all.sh makes one: 10 kb base, zoomified)
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "cntlrs/svd_cntlr.h"
#include "models/svd_model.h"
#include "utilities/library/heap_tuning.h"
#include "utilities/library/settings.h"
#include "views/modal_seam.h"
#include "views/svd_view.h"

namespace {

constexpr double kGoalMs = 150;

// A message would stop the run: print it instead.
class PrintedMessages : public ModalSeam {
public:
    QMessageBox::StandardButton message(const Message& request) override {
        std::fprintf(stderr, "%s %s\n", qPrintable(request.title), qPrintable(request.text));
        return QMessageBox::Ok;
    }
};

void choose(QComboBox* box, const QString& text) {
    const int index = box->findText(text);
    box->setCurrentIndex(index);
    emit box->activated(index);
}

struct Window {
    SvdModel model;
    SvdView view;
    SvdCntlr cntlr;

    // chr1 against itself over 0–10 Mb at 10 kb, picked by the user: 1,000 bins a side.
    void show_thousand_bins() {
        view.loci11->setText("0");
        view.loci12->setText("10000000");
        view.loci21->setText("0");
        view.loci22->setText("10000000");
        view.go_button->click();
        choose(view.res_box, "10kb");
    }

    // Milliseconds from the handler's call until the figure it left has been painted.
    double time(const std::function<void()>& handler) {
        const auto start = std::chrono::steady_clock::now();
        handler();
        view.fig1_canvas->widget()->repaint();
        QApplication::processEvents();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
};

}  // namespace

int main(int argc, char** argv) {
    library::keep_freed_memory_for_reuse();  // as the application does
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DEEP.mcool\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    library::set_application_dir(CORVEX_SOURCE_DIR);
    library::HEATMAP_COLOR = library::DEFAULT_HEATMAP_COLOR();
    library::read_gene_list("hg38_gene_list");

    PrintedMessages messages;
    ModalSeam::install(&messages);
    Window w;
    w.view.init_ui();
    w.cntlr.set_model(&w.model);
    w.cntlr.set_view(&w.view);
    w.cntlr.launch();
    w.cntlr.check_cooler_file(argv[1]);
    choose(w.view.chr1_box, "chr1");
    choose(w.view.chr2_box, "chr1");

    struct Step {
        const char* name;
        std::function<void()> handler;
    };
    const std::vector<Step> steps = {
        {"zoom in (x1.2)", [&] { w.view.zoom_in->click(); }},
        {"move right (25%)", [&] { w.view.move_right->click(); }},
        {"resolution 10kb -> 20kb", [&] { choose(w.view.res_box, "20kb"); }},
    };
    w.view.move_times->setCurrentIndex(0);
    std::printf("%-26s %10s %10s %8s\n", "action on a 1,000-bin view", "median ms", "worst ms", "goal");
    bool met = true;
    for (const Step& step : steps) {
        std::vector<double> times;
        for (int run = 0; run < 10; ++run) {
            w.show_thousand_bins();
            times.push_back(w.time(step.handler));
        }
        std::sort(times.begin(), times.end());
        const double median = (times[4] + times[5]) / 2;
        met &= times.back() <= kGoalMs;
        std::printf("%-26s %10.1f %10.1f %8s\n", step.name, median, times.back(),
                    times.back() <= kGoalMs ? "met" : "MISSED");
    }
    return met ? 0 : 1;
}
