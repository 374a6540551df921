// Times the plotting layer on the two contact-map figures of bench/plot_reference.py (same data, sizes,
// dpi, colour map and decorations): building the figure and saving a tight PNG, and repainting the
// on-screen canvas. Times are processor time, as the reference measures them, so that other work on the
// machine does not skew the ratios. With the reference's JSON it prints how many times faster each is.
// Usage: plot_bench [reference.json]   (goals: square ≥ 10×, triangle ≥ 20×, repaint < 30 ms)
#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

#include "platform/plot/figure.h"
#include "platform/plot/figure_canvas.h"

namespace {

// The palette and upper limit are shared by both figures and the colour bar, so every image maps
// values from 0 to 20 onto the same six colours.
const QStringList kPalette{"#ffffff", "#ffcdcd", "#ff9b9b", "#ff6969", "#ff3737", "#ff0000"};
constexpr double kVmax = 20.0;

// The same synthetic symmetric matrix as plot_reference.py builds.
std::vector<double> contacts(int n) {
    // Casting n first makes the product a std::size_t: for n = 3000 that is 9,000,000 values, 72
    // MB of doubles.
    std::vector<double> values(static_cast<std::size_t>(n) * n);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            // Swapping i and j only swaps the two sines, which keeps the matrix symmetric. The
            // ripple stays within -1 and 1, so the diagonal lies between 50 and 150, above kVmax,
            // while a distance of 9 bins gives 5 to 15.
            const double ripple = std::sin(0.37 * i + 0.11 * j) * std::sin(0.11 * i + 0.37 * j);
            values[static_cast<std::size_t>(i) * n + j] =
                100.0 / (1.0 + std::abs(i - j)) * (1.0 + 0.5 * ripple);
        }
    }
    return values;
}

// Every 50th bin without data (NaN rows and columns), as balanced maps have them.
std::vector<double> withGaps(std::vector<double> values, int n) {
    // The matrix arrives by value, so the caller's copy keeps its numbers and both versions can be
    // timed. For n = 3000, k runs from 0 to 2950, which blanks 60 rows and the same 60 columns.
    for (int k = 0; k < n; k += 50) {
        for (int other = 0; other < n; ++other) {
            values[static_cast<std::size_t>(k) * n + other] = std::nan("");
            values[static_cast<std::size_t>(other) * n + k] = std::nan("");
        }
    }
    return values;
}

void hideFrame(plot::Axes& ax) {
    for (plot::Side side : {plot::Side::Left, plot::Side::Right, plot::Side::Bottom, plot::Side::Top}) {
        ax.spine(side).visible = false;
    }
}

// The image is given a pointer into values; main keeps its matrices alive longer than the figures
// built from them.
std::shared_ptr<plot::Figure> squareFigure(const std::vector<double>& values, int n) {
    auto figure = std::make_shared<plot::Figure>(6.4, 4.8, 160);
    plot::Axes& ax = figure->addAxes();
    ax.setTightLayout();
    ax.imshow(plot::MatrixView(values.data(), n, n), plot::ColorMap(kPalette), 0.0, kVmax);
    std::vector<double> ticks;
    QStringList labels;
    for (int k = 0; k < 23; ++k) {
        // The axis is cut into 23 equal parts with a tick in the middle of each: for n = 3000 the
        // first tick is at 65.2 and the last, labelled X, at 2934.8.
        ticks.push_back(n * (k + 0.5) / 23.0);
        labels.push_back(k == 22 ? QStringLiteral("X") : QString::number(k + 1));
    }
    ax.xTicks().side = plot::Side::Top;
    ax.setXTicks(ticks, labels);
    ax.setYTicks(ticks, labels);
    for (plot::Ticks* axis : {&ax.xTicks(), &ax.yTicks()}) {
        // This assignment replaces the whole text style, so the rotation of the x labels has to be
        // set after the loop.
        axis->label = plot::TextStyle(5, true);
        axis->width = 0.5;
    }
    ax.xTicks().label.rotation = 45;
    hideFrame(ax);
    return figure;
}

std::shared_ptr<plot::Figure> triangleFigure(const std::vector<double>& values, int n) {
    auto figure = std::make_shared<plot::Figure>(6.4, 4.8, 130);
    plot::Axes& ax = figure->addAxes(plot::Position::fromEdges(0.05, 0.95, 0.1, 0.9));
    const plot::ColorMap map(kPalette);
    // The colour bar below takes the same map and limits, so its scale describes this image.
    ax.triangle(plot::MatrixView(values.data(), n, n), map, 0.0, kVmax);
    figure->addColorBar({0.1, 0.8, 0.025, 0.125}, map, 0.0, kVmax).yTicks().label.size = 6;
    hideFrame(ax);
    ax.spine(plot::Side::Bottom).position = 0.0;
    ax.setYTicks({});
    // Ticks are in bins: for n = 1000 they fall at 0, 500 and 1000.
    ax.setXTicks({0.0, n / 2.0, static_cast<double>(n)}, {"10.0Mb", "chr8", "15.0Mb"});
    ax.xTicks().label = plot::TextStyle(6, true);
    ax.xTicks().width = 0.5;
    return figure;
}

// The clock adds up the processor time of all threads in the process, so work spread over threads
// is counted in full.
double processorSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

// Sorts the run times and takes the middle one, index 3 of 7 or 12 of 25, so a slow first run
// hardly matters. It needs at least one repeat, since an empty list has no middle.
double medianSeconds(int repeats, const std::function<void()>& work) {
    std::vector<double> seconds;
    for (int r = 0; r < repeats; ++r) {
        const double start = processorSeconds();
        work();
        seconds.push_back(processorSeconds() - start);
    }
    std::sort(seconds.begin(), seconds.end());
    return seconds[seconds.size() / 2];
}

// Both times are in seconds: a reference of 2.0 against 0.1 measured gives 20x. Without the key,
// as when no JSON was given, only the measured time is printed.
void report(const char* name, double seconds, const QJsonObject& reference, const char* key, double goal) {
    std::printf("%-28s %9.1f ms", name, seconds * 1e3);
    if (reference.contains(key)) {
        const double ratio = reference[key].toDouble() / seconds;
        std::printf("   matplotlib %8.1f ms   %6.1fx faster (goal %.0fx) %s", reference[key].toDouble() * 1e3,
                    ratio, goal, ratio >= goal ? "ok" : "MISSED");
    }
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin while QApplication is constructed, so the variable must be set
    // before that. A value already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QJsonObject reference;
    if (argc > 1) {
        QFile file(QString::fromLocal8Bit(argv[1]));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "plot_bench: cannot read %s\n", argv[1]);
            return 1;
        }
        // Text that does not parse gives an empty object, and the report then falls back to times
        // alone.
        reference = QJsonDocument::fromJson(file.readAll()).object();
    }
    QTemporaryDir dir;
    const std::vector<double> square = contacts(3000);
    const std::vector<double> gapped = withGaps(square, 3000);
    const std::vector<double> triangle = contacts(1000);
    constexpr int kRepeats = 7;

    // The figure is built inside the timed work, so each run starts from a new one.
    const double squareSeconds =
        medianSeconds(kRepeats, [&] { squareFigure(square, 3000)->save(dir.filePath("square.png")); });
    const double gappedSeconds =
        medianSeconds(kRepeats, [&] { squareFigure(gapped, 3000)->save(dir.filePath("gaps.png")); });
    const double triangleSeconds =
        medianSeconds(kRepeats, [&] { triangleFigure(triangle, 1000)->save(dir.filePath("triangle.png")); });

    plot::FigureCanvas canvas(squareFigure(square, 3000));
    canvas.show();
    // A widget has no window handle until its native window exists, and painting counts only once
    // that window is exposed. Timing earlier could measure repaints that draw nothing.
    while (!canvas.windowHandle() || !canvas.windowHandle()->isExposed()) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    // repaint() paints before it returns, whereas update() would only queue the work and leave it
    // outside the measurement.
    const double repaint = medianSeconds(25, [&] { canvas.repaint(); });
    const double redraw = medianSeconds(kRepeats, [&] {
        canvas.draw();
        canvas.repaint();
    });

    std::printf("Plotting: figure built and saved as a tight PNG (median of %d)\n", kRepeats);
    report("square 3000 x 3000", squareSeconds, reference, "square_3000_s", 10.0);
    report("square 3000, NaN gaps", gappedSeconds, reference, "square_3000_nan_s", 10.0);
    report("triangle 1000 bins", triangleSeconds, reference, "triangle_1000_s", 20.0);
    std::printf("Canvas, square 3000 x 3000 figure held:\n");
    std::printf("%-28s %9.2f ms   (goal < 30 ms) %s\n", "repaint (paintEvent)", repaint * 1e3,
                repaint < 0.030 ? "ok" : "MISSED");
    std::printf("%-28s %9.2f ms\n", "draw() + repaint", redraw * 1e3);
    // A missed goal shows only in the printed text; the exit status stays 0.
    return 0;
}
