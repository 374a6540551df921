#include "utilities/genome_scan/coarse_screen.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <utility>

#include "platform/numeric/matrix.h"
#include "utilities/genome_scan/coverage_check.h"

namespace genome_scan {

namespace {

using corvex_api::BinSpan;

constexpr std::int64_t kRowsPerFetch = 256;  // bounds the pixels held by one sparse fetch

struct CoarseMap {
    numeric::Matrix counts;  // raw contacts; on one chromosome the upper triangle, diagonal pixels included
    std::int64_t factor;     // fine bins per coarse pixel
};

CoarseMap coarse_counts(const cooler::Cooler& clr, const ChromPair& pair, std::int64_t factor,
                        const std::function<void()>& keep_going) {
    const std::int64_t n1 = clr.extent(pair.chr1).size(), n2 = clr.extent(pair.chr2).size();
    CoarseMap map{numeric::Matrix::Zero((n1 + factor - 1) / factor, (n2 + factor - 1) / factor), factor};
    for (std::int64_t first = 0; first < n1; first += kRowsPerFetch) {
        keep_going();
        const std::int64_t last = std::min(first + kRowsPerFetch, n1);
        const std::int64_t col0 = pair.one_chromosome() ? first : 0;
        const auto pixels = clr.fetch_sparse(corvex_api::bin_region(clr, pair.chr1, first, last),
                                             corvex_api::bin_region(clr, pair.chr2, col0, n2));
        for (const cooler::Triplet& p : pixels) {
            const std::int64_t i = first + p.row, j = col0 + p.col;
            if (pair.one_chromosome() && j < i) continue;  // mirrored: counted at its stored place
            map.counts(i / factor, j / factor) += p.value;
        }
    }
    return map;
}

// How many contacts each coarse bin draws, up to a common factor: the sum of 1 / weight over its valid bins
// (the inverse of the balancing), or its number of bins for raw counts of an unbalanced file.
Eigen::VectorXd coarse_coverage(const cooler::Cooler& clr, const std::string& chrom,
                                const std::string& balance, std::int64_t factor) {
    const std::int64_t n = clr.extent(chrom).size();
    const std::string column = !balance.empty() ? balance : clr.has_bin_column("weight") ? "weight" : "";
    const std::vector<double> fine = column.empty() ? std::vector<double>(static_cast<std::size_t>(n), 1.0)
                                                    : bin_coverage(clr, chrom, column);
    Eigen::VectorXd coverage = Eigen::VectorXd::Zero((n + factor - 1) / factor);
    for (std::int64_t i = 0; i < n; ++i) coverage(i / factor) += fine[static_cast<std::size_t>(i)];
    return coverage;
}

// The background level of a set of contacts-over-coverage ratios: their mean without the highest tenth, so
// that a rearrangement's block does not raise it.
double background_level(std::vector<double> ratios) {
    if (ratios.empty()) return 0.0;
    std::sort(ratios.begin(), ratios.end());
    const std::size_t kept = std::max<std::size_t>(1, ratios.size() - ratios.size() / 10);
    double sum = 0;
    for (std::size_t k = 0; k < kept; ++k) sum += ratios[k];
    return sum / static_cast<double>(kept);
}

// Expected contacts of each coarse pixel: a background level × the coverage of its row and of its column.
// Between two chromosomes one level for all pixels; on one chromosome one for each distance from the
// diagonal.
numeric::Matrix expected_counts(const numeric::Matrix& counts, const Eigen::VectorXd& rows,
                                const Eigen::VectorXd& cols, bool one_chromosome) {
    using Pixel = std::pair<Eigen::Index, Eigen::Index>;
    std::vector<std::vector<Pixel>> groups(one_chromosome ? counts.cols() : 1);
    for (Eigen::Index r = 0; r < counts.rows(); ++r) {
        for (Eigen::Index c = one_chromosome ? r : 0; c < counts.cols(); ++c) {
            if (rows(r) > 0 && cols(c) > 0)
                groups[static_cast<std::size_t>(one_chromosome ? c - r : 0)].emplace_back(r, c);
        }
    }
    numeric::Matrix expected = numeric::Matrix::Zero(counts.rows(), counts.cols());
    for (const std::vector<Pixel>& group : groups) {
        std::vector<double> ratios;
        for (const auto& [r, c] : group) ratios.push_back(counts(r, c) / (rows(r) * cols(c)));
        const double level = background_level(std::move(ratios));
        for (const auto& [r, c] : group) expected(r, c) = level * rows(r) * cols(c);
    }
    return expected;
}

// Signed square root of the Poisson likelihood-ratio statistic of an excess; 0 for none.
double excess_score(double observed, double expected) {
    if (!(observed > expected) || !(expected > 0)) return 0.0;
    return std::sqrt(2.0 * (observed * std::log(observed / expected) - (observed - expected)));
}

// The box around a peak reaches half a coarse pixel and the margin beyond it: a junction near the edge of
// its own pixel leaves most of its corner to the neighbouring pixel, which then scores highest.
CallBox box_around(Eigen::Index row, Eigen::Index col, const CoarseMap& map, std::int64_t n1, std::int64_t n2,
                   std::int64_t margin) {
    const std::int64_t f = map.factor, reach = f / 2 + margin;
    return {{std::max<std::int64_t>(0, row * f - reach), std::min(n1, (row + 1) * f + reach)},
            {std::max<std::int64_t>(0, col * f - reach), std::min(n2, (col + 1) * f + reach)}};
}

// The pixels that pass the settings and score at least as high as each of their eight neighbours: a
// junction's block of enriched pixels is strongest at its corner, so each block leads to one box. Highest
// scores first, at most max_boxes.
std::vector<std::tuple<double, Eigen::Index, Eigen::Index>> enriched_peaks(const CoarseMap& map,
                                                                           const numeric::Matrix& expected,
                                                                           const ScreenSettings& settings,
                                                                           bool one_chromosome) {
    const numeric::Matrix score = map.counts.binaryExpr(
        expected, [&](double o, double e) { return o >= settings.min_ratio * e ? excess_score(o, e) : 0.0; });
    std::vector<std::tuple<double, Eigen::Index, Eigen::Index>> peaks;  // score, row, column
    for (Eigen::Index r = 0; r < score.rows(); ++r) {
        for (Eigen::Index c = one_chromosome ? r : 0; c < score.cols(); ++c) {
            // The band near the diagonal is called whole; a pixel reaching no farther holds nothing new.
            if (one_chromosome && (c - r) * map.factor + map.factor - 1 <= settings.band_bins) continue;
            if (score(r, c) < settings.min_z) continue;
            const Eigen::Index r0 = std::max<Eigen::Index>(0, r - 1), c0 = std::max<Eigen::Index>(0, c - 1);
            const Eigen::Index rows = std::min(score.rows(), r + 2) - r0,
                               cols = std::min(score.cols(), c + 2) - c0;
            if (score.block(r0, c0, rows, cols).maxCoeff() <= score(r, c))
                peaks.emplace_back(score(r, c), r, c);
        }
    }
    std::sort(peaks.begin(), peaks.end(), [](const auto& a, const auto& b) { return a > b; });
    if (peaks.size() > static_cast<std::size_t>(settings.max_boxes)) peaks.resize(settings.max_boxes);
    return peaks;
}

}  // namespace

std::vector<CallBox> enriched_boxes(const cooler::Cooler& clr, const ChromPair& pair,
                                    const ScreenSettings& settings, const std::function<void()>& keep_going) {
    const std::int64_t factor = std::max<std::int64_t>(1, settings.coarse_bp / clr.binsize());
    const CoarseMap map = coarse_counts(clr, pair, factor, keep_going);
    const numeric::Matrix expected =
        expected_counts(map.counts, coarse_coverage(clr, pair.chr1, settings.balance, factor),
                        coarse_coverage(clr, pair.chr2, settings.balance, factor), pair.one_chromosome());
    auto peaks = enriched_peaks(map, expected, settings, pair.one_chromosome());
    std::sort(peaks.begin(), peaks.end(), [](const auto& a, const auto& b) {
        return std::tie(std::get<1>(a), std::get<2>(a)) < std::tie(std::get<1>(b), std::get<2>(b));
    });
    const std::int64_t n1 = clr.extent(pair.chr1).size(), n2 = clr.extent(pair.chr2).size();
    std::vector<CallBox> boxes;
    for (const auto& [score, r, c] : peaks)
        boxes.push_back(box_around(r, c, map, n1, n2, settings.margin_bins));
    return boxes;
}

}  // namespace genome_scan
