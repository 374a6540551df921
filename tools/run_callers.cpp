// Runs the application's SV and loop callers outside the interface, for the evaluation of the trained models:
//
//   run_callers sv COOL_URI CHR1 START1 END1 CHR2 START2 END2 BAL_TYPE CUTOFF OUTPUT
//     call_sv as Discovery mode runs it (models from $HOME/Corvex Explorer/models); prints the report, then
//     "windows <scored windows> seconds <time of the call>".
//   run_callers loops MATRIX N RES MODEL MAX_DISTANCE_BINS FC_CUTOFF PROB_CUTOFF
//     loop calling on an N × N float64 map (row after row) of bin size RES with one classifier file, with
//     pooling; prints one "x y" line per loop (rows of the map).
//   run_callers networks FILE...
//     builds a network from each weight file and prints its outputs for a flat-ramp window.
//   run_callers score FILE WINDOWS OUT
//     the six outputs (float32) of one weight file's network for each 441-float32 row of WINDOWS, as call_sv
//     scores them.
#include <chrono>
#include <cmath>
#include <fstream>
#include <iostream>
#include <numeric>
#include <string>
#include <vector>

#include "platform/classifier/classifier.h"
#include "utilities/corvex_api.h"
#include "utilities/crestova_api.h"

namespace {

// The windows call_sv scores in the region: the same extraction, without the networks.
std::int64_t scored_windows(const std::string& uri, const std::string& chr1, std::int64_t start1,
                            std::int64_t end1, const std::string& chr2, std::int64_t start2,
                            std::int64_t end2, const std::string& balance) {
    using namespace corvex_api;
    const cooler::Cooler clr(uri);
    std::vector<double> expected;
    if (chr1 == chr2) expected = calculate_distance_average(clr, chr1, balance);
    const std::int64_t b = clr.binsize();
    const BinSpan rows{start1 / b, end1 / b + 1}, cols{start2 / b, end2 / b + 1};
    const ContactBand band = fetch_band(clr, chr1, rows, chr2, cols, balance);
    const CallRegion region{band.rows, band.cols, chr1 == chr2};
    std::int64_t count = 0;
    for (std::int64_t first = band.rows.first; first < band.rows.last; first += 64) {
        const SubMatrices subs =
            extract_sub_matrices(band, {first, std::min(first + 64, band.rows.last)}, band.cols,
                                 expected.empty() ? nullptr : &expected, &region);
        count += static_cast<std::int64_t>(arr_to_tensor(subs.windows).windows.size());
    }
    return count;
}

int run_sv(const std::vector<std::string>& a) {
    const auto start = std::chrono::steady_clock::now();
    std::cout << corvex_api::call_sv(a[1], a[2], std::stoll(a[3]), std::stoll(a[4]), a[5], std::stoll(a[6]),
                                     std::stoll(a[7]), a[8], std::stod(a[9]), a[10]);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::string balance = library::column(library::balance_of_window_text(a[8]));
    std::cout << "windows "
              << scored_windows(a[1], a[2], std::stoll(a[3]), std::stoll(a[4]), a[5], std::stoll(a[6]),
                                std::stoll(a[7]), balance)
              << " seconds " << seconds << "\n";
    return 0;
}

int run_loops(const std::vector<std::string>& a) {
    const int n = std::stoi(a[2]);
    numeric::Matrix big(n, n);
    std::ifstream in(a[1], std::ios::binary);
    in.read(reinterpret_cast<char*>(big.data()), static_cast<std::streamsize>(big.size() * sizeof(double)));
    if (!in) throw std::runtime_error("Cannot read the map " + a[1]);
    const std::int64_t res = std::stoll(a[3]);
    const auto model = classifier::Classifier::load(a[4]);
    const int w = static_cast<int>((std::sqrt(static_cast<double>(model->num_features())) - 1) / 2);
    const auto expected = crestova_api::calculate_distance_average(big);
    if (!expected) return 0;
    const int upper = std::min(std::stoi(a[5]), n);
    const auto candidates = crestova_api::get_candidates(big, *expected, upper, std::stod(a[6]));
    const auto windows = crestova_api::get_window(big, *expected, candidates, w);
    // One block holding every row: the map is the reference itself. Pooling works in base pairs, so the
    // rows get their true bin starts.
    std::vector<library::GenomeBin> reverse;
    for (int r = 0; r < n; ++r) reverse.emplace_back("chrS", r * res);
    const std::vector<int> chains(static_cast<std::size_t>(n), 0);
    for (const auto& loop : crestova_api::predict_loops(big, windows.features, windows.candidates, *model,
                                                        res, std::stod(a[7]), true, 2, reverse, chains)) {
        std::cout << loop.start1 / res << " " << loop.start2 / res << "\n";
    }
    return 0;
}

int run_networks(const std::vector<std::string>& a) {
    nn::FloatMatrix ramp(1, corvex_api::kWindowValues);
    for (int k = 0; k < corvex_api::kWindowValues; ++k) ramp(0, k) = static_cast<float>(k % 21) / 20.0f;
    for (std::size_t k = 1; k < a.size(); ++k) {
        std::cout << a[k] << ": " << corvex_api::create_cnn(a[k])->predict(ramp) << "\n";
    }
    return 0;
}

int run_score(const std::vector<std::string>& a) {
    std::ifstream in(a[2], std::ios::binary | std::ios::ate);
    if (!in) throw std::runtime_error("Cannot open the windows " + a[2]);
    const auto bytes = static_cast<Eigen::Index>(in.tellg());
    nn::FloatMatrix windows(bytes / static_cast<Eigen::Index>(sizeof(float) * corvex_api::kWindowValues),
                            corvex_api::kWindowValues);
    in.seekg(0);
    in.read(reinterpret_cast<char*>(windows.data()),
            static_cast<std::streamsize>(windows.size() * sizeof(float)));
    if (!in) throw std::runtime_error("Cannot read the windows " + a[2]);
    const nn::FloatMatrix scores = corvex_api::create_cnn(a[1])->predict(windows);
    std::ofstream out(a[3], std::ios::binary);
    out.write(reinterpret_cast<const char*>(scores.data()),
              static_cast<std::streamsize>(scores.size() * sizeof(float)));
    return out ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() == 11 && args[0] == "sv") return run_sv(args);
        if (args.size() == 8 && args[0] == "loops") return run_loops(args);
        if (args.size() >= 2 && args[0] == "networks") return run_networks(args);
        if (args.size() == 4 && args[0] == "score") return run_score(args);
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    std::cerr << "usage: run_callers sv COOL_URI CHR1 START1 END1 CHR2 START2 END2 BAL_TYPE CUTOFF OUTPUT\n"
                 "       run_callers loops MATRIX N RES MODEL MAX_DISTANCE_BINS FC_CUTOFF PROB_CUTOFF\n"
                 "       run_callers networks FILE...\n"
                 "       run_callers score FILE WINDOWS OUT\n";
    return 2;
}
