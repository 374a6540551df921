#pragma once
// The SV caller: scores every bin pair of a region of a contact map with the SV networks, keeps the pairs the
// networks call with confidence, merges calls that lie close together and appends them to an SV list file.
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/cooler/cooler.h"
#include "platform/nn/sv_network.h"
#include "platform/numeric/matrix.h"
#include "utilities/library/balance.h"

namespace corvex_api {

class Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The call was stopped by its progress callback; nothing was written.
class Cancelled : public Error {
  public:
    using Error::Error;
};

// No SV network could be found for the file's depth band.
class NoNetwork : public Error {
  public:
    using Error::Error;
};

// Told how many candidate windows have been scored out of all; answers false to stop the call.
using Progress = std::function<bool(std::int64_t scored, std::int64_t total)>;

inline constexpr int kHalfWidth = 10;  // a window is 21 × 21 bins around its pair
inline constexpr int kWindowSide = 2 * kHalfWidth + 1;
inline constexpr int kWindowValues = kWindowSide * kWindowSide;
inline constexpr int kMaxDistance = 200;     // expected contacts are known up to this many bins apart
inline constexpr int kMinStoredPixels = 14;  // more than 3 % of a window's 441 raw pixels
inline constexpr const char* kOrientations[] = {"++", "+-", "-+", "--"};

struct SvRecord {
    std::string chr1;
    std::int64_t pos1;
    std::string chr2;
    std::int64_t pos2;
    std::array<double, 4> probabilities;  // "++", "+-", "-+", "--", averaged over the networks
    double centre;                        // the normalised window's value at its centre
};

// On one chromosome, a record below the diagonal (position 1 after position 2) names the same junction as its
// mirror: the positions change places and so do the strands, so "+-" becomes "-+" and the type follows. Other
// records are returned as they are.
SvRecord fold_to_upper_triangle(SvRecord record);

// Whether a comes first in descending order of rank (largest probability, sum of probabilities, centre
// value), then of (pos1, pos2).
bool ranks_before(const SvRecord& a, const SvRecord& b);

// Calls SVs in chr1:[start1, end1] × chr2:[start2, end2] (ends included) of the file at cool_uri with the
// networks of its depth band, appends them to HOME_DIR()/output and returns the report. bal_type is "Raw",
// "ICE" or "CNV". Throws when the file or a needed weight column is missing, no network exists for a region
// with windows to score (NoNetwork), or the list cannot be written.
std::string call_sv(const std::string& cool_uri, const std::string& chr1, std::int64_t start1,
                    std::int64_t end1, const std::string& chr2, std::int64_t start2, std::int64_t end2,
                    const std::string& bal_type, double cutoff, const std::string& output);
// The same call, reporting its progress after each block of windows; a false answer throws Cancelled before
// the list is touched.
std::string call_sv(const std::string& cool_uri, const std::string& chr1, std::int64_t start1,
                    std::int64_t end1, const std::string& chr2, std::int64_t start2, std::int64_t end2,
                    const std::string& bal_type, double cutoff, const std::string& output,
                    const Progress& progress);

// One call: chr1:[start1, end1] × chr2:[start2, end2] (ends included) of the file at cool_uri, the
// normalisation, the probability cutoff and the SV list's name under HOME_DIR().
struct SvCallRequest {
    std::string cool_uri;
    std::string chr1;
    std::int64_t start1 = 0;
    std::int64_t end1 = 0;
    std::string chr2;
    std::int64_t start2 = 0;
    std::int64_t end2 = 0;
    library::Balance balance = library::Balance::Raw;
    double cutoff = 0.5;
    std::string output;
};
// The call behind both entries above.
std::string call_sv(const SvCallRequest& request, const Progress& progress);

// A network ready to predict, from a weight file.
std::shared_ptr<nn::SvNetwork> create_cnn(const std::string& path);

// Expected contact at each distance 0 … kMaxDistance bins of a chromosome, non-increasing. `balance` is the
// weight column of the values ("" for raw counts); bins count as valid by their "weight" ("sweight" when
// balancing with it). Raw counts of a file without "weight" take the bins with a contact within
// kMaxDistance as valid. Throws Error when no distance has a positive mean.
std::vector<double> calculate_distance_average(const cooler::Cooler& clr, const std::string& chrom,
                                               const std::string& balance);
// The same, empty when no distance has a positive mean (a chromosome without contacts).
std::vector<double> distance_average_if_any(const cooler::Cooler& clr, const std::string& chrom,
                                            const std::string& balance);

// Bins [first, last) of one chromosome.
struct BinSpan {
    std::int64_t first;
    std::int64_t last;
    std::int64_t size() const { return last - first; }
};

// The region text of chromosome bins [first, last), e.g. "chr1:100000-200000" (the end clipped to the
// chromosome). Throws Error when the file lacks the chromosome.
std::string bin_region(const cooler::Cooler& clr, const std::string& chrom, std::int64_t first,
                       std::int64_t last);

// The contacts around a block of window centres: the rows and columns of the centres widened by the window
// margins, as raw counts and balanced, with a table for counting stored pixels.
struct ContactBand {
    BinSpan rows;  // window centres: those whose window fits in the chromosome
    BinSpan cols;
    numeric::Matrix raw;  // from bin rows.first - kHalfWidth, cols.first - kHalfWidth
    numeric::Matrix balanced;
    Eigen::Matrix<std::int32_t, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>
        stored_before;  // prefix counts
};

// Fetches the band of centres rows × cols (chromosome bins; centres whose window leaves the matrix are
// dropped). `balance` is the weight column ("" for raw counts).
ContactBand fetch_band(const cooler::Cooler& clr, const std::string& chr1, BinSpan rows,
                       const std::string& chr2, BinSpan cols, const std::string& balance);

// The centres a call asks about. On one chromosome a pair below the diagonal whose mirror is asked about too
// shows the same junction transposed; it is left to its mirror, which halves the windows of a square region
// on the diagonal.
// A scan that calls the band near the diagonal sets max_distance: pairs farther apart are not asked about.
struct CallRegion {
    BinSpan rows;
    BinSpan cols;
    bool one_chromosome = false;
    std::int64_t max_distance = std::numeric_limits<std::int64_t>::max();

    bool left_to_mirror(std::int64_t i, std::int64_t j) const {
        return one_chromosome && i > j && j >= rows.first && j < rows.last && i >= cols.first &&
               i < cols.last;
    }
    bool skips(std::int64_t i, std::int64_t j) const {
        return left_to_mirror(i, j) || (one_chromosome && (i > j ? i - j : j - i) > max_distance);
    }
};

struct SubMatrices {
    numeric::Matrix windows;                                  // one normalised window per row, row after row
    std::vector<std::pair<std::int64_t, std::int64_t>> bins;  // (row bin, column bin) of each window's centre
};

// The windows of the candidate pairs (i, j), i in rows, j in cols (within the band's centres): at least
// kMinStoredPixels raw pixels stored, balanced values with undefined ones as 0, a positive sum; divided by
// the expected values when `expected` is given, then by their maximum. Pairs that `region` skips are left
// out.
SubMatrices extract_sub_matrices(const ContactBand& band, BinSpan rows, BinSpan cols,
                                 const std::vector<double>* expected, const CallRegion* region = nullptr);

// Divides each value of the 21 × 21 window centred on bins (i, j) by the expected value at its distance,
// unless the window reaches past kMaxDistance.
void distance_normalize_core(Eigen::Ref<numeric::Matrix> window, std::int64_t i, std::int64_t j,
                             const std::vector<double>& expected);

struct Tensors {
    nn::FloatMatrix values;            // one network input per row
    std::vector<std::size_t> windows;  // the window each row comes from
};

// Each window smoothed (Gaussian, sigma 1) and scaled to [0, 1]. A window whose smoothed values are all equal
// has no pattern to score and is left out.
Tensors arr_to_tensor(const numeric::Matrix& windows);

struct Prediction {
    std::vector<int> votes;         // networks that called each input
    numeric::Matrix probabilities;  // the four orientation probabilities, averaged over the networks
};

Prediction predict_core(const nn::FloatMatrix& inputs,
                        const std::vector<std::shared_ptr<nn::SvNetwork>>& networks);

using Networks = std::vector<std::shared_ptr<nn::SvNetwork>>;

// Adds a record for every window that a network voted for and whose averaged probabilities pass the cutoff.
void score_windows(const SubMatrices& subs, const Networks& networks, double cutoff, const std::string& chr1,
                   const std::string& chr2, std::int64_t binsize, std::vector<SvRecord>& records);

// The networks to score with, asked for only when there are windows to score (it may throw NoNetwork).
using NetworkSource = std::function<const Networks&()>;

// Scores the windows of a fetched band that `region` asks about, a block of rows at a time, adding records as
// score_windows does; after each block, `scored` is told how many bin pairs the block held (it may throw to
// stop). `expected` is given on one chromosome.
void score_band(const ContactBand& band, const std::vector<double>* expected, const CallRegion& region,
                const NetworkSource& networks, double cutoff, const std::string& chr1,
                const std::string& chr2, std::int64_t binsize, std::vector<SvRecord>& records,
                const std::function<void(std::int64_t)>& scored = {});

// Records within this many bins of a higher-ranked one are merged into it.
inline constexpr int kMergeRadiusBins = 5;

// Sorts by rank and keeps the top record of every group of records linked by steps of at most `radius`
// base pairs, and every record without such a neighbour.
std::vector<SvRecord> cluster_sv(std::vector<SvRecord> records, double radius);

// An orientation of a record is listed when its averaged probability is above this.
inline constexpr double kLineProbability = 0.5;

// "translocation" between two chromosomes; on one, "+-" a deletion, "-+" a duplication, else an inversion.
std::string sv_type(const std::string& chr1, const std::string& chr2, const std::string& orientation);

// The SV list line of one orientation of a record: chr1, chr2, orientation, pos1, pos2, type, tab-separated,
// ended by a line feed.
std::string sv_list_line(const SvRecord& record, const std::string& orientation);

// Appends the SV list lines of the records to the file (creating it) and returns the report.
std::string output_sv_list(const std::vector<SvRecord>& records, const std::string& path);

}  // namespace corvex_api
