/*
 * Finds chromatin loops in a square contact matrix and reports them in genome coordinates. The
 * matrix first yields an expected contact per distance, which selects enriched pixels and then
 * normalises the window around each one. Windows that pass the filters become feature rows, a
 * classifier turns the rows into probabilities, and accepted pixels are optionally pooled before
 * being mapped back to the genome. Pixels stay in matrix indices until that last mapping. Row k of
 * the features belongs to kept candidate k, so the two must be passed on together and in the same
 * order.
 */
#include "utilities/crestova_api.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "platform/classifier/classifier.h"
#include "platform/numeric/gaussian_filter.h"
#include "platform/numeric/isotonic_regression.h"

namespace crestova_api {

namespace {

constexpr Eigen::Index kMinDiagonalLength = 10;
// Fewer usable diagonals than this give no fit, so a matrix under 15 bins has no expected values:
// at 15 bins, distances 0 to 4 still have more than 10 pixels.
constexpr int kMinFittedDistances = 5;
constexpr int kFirstCandidateDistance = 4;
constexpr double kMinNonZeroShare = 0.1;
constexpr double kMinCentreToCorner = 0.1;

// Steps before smoothing: undefined values become 0, sparse windows and windows with a weak centre are
// dropped, and each value is divided by the expected contact at its distance.
bool normalise_window(numeric::Matrix& window, Pixel at, std::span<const double> expected, int w) {
    // Must come first, since a single NaN would spread into the corner mean and the smoothing.
    window = window.unaryExpr([](double v) { return std::isnan(v) ? 0.0 : v; });
    const auto nonzero = static_cast<double>((window.array() != 0.0).count());
    // With w = 5 a window has 121 pixels, so 12 non-zero ones (9.9 %) are too few and 13 pass.
    if (nonzero / static_cast<double>(window.size()) < kMinNonZeroShare) return false;
    // The w × w corner lies, on average, as far from the diagonal as the centre, so the two
    // compare fairly before normalisation. A corner mean of zero is rejected before it can divide.
    const double corner = window.topLeftCorner(w, w).mean();
    if (!(corner > 0) || !(window(w, w) / corner > kMinCentreToCorner)) return false;
    // The top-right pixel has the largest distance, y - x + 2w. If the expected values don't reach
    // it, the whole window is kept undivided rather than normalised in part.
    if (static_cast<std::size_t>(at.y - at.x + 2 * w) >= expected.size()) return true;
    for (Eigen::Index u = 0; u < window.rows(); ++u) {
        // Near the diagonal the lower-left pixels cross it, hence the absolute value: with w = 5
        // and y - x = 7, that corner gives 7 - 10 = -3, read as distance 3.
        for (Eigen::Index v = 0; v < window.cols(); ++v)
            window(u, v) /= expected[static_cast<std::size_t>(std::abs(at.y - at.x + v - u))];
    }
    return true;
}

}  // namespace

std::optional<std::vector<double>> calculate_distance_average(const numeric::Matrix& big) {
    const Eigen::Index n = big.rows();
    std::vector<double> distances;
    std::vector<double> means;
    for (Eigen::Index d = 0; d < n; ++d) {
        if (n - d <= kMinDiagonalLength) continue;
        // A NaN anywhere on the diagonal makes the mean NaN, which fails the test below and leaves
        // this distance out of the fit.
        const double mean = big.diagonal(d).mean();
        if (mean > 0) {
            distances.push_back(static_cast<double>(d));
            means.push_back(mean);
        }
    }
    if (distances.size() < kMinFittedDistances) return std::nullopt;
    const numeric::IsotonicFit fit = numeric::fit_isotonic_non_increasing(distances, means);
    std::vector<double> expected(static_cast<std::size_t>(n));
    // The fit is evaluated at every distance, including those skipped above, so the result can be
    // indexed directly by distance.
    for (Eigen::Index d = 0; d < n; ++d)
        expected[static_cast<std::size_t>(d)] = fit.predict(static_cast<double>(d));
    return expected;
}

// Pixels come out by increasing distance, then by row. `upper` is exclusive, and a NaN contact
// never passes the fold-change comparison.
Candidates get_candidates(const numeric::Matrix& big, std::span<const double> expected, int upper,
                          double fc_cutoff) {
    const Eigen::Index n = big.rows();
    const Eigen::Index last =
        std::min({static_cast<Eigen::Index>(upper), n, static_cast<Eigen::Index>(expected.size())});
    Candidates candidates;
    for (Eigen::Index d = kFirstCandidateDistance; d < last; ++d) {
        const double e = expected[static_cast<std::size_t>(d)];
        if (n - d <= 1 || !(e > 0)) continue;
        for (Eigen::Index i = 0; i + d < n; ++i) {
            if (big(i, i + d) / e > fc_cutoff) {
                candidates.x.push_back(static_cast<int>(i));
                candidates.y.push_back(static_cast<int>(i + d));
            }
        }
    }
    return candidates;
}

Windows get_window(const numeric::Matrix& big, std::span<const double> expected, const Candidates& candidates,
                   int w, const Progress& progress) {
    if (candidates.x.size() != candidates.y.size())
        throw Error("The candidate rows and columns differ in number.");
    const Eigen::Index n = big.rows();
    std::vector<Pixel> fitting;
    for (std::size_t i = 0; i < candidates.x.size(); ++i) {
        const Pixel p{candidates.x[i], candidates.y[i]};
        // Keeps the window inside the matrix and its centre at least w + 2 bins off the diagonal.
        // For w = 5 and n = 100 that means x ≥ 5, y ≤ 94 and y - x ≥ 7.
        if (p.x - w >= 0 && p.y + w + 1 <= n && p.y - p.x - 2 >= w) fitting.push_back(p);
    }
    if (fitting.size() < 2) return {};

    const int side = 2 * w + 1;
    Windows windows;
    windows.features.resize(static_cast<Eigen::Index>(fitting.size()), side * side);
    numeric::GaussianFilter smooth(1.0);
    numeric::Matrix window;
    numeric::Matrix smoothed;
    Eigen::Index kept = 0;
    for (std::size_t done = 0; done < fitting.size(); ++done) {
        // Asked before each window, so `done` counts finished ones and never reaches the total;
        // dropped windows count too.
        if (progress && !progress(done, fitting.size())) throw Cancelled("The loop call was cancelled.");
        const Pixel p = fitting[done];
        window = big.block(p.x - w, p.y - w, side, side);
        if (!normalise_window(window, p, expected, w)) continue;
        smooth.apply(window, smoothed);
        const double low = smoothed.minCoeff();
        const double high = smoothed.maxCoeff();
        // A flat window would make the scaling below divide by zero.
        if (!(high > low)) continue;
        // Scales to [0, 1]: with a low of 2 and a high of 6, a value of 3 becomes 0.25. `kept`
        // advances only here, in step with the candidate list.
        windows.features.row(kept++) =
            (Eigen::Map<const Eigen::RowVectorXd>(smoothed.data(), side * side).array() - low) / (high - low);
        windows.candidates.push_back(p);
    }
    // Cuts off the rows reserved for dropped windows while preserving the filled ones.
    windows.features.conservativeResize(kept, Eigen::NoChange);
    return windows;
}

std::vector<LoopEntry> predict_loops(const numeric::Matrix& big, const numeric::Matrix& features,
                                     std::span<const Pixel> candidates, const classifier::Classifier& model,
                                     std::int64_t res, double prob_cutoff, bool perform_pooling,
                                     int min_count, std::span<const library::GenomeBin> reverse,
                                     std::span<const int> chains) {
    // Fewer than two windows yield no loops, and the model isn't asked.
    if (features.rows() < 2) return {};
    const std::vector<double> probabilities = model.predict_positive(features);
    return select_loops(big, probabilities, candidates, res, prob_cutoff, perform_pooling, min_count, reverse,
                        chains);
}

std::vector<LoopEntry> select_loops(const numeric::Matrix& big, std::span<const double> probabilities,
                                    std::span<const Pixel> candidates, std::int64_t res, double prob_cutoff,
                                    bool perform_pooling, int min_count,
                                    std::span<const library::GenomeBin> reverse,
                                    std::span<const int> chains) {
    if (probabilities.size() != candidates.size())
        throw Error("The loop candidates and their probabilities differ in number.");
    std::vector<ValuedPixel> accepted;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        // The cutoff is inclusive. The contact value travels with the pixel for the pooling step.
        if (probabilities[i] >= prob_cutoff)
            accepted.push_back({candidates[i], big(candidates[i].x, candidates[i].y)});
    }
    std::vector<Pixel> loops;
    if (perform_pooling) {
        loops = local_clustering(accepted, res, min_count, DEFAULT_POOLING_RADIUS, chains);
    } else {
        for (const ValuedPixel& p : accepted) loops.push_back(p.pixel);
    }
    return index_to_coordinates(loops, res, reverse, chains);
}

std::vector<LoopEntry> index_to_coordinates(std::span<const Pixel> pixels, std::int64_t res,
                                            std::span<const library::GenomeBin> reverse,
                                            std::span<const int> chains) {
    std::vector<LoopEntry> entries;
    for (const Pixel p : pixels) {
        const auto x = static_cast<std::size_t>(p.x);
        const auto y = static_cast<std::size_t>(p.y);
        // Both lookup tables must cover the pixel, so the shorter one sets the limit.
        if (p.x < 0 || p.y < 0 || std::max(x, y) >= std::min(reverse.size(), chains.size()))
            throw Error("A loop pixel lies outside the reassembled matrix.");
        library::GenomeBin a = reverse[x];
        library::GenomeBin b = reverse[y];
        // Orders the two anchors by genome position, which may differ from their order in the
        // matrix.
        if (b < a) std::swap(a, b);
        // The distance is measured in the reassembled matrix, not between the genome positions.
        // The last field is 0 when both bins share a chain and 1 otherwise.
        entries.push_back({a.first, a.second, a.second + res, b.first, b.second, b.second + res,
                           static_cast<std::int64_t>(p.y - p.x) * res, chains[x] == chains[y] ? 0 : 1});
    }
    // Sorting brings equal entries together, which the duplicate removal relies on.
    std::ranges::sort(entries);
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
    return entries;
}

}  // namespace crestova_api
