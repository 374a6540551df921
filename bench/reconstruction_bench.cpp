// Times the Reconstruction figures from an empty model to both PNGs: the reference map of two breakpoint
// windows with 5 Mb extensions (chr1:12,000,000 "+" and chr2:6,000,000 "-" at 10 kb, two 1,000-bin windows)
// and the reconstructed map of the joined 500-bin segments, as bench/reconstruction_reference.py does with
// python3-cooler, NumPy and matplotlib. With the reference's JSON it prints the ratio.
// Usage: reconstruction_bench MAP.cool [reference.json]   (goal: both PNGs within 0.3 s)
#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

#include "models/svr_model.h"
#include "platform/plot/figure.h"
#include "utilities/library/heap_tuning.h"
#include "utilities/library/opened_file.h"
#include "utilities/svr_canvas.h"

namespace {

constexpr double kGoalSeconds = 0.3;
constexpr int kRepeats = 5;

double processor_seconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

double wall_seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void both_figures(const std::string& file, const QString& folder) {
    SvrModel model;
    SvrCanvas canvas;
    canvas.plot(model, {library::OpenedFile(file).at("10000"),
                        SvQuery{{"chr1", "chr2"}, {12000000, 6000000}, {"+", "-"}, 5000000}, {}, {}});
    model.get_figure1()->save(folder + "/reference.png");
    canvas.reconstruct(model, 0, 20, 1000, 1.5);
    model.get_figure2()->save(folder + "/reconstructed.png");
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    library::keep_freed_memory_for_reuse();  // as the application does
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: reconstruction_bench MAP.cool [reference.json]\n");
        return 2;
    }
    QJsonObject reference;
    if (argc > 2) {
        QFile json(QString::fromLocal8Bit(argv[2]));
        if (json.open(QIODevice::ReadOnly)) reference = QJsonDocument::fromJson(json.readAll()).object();
    }
    QTemporaryDir folder;
    std::vector<double> wall;
    std::vector<double> processor;
    for (int r = 0; r < kRepeats; ++r) {
        const double w0 = wall_seconds();
        const double c0 = processor_seconds();
        both_figures(argv[1], folder.path());
        wall.push_back(wall_seconds() - w0);
        processor.push_back(processor_seconds() - c0);
    }
    const double w = median(wall);
    std::printf("reference + reconstructed figures, 5 Mb at 10 kb, to PNG: %.1f ms wall, %.1f ms processor %s\n",
                w * 1e3, median(processor) * 1e3, w <= kGoalSeconds ? "ok" : "MISSED (goal 300 ms)");
    if (reference.contains("wall")) {
        std::printf("python3-cooler + NumPy + matplotlib: %.1f ms wall, %.1f ms processor: %.1fx faster\n",
                    reference["wall"].toDouble() * 1e3, reference["processor"].toDouble() * 1e3,
                    reference["wall"].toDouble() / w);
    }
    return 0;
}
