// Times the numeric kit on the workloads the engines give it; bench/numeric_reference.py times NumPy, SciPy
// and scikit-learn on the same shapes so that the two tables can be read side by side.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "platform/numeric/dbscan.h"
#include "platform/numeric/gaussian_filter.h"
#include "platform/numeric/isotonic_regression.h"
#include "platform/numeric/peaks.h"
#include "platform/numeric/percentile.h"

namespace {

std::mt19937_64& random_engine() {
    static std::mt19937_64 engine(20240601);
    return engine;
}

std::vector<double> uniform(std::size_t n, double high) {
    std::uniform_real_distribution<double> dist(0.0, high);
    std::vector<double> values(n);
    for (double& v : values) v = dist(random_engine());
    return values;
}

// One 21 x 21 window smoothed with a reused filter into a reused buffer, as the callers do per candidate.
void gaussian_filter_21x21(benchmark::State& state) {
    const std::vector<double> values = uniform(21 * 21, 1.0);
    const numeric::Matrix window = Eigen::Map<const numeric::Matrix>(values.data(), 21, 21);
    numeric::GaussianFilter filter(1.0);
    numeric::Matrix smoothed;
    for (auto _ : state) {
        filter.apply(window, smoothed);
        benchmark::DoNotOptimize(smoothed.data());
    }
}
BENCHMARK(gaussian_filter_21x21);

void percentile_1m(benchmark::State& state) {
    const std::vector<double> counts = uniform(1'000'000, 1000.0);
    for (auto _ : state) benchmark::DoNotOptimize(numeric::percentile(counts, 95.0));
}
BENCHMARK(percentile_1m)->Unit(benchmark::kMillisecond);

// Expected contact by distance: 201 distances fitted and evaluated.
void isotonic_201(benchmark::State& state) {
    std::vector<double> x(201), y(201);
    const std::vector<double> noise = uniform(201, 0.6);
    for (std::size_t d = 0; d < x.size(); ++d) {
        x[d] = static_cast<double>(d);
        y[d] = 1000.0 / std::pow(1.0 + x[d], 1.1) * (0.7 + noise[d]);
    }
    for (auto _ : state) benchmark::DoNotOptimize(numeric::isotonic_regression(x, y, x));
}
BENCHMARK(isotonic_201);

// Accepted loop pixels: 3000 points in a 2000-row band, radius 2 rows, minimum 2.
void dbscan_3000(benchmark::State& state) {
    std::uniform_int_distribution<int> row(0, 2000), offset(5, 200);
    numeric::Matrix points(3000, 2);
    for (Eigen::Index i = 0; i < points.rows(); ++i) {
        points(i, 0) = row(random_engine());
        points(i, 1) = points(i, 0) + offset(random_engine());
    }
    for (auto _ : state) benchmark::DoNotOptimize(numeric::dbscan(points, 2.0, 2).labels.data());
}
BENCHMARK(dbscan_3000)->Unit(benchmark::kMillisecond);

// Anchor search: peaks of a 2000-row count signal, then their widths at the lowest contour line.
void peaks_2000(benchmark::State& state) {
    std::poisson_distribution<int> count(1.5);
    std::vector<double> signal(2000);
    for (double& v : signal) v = count(random_engine());
    for (auto _ : state) {
        const std::vector<std::size_t> peaks = numeric::find_peaks(signal, {.height = 2.0, .distance = 2.0});
        benchmark::DoNotOptimize(numeric::peak_widths(signal, peaks, 1.0, 4.0).widths.data());
    }
}
BENCHMARK(peaks_2000);

}  // namespace

BENCHMARK_MAIN();
