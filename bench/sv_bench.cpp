// The SV caller's costs on one core. First the network's forward pass in windows per second, beside the
// single-precision matrix-product rate Eigen reaches on this machine (the ceiling of an im2col + GEMM pass).
// Then one SV call over a 10 Mb × 10 Mb region at 10 kb of a deep simulated map, with the time of each step.
//
// Usage: sv_bench [deep.cool]   (bench/run-all.sh makes the map with tools/simulate_hic.py)
#include <unistd.h>

#include <Eigen/Core>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/nn/sv_network.h"
#include "utilities/corvex_api.h"
#include "utilities/library/model_store.h"
#include "utilities/library/settings.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The steady clock never runs backwards, so a change of the system time cannot distort a duration.
double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs f until at least `budget` seconds have passed; the mean seconds per run.
template <typename F>
double time_per_run(F&& f, double budget = 2.0) {
    // This first run is not timed, so one-off costs such as first allocations stay out of the
    // mean. At least one timed run follows, however long it takes: with a budget of 2 s, a job of
    // 0.3 s runs 7 times.
    f();
    int runs = 0;
    const auto start = Clock::now();
    do {
        f();
        ++runs;
    } while (seconds_since(start) < budget);
    return seconds_since(start) / runs;
}

double sgemm_gflops(Eigen::Index n) {
    const nn::FloatMatrix a = nn::FloatMatrix::Random(n, n), b = nn::FloatMatrix::Random(n, n);
    nn::FloatMatrix c(n, n);
    // noalias() lets Eigen write the product straight into c instead of into a temporary that is
    // then copied.
    const double s = time_per_run([&] { c.noalias() = a * b; });
    // Each of the n³ steps is one multiplication and one addition. For n = 1024 that is 2.147
    // billion operations, so 0.05 s per product would give about 43 GFLOP/s.
    return 2.0 * static_cast<double>(n * n * n) / s / 1e9;
}

// The four products add up to 2,792,480, and doubling them gives 5,584,960 operations, printed as
// 5.58 MFLOP. The doubling matches the factor in sgemm_gflops, so the two rates can be divided by
// each other.
constexpr double kFlopsPerWindow = 2.0 * (21 * 21 * 9 * 32 + 10 * 10 * 9 * 32 * 64 + 1600 * 512 + 512 * 6);

double network_rate(const nn::SvNetwork& network) {
    // Random() fills the range -1 to 1; adding 1 and halving moves it to 0 to 1, for example -0.5
    // to 0.25.
    const nn::FloatMatrix windows = (nn::FloatMatrix::Random(2000, nn::SvNetwork::kInputs).array() + 1) / 2;
    return static_cast<double>(windows.rows()) / time_per_run([&] { network.predict(windows); }, 3.0);
}

// Times are in seconds. windows, tensors and predict add up over the blocks, while the other steps
// are measured once. records counts the calls before merging.
struct Steps {
    double open = 0, expected = 0, fetch = 0, windows = 0, tensors = 0, predict = 0, merge = 0;
    std::size_t scored = 0, records = 0;
};

// The steps of call_sv one after another, timed; same blocks, same functions (the region fits one band).
Steps timed_call(const std::string& uri, const std::string& chrom, std::int64_t start, std::int64_t end) {
    Steps t;
    auto at = Clock::now();
    const cooler::Cooler clr(uri);
    library::load_cnn_model(clr, uri);
    // load_cnn_model has to run first, because at() throws when the map has no entry for uri. The
    // reference points into the global map, which must keep that entry until the last block is
    // scored.
    const auto& networks = library::CNN_MODELS.at(uri);
    t.open = seconds_since(at);
    at = Clock::now();
    const std::vector<double> expected = corvex_api::calculate_distance_average(clr, chrom, "weight");
    t.expected = seconds_since(at);
    const std::int64_t bin = clr.binsize();
    // The last bin is exclusive: 5,000,000 to 14,999,999 at 10 kb gives bins 500 to 1500, 1000 in
    // all.
    const corvex_api::BinSpan span{start / bin, end / bin + 1};
    // For 1000 columns, 8192 / 1000 gives 8 rows per block. A span wider than 8192 bins would give
    // 0 and the loop below would never advance, hence the minimum of 1.
    const std::int64_t rows_per_block = std::max<std::int64_t>(1, 8192 / span.size());
    std::vector<corvex_api::SvRecord> records;
    at = Clock::now();
    const corvex_api::ContactBand band = corvex_api::fetch_band(clr, chrom, span, chrom, span, "weight");
    t.fetch = seconds_since(at);
    for (std::int64_t first = band.rows.first; first < band.rows.last; first += rows_per_block) {
        at = Clock::now();
        const auto subs = corvex_api::extract_sub_matrices(
            band, {first, std::min(first + rows_per_block, band.rows.last)}, band.cols, &expected);
        t.windows += seconds_since(at);
        at = Clock::now();
        const auto tensors = corvex_api::arr_to_tensor(subs.windows);
        t.tensors += seconds_since(at);
        at = Clock::now();
        const auto prediction = corvex_api::predict_core(tensors.values, networks);
        t.predict += seconds_since(at);
        t.scored += tensors.windows.size();
        for (std::size_t k = 0; k < tensors.windows.size(); ++k) {
            const auto p = prediction.probabilities.row(static_cast<Eigen::Index>(k));
            // Written as a negation so that a NaN maximum is dropped as well; exactly 0.5 does not
            // pass either.
            if (prediction.votes[k] == 0 || !(p.maxCoeff() > 0.5)) continue;
            // k counts the scored windows, not the extracted ones, so the way back to a bin pair
            // goes through tensors.windows. Collecting the records is charged to no step.
            const auto [i, j] = subs.bins[tensors.windows[k]];
            records.push_back({chrom, i * bin, chrom, j * bin, {p(0), p(1), p(2), p(3)}, 0.0});
        }
    }
    at = Clock::now();
    // The count is read before the move below, which hands the records over to the merging.
    t.records = records.size();
    corvex_api::cluster_sv(std::move(records), 5.0 * static_cast<double>(bin));
    t.merge = seconds_since(at);
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    // Set before anything is measured, so the matrix product and the network are compared on one
    // core.
    Eigen::setNbThreads(1);
    const std::string weights = std::string(CORVEX_SOURCE_DIR) + "/tests/data/sv/network_weights_only.h5";
    const auto network = nn::SvNetwork::load(weights);

    const double gemm = sgemm_gflops(1024);
    const double rate = network_rate(*network);
    const double achieved = rate * kFlopsPerWindow / 1e9;
    std::printf("Eigen sgemm 1024^3, one core:      %7.1f GFLOP/s\n", gemm);
    std::printf(
        "SV network forward pass, one core: %7.0f windows/s = %.1f GFLOP/s (%.0f %% of sgemm; goal 50 %%)\n",
        rate, achieved, 100.0 * achieved / gemm);
    std::printf("  (%.2f MFLOP per window; Debian's PyTorch on one thread: about 1,100 windows/s)\n",
                kFlopsPerWindow / 1e6);
    if (argc < 2) return 0;

    // A home of our own with one network in every band, so whatever the map's depth, one network scores it.
    const fs::path home = fs::temp_directory_path() / ("sv_bench_home_" + std::to_string(::getpid()));
    // HOME is changed before the model folders are looked up and created below. The process id in
    // the path keeps simultaneous runs apart.
    setenv("HOME", home.c_str(), 1);
    for (const char* band : {"5M-10M", "10M-50M", "50M-100M", "100M-200M", "200M-300M", "300M-800M"}) {
        const fs::path folder = fs::path(library::MODEL_FOLDER()) / "corvex" / band;
        fs::create_directories(folder);
        fs::copy_file(weights, folder / "CNN-weights.bench.h5");
    }
    const std::string uri = argv[1];
    const std::int64_t start = 5'000'000, end = 14'999'999;

    auto at = Clock::now();
    const std::string report =
        corvex_api::call_sv(uri, "chr1", start, end, "chr1", start, end, "ICE", 0.5, "sv.txt");
    const double total = seconds_since(at);
    // Emptying the cache makes timed_call load the network again, so its first step includes that
    // cost.
    library::CNN_MODELS.clear();
    const Steps t = timed_call(uri, "chr1", start, end);
    fs::remove_all(home);

    // The time is that of call_sv, while the window count comes from the separate timed_call over
    // the same region. Only the report's first line is printed; without a line break, npos + 1
    // wraps to 0 and nothing is.
    std::printf(
        "\ncall_sv chr1:5-15 Mb x chr1:5-15 Mb, 10 kb, ICE, one network: %.1f s, %zu windows scored "
        "(%.0f windows/s), %s",
        total, t.scored, static_cast<double>(t.scored) / total,
        report.substr(0, report.find('\n') + 1).c_str());
    // The shares are taken of the timed steps, not of call_sv's total, so they add up to 100 %.
    const double sum = t.open + t.expected + t.fetch + t.windows + t.tensors + t.predict + t.merge;
    const auto line = [&](const char* what, double s) {
        std::printf("  %-44s %7.2f s  %5.1f %%\n", what, s, 100.0 * s / sum);
    };
    line("open file, load network", t.open);
    line("expected contacts by distance", t.expected);
    line("fetch of the region (raw and balanced)", t.fetch);
    line("window extraction + normalisation", t.windows);
    line("smoothing + scaling (arr_to_tensor)", t.tensors);
    line("network forward pass (predict_core)", t.predict);
    std::printf("  %-44s %7.2f s  %5.1f %%  (%zu records)\n", "merging (cluster_sv)", t.merge,
                100.0 * t.merge / sum, t.records);
    return 0;
}
