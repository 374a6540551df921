#include "utilities/genome_scan/pair_scan.h"

#include <algorithm>
#include <mutex>

#include "utilities/genome_scan/box_calls.h"
#include "utilities/genome_scan/coarse_screen.h"
#include "utilities/genome_scan/coverage_check.h"

namespace genome_scan {

namespace {

using corvex_api::SvRecord;

// Measured on held-out simulated maps (tools/scan_evaluation.py): see the screen's settings below.
constexpr std::int64_t kBandBins = 110;  // deletions etc. of up to 1.1 Mb at 10 kb, 5.5 Mb at 50 kb
constexpr std::int64_t kBandTileRows = 256;
constexpr double kScreenFraction = 0.1;  // share of a pair's progress given to the screen

ScreenSettings screen_settings(const std::string& balance) {
    return {balance, 500000, kBandBins, 12, 2.0, 6.0, 8};
}

// The band near the diagonal as tiles of rows, each with the columns its centres reach.
std::vector<CallBox> band_tiles(std::int64_t n) {
    std::vector<CallBox> tiles;
    for (std::int64_t first = 0; first < n; first += kBandTileRows) {
        const std::int64_t last = std::min(first + kBandTileRows, n);
        tiles.push_back({{first, last}, {first, std::min(last + kBandBins, n)}, kBandBins});
    }
    return tiles;
}

}  // namespace

std::vector<SvRecord> scan_pair(const PairScan& scan, const ChromPair& pair, const PairProgress& progress) {
    const auto keep_going = [&](double fraction) {
        if (progress && !progress(fraction)) throw corvex_api::Cancelled("The genome scan was cancelled.");
    };
    std::vector<double> expected;
    std::vector<CallBox> boxes;
    if (pair.one_chromosome()) {
        expected = corvex_api::distance_average_if_any(scan.clr, pair.chr1, scan.balance);
        if (expected.empty()) return {};
        boxes = band_tiles(scan.clr.extent(pair.chr1).size());
    }
    const std::vector<CallBox> enriched =
        enriched_boxes(scan.clr, pair, screen_settings(scan.balance), [&] { keep_going(0.0); });
    boxes.insert(boxes.end(), enriched.begin(), enriched.end());
    keep_going(kScreenFraction);
    std::mutex reading;
    const BoxCalling calling{
        scan.clr,      reading,     pair,        scan.balance, expected.empty() ? nullptr : &expected,
        scan.networks, scan.cutoff, scan.threads};
    std::vector<SvRecord> records = call_boxes(calling, boxes, [&](double fraction) {
        return !progress || progress(kScreenFraction + (1 - kScreenFraction) * fraction);
    });
    if (!pair.one_chromosome()) return records;
    return agreeing_with_coverage(std::move(records), bin_coverage(scan.clr, pair.chr1), scan.clr.binsize());
}

}  // namespace genome_scan
