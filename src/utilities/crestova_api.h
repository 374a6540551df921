#pragma once
// Chromatin loops on a reassembled contact matrix held in memory: expected contact by distance, pixels
// enriched over it, a normalised window around each, a classifier's verdict, pooling of neighbouring loop
// pixels and translation of the loops back to reference bins.
#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/numeric/matrix.h"
#include "utilities/crestova_pooling_api.h"
#include "utilities/library/sv_assembly.h"

namespace classifier {
class Classifier;
}

namespace crestova_api {

// Told how many of how many candidate windows are done; answering false stops the call, which then throws
// Cancelled.
using Progress = std::function<bool(std::size_t done, std::size_t total)>;

class Cancelled : public Error {
  public:
    using Error::Error;
};

// Rows and columns of candidate pixels, in the same order.
struct Candidates {
    std::vector<int> x;
    std::vector<int> y;
};

struct Windows {
    numeric::Matrix features;       // one flattened (2w + 1)² window per row
    std::vector<Pixel> candidates;  // the candidate of each row
};

// A loop between two reference bins; anchor 1 is not after anchor 2. label is 1 when the loop spans the
// junction of the reassembly. Entries order field by field.
struct LoopEntry {
    std::string chrom1;
    std::int64_t start1 = 0;
    std::int64_t end1 = 0;
    std::string chrom2;
    std::int64_t start2 = 0;
    std::int64_t end2 = 0;
    std::int64_t distance = 0;  // along the reassembled sequence, in base pairs
    int label = 0;
    auto operator<=>(const LoopEntry&) const = default;
};

// The expected contact at each distance 0 … N − 1 (non-increasing), or none when fewer than 5 diagonals of
// more than 10 values have a positive mean.
std::optional<std::vector<double>> calculate_distance_average(const numeric::Matrix& big);

// Pixels at distances 4 … upper − 1 whose value exceeds fc_cutoff times the expected value, by distance and
// then by row.
Candidates get_candidates(const numeric::Matrix& big, std::span<const double> expected, int upper,
                          double fc_cutoff = 1.5);

// The feature rows of the candidates whose window of half-width w fits, is not too sparse and has a centre
// above a tenth of its corner; empty when fewer than two candidates fit. A window that is flat after
// smoothing cannot be scaled and is dropped too. progress, when given, hears of every window.
Windows get_window(const numeric::Matrix& big, std::span<const double> expected, const Candidates& candidates,
                   int w, const Progress& progress = {});

// The loops among the candidates: the classifier's probability of at least prob_cutoff, optionally pooled,
// translated with the assembly's row maps (`reverse`: row -> bin, `chains`: row -> block).
std::vector<LoopEntry> predict_loops(const numeric::Matrix& big, const numeric::Matrix& features,
                                     std::span<const Pixel> candidates, const classifier::Classifier& model,
                                     std::int64_t res, double prob_cutoff, bool perform_pooling,
                                     int min_count, std::span<const library::GenomeBin> reverse,
                                     std::span<const int> chains);

// predict_loops once the probabilities are known.
std::vector<LoopEntry> select_loops(const numeric::Matrix& big, std::span<const double> probabilities,
                                    std::span<const Pixel> candidates, std::int64_t res, double prob_cutoff,
                                    bool perform_pooling, int min_count,
                                    std::span<const library::GenomeBin> reverse, std::span<const int> chains);

// Distinct loop entries of the pixels, sorted.
std::vector<LoopEntry> index_to_coordinates(std::span<const Pixel> pixels, std::int64_t res,
                                            std::span<const library::GenomeBin> reverse,
                                            std::span<const int> chains);

}  // namespace crestova_api
