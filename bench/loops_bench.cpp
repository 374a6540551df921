// Times the reconstruction's two engines on a dense 10 kb cooler made by tools/simulate_loops.py (a
// translocation between chr5 and chr12 with planted loops):
//   reorganize_matrix  the reassembly of chr5:5 Mb "+" and chr12:5 Mb "-" with 5 Mb extensions (1,000 rows),
//                      ICE-balanced, inter-block factor 1.5                                  goal: < 100 ms
//   call_loops         loop calling on that map with the default settings: fold enrichment 1.5, probability
//                      0.95, pooling, distances below 3 Mb; the classifier (169 features, trained before
//                      timing on the planted loops' windows) is already loaded                      goal: < 2
//                      s
// Usage: tools/simulate_loops.py cool BUILD/loops_bench.cool && loops_bench BUILD/loops_bench.cool
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/classifier/classifier.h"
#include "platform/classifier/training.h"
#include "platform/cooler/cooler.h"
#include "utilities/crestova_api.h"
#include "utilities/library/sv_assembly.h"

namespace {

constexpr std::int64_t kRes = 10'000;
constexpr std::int64_t kBreakpoint = 5'000'000;
constexpr std::int64_t kChromosome = 10'000'000;
const library::BlockPairScales kScales{1.0, 1.5, 1.0};

std::string cool_path;

library::SvAssembly assemble(const std::shared_ptr<const cooler::Cooler>& clr) {
    library::SvAssembly sv(clr, "chr5", "chr12", "+", "-", kBreakpoint, kBreakpoint, kChromosome, kChromosome,
                           "weight", kBreakpoint, kRes);
    sv.reorganize_matrix(kScales);
    return sv;
}

// Rows of the planted loops of the .loops.tsv beside the cooler.
std::vector<crestova_api::Pixel> planted_loops(const library::SvAssembly& sv) {
    std::ifstream in(cool_path + ".loops.tsv");
    std::vector<crestova_api::Pixel> loops;
    std::string c1, c2;
    std::int64_t s1 = 0, s2 = 0;
    while (in >> c1 >> s1 >> c2 >> s2) loops.push_back({sv.map().at({c1, s1}), sv.map().at({c2, s2})});
    if (loops.empty()) throw std::runtime_error("No planted loops beside " + cool_path + ".");
    return loops;
}

// A 40-round boosted model that calls windows within a bin of a planted loop, loaded back from JSON.
std::shared_ptr<classifier::Classifier> train(const crestova_api::Windows& windows,
                                              const std::vector<crestova_api::Pixel>& loops) {
    const Eigen::Matrix<float, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor> rows =
        windows.features.cast<float>();
    std::vector<float> labels;
    for (const auto p : windows.candidates) {
        bool positive = false;
        for (const auto loop : loops) positive |= std::abs(p.x - loop.x) <= 1 && std::abs(p.y - loop.y) <= 1;
        labels.push_back(positive ? 1.0f : 0.0f);
    }
    const auto path =
        std::filesystem::temp_directory_path() / ("corvex-loops-bench-" + std::to_string(getpid()) + ".json");
    classifier::train_and_save(rows.data(), static_cast<std::size_t>(rows.rows()),
                               static_cast<std::size_t>(rows.cols()), labels,
                               {{"objective", "binary:logistic"}, {"max_depth", "4"}}, 40, path.string());
    auto model = classifier::Classifier::load(path.string());
    std::filesystem::remove(path);
    return model;
}

struct LoopSetup {
    numeric::Matrix big;
    std::vector<library::GenomeBin> reverse;
    std::vector<int> chains;
    std::shared_ptr<classifier::Classifier> model;
};

LoopSetup make_setup() {
    const library::SvAssembly sv = assemble(std::make_shared<const cooler::Cooler>(cool_path));
    const numeric::Matrix& big = *sv.big();
    const auto expected = crestova_api::calculate_distance_average(big);
    const auto candidates = crestova_api::get_candidates(big, *expected, 300, 1.5);
    const auto windows = crestova_api::get_window(big, *expected, candidates, 6);
    return LoopSetup{big, sv.reverse(), sv.chains(), train(windows, planted_loops(sv))};
}

// Released at the end of main: XGBoost's own globals must outlive the booster.
std::unique_ptr<LoopSetup> loop_setup;

const LoopSetup& setup() {
    if (!loop_setup) loop_setup = std::make_unique<LoopSetup>(make_setup());
    return *loop_setup;
}

void reorganize_matrix(benchmark::State& state) {
    const auto clr = std::make_shared<const cooler::Cooler>(cool_path);
    for (auto _ : state) {
        const library::SvAssembly sv = assemble(clr);
        benchmark::DoNotOptimize(sv.big()->data());
    }
    state.counters["rows"] = static_cast<double>(assemble(clr).reverse().size());
}

void call_loops(benchmark::State& state) {
    const LoopSetup& s = setup();
    const int upper = static_cast<int>(std::min<Eigen::Index>(3'000'000 / kRes, s.big.rows()));
    const int w = static_cast<int>((std::sqrt(s.model->num_features()) - 1) / 2);
    std::size_t candidates = 0, windows = 0, loops = 0;
    for (auto _ : state) {
        const auto expected = crestova_api::calculate_distance_average(s.big);
        const auto found = crestova_api::get_candidates(s.big, *expected, upper, 1.5);
        const auto cut = crestova_api::get_window(s.big, *expected, found, w);
        const auto called = crestova_api::predict_loops(s.big, cut.features, cut.candidates, *s.model, kRes,
                                                        0.95, true, 2, s.reverse, s.chains);
        candidates = found.x.size();
        windows = cut.candidates.size();
        loops = called.size();
    }
    state.counters["candidates"] = static_cast<double>(candidates);
    state.counters["windows"] = static_cast<double>(windows);
    state.counters["loops"] = static_cast<double>(loops);
}

BENCHMARK(reorganize_matrix)->Unit(benchmark::kMillisecond);
BENCHMARK(call_loops)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argv[1][0] == '-') {
        std::cerr
            << "Usage: loops_bench COOL [benchmark options] (make COOL with tools/simulate_loops.py cool)\n";
        return 2;
    }
    cool_path = argv[1];
    argv[1] = argv[0];
    --argc;
    ++argv;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    loop_setup.reset();
    benchmark::Shutdown();
}
