#include "utilities/genome_scan/pair_scan.h"

#include <algorithm>
#include <mutex>

#include "utilities/genome_scan/box_calls.h"
#include "utilities/genome_scan/coarse_screen.h"
#include "utilities/genome_scan/coverage_check.h"

namespace genome_scan {

namespace {

using corvex_api::SvRecord;

// The band is at most kBandBins wide and reaches no farther than kBandBp. A wider band at coarse resolutions
// (5.5 Mb at 50 kb) added the networks' false calls on compartment edges; at 1.1 Mb the screen missed
// junctions 1.9-2.4 Mb off the diagonal at 50 kb, where its pixels hold few contacts more than the decay's
// (held-out simulated maps, tools/scan_evaluation.py).
constexpr std::int64_t kBandBins = 110;
constexpr std::int64_t kBandBp = 2500000;

std::int64_t band_bins(std::int64_t binsize) {
    return std::max<std::int64_t>(1, std::min(kBandBins, kBandBp / binsize));
}

constexpr std::int64_t kBandTileRows = 256;
constexpr double kScreenFraction = 0.1;  // share of a pair's progress given to the screen

ScreenSettings screen_settings(const std::string& balance, std::int64_t binsize) {
    return {balance, 500000, band_bins(binsize), 12, 2.0, 6.0, 8};
}

// The band near the diagonal as tiles of rows, each with the columns its centres reach.
std::vector<CallBox> band_tiles(std::int64_t n, std::int64_t band) {
    std::vector<CallBox> tiles;
    for (std::int64_t first = 0; first < n; first += kBandTileRows) {
        const std::int64_t last = std::min(first + kBandTileRows, n);
        tiles.push_back({{first, last}, {first, std::min(last + band, n)}, band});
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
        boxes = band_tiles(scan.clr.extent(pair.chr1).size(), band_bins(scan.clr.binsize()));
    }
    const std::vector<CallBox> enriched = enriched_boxes(
        scan.clr, pair, screen_settings(scan.balance, scan.clr.binsize()), [&] { keep_going(0.0); });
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
    const std::vector<double> coverage = scan.clr.has_bin_column("weight")
                                             ? bin_coverage(scan.clr, pair.chr1, "weight")
                                             : std::vector<double>{};
    return agreeing_with_coverage(std::move(records), coverage, scan.clr.binsize());
}

}  // namespace genome_scan
